// Scenes, layers and systems: a scene is shown by replacing the running one, optionally after a preload
// behind its preload scene; plain scenes relay no node events while physics scenes and layers do; layers
// and screens go onto the scene last shown.
#include "framwork/mvc/sceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framwork/mvc/layerBase.h"
#include "framwork/mvc/psceneBase.h"
#include "framwork/mvc/sceneBase.h"
#include "framwork/mvc/systemBase.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/unit/framwork/engine/ManualLoads.h"
#include "tests/unit/framwork/mvc/ScreenFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string>* g_log = nullptr;

void note(const std::string& what) {
    if (g_log != nullptr) {
        g_log->push_back(what);
    }
}

// A plain scene that defines onEnter: the engine never calls it, since plain scenes relay nothing.
class plainScene : public sceneBase {
  public:
    void init() override { note("plain:init"); }
    void onEnter() { note("plain:onEnter"); }
};

// A physics scene with a constructor argument, recording its hooks. Its onEnter and onExit are the engine
// scene's own, which an override calls first.
class battleScene : public psceneBase {
  public:
    explicit battleScene(int level) : level_(level) {}
    void init() override { note("battle:init " + std::to_string(level_)); }
    void onEnter() override {
        psceneBase::onEnter();
        note("battle:onEnter");
    }
    void onEnterTransitionFinish() override { note("battle:onEnterTransitionFinish"); }
    void onExitTransitionStart() override { note("battle:onExitTransitionStart"); }
    void onExit() override {
        note("battle:onExit");
        psceneBase::onExit();
    }
    void onCleanup() override { note("battle:onCleanup"); }

  private:
    int level_;
};

// The preload scene of the preload cases.
class waitScene : public sceneBase {
  public:
    static NodePtr<waitScene> create() { return sceneBase::create<waitScene>(); }
    void init() override { note("wait:init"); }
};

// A layer recording its init and hooks.
class probeLayer : public layerBase {
  public:
    void init() override { note("layer:init"); }
    void onEnter() override { note("layer:onEnter"); }
    void onExit() override { note("layer:onExit"); }
    void onCleanup() override { note("layer:onCleanup"); }
};

class sceneManagerTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        g_log = nullptr;
        ScreenFixture::TearDown();
    }

    sceneManager& manager() { return *fw.sceneManager; }

    std::vector<std::string> log;
};

}  // namespace

TEST_F(sceneManagerTest, APlainSceneRelaysNoNodeEventsAndAPhysicsSceneDoes) {
    NodePtr<plainScene> plain = sceneBase::create<plainScene>();
    EXPECT_THAT(log, ElementsAre("plain:init"));
    plain->run();
    frames(1);
    EXPECT_EQ(director().getRunningScene(), plain.get());

    log.clear();
    platform::RefPtr<battleScene> battle = psceneBase::create<battleScene>(7);
    EXPECT_THAT(log, ElementsAre("battle:init 7"));
    EXPECT_EQ(battle->run(), static_cast<psceneBase*>(battle.get()));
    frames(1);
    EXPECT_THAT(log, ElementsAre("battle:init 7", "battle:onEnter", "battle:onEnterTransitionFinish"));

    log.clear();
    sceneBase::create()->run();
    frames(1);
    EXPECT_THAT(log, ElementsAre("battle:onExitTransitionStart", "battle:onExit", "battle:onCleanup"));
}

// A physics scene owns its physics world from its creation on: nodes in the scene find it, bodies step
// in it, and it goes with the scene.
TEST_F(sceneManagerTest, APhysicsSceneOwnsThePhysicsWorldItsNodesFind) {
    platform::RefPtr<battleScene> battle = psceneBase::create<battleScene>(1);
    platform::PhysicsWorld& world = battle->getPhysicsWorld();
    auto ball = platform::Node::create();
    auto holder = platform::Node::create();
    holder->addChild(ball);
    battle->addChild(holder);
    EXPECT_EQ(platform::PhysicsWorld::findFor(ball.get()), &world);
    EXPECT_EQ(world.getBoundNode(), battle.get());
    EXPECT_NE(&psceneBase::create<battleScene>(2)->getPhysicsWorld(), &world) << "one world per scene";
    // A plain scene has none.
    NodePtr<sceneBase> plain = sceneBase::create();
    EXPECT_EQ(platform::PhysicsWorld::findFor(plain.get()), nullptr);

    auto body = platform::PhysicsBody::createCircle(10);
    world.addBody(body);
    battle->run();
    frames(1);
    battle = nullptr;
    sceneBase::create()->run();
    frames(1);
    EXPECT_EQ(body->getWorld(), nullptr) << "the world went with its scene";
}

// The manager names the scene it handed to the engine while the engine shows it, and keeps no scene alive
// that the engine has let go (one the engine was given directly replaced it).
TEST_F(sceneManagerTest, TheCurrentSceneIsTheOneLastShownWhileItLives) {
    EXPECT_EQ(manager().getCurrentScene(), nullptr);
    platform::RefPtr<battleScene> battle = psceneBase::create<battleScene>(4);
    battle->run();
    frames(1);
    EXPECT_EQ(manager().getCurrentScene(), battle.get());
    platform::WeakRef<platform::Scene> weak(battle.get());
    battle = nullptr;
    EXPECT_NE(manager().getCurrentScene(), nullptr) << "the engine still shows it";
    director().replaceScene(platform::Scene::create());
    frames(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(manager().getCurrentScene(), nullptr);
    EXPECT_DEATH(manager().displayLayer(platform::Node::create()), "you must run a scene first");
}

TEST_F(sceneManagerTest, AShownSceneStaysUntilTheNextDisplay) {
    NodePtr<sceneBase> first = sceneBase::create();
    first->setCached(true)->run();
    frames(1);
    first->stop();
    frames(2);
    EXPECT_EQ(director().getRunningScene(), first.get());
    EXPECT_TRUE(first->isCached());

    NodePtr<sceneBase> second = sceneBase::create();
    second->run();
    EXPECT_EQ(manager().getCurrentScene(), second.get());
    frames(1);
    EXPECT_EQ(director().getRunningScene(), second.get());
    EXPECT_FALSE(first->isRunning());
}

TEST_F(sceneManagerTest, AnEmptyPreloadListStillShowsThePreloadSceneAndReplacesItAtOnce) {
    NodePtr<sceneBase> target = sceneBase::create();
    target->setPreloadRes({})->setPreloadScene(sceneClassOf<waitScene>());
    EXPECT_TRUE(target->isNeedPreload());
    target->run();
    EXPECT_THAT(log, ElementsAre("wait:init"));
    EXPECT_EQ(manager().getCurrentScene(), target.get());
    frames(1);
    EXPECT_EQ(director().getRunningScene(), target.get());
}

TEST_F(sceneManagerTest, APreloadShowsThePreloadSceneUntilTheLastTextureLoaded) {
    ManualLoads loads;
    platform::RefPtr<battleScene> target = psceneBase::create<battleScene>(3);
    target->setPreloadRes({"Battle/a.png", "Battle/b.png"})->setPreloadScene(sceneClassOf<waitScene>());
    platform::WeakRef<platform::Scene> weak(target.get());
    target->run();
    target = nullptr;  // the manager's hold keeps it while it is in no scene tree

    frames(1);
    platform::Scene* waiting = manager().getCurrentScene();
    ASSERT_NE(waiting, nullptr);
    EXPECT_NE(waiting, weak.get());
    EXPECT_EQ(director().getRunningScene(), waiting);
    EXPECT_THAT(loads.requested, ElementsAre("Battle/a.png"));

    loads.completeNext();
    EXPECT_THAT(loads.requested, ElementsAre("Battle/a.png", "Battle/b.png"));
    EXPECT_EQ(manager().getCurrentScene(), waiting);
    ASSERT_NE(weak.get(), nullptr);

    loads.completeNext();
    EXPECT_EQ(manager().getCurrentScene(), weak.get());
    frames(1);
    EXPECT_EQ(director().getRunningScene(), weak.get());
    EXPECT_EQ(loads.pending(), 0u);
}

TEST_F(sceneManagerTest, ProgrammingFaultsStopTheGameWithATextNamingTheFault) {
    NodePtr<sceneBase> scene = sceneBase::create();
    scene->setPreloadRes({"a.png"});
    EXPECT_DEATH(manager().display(scene), "you must set a prelaod scene to display when loading res");

    // The engine running a scene of its own does not count: only a display does.
    director().runWithScene(platform::Scene::create());
    frames(1);
    EXPECT_DEATH(manager().displayLayer(platform::Node::create()), "you must run a scene first");
    EXPECT_DEATH(layerBase::create()->run(), "you must run a scene first");
}

TEST_F(sceneManagerTest, ALayerRunsOnTheSceneLastShownAndStopsWithItsHooks) {
    NodePtr<sceneBase> scene = showScene();
    NodePtr<probeLayer> layer = layerBase::create<probeLayer>();
    EXPECT_THAT(log, ElementsAre("layer:init"));
    layer->run();
    EXPECT_EQ(layer->getParent(), scene.get());
    layer->stop();
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_THAT(log, ElementsAre("layer:init", "layer:onEnter", "layer:onExit", "layer:onCleanup"));
}

TEST_F(sceneManagerTest, ALayerShownInTheFrameOfADisplayLandsOnTheNewScene) {
    NodePtr<sceneBase> old = showScene();
    NodePtr<sceneBase> next = sceneBase::create();
    next->run();
    NodePtr<layerBase> layer = layerBase::create();
    layer->run();
    EXPECT_EQ(layer->getParent(), next.get());
    frames(1);
    EXPECT_TRUE(layer->isRunning());
    EXPECT_THAT(old->getChildren(), IsEmpty());
}

TEST(systemBaseTest, TheOpenFlagIsUnsetUntilSet) {
    systemBase system;
    EXPECT_FALSE(system.isOpen());
    system.setOpen(true);
    EXPECT_TRUE(system.isOpen());
    system.run(platform::Value());
    system.stop();
    EXPECT_TRUE(system.isOpen());
}

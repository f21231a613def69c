// The common preload scene: one loading screen from the shipped layout, usable as the preload scene
// that a scene's preload setting names.
#include "world/system/preloadScene/preloadScene.h"

#include <gtest/gtest.h>

#include "tests/unit/framwork/engine/ManualLoads.h"
#include "tests/unit/framwork/mvc/ScreenFixture.h"
#include "world/system/preloadScene/preloadUI.h"

namespace {

// Runs against the shipped resources, because the first test reads the real layout's path and root
// name. The second test drives a scene switch through the director and completes the texture load
// by hand.
class preloadSceneTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        useShippedResources();
    }
};

}  // namespace

TEST_F(preloadSceneTest, HoldsOneLoadingScreen) {
    NodePtr<preloadScene> scene = preloadScene::create();
    // Exactly one child, so the `front()` below is the loading screen itself.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* screen = dynamic_cast<preloadUI*>(scene->getChildren().front().get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getJsonPath(), "LoadingScene/loadingGui_1.json");
    EXPECT_EQ(screen->getRoot()->getName(), "Loading_Genroot");
}

TEST_F(preloadSceneTest, StandsInWhileAScenesTexturesLoad) {
    ManualLoads loads;
    NodePtr<sceneBase> target = sceneBase::create();
    target->setPreloadRes({"Battle/x.png"})->setPreloadScene(sceneClassOf<preloadScene>());
    target->run();
    frames(1);
    EXPECT_NE(dynamic_cast<preloadScene*>(director().getRunningScene()), nullptr);
    // The target lists one texture, so one completion ends the loading and the next frame shows
    // the target.
    loads.completeNext();
    frames(1);
    EXPECT_EQ(director().getRunningScene(), target.get());
}

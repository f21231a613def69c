/*
 * Checks a pool that hands out armatures with get and takes them back with put, using a small
 * Bubble manifest registered before each test. The usual path is to take an armature, use it in
 * the fixture's scene, put it back, then look at the idle count and at the state in which it comes
 * out again. The callers' RefPtrs keep armatures alive across put, which takes a plain pointer and
 * either stores the armature or lets it go.
 */
#include "platform/anim/ArmaturePool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Actions.h"
#include "platform/scene/Sprite.h"
#include "unit/platform/anim/AnimFixture.h"

namespace platform {
namespace {

const char* const kBubble = R"({"armatures": [{
  "name": "Bubble", "size": [60, 60], "anchor": [0.5, 0.4],
  "shapes": [{"name": "ball", "type": "circle", "position": [30, 30], "radius": 28},
             {"name": "glint", "type": "sprite", "frames": ["glint_0.png", "glint_1.png"]}],
  "movements": [
    {"name": "Idle", "frames": 30, "loop": true,
     "tracks": [{"bone": "ball", "property": "scale", "keys": [{"frame": 0, "value": 1}, {"frame": 30, "value": 2}]},
                {"bone": "glint", "property": "display", "keys": [{"frame": 0, "value": 0}, {"frame": 5, "value": 1}]}]},
    {"name": "Burst", "frames": 6}
  ]}]})";

class ArmaturePoolTest : public AnimFixture {
  protected:
    void SetUp() override {
        AnimFixture::SetUp();
        // A failed ASSERT in SetUp keeps gtest from running the test body, so no test goes on
        // without the Bubble data.
        ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileText("bubble.json", kBubble));
    }
    ArmaturePool pool{4};
};

TEST_F(ArmaturePoolTest, GivesNewArmaturesUntilOneIsPutBackThenReusesIt) {
    RefPtr<Armature> first = pool.get("Bubble");
    RefPtr<Armature> second = pool.get("Bubble");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FALSE(first->isEmpty());

    scene->addChild(first);
    // put detaches the armature from the scene itself. The local RefPtr still holds it, so the
    // parent check reads a live object.
    pool.put(first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(pool.idleCount("Bubble"), 1u);
    // Putting back what already waits changes nothing.
    pool.put(first.get());
    EXPECT_EQ(pool.idleCount("Bubble"), 1u);

    EXPECT_EQ(pool.get("Bubble"), first);
    EXPECT_EQ(pool.idleCount("Bubble"), 0u);
}

TEST_F(ArmaturePoolTest, AnArmaturePutBackComesOutAsANewOne) {
    RefPtr<Armature> a = pool.get("Bubble");
    scene->addChild(a, 7, 42);
    int calls = 0;
    // Each value set from here to runAction differs from the one expected after reuse, so a reset
    // that misses one of them shows up below.
    a->getAnimation()->setMovementEventCallFunc(
        [&calls](Armature*, MovementEventType, const std::string&) { ++calls; });
    a->getAnimation()->setFrameEventCallFunc([&calls](Bone*, const std::string&, int, int) { ++calls; });
    a->getAnimation()->setSpeedScale(3);
    a->getAnimation()->play("Idle");
    frames(10);
    // At speed 3 the nine counted steps make 27 frames: past the glint key at frame 5, short of
    // the loop's end at 30, with the ball scaled to about 1.9.
    ASSERT_EQ(a->getBone("glint")->getDisplayIndex(), 1);
    a->setPosition(100, 200);
    a->setScale(2);
    a->setRotation(45);
    a->setOpacity(10);
    a->setVisible(false);
    a->setAnchorPoint({0, 0});
    a->pause();
    a->runAction(MoveBy::create(10, {100, 0}));
    const int callsBefore = calls;

    pool.put(a.get());
    RefPtr<Armature> again = pool.get("Bubble");
    ASSERT_EQ(again, a);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_FLOAT_EQ(a->getAnimation()->getSpeedScale(), 1);
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(a->getScale(), 1);
    EXPECT_FLOAT_EQ(a->getRotation(), 0);
    EXPECT_EQ(a->getOpacity(), 255);
    EXPECT_TRUE(a->isVisible());
    // The anchor returns to the manifest's own [0.5, 0.4], not to a general default.
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.4f));
    EXPECT_EQ(a->getTag(), kInvalidTag);
    EXPECT_FALSE(a->isPaused());
    EXPECT_FLOAT_EQ(a->getBone("ball")->getScaleX(), 1);
    EXPECT_EQ(a->getBone("glint")->getDisplayIndex(), 0);
    EXPECT_EQ(a->getBone("glint")->getSprite()->getTextureFile(), "glint_0.png");
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);

    // The old handlers are gone and the new user's movement runs from its start.
    scene->addChild(again);
    again->getAnimation()->play("Burst");
    // Burst lasts 6 frames and its first step counts no time, so ten steps are enough to complete
    // it.
    frames(10);
    EXPECT_EQ(calls, callsBefore);
    EXPECT_TRUE(again->getAnimation()->isComplete());
    // A MoveBy that had survived the pool would have shifted the armature by now.
    EXPECT_EQ(again->getPosition(), Vec2(0, 0));
}

TEST_F(ArmaturePoolTest, KeepsNoMoreThanItsCapacity) {
    std::vector<RefPtr<Armature>> out;
    for (int i = 0; i < 6; ++i) {
        out.push_back(pool.get("Bubble"));
    }
    // The sixth armature comes back when four already wait, so the pool does not keep it and
    // clearing the vector releases the last reference.
    WeakRef<Armature> last = out.back();
    for (auto& a : out) {
        pool.put(a.get());
    }
    EXPECT_EQ(pool.idleCount("Bubble"), 4u);
    out.clear();
    EXPECT_TRUE(last.expired());

    // Lowering the capacity trims the waiting armatures at once, here from four to two.
    pool.setCapacity(2);
    EXPECT_EQ(pool.idleCount("Bubble"), 2u);
}

TEST_F(ArmaturePoolTest, PreloadFillsUpToACountWithinTheCap) {
    struct Case {
        std::size_t ask;
        std::size_t idle;
    };
    // Counts are targets: asking for fewer than wait changes nothing.
    const Case cases[] = {{2, 2}, {1, 2}, {3, 3}, {20, 4}};
    // One pool serves all the cases in turn, so each starts from the idle count the one before it
    // left.
    for (const Case& c : cases) {
        pool.preload("Bubble", c.ask);
        EXPECT_EQ(pool.idleCount("Bubble"), c.idle) << "after asking for " << c.ask;
    }
}

TEST_F(ArmaturePoolTest, UnknownNamesGiveEmptyArmaturesThatAreNotKept) {
    const std::string name = uniqueName("Ghost_Animation");
    pool.preload(name, 5);
    EXPECT_EQ(pool.idleCount(name), 0u);
    EXPECT_EQ(countLog(LogLevel::Warning, name), 1);

    RefPtr<Armature> a = pool.get(name);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isEmpty());
    scene->addChild(a);
    // An empty armature is still taken off its parent, but the pool does not store it.
    pool.put(a.get());
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(pool.idleCount(name), 0u);
}

TEST_F(ArmaturePoolTest, AnArmatureMayBePutBackFromItsOwnCompletionHandler) {
    RefPtr<Armature> a = pool.get("Bubble");
    scene->addChild(a);
    int completes = 0;
    a->getAnimation()->setMovementEventCallFunc(
        [this, &completes](Armature* self, MovementEventType type, const std::string&) {
            if (type == MovementEventType::Complete) {
                ++completes;
                pool.put(self);
            }
        });
    a->getAnimation()->play("Burst");
    // From here the scene holds the armature, so put removes it from its holder while its own
    // handler is still running.
    a.reset();
    frames(20);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(pool.idleCount("Bubble"), 1u);
}

}  // namespace
}  // namespace platform

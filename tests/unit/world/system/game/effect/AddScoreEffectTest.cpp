// The score numbers: plain labels remove themselves, bubble labels come back to a pool capped at 50,
// the most recently returned first, and a reset forgets every label.
#include "world/system/game/effect/AddScoreEffect.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

namespace {

// Score labels are put on a running scene and the Director is stepped by hand in frames of 1/60 s,
// so every wait is an exact number of frames and not real time. A bubble label goes back to the
// pool only when its movement has ended. Tests therefore let time pass with seconds() or burst()
// before they read idleCount() and inUseCount(). The Director is one shared object, so it is reset
// before and after each test.
constexpr float kFrame = 1.0f / 60;

class AddScoreEffectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Director::instance().reset();
        scene = platform::Scene::create();
        platform::Director::instance().runWithScene(scene);
        platform::Director::instance().stepFrame(kFrame);
    }
    void TearDown() override { platform::Director::instance().reset(); }
    static void seconds(float s) {
        // Adding 0.5 rounds to the nearest frame: 0.65 s is 39 steps and 0.7 s is 42. Plain
        // truncation could lose a frame to float error.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) {
            platform::Director::instance().stepFrame(kFrame);
        }
    }
    // Shows n bubble labels on the scene and lets them finish.
    void burst(int n) {
        // All n labels are made before any time passes, so none can be reused within the burst and
        // n of them are in use at once.
        for (int i = 0; i < n; ++i) {
            scene->addChild(effect.createBubbleScore(10 + i, 1.1f));
        }
        seconds(0.7f);
    }

    AddScoreEffect effect;
    platform::RefPtr<platform::Scene> scene;
};

TEST_F(AddScoreEffectTest, APlainLabelRisesAndIsGoneAfterItsTime) {
    auto label = effect.create(500, 1.3f);
    scene->addChild(label);
    EXPECT_FLOAT_EQ(label->getScale(), 0.65f);
    EXPECT_EQ(label->getString(), "500");
    seconds(0.65f);
    EXPECT_NEAR(label->getPositionY(), 50, 1e-3) << "the rise ends at 0.6 s";
    EXPECT_NE(label->getParent(), nullptr);
    seconds(0.1f);
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_EQ(effect.idleCount(), 0u) << "a plain label is never pooled";
}

TEST_F(AddScoreEffectTest, PlainAndPooledLabelsAreWrittenInTheDigitAtlas) {
    auto plain = effect.create(500, 1);
    // One finished label fills the pool, so the next bubble label is a reused one. The expected
    // widths are 3 * 40 = 120 and 4 * 40 = 160.
    burst(1);
    auto pooled = effect.createBubbleScore(1234, 1);  // from the pool, its text set again
    for (const auto& [label, digits] : {std::pair{plain, 3}, std::pair{pooled, 4}}) {
        SCOPED_TRACE(label->getString());
        EXPECT_EQ(label->getKind(), platform::Label::Kind::CharMap);
        EXPECT_EQ(label->getCharMapFile(), "CommonRes/Image/Common_pic_shuzi_04.png");
        EXPECT_FLOAT_EQ(label->getContentSize().width, digits * 40.0f);
        EXPECT_FLOAT_EQ(label->getContentSize().height, 55.0f);
    }
}

TEST_F(AddScoreEffectTest, DelaysKeepALabelHiddenUntilItStarts) {
    const struct {
        std::optional<float> delay;
        bool shownAtOnce;
    } cases[] = {{std::nullopt, true}, {0.0f, true}, {-1.0f, true}, {0.3f, false}};
    // Each label finishes before the next case, so later cases get a pooled label. The wait of
    // 0.35 s is just past the longest delay, 0.3 s.
    for (const auto& c : cases) {
        auto label = effect.createBubbleScore(7, 1.1f, c.delay);
        scene->addChild(label);
        EXPECT_EQ(label->isVisible(), c.shownAtOnce) << (c.delay ? *c.delay : -99);
        seconds(0.35f);
        EXPECT_TRUE(label->isVisible());
        seconds(0.7f);
    }
}

TEST_F(AddScoreEffectTest, BubbleLabelsAreReusedNewestFirstAndThePoolIsCapped) {
    burst(3);
    EXPECT_EQ(effect.idleCount(), 3u);
    EXPECT_EQ(effect.inUseCount(), 0u);

    // The label returned last is handed out first, with its new text, full opacity and the scale set again.
    auto fresh = effect.createBubbleScore(99, 1.1f);
    EXPECT_EQ(fresh->getString(), "99");
    EXPECT_EQ(fresh->getOpacity(), 255);
    EXPECT_FLOAT_EQ(fresh->getScaleY(), 1.1f * 0.3f);
    EXPECT_EQ(effect.idleCount(), 2u);
    scene->addChild(fresh);
    seconds(0.7f);
    EXPECT_EQ(fresh->getParent(), nullptr) << "a bubble label leaves its parent at the end";

    // Three labels are idle again here, so the burst reuses those and makes 57 more. Sixty come
    // back and 50 are kept.
    burst(60);
    EXPECT_EQ(effect.idleCount(), AddScoreEffect::kPoolCap);

    // This label is in use when the pool is reset, so its movement ends after the pool has
    // forgotten it.
    auto onScreen = effect.createBubbleScore(1, 1.1f);
    scene->addChild(onScreen);
    effect.resetScorePool();
    EXPECT_EQ(effect.idleCount(), 0u);
    EXPECT_EQ(effect.inUseCount(), 0u);
    seconds(0.7f);
    EXPECT_EQ(onScreen->getParent(), nullptr) << "a label on screen still finishes";
    EXPECT_EQ(effect.idleCount(), 0u) << "but no longer comes back";
}

}  // namespace

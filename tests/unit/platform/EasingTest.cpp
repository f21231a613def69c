/*
 * Checks easing curves against hand-worked points in two ways: as plain functions of t, and as
 * ease actions that drive a move on a node in a running scene. Both read the same table, so a
 * curve and its action cannot drift apart unnoticed. The action tests share the Director
 * singleton, which the fixture resets around each test, and they advance time only by stepping
 * frames of a chosen length. Further tests cover stopping, callbacks inside an eased sequence,
 * cloning and null input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Easing.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

using Curve = std::function<float(float)>;
using MakeEase = std::function<RefPtr<ActionInterval>(const RefPtr<ActionInterval>&)>;

// One curve with its ease action, so the action is checked against the same hand-computed values.
struct CurveCase {
    std::string name;
    Curve curve;
    // Must bind the same rate or period as `curve`, because both are held to the same points.
    MakeEase makeEase;
    std::vector<std::pair<float, float>> points;  // t -> expected, worked out from the formula by hand
};

// Builds a fresh table on each call. The tests loop over the returned temporary directly, which
// the range-for keeps alive until the loop ends.
std::vector<CurveCase> curveCases() {
    using namespace platform::easing;
    // The elastic rows wrap the function in a lambda because a std::function would not supply its
    // default period. The bounce rows build on each other: bounceOut(0.5) = 0.765625, so
    // bounceIn(0.5) = 1 - 0.765625 = 0.234375, and bounceInOut(0.25) is half of that, 0.1171875.
    return {
        {"easeIn rate 2",
         [](float t) { return easeIn(t, 2); },
         [](const RefPtr<ActionInterval>& a) { return EaseIn::create(a, 2); },
         {{0.5f, 0.25f}, {0.25f, 0.0625f}}},
        {"easeIn rate 3",
         [](float t) { return easeIn(t, 3); },
         [](const RefPtr<ActionInterval>& a) { return EaseIn::create(a, 3); },
         {{0.5f, 0.125f}}},
        {"easeOut rate 2",  // t^(1/2)
         [](float t) { return easeOut(t, 2); },
         [](const RefPtr<ActionInterval>& a) { return EaseOut::create(a, 2); },
         {{0.25f, 0.5f}, {0.5f, 0.7071068f}}},
        {"easeInOut rate 2",  // 0.5 * (2t)^2, then 1 - 0.5 * (2 - 2t)^2
         [](float t) { return easeInOut(t, 2); },
         [](const RefPtr<ActionInterval>& a) { return EaseInOut::create(a, 2); },
         {{0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}}},
        {"easeInOut rate 3",
         [](float t) { return easeInOut(t, 3); },
         [](const RefPtr<ActionInterval>& a) { return EaseInOut::create(a, 3); },
         {{0.25f, 0.0625f}, {0.75f, 0.9375f}}},
        {"sineIn",  // 1 - cos(pi/4)
         sineIn,
         [](const RefPtr<ActionInterval>& a) { return EaseSineIn::create(a); },
         {{0.5f, 0.2928932f}}},
        {"sineOut",  // sin(pi/4), sin(pi/12)
         sineOut,
         [](const RefPtr<ActionInterval>& a) { return EaseSineOut::create(a); },
         {{0.5f, 0.7071068f}, {1.0f / 6, 0.2588190f}}},
        {"sineInOut",  // (1 - cos(pi/4)) / 2
         sineInOut,
         [](const RefPtr<ActionInterval>& a) { return EaseSineInOut::create(a); },
         {{0.25f, 0.1464466f}, {0.5f, 0.5f}}},
        {"exponentialIn",  // 2^-5, 2^-1
         exponentialIn,
         [](const RefPtr<ActionInterval>& a) { return EaseExponentialIn::create(a); },
         {{0.5f, 0.03125f}, {0.9f, 0.5f}}},
        {"exponentialOut",  // 1 - 2^-1, 1 - 2^-5
         exponentialOut,
         [](const RefPtr<ActionInterval>& a) { return EaseExponentialOut::create(a); },
         {{0.1f, 0.5f}, {0.5f, 0.96875f}}},
        {"exponentialInOut",  // 0.5 * 2^-5, 0.5 * (2 - 2^-5)
         exponentialInOut,
         [](const RefPtr<ActionInterval>& a) { return EaseExponentialInOut::create(a); },
         {{0.25f, 0.015625f}, {0.5f, 0.5f}, {0.75f, 0.984375f}}},
        // Period 0.3, s = 0.075: the sine arguments land on odd multiples of pi/6, so sin is +-0.5.
        {"elasticIn",  // -(2^-5 * sin(-0.575 * 2pi/0.3)), -(2^-2 * sin(-0.275 * 2pi/0.3))
         [](float t) { return elasticIn(t); },
         [](const RefPtr<ActionInterval>& a) { return EaseElasticIn::create(a); },
         {{0.5f, -0.015625f}, {0.8f, -0.125f}}},
        {"elasticIn period 0.4",  // -(2^-2 * sin(-0.3 * 2pi/0.4)) = -(0.25 * sin(-1.5 pi))
         [](float t) { return elasticIn(t, 0.4f); },
         [](const RefPtr<ActionInterval>& a) { return EaseElasticIn::create(a, 0.4f); },
         {{0.8f, -0.25f}}},
        {"elasticOut",  // 2^-1 * sin(0.025 * 2pi/0.3) + 1, 2^-2 * sin(0.125 * 2pi/0.3) + 1
         [](float t) { return elasticOut(t); },
         [](const RefPtr<ActionInterval>& a) { return EaseElasticOut::create(a); },
         {{0.1f, 1.25f}, {0.2f, 1.125f}}},
        {"elasticOut period 0.4",  // 2^-2 * sin(0.1 * 2pi/0.4) + 1
         [](float t) { return elasticOut(t, 0.4f); },
         [](const RefPtr<ActionInterval>& a) { return EaseElasticOut::create(a, 0.4f); },
         {{0.2f, 1.25f}}},
        {"elasticInOut",  // u = 2t - 1 = -+0.2: -0.5 * 2^-2 * sin(-0.275 * 2pi/0.3), 0.5 * 2^-2 * 0.5 + 1
         [](float t) { return elasticInOut(t); },
         [](const RefPtr<ActionInterval>& a) { return EaseElasticInOut::create(a); },
         {{0.4f, -0.0625f}, {0.6f, 1.0625f}}},
        {"backIn",  // 0.25 * (2.70158 * 0.5 - 1.70158)
         backIn,
         [](const RefPtr<ActionInterval>& a) { return EaseBackIn::create(a); },
         {{0.5f, -0.0876975f}}},
        {"backOut",  // u = -0.5: 0.25 * (2.70158 * -0.5 + 1.70158) + 1
         backOut,
         [](const RefPtr<ActionInterval>& a) { return EaseBackOut::create(a); },
         {{0.5f, 1.0876975f}}},
        {"backInOut",  // s = 2.5949095, u = 0.5: 0.5 * 0.25 * (3.5949095 * 0.5 - s); mirrored at 0.75
         backInOut,
         [](const RefPtr<ActionInterval>& a) { return EaseBackInOut::create(a); },
         {{0.25f, -0.0996818f}, {0.5f, 0.5f}, {0.75f, 1.0996818f}}},
        {"bounceOut",  // one point on each of the four arcs
         bounceOut,
         [](const RefPtr<ActionInterval>& a) { return EaseBounceOut::create(a); },
         {{0.2f, 0.3025f}, {0.5f, 0.765625f}, {0.8f, 0.94f}, {0.95f, 0.98453125f}}},
        {"bounceIn",  // 1 - bounceOut(1 - t)
         bounceIn,
         [](const RefPtr<ActionInterval>& a) { return EaseBounceIn::create(a); },
         {{0.5f, 0.234375f}, {0.8f, 0.6975f}}},
        {"bounceInOut",  // 0.5 * (1 - bounceOut(1 - 2t)), then 0.5 * bounceOut(2t - 1) + 0.5
         bounceInOut,
         [](const RefPtr<ActionInterval>& a) { return EaseBounceInOut::create(a); },
         {{0.25f, 0.1171875f}, {0.6f, 0.65125f}}},
    };
}

}  // namespace

// The ends are compared almost exactly, which the bare formula does not always meet: exponentialIn
// as 2^(10(t - 1)) would give 2^-10, about 0.001, at t = 0.
TEST(EasingCurveTest, EveryCurveStartsAtZeroEndsAtOneAndMatchesItsFormula) {
    for (const CurveCase& c : curveCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.curve(0), 0.0f);
        EXPECT_FLOAT_EQ(c.curve(1), 1.0f);
        for (auto [t, expected] : c.points) {
            EXPECT_NEAR(c.curve(t), expected, 1e-6) << "t=" << t;
        }
    }
}

// Only the input is clamped, not the result: backOut(0.5) is still 1.0876975. Without the clamp,
// easeIn with rate 2 would return 0.25 at -0.5 and 2.25 at 1.5.
TEST(EasingCurveTest, InputOutsideTheUnitRangeIsClamped) {
    for (const CurveCase& c : curveCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.curve(-0.5f), 0.0f);
        EXPECT_FLOAT_EQ(c.curve(1.5f), 1.0f);
    }
}

// The period is a divisor in the sine's argument, so zero has no usable result. The inputs lie
// inside the range, where the period affects the value; at 0 and 1 it would not show.
TEST(EasingCurveTest, ANonPositiveElasticPeriodFallsBackToTheDefault) {
    EXPECT_FLOAT_EQ(easing::elasticOut(0.2f, 0), easing::elasticOut(0.2f, 0.3f));
    EXPECT_FLOAT_EQ(easing::elasticIn(0.5f, -1), easing::elasticIn(0.5f, 0.3f));
}

class EasingActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::instance().reset();
        scene_ = Scene::create();
        Director::instance().runWithScene(scene_);
        // A frame of zero length gets the scene's first frame over with before a test adds nodes,
        // without moving time on.
        Director::instance().stepFrame(0);
    }
    void TearDown() override { Director::instance().reset(); }

    // The raw pointer stays good after the local reference goes, because the scene holds its
    // children. It must not be used once the node leaves the scene.
    Node* addNode() {
        RefPtr<Node> n = Node::create();
        scene_->addChild(n);
        return n.get();
    }

    RefPtr<Scene> scene_;
};

// The wrapper feeds the curve's value, unclamped, to the wrapped action: a 1-second MoveTo from x=0 to
// x=1000 stands at 1000 * curve(t) after t seconds, below 0 or past 1000 where the curve overshoots.
TEST_F(EasingActionTest, EaseActionsMoveByTheirCurve) {
    for (const CurveCase& c : curveCases()) {
        SCOPED_TRACE(c.name);
        for (auto [t, expected] : c.points) {
            // Each point gets a new node starting at x = 0. Earlier nodes stay in the scene and
            // keep moving in the same frames, which does not affect this one.
            Node* n = addNode();
            n->runAction(c.makeEase(MoveTo::create(1, {1000, 0})));
            // A nonzero step is used on purpose: if it counted, the node would be 1/60 s ahead at
            // the next check.
            Director::instance().stepFrame(1.0f / 60);  // the first step counts no time
            EXPECT_FLOAT_EQ(n->getPositionX(), 0.0f);
            Director::instance().stepFrame(t);
            EXPECT_NEAR(n->getPositionX(), 1000 * expected, 1e-2) << "t=" << t;
        }
        // A full run on its own node: reaching the duration must land on the target, even for
        // curves that overshoot on the way, and drop the action in that same frame.
        Node* n = addNode();
        n->runAction(c.makeEase(MoveTo::create(1, {1000, 0})));
        Director::instance().stepFrame(0);
        Director::instance().stepFrame(1);
        EXPECT_FLOAT_EQ(n->getPositionX(), 1000.0f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(EasingActionTest, EaseTakesTheDurationOfItsActionAndStopsIt) {
    // Keeping a reference here lets the test look at the inner action after the node has let go of
    // the ease.
    RefPtr<EaseIn> ease = EaseIn::create(MoveBy::create(2, {10, 0}), 2);
    EXPECT_FLOAT_EQ(ease->getDuration(), 2.0f);
    Node* n = addNode();
    n->runAction(ease);
    Director::instance().stepFrame(0);
    Director::instance().stepFrame(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 2.5f);  // (1/2)^2 of 10
    n->stopAllActions();
    // Stopping has to reach through the wrapper, or the inner action would go on pointing at a
    // node it no longer moves.
    EXPECT_EQ(ease->getInnerAction()->getTarget(), nullptr);
}

TEST_F(EasingActionTest, EaseOverASequenceFiresItsCallbackOnce) {
    int calls = 0;
    Node* n = addNode();
    n->runAction(EaseSineInOut::create(Sequence::create(
        MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { ++calls; }), MoveBy::create(0.5f, {0, 10}))));
    // 80 frames of 1/60 s, with the first not counted, give about 1.32 s against a duration of 1
    // s. The run thus passes the callback's place in the middle and also the end, and neither may
    // fire it again.
    for (int i = 0; i < 80; ++i) {
        Director::instance().stepFrame(1.0f / 60);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 10, 1e-4);
}

TEST_F(EasingActionTest, CloneKeepsTheCurveParameterAndCopiesTheInnerAction) {
    RefPtr<EaseElasticOut> ease = EaseElasticOut::create(MoveTo::create(1, {1000, 0}), 0.4f);
    ease->setTag(5);
    RefPtr<Action> copy = ease->clone();
    auto typed = refCast<EaseElasticOut>(copy);
    ASSERT_TRUE(typed);
    EXPECT_FLOAT_EQ(typed->getParam(), 0.4f);
    EXPECT_EQ(typed->getTag(), 5);
    // A shared inner action would have a single target for two eases, so running one would disturb
    // the other.
    EXPECT_NE(typed->getInnerAction(), ease->getInnerAction());

    Node* n = addNode();
    n->runAction(copy);
    Director::instance().stepFrame(0);
    Director::instance().stepFrame(0.2f);
    // The default period of 0.3 would give 1125 here, so this also shows that the copied period is
    // in use.
    EXPECT_NEAR(n->getPositionX(), 1250, 1e-2);  // elasticOut(0.2, 0.4) = 1.25
}

// Covers factories with a rate, with no parameter and with a default period; a null result spares
// callers an ease that has nothing to run.
TEST(EasingActionCreateTest, ANullActionGivesNull) {
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseElasticIn::create(nullptr), nullptr);
}

/*
 * Drives scene actions through the director one frame at a time and compares node state, or a log
 * of events, with values worked out by hand. The fixture starts each case with a reset director
 * and an entered scene, and it owns the log; probes and logging callbacks append to it, so the
 * order of the lines is the order of the calls. An action's first step counts no time, so k frames
 * of length dt give it (k - 1) * dt seconds, and the frame counts below include that extra frame.
 * The suite names are aliases of the one fixture and only group the cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

constexpr float kDt = 1.0f / 60;

// An interval action that writes what happens to it into a shared log: "a start", "a 0.50", "a stop".
class Probe : public ActionInterval {
  public:
    // The constructor is private, so a probe starts its life inside a RefPtr. The log is borrowed,
    // not owned: it has to outlive the probe and its clones.
    static RefPtr<Probe> create(std::string name, float duration, std::vector<std::string>* log) {
        return RefPtr<Probe>(new Probe(std::move(name), duration, log));
    }
    // Builds the copy from the constructor's arguments alone, so elapsed time and target do not
    // come along. The copy writes into the same log as the original.
    RefPtr<Action> clone() const override { return create(name_, duration_, log_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        log_->push_back(name_ + " start");
    }
    // Here t is the share of the duration that has passed, not seconds: 0.25 s into a 0.5 s probe
    // logs "0.50". Two decimals keep float rounding out of the compared text.
    void update(float t) override { log_->push_back(fmt::format("{} {:.2f}", name_, t)); }
    // The line is written before the base class ends the run, the reverse of the order in
    // startWithTarget.
    void stop() override {
        log_->push_back(name_ + " stop");
        ActionInterval::stop();
    }

  private:
    Probe(std::string name, float duration, std::vector<std::string>* log)
        : ActionInterval(duration), name_(std::move(name)), log_(log) {}
    std::string name_;
    std::vector<std::string>* log_;
};

// A frame-stepping fixture: a running scene, nodes added to it, actions run between frames.
class ActionsFixture : public ::testing::Test {
  protected:
    // The order matters: the reset drops what an earlier case left in the shared director, and the
    // zero-length frame lets the new scene enter without adding time. A case's own first frame is
    // then the first step of the actions it runs.
    void SetUp() override {
        Director::instance().reset();
        scene_ = Scene::create();
        Director::instance().runWithScene(scene_);
        Director::instance().stepFrame(0);  // the scene enters
    }
    void TearDown() override { Director::instance().reset(); }

    // Adds to the given parent, or to the scene when there is none. The local reference ends on
    // return, so the parent's is what keeps the node alive, and the raw pointer must not be used
    // once the node has been removed.
    Node* addNode(Node* parent = nullptr) {
        RefPtr<Node> n = Node::create();
        (parent ? parent : scene_.get())->addChild(n);
        return n.get();
    }
    // For an action just run, the first of these frames is its uncounted step whatever dt is, so
    // frames(3, 0.25f) brings it to 0.5 s. For an action already under way every frame counts.
    static void frames(int count, float dt = kDt) {
        for (int i = 0; i < count; ++i) {
            Director::instance().stepFrame(dt);
        }
    }
    // The text is copied into the callback, while the log is reached through the fixture, so the
    // callback must not run after the fixture has gone.
    RefPtr<CallFunc> logCall(const std::string& text) {
        return CallFunc::create([this, text] { log_.push_back(text); });
    }
    RefPtr<Probe> probe(const std::string& name, float duration) {
        return Probe::create(name, duration, &log_);
    }

    RefPtr<Scene> scene_;
    std::vector<std::string> log_;
};

}  // namespace

// ---- The timing rule ----

using ActionsTimingTest = ActionsFixture;

// A 1-second MoveTo to x=60 run between frames: its first step (the next frame) counts no time, each
// later step adds 1/60 s, so after k frames it stands at x = k - 1 and lands on the 61st frame.
TEST_F(ActionsTimingTest, OneSecondMoveLandsOnTheSixtyFirstStep) {
    Node* n = addNode();
    n->runAction(MoveTo::create(1, {60, 0}));
    struct Point {
        int frame;
        float x;
        bool running;
    };
    const Point points[] = {{1, 0, true}, {2, 1, true}, {31, 30, true}, {60, 59, true}, {61, 60, false}};
    int stepped = 0;
    for (const Point& p : points) {
        // The points hold absolute frame numbers, so only the difference is stepped: 1, 1, 29, 29
        // and 1 frames.
        frames(p.frame - stepped);
        stepped = p.frame;
        EXPECT_NEAR(n->getPositionX(), p.x, 1e-3) << "frame " << p.frame;
        EXPECT_EQ(n->getNumberOfRunningActions(), p.running ? 1u : 0u) << "frame " << p.frame;
    }
    // The landing place is compared exactly, unlike the points on the way: the rounding of sixty
    // sums of 1/60 must not show in the end position.
    EXPECT_EQ(n->getPosition(), Vec2(60, 0));
}

TEST_F(ActionsTimingTest, ZeroSecondActionsFinishInTheirFirstStep) {
    struct Case {
        const char* name;
        std::function<RefPtr<Action>(int* calls)> make;
        int calls;
    };
    // The last number of each entry is how many callbacks have run after one frame. A composite
    // made only of instants has to work through all its children in that one step, so three
    // repeats give 3 calls, and an empty or zero-times composite ends with 0.
    const Case cases[] = {
        {"DelayTime(0)", [](int*) { return DelayTime::create(0); }, 0},
        {"CallFunc", [](int* c) { return CallFunc::create([c] { ++*c; }); }, 1},
        {"empty Sequence", [](int*) { return Sequence::create(std::vector<RefPtr<FiniteTimeAction>>{}); }, 0},
        {"Sequence of instants",
         [](int* c) {
             return Sequence::create(CallFunc::create([c] { ++*c; }), MoveBy::create(0, {1, 0}),
                                     CallFunc::create([c] { ++*c; }));
         },
         2},
        {"Spawn of instants",
         [](int* c) { return Spawn::create(CallFunc::create([c] { ++*c; }), DelayTime::create(0)); }, 1},
        {"Repeat x3 of an instant", [](int* c) { return Repeat::create(CallFunc::create([c] { ++*c; }), 3); },
         3},
        {"Repeat x0", [](int* c) { return Repeat::create(CallFunc::create([c] { ++*c; }), 0); }, 0},
        {"ease of a zero-length move",
         [](int*) {
             return EaseIn::create(MoveBy::create(0, {1, 0}), 2);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        Node* n = addNode();
        n->runAction(c.make(&calls));
        EXPECT_EQ(calls, 0) << "nothing happens before the first step";
        frames(1);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        // Further frames show that a finished action is gone and does not fire its callbacks
        // again.
        frames(3);
        EXPECT_EQ(calls, c.calls);
    }
}

// A zero duration has no fraction to work out, so the first step has to count as the end and not
// as t = 0. Until that step the node stays at (3, 4), as runAction itself moves nothing.
TEST_F(ActionsTimingTest, ZeroSecondMoveLandsAtOnce) {
    Node* n = addNode();
    n->setPosition(3, 4);
    n->runAction(MoveTo::create(0, {50, 60}));
    EXPECT_EQ(n->getPosition(), Vec2(3, 4));
    frames(1);
    EXPECT_EQ(n->getPosition(), Vec2(50, 60));
}

// Actions started in one frame are stepped in the order they were run, whatever their nodes.
TEST_F(ActionsTimingTest, ActionsRunInOneFrameStepInCallOrder) {
    Node* a = addNode();
    Node* b = addNode();
    // Actions are given to b first although a was added first, so stepping in child order would
    // give another log. The line "b second" comes after "a now", which shows one order across the
    // nodes, not a group for each node.
    b->runAction(Sequence::create(logCall("b now"), DelayTime::create(0.05f), logCall("b later")));
    a->runAction(Sequence::create(logCall("a now"), DelayTime::create(0.05f), logCall("a later")));
    b->runAction(logCall("b second"));
    frames(1);
    EXPECT_THAT(log_, ElementsAre("b now", "a now", "b second"));
    log_.clear();
    frames(10);
    EXPECT_THAT(log_, ElementsAre("b later", "a later"));
}

// An action run during the scheduler phase is stepped in the same frame; one run by an action (in the
// action phase) first steps in the next frame.
TEST_F(ActionsTimingTest, WhereInTheFrameAnActionIsRunDecidesItsFirstStep) {
    Node* n = addNode();
    n->scheduleOnce([&](float) { n->runAction(logCall("from scheduler")); }, 0);
    // This action is already in the list when the frame starts, so what it adds arrives while the
    // list is being stepped. Such a newcomer has to wait for the next frame, or an action that
    // keeps adding actions could stop a frame from ending.
    n->runAction(CallFunc::create([&] { n->runAction(logCall("from action")); }));
    frames(1);
    EXPECT_THAT(log_, ElementsAre("from scheduler"));
    frames(1);
    EXPECT_THAT(log_, ElementsAre("from scheduler", "from action"));
}

TEST_F(ActionsTimingTest, ActionsOfAPausedNodeOrSubtreeDoNotAdvance) {
    for (bool pauseParent : {false, true}) {
        SCOPED_TRACE(pauseParent ? "parent paused" : "node paused");
        Node* parent = addNode();
        Node* n = addNode(parent);
        n->runAction(MoveBy::create(1, {60, 0}));
        // Eleven frames are ten counted steps of 1/60 s, which at 60 units a second gives x = 10.
        frames(11);
        EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
        Node* paused = pauseParent ? parent : n;
        paused->pause();
        frames(30);
        EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
        paused->resume();
        // The action had its first step before the pause, so resuming grants no second uncounted
        // one: ten frames move it by the full ten units.
        frames(10);
        EXPECT_NEAR(n->getPositionX(), 20, 1e-3) << "the paused frames do not count";
    }
}

TEST_F(ActionsTimingTest, AnActionRunOnAPausedNodeGetsItsFirstStepOnResume) {
    Node* n = addNode();
    n->pause();
    n->runAction(MoveBy::create(1, {60, 0}));
    // None of these frames reaches the action, so the uncounted first step is still due after the
    // resume. The next frame therefore leaves x at 0, and thirty more bring it to 30.
    frames(20);
    n->resume();
    frames(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
}

// ---- What each action does to its node ----

using ActionsEffectTest = ActionsFixture;

// Each case: node state before, the 1-second action, and the expected state halfway and at the end.
TEST_F(ActionsEffectTest, IntervalActionsAtHalfwayAndEnd) {
    // The defaults are those of a fresh node, so a case names only what it sets or changes.
    struct State {
        Vec2 position;
        float scaleX = 1, scaleY = 1;
        float rotation = 0;
        int opacity = 255;
    };
    struct Case {
        const char* name;
        State before;
        std::function<RefPtr<Action>()> make;
        State half;
        State end;
    };
    // BezierBy reads these points as offsets from the node's start, BezierTo as positions, with
    // only the start taken from the node. From (20, 0) BezierTo is therefore at x = 20/8 + 0 +
    // 300/8 + 100/8 = 52.5 halfway, and BezierBy from (10, 10) at x = 10 + 50 = 60.
    const BezierConfig arc{{0, 100}, {100, 100}, {100, 0}};
    const Case cases[] = {
        {"MoveTo",
         {{10, 20}},
         [] {
             return MoveTo::create(1, {110, 220});
         },
         {{60, 120}},
         {{110, 220}}},
        {"MoveBy",
         {{10, 20}},
         [] {
             return MoveBy::create(1, {100, -50});
         },
         {{60, -5}},
         {{110, -30}}},
        {"ScaleTo", {}, [] { return ScaleTo::create(1, 3); }, {{}, 2, 2}, {{}, 3, 3}},
        {"ScaleTo x,y", {}, [] { return ScaleTo::create(1, 2, 4); }, {{}, 1.5f, 2.5f}, {{}, 2, 4}},
        {"ScaleBy", {{}, 2, 2}, [] { return ScaleBy::create(1, 3); }, {{}, 4, 4}, {{}, 6, 6}},
        {"ScaleBy x,y", {{}, 2, 2}, [] { return ScaleBy::create(1, 2, 0.5f); }, {{}, 3, 1.5f}, {{}, 4, 1}},
        {"RotateBy",
         {{}, 1, 1, 30},
         [] { return RotateBy::create(1, 720); },
         {{}, 1, 1, 390},
         {{}, 1, 1, 750}},
        {"FadeTo", {}, [] { return FadeTo::create(1, 55); }, {{}, 1, 1, 0, 155}, {{}, 1, 1, 0, 55}},
        {"FadeIn",
         {{}, 1, 1, 0, 0},
         [] { return FadeIn::create(1); },
         {{}, 1, 1, 0, 128},
         {{}, 1, 1, 0, 255}},
        {"FadeOut", {}, [] { return FadeOut::create(1); }, {{}, 1, 1, 0, 128}, {{}, 1, 1, 0, 0}},
        // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8, 1/8: (0, 0)/8 + 3(0,100)/8 + 3(100,100)/8 +
        // (100,0)/8.
        {"BezierBy", {{10, 10}}, [arc] { return BezierBy::create(1, arc); }, {{60, 85}}, {{110, 10}}},
        {"BezierTo", {{20, 0}}, [arc] { return BezierTo::create(1, arc); }, {{52.5f, 75}}, {{100, 0}}},
    };
    // Floats get a tolerance, but opacity is a whole number and is compared exactly: halfway
    // between 0 and 255 is 127.5, expected as 128 for both fades. Rotation is not wrapped, so 30 +
    // 720 is expected as 750.
    auto expectState = [](Node* n, const State& s, const char* when) {
        EXPECT_NEAR(n->getPositionX(), s.position.x, 1e-3) << when;
        EXPECT_NEAR(n->getPositionY(), s.position.y, 1e-3) << when;
        EXPECT_NEAR(n->getScaleX(), s.scaleX, 1e-5) << when;
        EXPECT_NEAR(n->getScaleY(), s.scaleY, 1e-5) << when;
        EXPECT_NEAR(n->getRotation(), s.rotation, 1e-3) << when;
        EXPECT_EQ(n->getOpacity(), s.opacity) << when;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->setPosition(c.before.position);
        n->setScale(c.before.scaleX, c.before.scaleY);
        n->setRotation(c.before.rotation);
        n->setOpacity(static_cast<std::uint8_t>(c.before.opacity));
        n->runAction(c.make());
        // Steps of 0.25 s have an exact binary form, so three frames land on t = 0.5 and two more
        // on t = 1 without rounding.
        frames(3, 0.25f);
        expectState(n, c.half, "half");
        frames(2, 0.25f);
        expectState(n, c.end, "end");
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

// RotateTo turns the short way (the difference normalised into (-180, 180]) and ends exactly on the
// angle asked for; the start is rewritten to the equal angle that turn away.
TEST_F(ActionsEffectTest, RotateToTakesTheShortWayAndEndsOnTheAngle) {
    struct Case {
        float from, to, half;
    };
    // From 10 to 350 the difference of 340 becomes -20, so the turn starts at 370 and passes 360
    // halfway. From 0 to -180 the difference of -180 lies outside the range and becomes 180, so it
    // starts at -360 and passes -270.
    const Case cases[] = {
        {0, 90, 45},     {350, 10, 0}, {10, 350, 360}, {0, 180, 90},
        {0, -180, -270}, {720, 10, 5}, {0, 540, 450},  {-170, 170, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} -> {}", c.from, c.to));
        Node* n = addNode();
        n->setRotation(c.from);
        n->runAction(RotateTo::create(1, c.to));
        frames(3, 0.25f);
        EXPECT_NEAR(n->getRotation(), c.half, 1e-3);
        frames(2, 0.25f);
        EXPECT_FLOAT_EQ(n->getRotation(), c.to);
    }
}

TEST_F(ActionsEffectTest, ShowAndHideSetVisibility) {
    Node* n = addNode();
    n->runAction(Hide::create());
    frames(1);
    EXPECT_FALSE(n->isVisible());
    n->runAction(Show::create());
    frames(1);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionsEffectTest, CallFuncCanReceiveItsNode) {
    Node* n = addNode();
    Node* seen = nullptr;
    n->runAction(CallFunc::create([&](Node* target) { seen = target; }));
    frames(1);
    EXPECT_EQ(seen, n);
}

// MoveBy and BezierBy apply each frame's change as a delta, so they add to moves made meanwhile.
TEST_F(ActionsEffectTest, RelativeMovesStackWithOtherMoves) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1, {60, 0}));
    n->runAction(MoveBy::create(1, {0, 30}));
    n->runAction(BezierBy::create(1, {{0, 50}, {10, 50}, {10, 0}}));
    frames(31);
    // An action that placed the node from its remembered start would undo this jump in its next
    // step. With deltas the sums hold: x is 60 + 10 = 70 and y is 30 + 100 = 130, as the curve
    // ends at the height where it began.
    n->setPosition(n->getPosition() + Vec2(0, 100));  // game code moves the node halfway
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 70, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 130, 1e-3);
}

// ---- Sequence ----

using ActionsSequenceTest = ActionsFixture;

TEST_F(ActionsSequenceTest, EachChildEndsWithUpdateOneAndStopBeforeTheNextStarts) {
    scene_->runAction(Sequence::create(probe("a", 0.5f), probe("b", 0.5f)));
    // The sequence was given no tag, so a search for the invalid tag finds it. The raw pointer is
    // wrapped in a reference because refCast takes one.
    EXPECT_FLOAT_EQ(refCast<Sequence>(RefPtr<Action>(scene_->getActionByTag(kInvalidTag)))->getDuration(),
                    1.0f);
    // The frames stand at 0, 0.25, 0.5, 0.75 and 1 s. At 0.5 s both happen in one frame: a gets
    // 1.00 and stops, then b starts and gets its 0.00 with no time left over.
    frames(5, 0.25f);
    EXPECT_THAT(log_, ElementsAre("a start", "a 0.00", "a 0.50", "a 1.00", "a stop", "b start", "b 0.00",
                                  "b 0.50", "b 1.00", "b stop"));
    EXPECT_EQ(scene_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsSequenceTest, OneLargeStepFinishesEveryChildItPassesInOrder) {
    scene_->runAction(
        Sequence::create(probe("a", 1), logCall("x"), probe("b", 1), logCall("y"), probe("c", 1)));
    frames(1);
    log_.clear();
    // Of the 2.5 s, a and b take one each and c gets the remaining half. A child that is passed
    // over still receives its closing 1.00, so b logs no value in between but is never skipped.
    frames(1, 2.5f);
    EXPECT_THAT(
        log_, ElementsAre("a 1.00", "a stop", "x", "b start", "b 1.00", "b stop", "y", "c start", "c 0.50"));
    log_.clear();
    frames(1, 10);
    EXPECT_THAT(log_, ElementsAre("c 1.00", "c stop"));
}

TEST_F(ActionsSequenceTest, ZeroLengthChildrenRunAtTheirPlace) {
    scene_->runAction(Sequence::create(logCall("1"), probe("z", 0), logCall("2"), DelayTime::create(1),
                                       logCall("3"), probe("w", 0)));
    // A zero-length child still goes through start, one update with 1.00 and stop, and the step
    // carries on to the next child until it meets one that needs time.
    frames(1);
    EXPECT_THAT(log_, ElementsAre("1", "z start", "z 1.00", "z stop", "2"));
    log_.clear();
    // The one-second delay began in the first frame, so 59 more frames leave it at 59/60 s and the
    // next one ends it.
    frames(59);
    EXPECT_TRUE(log_.empty());
    frames(1);
    EXPECT_THAT(log_, ElementsAre("3", "w start", "w 1.00", "w stop"));
}

// The callbacks of a nested composition come in the same order, each once, whatever the frame length.
TEST_F(ActionsSequenceTest, NestedCompositionsFireTheSameWayAtAnyFrameRate) {
    // The expected times are a at 0, b and c at 0.5, d at 0.75, e at 1.25, 1.5 and 1.75, and f at
    // 1.75 s, right after the last e.
    auto make = [this] {
        return Sequence::create(Sequence::create(logCall("a"), DelayTime::create(0.5f), logCall("b")),
                                Spawn::create(DelayTime::create(0.5f), logCall("c"),
                                              Sequence::create(DelayTime::create(0.25f), logCall("d"))),
                                Repeat::create(Sequence::create(DelayTime::create(0.25f), logCall("e")), 3),
                                logCall("f"));
    };
    for (float dt : {kDt, 0.1f, 0.3f, 0.75f, 5.0f}) {
        SCOPED_TRACE(dt);
        log_.clear();
        Node* n = addNode();
        n->runAction(make());
        // Three seconds is well past the 1.75 s the whole takes. The two extra frames make up for
        // the uncounted first step and the fraction lost in the cast: with dt = 5 the cast gives
        // 0, and the two frames still give 5 s of action time.
        frames(static_cast<int>(3 / dt) + 2, dt);
        EXPECT_THAT(log_, ElementsAre("a", "b", "c", "d", "e", "e", "e", "f"));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsSequenceTest, LaterChildrenStartFromWhereTheEarlierOnesLeftTheNode) {
    Node* n = addNode();
    n->runAction(Sequence::create(MoveTo::create(1, {10, 0}), MoveBy::create(1, {0, 10}),
                                  ScaleBy::create(1, 2), MoveTo::create(1, {5, 5})));
    frames(1);
    // These 2.5 s finish both moves and half of the scaling, giving y = 10 and scale 1.5. MoveBy
    // adds to the (10, 0) left by MoveTo only if it reads its start when its turn comes, not when
    // the sequence is run.
    frames(1, 2.5f);
    EXPECT_NEAR(n->getPositionY(), 10, 1e-4);
    EXPECT_NEAR(n->getScale(), 1.5f, 1e-4);
    frames(1, 10);
    EXPECT_EQ(n->getPosition(), Vec2(5, 5));
    EXPECT_FLOAT_EQ(n->getScale(), 2);
}

// A null child counts neither as an entry nor in the duration, so two children and one second
// remain.
TEST_F(ActionsSequenceTest, NullChildrenAreDropped) {
    auto seq = Sequence::create(DelayTime::create(1), RefPtr<FiniteTimeAction>(), logCall("x"));
    EXPECT_EQ(seq->getActions().size(), 2u);
    EXPECT_FLOAT_EQ(seq->getDuration(), 1);
}

// ---- Spawn ----

using ActionsSpawnTest = ActionsFixture;

TEST_F(ActionsSpawnTest, LastsAsLongAsTheLongestChildAndShorterOnesFinishAtTheirEnd) {
    auto spawn = Spawn::create(probe("a", 1), probe("b", 0.5f), logCall("c"));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    scene_->runAction(spawn);
    // Spawn starts its children as soon as it is run, before any frame. The callback logs nothing
    // yet, as it acts in the first step.
    EXPECT_THAT(log_, ElementsAre("a start", "b start"));
    log_.clear();
    frames(1, 0.25f);
    EXPECT_THAT(log_, ElementsAre("a 0.00", "b 0.00", "c"));
    log_.clear();
    frames(2, 0.25f);
    EXPECT_THAT(log_, ElementsAre("a 0.25", "b 0.50", "a 0.50", "b 1.00", "b stop"));
    log_.clear();
    // The shorter b ended at 0.5 s and must get neither another update nor a second stop while a
    // goes on.
    frames(2, 0.25f);
    EXPECT_THAT(log_, ElementsAre("a 0.75", "a 1.00", "a stop"));
}

TEST_F(ActionsSpawnTest, OneLargeStepFinishesEveryChild) {
    Node* n = addNode();
    n->runAction(
        Spawn::create(MoveBy::create(1, {10, 0}), MoveBy::create(0.5f, {0, 10}), FadeOut::create(2)));
    frames(1);
    frames(1, 10);
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// ---- Repeat and RepeatForever ----

using ActionsRepeatTest = ActionsFixture;

TEST_F(ActionsRepeatTest, EachPassEndsAndTheNextRestartsEvenWithinOneStep) {
    scene_->runAction(Repeat::create(probe("p", 0.5f), 3));
    frames(1);
    EXPECT_THAT(log_, ElementsAre("p start", "p 0.00"));
    log_.clear();
    // The first pass ends at 0.5 s and the 0.25 s left over puts the second pass at half of its
    // length.
    frames(1, 0.75f);
    EXPECT_THAT(log_, ElementsAre("p 1.00", "p stop", "p start", "p 0.50"));
    log_.clear();
    // Only 0.75 s of these 5 s are still needed, for the rest of the second pass and the whole
    // third; the surplus is dropped and starts no fourth pass.
    frames(1, 5);
    EXPECT_THAT(log_, ElementsAre("p 1.00", "p stop", "p start", "p 1.00", "p stop"));
}

TEST_F(ActionsRepeatTest, CountsPassesAtAnyFrameRate) {
    struct Case {
        float dt;
        int frames;
        int calls;
    };
    // Repeat(Delay 0.5 + call, 4): the calls come at 0.5, 1.0, 1.5 and 2.0 s of action time, which
    // after k frames is (k - 1) * dt.
    const Case cases[] = {{0.1f, 5, 0}, {0.1f, 6, 1}, {0.1f, 12, 2}, {0.1f, 18, 3}, {0.4f, 5, 3},
                          {0.4f, 9, 4}, {1.5f, 2, 3}, {100, 2, 4},   {100, 10, 4}};
    // With dt 0.4 and 5 frames the action time is 1.6 s, past 0.5, 1.0 and 1.5, hence 3 calls.
    // With dt 100 all four passes fit in one step, and later frames add no more.
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("dt {} frames {}", c.dt, c.frames));
        int calls = 0;
        Node* n = addNode();
        n->runAction(
            Repeat::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })), 4));
        frames(c.frames, c.dt);
        EXPECT_EQ(calls, c.calls);
        // Some cases leave the repeat unfinished, and its callback holds this pass's counter by
        // reference. Removing the node ends the action before that counter goes out of scope.
        n->removeFromParent();
    }
}

TEST_F(ActionsRepeatTest, RelativeActionsRepeatFromEachPassStart) {
    Node* n = addNode();
    auto rep = Repeat::create(MoveBy::create(1, {10, 0}), 3);
    EXPECT_FLOAT_EQ(rep->getDuration(), 3);
    n->runAction(rep);
    frames(1);
    // One full pass gives 10 and half of the second 5 more. Each pass has to start from where the
    // last one left the node; starting again from the first position would give 5.
    frames(1, 1.5f);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-4);
    frames(1, 10);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-4);
}

TEST_F(ActionsRepeatTest, ForeverCarriesTheOvershootIntoTheNextPass) {
    int calls = 0;
    Node* n = addNode();
    n->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }))));
    // dt 0.4: action time 0.4, 0.8, 1.2, 1.6, 2.0 after frames 2-6; a pass every 0.5 s.
    frames(1, 0.4f);
    // Carrying the overshoot matters here: if each pass began at zero, it would take two frames of
    // 0.4 s, and only 2 calls would have come by 2.0 s instead of 4.
    const int expected[] = {0, 1, 2, 3, 4};
    for (int e : expected) {
        frames(1, 0.4f);
        EXPECT_EQ(calls, e);
    }
    frames(1, 2.0f);  // one step covering four passes
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsRepeatTest, ForeverRepeatsRelativeMovesAndStopsByTag) {
    Node* n = addNode();
    auto forever = RepeatForever::create(MoveBy::create(1, {10, 0}));
    forever->setTag(3);
    n->runAction(forever);
    // Ten counted steps of 0.25 s are 2.5 passes, so x = 25. The tag sits on the outer action, the
    // one the node runs, so stopping by tag ends the repetition and leaves the node where it
    // stands.
    frames(11, 0.25f);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-4);
    n->stopActionByTag(3);
    frames(4, 0.25f);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// A pass without length uses up no time, so repeating until the step's time is spent would never
// end. One pass a frame is the rule, and the first frame counts too: five frames, five calls.
TEST_F(ActionsRepeatTest, ForeverOfAZeroLengthPassRunsOncePerFrame) {
    int calls = 0;
    Node* n = addNode();
    n->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST(ActionsCreateTest, RepeatOfNullGivesNull) {
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

// ---- Stopping and removal during a step ----

using ActionsLifetimeTest = ActionsFixture;

// The node is held only by its parent, so it ends right after the step that removes it. With clean-up
// its actions stop at once; without, the sequence finishes that step (the callback after it runs).
TEST_F(ActionsLifetimeTest, RemoveSelfEndsANodeHeldOnlyByItsParent) {
    struct Case {
        bool cleanup;
        std::vector<std::string> log;
    };
    const Case cases[] = {{true, {}}, {false, {"after"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleanup ? "with clean-up" : "without clean-up");
        log_.clear();
        Node* n = addNode();
        // The weak reference watches the node without keeping it alive; n itself must not be used
        // after the removal.
        WeakRef<Node> weak(n);
        Node* sibling = addNode();
        n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(c.cleanup),
                                      logCall("after"), DelayTime::create(1), logCall("later")));
        // A second action on the node and one on its sibling follow the sequence in the same
        // frame, so the removal happens while the list still has steps to make. The sibling's move
        // must come through unharmed.
        n->runAction(MoveBy::create(1, {10, 0}));
        sibling->runAction(MoveBy::create(1, {60, 0}));
        // Six frames are 5/60 s, just short of the 0.1 s delay; the seventh reaches it.
        frames(6);
        EXPECT_FALSE(weak.expired());
        frames(1);  // 0.1 s of action time
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(scene_->getChildrenCount(), 1u);
        // Long enough for the one-second delay to pass, so "later" would show up in the log if the
        // sequence had outlived its node.
        frames(80);
        EXPECT_EQ(log_, c.log);
        EXPECT_FLOAT_EQ(sibling->getPositionX(), 60);
        // Leaves the scene empty, so the child count of 1 holds in the next pass as well.
        sibling->removeFromParent();
    }
}

// Without clean-up a node kept elsewhere keeps its actions; they wait until it is added again.
TEST_F(ActionsLifetimeTest, RemoveSelfWithoutCleanupLeavesTheRestForLater) {
    RefPtr<Node> n = Node::create();
    scene_->addChild(n);
    n->runAction(Sequence::create(RemoveSelf::create(false), logCall("same step"), DelayTime::create(0.1f),
                                  logCall("after re-adding")));
    // The first frame removes the node and logs "same step"; the other nineteen pass while it is
    // outside the scene and must not count towards the 0.1 s delay.
    frames(20);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_THAT(log_, ElementsAre("same step"));
    scene_->addChild(n);
    // The sequence had its first step long ago, so each frame counts at once: five give 5/60 s,
    // and the sixth reaches 0.1 s.
    frames(5);
    EXPECT_THAT(log_, ElementsAre("same step"));
    frames(1);
    EXPECT_THAT(log_, ElementsAre("same step", "after re-adding"));
}

TEST_F(ActionsLifetimeTest, ACallbackStopsAnotherActionByTag) {
    Node* a = addNode();
    Node* b = addNode();
    b->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([a] { a->stopActionByTag(7); })));
    auto move = MoveBy::create(1, {60, 0});
    move->setTag(7);
    a->runAction(move);  // stepped after b's sequence in each frame
    // On the 31st frame b reaches 0.5 s and stops the move. By then a has had 30 steps, the first
    // uncounted, so it stays at 29 and not at 30.
    frames(31);
    EXPECT_NEAR(a->getPositionX(), 29, 1e-3) << "stopped before its step in the same frame";
    frames(30);
    EXPECT_NEAR(a->getPositionX(), 29, 1e-3);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsLifetimeTest, ACallbackStopsItsOwnCompositeMidway) {
    struct Case {
        const char* name;
        std::function<RefPtr<FiniteTimeAction>(RefPtr<FiniteTimeAction> stopper)> wrap;
    };
    // All but Spawn would run on through instants in their first step if the stop were ignored:
    // Repeat would log "stopper" five times and Sequence would go on to "never". Spawn still has a
    // delay to wait for, so it checks the stop itself.
    const Case cases[] = {
        {"Sequence", [](RefPtr<FiniteTimeAction> s) { return Sequence::create(s, DelayTime::create(0)); }},
        {"Spawn", [](RefPtr<FiniteTimeAction> s) { return Spawn::create(s, DelayTime::create(1)); }},
        {"Repeat", [](RefPtr<FiniteTimeAction> s) { return Repeat::create(s, 5); }},
        {"nested",
         [](RefPtr<FiniteTimeAction> s) {
             return Repeat::create(
                 Sequence::create(Spawn::create(DelayTime::create(0), s), DelayTime::create(0)), 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        Node* n = addNode();
        auto stopper = CallFunc::create([&] {
            log_.push_back("stopper");
            n->stopActionByTag(9);
        });
        // The tag is on the outermost action, so the callback stops the very composite that is in
        // the middle of calling it. Each level has to notice this on return and start nothing
        // more.
        auto composite = Sequence::create(c.wrap(stopper), logCall("never"), probe("p", 1));
        composite->setTag(9);
        n->runAction(composite);
        frames(1, 10);
        EXPECT_THAT(log_, ElementsAre("stopper"));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(stopper->getTarget(), nullptr) << "the running child was stopped";
    }
}

TEST_F(ActionsLifetimeTest, StoppingACompositeStopsOnlyItsRunningChildren) {
    auto seq = Sequence::create(probe("a", 1), probe("b", 1));
    scene_->runAction(seq);
    frames(2, 0.5f);
    // Only a has started by now, so only a is stopped: b gets no stop without a start.
    scene_->stopAction(seq.get());
    frames(3, 0.5f);
    EXPECT_THAT(log_, ElementsAre("a start", "a 0.00", "a 0.50", "a stop"));

    log_.clear();
    auto spawn = Spawn::create(probe("c", 1), probe("d", 0.25f));
    scene_->runAction(spawn);
    // At 0.5 s d is already past its 0.25 s and has stopped by itself. Stopping everything must
    // then reach c alone, or "d stop" would appear twice.
    frames(2, 0.5f);
    scene_->stopAllActions();
    EXPECT_THAT(
        log_, ElementsAre("c start", "d start", "c 0.00", "d 0.00", "c 0.50", "d 1.00", "d stop", "c stop"));
}

// ---- Clones ----

using ActionsCloneTest = ActionsFixture;

// A clone made halfway through a run starts from the beginning on its own node, keeps the tag, and
// leaves the original running as an untouched twin does.
TEST_F(ActionsCloneTest, ACloneIsAnUnstartedIndependentCopy) {
    struct Case {
        const char* name;
        std::function<RefPtr<Action>()> make;
    };
    // Each entry covers 10 units in its first second, whatever it is built from, so one expected
    // value fits them all. The ease has rate 1, which leaves the move linear.
    const Case cases[] = {
        {"MoveBy",
         [] {
             return MoveBy::create(1, {10, 0});
         }},
        {"MoveTo",
         [] {
             return MoveTo::create(1, {10, 0});
         }},
        {"Sequence",
         [] {
             return Sequence::create(MoveBy::create(0.5f, {5, 0}), MoveBy::create(0.5f, {5, 0}));
         }},
        {"Spawn",
         [] {
             return Spawn::create(MoveBy::create(1, {5, 0}), MoveBy::create(0.5f, {5, 0}));
         }},
        {"Repeat",
         [] {
             return Repeat::create(MoveBy::create(0.25f, {2.5f, 0}), 4);
         }},
        {"Ease",
         [] {
             return EaseIn::create(MoveBy::create(1, {10, 0}), 1);
         }},
        {"RepeatForever",
         [] {
             return RepeatForever::create(MoveBy::create(1, {10, 0}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* first = addNode();
        Node* twin = addNode();
        Node* second = addNode();
        RefPtr<Action> original = c.make();
        original->setTag(4);
        first->runAction(original);
        // The twin gets its own fresh action in the same frame and is never cloned. A difference
        // between it and the first node would mean that cloning had disturbed the original.
        twin->runAction(c.make());
        frames(3, 0.25f);
        RefPtr<Action> copy = original->clone();
        EXPECT_NE(copy, original);
        EXPECT_EQ(copy->getTag(), 4);
        EXPECT_EQ(copy->getTarget(), nullptr);
        second->runAction(copy);
        frames(1, 0.25f);
        EXPECT_FLOAT_EQ(second->getPositionX(), 0);
        EXPECT_FLOAT_EQ(first->getPositionX(), twin->getPositionX());
        // The copy had its uncounted step in the frame before, so these four make one full second
        // and x = 10. A copy that had kept the original's 0.5 s would not have stood at 0 after
        // that first frame.
        frames(4, 0.25f);
        EXPECT_NEAR(second->getPositionX(), 10, 1e-4);
        EXPECT_FLOAT_EQ(first->getPositionX(), twin->getPositionX());
        // The endless case never finishes by itself, so the nodes are removed here to keep its
        // actions out of the next pass.
        for (Node* n : {first, twin, second}) {
            n->removeFromParent();
        }
    }
}

TEST_F(ActionsCloneTest, CloningAnInstantOrCompositeCopiesItsCallbackAndChildren) {
    int calls = 0;
    auto call = CallFunc::create([&] { ++calls; });
    auto seq = Sequence::create(call, DelayTime::create(1));
    auto copy = refCast<Sequence>(seq->clone());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->getActions().size(), 2u);
    // The children have to be copies too. A running child holds its own target and elapsed time,
    // so two sequences sharing one would disturb each other. The copied callback still refers to
    // the same counter, hence 2 calls below.
    EXPECT_NE(copy->getActions()[0], seq->getActions()[0]);
    Node* n = addNode();
    n->runAction(seq);
    n->runAction(copy);
    frames(1);
    EXPECT_EQ(calls, 2);
    // The clone has to keep its exact type, or the cast would give null.
    EXPECT_TRUE(refCast<FadeIn>(FadeIn::create(1)->clone()));
}

/*
 * Drives the director's scheduler frame by frame and checks which callbacks ran, in what order and
 * on which frame. Callbacks and nodes write into locals of the test through references or
 * pointers, so those locals must outlive the last frame stepped. Time moves only when a test steps
 * it, so the expected frame numbers are exact: at 1/60 s a frame, 0.5 s is frame 30.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/base/ErrorGuard.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Scheduler.h"

using namespace platform;

namespace {

// A node whose per-frame update writes its name into a shared log.
class Recorder : public Node {
  public:
    // The log is borrowed, not owned, and must outlive the last frame in which this node updates.
    Recorder(std::vector<std::string>* log, std::string name) : log_(log) { setName(std::move(name)); }
    void update(float) override { log_->push_back(getName()); }

  private:
    std::vector<std::string>* log_;
};

}  // namespace

using SchedulerTest = SceneFixture;

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistration) {
    std::vector<std::string> log;
    auto make = [&](const char* name, int priority) {
        auto n = makeRef<Recorder>(&log, name);
        scene->addChild(n);
        n->scheduleUpdate(priority);
        return n;
    };
    // Registered out of priority order, so the expected log cannot come from registration order
    // alone: -3 runs first and 5 last, while the two zeros tie and keep the order in which they
    // were added.
    auto late = make("late", 5);
    auto first = make("first", -3);
    auto zeroA = make("zeroA", 0);
    auto zeroB = make("zeroB", 0);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "zeroA", "zeroB", "late"}));

    log.clear();
    // Moves from 5 to -10, ahead of -3. The name still appears once in the next frame, so the new
    // priority replaces the old registration and does not add a second one.
    late->scheduleUpdate(-10);  // rescheduling changes the priority
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "first", "zeroA", "zeroB"}));
}

TEST_F(SchedulerTest, IntervalsDelaysAndRepeats) {
    struct Case {
        const char* what;
        float interval;
        // Counts the calls after the first: with a repeat of 1 the callback runs twice, at frames
        // 30 and 60, and with 0 it runs once.
        unsigned repeat;
        float delay;
        int frames;
        std::vector<int> expectFrames;  // frames (1-based) at which the callback runs
    };
    // A delay replaces the first interval: 1.0 s puts the first call at frame 60, then 0.25 s is
    // 15 frames, giving 75 and 90. The frame counts run past the last expected call, so an extra
    // call of a limited timer would show, as in the 150 frames for a timer that ends at 60.
    const Case cases[] = {
        {"every frame", 0, kRepeatForever, 0, 3, {1, 2, 3}},
        {"every 0.5 s", 0.5f, kRepeatForever, 0, 95, {30, 60, 90}},
        {"every 0.5 s, 2 calls", 0.5f, 1, 0, 150, {30, 60}},
        {"delay then every 0.25 s", 0.25f, 2, 1.0f, 200, {60, 75, 90}},
        {"once after 0.1 s", 0, 0, 0.1f, 60, {6}},
        {"1 s", 1, kRepeatForever, 0, 180, {60, 120, 180}},
    };
    for (const auto& c : cases) {
        // The previous case's callback refers to a `seen` and a `frame` that no longer exist, so
        // its timer must be gone before this case steps a frame.
        director().reset();
        std::vector<int> seen;
        int frame = 0;
        director().scheduler().schedule([&](float) { seen.push_back(frame); }, nullptr, c.interval, c.repeat,
                                        c.delay);
        // The loop counter is the very variable the callback records, so it has to be set before
        // the step.
        for (frame = 1; frame <= c.frames; ++frame) {
            director().stepFrame(kDt);
        }
        EXPECT_EQ(seen, c.expectFrames) << c.what;
    }
}

TEST_F(SchedulerTest, DelayedCallDiesWithItsNode) {
    int calls = 0;
    {
        auto owner = Node::create();
        scene->addChild(owner);
        // Due at frame 30. Ten frames pass before the node goes and sixty after, so a timer that
        // outlived its node would fire within this test.
        owner->scheduleOnce([&](float) { ++calls; }, 0.5f);
        frames(10);
        owner->removeFromParent();  // last reference goes: the node dies
    }
    frames(60);
    EXPECT_EQ(calls, 0);
    // The timer has been taken out of the scheduler, not merely kept from calling.
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, PauseStopsTheSubtreeButNotAChildPausedApart) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int parentCalls = 0, childCalls = 0;
    parent->schedule([&](float) { ++parentCalls; });
    child->schedule([&](float) { ++childCalls; });

    parent->pause();
    frames(3);
    EXPECT_EQ(parentCalls, 0);
    EXPECT_EQ(childCalls, 0);

    // The child now has a pause of its own on top of the one it gets from its parent, so resuming
    // the parent restarts only the parent.
    child->pause();
    parent->resume();
    frames(2);
    EXPECT_EQ(parentCalls, 2);
    EXPECT_EQ(childCalls, 0);

    child->resume();
    frames(1);
    // One call after six frames: the frames missed while paused are not made up.
    EXPECT_EQ(childCalls, 1);
}

TEST_F(SchedulerTest, CallbacksMayChangeTheScheduleMidFrame) {
    std::vector<std::string> log;
    // Declared ahead of the callbacks, which capture them by reference and read them only once a
    // frame runs, when schedule() has already returned the ids.
    ScheduleId second = 0, third = 0;
    auto& s = director().scheduler();
    // A repeat of 0 makes this a single call. Otherwise it would run again in the second frame and
    // add yet another timer.
    ScheduleId first = s.schedule(
        [&](float) {
            log.push_back("first");
            s.unschedule(second);  // removed before its turn: not called
            s.schedule([&](float) { log.push_back("added"); }, nullptr, 0);
        },
        nullptr, 0, 0);
    second = s.schedule([&](float) { log.push_back("second"); }, nullptr, 0);
    third = s.schedule(
        [&](float) {
            log.push_back("third");
            s.unschedule(third);  // removes itself
        },
        nullptr, 0);
    frames(1);
    // "added" is absent although it was scheduled during this frame: a timer made by a callback
    // waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
    EXPECT_FALSE(s.isScheduled(first));
}

TEST_F(SchedulerTest, DirectorPauseStopsScheduling) {
    int calls = 0;
    director().scheduler().schedule([&](float) { ++calls; }, nullptr, 0);
    director().pause();
    frames(5);
    EXPECT_EQ(calls, 0);
    director().resume();
    frames(1);
    // The five paused frames leave no backlog, so one frame gives one call.
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, AThrowingCallbackIsReportedAndTheFrameGoesOn) {
    std::vector<std::string> reported;
    // The handler writes to a local, so the previous one must be back in place before the test
    // returns. The checks in between are EXPECTs, which never leave the test early.
    auto previous = setUncaughtErrorHandler([&](const std::string& m) { reported.push_back(m); });
    int after = 0;
    auto& s = director().scheduler();
    s.schedule([](float) { throw std::runtime_error("boom"); }, nullptr, 0, 0);
    s.schedule([&](float) { ++after; }, nullptr, 0);
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(CallFunc::create([] { throw 42; }));
    frames(2);
    // The runtime_error is reported by its message, while the thrown int has none and arrives as
    // an empty string. Each is reported once over two frames, because the timer has a repeat of 0
    // and the action does not run again.
    EXPECT_EQ(reported, (std::vector<std::string>{"boom", ""}));
    EXPECT_EQ(after, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    setUncaughtErrorHandler(previous);
}

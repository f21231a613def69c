/*
 * Checks the timer service, which holds entries that count ticks and entries that match a clock
 * pattern, and calls those due when _tick runs. The early tests call _tick directly, so nothing
 * needs to be scheduled; the schedule tests start the service and step the Director, where one
 * second of frames makes one tick. The pattern tests add a wall clock set by hand, so a tick can
 * be placed at a chosen second or date. The fixtures reset the shared Director around a test,
 * because schedules live there and not in the test.
 */
#include "framwork/utils/timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/scene/Director.h"

namespace {

using platform::Director;

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override { Director::instance().reset(); }
    void TearDown() override { Director::instance().reset(); }

    // Ticks `count` times directly; returns the tick numbers (from 1) at which `calls` grew.
    std::vector<int> ticksWithCalls(timer& t, const int& calls, int count) {
        std::vector<int> at;
        for (int tick = 1; tick <= count; ++tick) {
            // calls refers to the handler's own counter, so it moves during _tick; comparing
            // before and after records a tick once, however often the handler ran.
            const int before = calls;
            t._tick(1.0f);
            if (calls != before) {
                at.push_back(tick);
            }
        }
        return at;
    }
};

TEST_F(TimerTest, HandlesStartAtOneAndAreNeverReused) {
    timer t;
    const auto noop = [](float) {};
    EXPECT_EQ(t.addTimer(noop, 1), 1);
    EXPECT_EQ(t.addFormatTimer(noop, "* * * * * *"), 2);
    EXPECT_EQ(t.addTimer(noop, 1), 3);
    // Removing the newest entry shows that the next handle is not taken from the highest one
    // present: it is 4, not 3 again.
    t.removeTimer(3);
    EXPECT_EQ(t.addTimer(noop, 1), 4);
    t.removeTimer(1);
    EXPECT_EQ(t.addFormatTimer(noop, "*"), 5);
}

struct IntervalCase {
    const char* name;
    double interval;
    // -1 repeats without end, while 0 and the other negative values tested give one call. A
    // fraction still allows a last call, so 1.5 gives two.
    double times;
    // Extra ticks before the first interval: interval 5 with delay 10 is first called on tick 15.
    // Later calls are not delayed.
    double delay;
    int ticks;
    std::vector<int> calledAt;
};

TEST_F(TimerTest, IntervalEntriesCallOnTheirTicks) {
    // The countdown restarts from the full interval after a call, without carrying the overshoot:
    // 2.5 passes zero on tick 3 and again on tick 6, not on 5. Intervals of 0 or less are due on
    // every tick.
    const std::vector<IntervalCase> cases = {
        {"interval 1 every tick", 1, -1, 0, 5, {1, 2, 3, 4, 5}},
        {"interval 3", 3, -1, 0, 10, {3, 6, 9}},
        {"interval 3 times 2", 3, 2, 0, 12, {3, 6}},
        {"interval 5 times 1 delay 10", 5, 1, 10, 30, {15}},
        {"delay only before the first call", 2, 3, 3, 12, {5, 7, 9}},
        {"times 0 calls once", 2, 0, 0, 8, {2}},
        {"times -2 calls once", 2, -2, 0, 8, {2}},
        {"times -7 calls once", 1, -7, 0, 4, {1}},
        {"interval 0 every tick", 0, -1, 0, 4, {1, 2, 3, 4}},
        {"negative interval every tick", -3, -1, 0, 3, {1, 2, 3}},
        {"fractional interval", 2.5, -1, 0, 7, {3, 6}},
        {"fractional times", 1, 1.5, 0, 5, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timer t;
        int calls = 0;
        t.addTimer([&](float) { ++calls; }, c.interval, c.times, c.delay);
        EXPECT_EQ(ticksWithCalls(t, calls, c.ticks), c.calledAt);
    }
}

TEST_F(TimerTest, HandlerGetsTheTicksDt) {
    timer t;
    std::vector<float> dts;
    t.addTimer([&](float dt) { dts.push_back(dt); }, 1);
    t.addFormatTimer([&](float dt) { dts.push_back(dt); }, "* * * * * *");
    t._tick(0.75f);
    EXPECT_EQ(dts, (std::vector<float>{0.75f, 0.75f}));
}

TEST_F(TimerTest, RemovingStopsAnEntryAndUnknownHandlesChangeNothing) {
    timer t;
    std::vector<int> order;
    const int a = t.addTimer([&](float) { order.push_back(1); }, 1);
    t.addTimer([&](float) { order.push_back(2); }, 1);
    for (const int unknown : {0, -1, 3, 99}) {
        t.removeTimer(unknown);
    }
    t._tick(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    t.removeTimer(a);
    t.removeTimer(a);
    order.clear();
    t._tick(1);
    EXPECT_EQ(order, (std::vector<int>{2}));
}

// Three entries of interval 1 (handles 1 to 3) whose calls are recorded; `during` runs inside every
// call with the calling handle and the tick number.
struct ChangeCase {
    const char* name;
    std::function<void(timer&, std::vector<int>&, int who, int tick)> during;
    // Handles in the order they were called; 4 is written by an entry added during the run.
    std::vector<int> tick1;
    std::vector<int> tick2;
};

TEST_F(TimerTest, HandlersMayChangeTheEntriesDuringATick) {
    const std::vector<ChangeCase> cases = {
        {"a later entry removed before its turn is skipped",
         [](timer& t, std::vector<int>&, int who, int) {
             // Runs again in tick 2, where handle 3 is already gone and the removal does nothing.
             if (who == 1) {
                 t.removeTimer(3);
             }
         },
         {1, 2},
         {1, 2}},
        {"an entry removes itself",
         [](timer& t, std::vector<int>&, int who, int) {
             if (who == 2) {
                 t.removeTimer(2);
             }
         },
         {1, 2, 3},
         {1, 3}},
        {"an entry removes one already called",
         [](timer& t, std::vector<int>&, int who, int) {
             if (who == 3) {
                 t.removeTimer(1);
             }
         },
         {1, 2, 3},
         {2, 3}},
        {"an entry added during a tick first runs in the next",
         [](timer& t, std::vector<int>& calls, int who, int tick) {
             // The check on tick keeps a second entry from being added in tick 2.
             if (who == 1 && tick == 1) {
                 t.addTimer([&calls](float) { calls.push_back(4); }, 1);
             }
         },
         {1, 2, 3},
         {1, 2, 3, 4}},
        {"an entry removes itself and adds another",
         [](timer& t, std::vector<int>& calls, int who, int tick) {
             if (who == 2 && tick == 1) {
                 // Removes the handler's own entry while it runs; the replacement goes to the end,
                 // so tick 2 gives 1, 3, 4.
                 t.removeTimer(2);
                 t.addTimer([&calls](float) { calls.push_back(4); }, 1);
             }
         },
         {1, 2, 3},
         {1, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timer t;
        std::vector<int> calls;
        int tick = 1;
        for (int who = 1; who <= 3; ++who) {
            // who is captured by value because the loop changes it; tick is captured by reference
            // so the handlers see the value set between ticks.
            t.addTimer(
                [&, who](float) {
                    calls.push_back(who);
                    c.during(t, calls, who, tick);
                },
                1);
        }
        t._tick(1);
        EXPECT_EQ(calls, c.tick1);
        calls.clear();
        tick = 2;
        t._tick(1);
        EXPECT_EQ(calls, c.tick2);
    }
}

TEST_F(TimerTest, AnEntryWhoseLastCallRemovesItselfIsGoneOnce) {
    timer t;
    int calls = 0;
    int handle = 0;
    handle = t.addTimer(
        [&](float) {
            ++calls;
            // handle is captured by reference because its value is known only after addTimer
            // returns. With times at 1 the entry would also end by itself, so both endings meet in
            // this one call.
            t.removeTimer(handle);
        },
        1, 1);
    EXPECT_EQ(t.addTimer([](float) {}, 1), handle + 1);
    t._tick(1);
    t._tick(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, AThrowingHandlerEndsTheTick) {
    timer t;
    std::vector<int> calls;
    bool thrown = false;
    t.addTimer([&](float) { calls.push_back(1); }, 1);
    t.addTimer(
        [&](float) {
            calls.push_back(2);
            if (!thrown) {
                thrown = true;
                // Thrown on the first call only, so the retry can succeed. The exception leaves
                // _tick at once, and the third entry misses this tick.
                throw std::runtime_error("handler failed");
            }
        },
        1, 1);
    t.addTimer([&](float) { calls.push_back(3); }, 1);
    EXPECT_THROW(t._tick(1), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // The failed call did not count: the single-call entry is due again on the next tick.
    calls.clear();
    t._tick(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    calls.clear();
    t._tick(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(TimerTest, StartTwiceMakesOneSchedule) {
    auto& director = Director::instance();
    timer t;
    std::vector<float> dts;
    t.addTimer([&](float dt) { dts.push_back(dt); }, 1);
    // start and stop return the service, which allows the chain. With two schedules, the second of
    // frames below would record two ticks instead of one.
    t.start().start();
    EXPECT_EQ(director.scheduler().timerCount(), 1u);
    for (int frame = 0; frame < 60; ++frame) {
        director.stepFrame(1 / 60.f);
    }
    ASSERT_EQ(dts.size(), 1u);
    EXPECT_NEAR(dts[0], 1.0f, 1e-3);
    t.stop();
    EXPECT_EQ(director.scheduler().timerCount(), 0u);
}

TEST_F(TimerTest, StopThenStartResumesTheCountdowns) {
    auto& director = Director::instance();
    const auto steps = [&](int seconds) {
        for (int frame = 0; frame < 60 * seconds; ++frame) {
            director.stepFrame(1 / 60.f);
        }
    };
    timer t;
    int calls = 0;
    t.addTimer([&](float) { ++calls; }, 3);
    t.start();
    steps(2);
    EXPECT_EQ(calls, 0);
    // Two of the three ticks are used up here. The five stopped seconds must not count, so one
    // more second after the restart completes the interval.
    t.stop().stop();
    steps(5);
    EXPECT_EQ(calls, 0);
    t.start();
    steps(1);
    EXPECT_EQ(calls, 1);
    steps(3);
    EXPECT_EQ(calls, 2);
}

TEST_F(TimerTest, ScheduleEndsWithTheServiceAndSurvivesAnEngineReset) {
    auto& scheduler = Director::instance().scheduler();
    {
        timer t;
        t.start();
        EXPECT_EQ(scheduler.timerCount(), 1u);
    }
    // Destroying a started service has to remove its schedule; otherwise the Director would tick
    // an object that no longer exists.
    EXPECT_EQ(scheduler.timerCount(), 0u);

    timer t;
    t.start();
    Director::instance().reset();
    // The reset dropped the schedule behind the service's back, so start must make a new one
    // although stop was never called.
    t.start();
    EXPECT_EQ(scheduler.timerCount(), 1u);
}

// Clock patterns against a hand-set wall clock. 2024-01-01 00:00:00 UTC is a Monday (weekday 2).
class TimerPatternTest : public TimerTest {
  protected:
    static constexpr std::int64_t kMonday = 1704067200;
    static constexpr std::int64_t kDay = 86400;

    // The base fixture is set up first and torn down last, so the wall clock is put back before
    // the Director is reset.
    void SetUp() override {
        TimerTest::SetUp();
        clock_ = std::make_shared<platform::ManualWallClock>(kMonday);
        // setWall hands back the clock it replaces, which TearDown installs again for later tests.
        previous_ = platform::Clocks::setWall(clock_);
    }
    void TearDown() override {
        platform::Clocks::setWall(previous_);
        TimerTest::TearDown();
    }

    // Ticks once at each clock reading; returns the readings at which the entry was called.
    std::vector<std::int64_t> calledAt(const char* pattern, const std::vector<std::int64_t>& readings,
                                       double times = -1) {
        // One service runs through all readings, so times counts over the whole list; the clock
        // may also jump backwards between readings.
        timer t;
        int calls = 0;
        t.addFormatTimer([&](float) { ++calls; }, pattern, times);
        std::vector<std::int64_t> at;
        for (const std::int64_t epoch : readings) {
            clock_->set(epoch);
            const int before = calls;
            t._tick(1);
            if (calls != before) {
                at.push_back(epoch);
            }
        }
        return at;
    }

    // Readings lie step seconds apart; a step of kDay gives the same time on successive days.
    static std::vector<std::int64_t> everySecond(std::int64_t from, int count, int step = 1) {
        std::vector<std::int64_t> v;
        for (int i = 0; i < count; ++i) {
            v.push_back(from + static_cast<std::int64_t>(i) * step);
        }
        return v;
    }
    static std::vector<std::int64_t> seconds(std::initializer_list<int> list) {
        std::vector<std::int64_t> v;
        for (const int s : list) {
            v.push_back(kMonday + s);
        }
        return v;
    }

    std::shared_ptr<platform::ManualWallClock> clock_;
    std::shared_ptr<const platform::WallClock> previous_;
};

struct PatternCase {
    const char* pattern;
    std::vector<std::int64_t> readings;
    std::vector<std::int64_t> calledAt;
};

TEST_F(TimerPatternTest, SecondFieldRangesAndSteps) {
    // A step picks values divisible by it, not values counted from the start of the range: 5-40/10
    // gives 10, 20, 30 and 40, not 5, 15, 25 and 35. A slash without a number sets no step, text
    // around the numbers is ignored, a reversed range matches nothing, and missing fields match
    // everything.
    const std::vector<PatternCase> cases = {
        {"* * * * * *", seconds({0, 1, 2}), seconds({0, 1, 2})},
        {"0-59/15 * * * * *", everySecond(kMonday, 60), seconds({0, 15, 30, 45})},
        {"5-40/10 * * * * *", everySecond(kMonday, 60), seconds({10, 20, 30, 40})},
        {"10-20 * * * * *", seconds({9, 10, 20, 21}), seconds({10, 20})},
        {"10-20/ * * * * *", seconds({9, 10, 15, 21}), seconds({10, 15})},
        {"x10-20/5y * * * * *", seconds({5, 10, 12, 15, 25}), seconds({10, 15})},
        {"20-10 * * * * *", everySecond(kMonday, 60), {}},
        // Ticks at even seconds only: second 15 is never seen.
        {"15-15 * * * * *", everySecond(kMonday, 30, 2), {}},
        {"16-16 * * * * *", everySecond(kMonday, 30, 2), seconds({16})},
        {"", seconds({0, 1}), seconds({0, 1})},
        {"   *    *  ", seconds({0, 1}), seconds({0, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(calledAt(c.pattern, c.readings), c.calledAt);
    }
}

TEST_F(TimerPatternTest, WeekdayStepNamesTheOneDay) {
    // Monday (2) to Sunday (1): weekday 3 is Tuesday.
    const auto week = everySecond(kMonday, 7, kDay);
    // In the weekday field a step selects the day of that number, not its multiples: 1-7/2 matches
    // Monday (2) but not Wednesday (4) or Friday (6).
    EXPECT_EQ(calledAt("* * * * * 1-5/3", week), std::vector<std::int64_t>{kMonday + kDay});
    EXPECT_EQ(calledAt("* * * * * 1-7/2", week), std::vector<std::int64_t>{kMonday});
    EXPECT_EQ(calledAt("* * * * * 2-3", week), (std::vector<std::int64_t>{kMonday, kMonday + kDay}));
}

TEST_F(TimerPatternTest, ShortPatternsAreMatchedFromTheWeekdayBackwards) {
    const auto week = everySecond(kMonday, 7, kDay);
    // Weekdays 1 to 5: Monday to Thursday and Sunday of that week.
    EXPECT_EQ(calledAt("* 1-5", week), (std::vector<std::int64_t>{kMonday, kMonday + kDay, kMonday + 2 * kDay,
                                                                  kMonday + 3 * kDay, kMonday + 6 * kDay}));
    // The first of two fields is the month: January only.
    const std::int64_t febMonday = kMonday + 35 * kDay;  // 2024-02-05
    // The first reading fits both fields, the second is outside the month, and the third is a
    // Saturday (7), outside 1-5.
    EXPECT_EQ(calledAt("1-1 1-5", {kMonday, febMonday, kMonday + 5 * kDay}),
              std::vector<std::int64_t>{kMonday});
    // A lone field is the weekday: 2-2 means Monday, not February or the second of a month.
    EXPECT_EQ(calledAt("2-2", {kMonday, kMonday + 5 * kDay, kMonday + 6 * kDay}),
              std::vector<std::int64_t>{kMonday});
}

TEST_F(TimerPatternTest, SixFieldsMatchSecondToWeekdayInWrittenOrder) {
    // Saturday 2024-03-02 10:15:30 UTC.
    const std::int64_t at = 1709374530;
    const char* pattern = "30-30 15-15 10-10 2-2 3-3 7-7";
    // Readings that differ from it in one field each.
    const std::vector<std::int64_t> offByOne = {
        at + 1,           // second
        at + 60,          // minute
        at + 3600,        // hour
        at + 7 * kDay,    // day of month (2024-03-09, also a Saturday)
        at - 91 * kDay,   // month (2023-12-02, also a Saturday)
        at + 365 * kDay,  // weekday (2025-03-02, a Sunday)
    };
    EXPECT_EQ(calledAt(pattern, {at}), std::vector<std::int64_t>{at});
    EXPECT_EQ(calledAt(pattern, offByOne), std::vector<std::int64_t>{});
    EXPECT_EQ(calledAt("* * * 2-2 3-3 *", {at, at + kDay, at - 29 * kDay}), std::vector<std::int64_t>{at});
}

TEST_F(TimerPatternTest, TimesCountsPatternCalls) {
    // The count of 2 is spent at 0 and 1, so the matching readings 2 and 3 pass without a call.
    EXPECT_EQ(calledAt("* * * * * *", seconds({0, 1, 2, 3}), 2), seconds({0, 1}));
    EXPECT_EQ(calledAt("0-0 * * * * *", seconds({0, 1, 60, 120}), 1), seconds({0}));
}

using TimerDeathTest = TimerTest;

TEST_F(TimerDeathTest, BadPatternsStopOnAssertions) {
    // The optional lets the helper pass a missing pattern; EXPECT_DEATH runs it in a child
    // process, so the test goes on after the assertion.
    const auto add = [](std::optional<std::string_view> pattern) {
        timer t;
        t.addFormatTimer([](float) {}, pattern);
    };
    EXPECT_DEATH(add(std::nullopt), "timer:addFormatTimer _fmt must not be nil");
    EXPECT_DEATH(add("5 * * * * *"), "bad field \"5\"");
    // The expected text is a regular expression, so the star is escaped.
    EXPECT_DEATH(add("*/5 * * * * *"), "bad field \"\\*/5\"");
    EXPECT_DEATH(add("1-5/0"), "step 0 in field \"1-5/0\"");
    EXPECT_DEATH(add("* * * * * * *"), "more than six fields");
    EXPECT_DEATH(timer().addTimer(nullptr, 1), "timer:addTimer handler must not be nil");
}

}  // namespace

// The timing probe: runs the function with its arguments under a named stopwatch and prints the time.
#include "framwork/engine/engineHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "framwork/logger/PlainPrint.h"
#include "platform/base/Clock.h"
#include "tests/unit/framwork/LogCapture.h"

using ::testing::Contains;

TEST(engineHelperTest, TestFuncTimesTheCallUnderItsName) {
    // A hand-driven clock makes the printed times exact: time passes solely where the timed
    // functions advance it, by 2 and by 0.5 seconds.
    auto clock = std::make_shared<platform::ManualMonotonicClock>();
    auto previousClock = platform::Clocks::setMonotonic(clock);
    // The clock and the print switch are process-wide, so their former state is kept here and put
    // back at the end.
    const bool wasOn = PlainPrint::isOn();
    PlainPrint::setOn(true);
    LogCapture capture;

    engineHelper helper;
    int got = 0;
    helper.testFunc(
        [&](int a, int b) {
            got = a + b;
            clock->advance(2);
        },
        "sum", 3, 4);
    // The same name continues the same stopwatch, so the second line shows the running total 2 +
    // 0.5 = 2.5, not the length of this call.
    helper.testFunc([&] { clock->advance(0.5); }, "sum");

    EXPECT_EQ(got, 7);
    EXPECT_THAT(capture.lines, Contains("test sum cost time: 2.000000"));
    EXPECT_THAT(capture.lines, Contains("test sum cost time: 2.500000"));
    EXPECT_DOUBLE_EQ(helper.totalOf("sum"), 2.5);
    // A name that was never timed reads as zero.
    EXPECT_EQ(helper.totalOf("never"), 0);

    PlainPrint::setOn(wasOn);
    platform::Clocks::setMonotonic(previousClock);
}

TEST(engineHelperTest, ATestNeedsAName) {
    engineHelper helper;
    EXPECT_DEATH(helper.testFunc([] {}, ""), "you must set test name");
}

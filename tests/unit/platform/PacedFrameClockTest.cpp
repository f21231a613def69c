// The headless frame clock paced to the wall clock: a fast frame waits out its length, a slow one is not
// made slower, and a stall is capped.
#include "platform/scene/PacedFrameClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(PacedFrameClockTest, FramesTakeAtLeastTheirLengthOfWallTimeAndAStallIsCapped) {
    struct Case {
        const char* what;
        double work;   // wall seconds the frame's own work took
        double slept;  // what the clock should sleep
        double dt;     // what it should give
    };
    const double frame = 1.0 / 60;
    const Case cases[] = {
        {"no work", 0, frame, frame},
        {"some work", 0.004, frame - 0.004, frame},
        {"a slow frame", 0.05, 0, 0.05},
        {"a stall", 2.0, 0, 0.25},
    };
    ManualMonotonicClock wall;
    wall.advance(100);
    std::vector<double> sleeps;
    PacedFrameClock clock(frame, 0.25, &wall, [&](double s) {
        sleeps.push_back(s);
        wall.advance(s);
    });
    EXPECT_DOUBLE_EQ(clock.nextDelta(), frame) << "the first frame is one nominal length";
    for (const Case& c : cases) {
        sleeps.clear();
        wall.advance(c.work);
        EXPECT_NEAR(clock.nextDelta(), c.dt, 1e-9) << c.what;
        const double slept = sleeps.empty() ? 0 : sleeps.front();
        EXPECT_NEAR(slept, c.slept, 1e-9) << c.what;
    }
}

}  // namespace
}  // namespace platform

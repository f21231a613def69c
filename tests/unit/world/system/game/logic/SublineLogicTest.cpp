// The closed-form flight: folding between the side lines, the one reflection under the top line, the
// wall count and top flag that give the direction, and the cut test of the aiming lines.
#include "world/system/game/logic/SublineLogic.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The standard corridor with the launcher at (534, 621): w1 496, w2 484, mh 1129 with the top line.
SublineLogic corridor(bool topLine) {
    SublineLogic logic;
    // The arguments are left, right, top, launcher x, launcher y and radius. The side reaches take
    // the radius off: 1060 − 30 − 534 = 496 and 534 − 20 − 30 = 484. The top reach does not: 1750
    // − 621 = 1129. A top of -1 switches the top line off and shows up as an mh of -1.
    logic.init(20, 1060, topLine ? 1750 : -1, 534, 621, 30);
    return logic;
}

TEST(SublineLogicTest, ReachesAreMeasuredFromTheLauncher) {
    const SublineLogic logic = corridor(true);
    EXPECT_DOUBLE_EQ(logic.w1, 496);
    EXPECT_DOUBLE_EQ(logic.w2, 484);
    EXPECT_DOUBLE_EQ(logic.mh, 1129);
    EXPECT_DOUBLE_EQ(corridor(false).mh, -1);
}

struct FlightCase {
    const char* name;
    bool topLine;
    double speed;
    double time;
    double radian;
    double x;
    double y;
    int walls;
    int top;
};

class SublineFlightTest : public ::testing::TestWithParam<FlightCase> {};

TEST_P(SublineFlightTest, FoldsThePath) {
    const FlightCase& c = GetParam();
    // The result is an offset from the launcher, not a world position, and it is computed straight
    // from speed and time without stepping through the flight.
    const SublineLogic::Result at = corridor(c.topLine).imitate(c.speed, c.time, c.radian);
    EXPECT_NEAR(at.x, c.x, 1e-3);
    EXPECT_NEAR(at.y, c.y, 1e-3);
    EXPECT_EQ(at.reverseTimes, c.walls);
    EXPECT_EQ(at.reverseTimesY, c.top);
    EXPECT_FALSE(at.couldRemove) << "no cut was set";
}

// A rebound mirrors the unfolded offset at the reach. OneRightRebound: x would be 707.107, so 2 ·
// 496 − 707.107 = 284.893. TopLineRight: 1500 units give x 750 and y 1299.04, folded to 992 − 750
// = 242 and 2 · 1129 − 1299.04 = 958.96. ThreeReboundsLeftward: the walls are met after 484, 1464
// and 2444 units, and the remaining 556 lead from -484 to 72.
INSTANTIATE_TEST_SUITE_P(
    Cases, SublineFlightTest,
    ::testing::Values(FlightCase{"TimeZero", false, 1000, 0, kPi / 3, 0, 0, 0, 0},
                      FlightCase{"OneRightRebound", false, 1000, 1, kPi / 4, 284.893, 707.107, 1, 0},
                      FlightCase{"BackPastTheLauncher", false, 1000, 2, kPi / 3, -8, 1732.051, 1, 0},
                      FlightCase{"TopLineRight", true, 1000, 1.5, kPi / 3, 242, 958.962, 1, 1},
                      FlightCase{"TopLineLeft", true, 1000, 1.5, 2 * kPi / 3, -218, 958.962, 1, 1},
                      // A point exactly on a side line is reported before the rebound.
                      FlightCase{"ExactlyOnTheRightLine", false, 496, 1, 0, 496, 0, 0, 0},
                      FlightCase{"ExactlyOnTheLeftLine", false, 484, 1, kPi, -484, 0, 0, 0},
                      // Right line, back over the launcher, left line, back, then 30 more.
                      FlightCase{"TwoRebounds", false, 1990, 1, 0, 30, 0, 2, 0},
                      FlightCase{"ExactlyAtTheTopReach", true, 1129, 1, kPi / 2, 0, 1129, 0, 0},
                      FlightCase{"StraightUp", false, 5000, 1, kPi / 2, 0, 5000, 0, 0},
                      FlightCase{"StraightUpUnderTheTop", true, 2000, 1, kPi / 2, 0, 258, 0, 1},
                      FlightCase{"ThreeReboundsLeftward", false, 3000, 1, kPi, 72, 0, 3, 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(SublineLogicTest, HorizontalAimsReboundForEver) {
    const SublineLogic logic = corridor(false);
    int walls = 0;
    // By the last sample 39500 units are flown. The first wall comes after 496 and the next ones
    // 980 apart, which makes 40 rebounds, well above the 30 demanded at the end.
    for (double t = 0.5; t < 40; t += 0.5) {
        const auto at = logic.imitate(1000, t, 0);
        EXPECT_DOUBLE_EQ(at.y, 0);
        EXPECT_GE(at.x, -484 - 1e-9);
        EXPECT_LE(at.x, 496 + 1e-9);
        // The count may stand still between samples but must not fall: the direction is derived
        // from whether it is odd or even.
        EXPECT_GE(at.reverseTimes, walls);
        walls = at.reverseTimes;
    }
    EXPECT_GT(walls, 30);
}

// An odd number of side rebounds turns the angle into π − radian, an even number restores it, and
// a turn at the top negates the result. One of each takes π/3 to 2π/3 and then to -2π/3.
TEST(SublineLogicTest, DirectionFollowsTheCounts) {
    EXPECT_DOUBLE_EQ(SublineLogic::directionAt(kPi / 3, 0, 0), kPi / 3);
    EXPECT_DOUBLE_EQ(SublineLogic::directionAt(kPi / 3, 1, 0), 2 * kPi / 3);
    EXPECT_DOUBLE_EQ(SublineLogic::directionAt(kPi / 3, 2, 0), kPi / 3);
    EXPECT_DOUBLE_EQ(SublineLogic::directionAt(kPi / 3, 1, 1), -2 * kPi / 3);
}

struct CutCase {
    const char* name;
    int count;
    double distance;
    double speed;
    double radian;
    bool couldRemove;
};

class SublineCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(SublineCutTest, CutsPastTheHalfCrossing) {
    const CutCase& c = GetParam();
    SublineLogic logic = corridor(false);
    // Without this call couldRemove stays false, as the flight cases show. The count selects the
    // crossing to measure from, and the distance is how far beyond it the path may still run.
    logic.setCutParam(c.count, c.distance);
    // The time is 1, so the speed in the table is directly the length of path flown.
    EXPECT_EQ(logic.imitate(c.speed, 1, c.radian).couldRemove, c.couldRemove);
}

// The first wall contact of π/3 lies 992 along the path; the return over the launcher 1984.
INSTANTIATE_TEST_SUITE_P(
    Cases, SublineCutTest,
    ::testing::Values(CutCase{"WellPastTheWall", 0, 160, 2000, kPi / 3, true},
                      CutCase{"JustShortOfTheCut", 0, 160, 1151.9, kPi / 3, false},
                      CutCase{"AtTheCut", 0, 160, 1152, kPi / 3, true},
                      CutCase{"FireBallAtTheWall", 0, 0, 992, kPi / 3, true},
                      CutCase{"FireBallBeforeTheWall", 0, 0, 991.9, kPi / 3, false},
                      CutCase{"CountOneMeasuresFromTheReturn", 1, 0, 1983, kPi / 3, false},
                      CutCase{"CountOneAtTheReturn", 1, 0, 1984, kPi / 3, true},
                      CutCase{"LeftwardUsesTheLeftReach", 0, 0, 968.01, 2 * kPi / 3, true},
                      CutCase{"LeftwardShortOfTheLeftReach", 0, 0, 967.9, 2 * kPi / 3, false},
                      CutCase{"StraightUpNeverCuts", 0, 0, 100000, kPi / 2, false}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace

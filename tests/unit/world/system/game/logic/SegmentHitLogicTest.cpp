// The geometry of one flight step: its lines (straight, bent at a side wall, or under the top line),
// the touch test at the contact distance, the exact and visual contact points, the band's x-range at a
// height, the forced reflection and moving a point back along its flight.
#include "world/system/game/logic/SegmentHitLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// A negative length walks backwards along the same direction, which the tests use to place a start
// or a contact behind a bubble. The result is narrowed to float, so comparisons against it need a
// tolerance.
platform::Vec2 along(platform::Vec2 from, double radian, double length) {
    return from + platform::Vec2{static_cast<float>(length * std::cos(radian)),
                                 static_cast<float>(length * std::sin(radian))};
}

double distance(platform::Vec2 a, platform::Vec2 b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

// The default tolerance of 0.01 absorbs the float rounding of the positions, which lie in the
// hundreds and thousands here. A caller passes a wider one where more rounded steps add up.
void expectNear(platform::Vec2 actual, platform::Vec2 expected, double tolerance = 1e-2) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A straight step of `length` from `from` in the direction, with d = 60 and m = the length.
SegmentHitLogic straightStep(platform::Vec2 from, double radian, double length) {
    SegmentHitLogic step;
    // The same direction at start and end means the step did not bend, so it yields a single line.
    // With a null parent layer the walls lie at their unshifted places: x 50, x 1030 and y 1750.
    step.init(nullptr, from, along(from, radian, length), radian, radian);
    step.setHitDistance(60, length);
    return step;
}

TEST(SegmentHitLogicTest, TouchAtTheContactDistanceFromTheMiddleOfAStep) {
    const platform::Vec2 from{500, 1000};
    const double aim = kPi / 3;
    SegmentHitLogic step = straightStep(from, aim, 100);
    const platform::Vec2 middle = along(from, aim, 50);
    struct Case {
        double offset;
        bool touched;
    };
    // The offsets are perpendicular to the middle of the step, so the distance to the segment
    // equals the offset itself. Half a unit on either side of 60 keeps float rounding from
    // deciding the outcome, and the three touch queries must agree.
    for (const Case& c : {Case{59.5, true}, Case{60.5, false}, Case{-59.5, true}, Case{-60.5, false}}) {
        const platform::Vec2 bubble = along(middle, aim + kPi / 2, c.offset);
        EXPECT_EQ(step.HitTest(bubble), c.touched) << c.offset;
        EXPECT_EQ(step.HitTestExactly(bubble).has_value(), c.touched) << c.offset;
        EXPECT_EQ(step.caculateInArea(bubble), c.touched) << c.offset;
    }
    // The step is a segment with round ends of radius 60, not an endless line. At 300 the bubble
    // is 200 past the end and at -100 it is 100 behind the start, both out of reach; at 150 it is
    // 50 past the end and touches.
    EXPECT_FALSE(step.HitTest(along(from, aim, 300))) << "far ahead on the line";
    EXPECT_FALSE(step.HitTest(along(from, aim, -100))) << "behind the start";
    EXPECT_TRUE(step.HitTest(along(from, aim, 150))) << "within d of the step's end";
}

TEST(SegmentHitLogicTest, ContactIsTheFirstPointAtSixtyAlongTheTravel) {
    struct Case {
        const char* name;
        double radian;
    };
    // A line through the bubble has two points at distance 60, and the one met first depends on
    // the travel direction, not on the smaller y: hence upward and downward cases. The vertical
    // cases cover a line that has no slope.
    for (const Case& c :
         {Case{"upward", kPi / 3}, Case{"upward left", 2 * kPi / 3}, Case{"downward", -kPi / 3},
          Case{"straight up", kPi / 2}, Case{"straight down", -kPi / 2}}) {
        SCOPED_TRACE(c.name);
        const platform::Vec2 from{500, 1200};
        SegmentHitLogic step = straightStep(from, c.radian, 200);
        const platform::Vec2 bubble = along(from, c.radian, 150);
        // The start is 150 before the bubble, so the contact falls 90 along the 200 long step. The
        // visual contact stays empty because 150 is more than 90.
        const auto hit = step.HitTestExactly(bubble);
        ASSERT_TRUE(hit.has_value());
        // The line index counts from 1: a straight step reports 1, and the part after a bend
        // reports 2.
        EXPECT_EQ(hit->lineIndex, 1);
        expectNear(hit->contact, along(bubble, c.radian, -60));
        EXPECT_FALSE(hit->visualContact.has_value()) << "the step started 150 from the bubble";
    }
}

TEST(SegmentHitLogicTest, VisualContactOnlyWhenTheStepStartedWithinNinety) {
    const double aim = kPi / 3;
    const platform::Vec2 bubble{600, 1400};
    // The visual contact lies 90 before the bubble, at or behind the start of the step. From 80
    // away it is 10 behind the start; from 90.1 the bubble had not yet come within 90 when the
    // step began, so the field is empty. The exact contact at 60 exists in all four cases.
    for (double start : {80.0, 89.9, 90.1, 95.0}) {
        SegmentHitLogic step = straightStep(along(bubble, aim, -start), aim, 100);
        const auto hit = step.HitTestExactly(bubble);
        ASSERT_TRUE(hit.has_value()) << start;
        EXPECT_EQ(hit->visualContact.has_value(), start < 90) << start;
        if (hit->visualContact) {
            expectNear(*hit->visualContact, along(bubble, aim, -90));
        }
    }
}

TEST(SegmentHitLogicTest, HitTestNeedsTheHitDistance) {
    SegmentHitLogic step;
    step.init(nullptr, {0, 0}, {10, 10}, kPi / 4, kPi / 4);
    // A touch test without a preceding setHitDistance aborts the process with this message, so
    // init alone does not make a step usable for hit tests. The death test runs the call in a
    // child process, which lets the suite carry on.
    EXPECT_DEATH(step.HitTest({5, 5}), "You must set hit distance first");
}

TEST(SegmentHitLogicTest, AStepBentAtTheRightWall) {
    const platform::Vec2 from{1000, 1000};
    const double aim = kPi / 3;
    // The wall is 30 to the right, and at 60 degrees that takes 30 / cos = 60 units of path. The
    // remaining 40 of the 100 run at 120 degrees, which ends the step at about (1010, 1086.6).
    const double toWall = 30 / std::cos(aim);
    const platform::Vec2 wall = along(from, aim, toWall);
    const platform::Vec2 to = along(wall, kPi - aim, 100 - toWall);
    SegmentHitLogic step;
    // Differing start and end directions make the step build two lines that meet at the wall. The
    // meeting point is worked out from the start point, the start direction and the wall: (1030,
    // 1051.96) here.
    step.init(nullptr, from, to, aim, kPi - aim);
    ASSERT_EQ(step.lines().size(), 2u);
    const auto hitPos = step.caculateHitPos();
    ASSERT_TRUE(hitPos.has_value());
    expectNear(*hitPos, {1030, static_cast<float>(1000 + 30 * std::tan(aim))});
    // The second argument is the direct distance between the end points, about 87.2 here, which is
    // shorter than the 100 units of bent path.
    step.setHitDistance(60, distance(from, to));
    // A bubble just beyond the bend, in the line of the second part.
    const platform::Vec2 beyond = along(to, kPi - aim, 40);
    const auto hit = step.HitTestExactly(beyond);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->lineIndex, 2);
    expectNear(hit->contact, along(beyond, kPi - aim, -60), 0.05);
    // Moving left, the wall is the left one.
    SegmentHitLogic left;
    left.init(nullptr, {80, 1000}, {70, 1100}, 2 * kPi / 3, kPi / 3);
    EXPECT_NEAR(left.caculateHitPos()->x, 50, 1e-3);
}

TEST(SegmentHitLogicTest, AStepThatTurnedDownUnderTheTopLineBendsThere) {
    const platform::Vec2 from{540, 1700};
    const double aim = kPi / 3;
    // From y 1700 the top line at 1750 is 50 higher, so the path to it is 50 / sin(aim). There the
    // direction changes sign instead of being mirrored to π − aim: x keeps moving right while y
    // turns down.
    const platform::Vec2 top = along(from, aim, 50 / std::sin(aim));
    const platform::Vec2 to = along(top, -aim, 40);
    SegmentHitLogic step;
    step.init(nullptr, from, to, aim, -aim);
    ASSERT_EQ(step.lines().size(), 2u);
    expectNear(*step.caculateHitPos(), top);
}

TEST(SegmentHitLogicTest, AStraightUpAimHasNoWallAndADefinedContact) {
    SegmentHitLogic aim;
    // Equal start and end points with no end direction describe an aiming ray, not a flown step.
    // The ray takes its line from the radian, since the two points give none.
    aim.init(nullptr, {534, 621}, {534, 621}, kPi / 2, std::nullopt);
    // A vertical ray does not approach either side wall, so there is no wall point and callers
    // have to check the optional before using it.
    EXPECT_FALSE(aim.caculateHitPos().has_value());
    ASSERT_EQ(aim.lines().size(), 1u);
    aim.setHitDistance(60, 0);
    // For a vertical line the band is simply x 534 ± 60 at whatever height is asked.
    const auto range = aim.caculateRangeInRow(1500);
    ASSERT_TRUE(range.has_value());
    EXPECT_NEAR(range->first, 474, 1e-3);
    EXPECT_NEAR(range->second, 594, 1e-3);
    // The bubble is 20 to the side, so the contact lies √(60² − 20²) = 56.57 below its centre, at
    // y 1443.43. It is the lower of the two points at distance 60 because the ray travels upwards.
    const auto hit = aim.getExactlyInfo(1, {554, 1500});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->contact.x, 534, 1e-3);
    EXPECT_NEAR(hit->contact.y, 1500 - std::sqrt(60.0 * 60 - 20 * 20), 1e-2);
}

TEST(SegmentHitLogicTest, BandRangeAndTheForcedReflection) {
    const platform::Vec2 launcher{534, 621};
    const double aim = kPi / 3;
    SegmentHitLogic ray;
    ray.init(nullptr, launcher, launcher, aim, std::nullopt);
    ray.setHitDistance(60, 0);
    const platform::Vec2 wall = *ray.caculateHitPos();
    expectNear(wall, {1030, static_cast<float>(621 + 496 * std::tan(aim))});
    // The band is 60 wide on either side measured across the line. Cut by a horizontal row it is
    // wider: 60 / sin(60°) = 69.28. At y 721 the line is at x 591.74, so the range runs from
    // 522.45 to 661.02.
    const double halfWidth = 60 / std::sin(aim);
    auto below = ray.caculateRangeInRow(721);
    ASSERT_TRUE(below.has_value());
    const double onLine = 534 + 100 / std::tan(aim);
    EXPECT_NEAR(below->first, onLine - halfWidth, 1e-2);
    EXPECT_NEAR(below->second, onLine + halfWidth, 1e-2);

    // This call adds the part after the wall and stores its direction in _currentRadian. From then
    // on the range query picks the line by height: above the wall point the mirrored one, below it
    // the original one.
    ray.caculateReflectedRay();
    ASSERT_TRUE(ray._currentRadian.has_value());
    EXPECT_DOUBLE_EQ(*ray._currentRadian, kPi - aim);
    const auto above = ray.caculateRangeInRow(wall.y + 100);
    ASSERT_TRUE(above.has_value());
    // At 100 above the wall point the unreflected line would be 57.74 beyond x 1030; mirrored, it
    // is the same amount inside, at 972.26.
    const double mirrored = 1030 - 100 / std::tan(aim);
    EXPECT_NEAR(above->first, mirrored - halfWidth, 1e-2);
    EXPECT_NEAR(above->second, mirrored + halfWidth, 1e-2);
    below = ray.caculateRangeInRow(721);
    EXPECT_NEAR(below->first, onLine - halfWidth, 1e-2) << "below the wall point the first line's band";
}

TEST(SegmentHitLogicTest, LinesAndDistances) {
    const HitLine flipped = SegmentHitLogic::getLineExpressionBy2Points({0, 0}, {10, -10});
    // The points run downwards to the right, which could give either sign. The expression is
    // normalised so that a is positive for this line.
    EXPECT_GT(flipped.a, 0);
    const HitLine vertical = SegmentHitLogic::getLineExpressionByRadianPoint(kPi / 2, {7, 3});
    // A line is stored as a·x + b·y + c = 0, so the vertical line through (7, 3) is x − 7 = 0.
    EXPECT_EQ(vertical.a, 1);
    EXPECT_EQ(vertical.b, 0);
    EXPECT_EQ(vertical.c, -7);
    // On a vertical line no single y belongs to an x, even for the x of the line itself, so the
    // result is empty. The horizontal line below behaves the same way for getX.
    EXPECT_FALSE(SegmentHitLogic::getY(vertical, 7).has_value());
    EXPECT_DOUBLE_EQ(*SegmentHitLogic::getX(vertical, 99), 7);
    const HitLine horizontal = SegmentHitLogic::getLineExpressionBy2Points({0, 5}, {10, 5});
    EXPECT_FALSE(SegmentHitLogic::getX(horizontal, 5).has_value());

    const HitLine segment = SegmentHitLogic::getLineExpressionBy2Points({0, 0}, {10, 0});
    struct Case {
        platform::Vec2 point;
        double squared;
    };
    // Distances come back squared, so they compare with 60² and not with 60. Beside the segment
    // the perpendicular counts: (5, 3) gives 9. Past an end, that end counts: (-3, 4) is 3 and 4
    // away from (0, 0), which gives 25.
    for (const Case& c : {Case{{5, 3}, 9}, Case{{-3, 4}, 25}, Case{{13, 4}, 25}, Case{{4, 0}, 0}}) {
        EXPECT_DOUBLE_EQ(SegmentHitLogic::getPointSegmentDistance(c.point, segment), c.squared);
    }
    // The same point as in the table measured against the endless line gives 4² = 16 and not 25,
    // because the ends no longer matter.
    EXPECT_DOUBLE_EQ(SegmentHitLogic::getPointLineDistance({-3, 4}, segment), 16);
    const HitLine dot = SegmentHitLogic::getLineExpressionBy2Points({1, 1}, {1, 1});
    EXPECT_DOUBLE_EQ(SegmentHitLogic::getPointSegmentDistance({4, 5}, dot), 25)
        << "a very short segment is its end";
    // A line made from a radian and a point has no ends. The -1 is a marker and not a distance, so
    // it must be tested for before a comparison with a limit, which it would pass.
    EXPECT_EQ(SegmentHitLogic::getPointSegmentDistance({4, 5}, vertical), -1) << "no end points";
}

TEST(SegmentHitLogicTest, BackAlongTheFlightMirrorsAtAWall) {
    const double aim = kPi / 3;
    // The last argument is the change in y, and x follows along the flight line: 50 down at 60
    // degrees moves x back by 28.87. The direction is returned with the point because a wall in
    // between changes it.
    auto [moved, radian] = SegmentHitLogic::backBulletPosByY(nullptr, {500, 1000}, aim, -50);
    expectNear(moved, {static_cast<float>(500 - 50 / std::tan(aim)), 950});
    EXPECT_DOUBLE_EQ(radian, aim);
    // Moving up 100 would carry x to 1057.74, beyond the wall at 1030. The excess is mirrored, 2 ·
    // 1030 − 1057.74 = 1002.26, and the direction becomes π − aim.
    std::tie(moved, radian) = SegmentHitLogic::backBulletPosByY(nullptr, {1000, 1000}, aim, 100);
    expectNear(moved, {static_cast<float>(2 * 1030 - (1000 + 100 / std::tan(aim))), 1100});
    EXPECT_DOUBLE_EQ(radian, kPi - aim);
    // On the left the unfolded x is 2.26; mirrored at 50 it becomes 97.74.
    std::tie(moved, radian) = SegmentHitLogic::backBulletPosByY(nullptr, {60, 1000}, 2 * kPi / 3, 100);
    EXPECT_NEAR(moved.x, 2 * 50 - (60 - 100 / std::tan(aim)), 1e-2);
    EXPECT_NEAR(radian, kPi / 3, 1e-12);
}

TEST(SegmentHitLogicTest, WallLinesFollowTheParentLayer) {
    auto layer = platform::Node::create();
    // The position of the layer is added to the wall coordinates: 1030 + 100, 50 + 100 and 1750 +
    // 40. Hit positions are thus comparable with points given in the space that contains the
    // layer.
    layer->setPosition(100, 40);
    EXPECT_DOUBLE_EQ(SegmentHitLogic::rightWallX(layer.get()), 1130);
    EXPECT_DOUBLE_EQ(SegmentHitLogic::leftWallX(layer.get()), 150);
    EXPECT_DOUBLE_EQ(SegmentHitLogic::topWallY(layer.get()), 1790);
}

}  // namespace

// The landing cell: the neighbour in the direction nearest to the line from the touched bubble's centre
// to the bullet's, the other directions tried by nearness when it is taken, what counts as free, and the
// turned release wheel.
#include "world/system/game/logic/BulletPosLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/unit/world/system/game/logic/FlightFixture.h"

namespace {

constexpr double kPi = std::numbers::pi;

class BulletPosLogicTest : public FlightFixture {
  protected:
    void SetUp() override {
        FlightFixture::SetUp();
        logic.init(&board);
    }
    // A bullet 60 from the bubble's centre, `degrees` counter-clockwise from the right.
    static platform::Vec2 bulletAt(platform::Vec2 bubble, double degrees) {
        return along(bubble, degrees * kPi / 180, 60);
    }
    BulletPosLogic logic;
};

TEST_F(BulletPosLogicTest, TakenDirectionsGiveWayInOrderOfNearness) {
    put(3, 4);
    const platform::Vec2 bubble = centre(3, 4);
    const platform::Vec2 bullet = bulletAt(bubble, -50);
    // Row 3 has flag 1: BOTTOM_RIGHT (4, 4), RIGHT (3, 5), BOTTOM_LEFT (4, 3), TOP_RIGHT (2, 4), LEFT (3, 3),
    // TOP_LEFT (2, 3), in the order of their angles' distance from −50°.
    const std::vector<MapPos> order{{4, 4}, {3, 5}, {4, 3}, {2, 4}, {3, 3}, {2, 3}};
    for (const MapPos& expected : order) {
        const auto cell = logic.getBulletPos(bubble, bullet, 3, 4, 0, 1);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(*cell, expected);
        put(expected.row, expected.col);
    }
    EXPECT_FALSE(logic.getBulletPos(bubble, bullet, 3, 4, 0, 1).has_value()) << "all six taken";
}

TEST_F(BulletPosLogicTest, FlyingBatsAndVineFillersCountAsFree) {
    put(3, 4);
    auto bat = put(4, 4, 118);
    bat->_fly = true;
    const platform::Vec2 bullet = bulletAt(centre(3, 4), -50);
    EXPECT_EQ(logic.getBulletPos(centre(3, 4), bullet, 3, 4, 0, 1), (MapPos{4, 4}));
    EXPECT_TRUE(logic.checkBatAt(4, 4));
    bat->_fly = false;
    EXPECT_FALSE(logic.checkBatAt(4, 4));
    EXPECT_EQ(logic.getBulletPos(centre(3, 4), bullet, 3, 4, 0, 1), (MapPos{3, 5}))
        << "a resting bat is taken";
    put(3, 5, 163);
    EXPECT_EQ(logic.getBulletPos(centre(3, 4), bullet, 3, 4, 0, 1), (MapPos{3, 5})) << "vine filler";
}

TEST_F(BulletPosLogicTest, AVineFillerTouchedIsItsOwnLandingCell) {
    EXPECT_EQ(logic.getBulletPos(centre(5, 5), bulletAt(centre(5, 5), -90), 5, 5, 0, 39), (MapPos{5, 5}));
}

TEST_F(BulletPosLogicTest, CellsOffTheBoardAreNeverChosen) {
    put(1, 11);
    // From above right of the last cell of row 1: TOP_RIGHT (0, 11) and RIGHT (1, 12) are illegal.
    const auto cell = logic.getBulletPos(centre(1, 11), bulletAt(centre(1, 11), 40), 1, 11, 0, 1);
    ASSERT_TRUE(cell.has_value());
    EXPECT_GE(cell->row, 1);
    EXPECT_EQ(*cell, (MapPos{1, 10}))
        << "TOP_RIGHT, RIGHT, TOP_LEFT and BOTTOM_RIGHT (2, 11) are off the board";
}

TEST_F(BulletPosLogicTest, BubbleWithNoFreeNeighbourHasNoLandingCell) {
    put(2, 4);
    for (int d = 0; d < 6; ++d) {
        const auto offset = HexagonMapHelper::getRelativeCoordinate(d, 0);
        put(2 + offset->row, 4 + offset->col);
    }
    EXPECT_FALSE(logic.getBulletPos(centre(2, 4), bulletAt(centre(2, 4), -90), 2, 4, 0, 1).has_value());
    logic.clear();
    EXPECT_FALSE(logic.getBulletPos(centre(5, 5), bulletAt(centre(5, 5), -90), 5, 5, 0, 1).has_value());
}

TEST_F(BulletPosLogicTest, TurnedWheelMovesTheLandingDirection) {
    put(3, 4);
    // Straight below on screen with the wheel turned 30° clockwise: −90° + 30° = −60°, BOTTOM_RIGHT.
    EXPECT_EQ(logic.getBulletPos(centre(3, 4), bulletAt(centre(3, 4), -90), 3, 4, 30, 1), (MapPos{4, 4}));
    EXPECT_EQ(logic.getBulletPos(centre(3, 4), bulletAt(centre(3, 4), -100), 3, 4, 0, 1), (MapPos{4, 3}));
    EXPECT_EQ(logic.getBulletPos(centre(3, 4), bulletAt(centre(3, 4), -100), 3, 4, 30, 1), (MapPos{4, 4}));
}

TEST_F(BulletPosLogicTest, ABulletStraightBelowOrAboveTheCentreTiesAndTakesTheLaterDirection) {
    put(3, 4);
    const platform::Vec2 bubble = centre(3, 4);
    struct Case {
        platform::Vec2 bullet;
        MapPos cell;
        const char* what;
    };
    // Row 3 has flag 1: BOTTOM_RIGHT (4, 4) and BOTTOM_LEFT (4, 3) are equally near straight below,
    // TOP_LEFT (2, 3) and TOP_RIGHT (2, 4) straight above.
    const std::vector<Case> cases{{{bubble.x, bubble.y - 60}, {4, 3}, "below: BOTTOM_LEFT over BOTTOM_RIGHT"},
                                  {{bubble.x, bubble.y + 60}, {2, 4}, "above: TOP_RIGHT over TOP_LEFT"}};
    for (const Case& c : cases) {
        EXPECT_EQ(logic.getBulletPos(bubble, c.bullet, 3, 4, 0, 1), c.cell) << c.what;
    }
}

TEST(BulletPosLogicDirectionTest, HalfwayBetweenTwoDirectionsTheLaterOneIsNearest) {
    // Each case lies halfway between two neighbouring standard angles (computed, so only equal within
    // rounding); the later of the two directions wins, and the earlier when the later is excluded.
    struct Case {
        double radian;
        int later;
        int earlier;
    };
    const std::vector<Case> cases{
        {kPi / 2, 1, 0},  {std::atan2(1.0, 0.0), 1, 0},   {kPi / 6, 2, 1},      {-kPi / 6, 3, 2},
        {-kPi / 2, 4, 3}, {std::atan2(-60.0, 0.0), 4, 3}, {-5 * kPi / 6, 5, 4}, {5 * kPi / 6, 5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BulletPosLogic::getNearestDirection(c.radian, {}), c.later) << c.radian;
        const std::vector<int> except{c.later};
        EXPECT_EQ(BulletPosLogic::getNearestDirection(c.radian, except), c.earlier) << c.radian;
    }
}

TEST(BulletPosLogicDirectionTest, NearestDirection) {
    struct Case {
        double degrees;
        std::vector<int> except;
        std::optional<int> direction;
    };
    const std::vector<Case> cases{{-50, {}, 3},  {-50, {3}, 2}, {170, {}, 5},
                                  {-175, {}, 5}, {80, {}, 1},   {150, {5}, 0},
                                  {-100, {}, 4}, {-80, {}, 3},  {0, {0, 1, 2, 3, 4, 5}, {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(BulletPosLogic::getNearestDirection(c.degrees * kPi / 180, c.except), c.direction)
            << c.degrees;
    }
}

}  // namespace

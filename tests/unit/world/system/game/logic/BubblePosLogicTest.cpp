// Cell centres and the cell under a point, on the hanging board and on the release wheel.
#include "world/system/game/logic/BubblePosLogic.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/system/game/logic/HexagonMapHelper.h"

namespace {

// Row distance of closely packed circles 95 wide: 0.866 is about half the square root of 3, which
// gives 82.27.
constexpr double kRowPitch = 95 * 0.866;

BubblePosLogic battlePositions() {
    BubblePosLogic pos;
    // Puts the centre of cell (1, 1) at (65, 0) with columns 95 apart. Rows go down the screen, so
    // y falls as the row number grows.
    pos.init(65, 0, 95, kRowPitch);
    return pos;
}

}  // namespace

// Rows with flag 1 start at x 65, rows with flag 0 half a cell further right at 112.5. Cell (4,
// 10) is therefore at 112.5 + 9 * 95 = 967.5, three row pitches down at -246.81.
TEST(BubblePosLogicTest, CellCentresOfOddAndEvenRows) {
    const BubblePosLogic pos = battlePositions();
    struct Case {
        int flag, row, col;
        float x, y;
    };
    for (const Case& c : std::vector<Case>{{1, 1, 1, 65, 0},
                                           {0, 2, 1, 112.5f, -82.27f},
                                           {1, 3, 11, 1015, -164.54f},
                                           {0, 4, 10, 967.5f, -246.81f}}) {
        const platform::Vec2 p = pos.getBubblePos(c.flag, c.row, c.col);
        EXPECT_NEAR(p.x, c.x, 1e-3) << c.row << "," << c.col;
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.row << "," << c.col;
    }
}

TEST(BubblePosLogicTest, PointsConvertByBandsWithBoundariesToTheLowerRowAndRightColumn) {
    const BubblePosLogic pos = battlePositions();
    struct Case {
        double x, y;
        MapPos cell;
    };
    for (const Case& c : std::vector<Case>{{65, 0, {1, 1}},
                                           {112.5, 0, {1, 2}},
                                           {112.49, 0, {1, 1}},
                                           {17.5, 0, {1, 1}},
                                           {17.49, 0, {1, 0}},
                                           {65, -41.135, {2, 1}},
                                           {64.9, -41.135, {2, 0}},
                                           {65, -41.13, {1, 1}},
                                           {65, 41.135, {1, 1}},
                                           {65, 41.14, {0, 1}},
                                           {65, 50, {0, 1}},
                                           {1015, -82.27 * 50, {51, 11}}}) {
        EXPECT_EQ(pos.getMapPos(c.x, c.y), c.cell) << "(" << c.x << ", " << c.y << ")";
    }
}

TEST(BubblePosLogicTest, EveryCellCentreConvertsBackToItsCell) {
    const BubblePosLogic pos = battlePositions();
    const HexagonMapHelper grid(1, 40, 11);
    for (int row = 1; row <= 40; ++row) {
        // checkLegal() ends each row at its own length, so the loop needs no separate limit for
        // the shorter rows.
        for (int col = 1; grid.checkLegal(row, col); ++col) {
            const platform::Vec2 p = pos.getBubblePos(*grid.getLineFlag(row), row, col);
            EXPECT_EQ(pos.getMapPos(p.x, p.y), (MapPos{row, col}));
        }
    }
}

// The offset is added to a cell's y and taken off again when a point is converted. With offset 100
// the point (65, 100) is cell (1, 1) again, so both directions must use the same offset.
TEST(BubblePosLogicTest, TheOffsetMovesEveryRow) {
    BubblePosLogic pos = battlePositions();
    pos.setOffsetY(100);
    EXPECT_FLOAT_EQ(pos.getBubblePos(1, 1, 1).y, 100);
    EXPECT_EQ(pos.getMapPos(65, 100), (MapPos{1, 1}));
    pos.init(65, 0, 95, kRowPitch);
    EXPECT_FLOAT_EQ(pos.getBubblePos(1, 1, 1).y, 0) << "init puts the offset back to 0";
}

// Positions are relative to cell (9, 9), which is the origin. Cell (4, 4) is five rows up, 5 *
// 82.27 = 411.35, and five columns left, but even rows are shifted right by 47.5, so its x is -475
// + 47.5 = -427.5.
TEST(ReleaseBubblePosLogicTest, WheelCellsRelativeToTheCentreCell) {
    ReleaseBubblePosLogic wheel;
    wheel.init(9, 9, 95, kRowPitch, 1);
    struct Case {
        int row, col;
        float x, y;
    };
    for (const Case& c : std::vector<Case>{{9, 9, 0, 0},
                                           {10, 9, 47.5f, -82.27f},
                                           {8, 8, -47.5f, 82.27f},
                                           {9, 10, 95, 0},
                                           {4, 4, -427.5f, 411.35f}}) {
        const platform::Vec2 p = wheel.getBubblePos(c.row, c.col);
        EXPECT_NEAR(p.x, c.x, 1e-3) << c.row << "," << c.col;
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.row << "," << c.col;
    }
}

// Upwards means towards the higher row or column number: x 47.5 is halfway to the next cell and
// gives column 10, and y -41.135 is halfway down and gives row 10. Slightly less in either
// direction stays in the centre cell.
TEST(ReleaseBubblePosLogicTest, WheelPointsRoundToTheNearestCellWithHalvesUpwards) {
    ReleaseBubblePosLogic wheel;
    wheel.init(9, 9, 95, kRowPitch, 1);
    EXPECT_EQ(wheel.getMapPos(47.5, 0), (MapPos{9, 10}));
    EXPECT_EQ(wheel.getMapPos(47.4, 0), (MapPos{9, 9}));
    EXPECT_EQ(wheel.getMapPos(0, -41.135), (MapPos{10, 9}));
    EXPECT_EQ(wheel.getMapPos(0, -41.0), (MapPos{9, 9}));
    // Covers the whole 17 by 17 wheel, so an error in the shift of even rows would show on both
    // sides of the centre.
    const HexagonMapHelper grid(1, 17, 17);
    for (int row = 1; row <= 17; ++row) {
        for (int col = 1; grid.checkLegal(row, col); ++col) {
            const platform::Vec2 p = wheel.getBubblePos(row, col);
            EXPECT_EQ(wheel.getMapPos(p.x, p.y), (MapPos{row, col}));
        }
    }
}

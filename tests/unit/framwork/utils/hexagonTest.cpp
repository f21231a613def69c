/*
 * Checks the hexagon grid geometry on tables of cells and points, mostly with width 10, height 12
 * and ext 9. Cell centres are pinned first, and the lookup from point to cell is then checked
 * against them. Neighbours are expected on horizontal grids only and step distances on vertical
 * ones only.
 */
#include "framwork/utils/hexagon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Cell = hexagon::Cell;
using platform::Vec2;

struct CentreCase {
    hexagon::director dir;
    Cell cell;
    Vec2 centre;
};

TEST(HexagonTest, CellCentres) {
    const auto v = hexagon::director::vertical;
    const auto h = hexagon::director::horizontal;
    // On a vertical grid, rows lie 9 apart and odd rows shift by half a width: {0,1} is at x = 5 +
    // 5 and y = 6 + 9. Row -1 shifts the other way, to x = 0. Horizontal grids count from 1, with
    // y stepping 9 across and x stepping 12 down, so {2,3} is at 5 + 18 and 6 + 12.
    const std::vector<CentreCase> cases = {
        {v, {0, 0}, {5, 6}},   {v, {0, 1}, {10, 15}}, {v, {2, 1}, {30, 15}}, {v, {1, 2}, {15, 24}},
        {v, {0, -1}, {0, -3}}, {h, {1, 1}, {5, 6}},   {h, {1, 2}, {14, 0}},  {h, {2, 3}, {23, 18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
        const hexagon hex(c.dir, 10, 12, 9);
        EXPECT_EQ(hex.getCenterPos(c.cell), c.centre);
    }
}

TEST(HexagonTest, ScaleAppliesToTheSizesGivenAtConstruction) {
    hexagon hex(hexagon::director::vertical, 10, 12, 9);
    hex.setScale(2);
    // The second scale replaces the first: the width becomes 10 * 0.5 = 5, not 10 * 2 * 0.5 = 10.
    hex.setScale(0.5);
    EXPECT_DOUBLE_EQ(hex.getWidth(), 5);
    EXPECT_DOUBLE_EQ(hex.getHeight(), 6);
    EXPECT_DOUBLE_EQ(hex.getExt(), 4.5);
    EXPECT_EQ(hex.getCenterPos({0, 1}), Vec2(5, 7.5f));
}

TEST(HexagonTest, CalcPosFindsTheCellUnderAPoint) {
    const hexagon hex(hexagon::director::vertical, 10, 12, 9);
    // Every cell centre maps back to its cell.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const Cell cell{x, y};
            EXPECT_EQ(hex.calcPos(hex.getCenterPos(cell)), cell) << x << "," << y;
        }
    }
}

struct CompareCase {
    const char* name;
    Cell p1;
    Cell p2;
    Vec2 point;
    Cell expected;
};

TEST(HexagonTest, CompareTakesTheRectangleInRangeThenTheNearer) {
    const hexagon hex(hexagon::director::vertical, 10, 12, 9);
    // The x of p1 and p2 counts half widths, so {2,1} stands for cell {0,1} and {2,0} for {1,0}. A
    // candidate with a negative coordinate is out of range. In the tie, the centres (5,6) and
    // (15,6) are both 5 away from (10,6).
    const std::vector<CompareCase> cases = {
        {"p2 out", {2, 1}, {2, -1}, {100, 100}, {0, 1}},
        {"p1 out", {-1, 1}, {2, 0}, {100, 100}, {1, 0}},
        {"both out takes p1", {-2, 0}, {0, -2}, {0, 0}, {-1, 0}},
        {"p2 nearer", {2, 1}, {2, 0}, {15, 6}, {1, 0}},
        {"p1 nearer", {2, 1}, {2, 0}, {10, 15}, {0, 1}},
        {"tie takes p1", {0, 0}, {2, 0}, {10, 6}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hex.compare(c.p1, c.p2, c.point), c.expected);
    }
}

TEST(HexagonTest, NeighboursOnlyOnHorizontalGrids) {
    const hexagon h(hexagon::director::horizontal, 10, 12, 9);
    // The order of neighbours is part of the check. For even x, the cells at x - 1 and x + 1 lie
    // at y - 1 and y; for odd x they lie at y and y + 1.
    EXPECT_EQ(h.getCircularPos({2, 2}), (std::vector<Cell>{{2, 1}, {2, 3}, {1, 1}, {3, 1}, {1, 2}, {3, 2}}));
    EXPECT_EQ(h.getCircularPos({1, 2}), (std::vector<Cell>{{1, 1}, {1, 3}, {0, 2}, {2, 2}, {0, 3}, {2, 3}}));
    EXPECT_TRUE(hexagon(hexagon::director::vertical, 10, 12, 9).getCircularPos({2, 2}).empty());
}

struct DistanceCase {
    Cell a;
    Cell b;
    int steps;
};

TEST(HexagonTest, StepDistanceOnVerticalGrids) {
    const hexagon v(hexagon::director::vertical, 10, 12, 9);
    // Odd rows sit half a cell to the right, so from {3,3} the cell {4,4} touches and takes 1
    // step, while {2,4} takes 2.
    const std::vector<DistanceCase> cases = {
        {{3, 3}, {3, 3}, 0}, {{3, 3}, {3, 5}, 2}, {{3, 3}, {5, 3}, 2}, {{3, 3}, {4, 4}, 1},
        {{3, 3}, {2, 4}, 2}, {{4, 4}, {3, 3}, 1}, {{2, 2}, {3, 3}, 2}, {{3, 3}, {4, 1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y);
        EXPECT_EQ(v.getPointDistance(c.a, c.b), c.steps);
    }
    EXPECT_EQ(hexagon(hexagon::director::horizontal, 10, 12, 9).getPointDistance({0, 0}, {1, 1}),
              std::nullopt);
}

TEST(HexagonTest, DistanceIsSquared) {
    // 3 * 3 + 4 * 4 = 25, with no square root taken.
    EXPECT_DOUBLE_EQ(hexagon::getDistance({1, 2}, {4, 6}), 25);
}

}  // namespace

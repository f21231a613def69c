// The grid rules of the board: legality, line flags, neighbours on odd and even rows, directions and the
// ring around a group of cells.
#include "world/system/game/logic/HexagonMapHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "tests/unit/framwork/LogCapture.h"
#include "world/system/game/logic/BubblePosLogic.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

namespace {

// One call of the neighbour walk. The defaulted comparison covers the direction too, so
// ElementsAre checks cells, directions and their order at once.
struct Visit {
    int row;
    int col;
    int direction;
    friend bool operator==(const Visit&, const Visit&) = default;
};

// Records the walk unfiltered and in its own order, including cells that lie off the board.
std::vector<Visit> neighbours(const HexagonMapHelper& helper, int row, int col) {
    std::vector<Visit> out;
    helper.forEachNeighboor(row, col, [&](int r, int c, int d) { out.push_back({r, c, d}); });
    return out;
}

}  // namespace

TEST(HexagonMapHelperTest, LegalCellsOfAnElevenColumnBoard) {
    // The 11 bounds the columns: odd rows take columns 1 to 11, even rows 1 to 10. The 4 is no
    // upper bound for rows, since rows 60 and 61 pass and are judged by their parity alone.
    const HexagonMapHelper helper(1, 4, 11);
    struct Case {
        int row;
        int col;
        bool legal;
    };
    for (const Case& c : std::vector<Case>{{1, 1, true},
                                           {1, 11, true},
                                           {1, 12, false},
                                           {2, 1, true},
                                           {2, 10, true},
                                           {2, 11, false},
                                           {3, 11, true},
                                           {0, 5, false},
                                           {1, 0, false},
                                           {60, 3, true},
                                           {60, 11, false},
                                           {61, 11, true}}) {
        EXPECT_EQ(helper.checkLegal(c.row, c.col), c.legal) << "(" << c.row << ", " << c.col << ")";
    }
}

TEST(HexagonMapHelperTest, AGridWithoutSizesOnlyBoundsRowAndColumnFromBelow) {
    const HexagonMapHelper helper;
    // With no column count there is no right edge, so column 500 passes, while row 0 is still
    // refused.
    EXPECT_TRUE(helper.checkLegal(2, 500));
    EXPECT_FALSE(helper.checkLegal(0, 1));
}

TEST(HexagonMapHelperTest, OddRowsAreFullAndEvenRowsShort) {
    const HexagonMapHelper helper(1, 10, 11);
    std::vector<int> flags;
    for (int row = 0; row <= 5; ++row) {
        flags.push_back(*helper.getLineFlag(row));
    }
    EXPECT_THAT(flags, ElementsAre(0, 1, 0, 1, 0, 1));
    // Row 2 gave 0 under the grid's own root flag of 1 and gives -1 under a passed 0. Code that
    // reads a flag must not assume it is 0 or 1.
    EXPECT_EQ(helper.getLineFlag(2, 0), -1) << "a passed root flag wins over the grid's own";
}

TEST(HexagonMapHelperTest, NeighboursOnEvenAndOddRowsInDirectionOrder) {
    const HexagonMapHelper helper(1, 10, 11);
    // Directions run clockwise from the upper left, 0 to 5. A short even row sits half a cell to
    // the right, so (2, 4) touches columns 4 and 5 in the rows above and below, while (3, 4) on an
    // odd row touches columns 3 and 4.
    EXPECT_THAT(neighbours(helper, 2, 4), ElementsAre(Visit{1, 4, 0}, Visit{1, 5, 1}, Visit{2, 5, 2},
                                                      Visit{3, 5, 3}, Visit{3, 4, 4}, Visit{2, 3, 5}));
    EXPECT_THAT(neighbours(helper, 3, 4), ElementsAre(Visit{2, 3, 0}, Visit{2, 4, 1}, Visit{3, 5, 2},
                                                      Visit{4, 4, 3}, Visit{4, 3, 4}, Visit{3, 3, 5}));
    // Three of these six cells have a row or column of 0. A caller that reads the board from the
    // callback has to ask checkLegal first.
    EXPECT_THAT(neighbours(helper, 1, 1), ElementsAre(Visit{0, 0, 0}, Visit{0, 1, 1}, Visit{1, 2, 2},
                                                      Visit{2, 1, 3}, Visit{2, 0, 4}, Visit{1, 0, 5}))
        << "the walk does not test legality";
}

TEST(HexagonMapHelperTest, DirectionBetweenCells) {
    const HexagonMapHelper helper(1, 10, 11);
    EXPECT_EQ(helper.getRelativeDirection(3, 4, 4, 3, 1), HexagonMapHelper::BOTTOM_LEFT);
    // A cell two rows away and the cell itself have no direction, and both give -1.
    EXPECT_EQ(helper.getRelativeDirection(3, 4, 5, 4, 1), -1);
    EXPECT_EQ(helper.getRelativeDirection(3, 4, 3, 4, 1), -1);
    // One row of each parity, because the column offsets differ between them. Looking up the
    // direction of a walked cell must return the direction it was walked in.
    for (const int row : {2, 3}) {
        for (const Visit& v : neighbours(helper, row, 4)) {
            EXPECT_EQ(helper.getRelativeDirection(row, 4, v.row, v.col), v.direction) << "from row " << row;
        }
    }
}

TEST(HexagonMapHelperTest, OffsetsOutsideTheSixDirectionsOrWithoutAFlag) {
    EXPECT_FALSE(HexagonMapHelper::getRelativeCoordinate(6, 1));
    EXPECT_FALSE(HexagonMapHelper::getRelativeCoordinate(-1, 0));
    // The capture starts after the two calls above, so the single line counted comes from the
    // missing flag and not from the directions out of range.
    LogCapture log;
    EXPECT_FALSE(HexagonMapHelper::getRelativeCoordinate(0, std::nullopt));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(HexagonMapHelperTest, WithoutAnyRootFlagNothingIsWalked) {
    const HexagonMapHelper helper;
    LogCapture log;
    EXPECT_FALSE(helper.getLineFlag(3));
    EXPECT_THAT(neighbours(helper, 3, 3), IsEmpty());
    // The direct question for the flag and the walk together leave two lines, so a grid set up
    // without a root flag shows in the log instead of failing silently.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(HexagonMapHelperTest, RingAroundABossReportsEachCellOnceAndNoFiller) {
    const HexagonMapHelper helper(1, 10, 11);
    std::vector<MapPos> fillers;
    // The fillers are the six cells around (5, 5). Their own walks make 36 visits: 12 to other
    // fillers, 6 to the centre and 18 to the 12 cells of the outer ring, which must shrink to 13
    // reports.
    helper.forEachNeighboor(5, 5, [&](int r, int c, int) { fillers.push_back({r, c}); });
    std::vector<MapPos> reported;
    helper.forEachNeighboors(fillers, [&](int r, int c, int) { reported.push_back({r, c}); });

    // The ring at distance 2 from (5, 5) on an odd row, and the centre itself.
    const std::vector<MapPos> expected{{3, 4}, {3, 5}, {3, 6}, {4, 3}, {4, 6}, {5, 3}, {5, 7},
                                       {6, 3}, {6, 6}, {7, 4}, {7, 5}, {7, 6}, {5, 5}};
    // The order is left open, but the matcher counts repeats, so a cell reported twice fails. The
    // centre is reported because it is not in the list of fillers passed in.
    EXPECT_THAT(reported, UnorderedElementsAreArray(expected));
}

TEST(HexagonMapHelperTest, DirectionVectorsPointFromACellToItsNeighbourCentres) {
    const HexagonMapHelper helper(1, 10, 11);
    BubblePosLogic pos;
    // Cells are 95 apart and rows 82.27. A diagonal step of (47.5, 82.27) has the unit vector
    // (0.50001, 0.86602), well inside the tolerance of 1e-4.
    pos.init(65, 0, 95, 95 * 0.866);
    for (const int row : {2, 3}) {
        const platform::Vec2 from = pos.getBubblePos(*helper.getLineFlag(row), row, 4);
        for (const Visit& v : neighbours(helper, row, 4)) {
            // The flag must belong to the neighbour's own row. Reusing the flag of the starting
            // row would put the diagonal neighbours half a cell off.
            const platform::Vec2 to = pos.getBubblePos(*helper.getLineFlag(v.row), v.row, v.col);
            const platform::Vec2 unit = (to - from).normalized();
            const platform::Vec2 expected =
                HexagonMapHelper::directionScale[static_cast<std::size_t>(v.direction)];
            // The row pitch is 0.866 of the cell pitch, so the diagonals lean within a hair of 60 degrees.
            EXPECT_NEAR(unit.x, expected.x, 1e-4) << HexagonMapHelper::DirectionName[v.direction];
            EXPECT_NEAR(unit.y, expected.y, 1e-4) << HexagonMapHelper::DirectionName[v.direction];
        }
    }
}

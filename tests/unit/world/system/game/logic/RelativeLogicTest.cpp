// Multi-cell bubbles: frogs take the two cells below them, owls and bosses their six neighbours.
#include "world/system/game/logic/RelativeLogic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/system/game/logic/MapData.h"

namespace {

class RelativeLogicTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        board.setRandom(random_);
        ASSERT_TRUE(board.loadMapInfo(writeLayout("Empty", LayoutCells(11, 9))));
    }

    // Reads the bubble back from the board, so the pointer is the one that RelativeLogic will find
    // in that cell.
    platform::RefPtr<Bubble> put(int row, int col, int id) {
        board.createTestBubbleAt(row, col, id);
        return board.getDataAt(row, col);
    }

    static std::vector<MapPos> cellsOf(const std::vector<platform::RefPtr<Bubble>>& sons) {
        std::vector<MapPos> out;
        for (const auto& son : sons) {
            // An empty son becomes a default MapPos instead of being skipped, so each position
            // keeps its index in the list.
            out.push_back(son ? MapPos{son->_row, son->_col} : MapPos{});
        }
        return out;
    }

    MapData board;
};

}  // namespace

TEST_F(RelativeLogicTest, FrogsTakeTheLowerLeftAndLowerRightCells) {
    const auto oddFrog = put(3, 6, 134);
    const auto evenFrog = put(6, 6, 134);
    // Which columns lie below depends on the row's parity. From odd row 3, column 6 has 5 and 6
    // below it; from even row 6, column 6 has 6 and 7.
    for (const MapPos cell : {MapPos{4, 5}, MapPos{4, 6}, MapPos{7, 6}, MapPos{7, 7}}) {
        put(cell.row, cell.col, 136);
    }
    const std::vector<platform::RefPtr<Bubble>> frogs{oddFrog, evenFrog};
    RelativeLogic::setMidRelative(board, frogs);
    EXPECT_THAT(cellsOf(oddFrog->_sons), ::testing::ElementsAre(MapPos{4, 5}, MapPos{4, 6}));
    EXPECT_THAT(cellsOf(evenFrog->_sons), ::testing::ElementsAre(MapPos{7, 6}, MapPos{7, 7}));
    EXPECT_EQ(board.getDataAt(4, 5)->_father.get(), oddFrog.get());
    EXPECT_EQ(board.getDataAt(7, 7)->_father.get(), evenFrog.get());
}

TEST_F(RelativeLogicTest, OwlsAndBossesListTheirSixFillersInDirectionOrder) {
    const auto owl = put(5, 5, 135);
    // Clockwise from the upper left: upper left, upper right, right, lower right, lower left,
    // left. These are the columns for an odd row such as 5.
    const std::vector<MapPos> ring{{4, 4}, {4, 5}, {5, 6}, {6, 5}, {6, 4}, {5, 4}};
    for (const MapPos& cell : ring) {
        put(cell.row, cell.col, 136);
    }
    const auto boss = put(2, 8, 138);
    // For even row 2 the ring is shifted, and its last cell, the left neighbour (2, 7), gets no
    // filler on purpose.
    for (const MapPos cell : {MapPos{1, 8}, MapPos{1, 9}, MapPos{2, 9}, MapPos{3, 9}, MapPos{3, 8}}) {
        put(cell.row, cell.col, 144);
    }
    const std::vector<platform::RefPtr<Bubble>> big{owl, boss};
    RelativeLogic::setMaxRelative(board, big);

    EXPECT_EQ(cellsOf(owl->_sons), ring);
    for (const MapPos& cell : ring) {
        EXPECT_EQ(board.getDataAt(cell.row, cell.col)->_father.get(), owl.get());
    }
    ASSERT_EQ(boss->_sons.size(), 6u);
    // The list still has six entries, with a null in the missing direction, so an index keeps its
    // meaning and callers must check for null.
    EXPECT_FALSE(boss->_sons[5]) << "an empty son cell adds no son";
    EXPECT_EQ(cellsOf(boss->_sons)[0], (MapPos{1, 8}));
}

TEST_F(RelativeLogicTest, AFillerDoesNotKeepItsFatherAlive) {
    auto frog = put(3, 6, 134);
    const auto air = put(4, 5, 136);
    RelativeLogic::setMidRelative(board, std::vector<platform::RefPtr<Bubble>>{frog});
    ASSERT_EQ(air->_father.get(), frog.get());
    // The board and the local pointer are the owners to release; the list passed to setMidRelative
    // was a temporary. Once both let go, the filler's _father reads null, so it is a weak link. If
    // it owned the frog, father and son would keep each other alive.
    board.clear();
    frog.reset();
    EXPECT_EQ(air->_father.get(), nullptr);
}

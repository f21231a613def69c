// The revolvers through the turn driver on a small classic board: after a shot elsewhere the ring of cells
// around a revolver, or around a cluster of touching revolvers, moves one cell, empty cells included.
#include "world/system/game/trigger/RevolveTrigger.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/world/system/game/trigger/ShotBoardFixture.h"
#include "world/system/game/bubble/RevolveBubble.h"

namespace {

// The same id that the token y gives in start(): y is second in "rybgp", so 101 + 1 = 102.
constexpr int kYellow = 102;
// Frames for the turned views to reach their cells (0.7 s).
constexpr int kMoveFrames = 60;

using Cell = std::pair<int, int>;

// Rows are drawn from row 1 down, and odd rows hold 11 cells while even rows hold 10, so this
// string fits row 1 and the shorter one row 2.
const std::string kStones11 = "113 113 113 113 113 113 113 113 113 113 113";
const std::string kStones10 = "113 113 113 113 113 113 113 113 113 113";

class RevolveTriggerTest : public ShotBoardFixture {
  protected:
    // Lists the six neighbours indexed by direction, so neighbouring indexes are neighbouring
    // steps on the ring. A direction that is not reported would stay {0, 0}, so the tests ask only
    // for cells well inside the board.
    std::array<Cell, 6> around(int row, int col) {
        std::array<Cell, 6> cells{};
        map_.getHelper().forEachNeighboor(row, col, [&](int r, int c, int direction) {
            cells[static_cast<std::size_t>(direction)] = {r, c};
        });
        return cells;
    }
    // A harmless shot far from the revolvers: a yellow ball under the stone at (3, 1).
    void shotElsewhere() { shoot(kYellow, 4, 1, 3, 1); }
};

struct RingCase {
    const char* name;
    std::string row3;
    std::string row4;
    // Steps each bubble moves round the revolver at (3, 6), in direction order.
    int step;
};

void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the battle fixture with the case parameter, so each case gets a freshly built board and
// driver.
class RevolveRingTest : public RevolveTriggerTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RevolveRingTest, EveryCellAroundTheRevolverPassesItsContentOnOneStep) {
    const RingCase& c = GetParam();
    start({kStones11, kStones10, c.row3, c.row4});
    const platform::RefPtr<Bubble> revolver = at(3, 6);
    const std::array<Cell, 6> ring = around(3, 6);
    // References taken before the shot keep the bubbles alive and let the check compare identity,
    // not just colour. An empty cell is kept as null.
    std::array<platform::RefPtr<Bubble>, 6> before;
    for (std::size_t d = 0; d < 6; ++d) {
        before[d] = at(ring[d].first, ring[d].second);
    }
    shotElsewhere();
    // shoot() returns as soon as the driver is idle, which may be before the views arrive. Sixty
    // frames of 1/60 s make a full second, longer than the 0.7 s move.
    frames(kMoveFrames);
    EXPECT_EQ(at(3, 6), revolver) << "the revolver stays put";
    for (std::size_t d = 0; d < 6; ++d) {
        // Adding 6 before the cast keeps the unsigned sum from wrapping at step -1: direction 0
        // goes to (0 + 5) % 6 = 5. With step 1, direction 5 goes to 12 % 6 = 0.
        const Cell to = ring[(d + static_cast<std::size_t>(6 + c.step)) % 6];
        // For an empty starting cell this expects null at the target, which proves that the gap
        // travels too.
        EXPECT_EQ(at(to.first, to.second), before[d]) << "from direction " << d;
        if (before[d]) {
            EXPECT_EQ(before[d]->_row, to.first);
            EXPECT_EQ(before[d]->_col, to.second);
            EXPECT_EQ(before[d]->_view->getPosition(), scene_->getBubblePositionAt(to.first, to.second))
                << "its view followed it";
        }
    }
}

// Id 131 at (3, 6) turns by +1 and id 132 by -1. The third case leaves (4, 5) empty, so the gap
// has to move on with the rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, RevolveRingTest,
    ::testing::Values(RingCase{"right", "113 . . . r 131 b . . . .", ". . . . g p . . . .", 1},
                      RingCase{"left", "113 . . . r 132 b . . . .", ". . . . g p . . . .", -1},
                      RingCase{"rightWithAnEmptyCell", "113 . . . r 131 b . . . .", ". . . . . p . . . .",
                               1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RevolveTriggerTest, TouchingRevolversTurnTheirJointRingOnceInTheFirstOnesDirection) {
    start({kStones11, kStones10, "113 . . . r 131 132 b . . .", ". . . . g p y . . ."});
    const platform::RefPtr<Bubble> first = at(3, 6);
    const platform::RefPtr<Bubble> second = at(3, 7);
    std::vector<std::pair<platform::RefPtr<Bubble>, Cell>> ringBubbles;
    // The five drawn cells of the joint ring; the stones above the pair, in row 2, also lie on it
    // but are not tracked here.
    for (const Cell& cell : {Cell{3, 5}, Cell{3, 8}, Cell{4, 5}, Cell{4, 6}, Cell{4, 7}}) {
        ringBubbles.emplace_back(at(cell.first, cell.second), cell);
    }
    shotElsewhere();
    EXPECT_EQ(at(3, 6), first);
    EXPECT_EQ(at(3, 7), second);
    EXPECT_TRUE(static_cast<RevolveBubble&>(*second)._isSpined == false) << "marks cleared at the shot's end";
    const std::array<Cell, 6> aroundFirst = around(3, 6);
    const std::array<Cell, 6> aroundSecond = around(3, 7);
    for (const auto& [bubble, from] : ringBubbles) {
        // The bubble's own row and column must agree with the board, otherwise one of the two was
        // left behind by the move.
        EXPECT_TRUE(at(bubble->_row, bubble->_col) == bubble) << from.first << "," << from.second;
        EXPECT_NE(Cell(bubble->_row, bubble->_col), from) << "moved one cell along the ring";
        const Cell now{bubble->_row, bubble->_col};
        // A cell next to either revolver counts as on the ring. The revolvers' own cells are in
        // these lists too, but the checks above show that they are still taken by the revolvers.
        const bool onRing = std::find(aroundFirst.begin(), aroundFirst.end(), now) != aroundFirst.end() ||
                            std::find(aroundSecond.begin(), aroundSecond.end(), now) != aroundSecond.end();
        EXPECT_TRUE(onRing) << from.first << "," << from.second;
    }
    // Clockwise round the pair: the bubble left of the first revolver goes up to its top-left cell.
    EXPECT_EQ(at(aroundFirst[0].first, aroundFirst[0].second), ringBubbles[0].first);
}

TEST_F(RevolveTriggerTest, ARevolverAmongRevolversMovesNothingAndAFrozenBubbleMovesStillFrozen) {
    start({kStones11, kStones10, "113 . . . 113f 131 b . . . .", ". . . . g p . . . ."});
    const platform::RefPtr<Bubble> frozen = at(3, 5);
    const std::array<Cell, 6> ring = around(3, 6);
    shotElsewhere();
    EXPECT_EQ(at(ring[0].first, ring[0].second), frozen) << "left moves up to top-left";
    EXPECT_TRUE(frozen->_isfreeze);

    // The second board reuses the same driver and map, so both are emptied first. start() does not
    // set the column count, so the value from SetUp is put back by hand.
    driver_->clear();
    map_.clear();
    map_._total_col = 11;
    start({kStones11, kStones10, "113 . . . 131 131 131 . . . .", ". . . . 131 131 . . . ."});
    for (const int col : {5, 6}) {
        // Only the type number of these two stones is changed; type 12 is one of the two that lead
        // to RevolveTrigger.
        at(2, col)->_type = 12;
    }
    // The middle revolver of row 3 has six revolvers around it once its top two are revolvers too.
    RevolveTrigger& revolve = driver_->triggerManager().get<RevolveTrigger>();
    const std::array<Cell, 6> cells = around(3, 6);
    std::vector<platform::RefPtr<Bubble>> kept;
    for (const Cell& cell : cells) {
        kept.push_back(at(cell.first, cell.second));
    }
    // Called directly, without a shot, so the answer of this one revolver can be checked: with no
    // other kind of bubble around it, it reports NONE.
    EXPECT_EQ(revolve.trigger(&map_, at(3, 6), nullptr), TriggerType::NONE);
    for (std::size_t d = 0; d < 6; ++d) {
        EXPECT_EQ(at(cells[d].first, cells[d].second), kept[d]);
    }
}

}  // namespace

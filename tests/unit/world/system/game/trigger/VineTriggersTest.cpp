// The vines in a headless battle: the chains and stem directions built from a layout's cells, a vine
// dissolving only when its last core is really gone, empty vine cells left behind, and a core that is
// replaced in its cell handing the core on.
#include "config/GameNumbers.h"
#include "world/system/game/trigger/VineTriggers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/unit/world/system/game/trigger/SpecialShotFixture.h"

using namespace special;

namespace {

// A vine cell counted from 1: core or branch.
struct VineCell {
    int row;
    int col;
    bool core;
};

std::vector<MapProperty> propertiesOf(const std::vector<VineCell>& cells) {
    std::vector<MapProperty> list;
    for (const VineCell& cell : cells) {
        list.push_back({cell.core ? CellMark::VineCore : CellMark::VineBranch, cell.row - 1, cell.col - 1});
    }
    return list;
}

class VineTest : public SpecialShotFixture {
  protected:
    // Row 1 and row 2 full of plain bubbles, then the vines of the list, as a layout load lays them.
    void startWithVines(const std::vector<VineCell>& vines) {
        std::vector<SpecialCell> cells;
        const int ids[] = {kRed, kYellow, kBlue, kGreen, kPurple};
        for (int row = 1; row <= 2; ++row) {
            for (int col = 1; col <= (row == 1 ? 11 : 10); ++col) {
                cells.push_back({row, col, ids[(row + col) % 5]});
            }
        }
        start(cells);
        driver_->vineSystem().initAllVine(map_, propertiesOf(vines));
    }
    // What stands in a cell: '.' nothing, 'c' a core, 'f' an empty vine cell of the vine, 'v' a branch,
    // 'n' a bubble outside every vine.
    char mark(int row, int col) const {
        const platform::RefPtr<Bubble> bubble = at(row, col);
        if (!bubble) {
            return '.';
        }
        if (bubble->_iscore) {
            return 'c';
        }
        if (bubble->_type == BubbleType::VineFillBubble) {
            return bubble->_isvine ? 'f' : '?';
        }
        return bubble->_isvine ? 'v' : 'n';
    }
    std::string marks(int row, int first, int last) const {
        std::string text;
        for (int col = first; col <= last; ++col) {
            text += mark(row, col);
        }
        return text;
    }
};

struct ChainCase {
    const char* name;
    std::vector<VineCell> cells;
    // Per node in chain order: cell, beforepos, afterpos, isnearcore.
    struct Node {
        int row;
        int col;
        int beforepos;
        std::vector<int> afterpos;
        int isnearcore;
    };
    std::vector<Node> nodes;
};

class ChainTest : public VineTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTest, TheChainFollowsTheListAndTheDirections) {
    const ChainCase& c = GetParam();
    startWithVines(c.cells);
    const vineController& vines = driver_->vineSystem();
    ASSERT_EQ(vines._count, 1);
    const auto& nodes = vines._divideList.at(1);
    ASSERT_EQ(nodes.size(), c.nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i + 1));
        EXPECT_EQ(nodes[i].row, c.nodes[i].row);
        EXPECT_EQ(nodes[i].col, c.nodes[i].col);
        EXPECT_EQ(nodes[i].beforepos, c.nodes[i].beforepos);
        EXPECT_EQ(nodes[i].afterpos, c.nodes[i].afterpos);
        EXPECT_EQ(nodes[i].isnearcore, c.nodes[i].isnearcore);
    }
    EXPECT_EQ(vines.getAllVines().size(), c.cells.size()) << "the wand selects the whole vine";
}

INSTANTIATE_TEST_SUITE_P(
    Chains, ChainTest,
    ::testing::ValuesIn(std::vector<ChainCase>{
        {"StraightRowEnteredAtItsLeftEnd",
         {{1, 1, false}, {1, 2, false}, {1, 3, true}, {1, 4, false}, {1, 5, false}},
         {{1, 1, 0, {6}, 0}, {1, 2, 3, {6}, 1}, {1, 3, 3, {6}, 0}, {1, 4, 3, {6}, 1}, {1, 5, 3, {}, 0}}},
        {"SecondCellACoreMarksItsNeighboursNearTheCore",
         {{1, 1, false}, {1, 2, true}, {1, 3, false}, {1, 4, false}},
         {{1, 1, 0, {6}, 1}, {1, 2, 3, {6}, 0}, {1, 3, 3, {6}, 1}, {1, 4, 3, {}, 0}}},
        {"EnteredInTheMiddleBranchesBothWays",
         {{1, 3, true}, {1, 1, false}, {1, 2, false}, {1, 4, false}, {1, 5, false}},
         {{1, 3, 0, {6, 3}, 0}, {1, 4, 3, {6}, 1}, {1, 5, 3, {}, 0}, {1, 2, 6, {3}, 1}, {1, 1, 6, {}, 0}}},
    }),
    [](const ::testing::TestParamInfo<ChainCase>& param) { return std::string(param.param.name); });

struct DissolveCase {
    const char* name;
    std::vector<VineCell> vines;
    // Cells that a drop report has already set falling, then the blasts in turn.
    std::vector<MapPos> falling;
    std::vector<std::vector<MapPos>> blasts;
    // Row 1 from column 1 afterwards, as marks.
    std::string row1;
};

class DissolveTest : public VineTest, public ::testing::WithParamInterface<DissolveCase> {};

TEST_P(DissolveTest, AVineDissolvesOnlyWhenItsLastCoreIsGone) {
    const DissolveCase& c = GetParam();
    startWithVines(c.vines);
    for (const MapPos& cell : c.falling) {
        at(cell.row, cell.col)->_state = Bubble::State::fall;
    }
    for (const auto& cells : c.blasts) {
        BubbleList listed;
        for (const MapPos& cell : cells) {
            listed.push_back(at(cell.row, cell.col));
        }
        blast(listed);
        settle();
    }
    EXPECT_EQ(marks(1, 1, static_cast<int>(c.row1.size())), c.row1);
}

INSTANTIATE_TEST_SUITE_P(
    Vines, DissolveTest,
    ::testing::ValuesIn(std::vector<DissolveCase>{
        {"OneOfTwoSeparateVinesLosesItsCore",
         {{1, 1, false}, {1, 2, true}, {1, 3, false}, {1, 6, false}, {1, 7, true}, {1, 8, false}},
         {},
         {{{1, 2}}},
         "n.nnnvcv"},
        {"TheFirstOfTwoCoresLeavesAnEmptyVineCell",
         {{1, 1, true}, {1, 2, false}, {1, 3, false}, {1, 4, true}},
         {},
         {{{1, 1}}},
         "fvvcn"},
        {"TheSecondOfTwoCoresDissolvesTheVineAndItsEmptyCells",
         {{1, 1, true}, {1, 2, false}, {1, 3, false}, {1, 4, true}},
         {},
         {{{1, 1}}, {{1, 4}}},
         ".nn.n"},
        {"AFallingCoreDoesNotKeepTheVineAlive",
         {{1, 1, true}, {1, 2, false}, {1, 3, true}},
         {{1, 3}},
         {{{1, 1}}},
         ".ncn"},
        {"AVineWithoutCoresKeepsItsEmptyCells",
         {{1, 1, false}, {1, 2, false}, {1, 3, false}},
         {},
         {{{1, 2}}, {{1, 1}}},
         "ffvn"},
        {"BothCoresInOnePassDissolveTheVine",
         {{1, 1, true}, {1, 2, false}, {1, 3, true}},
         {},
         {{{1, 1}, {1, 3}}},
         ".n.n"},
    }),
    [](const ::testing::TestParamInfo<DissolveCase>& param) { return std::string(param.param.name); });

TEST_F(VineTest, ACoreReplacedInItsCellHandsTheCoreOnAndTheVineLivesUntilTheNewOneGoes) {
    startWithVines({{1, 1, false}, {1, 2, true}, {1, 3, false}});
    // A kind that turns a bubble into another replaces it in its cell without a burst of its own.
    const platform::RefPtr<Bubble> old = at(1, 2);
    old->_isvortexeliminate = true;
    old->_eliminate();
    driver_->createBubbleAt(1, 2, kPurple);
    EXPECT_EQ(marks(1, 1, 4), "vcvn") << "the new bubble holds the core";
    // The replaced core reported once more changes nothing.
    driver_->vineSystem().delACore(*old);
    EXPECT_EQ(marks(1, 1, 4), "vcvn");
    blast({at(1, 2)});
    settle();
    EXPECT_EQ(marks(1, 1, 4), "n.nn");
}

TEST_F(VineTest, ABubbleReplacingABranchStaysInTheVineAndADissolvedVineTakesNoNewBubble) {
    startWithVines({{1, 1, false}, {1, 2, true}, {1, 3, false}});
    driver_->createBubbleAt(1, 3, kPurple);
    EXPECT_EQ(mark(1, 3), 'v');
    blast({at(1, 2)});
    settle();
    EXPECT_EQ(marks(1, 1, 3), "n.n");
    driver_->createBubbleAt(1, 2, kPurple);
    driver_->vineSystem().turnToAVine(*at(1, 2));
    EXPECT_EQ(mark(1, 2), 'n');
}

}  // namespace

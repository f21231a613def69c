// The elimination rules: same-colour groups of the plain shot, the rainbow's neighbours and their groups,
// the lava ball's spread and the fire ball's empty result.
#include "config/GameNumbers.h"
#include "world/system/game/judge/EliminateLogic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "resList.h"
#include "tests/unit/world/system/game/judge/RuleBoard.h"

using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

// One rule is bound to the fixture's board, and tests look at its work from two sides: the Result
// that eliminate() returns, and the reports gathered in the base fixture's eliminated and dropped
// lists.
class EliminateLogicTest : public RuleBoardTest {
  protected:
    void SetUp() override {
        RuleBoardTest::SetUp();
        // Bound once, before anything is drawn. Tests that clear or redraw the board go on with
        // the same board object, so the rule needs no second init().
        logic.init(&board);
    }

    // Lands a shot of a token in a cell and runs the rule on it.
    EliminateLogic::Result land(int row, int col, const std::string& token) {
        // The shot has to stand in its cell before the rule runs. It is kept in the member so that
        // a test can afterwards read its state and colour or find it in a report.
        shot = put(row, col, token);
        return logic.eliminate(shot);
    }

    EliminateLogic logic{services};
    platform::RefPtr<Bubble> shot;
};

// Cells count from 1 and blanks separate the tokens, so {"r r b"} puts r at (1, 1) and (1, 2) and
// b at (1, 3). The removed set includes the shot's own cell; an empty set means the shot removes
// nothing.
struct GroupCase {
    const char* name;
    std::vector<std::string> rows;
    int row;
    int col;
    std::string shot;
    CellSet removed;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

class PlainGroupTest : public EliminateLogicTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(PlainGroupTest, RemovesTheConnectedGroupOfThreeOrMore) {
    const GroupCase& c = GetParam();
    draw(c.rows);
    const auto result = land(c.row, c.col, c.shot);

    EXPECT_EQ(cellsOf(result.eliminateBalls), c.removed);
    // cellsOf() yields a set, in which a cell listed twice would count once; the size of the
    // checked list is compared as well, so a repeat there fails.
    EXPECT_THAT(result.checkedEliminateBalls, SizeIs(c.removed.size()));
    // With no group the rule must leave no trace: no report goes out and the shot keeps its normal
    // state. The early return also keeps the index into eliminated below from running on an empty
    // list.
    if (c.removed.empty()) {
        EXPECT_THAT(eliminated, IsEmpty());
        EXPECT_EQ(shot->_state, Bubble::State::normal);
        return;
    }
    ASSERT_THAT(eliminated, SizeIs(1));
    // A plain group is reported without a target; the lava ball's reports carry the ball itself
    // here.
    EXPECT_EQ(eliminated[0].currentTarget, nullptr);
    EXPECT_EQ(cellsOf(eliminated[0].bubbles), c.removed);
    for (const auto& bubble : result.eliminateBalls) {
        EXPECT_EQ(bubble->_state, Bubble::State::disappear);
    }
}

// Row 2 is shifted: (2, 1) touches (1, 1) and (1, 2) above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainGroupTest,
    ::testing::Values(GroupCase{"TwoTouchingRemoveAllThree", {"r r b"}, 2, 1, "r", {{1, 1}, {1, 2}, {2, 1}}},
                      GroupCase{"OneTouchingRemovesNothing", {"r b b"}, 2, 1, "r", {}},
                      GroupCase{"AChainCountsAsTouching", {"b b b r r"}, 2, 3, "r", {{1, 4}, {1, 5}, {2, 3}}},
                      GroupCase{"ALongChainGoesWhole",
                                {"r r r r r", "b b b b"},
                                2,
                                5,
                                "r",
                                {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 5}}},
                      GroupCase{"AFrozenBubbleStopsTheChain", {"b rf r r"}, 2, 1, "r", {}},
                      GroupCase{"AVineBranchStopsTheChain", {"b rv r r"}, 2, 1, "r", {}},
                      GroupCase{"AVineCoreJoins", {"b rc r"}, 2, 1, "r", {{1, 2}, {1, 3}, {2, 1}}},
                      GroupCase{"ASameColouredFogNeverJoins", {"107 r b"}, 2, 1, "r", {}},
                      GroupCase{"AFlyingBatNeverJoins", {"118y r b"}, 2, 1, "r", {}},
                      GroupCase{
                          "AHangingBatOfTheColourJoins", {"118 r b"}, 2, 1, "r", {{1, 1}, {1, 2}, {2, 1}}}),
    [](const auto& test) { return std::string(test.param.name); });

// The two 113 bubbles at (1, 1) and (1, 2) both touch the shot. It is placed by hand because
// land() would run the rule before the colour could be set to 0.
TEST_F(EliminateLogicTest, AShotOfColourZeroMatchesNothing) {
    draw({"113 113 b"});
    shot = put(2, 1, "r");
    shot->_color = 0;
    EXPECT_THAT(logic.eliminate(shot).eliminateBalls, IsEmpty());
    EXPECT_THAT(eliminated, IsEmpty());
}

// The caller's Result is the sole holder of the three bubbles: the lists inside the rule must be
// empty once the call returns, or the next shot would start with old entries.
TEST_F(EliminateLogicTest, TheRuleKeepsNothingOfTheLastCall) {
    draw({"r r b"});
    ASSERT_THAT(land(2, 1, "r").eliminateBalls, SizeIs(3));
    EXPECT_THAT(logic.eliminateBalls, IsEmpty());
    EXPECT_THAT(logic.checkedEliminateBalls, IsEmpty());
}

// The listener calls eliminate() again while the outer call is still reporting, so working lists
// shared between the two calls would mix the r group with the y group. The empty row 2 cells and
// the differing colours keep the two groups apart on the board.
TEST_F(EliminateLogicTest, AShotLandingWhileTheFirstIsReportedKeepsEachResultApart) {
    draw({"r r b", ". . . .", "y y"});
    const auto second = put(4, 1, "y");
    EliminateLogic::Result inner;
    bool landed = false;
    events->addEventListener(g_name_event_controller_bubbleEliminate, [&](const platform::Value&) {
        // The inner call removes three bubbles and so raises the same event again; without this
        // flag the listener would call itself without end.
        if (!landed) {
            landed = true;
            inner = logic.eliminate(second);
        }
    });
    const auto outer = land(2, 1, "r");

    EXPECT_EQ(cellsOf(outer.eliminateBalls), (CellSet{{1, 1}, {1, 2}, {2, 1}}));
    EXPECT_THAT(outer.checkedEliminateBalls, SizeIs(3));
    EXPECT_EQ(cellsOf(inner.eliminateBalls), (CellSet{{3, 1}, {3, 2}, {4, 1}}));
}

// Both shots touch r bubbles, (2, 1) those at (1, 1) and (1, 2), (2, 2) the one at (1, 2), yet
// neither list of reports gains an entry.
TEST_F(EliminateLogicTest, TheFireBallAndUnknownTypesGiveEmptyResults) {
    draw({"r r b"});
    EXPECT_THAT(land(2, 1, "146").eliminateBalls, IsEmpty());
    EXPECT_THAT(land(2, 2, "147").eliminateBalls, IsEmpty());
    EXPECT_THAT(eliminated, IsEmpty());
    EXPECT_THAT(dropped, IsEmpty());
}

// ---- Rainbow ----

class RainbowTest : public EliminateLogicTest, public ::testing::WithParamInterface<GroupCase> {};

// Unlike the plain shot, the rainbow is removed even when nothing goes with it, so one report is
// expected in every case, with the rainbow at its head.
TEST_P(RainbowTest, RemovesTheRainbowWithItsNeighboursAndTheirGroups) {
    const GroupCase& c = GetParam();
    draw(c.rows);
    const auto result = land(c.row, c.col, c.shot);

    EXPECT_EQ(cellsOf(result.eliminateBalls), c.removed);
    EXPECT_THAT(result.eliminateBalls, SizeIs(c.removed.size())) << "a bubble listed twice";
    ASSERT_THAT(eliminated, SizeIs(1));
    EXPECT_EQ(eliminated[0].bubbles.front(), shot);
}

// In ANeighbourWithItsGroup the rainbow at (2, 2) touches b at (1, 2) and r at (1, 3); the r
// brings (1, 4) and (1, 5) along, while y at (1, 1) is not touched and stays. The vine core
// differs from the plain shot's rule: there rc joins the group, here it does not. The two bat
// cases share a board and differ by the y suffix alone, which decides whether (3, 1) and (3, 2) go
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, RainbowTest,
    ::testing::Values(
        GroupCase{"LonePlainNeighbours", {"r b"}, 2, 1, "145", {{2, 1}, {1, 1}, {1, 2}}},
        GroupCase{
            "ANeighbourWithItsGroup", {"y b r r r"}, 2, 2, "145", {{2, 2}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},
        GroupCase{"TwoNeighboursOfOneGroupListItOnce", {"r r . ."}, 2, 1, "145", {{2, 1}, {1, 1}, {1, 2}}},
        GroupCase{"FogLineBlastAndFrozenStayAlone", {"107 112", ". rf"}, 2, 1, "145", {{2, 1}}},
        GroupCase{"AFrozenMemberEndsTheGroup", {"r rf r"}, 2, 1, "145", {{2, 1}, {1, 1}}},
        GroupCase{"AVineMemberEndsTheGroup", {"r rv r"}, 2, 1, "145", {{2, 1}, {1, 1}}},
        GroupCase{"AVineCoreIsNoGroupMember", {"r r rc"}, 2, 1, "145", {{2, 1}, {1, 1}, {1, 2}}},
        GroupCase{"AVineRainbowGoesAlone", {"r r"}, 2, 1, "145v", {{2, 1}}},
        GroupCase{"AFlyingBatHasNoGroup", {"145 b", "118y", "r r"}, 1, 1, "145", {{1, 1}, {1, 2}, {2, 1}}},
        GroupCase{"AHangingBatHasItsGroup",
                  {"145 b", "118", "r r"},
                  1,
                  1,
                  "145",
                  {{1, 1}, {1, 2}, {2, 1}, {3, 1}, {3, 2}}},
        GroupCase{"ABossIsListedWithoutGroup", {"r 139 ."}, 2, 2, "145", {{2, 2}, {1, 2}}}),
    [](const auto& test) { return std::string(test.param.name); });

// A boss at (3, 3) with its six part cells; the rainbow lands at (5, 2), below-left of them, next to a
// blue bubble at (5, 3).
class RainbowBossTest : public EliminateLogicTest {
  protected:
    // Drawing the tokens does not tie them together for the test, so each part is linked by hand
    // in both directions: _father leads from the part to the boss, _sons from the boss to its
    // parts. The links must stand before the rainbow lands.
    void boss(const std::string& token) {
        draw({".", ". 144 144", ". 144 " + token + " 144", ". 144 144", ". . b"});
        auto b = board.getDataAt(3, 3);
        const std::vector<std::pair<int, int>> parts{{2, 2}, {2, 3}, {3, 4}, {4, 3}, {4, 2}, {3, 2}};
        for (const auto& [row, col] : parts) {
            auto part = board.getDataAt(row, col);
            ASSERT_TRUE(part);
            part->_father = b;
            b->_sons.push_back(part);
        }
    }
};

// The rainbow at (5, 2) touches the part at (4, 2) but not the boss at (3, 3). It takes colour 1
// by way of _father, and neither part nor boss shows up in the result; the b at (5, 3) goes as a
// usual neighbour.
TEST_F(RainbowBossTest, APartCellOfAnAwakeBossLendsTheBossColourAndIsNotListed) {
    boss("139");
    const auto result = land(5, 2, "145");
    EXPECT_EQ(shot->_color, 1);
    EXPECT_EQ(cellsOf(result.eliminateBalls), (CellSet{{5, 2}, {5, 3}}));
}

// Same board with another boss token: the shot's colour stays 0, while the b at (5, 3) is removed
// just the same.
TEST_F(RainbowBossTest, APartCellOfASleepingBossIsPassedOver) {
    boss("138");
    const auto result = land(5, 2, "145");
    EXPECT_EQ(shot->_color, 0);
    EXPECT_EQ(cellsOf(result.eliminateBalls), (CellSet{{5, 2}, {5, 3}}));
}

// A boss at the board's top with one part cell: which of the two the rainbow meets first decides.
TEST_F(EliminateLogicTest, AnEarlierPartCellKeepsItsBossFromBeingListed) {
    // The tokens of (1, 2), met first, and of (1, 3).
    struct Order {
        const char* first;
        const char* second;
        CellSet removed;
    };
    // The rainbow at (2, 2) meets (1, 2) before (1, 3). With the part first, the boss counts as
    // dealt with and the rainbow goes alone; with the boss first, the boss is listed and the part
    // is not. The colour is lent in both orders.
    for (const Order& order : {Order{"144", "139", {{2, 2}}}, Order{"139", "144", {{2, 2}, {1, 2}}}}) {
        SCOPED_TRACE(order.first);
        // Both orders run in one fixture, so the bubbles and reports of the first round are
        // cleared away before the second board is drawn.
        board.clear();
        eliminated.clear();
        draw({std::string(". ") + order.first + " " + order.second});
        // The boss is the 139 token: column 2 when it comes first, otherwise column 3, and the
        // part takes the other column.
        auto b = board.getDataAt(1, std::string(order.first) == "139" ? 2 : 3);
        auto part = board.getDataAt(1, std::string(order.first) == "139" ? 3 : 2);
        part->_father = b;
        b->_sons.push_back(part);
        const auto result = land(2, 2, "145");
        EXPECT_EQ(cellsOf(result.eliminateBalls), order.removed);
        EXPECT_EQ(shot->_color, 1);
    }
}

// ---- Lava ----

class LavaTest : public EliminateLogicTest {
  protected:
    // The cells that hold lava after the rule, the lava ball's own cell excluded.
    CellSet lavaCells() const {
        CellSet cells;
        for (int row = 1; row <= board._total_row; ++row) {
            for (int col = 1; col <= board.getColumnNumAt(row); ++col) {
                // An empty cell gives null, so the pointer is tested before the type. Type 24
                // marks a lava bubble, and the ball that landed matches it as well, hence the
                // comparison with shot.
                if (auto b = board.getDataAt(row, col); b && b->_type == 24 && b != shot) {
                    cells.insert({row, col});
                }
            }
        }
        return cells;
    }
    // The plain picks are random, so tests cannot name the exact cells; they count how many of the
    // picks fall within a group of allowed ones.
    int countIn(const CellSet& cells, const CellSet& among) const {
        int n = 0;
        for (const auto& cell : cells) {
            n += among.count(cell) ? 1 : 0;
        }
        return n;
    }
};

// The lava ball at (2, 2) has the neighbours (1, 2) (1, 3) (2, 3) (3, 3) (3, 2) (2, 1).
TEST_F(LavaTest, TwoOthersAndOneRandomPlainNeighbourTurnIntoLava) {
    // Three neighbours are picked. The 118 and the 107 are both taken, which leaves one pick among
    // the four r bubbles. The returned lists stay empty because lava works through the drop
    // report: the ball first, then the three picks, four entries in all.
    draw({". 118 107", "r . r", ". r r"});
    const auto result = land(2, 2, "148");

    EXPECT_THAT(result.eliminateBalls, IsEmpty());
    EXPECT_THAT(eliminated, IsEmpty());
    const CellSet lava = lavaCells();
    EXPECT_EQ(countIn(lava, {{1, 2}, {1, 3}}), 2);
    EXPECT_EQ(countIn(lava, {{2, 1}, {2, 3}, {3, 2}, {3, 3}}), 1);
    ASSERT_THAT(dropped, SizeIs(1));
    EXPECT_EQ(dropped[0].currentTarget, shot.get());
    ASSERT_THAT(dropped[0].bubbles, SizeIs(4));
    EXPECT_EQ(dropped[0].bubbles.front(), shot);
    EXPECT_EQ(cellsOf({dropped[0].bubbles.begin() + 1, dropped[0].bubbles.end()}), lava);
    EXPECT_EQ(sounds, (std::vector<std::string>{std::string(g_name_music_item_frozen)}));
}

// The line blast uses up one of the three picks but keeps its type 3, both in the list and on the
// board, so two r bubbles are left to turn. It stands last in the list: ball, two lava, blast.
TEST_F(LavaTest, ALineBlastFallsUnchangedAndTwoPlainNeighboursTurn) {
    draw({". 112 r", "r . r", ". r r"});
    land(2, 2, "148");

    const CellSet lava = lavaCells();
    EXPECT_THAT(lava, SizeIs(2));
    EXPECT_EQ(countIn(lava, {{1, 3}, {2, 1}, {2, 3}, {3, 2}, {3, 3}}), 2);
    ASSERT_THAT(dropped, SizeIs(1));
    ASSERT_THAT(dropped[0].bubbles, SizeIs(4));
    EXPECT_EQ(dropped[0].bubbles.back()->_type, 3);
    EXPECT_EQ(board.getDataAt(1, 2)->_type, 3);
}

// All six neighbours are of kinds that are passed over, so the report still goes out but holds the
// ball alone.
TEST_F(LavaTest, NeighboursOfTheRevolvingToPropKindsAreNeverPicked) {
    draw({". 131 133", "137 . 144", ". 145 149"});
    land(2, 2, "148");
    EXPECT_THAT(lavaCells(), IsEmpty());
    ASSERT_THAT(dropped, SizeIs(1));
    EXPECT_EQ(dropped[0].bubbles, BubbleList{shot});
}

// Two picks come from the first ring and the third from the second. The r at (1, 4) lies one ring
// further out and stays, since the need of three is filled by then.
TEST_F(LavaTest, TooFewNeighboursReachIntoTheNextRing) {
    // (1, 1) and (1, 2) touch the lava ball at (2, 1); the ring behind them holds (1, 3).
    draw({"r r r r"});
    land(2, 1, "148");
    EXPECT_EQ(lavaCells(), (CellSet{{1, 1}, {1, 2}, {1, 3}}));
}

// A group smaller than what is still needed is taken whole in the order its bubbles were found, with no
// draw: only the group that fills the need is drawn from at random.
class LavaWholeGroupTest : public LavaTest, public ::testing::WithParamInterface<std::uint64_t> {};

// The same order has to come out for each seed; a shuffle of a group that is taken whole would
// show up under some of them.
TEST_P(LavaWholeGroupTest, AGroupTooSmallToFillTheNeedKeepsItsOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int row;
        int col;
        std::vector<std::pair<int, int>> firstPicks;
    };
    const std::vector<Case> cases = {
        {"two others before one plain", {". 118 107", "r . r", ". r r"}, 2, 2, {{1, 2}, {1, 3}}},
        {"two plain of the first ring before the next", {"r r r r"}, 2, 1, {{1, 1}, {1, 2}, {1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.clear();
        dropped.clear();
        // Seeded anew for each case, so the draws of the first case do not shift those of the
        // second.
        random.setSeed(GetParam());
        draw(c.rows);
        land(c.row, c.col, "148");
        ASSERT_THAT(dropped, SizeIs(1));
        const BubbleList& list = dropped[0].bubbles;
        // Entry 0 is the lava ball, so pick i sits at i + 1. Two expected picks read up to index 2
        // and need three entries, hence the strict comparison.
        ASSERT_GT(list.size(), c.firstPicks.size());
        for (std::size_t i = 0; i < c.firstPicks.size(); ++i) {
            EXPECT_EQ(std::make_pair(list[i + 1]->_row, list[i + 1]->_col), c.firstPicks[i]) << "pick " << i;
        }
    }
}

// The upper end of Range is exclusive: the seeds run from 1 to 12.
INSTANTIATE_TEST_SUITE_P(Seeds, LavaWholeGroupTest, ::testing::Range<std::uint64_t>(1, 13));

// The frozen 118 and the 107 are the two others and both get picked, so the result does not hang
// on the random draw.
TEST_F(LavaTest, AFrozenPickHoldsTheIceBack) {
    draw({". 118f 107", "r . r"});
    land(2, 2, "148");
    EXPECT_EQ(lavaIce, 1);
}

// The bubble that stood at (1, 2) is reported as eliminated, with the lava ball as target, while
// its cell already holds a lava bubble of type 24.
TEST_F(LavaTest, AVineCorePickLeavesByTheEliminationRoad) {
    draw({". 113c 113", "113 . r"});
    land(2, 2, "148");
    ASSERT_THAT(eliminated, SizeIs(1));
    EXPECT_EQ(eliminated[0].currentTarget, shot.get());
    EXPECT_EQ(cellsOf(eliminated[0].bubbles), (CellSet{{1, 2}}));
    EXPECT_EQ(board.getDataAt(1, 2)->_type, 24);
}

TEST_F(LavaTest, ALavaBallInAVineCellRefillsItsCellAndFallsAloneAtOnce) {
    draw({". r r", "r . r", ". r r"});
    // Placed as a probe, which records its drops, and not through land(): the vine flag has to be
    // set before the rule runs.
    shot = probe(148, 2, 2);
    shot->_isvine = true;
    auto* lava = static_cast<FallingProbe*>(shot.get());
    // Counted before the call, so that the one picture added by the rule can be told from those
    // the bubble already had.
    const std::size_t pictures = shot->_view->getChildrenCount();
    logic.eliminate(shot);

    ASSERT_THAT(created, SizeIs(1));
    EXPECT_EQ(created[0].id, BubbleId::VineFillBubble);
    const auto cell = board.getDataAt(2, 2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->_type, 39);
    EXPECT_EQ(vined, std::vector<Bubble*>{cell.get()});
    ASSERT_THAT(lava->drops, SizeIs(1));
    EXPECT_FALSE(lava->drops[0]);
    EXPECT_EQ(shot->_view->getChildrenCount(), pictures + 1) << "the frozen look";
    // Six r bubbles surround the ball, yet none turns: in a vine cell the ball does not spread.
    EXPECT_THAT(lavaCells(), IsEmpty());
    ASSERT_THAT(dropped, SizeIs(1));
    EXPECT_EQ(dropped[0].bubbles, BubbleList{shot});
}

// The ball has just three neighbours, so all of them are picked whatever the random draw. The
// branch leaves by its own drop and its cell is refilled with type 39, so the report holds the
// ball and the two 113 bubbles.
TEST_F(LavaTest, AVineBranchPickFallsAtOnceAndLeavesAnEmptyVineCell) {
    draw({". . .", "113 . 113"});
    auto branch = probe(113, 1, 2);
    branch->_isvine = true;
    land(2, 2, "148");

    EXPECT_EQ(board.getDataAt(1, 2)->_type, 39);
    EXPECT_THAT(branch->drops, SizeIs(1));
    ASSERT_THAT(dropped, SizeIs(1));
    EXPECT_EQ(cellsOf(dropped[0].bubbles), (CellSet{{2, 2}, {2, 1}, {2, 3}})) << "the branch is not listed";
}

}  // namespace

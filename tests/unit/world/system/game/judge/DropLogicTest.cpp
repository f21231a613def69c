// The drop rules: what falls once bubbles are eliminated or forced down, the roots, the fast search of the
// classic and endless modes, forced entries that left their cells, and empty passes.
#include "world/system/game/judge/DropLogic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/unit/world/system/game/judge/RuleBoard.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

constexpr int kClassic = 1;
constexpr int kRelease = 2;
constexpr int kSave = 3;
constexpr int kEndless = 5;

class DropLogicTest : public RuleBoardTest {
  protected:
    // Binds the rule, then eliminates the bubbles of `cells` (taken off the board first, as the turn
    // driver does) and runs one pass.
    BubbleList dropAfter(int sceneType, const CellSet& cells, const BubbleList* forced = nullptr) {
        logic.init(&board, sceneType);
        for (const auto& [row, col] : cells) {
            auto bubble = board.getDataAt(row, col);
            EXPECT_TRUE(bubble) << row << "," << col;
            eliminatedList.push_back(bubble);
            board.setDataAt(row, col, nullptr);
        }
        return logic.drop(&eliminatedList, forced);
    }

    DropLogic logic;
    BubbleList eliminatedList;
};

struct DropCase {
    const char* name;
    int sceneType;
    std::vector<std::string> rows;
    CellSet eliminated;
    CellSet falls;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DropCaseTest : public DropLogicTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropCaseTest, DropsWhatNoLongerHangs) {
    const DropCase& c = GetParam();
    draw(c.rows);
    const BubbleList result = dropAfter(c.sceneType, c.eliminated);

    EXPECT_EQ(cellsOf(result), c.falls);
    EXPECT_THAT(result, SizeIs(c.falls.size()));
    for (const auto& bubble : result) {
        EXPECT_EQ(bubble->_state, Bubble::State::fall);
    }
}

// Row 2 is shifted right: (2, 1) hangs from (1, 1) and (1, 2); (3, 1) and (3, 2) hang from (2, 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, DropCaseTest,
    ::testing::Values(
        DropCase{
            "AGroupHangingThroughOneBubbleFalls", kSave, {"r . .", "b", "g g"}, {{2, 1}}, {{3, 1}, {3, 2}}},
        DropCase{"AGroupTouchingRowOneElsewhereStays", kSave, {"r . b", "b b", "g g"}, {{2, 1}}, {}},
        DropCase{"RowOneHoldsByItself", kSave, {"r r r"}, {{1, 2}}, {}},
        DropCase{"ARootHoldsItsGroup", kSave, {"r", "b", "g 137"}, {{2, 1}}, {}},
        DropCase{"AnEliminatedRootHoldsNothing", kSave, {"r", "b", "g 137"}, {{2, 1}, {3, 2}}, {{3, 1}}},
        DropCase{"FrozenAndVineBubblesCarrySupport", kSave, {"r . b", "b bf", "gv g"}, {{2, 1}}, {}},
        DropCase{"TheReleaseBoardHangsOnlyOnRowOneOrARoot", kRelease, {".", "b 137", "g g"}, {{2, 1}}, {}},
        // Rows 3 to 6 in column 1 form a chain cut off from row 1; (7, 1) is eliminated, (8, 1) hangs on it.
        DropCase{"FastModeKeepsAnIslandReachingFourRowsAboveTheTopmostRemoved",
                 kClassic,
                 {".", ".", "b", "b", "b", "b", "r", "g"},
                 {{7, 1}},
                 {{8, 1}}},
        DropCase{"TheEndlessModeSearchesFastToo",
                 kEndless,
                 {".", ".", "b", "b", "b", "b", "r", "g"},
                 {{7, 1}},
                 {{8, 1}}},
        DropCase{"TheSameIslandFallsInTheOtherModes",
                 kSave,
                 {".", ".", "b", "b", "b", "b", "r", "g"},
                 {{7, 1}},
                 {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {8, 1}}},
        DropCase{"FastModeDropsAnIslandEndingBelowTheLimitRow",
                 kClassic,
                 {".", ".", ".", "b", "b", "b", "r"},
                 {{7, 1}},
                 {{4, 1}, {5, 1}, {6, 1}}},
        DropCase{"FastModeNearTheTopSearchesToRowOne",
                 kClassic,
                 {".", "b", "b", "b", "r"},
                 {{5, 1}},
                 {{2, 1}, {3, 1}, {4, 1}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DropLogicTest, ABubbleMadeAfterBindingIsNoRoot) {
    draw({"r", "b", "g"});
    logic.init(&board, kSave);
    put(3, 2, "137");
    eliminatedList.push_back(board.getDataAt(2, 1));
    board.setDataAt(2, 1, nullptr);
    EXPECT_EQ(cellsOf(logic.drop(&eliminatedList, nullptr)), (CellSet{{3, 1}, {3, 2}}));
}

TEST_F(DropLogicTest, ForcedBubblesInTheirCellsComeFirstAndJoinTheEliminatedSet) {
    draw({"r . .", "b", "g g"});
    const auto forced = board.getDataAt(2, 1);
    const BubbleList forcedList{forced};
    const BubbleList result = dropAfter(kSave, {}, &forcedList);

    ASSERT_THAT(result, SizeIs(3));
    EXPECT_EQ(result.front(), forced);
    EXPECT_EQ(cellsOf({result.begin() + 1, result.end()}), (CellSet{{3, 1}, {3, 2}}));
    EXPECT_THAT(eliminatedList, ElementsAre(forced));
}

TEST_F(DropLogicTest, AForcedEntryOffItsCellIsNotReturnedButItsNeighboursAreLookedAt) {
    draw({"r . .", "b", "g g"});
    // A bare cell record, as the revolving bubbles send for the cells they empty.
    auto record = Bubble::create(0, 0);
    record->_row = 2;
    record->_col = 1;
    board.setDataAt(2, 1, nullptr);
    const BubbleList forcedList{record};
    EXPECT_EQ(cellsOf(dropAfter(kSave, {}, &forcedList)), (CellSet{{3, 1}, {3, 2}}));
}

TEST_F(DropLogicTest, AForcedBubbleReplacedInItsCellIsNotReturnedAndItsSuccessorHolds) {
    draw({"r . .", "b", "g g"});
    const BubbleList forcedList{board.getDataAt(2, 1)};
    put(2, 1, "148");
    EXPECT_THAT(dropAfter(kSave, {}, &forcedList), IsEmpty());
}

// A result handed back holds no bubble, and the next pass's result (made in its room) holds only its own;
// a pass while a result is still out leaves that result as it was.
TEST_F(DropLogicTest, AResultHandedBackKeepsNoBubbleAndANestedPassLeavesTheOuterOne) {
    draw({"r . . . g", "b . . b", "g g . g g"});
    BubbleList first = dropAfter(kSave, {{2, 1}});
    ASSERT_EQ(cellsOf(first), (CellSet{{3, 1}, {3, 2}}));
    const platform::RefPtr<Bubble> fell = first.front();
    const std::uint32_t held = fell->referenceCount();
    logic.keepRoom(std::move(first));
    EXPECT_EQ(fell->referenceCount(), held - 1) << "the kept room lets the bubble go";

    eliminatedList.clear();
    BubbleList outer = dropAfter(kSave, {{2, 4}});
    const CellSet outerCells = cellsOf(outer);
    EXPECT_EQ(outerCells, (CellSet{{3, 4}, {3, 5}}));
    eliminatedList.clear();
    const BubbleList nested = logic.drop(&eliminatedList, nullptr);
    EXPECT_THAT(nested, IsEmpty());
    EXPECT_EQ(cellsOf(outer), outerCells);
}

TEST_F(DropLogicTest, AnEmptyPassDropsNothing) {
    draw({"r . .", "b", "g g"});
    logic.init(&board, kClassic);
    EXPECT_THAT(logic.drop(nullptr, nullptr), IsEmpty());
    BubbleList none;
    EXPECT_THAT(logic.drop(&none, &none), IsEmpty());
}

TEST_F(DropLogicTest, AClearedRuleDropsNothing) {
    draw({"r . .", "b", "g g"});
    logic.init(&board, kSave);
    logic.clear();
    EXPECT_THAT(logic._rootList, IsEmpty());
    BubbleList gone{board.getDataAt(2, 1)};
    EXPECT_THAT(logic.drop(&gone, nullptr), IsEmpty());
}

}  // namespace

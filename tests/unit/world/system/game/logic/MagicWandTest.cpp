// The magic wand's selection: the kinds it refuses, the automatic pick and when it greys the Use button,
// what a pick marks, the tutorial's fixed cell, and the use and the cancel that end it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "config/GameNumbers.h"
#include "platform/scene/LayerColor.h"
#include "tests/unit/world/system/game/trigger/SpecialShotFixture.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/utils/GAME_DATA_INFO.h"

using ::testing::UnorderedElementsAreArray;

namespace {

// These are bubble-table ids, used beside the special:: ids. Fog, bat and plain red share one
// colour, so a test can tell a pick by colour from a rule about the kind.
constexpr int kFogRed = 107;
constexpr int kLineClear = 112;
constexpr int kScream = 115;
constexpr int kBatRed = 118;
constexpr int kExtraMoves = 124;
constexpr int kChangeRed = 126;

// Drives the wand through the events the game dispatches: openWand and touch make a selection,
// finish ends it, and marked() reads what driver_ holds in between.
class MagicWandTest : public SpecialShotFixture {
  protected:
    void SetUp() override {
        SpecialShotFixture::SetUp();
        // The global game data is set up again before each test and once more in TearDown, so a
        // stock written here does not reach the next test. It must come before propSum is written.
        initGameDataInfo();
        // Counts every button-state event without looking at its payload, so greyed is a number of
        // events and not a state.
        events_->addEventListener(g_name_event_ui_setButtonState,
                                  [this](const platform::Value&) { ++greyed; });
        // With two in stock, spending one (1 left) and spending nothing (2 left) can be told apart
        // without emptying the stock.
        wandStock().propSum = 2;
    }
    void TearDown() override {
        initGameDataInfo();
        SpecialShotFixture::TearDown();
    }
    // Returns a reference into the global list, so a write changes the stock itself. The list must
    // hold a PropId::Magic entry, as the search result is dereferenced directly.
    static PropInfo& wandStock() {
        auto& stock = GAME_DATA_INFO.propInfos_t.value;
        return *std::find_if(stock.begin(), stock.end(),
                             [](const PropInfo& p) { return p.propType == PropId::Magic; });
    }
    // Sends isAuto and no position, which leaves the choice of bubble to the wand.
    void openWand() {
        events_->dispatchEvent(
            platform::Value::record({{"name", g_name_event_prop_findAllKindBubble}, {"isAuto", true}}));
    }
    // The same event as openWand, but with the world position of the cell in place of isAuto.
    // scene_ must already exist for the conversion.
    void touch(int row, int col) {
        const platform::Vec2 at = BattleGeometry::cellWorldPosition(*scene_, row, col);
        events_->dispatchEvent(
            platform::Value::record({{"name", g_name_event_prop_findAllKindBubble},
                                     {"pos", platform::Value::record({{"x", at.x}, {"y", at.y}})}}));
    }
    // One event ends the selection both ways: isUse true changes the marked bubbles, false gives
    // them up.
    void finish(bool use) {
        events_->dispatchEvent(
            platform::Value::record({{"name", g_name_event_prop_setIsUseMagicBubble}, {"isUse", use}}));
    }
    // No selection and an empty selection both come back as an empty list. Tests that must tell
    // them apart read _bubbleList directly.
    BubbleList marked() const { return driver_->_bubbleList.value_or(BubbleList{}); }
    // Looks the bubbles up at the moment of the call, so after a cell changes the same coordinates
    // give a different bubble.
    BubbleList cells(std::initializer_list<std::pair<int, int>> list) const {
        BubbleList out;
        for (auto [r, c] : list) {
            out.push_back(at(r, c));
        }
        return out;
    }
    int greyed = 0;
};

}  // namespace

TEST_F(MagicWandTest, TheWandRefusesExtraMovesLineClearScreamAnimalsGhostBossAndFiller) {
    // Ten of the 45 types are refused: 3, 6, 10 and the seven from 14 to 20.
    for (int type = 1; type <= 45; ++type) {
        const bool refused = type == 3 || type == 6 || type == 10 || (type >= 14 && type <= 20);
        EXPECT_EQ(GameController::magicRefuses(type), refused) << type;
    }
}

TEST_F(MagicWandTest, APlainPickMarksEveryBubbleOfItsColourButFogAndAFrozenPickEveryFrozenOne) {
    start({{9, 1, special::kRed},
           {9, 2, special::kBlue},
           {8, 1, kBatRed},
           {8, 2, kFogRed},
           {7, 1, special::kRed},
           {7, 2, special::kBlue}});
    // One red and one blue are frozen, so a pick by colour and a pick by frozen state give
    // different lists. (7, 1) belongs to both.
    at(7, 1)->_isfreeze = true;
    at(7, 2)->_isfreeze = true;
    touch(9, 1);
    EXPECT_THAT(marked(), UnorderedElementsAreArray(cells({{9, 1}, {8, 1}, {7, 1}})))
        << "frozen red included";
    EXPECT_TRUE(at(9, 1)->_mgani);
    EXPECT_FALSE(at(8, 2)->_mgani) << "fog is never marked";

    // (7, 2) is blue, yet the unfrozen blue at (9, 2) stays out: on a frozen bubble the state
    // decides, not the colour.
    touch(7, 2);
    EXPECT_THAT(marked(), UnorderedElementsAreArray(cells({{7, 1}, {7, 2}}))) << "every frozen bubble";
    EXPECT_FALSE(at(9, 1)->_mgani) << "the earlier marks are off";
}

TEST_F(MagicWandTest, ATouchOnARefusedKindOrAnEmptyCellKeepsTheSelection) {
    start({{9, 1, special::kRed},
           {9, 2, special::kBlue},
           {9, 3, kExtraMoves},
           {9, 4, kLineClear},
           {9, 5, kScream},
           {9, 6, special::kGhost},
           {8, 1, special::kMouse}});
    touch(9, 1);
    const BubbleList before = marked();
    // Without this check the loop could pass by comparing one empty list with another.
    ASSERT_FALSE(before.empty());
    // Five refused kinds, then (5, 5), where no bubble was placed.
    for (auto [row, col] : {std::pair{9, 3}, {9, 4}, {9, 5}, {9, 6}, {8, 1}, {5, 5}}) {
        touch(row, col);
        EXPECT_EQ(marked(), before) << row << "," << col;
    }
}

TEST_F(MagicWandTest, WithOneColourLeftOnlyASpecialKindCanBePickedElseUseGreys) {
    struct Case {
        const char* name;
        std::vector<SpecialCell> cells;
        int greyed;
        bool picked;
    };
    const std::vector<Case> cases = {
        {"no colour on the board", {{9, 1, special::kGhost}}, 1, false},
        {"one colour, plain, bat and colour change only",
         {{9, 1, special::kRed}, {9, 2, kBatRed}, {9, 3, kChangeRed}},
         1,
         false},
        {"one colour and a line clear (refused): nothing to pick",
         {{9, 1, special::kRed}, {9, 2, kLineClear}},
         1,
         false},
        {"two colours", {{9, 1, special::kRed}, {9, 2, special::kBlue}}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so driver and board are emptied and the eleven columns set
        // again before start lays the next cells.
        driver_->clear();
        map_.clear();
        map_._total_col = 11;
        greyed = 0;
        start(c.cells);
        openWand();
        EXPECT_EQ(greyed, c.greyed);
        EXPECT_EQ(driver_->_bubbleList.has_value(), c.picked);
    }
    // One colour left: touching a plain bubble does nothing.
    touch(9, 1);
    driver_->clear();
    map_.clear();
    map_._total_col = 11;
    start({{9, 1, special::kRed}, {9, 2, kBatRed}});
    // No wand was opened on this board, so a value in _bubbleList could come from this touch
    // alone.
    touch(9, 1);
    EXPECT_FALSE(driver_->_bubbleList);
}

TEST_F(MagicWandTest, TheTutorialsWandTakesItsFixedCellIgnoresTouchesAndSpendsNothing) {
    start({{9, 1, special::kRed}, {9, 2, special::kBlue}, {8, 4, special::kBlue}, {8, 1, special::kRed}});
    // This flag marks the wand as handed over by the tutorial. The same openWand event then takes
    // the fixed cell and a later touch is ignored.
    launcher_._isPropTech = true;
    openWand();
    ASSERT_EQ(map_._total_row, 9);
    EXPECT_THAT(marked(), UnorderedElementsAreArray(cells({{9, 2}, {8, 4}}))) << "the blue of (8, 4)";
    touch(9, 1);
    EXPECT_THAT(marked(), UnorderedElementsAreArray(cells({{9, 2}, {8, 4}})));
    finish(true);
    EXPECT_EQ(wandStock().propSum, 2);
    EXPECT_FALSE(launcher_._isPropTech);
    EXPECT_NE(at(8, 4)->_color, 3) << "the blue bubbles changed";

    // The fixed cell empty: the wand picks as one from the stock does, so the lesson's Use has something
    // to change, and it still spends nothing.
    driver_->clear();
    map_.clear();
    map_._total_col = 11;
    greyed = 0;
    start({{9, 1, special::kRed}, {9, 2, special::kBlue}});
    launcher_._isPropTech = true;
    openWand();
    EXPECT_EQ(greyed, 0);
    // Which colour gets picked is left open; the lesson needs just a selection that is not empty.
    ASSERT_TRUE(driver_->_bubbleList);
    EXPECT_FALSE(driver_->_bubbleList->empty());
    finish(true);
    EXPECT_EQ(wandStock().propSum, 2);
    EXPECT_TRUE(launcher_._enableShoot);
    EXPECT_FALSE(launcher_._isPropTech);

    // Given up (Cancel when Use has nothing to act on), the hand-over ends too: the next shot is a plain
    // one, not a free prop.
    driver_->clear();
    map_.clear();
    map_._total_col = 11;
    start({{9, 1, special::kRed}, {9, 2, special::kBlue}, {8, 4, special::kBlue}});
    launcher_._isPropTech = true;
    openWand();
    finish(false);
    EXPECT_FALSE(launcher_._isPropTech);
    EXPECT_EQ(wandStock().propSum, 2);
}

TEST_F(MagicWandTest, CancelRestoresTheLookAndUseChangesTheMarkedBubblesAndSpendsOneWand) {
    start({{9, 1, special::kRed}, {9, 2, special::kBlue}, {8, 1, special::kRed}});
    // Cancel runs first because it must leave the board as it was for the second pass; use changes
    // the colours. The stock is 2 after the first pass and 1 after the second.
    for (const bool use : {false, true}) {
        SCOPED_TRACE(use ? "use" : "cancel");
        // The dimming layer is added by hand under the name that finish is expected to remove.
        scene_->boardPanel()->addChild(platform::LayerColor::create(platform::Color4B{0, 0, 0, 120}), 2);
        scene_->boardPanel()->getChildren().back()->setName("_layerColor");
        // Shooting is switched off first, so _enableShoot being true below shows that finish
        // switched it back on.
        launcher_.disableShoot();
        touch(9, 1);
        const int z = at(9, 1)->_view->getLocalZOrder();
        finish(use);
        EXPECT_FALSE(driver_->_bubbleList);
        EXPECT_FALSE(at(9, 1)->_mgani);
        EXPECT_EQ(at(9, 1)->_view->getLocalZOrder(), z);
        EXPECT_EQ(scene_->boardPanel()->getChildByName("_layerColor"), nullptr) << "the dimming is gone";
        EXPECT_TRUE(launcher_._enableShoot);
        EXPECT_EQ(wandStock().propSum, use ? 1 : 2);
        if (use) {
            EXPECT_NE(at(9, 1)->_color, 1);
            EXPECT_EQ(at(9, 1)->_color, at(8, 1)->_color) << "the kind changed together";
        }
    }
}

TEST_F(MagicWandTest, ABubbleWhoseCellChangesLeavesTheSelection) {
    start({{9, 1, special::kRed}, {9, 2, special::kBlue}, {8, 1, special::kRed}});
    touch(9, 1);
    ASSERT_EQ(marked().size(), 2u);
    // The reference keeps the replaced bubble alive, so its mark can still be read once the cell
    // holds another one.
    const platform::RefPtr<Bubble> leaving = at(8, 1);
    driver_->createBubbleAt(8, 1, special::kBlue);
    EXPECT_THAT(marked(), UnorderedElementsAreArray(cells({{9, 1}})));
    EXPECT_FALSE(leaving->_mgani);
}

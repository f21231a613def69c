// The bat through the turn driver on a small classic board: a bat that loses its hold flies to a free cell
// next to bubbles and hangs there, a frozen one pops, a shot landing in its destination sends it elsewhere,
// and at a win it is sent off the screen once.
#include "world/system/game/trigger/BatTrigger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/constName.h"
#include "platform/anim/ArmatureDataManager.h"
#include "resList.h"
#include "tests/unit/world/system/game/trigger/ShotBoardFixture.h"
#include "world/system/game/bubble/BatBubble.h"

namespace {

// Ids of this kind go to shoot() and BulletFactory::createById(); they are not colour numbers. The
// shot made from 102 is later checked to have _color 2.
constexpr int kRed = 101;
constexpr int kYellow = 102;
// Frames enough for the longest flight (2 s).
constexpr int kFlightFrames = 150;

// Reds along the left of row 1 that the shot at (1, 5) clears, stones on the right that stay.
const std::string kRow1 = "r r r r . 113 113 113 113 113 113";
// Fills columns 6 to 10 of row 2, which has ten cells, so a case writes just columns 1 to 5 in
// front of it.
const std::string kRow2Stones = "113 113 113 113 113";

class BatTriggerTest : public ShotBoardFixture {
  protected:
    // Every cell next to (row, col) that holds a bubble standing in place.
    int standingNeighbours(int row, int col) {
        int n = 0;
        map_.getHelper().forEachNeighboor(row, col, [&](int r, int c, int) {
            // isLegal() comes first so that at() is not asked about a neighbour beyond the edge,
            // and the null test guards the read of _state. Bubbles in another state, such as one
            // that is disappearing, do not count as a hold.
            if (map_.isLegal(r, c) && at(r, c) && at(r, c)->_state == Bubble::State::normal) {
                ++n;
            }
        });
        return n;
    }
    // Compares the bubble itself, not its kind: once another bubble or nothing holds the cell that
    // _row and _col name, the answer is false, even though the bubble still carries those numbers.
    bool standsInItsCell(const platform::RefPtr<Bubble>& bubble) const {
        return at(bubble->_row, bubble->_col) == bubble;
    }
    // The bat's shipped armature, so its movements play.
    static void loadBatArt() {
        // The tests that watch movements call this before start(), so the armature is registered
        // by the time the board's bats are made.
        std::ifstream in(boardSourceRoot() / "res/Battle/Animation/02_bat_Animation.ExportJson");
        std::stringstream text;
        text << in.rdbuf();
        platform::ArmatureDataManager::instance().addArmatureFileText(
            "Battle/Animation/02_bat_Animation.ExportJson", text.str());
    }
    // A yellow shot landing at (1, 5) beside the red at (1, 4), which matches nothing: the movements the
    // bat at (2, 4) plays over the next second, each change once.
    std::vector<std::string> movementsAfterAShotBeside(const std::string& bat) {
        // Three free cells put the bat at (2, 4), which touches the landing cell (1, 5) from
        // below, since row 2 is shifted half a cell to the right.
        start({kRow1, ". . . " + bat + " . " + kRow2Stones});
        auto* kind = dynamic_cast<BatBubble*>(at(2, 4).get());
        EXPECT_NE(kind, nullptr);
        // A gtest ASSERT works only in functions returning void, so a missing bat or missing art
        // is reported here and an empty list returned. The callers stop on that empty list with
        // ASSERT_FALSE.
        if (kind == nullptr || !kind->_initAnim || kind->_initAnim->isEmpty()) {
            ADD_FAILURE() << "the bat has no art";
            return {};
        }
        const platform::RefPtr<Bullet> bullet = BulletFactory::createById(kYellow);
        bullet->_newRow = 1;
        bullet->_newCol = 5;
        bullet->_currentRadian = std::numbers::pi / 2;
        // The contact event is dispatched by hand, with the landing cell set on the bullet, so
        // that the first movement can be read before this function runs any frame.
        events_->dispatchEvent(
            platform::Value::record({{"name", g_name_event_controller_bulletContact},
                                     {"bullet", platform::RefPtr<platform::Ref>(bullet)},
                                     {"bubble", platform::RefPtr<platform::Ref>(at(1, 4))}}));
        // The list starts with the movement playing right after the contact and grows only when
        // the name differs from the last entry. A bat that flinches and recovers gives three
        // entries; one that keeps idling for all 60 frames gives one.
        std::vector<std::string> seen{kind->_initAnim->getAnimation()->getCurrentMovementID()};
        for (int f = 0; f < 60; ++f) {
            frames(1);
            const std::string& now = kind->_initAnim->getAnimation()->getCurrentMovementID();
            if (now != seen.back()) {
                seen.push_back(now);
            }
        }
        // The loop reads through the raw pointer, so the cell is compared with that same object
        // and not just checked for some bat.
        EXPECT_EQ(at(2, 4).get(), kind) << "the bat stays in its cell";
        return seen;
    }
};

struct RehangCase {
    const char* name;
    std::string row2;
    // Columns of row 2, counted from 1, where the case's bats stand before the shot; they must
    // agree with row2.
    std::vector<int> batCols;
};

// gtest finds this by overload and prints the case name in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const RehangCase& c, std::ostream* os) {
    *os << c.name;
}

class BatRehangTest : public BatTriggerTest, public ::testing::WithParamInterface<RehangCase> {};

TEST_P(BatRehangTest, BatsThatLoseTheirHoldFlyToDifferentFreeCellsNextToBubblesAndHangThere) {
    const RehangCase& c = GetParam();
    // Row 3 leaves columns 1 to 5 free below the bats, so there are destinations outside row 1
    // next to the stones that stay.
    start({kRow1, c.row2, ". . . . . 113 113 113 113 113 113"});
    std::vector<platform::RefPtr<Bubble>> bats;
    for (const int col : c.batCols) {
        // The bats are taken before the shot, because afterwards they are no longer found at their
        // old columns. The RefPtr keeps each one reachable wherever it goes.
        bats.push_back(at(2, col));
    }
    // The arguments are the bubble id, the landing cell and the struck cell. The shot joins the
    // four reds into a group of five at (1, 1) to (1, 5); with these gone, nothing above holds the
    // bats in columns 1 to 3.
    shoot(kRed, 1, 5, 1, 4);
    std::set<std::pair<int, int>> cells;
    for (const auto& bat : bats) {
        EXPECT_TRUE(bat->_fly) << "in flight";
        EXPECT_TRUE(standsInItsCell(bat)) << "its destination is its cell from the start";
        EXPECT_FALSE(bat->_physicsBody) << "a bat does not fall";
        cells.insert({bat->_row, bat->_col});
    }
    // The set drops duplicates, so two bats sharing a destination would make it smaller than the
    // list: three bats need three distinct pairs.
    EXPECT_EQ(cells.size(), bats.size()) << "each bat a cell of its own";
    frames(kFlightFrames);
    for (const auto& bat : bats) {
        EXPECT_FALSE(bat->_fly);
        EXPECT_TRUE(standsInItsCell(bat));
        EXPECT_GT(bat->_row, 1) << "row 1 is never a destination";
        // Another bat that has landed counts as a neighbour too, because the helper looks at the
        // state and not at the type.
        EXPECT_GT(standingNeighbours(bat->_row, bat->_col), 0) << bat->_row << "," << bat->_col;
        EXPECT_EQ(bat->_state, Bubble::State::normal);
    }
    // One flight sound for each bat, so 1 in the first case and 3 in the second.
    EXPECT_EQ(count(g_name_music_element_batflapping_fly), static_cast<int>(bats.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, BatRehangTest,
                         ::testing::Values(RehangCase{"oneBat", "120 . . . . " + kRow2Stones, {1}},
                                           RehangCase{
                                               "threeBats", "120 121 122 . . " + kRow2Stones, {1, 2, 3}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BatTriggerTest, AShotLandingBesideABatMakesItFlinchThenIdleAgain) {
    loadBatArt();
    const std::vector<std::string> seen = movementsAfterAShotBeside("120");
    ASSERT_FALSE(seen.empty());
    const auto& bat = static_cast<const BatBubble&>(*at(2, 4));
    EXPECT_EQ(seen, (std::vector<std::string>{bat.movement("Normal"), bat.movement("Hit"),
                                              bat.movement("Normal")}));
    // Spells the name out, since the check above takes both sides' wording from movement().
    // Colours count from 1 and the name table from 0, hence the minus one.
    EXPECT_EQ(bat.movement("Hit"),
              "02_BatHit_" + std::string(BatBubble::_colorName[bat._color - 1]) + "_Animation");
}

TEST_F(BatTriggerTest, AFrozenBatBesideTheLandingDoesNotFlinch) {
    loadBatArt();
    const std::vector<std::string> seen = movementsAfterAShotBeside("120f");
    ASSERT_FALSE(seen.empty());
    // A single entry means the movement did not change in any of the 60 frames watched.
    EXPECT_EQ(seen, (std::vector<std::string>{static_cast<const BatBubble&>(*at(2, 4)).movement("Normal")}));
}

TEST_F(BatTriggerTest, ABatStillFlyingToItsCellDoesNotFlinch) {
    loadBatArt();
    // The y suffix puts the bat on the board already in flight, while its cell is the one beside
    // the landing.
    const std::vector<std::string> seen = movementsAfterAShotBeside("120y");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen, (std::vector<std::string>{static_cast<const BatBubble&>(*at(2, 4)).movement("Normal")}));
}

TEST_F(BatTriggerTest, AFrozenBatThatLosesItsHoldPopsInsteadOfFlying) {
    start({kRow1, "120f . . . . " + kRow2Stones});
    const platform::RefPtr<Bubble> bat = at(2, 1);
    shoot(kRed, 1, 5, 1, 4);
    EXPECT_FALSE(standsInItsCell(bat));
    EXPECT_FALSE(bat->_fly);
    // The pop also takes the ice flag off, so _isfreeze alone cannot show that the bat went as a
    // frozen one; isiceeliminate records it.
    EXPECT_FALSE(bat->_isfreeze);
    EXPECT_TRUE(static_cast<BatBubble&>(*bat).isiceeliminate);
    EXPECT_EQ(count(g_name_music_element_batflapping_fly), 0) << "no flight";
}

TEST_F(BatTriggerTest, AShotLandingInTheCellABatFliesToStaysAndTheBatTurnsToAnotherCell) {
    start({kRow1, "120 . . . . " + kRow2Stones, ". . . . . 113 113 113 113 113 113"});
    const platform::RefPtr<Bubble> bat = at(2, 1);
    shoot(kRed, 1, 5, 1, 4);
    ASSERT_TRUE(bat->_fly);
    // Copied now, because the second shot makes the bat change its own _row and _col, and the old
    // destination is still needed for the comparison.
    const int row = bat->_row;
    const int col = bat->_col;
    // Any standing neighbour of the destination serves as the bubble the shot struck.
    std::pair<int, int> hit{0, 0};
    // Rows count from 1, so {0, 0} stands for nothing found. The walk does not stop at a match;
    // the last fitting neighbour is the one used.
    map_.getHelper().forEachNeighboor(row, col, [&](int r, int c, int) {
        if (map_.isLegal(r, c) && at(r, c) && at(r, c) != bat) {
            hit = {r, c};
        }
    });
    ASSERT_NE(hit.first, 0);
    // No other yellow is on this board, so the shot forms no group and has to remain where it
    // lands, in the cell the bat had claimed.
    shoot(kYellow, row, col, hit.first, hit.second);
    ASSERT_TRUE(at(row, col));
    EXPECT_EQ(at(row, col)->_color, 2) << "the shot stays in the cell";
    EXPECT_TRUE(standsInItsCell(bat));
    EXPECT_NE(std::make_pair(bat->_row, bat->_col), std::make_pair(row, col));
    frames(kFlightFrames);
    EXPECT_FALSE(bat->_fly);
    EXPECT_TRUE(standsInItsCell(bat));
}

TEST_F(BatTriggerTest, AtAWinABatIsSentOffOnceAndFallsWithoutItsPicture) {
    start({kRow1, "120 . . . . " + kRow2Stones});
    const platform::RefPtr<Bubble> bat = at(2, 1);
    int flights = 0;
    // Registered before the first pass() so that both calls are counted; the second must return
    // NONE and leave the count at 1.
    events_->addEventListener(g_name_event_scene_batfly, [&](const platform::Value&) { ++flights; });
    TriggerManager& triggers = driver_->triggerManager();
    EXPECT_EQ(triggers.pass(bat), TriggerType::PASS_DROP);
    EXPECT_EQ(triggers.pass(bat), TriggerType::NONE) << "sent off once";
    EXPECT_EQ(flights, 1);
    EXPECT_TRUE(bat->_physicsBody) << "its empty bubble falls";
    EXPECT_FALSE(static_cast<BatBubble&>(*bat)._initAnim->getParent());
    // After the send-off, bats that lose their hold no longer re-hang.
    map_.setDataAt(2, 1, nullptr);
    EXPECT_EQ(triggers.drop(bat), TriggerType::NONE);
    EXPECT_FALSE(bat->_fly);
}

TEST_F(BatTriggerTest, TheShotThatWinsSendsOffTheBatItLeavesWithoutHold) {
    // The shot at (1, 3) completes three reds and empties row 1, so the win and the bat's loss of
    // hold come from the same shot. The checks below settle which wins: one send-off event and no
    // flight sound for a re-hang.
    start({"r r . . . . . . . . .", "120 . . . . . . . . ."});
    const platform::RefPtr<Bubble> bat = at(2, 1);
    int flights = 0;
    events_->addEventListener(g_name_event_scene_batfly, [&](const platform::Value&) { ++flights; });
    shoot(kRed, 1, 3, 1, 2);
    frames(kFlightFrames);
    EXPECT_TRUE(scene_->isWon());
    EXPECT_FALSE(standsInItsCell(bat));
    EXPECT_FALSE(bat->_fly) << "it does not re-hang";
    EXPECT_TRUE(bat->_physicsBody) << "its empty bubble falls";
    EXPECT_EQ(flights, 1);
    EXPECT_EQ(count(g_name_music_element_batflapping_fly), 0);
}

// The scene shows the sent-off bat: an empty bat flying off the board layer from the bat's cell, gone
// once its flight of 2 to 3 s is over.
TEST_F(BatTriggerTest, TheBatTheWinSendsOffFliesOffTheBoardAsAnEmptyBat) {
    start({"r r . . . . . . . . .", "120 . . . . . . . . ."});
    shoot(kRed, 1, 3, 1, 2);
    ASSERT_TRUE(scene_->isWon());
    EXPECT_EQ(scene_->batFlights, 1);
    const platform::Node* flying = scene_->_mapView->getChildByName(BattleScene::kBatFlyName);
    // An ASSERT, because the next check reads through the pointer.
    ASSERT_NE(flying, nullptr) << "the empty bat flies on the board layer";
    EXPECT_EQ(flying->getLocalZOrder(), BattleScene::kBatFlyZ);
    // At 60 frames a second this is about 3.3 s, longer than the longest flight of 3 s.
    frames(200);
    // Looked up by name again instead of through the earlier pointer, which may no longer be valid
    // once the node has been removed.
    EXPECT_EQ(scene_->_mapView->getChildByName(BattleScene::kBatFlyName), nullptr) << "gone after its flight";
}

}  // namespace

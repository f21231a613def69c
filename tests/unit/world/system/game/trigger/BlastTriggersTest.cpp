// The blast and pick-up triggers through the turn driver on a small classic board: a line blast's row, a
// bomb's ring, chains of blasts that set each other off, the infection and its chain of five, the extra
// moves and the resting fire ball.
#include "world/system/game/trigger/BlastTriggers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "resList.h"
#include "tests/unit/world/system/game/trigger/ShotBoardFixture.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

constexpr int kYellow = 102;
constexpr int kBlue = 103;

// Two rows of black stones above the row under test: they hang the board and never match.
const std::string kStones11 = "113 113 113 113 113 113 113 113 113 113 113";
const std::string kStones10 = "113 113 113 113 113 113 113 113 113 113";

class BlastTriggersTest : public ShotBoardFixture {
  protected:
    Cells emptyCells(int lastRow) const {
        Cells cells;
        for (int row = 1; row <= lastRow; ++row) {
            for (int col = 1; col <= map_.getColumnNumAt(row); ++col) {
                if (!at(row, col)) {
                    cells.insert({row, col});
                }
            }
        }
        return cells;
    }
};

// A shot lands at (4, 4), under the line blast or bomb of row 3; what the shot leaves empty in rows 1 to 4.
struct AreaCase {
    const char* name;
    std::string row3;
    std::string row4;
    Cells emptied;
    // How many of the emptied cells fell instead of being eliminated.
    int fell;
};

void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.name;
}

class AreaBlastTest : public BlastTriggersTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaBlastTest, TheShotLeavesExactlyTheseCellsEmptyAndScoresEachBubbleOnce) {
    const AreaCase& c = GetParam();
    start({kStones11, kStones10, c.row3, c.row4});
    const Cells before = emptyCells(4);
    shoot(kYellow, 4, 4, 3, 4);

    Cells emptied;
    for (const auto& cell : emptyCells(4)) {
        if (before.count(cell) == 0 || cell == std::pair{4, 4}) {
            emptied.insert(cell);
        }
    }
    EXPECT_EQ(emptied, c.emptied);
    // Every removed cell is scored once, at 10 points (combo 0); the falls score only in the pots.
    const int removed = figures().getTotalEliminateCount();
    EXPECT_EQ(figures().getScore(), 10 * removed);
    EXPECT_EQ(removed, static_cast<int>(c.emptied.size()) - c.fell);
}

Cells row3Without(std::initializer_list<int> kept) {
    Cells cells;
    for (int col = 1; col <= 11; ++col) {
        if (std::find(kept.begin(), kept.end(), col) == kept.end()) {
            cells.insert({3, col});
        }
    }
    return cells;
}

Cells joined(Cells a, const Cells& b) {
    a.insert(b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaBlastTest,
    ::testing::Values(
        // The row goes, cells that cannot be cleared (the empty vine cell) and a bat in flight stay; the
        // shot, left hanging from nothing, falls.
        AreaCase{"ALineBlastClearsItsRowButCellsOfClearZeroAndFlyingBats",
                 "113 113 113 112 113 113 163 113 118y 113 113", ". . . . . . . . . .",
                 joined(row3Without({7, 9}), {{4, 4}}), 1},
        AreaCase{"AFrozenLineBlastStruckByAShotDoesNotGoOff",
                 "113 113 113 112f 113 113 113 113 113 113 113",
                 ". . . . . . . . . .",
                 {},
                 0},
        AreaCase{"ALineBlastInAVineDoesNotGoOff",
                 "113 113 113 112v 113 113 113 113 113 113 113",
                 ". . . . . . . . . .",
                 {},
                 0},
        // The shot lands under the bomb's neighbour (3, 4); the bomb at (3, 5) is also next to (4, 4).
        AreaCase{"ABombClearsItsSixNeighbours",
                 "113 113 113 113 115 113 113 113 113 113 113",
                 "113 113 113 . 113 113 113 113 113 113",
                 {{2, 4}, {2, 5}, {3, 4}, {3, 5}, {3, 6}, {4, 4}, {4, 5}},
                 0},
        AreaCase{"AFrozenBombStruckByAShotDoesNotGoOff",
                 "113 113 113 113 115f 113 113 113 113 113 113",
                 "113 113 113 . 113 113 113 113 113 113",
                 {},
                 0},
        // A bomb in the bomb's ring blasts its own ring; the first bomb, already going, is not listed again.
        AreaCase{"ABombSetsOffTheBombBesideItAndEachBubbleGoesOnce",
                 "113 113 113 113 115 115 113 113 113 113 113",
                 "113 113 113 . 113 113 113 113 113 113",
                 {{2, 4}, {2, 5}, {2, 6}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 4}, {4, 5}, {4, 6}},
                 0},
        // The line blast's row holds a bomb: its ring adds the cells above and below it; the row's cells
        // that the bomb lists again are removed and scored once.
        AreaCase{"ALineBlastSetsOffABombInItsRow", "113 113 113 112 113 113 113 115 113 113 113",
                 ". . . . . . . . . .", joined(row3Without({}), {{2, 7}, {2, 8}, {4, 4}}), 1},
        // A bomb in the line blast's row sweeps that row again when it blasts; the line blast is not
        // listed twice.
        AreaCase{"ABombSetsOffALineBlastBesideIt", "113 113 113 113 115 112 113 113 113 113 113",
                 ". . . . . . . . . .", joined(row3Without({}), {{2, 4}, {2, 5}, {4, 4}}), 0}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- Infection ----

// A plain shot that matches nothing lands at (4, 4) under the infect bubbles of row 3.
struct InfectCase {
    const char* name;
    std::string row3;
    // What holds the landing cell afterwards: 0 nothing (the chain burst), 1 the plain shot, 9 an infect
    // bubble; and the bubbles eliminated.
    int shotType;
    int eliminated;
};

void PrintTo(const InfectCase& c, std::ostream* os) {
    *os << c.name;
}

class InfectChainTest : public BlastTriggersTest, public ::testing::WithParamInterface<InfectCase> {};

TEST_P(InfectChainTest, TheShotBecomesAnInfectBubbleAndAChainOfFiveBursts) {
    const InfectCase& c = GetParam();
    start({kStones11, kStones10, c.row3});
    shoot(kYellow, 4, 4, 3, 4);
    EXPECT_EQ(typeAt(4, 4), c.shotType);
    EXPECT_EQ(figures().getTotalEliminateCount(), c.eliminated);
    EXPECT_EQ(count(g_name_music_element_zombie_chuanran), c.shotType == 9 ? 1 : 0)
        << "the infection sound plays when the shot stays infected";
}

INSTANTIATE_TEST_SUITE_P(Cases, InfectChainTest,
                         ::testing::Values(InfectCase{"FourJoinedAndTheShotMakeFive",
                                                      "113 113 123 123 123 123 113 113 113 113 113", 0, 5},
                                           InfectCase{"ThreeJoinedAndTheShotMakeOnlyFour",
                                                      "113 113 123 123 123 113 113 113 113 113 113", 9, 0},
                                           // Without the frozen one the chain would count six.
                                           InfectCase{"AFrozenInfectBubbleSplitsTheChain",
                                                      "113 113 123 123 123f 123 123 113 113 113 113", 9, 0},
                                           InfectCase{"AFrozenInfectBubbleInfectsNothing",
                                                      "113 113 113 123f 123f 113 113 113 113 113 113", 1, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- Extra moves ----

TEST_F(BlastTriggersTest, AnEliminatedExtraMovesBubbleAddsThreeMovesOneByOneAndAFallingOneNone) {
    // (3, 4) goes off beside the shot; (3, 9) hangs only from the red pair at (2, 8) and (2, 9).
    start({kStones11, "113 113 113 113 113 113 113 r r .", "113 113 113 124 113 113 113 . 124 . 113"});
    shoot(kYellow, 4, 4, 3, 4);
    EXPECT_FALSE(at(3, 4));
    EXPECT_EQ(figures().getMoves(), 20) << "no move has arrived yet";
    EXPECT_EQ(figures().getAddlifeAni(), 1) << "the judge waits for the flying moves";
    // The balls arrive 1.5 s, 1.8 s and 2.1 s after the pay-out, which started just before the shot ended.
    std::vector<int> moves;
    for (const int n : {84, 12, 18, 18}) {
        frames(n);
        moves.push_back(figures().getMoves());
    }
    EXPECT_EQ(moves, (std::vector<int>{20, 21, 22, 23}));
    EXPECT_EQ(figures().getAddlifeAni(), 0);

    shoot(101, 2, 10, 2, 9);
    EXPECT_FALSE(at(3, 9)) << "the extra-moves bubble fell with the pair";
    frames(180);
    EXPECT_EQ(figures().getMoves(), 23);
}

// ---- Fire ball ----

TEST_F(BlastTriggersTest, ARestingFireBallBurnsItselfAndTheStruckBubbleInOneFireElimination) {
    start({kStones11, kStones10});
    platform::RefPtr<Bubble> fire = BubbleFactory::createById(146);
    fire->_row = 3;
    fire->_col = 4;
    platform::RefPtr<Bubble> struck = at(2, 4);
    std::vector<bool> fireFlags;
    events_->addEventListener(g_name_event_controller_bubbleEliminate, [&](const platform::Value& e) {
        fireFlags.push_back(e.get("isFireBullet").asBool());
    });
    FireTrigger& trigger = driver_->triggerManager().get<FireTrigger>();
    EXPECT_EQ(trigger.trigger(&map_, fire, struck.get()), TriggerType::NORMAL_ELIMINATE);
    EXPECT_EQ(fire->_state, Bubble::State::disappear);
    EXPECT_EQ(struck->_state, Bubble::State::disappear);
    EXPECT_EQ(fireFlags, std::vector<bool>{true});
    EXPECT_EQ(trigger.trigger(&map_, fire, struck.get()), TriggerType::NONE) << "a fire ball burns once";
}

}  // namespace

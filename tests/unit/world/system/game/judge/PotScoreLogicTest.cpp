// Pot scores: the pot found from a falling ball's x against the pot edges, the combo bonus from combo 6,
// the score multiplier, and what the score adds to the game figures.
#include "world/system/game/judge/PotScoreLogic.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "world/system/game/logic/GameData.h"

namespace {

// The edges the pot walls set: five pots 208 wide from x 20.
void setFivePots(PotScoreLogic& logic) {
    // Pots are numbered from 1 and each edge is the right end of its pot: pot 1 ends at 228 and
    // pot 5 at 1060. A new logic holds four edges, so the last call adds the fifth.
    for (int pot = 1; pot <= 5; ++pot) {
        logic.setLimitPointAt(pot, 20 + 208 * pot);
    }
}

struct PotCase {
    const char* name;
    double x;
    int combo;
    double multiplier;
    int pot;
    int score;
};

// GoogleTest finds this function through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const PotCase& c, std::ostream* os) {
    *os << c.name;
}

class PotScoreLogicTest : public ::testing::TestWithParam<PotCase> {
  protected:
    // The figures are declared before the logic because members are built in declaration order and
    // the logic is constructed from them.
    GameData figures;
    PotScoreLogic logic{figures};
};

TEST_P(PotScoreLogicTest, ScoresTheBallInThePotItReached) {
    const PotCase& c = GetParam();
    setFivePots(logic);
    // Combo and multiplier must be in the figures before the ball is scored. For x 1000, between
    // 852 and 1060, pot 5 pays 100; times 1.25 that is 125, and combo 6 doubles it to 250. A
    // fraction goes up, 1000.3 to 1001, but 100 times 1.1, which floating point puts a hair above
    // 110, stays 110.
    figures.setCombol(c.combo);
    figures.setTimesForScore(c.multiplier);

    const auto scored = logic.setPotScore(c.x);
    EXPECT_EQ(scored.pot, c.pot);
    EXPECT_EQ(scored.score, c.score);
    // The figures are new for each case, so the total equals the score of this one ball.
    EXPECT_EQ(figures.getScore(), c.score);
    EXPECT_EQ(figures.getTotalDropCount(), 1);
}

// Edges at 228, 436, 644, 852, 1060.
INSTANTIATE_TEST_SUITE_P(
    Cases, PotScoreLogicTest,
    ::testing::Values(PotCase{"LeftOfEverything", 0, 0, 1, 1, 100},
                      PotCase{"ExactlyOnAnEdgeScoresInThatPot", 228, 0, 1, 1, 100},
                      PotCase{"JustPastAnEdgeScoresInTheNext", 228.5, 0, 1, 2, 500},
                      PotCase{"MiddlePotAtComboFive", 540, 5, 1, 3, 1000},
                      PotCase{"MiddlePotAtComboSixPaysDouble", 540, 6, 1, 3, 2000},
                      PotCase{"FourthPot", 700, 0, 1, 4, 500},
                      PotCase{"OuterPotWithTheMultiplier", 1000, 0, 1.25, 5, 125},
                      PotCase{"OuterPotWithTheMultiplierAtComboSix", 1000, 6, 1.25, 5, 250},
                      PotCase{"BeyondTheLastEdgeScoresAsPotFive", 2000, 0, 1, 5, 100},
                      PotCase{"AFractionRoundsUp", 540, 0, 1.0003, 3, 1001},
                      PotCase{"AWholeProductIsNotRaisedByRoundingNoise", 100, 0, 1.1, 1, 110}),
    [](const auto& test) { return std::string(test.param.name); });

// Until the walls set their edges, the four starting ones apply: 222 lies on the first edge and is
// still pot 1, 223 is pot 2, and a ball beyond 837 is held at the last pot, 4.
TEST(PotScoreLogic, TheFourEdgesBeforeTheWallsCapThePotAtFour) {
    GameData figures;
    PotScoreLogic logic{figures};
    EXPECT_EQ(logic.setPotScore(2000).pot, 4);
    EXPECT_EQ(logic.setPotScore(222).pot, 1);
    EXPECT_EQ(logic.setPotScore(223).pot, 2);
}

TEST(PotScoreLogic, TheTableHoldsLowMiddleHighMiddleLow) {
    GameData figures;
    PotScoreLogic logic{figures};
    EXPECT_EQ(logic._scoreTable, (std::array<int, 5>{100, 500, 1000, 500, 100}));
}

// 540 falls in pot 3 for 1000 and 100 in pot 1 for 100, so the sum 1100 shows that the second ball
// adds to the score and does not replace it.
TEST(PotScoreLogic, EveryBallAddsToTheScoreAndTheDropTotal) {
    GameData figures;
    PotScoreLogic logic{figures};
    setFivePots(logic);
    logic.setPotScore(540);
    logic.setPotScore(100);
    EXPECT_EQ(figures.getScore(), 1100);
    EXPECT_EQ(figures.getTotalDropCount(), 2);
}

// Pot numbers start at 1, so 0 and 7 must neither overwrite an edge nor lengthen the list.
TEST(PotScoreLogic, AnEdgeNumberOutsideThePotsChangesNothing) {
    GameData figures;
    PotScoreLogic logic{figures};
    logic.setLimitPointAt(0, 10);
    logic.setLimitPointAt(7, 10);
    EXPECT_EQ(logic.limitPoint, (std::vector<double>{222, 437, 622, 837}));
}

}  // namespace

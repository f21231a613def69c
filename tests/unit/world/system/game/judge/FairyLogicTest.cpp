// The fairy prop's rules: the chance that a bee comes after a shot, the counter that raises it, the
// bubbles a bee may change, its seeds, and the replacement of the bubble it changed.
#include "world/system/game/judge/FairyLogic.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/unit/world/system/game/judge/RuleBoard.h"

namespace {

// The rule reaches the outside through callbacks, which this fixture supplies: one creates a
// bubble on the test board, another records in vined each bubble bound into a vine.
class FairyLogicTest : public RuleBoardTest {
  protected:
    void SetUp() override {
        RuleBoardTest::SetUp();
        // The bubble is read back from its cell after creation, so the rule gets the very object
        // that the board holds.
        fairy.setCreateBubbleAt([this](int row, int col, int id) {
            board.createTestBubbleAt(row, col, id);
            return board.getDataAt(row, col);
        });
        fairy.init({nullptr, nullptr, [this](Bubble& b) { vined.push_back(&b); }, nullptr});
    }
    // A board of plain bubbles for the bees to choose from.
    void open() {
        // Two full rows of plain bubbles leave the bees enough to choose from. Opening sends a bee
        // at once, so tests that count bees compare with the number before the shots, not with 0.
        draw({"r y b g p r y b g p r", "y b g p r y b g p r"});
        fairy.initFairy(board, 1);
    }

    FairyLogic fairy;
};

}  // namespace

TEST(FairyChance, ABeeComesByTheCounterOfPlainShots) {
    // The second number is the chance in tenths: none up to 6, then 1, 2 and 5, and certainty from
    // 10 on. A counter below 0 is valid input and gives 0.
    const std::vector<std::pair<int, int>> table{{-5, 0}, {0, 0}, {6, 0},   {7, 1},
                                                 {8, 2},  {9, 5}, {10, 10}, {14, 10}};
    for (const auto& [counter, tenths] : table) {
        EXPECT_EQ(FairyLogic::beeChance(counter), tenths) << "counter " << counter;
    }
}

TEST_F(FairyLogicTest, TheCounterMovesOnlyWhileTheFairyIsOpen) {
    fairy.changeCount(5);
    fairy.judgeFairy();
    EXPECT_EQ(fairy._counter, 0) << "closed: the shots do not count";
    open();
    EXPECT_EQ(fairy.beesFlying(), 1) << "the first bee comes when the prop opens";
    fairy.changeCount(1);
    // From 0 the counter goes to 1 and then to -2; it is not held at 0, so a payout delays the
    // next bee by its full amount.
    fairy.changeCount(-3);
    EXPECT_EQ(fairy._counter, -2) << "the counter may go below 0";
    // Clearing both resets the counter and closes the prop, so the shot that follows is not
    // counted.
    fairy.clear();
    fairy.changeCount(1);
    EXPECT_EQ(fairy._counter, 0);
}

TEST_F(FairyLogicTest, WithoutExtraMovesABeeComesFromTheSeventhToTheTenthPlainShot) {
    open();
    std::set<int> shotsOfABee;
    // A round gets past the seventh, eighth and ninth shots with a chance of 0.9 * 0.8 * 0.5 =
    // 0.36, so 60 rounds without a tenth shot are practically impossible. The limit of 20 shots
    // ends the loop should no bee come.
    for (int round = 0; round < 60; ++round) {
        const int before = fairy.beesFlying();
        int shot = 0;
        while (fairy.beesFlying() == before && shot < 20) {
            ++shot;
            fairy.changeCount(1);
            fairy.judgeFairy();
        }
        EXPECT_EQ(fairy._counter, 0) << "a bee sets the counter back";
        shotsOfABee.insert(shot);
    }
    EXPECT_GE(*shotsOfABee.begin(), 7);
    EXPECT_EQ(*shotsOfABee.rbegin(), 10) << "the tenth shot always brings one, and some rounds reach it";
}

TEST_F(FairyLogicTest, ExtraMovesPaidOutHoldTheNextBeeBack) {
    open();
    for (int round = 0; round < 30; ++round) {
        // Judged at 8, a bee would come with 2 chances in 10, and 30 rounds without one would be a
        // matter of about 0.1 percent. Judged after the payout, at 8 - 3 = 5 and then at 6, the
        // chance is 0.
        fairy._counter = 8;
        fairy.changeCount(-3);  // an extra-moves bubble paid out in the shot that reached 8
        const int before = fairy.beesFlying();
        fairy.judgeFairy();
        fairy.changeCount(1);
        fairy.judgeFairy();
        EXPECT_EQ(fairy.beesFlying(), before) << "at 5 and 6 no bee can come";
        EXPECT_EQ(fairy._counter, 6);
    }
}

TEST_F(FairyLogicTest, ABeeChangesPlainAndCountdownBubblesOfTheVisibleRowsOnly) {
    // Rows 1 and 2 are above the window; row 3 holds one of every case.
    draw({"r r", "r", "r 112 115 124 133 152 rc rf rv ry 101"});
    // With _currentRow at 2, row 3 is the first visible one. It must be set before initFairy(),
    // which works on the board as it stands.
    board._currentRow = 2;
    board.getDataAt(3, 11)->_state = Bubble::State::fall;
    fairy.initFairy(board, 1);
    std::set<int> columns;
    for (const auto& bubble : fairy.candidates()) {
        EXPECT_EQ(bubble->_row, 3);
        columns.insert(bubble->_col);
    }
    EXPECT_EQ(columns, (std::set<int>{1, 6, 8, 9}))
        << "plain, countdown, frozen and vine branch; not the "
           "fairy's own kinds, an animal, a core, a bat in flight "
           "or a falling bubble";
}

TEST_F(FairyLogicTest, ABoardWithoutCandidatesSendsNoBeeAndKeepsTheCounter) {
    draw({"112 115 124"});
    fairy.initFairy(board, 1);
    // At 12 the chance is 10 in 10, so the lack of a candidate is what holds the bee back. The
    // counter is not spent, and a bee stays due.
    fairy._counter = 12;
    EXPECT_FALSE(fairy.newFairy());
    EXPECT_EQ(fairy._counter, 12);
    EXPECT_EQ(fairy.beesFlying(), 0);
}

TEST(FairySeed, AReleaseStageNeverGetsALineBlast) {
    // A fixed seed makes the run repeatable, and 200 draws per mode are enough for each allowed
    // seed to turn up.
    platform::Random random{5};
    std::set<int> release;
    std::set<int> classic;
    for (int i = 0; i < 200; ++i) {
        release.insert(FairyLogic::drawSeed(random, 2));
        classic.insert(FairyLogic::drawSeed(random, 1));
    }
    EXPECT_EQ(release, (std::set<int>{1, 2}));
    EXPECT_EQ(classic, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(FairyLogic::seedBubbleId(1), 124);
    EXPECT_EQ(FairyLogic::seedBubbleId(2), 115);
    EXPECT_EQ(FairyLogic::seedBubbleId(3), 112);
}

TEST_F(FairyLogicTest, TheChangedBubbleIsReplacedAndAVineBranchStaysInItsVine) {
    draw({"r yv ."});
    fairy.initFairy(board, 1);
    // Held by reference so that the old bubble can still be read once it has left its cell.
    const platform::RefPtr<Bubble> plain = board.getDataAt(1, 1);
    const platform::RefPtr<Bubble> branch = board.getDataAt(1, 2);
    // Bindings made while the board was set up are forgotten, so vined shows the work of
    // removeOldBubble() alone.
    vined.clear();

    const platform::RefPtr<Bubble> bomb = fairy.removeOldBubble(1, 1, 2);
    ASSERT_TRUE(bomb);
    EXPECT_EQ(board.getDataAt(1, 1), bomb);
    EXPECT_EQ(bomb->_id, 115);
    EXPECT_TRUE(plain->_isvortexeliminate) << "the old bubble goes silently";
    EXPECT_TRUE(vined.empty());

    // The third argument is the bee's seed: 3 gives the bubble 112, as 2 gave 115 above.
    const platform::RefPtr<Bubble> blast = fairy.removeOldBubble(1, 2, 3);
    ASSERT_TRUE(blast);
    EXPECT_EQ(blast->_id, 112);
    ASSERT_EQ(vined.size(), 1u);
    EXPECT_EQ(vined[0], blast.get()) << "the new bubble is bound into the branch's vine";

    EXPECT_FALSE(fairy.removeOldBubble(1, 3, 1)) << "an empty cell stays empty";
}

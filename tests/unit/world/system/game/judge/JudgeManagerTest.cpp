/*
 * Checks which verdicts the judges give for a board and a set of game figures. The fixture gives
 * the judge manager one shared map, one shared set of figures and a callback for a moving bullet,
 * and the tests change these between questions. Choosing a stage loads its row into the figures
 * and selects the judge by the row's type. The classic and release judges count free cells and
 * write the count into the progress, so the tests ask isWin() before they read getProgress(). The
 * save and defeat judges compare a progress that the test sets itself.
 */
#include "world/system/game/judge/JudgeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"

namespace {

constexpr int kRed = 101;

class JudgeManagerTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        stages_ =
            std::make_unique<mdata::c_stageContainer>((boardSourceRoot() / "data/c_stage.json").string());
        // Row 1 then has 11 cells, which equals the classic goal: three bubbles in it leave 8
        // free, and none leave 11.
        map_._total_col = 11;
        figures_.reset();
        // The context gets the addresses of the members and a callback that reads moving_ at each
        // call, so a test can change any of them later without setting the context again.
        judges_.setContext({&map_, &figures_, [this] { return moving_; }});
    }
    // A stage of the type whose row has the goal.
    void stage(int id) {
        // The scene info has to be stored first, because the next line reads the type back from
        // the figures.
        figures_.setSceneInfo(stages_->getById(id));
        judges_.setGameType(static_cast<int>(figures_.getSceneInfo()->getType()));
    }

    std::unique_ptr<mdata::c_stageContainer> stages_;
    MapData map_;
    GameData figures_;
    JudgeManager judges_;
    bool moving_ = false;
};

// With no judge both verdicts are false, so a game without a type is neither won nor lost. Type 6
// has no judge and ends in the same state.
TEST_F(JudgeManagerTest, NoJudgeBeforeATypeIsSet) {
    EXPECT_EQ(judges_.getGameJudge(), nullptr);
    EXPECT_FALSE(judges_.isWin());
    EXPECT_FALSE(judges_.isFail());
    judges_.setGameType(6);
    EXPECT_EQ(judges_.getGameJudge(), nullptr);
}

TEST_F(JudgeManagerTest, ClassicCountsTheFreeCellsOfRowOne) {
    stage(1);  // classic, goal 11
    for (int col = 1; col <= 3; ++col) {
        map_.createTestBubbleAt(1, col, kRed);
    }
    // This bubble stays on the board for the whole test. A count over more than row 1 would give 7
    // here and miss the goal at the end.
    map_.createTestBubbleAt(2, 5, kRed);
    EXPECT_FALSE(judges_.isWin());
    EXPECT_EQ(figures_.getProgress(), 8);
    for (int col = 1; col <= 3; ++col) {
        map_.setDataAt(1, col, nullptr);
    }
    EXPECT_TRUE(judges_.isWin()) << "bubbles below row 1 do not count";
    EXPECT_EQ(figures_.getProgress(), 11);
}

TEST_F(JudgeManagerTest, ReleaseCountsTheFreeCellsAroundTheGhost) {
    stage(5);  // release, goal 6
    map_._total_col = 17;
    // The six neighbours of (9, 9). Row 9 is odd, so the rows above and below touch it in columns
    // 8 and 9.
    const std::vector<std::pair<int, int>> around = {{8, 8}, {9, 8}, {10, 8}, {10, 9}, {9, 10}, {8, 9}};
    for (const auto& [row, col] : around) {
        map_.createTestBubbleAt(row, col, kRed);
    }
    // The bubble on the centre cell and the one far away are never removed. The win still comes
    // with the sixth freed neighbour, so neither of them is counted.
    map_.createTestBubbleAt(9, 9, kRed);
    map_.createTestBubbleAt(3, 3, kRed);
    EXPECT_FALSE(judges_.isWin());
    EXPECT_EQ(figures_.getProgress(), 0);
    for (std::size_t i = 0; i < around.size(); ++i) {
        map_.setDataAt(around[i].first, around[i].second, nullptr);
        // isWin() renews the count that the next line reads. After five freed cells the progress
        // is 5 and the stage is still open; the sixth makes it 6, the goal.
        EXPECT_EQ(judges_.isWin(), i + 1 == around.size());
        EXPECT_EQ(figures_.getProgress(), static_cast<int>(i + 1));
    }
}

TEST_F(JudgeManagerTest, SaveAndDefeatCompareTheCountedProgress) {
    // Both stages have goal 3, so one table serves both: 2 is short, 3 wins, and 4 shows that
    // passing the goal still wins.
    for (int id : {10, 15}) {  // save and defeat, goal 3
        stage(id);
        for (const auto& [progress, won] :
             std::vector<std::pair<int, bool>>{{0, false}, {2, false}, {3, true}, {4, true}}) {
            figures_.setProgress(progress);
            EXPECT_EQ(judges_.isWin(), won) << "stage " << id << " progress " << progress;
            EXPECT_EQ(figures_.getProgress(), progress) << "the judge only compares";
        }
    }
}

TEST_F(JudgeManagerTest, EndlessIsNeverWon) {
    // The type is set directly, without stage(), so no goal is loaded and even a progress of 1000
    // does not win.
    judges_.setGameType(5);
    figures_.setProgress(1000);
    EXPECT_FALSE(judges_.isWin());
    EXPECT_TRUE(judges_.isFail()) << "with no moves left the common rule still applies";
}

// One combination of the four fail conditions. Each row that expects no fail breaks exactly one of
// them, so a wrong verdict points at the condition that was ignored.
struct FailCase {
    const char* name;
    int moves;
    int addLifeAni;
    bool moving;
    bool won;
    bool fail;
};

TEST_F(JudgeManagerTest, FailNeedsNoMovesNoWinNoAwardAndNoBulletMoving) {
    const std::vector<FailCase> cases = {
        {"all four hold", 0, 0, false, false, true},     {"moves left", 1, 0, false, false, false},
        {"moves below zero", -2, 0, false, false, true}, {"award flying", 0, 1, false, false, false},
        {"bullet in flight", 0, 0, true, false, false},  {"stage won", 0, 0, false, true, false},
    };
    // This judge only compares the progress, so the test can choose won or not won without placing
    // a bubble.
    stage(10);
    for (const FailCase& c : cases) {
        // All four inputs are written for each case, so nothing carries over from the case before.
        figures_.setMoves(c.moves);
        figures_.setAddlifeAni(c.addLifeAni);
        // 3 reaches the goal of stage 10, and 0 stays below it.
        figures_.setProgress(c.won ? 3 : 0);
        moving_ = c.moving;
        EXPECT_EQ(judges_.isFail(), c.fail) << c.name;
    }
}

}  // namespace

namespace {

// Every stage type's judge over one table: the board or the counted progress against the stage's goal,
// and the common fail rule with no moves left. A won stage is never lost; the endless run is never won.
TEST_F(JudgeManagerTest, EachTypesWinRuleAndTheCommonFailRule) {
    struct Case {
        const char* what;
        int stage;      // the row whose type and goal apply
        int freeCells;  // classic: free cells of row 1; release: free cells around the ghost; else unused
        int progress;   // save, defeat, endless: the counted progress
        int moves;
        bool won;
        bool lost;
    };
    const std::vector<Case> cases = {
        {"classic, one cell short", 1, 10, 0, 0, false, true},
        {"classic, row 1 free", 1, 11, 0, 0, true, false},
        {"classic, moves left", 1, 4, 0, 3, false, false},
        {"release, five of six free", 5, 5, 0, 0, false, true},
        {"release, the ghost free", 5, 6, 0, 0, true, false},
        {"save, one animal short", 10, 0, 2, 0, false, true},
        {"save, above the goal", 10, 0, 5, 0, true, false},
        {"defeat, goal reached", 15, 0, 3, 0, true, false},
        {"defeat, none beaten, moves left", 15, 0, 0, 1, false, false},
        {"endless, any progress", 10001, 0, 99, 0, false, true},
    };
    const std::vector<std::pair<int, int>> around = {{8, 8}, {9, 8}, {10, 8}, {10, 9}, {9, 10}, {8, 9}};
    for (const Case& c : cases) {
        // Bubbles left from the case before would lower the next count of free cells.
        map_.clear();
        stage(c.stage);
        const int type = static_cast<int>(figures_.getSceneInfo()->getType());
        map_._total_col = type == 2 ? 17 : 11;
        if (type == 1) {
            // Fills row 1 from the right end. With freeCells 10 only column 11 is taken, with 4
            // columns 5 to 11 are taken, and with 11 the loop does not run.
            for (int col = c.freeCells + 1; col <= 11; ++col) {
                map_.createTestBubbleAt(1, col, kRed);
            }
            // A bubble outside row 1, which must not change the count.
            map_.createTestBubbleAt(3, 2, kRed);
        } else if (type == 2) {
            // Skips the first freeCells neighbours and fills the rest: 5 leaves one bubble, at (8,
            // 9), and 6 leaves none.
            for (std::size_t i = static_cast<std::size_t>(c.freeCells); i < around.size(); ++i) {
                map_.createTestBubbleAt(around[i].first, around[i].second, kRed);
            }
            map_.createTestBubbleAt(9, 9, kRed);
            map_.createTestBubbleAt(2, 2, kRed);
        }
        // For classic and release this value is replaced by the count: the first case sets 0 and
        // reads back 10.
        figures_.setProgress(c.progress);
        figures_.setMoves(c.moves);
        EXPECT_EQ(judges_.isWin(), c.won) << c.what;
        EXPECT_EQ(judges_.isFail(), c.lost) << c.what;
        if (type <= 2) {
            EXPECT_EQ(figures_.getProgress(), c.freeCells) << c.what << ": the judge counts the board";
        } else {
            EXPECT_EQ(figures_.getProgress(), c.progress) << c.what << ": the judge only compares";
        }
    }
}

// The bare base judge gives no win answer, so it neither wins nor fails, whatever the figures say.
TEST_F(JudgeManagerTest, TheBaseJudgeNeverWinsAndNeverFails) {
    const JudgeLogic base;
    // No moves are left and no bullet moves, so a missing win answer taken as "not won" would make
    // isFail() true.
    figures_.setMoves(0);
    EXPECT_EQ(base.isWin(judges_.context()), std::nullopt);
    EXPECT_FALSE(base.isFail(judges_.context()));
}

}  // namespace

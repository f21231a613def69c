// The progress of a won stage: the next stage reached, the next chapter's unlock countdown from the
// shipped stage table at a chapter's end (which the game clock then runs out, also across a time jump),
// and the stage's squirrel task.
#include "world/system/game/gameui/gmiWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/files/FileUtils.h"
#include "tests/support/TempDir.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// Runs the static progress steps of WinUI without opening a panel, on the stage and squirrel
// tables of the source tree. The steps read and change GAME_DATA_INFO, save through the store of g
// in a temporary directory and report through the request sink, which keeps only the request keys.
// The resource root, the search paths, the server time and g_gi are process-wide, so they are set
// before each test and put back after it.
class gmiWinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& files = platform::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(boardSourceRoot().string());
        files.setSearchPaths({""});
        // Made only after the resource root and search paths point at the source tree, so that the
        // tables come from there.
        tables_ = std::make_unique<mdataManager>();
        initGameDataInfo();
        resetGeneralConfigState();
        serverTimeCount = 1'700'000'000;
        g.eventCenter = EventProtocol::create();
        g._ud = std::make_unique<userDefaultData>();
        ASSERT_TRUE(g._ud->open((dir_ / "userDefault.sqlite").string()));
        g.requestSink = [this](std::string_view key, const platform::Value&) { sent_.emplace_back(key); };
        g_gi = &g;
    }
    void TearDown() override {
        g_gi = nullptr;
        serverTimeCount = 0;
        initGameDataInfo();
        tables_.reset();
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
    }
    // Gives -999 for a key that was never saved, which is how a test sees that no countdown was
    // written.
    std::int64_t stored(const std::string& key) const { return g._ud->store()->getInteger(key, -999); }
    // Plays a win of the selected stage with the given highest stage reached. Both records must be
    // in place before the step runs, since it compares them; the result is dropped here and
    // checked where the step is called directly.
    void win(std::int64_t selected, std::int64_t reached) {
        d.curSelStage_t.value = selected;
        d.curMaxStage_t.value = reached;
        WinUI::updateStageInfo();
    }

    std::unique_ptr<mdataManager> tables_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
    testsupport::TempDir dir_{"hexpop-unlock"};
    std::vector<std::string> sent_;
    game g;
    GameDataInfo& d = GAME_DATA_INFO;
};

TEST_F(gmiWinTest, TheLastStageOfAChapterStartsTheNextChaptersCountdown) {
    ASSERT_NE(g_mdata_c_stage, nullptr);
    // Stage 16 opens the second chapter, and its row, not that of the won stage 15, holds the lock
    // flag, price and hours. The expected values are read from the table, so a change to its
    // numbers does not break the test.
    const auto next = g_mdata_c_stage->getById(16);
    ASSERT_TRUE(next);
    // One entry is put in beforehand so that the emptying of the list can be seen.
    d.unLockRole_t.value = {{.roleid = 3}};
    win(15, 15);
    const auto hours = static_cast<std::int64_t>(next->getUnlock_time());
    EXPECT_EQ(d.unLockChapter.value, 2);
    EXPECT_TRUE(d.unLockRole_t.value.empty());
    EXPECT_EQ(stored("unLockChapter"), 2);
    EXPECT_EQ(stored("lockStatus"), static_cast<std::int64_t>(next->getNeedlock()));
    EXPECT_EQ(stored("unLockMoney"), static_cast<std::int64_t>(next->getUnlock_money()));
    // The table counts in hours and the records in seconds, so a row with 2 would give 7200.
    EXPECT_EQ(stored("unLockTime"), hours * 3600);
    EXPECT_EQ(stored("unLockSaveTime"), hours * 3600);
    EXPECT_EQ(stored("unLockSaveServerTime"), serverTimeCount);
}

TEST_F(gmiWinTest, OtherWinsStartNoCountdown) {
    struct Case {
        const char* what;
        std::int64_t selected, reached;
    };
    // A replay of stage 15 with 20 reached ends a chapter too, but stage 16 is already open then.
    // The cases share one store, so a countdown started by one of them would also show in those
    // after it.
    for (const Case& c : {Case{"inside a chapter", 14, 14}, Case{"an older stage replayed", 15, 20},
                          Case{"the last stage of the game", max_level, max_level}}) {
        SCOPED_TRACE(c.what);
        win(c.selected, c.reached);
        EXPECT_EQ(d.unLockChapter.value, 1);
        EXPECT_EQ(stored("unLockChapter"), -999);
    }
}

TEST_F(gmiWinTest, TheClockOpensTheChapterOnceTheCountdownHasRunOut) {
    win(15, 15);
    // The rest of the test needs a chapter that is really locked, which rests on the lock flag in
    // the row of stage 16.
    ASSERT_EQ(d.lockStatus.value, 1);
    const std::int64_t total = d.unLockTime.value;
    g.GameTimeUpdata(1.0f);
    EXPECT_EQ(d.unLockTime.value, total - 1);
    // Time away from the game counts as well: the countdown is kept as server times.
    serverTimeCount += total - 2;
    // One tick, the jump of total - 2 and this tick add up to total, so the countdown stands at
    // exactly 0. The lock is still on at that point and opens on the following tick.
    g.GameTimeUpdata(1.0f);
    EXPECT_EQ(d.unLockTime.value, 0);
    EXPECT_EQ(d.lockStatus.value, 1);
    g.GameTimeUpdata(1.0f);
    EXPECT_EQ(d.lockStatus.value, 0);
    EXPECT_EQ(d.switchLock_t.value, 1);
    EXPECT_EQ(stored("lockStatus"), 0);
    EXPECT_EQ(stored("unLockTime"), 0);
    EXPECT_EQ(stored("unLockChapter"), 2);
}

// Where the progress step leaves the stage records, and what it reports while online.
TEST_F(gmiWinTest, AWinMovesTheHighestStageOnOnlyWhenItWasTheHighest) {
    struct Case {
        const char* what;
        std::int64_t selected, reached, maxAfter, selAfter;
        bool lastStage;
        std::vector<std::string> sent;
    };
    // Winning 14 with 14 reached moves both records to 15, while replaying 3 with 20 reached
    // leaves them at 3 and 20. At max_level there is no next stage, so both stay and the step
    // returns true.
    const Case cases[] = {
        {"inside a chapter", 14, 14, 15, 15, false, {}},
        {"a chapter's last stage", 15, 15, 16, 16, false, {"gsUpdateChapterLockState"}},
        {"an older stage replayed", 3, 20, 20, 3, false, {}},
        {"the last stage of the game", max_level, max_level, max_level, max_level, true, {}},
    };
    // The flag is process-wide, so it goes back to false at the end of the test.
    g_connetNetStatus = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        initGameDataInfo();
        sent_.clear();
        d.curSelStage_t.value = c.selected;
        d.curMaxStage_t.value = c.reached;
        EXPECT_EQ(WinUI::updateStageInfo(), c.lastStage);
        EXPECT_EQ(d.curMaxStage_t.value, c.maxAfter);
        EXPECT_EQ(d.curSelStage_t.value, c.selAfter);
        // Checked only when the highest stage moved: the store is not reopened between cases and
        // may still hold the 16 of an earlier one.
        if (c.maxAfter != c.reached) {
            EXPECT_EQ(stored("CurMaxStage"), c.maxAfter) << "saved";
        }
        EXPECT_EQ(sent_, c.sent);
    }
    g_connetNetStatus = false;
}

// A stage that names a squirrel task hands it out once, not yet active, and reports it while online.
TEST_F(gmiWinTest, AStagesSquirrelTaskIsHandedOutOnce) {
    const auto stage = g_mdata_c_stage->getById(7);
    ASSERT_TRUE(stage && stage->getSquirrel() > 0);
    const auto row = g_mdata_c_squirrel->getById(static_cast<std::int64_t>(stage->getSquirrel()));
    ASSERT_TRUE(row);
    g_connetNetStatus = true;
    // The second round wins the same stage again with the task already in the list: the list must
    // stay at one entry and nothing may be sent.
    for (int round = 0; round < 2; ++round) {
        sent_.clear();
        // The task is looked up by the highest stage reached; the selected stage is not set in
        // this test.
        d.curMaxStage_t.value = 7;
        WinUI::taskEvent();
        ASSERT_EQ(d.taskStatusList_t.value.size(), 1u) << round;
        EXPECT_EQ(sent_, round == 0 ? std::vector<std::string>{"gsUpdataTask"} : std::vector<std::string>{});
    }
    g_connetNetStatus = false;
    const SquirrelTaskEntry& task = d.taskStatusList_t.value.front();
    EXPECT_EQ(task.taskid, static_cast<std::int64_t>(row->getId()));
    // The row gives hours and the entry keeps seconds.
    EXPECT_EQ(task.durationtime, static_cast<std::int64_t>(row->getTime()) * 3600);
    EXPECT_EQ(task.collecttype, static_cast<std::int64_t>(row->getCondition()));
    EXPECT_EQ(task.totalschedule, static_cast<std::int64_t>(row->getCount()));
    EXPECT_EQ(task.activestatus, 0);
    EXPECT_EQ(task.settype, 1);
    // The separate count must stay in step with the length of the list.
    EXPECT_EQ(d.taskStatusListSize_t.value, 1);
    // A stage without a task hands out nothing.
    d.curMaxStage_t.value = 3;
    WinUI::taskEvent();
    EXPECT_EQ(d.taskStatusList_t.value.size(), 1u);
}

}  // namespace

// The squirrel task window over the map: what opening it does to the task in each state, the failure
// report's progress band, the countdown's clock, and the claim, sent once and paid once, with the
// server's two refusals that reach the window.
#include <gtest/gtest.h>

#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "rank.pb.h"
#include "tests/unit/world/system/reward/GoalWindowFixture.h"
#include "world/system/login/StageSy/StagePromptQueue.h"
#include "world/system/task/SquirrelTask/SquirrelTaskUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"

namespace {

// The server clock is pinned to this second, so a task's age is given as an offset from it.
constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kDay = 24 * 3600;

class SquirrelTaskUITest : public GoalWindowFixture {
  protected:
    // The base fixture is set up first, then the clock is pinned, so the value set here is the one
    // each test starts with.
    void SetUp() override {
        GoalWindowFixture::SetUp();
        serverTimeCount = kNow;
    }
    // Task 1 of the table (150 plain bubbles), with the given progress and state.
    static SquirrelTaskEntry task(std::int64_t active, std::int64_t startedAgo, std::int64_t cur,
                                  std::int64_t succ) {
        // activetime is derived: 0 for a task that was never started, otherwise startedAgo seconds
        // before kNow. With a duration of kDay, startedAgo = kDay + 5 gives a task 5 s past its
        // end, and kDay - 1 gives one with 1 s left.
        SquirrelTaskEntry t;
        t.taskid = 1;
        t.tasktype = 1;
        t.collecttype = 100;
        t.durationtime = kDay;
        t.totalschedule = 150;
        t.settype = 1;
        t.activestatus = active;
        t.activetime = active != 0 ? kNow - startedAgo : 0;
        t.curschedule = cur;
        t.succstatus = succ;
        return t;
    }
    // Puts the entry in as the only task, lets the map read it, and adds the window by hand under
    // the tag that onMap looks up. The one frame run here is enough for the state changes on
    // opening to show. The raw pointer returned relies on the map still holding the node, so it
    // must not be used once the window has closed.
    SquirrelTaskUI* open(StageUI* map, const SquirrelTaskEntry& t) {
        GAME_DATA_INFO.taskStatusList_t.value = {t};
        map->isHasStageTask();
        // Empties the queue after the map has looked at the task, so no queued prompt opens a
        // second window next to the one made here.
        map->promptQueue().clear();
        NodePtr<SquirrelTaskUI> window = SquirrelTaskUI::create(map);
        map->node()->addChild(window, 0, g_UI_tag_SquirrelTaskUI);
        frames(1);
        return window.get();
    }
    static bool onMap(StageUI* map) { return map->node()->getChildByTag(g_UI_tag_SquirrelTaskUI) != nullptr; }
    static std::string textOf(uiBase* ui, std::string_view widget) {
        return ui->seekWidgetByName<platform::ui::TextBase>(widget)->getString();
    }
    // Reads the live entry in the global list. The entry handed to open() was copied into that
    // list, so the caller's own copy never shows what the window changed.
    static const SquirrelTaskEntry& stored() { return GAME_DATA_INFO.taskStatusList_t.value.front(); }
    // The task id matches the one task() gives. With body false the frame carries a null message,
    // so the handler has only the return code to work with.
    static platform::Value awardReply(int retcode, bool body = true) {
        auto message = std::make_unique<rankproto::TaskAwardRsp>();
        message->set_taskid(1);
        return replyFrame(retcode, body ? std::move(message) : nullptr);
    }
};

TEST_F(SquirrelTaskUITest, OpeningStartsAnOfferedTaskAndClosesAFailedOne) {
    // One starting state with what opening the window must leave behind. The four After fields are
    // the stored activestatus, succstatus, finishstatus and isopenawarded, in that order.
    struct Case {
        const char* what;
        SquirrelTaskEntry task;
        int state;
        std::int64_t activeAfter, succAfter, finishAfter, promptedAfter;
        std::size_t reports;  // gsUpdataTask sent
        const char* status;
    };
    // The last row started kDay + 5 s ago, so opening finds it 5 s over its limit. It expects
    // succstatus 1 together with finishstatus 1 and activestatus 0, so succstatus alone does not
    // tell a success from a failure. Only the offered and the out-of-time rows change the task's
    // course, and only these two are reported.
    const Case cases[] = {
        {"offered", task(0, 0, 0, 0), stagePrompt::taskOpen, 1, 0, 0, 0, 1, "Drop 150 bubbles into the pots"},
        {"running", task(1, 3600, 40, 0), stagePrompt::taskIng, 1, 0, 0, 0, 0,
         "Drop 150 bubbles into the pots"},
        {"succeeded", task(1, 3600, 150, 1), stagePrompt::taskSucc, 1, 1, 0, 1, 0,
         "Task complete! Claim your reward."},
        {"out of time", task(1, kDay + 5, 73, 0), stagePrompt::taskFiald, 0, 1, 1, 0, 1,
         "Time is up. The task has ended."},
    };
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    for (const Case& c : cases) {
        // Cleared for each row, so the report count belongs to this window alone.
        sent.clear();
        SquirrelTaskUI* window = open(map, c.task);
        EXPECT_EQ(GAME_DATA_INFO.taskCurStatus_t.value, c.state) << c.what;
        EXPECT_EQ(stored().activestatus, c.activeAfter) << c.what;
        EXPECT_EQ(stored().succstatus, c.succAfter) << c.what;
        EXPECT_EQ(stored().finishstatus, c.finishAfter) << c.what;
        EXPECT_EQ(stored().isopenawarded, c.promptedAfter) << c.what;
        EXPECT_EQ(sentOf("gsUpdataTask").size(), c.reports) << c.what;
        EXPECT_EQ(textOf(window, "05SSRW_WenZiTiShitext"), c.status) << c.what;
        // Takes this row's window away before the next one is added under the same tag.
        window->dtor();
    }
    // The log is counted over all four rows, so the single event also shows that the other three
    // states log no failure. Its progress of 73 falls in the band 50-99.
    EXPECT_EQ(logged("analytics: event task_failed 任务ID1=Number_50-99"), 1);
}

TEST_F(SquirrelTaskUITest, AStartedTaskRunsFromTheServerTimeForItsWholeDuration) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    SquirrelTaskUI* window = open(map, task(0, 0, 0, 0));
    // The offer came with activetime 0. Opening stamps it with the server time, and the countdown
    // runs from there.
    EXPECT_EQ(stored().activetime, kNow);
    const std::vector<SentRequest> reports = sentOf("gsUpdataTask");
    ASSERT_EQ(reports.size(), 1u);
    // The report must carry the entry as it is after the start, not the offer as it was received.
    EXPECT_EQ(reports[0].fields.get("task").get("activestatus").asInt(), 1);
    EXPECT_EQ(reports[0].fields.get("task").get("activetime").asInt(), kNow);
    frames(2);
    EXPECT_TRUE(onMap(map));
    // A full day is left: 86400 / 3600 = 24, so the hours field reads 24 and does not wrap to 00.
    EXPECT_EQ(textOf(window, "05SSRW_Shitext"), "24");
    EXPECT_EQ(textOf(window, "05SSRW_Fentext"), "00");
    EXPECT_EQ(textOf(window, "05SSRW_ShuZi01text"), "0/150");
}

TEST_F(SquirrelTaskUITest, TheProgressBandOfAFailureIsFiftyWide) {
    // Both edges of a band are covered: 49 still belongs to 0-49 and 50 opens the next. 73 / 50 is
    // 1 in whole numbers, which gives 50 to 99. A progress at the target of 150 gets a band of its
    // own and is not pulled into the one below.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0-49"}, {49, "0-49"}, {50, "50-99"}, {73, "50-99"}, {150, "150-199"}};
    for (const auto& [progress, band] : cases) {
        EXPECT_EQ(SquirrelTaskUI::progressBand(progress), band) << progress;
    }
}

TEST_F(SquirrelTaskUITest, TheClockShowsHoursPastADayAndZerosBelowOneSecond) {
    // Hours are not folded into days: 3 * 86400 / 3600 = 72. 3661 is one hour, one minute and one
    // second, which checks that each field is padded to two digits. A negative rest is shown as
    // zero.
    const std::pair<std::int64_t, SquirrelTaskUI::Clock> cases[] = {{3 * kDay, {"72", "00", "00"}},
                                                                    {3661, {"01", "01", "01"}},
                                                                    {59, {"00", "00", "59"}},
                                                                    {0, {"00", "00", "00"}},
                                                                    {-4, {"00", "00", "00"}}};
    for (const auto& [left, clock] : cases) {
        EXPECT_EQ(SquirrelTaskUI::clockOf(left), clock) << left;
    }
}

TEST_F(SquirrelTaskUITest, TheCountdownClosesARunningTaskAtOneSecondAndLeavesAFinishedOneOpen) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    // Started kDay - 1 s ago, so exactly 1 s is left. The returned pointer is not kept, because
    // the window is expected to go away within the next frames.
    open(map, task(1, kDay - 1, 10, 0));
    frames(2);
    EXPECT_FALSE(onMap(map)) << "a running task's window closes at 1 s left";

    // This task has 86400 - 3600 = 82800 s left, a whole number of hours, which makes its seconds
    // field 00.
    SquirrelTaskUI* window = open(map, task(1, 3600, 150, 1));
    frames(30);
    ASSERT_TRUE(onMap(map)) << "a succeeded task's window waits for its claim";
    EXPECT_EQ(textOf(window, "05SSRW_Miaotext"), "00");
}

TEST_F(SquirrelTaskUITest, ContinueClosesUnlessTheTaskSucceeded) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    SquirrelTaskUI* window = open(map, task(1, 3600, 40, 0));
    // For a task still running the tap is a plain close, and no claim may leave the client.
    window->continueTapped();
    EXPECT_FALSE(onMap(map));
    EXPECT_TRUE(sentOf("gsTaskAward").empty());
}

TEST_F(SquirrelTaskUITest, AClaimIsSentOnceAndARepeatedReplyPaysNothingMore) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    SquirrelTaskUI* window = open(map, task(1, 3600, 150, 1));
    // Drops whatever opening sent, so the counts of claims and reports below start from zero.
    sent.clear();
    window->continueTapped();
    // The second tap comes before any reply, while the first claim is still open.
    window->continueTapped();
    const std::vector<SentRequest> claims = sentOf("gsTaskAward");
    ASSERT_EQ(claims.size(), 1u) << "a double click sends one claim";
    EXPECT_EQ(claims[0].fields.get("taskid").asInt(), 1);

    // Replies go straight to the handler. The first marks the task paid, finished and inactive.
    // The second finds it paid already and must neither report nor log it again.
    window->onAwardReply(awardReply(0));
    window->onAwardReply(awardReply(0));
    EXPECT_EQ(stored().isawarded, 1);
    EXPECT_EQ(stored().finishstatus, 1);
    EXPECT_EQ(stored().activestatus, 0);
    EXPECT_EQ(sentOf("gsUpdataTask").size(), 1u) << "the paid task is reported once";
    EXPECT_EQ(logged("analytics: event task_success 任务ID=1"), 1);
    // Gives the reward display time to end, since the window stays until then.
    frames(120);
    EXPECT_FALSE(onMap(map)) << "the window closes once the reward has shown";
    EXPECT_FALSE(GAME_DATA_INFO.taskCurItem_t.value.has_value()) << "the map moved on from the paid task";
}

TEST_F(SquirrelTaskUITest, TheServersTwoRefusalsShowTheirToastAndOnlyTheAlreadyPaidOneCloses) {
    struct Case {
        const char* what;
        int code;
        bool openAfter;
    };
    // Both codes mark the stored task as awarded, which ends further claims. They differ only in
    // what becomes of the window.
    const Case cases[] = {{"no such task", ERROE_SERVER_CODE.ERR_NOTASK, true},
                          {"already paid", ERROE_SERVER_CODE.ERR_TASKAWARDALREADY, false}};
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    for (const Case& c : cases) {
        SquirrelTaskUI* window = open(map, task(1, 3600, 150, 1));
        window->continueTapped();
        window->onAwardReply(awardReply(c.code, false));
        EXPECT_EQ(stored().isawarded, 1) << c.what << ": the task is closed as paid either way";
        frames(240);
        EXPECT_EQ(onMap(map), c.openAfter) << c.what;
        // After the first refusal the window is still there. It is closed by hand, so the next row
        // starts with nothing under the tag.
        if (onMap(map)) {
            window->dtor();
        }
    }
}

TEST_F(SquirrelTaskUITest, TheMapsPromptOpensTheWindowAndItsCloseMovesTheQueueOn) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    GAME_DATA_INFO.taskStatusList_t.value = {task(0, 0, 0, 0)};
    // Cleared before the map looks at the task, the other way round from open(), so that the
    // prompt found in the queue is the one this look added.
    map->promptQueue().clear();
    map->isHasStageTask();
    ASSERT_TRUE(map->promptQueue().contains(stagePrompt::stageTask.key));
    map->showPromptUI();
    frames(30);
    auto* window = dynamic_cast<SquirrelTaskUI*>(map->node()->getChildByTag(g_UI_tag_SquirrelTaskUI));
    ASSERT_NE(window, nullptr);
    // Closing with the back key goes through the window's own closing path, which has to hand
    // control back to the map.
    pressBack(2);
    frames(30);
    EXPECT_FALSE(onMap(map));
    EXPECT_EQ(GAME_DATA_INFO.taskCurStatus_t.value, stagePrompt::taskIng)
        << "the map took up the started task";
    EXPECT_FALSE(map->promptQueue().contains(stagePrompt::stageTask.key))
        << "a running task is not offered again";
}

TEST_F(SquirrelTaskUITest, AnOfferStartedFromTheButtonIsNotShownAgainByItsQueuedPrompt) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    GAME_DATA_INFO.taskStatusList_t.value = {task(0, 0, 0, 0)};
    map->promptQueue().clear();
    map->isHasStageTask();
    ASSERT_TRUE(map->promptQueue().contains(stagePrompt::stageTask.key));
    // The player opens the offer from the map's button before the queue gets to it.
    NodePtr<SquirrelTaskUI> window = SquirrelTaskUI::create(map);
    // Added by hand under the tag the map uses, while the prompt for the same task is still
    // waiting in the queue.
    map->node()->addChild(window, 0, g_UI_tag_SquirrelTaskUI);
    frames(2);
    // Closing lets the queue go on to the prompt made for the offer. By now the task is running,
    // so that prompt must be dropped without showing a window.
    window->stop();
    frames(2);
    EXPECT_EQ(GAME_DATA_INFO.taskCurStatus_t.value, stagePrompt::taskIng);
    EXPECT_FALSE(onMap(map)) << "the running task's window does not open again";
    EXPECT_FALSE(map->promptQueue().contains(stagePrompt::stageTask.key));
}

TEST_F(SquirrelTaskUITest, ATaskRunningOutWhileItsWindowIsOpenIsShownFailedAndThenTheQueueGoesOn) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    open(map, task(1, kDay - 1, 10, 0));
    // A second prompt waits behind the task window, to show that the queue is not left stuck after
    // the failure.
    map->promptQueue().add(stagePrompt::showPropBuy);
    // The task ends at kNow + 1, so this moves the clock to 4 s past its end while the window is
    // open.
    serverTimeCount = kNow + 5;
    frames(3);
    // Looked up again by tag, because this is a window the map opened for the failed state and not
    // the one open() returned.
    auto* failed = dynamic_cast<SquirrelTaskUI*>(map->node()->getChildByTag(g_UI_tag_SquirrelTaskUI));
    ASSERT_NE(failed, nullptr) << "the map shows the failed task by itself";
    EXPECT_EQ(textOf(failed, "05SSRW_WenZiTiShitext"), "Time is up. The task has ended.");
    EXPECT_EQ(stored().finishstatus, 1);
    failed->stop();
    frames(60);
    EXPECT_FALSE(onMap(map));
    EXPECT_EQ(logged("stage map: prompt showPropBuy"), 1)
        << "the next prompt follows the failed task's window";
}

}  // namespace

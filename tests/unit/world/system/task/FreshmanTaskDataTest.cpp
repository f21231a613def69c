// The newcomer task's data over the shipped task table: the start request after the second cleared
// stage, the day records opened by refreshes and by the clock at midnight UTC+8, the counting of a
// stage's bubbles, what is saved and sent, and the login sync's part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/world/system/login/LoginFixture.h"
#include "world/system/game/logic/BubbleDataManager.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/system/task/freshmanTask/FreshmanTaskData.h"

namespace {

using L = freshManTaskLogic;
using T = FreshmanTaskData;

// 14 November 2023, 16:00:00 UTC: midnight of 15 November at UTC+8.
constexpr std::int64_t kMidnight = 1'699'977'600;
// UTC+8 has no clock changes, so every day here is exactly 86400 seconds and `kMidnight + n *
// kDay` is the first second of day n + 1; `4 * kDay`, for example, falls on day 5.
constexpr std::int64_t kDay = 86400;

// One captured request. The key and the fields are copies, so a test can still read them after the
// call that sent them has returned.
struct Sent {
    std::string key;
    platform::Value fields;
};

// Replaces the outgoing side of the login fixture with recorders: requests land in `sent`,
// start-game events in `gateFlags`. Tests drive the static task data directly and then compare the
// records, the save and the flags.
class FreshmanTaskDataTest : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        g_connetNetStatus = true;
        // Requests are appended in the order they are sent, so `sent[0]` is the oldest one since
        // the last `sent.clear()`.
        g.requestSink = [this](std::string_view key, const platform::Value& fields) {
            sent.push_back({std::string(key), fields});
        };
        g.eventCenter->addEventListener(g_name_event_startGame, [this](const platform::Value& e) {
            gateFlags.push_back(e.get("value").asInt());
        });
        // The counters are built on the event centre in `g`, so this has to follow
        // `LoginFixture::SetUp()`.
        counters = std::make_unique<BubbleDataManager>(g.eventCenter);
        counters->init();
    }
    void TearDown() override {
        // Released before the base teardown, because the counters were constructed with the
        // fixture's event centre.
        counters.reset();
        g_connetNetStatus = false;
        // The sink holds `this`; dropping it here means no request made during the base teardown
        // reaches this fixture.
        g.requestSink = nullptr;
        LoginFixture::TearDown();
    }

    // Only adds records. Calling it with a smaller number does not lower the count, so a test that
    // needs fewer stages must clear the container first. Putting a stage again does not count it
    // twice: after 2 and then 5, the progress is 5.
    void clearStages(int n) {
        for (int s = 1; s <= n; ++s) {
            GAME_DATA_INFO.stageScoresInfo_t.value.put({s, 1000, 3});
        }
    }
    // A task started at `start` with the clock at `now`, refreshed once; the sends of that are dropped.
    void running(std::int64_t start, std::int64_t now) {
        // Two cleared stages meet the start condition. The records, the start time and the clock
        // all have to be in place before the refresh, which works out the days from them.
        clearStages(2);
        save().setFreshManTaskStartTime(start);
        serverTimeCount = now;
        T::refreshAllData();
        sent.clear();
    }
    // Filters by key and keeps the sending order. It returns copies, so the result outlives a
    // later `sent.clear()`.
    std::vector<Sent> sentAs(std::string_view key) const {
        std::vector<Sent> out;
        for (const Sent& s : sent) {
            if (s.key == key) {
                out.push_back(s);
            }
        }
        return out;
    }
    // Progress gained on a day that the server has not acknowledged yet. It is kept apart from
    // `curschedule`, which holds the day's total.
    std::int64_t unsent(int day) { return save().getFMUpdateSchedule(day); }
    std::int64_t syncFlag(int day) {
        return save().getFreshManTaskItemByKey(day, GAME_DATA_INFO.freshManTasksList_t.SynStateN);
    }
    FreshManTaskFlags& flags() { return GAME_DATA_INFO.freshManTasksList_t.value; }

    std::vector<Sent> sent;
    std::vector<std::int64_t> gateFlags;
    std::unique_ptr<BubbleDataManager> counters;
};

TEST_F(FreshmanTaskDataTest, TheSecondClearedStageRequestsTheStartUntilTheReplyOpensTheTask) {
    serverTimeCount = kMidnight + 3600;
    clearStages(1);
    T::caculate(counters.get());
    EXPECT_TRUE(sent.empty()) << "one cleared stage is not enough";

    clearStages(2);
    T::caculate(counters.get());
    // A fatal check, because the next line indexes `sent[0]`.
    ASSERT_EQ(sentAs("gsSetNewerTasksTime").size(), 1u);
    EXPECT_EQ(sent[0].fields.get("ntstime").asInt(), serverTimeCount);
    EXPECT_EQ(flags().isGuide, 1);

    // Entering the map before the reply asks again.
    T::refreshAllData();
    // `sent` was not cleared in between, so the two are the request from the cleared stage and the
    // one from the refresh.
    EXPECT_EQ(sentAs("gsSetNewerTasksTime").size(), 2u);
    EXPECT_FALSE(flags().taskIsRunning);

    sent.clear();
    rankproto::SetNewerTaskSTimeRsp reply;
    reply.set_ntstime(static_cast<std::uint64_t>(serverTimeCount));
    // The reply is handed to the login's callback as a received frame. Only this opens the task;
    // the two requests before it left `taskIsRunning` false.
    road().eventLisNet_SetNewerTasksTime_R(frame(reply));
    EXPECT_TRUE(flags().taskIsRunning);
    const auto rows = sentAs("gsUpdataTask");
    ASSERT_EQ(rows.size(), 2u) << "day 1 and the final gift are opened";
    EXPECT_EQ(rows[0].fields.get("task").get("taskid").asInt(), 101);
    EXPECT_EQ(rows[1].fields.get("task").get("taskid").asInt(), beginner_present_ID);
    // The duration is what is left of the day, not a full day: the clock is one hour past
    // midnight, so 86400 - 3600 = 82800 seconds.
    EXPECT_EQ(rows[0].fields.get("task").get("durationtime").asInt(), kMidnight + kDay - serverTimeCount);
    EXPECT_EQ(flags().todayEndTime, kMidnight + kDay);
    EXPECT_EQ(flags().activeTasks, std::vector<int>{1});
}

TEST_F(FreshmanTaskDataTest, TheClockRollsTheDayOverAtMidnightUtcPlus8) {
    // The clock starts on the last second of day 1, so the next tick is exactly midnight.
    running(kMidnight + 100, kMidnight + kDay - 1);
    EXPECT_EQ(save().getFreshManTaskItem(2).taskid, 0);
    for (const std::int64_t now : {kMidnight + kDay, kMidnight + kDay + 1}) {
        serverTimeCount = now;
        g.updateFreshmanTask();
    }
    const FreshManTaskDay day2 = save().getFreshManTaskItem(2);
    EXPECT_EQ(day2.taskid, 102);
    // The record carries the time of the second tick, one second past midnight. The tick at
    // midnight itself does not open the day.
    EXPECT_EQ(day2.activetime, kMidnight + kDay + 1);
    EXPECT_EQ(flags().todayEndTime, kMidnight + 2 * kDay);
    const auto rows = sentAs("gsUpdataTask");
    // One row over both ticks: day 2 is sent once, and day 1 is not sent again when it runs out.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fields.get("task").get("taskid").asInt(), 102);
    // Day 1 ran out unclaimed: only day 2 runs.
    EXPECT_EQ(flags().activeTasks, std::vector<int>{2});
}

TEST_F(FreshmanTaskDataTest, CollectDaysCountTheStagesBubblesByTheirOwnCondition) {
    // Day 3 collects animals (target 5), day 5 bosses (target 3).
    running(kMidnight, kMidnight + 4 * kDay + 10);
    // Day 3 ran out two days earlier. Resetting it to the current time makes it run beside day 5,
    // so one stage can feed two collecting days with different conditions.
    T::resetLocalTask(3, serverTimeCount);
    T::refreshAllData();
    EXPECT_EQ(flags().activeTasks, (std::vector<int>{3, 5}));
    sent.clear();

    T::caculate(counters.get());
    EXPECT_TRUE(sent.empty()) << "an empty stage changes nothing";

    // Day 3 gets 2 of bubble 133 and 1 of 135, so 3. Day 5 gets the 2 eliminated of 140; if the 4
    // that entered a bucket counted too, it would have 6 and pass its target of 3.
    counters->addData(BubbleDataManager::ENTER_BUCKET, 133, 2);
    counters->addData(BubbleDataManager::ELIMINATE, 135, 1);
    counters->addData(BubbleDataManager::ELIMINATE, 140, 2);
    counters->addData(BubbleDataManager::ENTER_BUCKET, 140, 4);  // a boss counts only when eliminated
    T::caculate(counters.get());
    EXPECT_EQ(save().getFreshManTaskItem(3).curschedule, 3);
    EXPECT_EQ(save().getFreshManTaskItem(5).curschedule, 2);
    EXPECT_EQ(unsent(3), 3);
    // 3 of 5 and 2 of 3: neither day has reached its target.
    EXPECT_FALSE(flags().hasAvailable);
    auto rows = sentAs("gsUpdataTask");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields.get("task").get("curschedule").asInt(), 3);
    EXPECT_EQ(rows[0].fields.get("task").get("collecttype").asInt(), 136);
    EXPECT_EQ(rows[1].fields.get("task").get("curschedule").asInt(), 2);

    // The next stage passes both targets; the store is not limited to the target, the view is.
    sent.clear();
    // Empties the counts of the last stage. Without it the first 3 animals would be added again
    // and day 3 would end at 10 instead of 3 + 4 = 7.
    counters->init();
    counters->addData(BubbleDataManager::ENTER_BUCKET, 134, 4);
    counters->addData(BubbleDataManager::ELIMINATE, 139, 1);
    T::caculate(counters.get());
    EXPECT_TRUE(flags().hasAvailable);
    EXPECT_EQ(save().getFreshManTaskItem(3).curschedule, 7);
    EXPECT_EQ(unsent(3), 7) << "no acknowledgement came";
    const auto view = T::getTaskItemData(3);
    // The view limits the stored 7 to the target of 5, while the save and the unsent gain keep the
    // full number.
    EXPECT_EQ(view->getValue("curschedule").asInt(), 5);
    EXPECT_EQ(view->getValue("iscompleted").asInt(), 1);
    EXPECT_EQ(view->getValue("isactived").asInt(), 1);
}

TEST_F(FreshmanTaskDataTest, OfflineGainsSurviveARestartAndAreClearedOnceAcknowledged) {
    running(kMidnight, kMidnight + 2 * kDay + 10);  // day 3, animals
    // Goes offline only after `running`, so the gain below is the part that finds no connection.
    g_connetNetStatus = false;
    counters->addData(BubbleDataManager::ENTER_BUCKET, 133, 2);
    T::caculate(counters.get());
    EXPECT_TRUE(sentAs("gsUpdataTask").empty());

    // A restart keeps the save only.
    initGameDataInfo();
    // The stage records live in `GAME_DATA_INFO`, not in the save, so they are put back after it
    // is initialised.
    clearStages(2);
    const platform::Value pending = T::synFreshManTask();
    // At least one rather than exactly one, as other records may be pending too. The loop looks
    // for day 3 by its task id, 103.
    ASSERT_GE(pending.size(), 1u);
    bool day3 = false;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (pending.at(i).get("taskid").asInt() == 103) {
            day3 = true;
            EXPECT_EQ(pending.at(i).get("curschedule").asInt(), 2) << "the gain, not the total";
        }
    }
    EXPECT_TRUE(day3);

    road().sendServerTask();
    const auto upload = sentAs("gsNtfTasks");
    ASSERT_EQ(upload.size(), 1u);
    const auto tasks = upload[0].fields.get("tasklist").get("tasks");
    // The pending days, then the all-zero task that ends a list without squirrel tasks.
    ASSERT_EQ(tasks.size(), pending.size() + 1);
    EXPECT_EQ(tasks.at(tasks.size() - 1).get("taskid").asInt(), 0);

    // Acknowledgements go by task id, one for each task, so every pending one needs its own reply
    // before the list is empty.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        rankproto::UpdateTaskRsp ack;
        ack.set_taskid(static_cast<std::uint32_t>(pending.at(i).get("taskid").asInt()));
        road().UpdataTask_R_CallBack(frame(ack));
    }
    EXPECT_EQ(T::synFreshManTask().size(), 0u);
    EXPECT_EQ(unsent(3), 0);
    EXPECT_EQ(syncFlag(3), 0);
    // The acknowledgement clears the unsent gain and the sync flag but leaves the day's total
    // alone.
    EXPECT_EQ(save().getFreshManTaskItem(3).curschedule, 2);
}

TEST_F(FreshmanTaskDataTest, ThePassStageDayIsClaimableOnceTheStageRecordsReachItsTarget) {
    running(kMidnight, kMidnight + 10);  // day 1: five cleared stages
    EXPECT_FALSE(flags().hasAvailable);
    clearStages(5);
    // The counters are empty here. This day's progress comes from the stage records, which go from
    // 2 to 5, and not from bubbles.
    T::caculate(counters.get());
    EXPECT_TRUE(flags().hasAvailable);
    EXPECT_EQ(save().getFreshManTaskItem(1).curschedule, 5);
}

TEST_F(FreshmanTaskDataTest, TheFinalGiftIsClaimedTwiceThenTheTaskStops) {
    running(kMidnight, kMidnight + 6 * kDay + 10);
    for (int day = 1; day <= 7; ++day) {
        // Each day has progress 0 but `isawarded` 1, so what is counted as received is the claim,
        // not the progress.
        save().setFreshManTaskItem(day, {L::DayToTaskid(day), kMidnight + (day - 1) * kDay, 0, 1});
    }
    const struct {
        std::int64_t giftClaims;
        bool rewardAvailable;
        bool running;
    } cases[] = {{0, true, true}, {1, true, true}, {2, false, false}};
    for (const auto& c : cases) {
        // The final gift is stored as day 8, and its `isawarded` is a count of claims, 0 to 2,
        // rather than a yes or no.
        save().setFreshManTaskItemByKey(8, "isawarded", c.giftClaims);
        T::refreshAllData();
        // Stays at 7 in all three cases: claims of the gift are not added to the claimed days.
        EXPECT_EQ(flags().ReceivedNum, 7);
        EXPECT_EQ(flags().rewardAvailable, c.rewardAvailable) << c.giftClaims;
        EXPECT_EQ(flags().hasAvailable, c.rewardAvailable) << c.giftClaims;
        EXPECT_EQ(flags().taskIsRunning, c.running) << c.giftClaims;
    }
}

TEST_F(FreshmanTaskDataTest, AfterTheTotalEndRefreshesAskForTheEndUntilItIsConfirmed) {
    running(kMidnight, kMidnight + 10);
    // The first second after the seventh day, the earliest moment at which the task is over.
    serverTimeCount = kMidnight + 7 * kDay;
    T::refreshAllData();
    T::refreshAllData();
    const auto ends = sentAs("gsSetNewerTasksTime");
    ASSERT_EQ(ends.size(), 2u);
    // A start time of 0 asks for the end. It uses the same request as the start, told apart by
    // this value alone.
    EXPECT_EQ(ends[0].fields.get("ntstime").asInt(), 0);
    EXPECT_FALSE(flags().taskIsRunning);

    rankproto::SetNewerTaskSTimeRsp reply;
    reply.set_ntstime(0);
    road().eventLisNet_SetNewerTasksTime_R(frame(reply));
    sent.clear();
    T::refreshAllData();
    // Two stages are still cleared, so the start condition still holds, yet a confirmed end is
    // followed by neither another end request nor a new start.
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(flags().taskIsRunning);
}

TEST_F(FreshmanTaskDataTest, TheLoginsTaskStepWaitsForTheStartReplyWhenTheTaskIsDue) {
    serverTimeCount = kMidnight + 10;
    const struct {
        int stages;
        bool waits;
    } cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        // `clearStages` only adds records, so the container is emptied to make the count exactly
        // that of the case.
        GAME_DATA_INFO.stageScoresInfo_t.value.clear();
        clearStages(c.stages);
        gateFlags.clear();
        rankproto::NTFTasksRsp push;
        push.set_roleid("1");
        // No start time on the server: with one stage the step is done at once, with two it has to
        // wait for the start reply.
        push.set_newertask_starttime(0);
        road().notifyTasks_CallBack(frame(push));
        EXPECT_EQ(gateFlags.empty(), c.waits) << c.stages << " stages";
    }
    rankproto::SetNewerTaskSTimeRsp reply;
    reply.set_ntstime(static_cast<std::uint64_t>(serverTimeCount));
    road().eventLisNet_SetNewerTasksTime_R(frame(reply));
    // `gateFlags` was cleared before the last push, so the single 7 comes from the reply and is
    // reported once.
    EXPECT_EQ(gateFlags, std::vector<std::int64_t>{7});
}

TEST_F(FreshmanTaskDataTest, TheServersRowsReplaceTheLocalDays) {
    running(kMidnight, kMidnight + kDay + 10);
    // A local gain the server has not seen. The push has to discard it, or a later upload would
    // add these 4 to the server's 9.
    save().addFMUpdateSchedule(2, 4);
    rankproto::NTFTasksRsp push;
    push.set_roleid("1");
    push.set_newertask_starttime(kMidnight);
    auto* row = push.mutable_tasklist()->add_tasks();
    row->set_taskid(102);
    // Five seconds into the day, while the local record was opened at ten, so a match below shows
    // that the time was replaced too.
    row->set_activetime(static_cast<std::uint64_t>(kMidnight + kDay + 5));
    row->set_tasktype(0);
    row->set_curschedule(9);
    row->set_isawarded(1);
    road().notifyTasks_CallBack(frame(push));
    EXPECT_EQ(save().getFreshManTaskItem(2), (FreshManTaskDay{102, kMidnight + kDay + 5, 9, 1}));
    EXPECT_EQ(unsent(2), 0);
    // The flags follow the pushed row at once: its claim is counted without a separate refresh.
    EXPECT_EQ(flags().ReceivedNum, 1);
}

}  // namespace

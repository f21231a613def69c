// The newcomer task's calendar: days from midnight to midnight at UTC+8 on server time, day states, the
// countdown with its roll-over refresh, the start rule and the day and task id mapping.
#include <gtest/gtest.h>

#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

using L = freshManTaskLogic;

// 14 November 2023, 16:00:00 UTC: midnight of 15 November at UTC+8.
constexpr std::int64_t kMidnight = 1'699'977'600;
constexpr std::int64_t kDay = 86400;

// The calendar functions are static and read their input from globals, so each test sets the start
// time and the server time before asking. The listener below counts refresh events but does not
// refresh anything.
class FreshManCalendarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Guards the constant the other times are built on: 1699977600 + 28800 = 1700006400, which
        // is 19676 whole days.
        ASSERT_EQ((kMidnight + 8 * 3600) % kDay, 0);
        initGameDataInfo();
        g.eventCenter = EventProtocol::create();
        g_gi = &g;
        g.eventCenter->addEventListener(g_name_event_freshmanTask_refreshAllData,
                                        [this](const platform::Value&) { ++refreshes; });
    }
    void TearDown() override {
        // g is a member of the fixture, so the global pointer is cleared before the object behind
        // it goes away.
        g_gi = nullptr;
        serverTimeCount = 0;
        initGameDataInfo();
    }
    void startAt(std::int64_t t) { GAME_DATA_INFO.freshManTaskStartTime.value = t; }
    // Puts a score entry for each of the stages 1 to n. A later call with a larger n goes over the
    // earlier stages again.
    void clearedStages(int n) {
        for (int s = 1; s <= n; ++s) {
            StageScoreEntry e{};
            e.stageid = s;
            GAME_DATA_INFO.stageScoresInfo_t.value.put(e);
        }
    }

    game g;
    int refreshes = 0;
};

TEST_F(FreshManCalendarTest, DaysAreCountedFromTheStartDaysMidnight) {
    // Started 22:13:20 UTC, 6:13:20 the next morning at UTC+8.
    const std::int64_t start = kMidnight + 6 * 3600 + 13 * 60 + 20;
    startAt(start);
    // The end is seven days after the first day's midnight, not after the moment of the start. The
    // 6 h 13 min 20 s already gone are not added at the end.
    EXPECT_EQ(L::getTotalEndTime(), kMidnight + 7 * kDay);
    // The day number is held between 1 and 7: a time before the start still gives day 1, and times
    // after the seventh day stay at 7. Within the range it changes exactly at midnight, as
    // kMidnight + kDay shows.
    const struct {
        std::int64_t now;
        int day;
    } cases[] = {
        {kMidnight - 5 * kDay, 1},  {start, 1},
        {kMidnight + kDay - 1, 1},  {kMidnight + kDay, 2},
        {kMidnight + 6 * kDay, 7},  {kMidnight + 7 * kDay + 1, 7},
        {kMidnight + 30 * kDay, 7},
    };
    for (const auto& c : cases) {
        serverTimeCount = c.now;
        EXPECT_EQ(L::getTodayTask(), c.day) << "at " << c.now - kMidnight;
    }
    serverTimeCount = start;
    EXPECT_EQ(L::getTodayStartTime(), kMidnight);
    EXPECT_EQ(L::getTodayEndTime(), kMidnight + kDay);
    // A day activated at 09:00 UTC ends at that calendar day's midnight UTC+8.
    EXPECT_EQ(L::getTaskEndTime(kMidnight + 2 * kDay + 17 * 3600), kMidnight + 3 * kDay);
}

TEST_F(FreshManCalendarTest, AStartOnEitherSideOfMidnightGivesAFullOrAOneSecondFirstDay) {
    startAt(kMidnight);
    serverTimeCount = kMidnight + kDay - 1;
    EXPECT_EQ(L::getTodayTask(), 1);
    // One second earlier the start belongs to the previous calendar day, so that day lasts a
    // single second and kMidnight is already day 2.
    startAt(kMidnight - 1);
    EXPECT_EQ(L::dayStart(kMidnight - 1), kMidnight - kDay);
    serverTimeCount = kMidnight;
    EXPECT_EQ(L::getTodayTask(), 2);
}

TEST_F(FreshManCalendarTest, DayStatesFollowTheRecordFlags) {
    // The flags are isactived, iscompleted and isawarded, in this order. An awarded day counts as
    // done even when it is not active. A completed day can be claimed only while it is active and
    // not yet awarded.
    const struct {
        FreshManTaskDayView day;
        int state;
        bool claimable;
    } cases[] = {
        {{0, 0, 0}, L::FreshManTask_CHONGQI, false},     {{0, 1, 0}, L::FreshManTask_CHONGQI, false},
        {{1, 0, 0}, L::FreshManTask_KAIQI, false},       {{1, 1, 0}, L::FreshManTask_KAIQI, true},
        {{1, 1, 1}, L::FreshManTask_YIWANGCHENG, false}, {{0, 1, 1}, L::FreshManTask_YIWANGCHENG, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L::getTaskState(c.day), c.state) << c.day.isactived << c.day.iscompleted << c.day.isawarded;
        EXPECT_EQ(L::isAvailable(c.day), c.claimable)
            << c.day.isactived << c.day.iscompleted << c.day.isawarded;
    }
}

TEST_F(FreshManCalendarTest, CountdownRollsTheDayOverOneSecondAfterMidnight) {
    auto& flags = GAME_DATA_INFO.freshManTasksList_t.value;
    flags.taskIsRunning = true;
    flags.todayEndTime = kMidnight;
    // 3661 s before the end is one hour, one minute and one second.
    serverTimeCount = kMidnight - 3661;
    EXPECT_EQ(L::getCountDown(), (FreshManCountDown{1, 1, 1}));
    // With exactly 0 s left the countdown shows zeros and does not ask for a refresh yet.
    serverTimeCount = kMidnight;
    EXPECT_EQ(L::getCountDown(), (FreshManCountDown{0, 0, 0}));
    EXPECT_EQ(refreshes, 0);
    // One second past the end the clock shows the rest of the next day, 86400 - 1 = 86399 s or
    // 23:59:59, and fires the refresh event.
    serverTimeCount = kMidnight + 1;
    EXPECT_EQ(L::getCountDown(), (FreshManCountDown{23, 59, 59}));
    EXPECT_EQ(refreshes, 1);

    // The refresh found the task over.
    flags.taskIsRunning = false;
    // The listener left todayEndTime where it was, so this call is past the end as well and fires
    // again, but with no task running it shows zeros.
    EXPECT_EQ(L::getCountDown(), (FreshManCountDown{0, 0, 0}));
    EXPECT_EQ(refreshes, 2);
}

// needStartTask takes the recorded start time, where 0 means none. The last check shows that a
// recorded start rules the task out however many stages are cleared.
TEST_F(FreshManCalendarTest, TheTaskIsDueWithTwoClearedStagesAndNoStartTime) {
    clearedStages(1);
    EXPECT_FALSE(L::needStartTask(0));
    clearedStages(2);
    EXPECT_TRUE(L::needStartTask(0));
    clearedStages(40);
    EXPECT_FALSE(L::needStartTask(kMidnight));
}

TEST_F(FreshManCalendarTest, DaysAndTaskIdsMapBothWays) {
    // The loop goes one day past totalTask, so the extra day's id has to map back too.
    for (int day = 1; day <= L::totalTask + 1; ++day) {
        EXPECT_EQ(L::TaskidToDay(L::DayToTaskid(day)), day);
    }
    EXPECT_EQ(L::DayToTaskid(1), 101);
    EXPECT_EQ(L::TaskidToDay(107), 7);
    EXPECT_EQ(L::DayToTaskid(8), beginner_present_ID);
}

}  // namespace

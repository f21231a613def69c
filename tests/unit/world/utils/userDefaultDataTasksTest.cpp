// The task stores: squirrel tasks, the newcomer task's day records and start, the guide flags and the
// energy-request counter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/world/utils/SaveFixture.h"

namespace {

using userDefaultDataTaskTest = SaveFixture;

// Only the id and the progress vary; type and total are the same for each task, so comparing two
// entries comes down to these two values.
SquirrelTaskEntry task(std::int64_t taskid, std::int64_t curschedule) {
    SquirrelTaskEntry entry;
    entry.taskid = taskid;
    entry.tasktype = 1;
    entry.curschedule = curschedule;
    entry.totalschedule = 50;
    return entry;
}

TEST_F(userDefaultDataTaskTest, TaskListRoundTripsAndKeepsTheFirstEntryOfAnId) {
    // Id 4 appears twice. Writing keeps all three entries, numbered from 1; it is the read that
    // drops the later one, so the progress is 10 and not 30, and the size in memory becomes 2.
    data_.taskStatusList_t.value = {task(4, 10), task(5, 20), task(4, 30)};
    save_->setSaveTaskStageInfo();
    EXPECT_EQ(storedInt("taskStatusListSize"), 3);
    EXPECT_EQ(storedInt("taskStatusList_3_curschedule"), 30);
    EXPECT_EQ(storedInt("taskStatusList_2_totalschedule"), 50);

    reopen();
    save_->getSaveTaskStageInfo();
    EXPECT_EQ(data_.taskStatusList_t.value, (std::vector<SquirrelTaskEntry>{task(4, 10), task(5, 20)}));
    EXPECT_EQ(data_.taskStatusListSize_t.value, 2);
}

TEST_F(userDefaultDataTaskTest, NewcomerDayRecordsRoundTrip) {
    save_->setFreshManTaskItem(2, {102, 5000, 3, 0});
    save_->setFreshManTaskItem(3, {103, 6000, 1, 1});
    reopen();
    EXPECT_EQ(save_->getFreshManTaskItem(2), (FreshManTaskDay{102, 5000, 3, 0}));
    EXPECT_EQ(save_->getFreshManTaskItemByKey(3, "activetime"), 6000);
    // The argument is the number of days to return, counted from day 1. Day 1 was never written
    // and comes back as an empty record, not left out.
    EXPECT_EQ(save_->getAllFreshManTask(3),
              (std::vector<FreshManTaskDay>{{}, {102, 5000, 3, 0}, {103, 6000, 1, 1}}));
    EXPECT_TRUE(save_->getAllFreshManTask(0).empty());
    EXPECT_EQ(storedInt("freshManTask_2_taskid"), 102);
}

TEST_F(userDefaultDataTaskTest, ProgressAddsToTheDayAndToItsUnsentPart) {
    save_->setFreshManTaskItemByKey(1, "curschedule", 3);
    save_->setFreshManTaskItemByKey(1, data_.freshManTasksList_t.UpdateScheduleN, 2);
    // From 3 done and 2 unsent, adding 5 returns the new total of 8 and leaves 7 unsent.
    EXPECT_EQ(save_->addFMUpdateSchedule(1, 5), 8);
    EXPECT_EQ(save_->getFMUpdateSchedule(1), 7);
    EXPECT_EQ(save_->getFreshManTaskItemByKey(1, "curschedule"), 8);

    // This call can only raise the progress: 4 leaves the 8 standing, 12 replaces it.
    EXPECT_EQ(save_->maxFMUpdateSchedule(1, 4), 8);
    EXPECT_EQ(save_->maxFMUpdateSchedule(1, 12), 12);
    EXPECT_EQ(save_->getFreshManTaskItemByKey(1, "curschedule"), 12);

    save_->setFreshManTaskItemByKey(1, data_.freshManTasksList_t.SynStateN, 1);
    // Clears the unsent part and the sync state together; the day's progress of 12 is kept.
    save_->clearFMUpdateschedule(1);
    EXPECT_EQ(save_->getFMUpdateSchedule(1), 0);
    EXPECT_EQ(save_->getFreshManTaskItemByKey(1, data_.freshManTasksList_t.SynStateN), 0);
    EXPECT_EQ(save_->getFreshManTaskItemByKey(1, "curschedule"), 12);
}

TEST_F(userDefaultDataTaskTest, FinalGiftCountsEveryClaim) {
    save_->addSuccstatus(8);
    save_->addSuccstatus(8);
    // For this day isawarded is a count and not a flag, so two claims give 2.
    EXPECT_EQ(save_->getFreshManTaskItem(8).isawarded, 2);
}

TEST_F(userDefaultDataTaskTest, StartTimeAndClearedFlagAreReadTogether) {
    save_->setFreshManTaskStartTime(86400);
    EXPECT_EQ(data_.freshManTaskStartTime.value, 86400);
    save_->setFreshManTaskCleared();
    EXPECT_EQ(data_.freshManTaskStartTime.clearS, 0) << "the memory copy follows at the next read";
    reopen();
    // This read also loads the cleared flag into memory, so it has to come before the check of
    // clearS.
    EXPECT_EQ(save_->getFreshManTaskStartTime(), 86400);
    EXPECT_EQ(data_.freshManTaskStartTime.clearS, 1);
}

TEST_F(userDefaultDataTaskTest, ClearingTheNewcomerTaskZeroesEveryDay) {
    for (std::int64_t day = 1; day <= 8; ++day) {
        // Every field gets a value other than 0, so the zeros expected below can only come from
        // the clearing. Day 3, for example, holds 103, 30, 3 and 1.
        save_->setFreshManTaskItem(day, {100 + day, 10 * day, day, 1});
        save_->addFMUpdateSchedule(day, 2);
        save_->setFreshManTaskItemByKey(day, data_.freshManTasksList_t.SynStateN, 1);
    }
    save_->setFreshManTaskStartTime(5000);
    save_->setFreshManTaskCleared();
    save_->clearAllFreshmanTaskDate();
    for (std::int64_t day = 1; day <= 8; ++day) {
        EXPECT_EQ(save_->getFreshManTaskItem(day), FreshManTaskDay{}) << day;
        EXPECT_EQ(save_->getFMUpdateSchedule(day), 0) << day;
        EXPECT_EQ(save_->getFreshManTaskItemByKey(day, data_.freshManTasksList_t.SynStateN), 0) << day;
    }
    // Read the start time first here too: it refreshes clearS, which the next check looks at.
    EXPECT_EQ(save_->getFreshManTaskStartTime(), 0);
    EXPECT_EQ(data_.freshManTaskStartTime.clearS, 0);
}

TEST_F(userDefaultDataTaskTest, GuideFlagsRoundTrip) {
    data_.guideInBattle_level.value[3] = 1;
    save_->setGuideInBattle();
    EXPECT_EQ(storedInt("guideInBattle_level_3"), 1);
    // All six flags are written, not just the one that was set, so reading gives a full map with
    // zeros for the rest.
    EXPECT_TRUE(stored("guideInBattle_level_6"));
    reopen();
    save_->getGuideInBattle();
    EXPECT_EQ(data_.guideInBattle_level.value,
              (std::map<std::int64_t, std::int64_t>{{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 0}}));
}

TEST_F(userDefaultDataTaskTest, EnergyRequestCounterStartsTheDayAtZero) {
    // Starts from 6, so that the zero has to come from initDataStatistical.
    save_->setInteger_Value(data_.data_rFSCount, 6);
    save_->initDataStatistical();
    EXPECT_EQ(data_.data_rFSCount.value, 0);
    EXPECT_EQ(storedInt("data_rFSCount"), 0);
    // The zero must really be stored, not just be what an absent key might read as.
    EXPECT_TRUE(stored("data_rFSCount"));
}

}  // namespace

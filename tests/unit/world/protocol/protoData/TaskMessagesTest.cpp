/*
 * Checks the task requests and replies for two kinds of task: newcomer days, whose task ids are
 * 101 to 108, and squirrel tasks. taskFields() turns a TaskRecord into the record expected on the
 * wire, so the cases can compare whole tasks. The readers go the other way: they map ids to days,
 * sort a sync reply into the two kinds and pick single values out of short replies.
 */
#include "world/protocol/protoData/TaskMessages.h"

#include <gtest/gtest.h>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

namespace {

// Starts at 1700000000 and lasts 7200 seconds, so it ends at 1700007200; the timeout test depends
// on these two values.
const TaskRecord squirrel{12, 1700000000, 7200, 1, 3, 5, 40, 1, 0, 0, 1, 0};

// Writes all twelve fields, zeros too, because a scalar missing from the record would fail the
// check for unset fields.
Value taskFields(const TaskRecord& t) {
    return Value::record({{"taskid", t.taskid},
                          {"activetime", t.activetime},
                          {"durationtime", t.durationtime},
                          {"tasktype", t.tasktype},
                          {"collecttype", t.collecttype},
                          {"curschedule", t.curschedule},
                          {"totalschedule", t.totalschedule},
                          {"activestatus", t.activestatus},
                          {"succstatus", t.succstatus},
                          {"finishstatus", t.finishstatus},
                          {"settype", t.settype},
                          {"isawarded", t.isawarded}});
}

// Sets just the id and the type, the two values by which the sync reader sorts.
void addTask(rankproto::NTFTasksRsp& reply, std::uint32_t taskid, std::uint32_t type) {
    auto* t = reply.mutable_tasklist()->add_tasks();
    t->set_taskid(taskid);
    t->set_tasktype(type);
}

}  // namespace

TEST(TaskMessagesTest, RequestsCarryEveryField) {
    const TaskRecord day3{103, 1700000000, 86400, 0, 2, 4, 10, 1, 0, 0, 1, 0};
    // The record a restart of day 3 has to produce. The task handed to buyTaskRestartReq has id 0,
    // start 1, progress 4 and the award flag set; the request carries id 103, the new start time,
    // progress 0 and a cleared flag.
    TaskRecord restarted = day3;
    restarted.activetime = 1700500000;
    restarted.curschedule = 0;
    const std::vector<TaskRecord> newcomer = {day3};
    const std::vector<TaskRecord> squirrels = {squirrel};
    // A new squirrel task gets its duration in seconds, so the table's 2 becomes 2 * 3600 = 7200,
    // and its start time and active status are 0. In the login sync the filler stands in for
    // missing squirrel tasks, even when newcomer days are present.
    protoDataTest::expectBuilt({
        {"one task report", updateTaskReq(42, squirrel), "gsUpdataTask",
         Value::record({{"roleid", "42"}, {"task", taskFields(squirrel)}})},
        {"a squirrel task new from its table row", updateTaskReq(42, newSquirrelTask(6, 2, 3, 40)),
         "gsUpdataTask",
         Value::record(
             {{"roleid", "42"}, {"task", taskFields(TaskRecord{6, 0, 7200, 1, 3, 0, 40, 0, 0, 0, 1, 0})}})},
        {"login sync: newcomer days, then squirrel tasks", ntfTasksReq(42, newcomer, squirrels), "gsNtfTasks",
         Value::record({{"roleid", "42"},
                        {"tasklist", Value::record({{"tasks", Value::list({taskFields(day3),
                                                                           taskFields(squirrel)})}})}})},
        {"no squirrel task: the all-zero filler last", ntfTasksReq(42, newcomer, {}), "gsNtfTasks",
         Value::record({{"roleid", "42"},
                        {"tasklist", Value::record({{"tasks", Value::list({taskFields(day3),
                                                                           taskFields(TaskRecord{})})}})}})},
        {"nothing at all: the filler alone", ntfTasksReq(42, {}, {}), "gsNtfTasks",
         Value::record({{"roleid", "42"},
                        {"tasklist", Value::record({{"tasks", Value::list({taskFields(TaskRecord{})})}})}})},
        {"restart of day 3",
         buyTaskRestartReq(42, 3, TaskRecord{0, 1, 86400, 0, 2, 4, 10, 1, 0, 0, 1, 1}, 1700500000),
         "gsBuyTaskRestart", Value::record({{"roleid", "42"}, {"task", taskFields(restarted)}})},
        {"start the newcomer task now", startNewcomerTask(42, 1700000000), "gsSetNewerTasksTime",
         Value::record({{"roleid", "42"}, {"ntstime", 1700000000}})},
        {"the newcomer task ran out", clearNewcomerTask(42), "gsSetNewerTasksTime",
         Value::record({{"roleid", "42"}, {"ntstime", 0}})},
        {"a newcomer day's reward: the task id alone", taskAwardReq(newcomerTaskId(3)), "gsTaskAward",
         Value::record({{"taskid", 103}})},
        {"the final gift", taskAwardReq(newcomerTaskId(8)), "gsTaskAward", Value::record({{"taskid", 108}})},
    });
}

TEST(TaskMessagesTest, NewcomerMessagesFollowTheDaysTableType) {
    // The duration is the end minus the start: 1700086400 - 1700000000 = 86400. Of the inputs 14
    // and 3 this record takes 14 as its progress and goes out with settype 2.
    NewcomerDayInput reach{101, 1700000000, 14, 0, 0, 9, 20, 3, 1700086400};
    EXPECT_EQ(newcomerTaskRecord(reach), (TaskRecord{101, 1700000000, 86400, 0, 0, 14, 20, 1, 0, 0, 2, 0}))
        << "a stage to reach: the stored value, kept as the higher one";

    // With the same 14 and 3 the progress is now 3 and the settype 1. The 9, which was left out
    // above, becomes the collect type.
    NewcomerDayInput count{102, 1700000000, 14, 1, 2, 9, 50, 3, 1700172800};
    EXPECT_EQ(newcomerTaskRecord(count), (TaskRecord{102, 1700000000, 172800, 0, 9, 3, 50, 1, 0, 0, 1, 1}))
        << "a count: the pending progress, added";
}

TEST(TaskMessagesTest, TaskIdsNameNewcomerDays) {
    // Ids 100 and 109 lie just outside the range and give 0, the answer for "not a newcomer day".
    // Id 108 gives 8, the number used for the final gift.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases = {
        {0, 0}, {12, 0}, {100, 0}, {101, 1}, {107, 7}, {108, 8}, {109, 0}};
    for (const auto& [taskid, day] : cases) {
        EXPECT_EQ(newcomerDayOf(taskid), day) << taskid;
        rankproto::UpdateTaskRsp reply;
        reply.set_taskid(taskid);
        EXPECT_EQ(readUpdateTaskRsp(reply), day) << taskid;
    }
}

TEST(TaskMessagesTest, ASquirrelTaskTimesOutWhenItsTimeIsUp) {
    // One second before the end, 1700000000 + 7200, the task is still running.
    EXPECT_FALSE(taskTimedOut(squirrel, 1700007199));
    EXPECT_TRUE(taskTimedOut(squirrel, 1700007200)) << "an end equal to now has timed out";
}

TEST(TaskMessagesTest, TheTaskSyncSortsRecordsByKind) {
    rankproto::NTFTasksRsp reply;
    reply.set_roleid("42");
    reply.set_newertask_starttime(1690000000);
    // It has the squirrel type, so only its id 0 tells the reader to drop it.
    addTask(reply, 0, 1);  // filler
    addTask(reply, 101, 0);
    addTask(reply, 12, 1);
    addTask(reply, 55, 7);  // no kind the client knows
    addTask(reply, 102, 0);
    const TaskSync sync = readNTFTasksRsp(reply);
    EXPECT_EQ(sync.newcomerStart, 1690000000u);
    ASSERT_EQ(sync.newcomerDays.size(), 2u);
    EXPECT_EQ(sync.newcomerDays[0].taskid, 101u);
    EXPECT_EQ(sync.newcomerDays[1].taskid, 102u);
    ASSERT_EQ(sync.squirrelTasks.size(), 1u);
    EXPECT_EQ(sync.squirrelTasks[0].taskid, 12u);

    // A reply with no field set has no task list either; it has to read as empty rather than fail.
    const TaskSync empty = readNTFTasksRsp(rankproto::NTFTasksRsp());
    EXPECT_EQ(empty.newcomerStart, 0u);
    EXPECT_TRUE(empty.newcomerDays.empty() && empty.squirrelTasks.empty());
}

TEST(TaskMessagesTest, RestartStartTimeAndAwardRepliesReadTheirValues) {
    rankproto::BuyTaskRestartRsp restart;
    restart.set_taskid(104);
    restart.set_activetime(1700600000);
    const TaskRestart read = readBuyTaskRestartRsp(restart);
    // The reply names the task, not the day: 104 is read as day 4.
    EXPECT_EQ(read.day, 4u);
    EXPECT_EQ(read.activetime, 1700600000u);

    rankproto::SetNewerTaskSTimeRsp start;
    EXPECT_EQ(readSetNewerTaskSTimeRsp(start), 0u) << "0 marks the newcomer task cleared";
    start.set_ntstime(1700000000);
    EXPECT_EQ(readSetNewerTaskSTimeRsp(start), 1700000000u);

    rankproto::TaskAwardRsp award;
    award.set_taskid(108);
    // Here the task id comes back unchanged, not turned into day 8.
    EXPECT_EQ(readTaskAwardRsp(award), 108u);
}

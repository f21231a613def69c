#pragma once
// Tasks on the game server: the timed squirrel tasks and the seven-day newcomer task. Reports of one
// task, the task sync of each login, the restart of a failed newcomer day, the newcomer task's start
// time, reward claims, and the server's answers to each.
#include <cstdint>
#include <span>
#include <vector>

#include "rank.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// A task as the task messages carry it (the `Task` record). In a report `curschedule` is the progress
// made since the last acknowledged report (settype 1, added) or the day's stored value (settype 2, the
// higher one kept); from the server it is the total.
struct TaskRecord {
    std::uint32_t taskid = 0;  // squirrel: its table row; newcomer: 100 plus the day
    std::uint64_t activetime = 0;
    std::uint64_t durationtime = 0;
    std::uint32_t tasktype = 0;  // 0 newcomer, 1 squirrel
    std::uint32_t collecttype = 0;
    std::uint32_t curschedule = 0;
    std::uint32_t totalschedule = 0;
    std::uint32_t activestatus = 0;
    std::uint32_t succstatus = 0;
    std::uint32_t finishstatus = 0;
    std::uint32_t settype = 0;
    std::uint32_t isawarded = 0;
    bool operator==(const TaskRecord&) const = default;
};
inline constexpr std::uint32_t taskTypeNewcomer = 0;
inline constexpr std::uint32_t taskTypeSquirrel = 1;

// The task id of newcomer day `day` (1 to 8; day 8 is the final gift, 108).
constexpr std::uint32_t newcomerTaskId(std::uint32_t day) {
    return 100 + day;
}
// The newcomer day a task id names: 1 to 7 for 101 to 107, 8 for the final gift's id; 0 for none.
std::uint32_t newcomerDayOf(std::uint32_t taskid);
// A squirrel task has timed out once its start plus its duration is not later than `now`.
constexpr bool taskTimedOut(const TaskRecord& task, std::uint64_t now) {
    return task.activetime + task.durationtime <= now;
}

// What the newcomer task's message for one day is made from: the day's stored record, its row of the
// newcomer table, the day's pending progress and the end time of the day's task.
struct NewcomerDayInput {
    std::uint32_t taskid = 0;
    std::uint64_t activetime = 0;
    std::uint32_t storedSchedule = 0;
    std::uint32_t isawarded = 0;
    std::uint32_t tableType = 0;  // 0: a stage to reach, kept as the higher value
    std::uint32_t tableCondition = 0;
    std::uint32_t tableCount = 0;
    std::uint32_t pendingSchedule = 0;
    std::uint64_t endTime = 0;
};
TaskRecord newcomerTaskRecord(const NewcomerDayInput& day);

// A squirrel task new from row `rowId` of the squirrel table (its hours, what it counts and the progress
// that completes it): not started, no progress, reported progress added.
TaskRecord newSquirrelTask(std::uint32_t rowId, std::uint32_t hours, std::uint32_t condition,
                           std::uint32_t count);

// gsUpdataTask (UpdateTaskReq): reports one task.
OutgoingMessage updateTaskReq(std::uint64_t roleid, const TaskRecord& task);
// gsNtfTasks (NTFTasksReq): the newcomer messages to sync, then every stored squirrel task with its
// unreported progress; without a squirrel task, one record with every field 0 in their place.
OutgoingMessage ntfTasksReq(std::uint64_t roleid, std::span<const TaskRecord> newcomerDays,
                            std::span<const TaskRecord> squirrelTasks);
// gsBuyTaskRestart (BuyTaskRestartReq): restarts newcomer day `day` at `now` from the day's message,
// with no progress and no award.
OutgoingMessage buyTaskRestartReq(std::uint64_t roleid, std::uint32_t day, const TaskRecord& dayMessage,
                                  std::uint64_t now);
// gsSetNewerTasksTime (SetNewerTaskSTimeReq): starts the newcomer task at `now`, or (0) tells the server
// that its whole run has ended.
OutgoingMessage startNewcomerTask(std::uint64_t roleid, std::uint64_t now);
OutgoingMessage clearNewcomerTask(std::uint64_t roleid);
// gsTaskAward (TaskAwardReq): claims a task's reward by its id alone; the message has no role id.
OutgoingMessage taskAwardReq(std::uint32_t taskid);

// gsUpdataTask_R (UpdateTaskRsp): the newcomer day whose pending progress is cleared (0 for none); every
// squirrel task's unreported progress is cleared too.
std::uint32_t readUpdateTaskRsp(const rankproto::UpdateTaskRsp& reply);

// gsNtfTasks_R (NTFTasksRsp): the newcomer task's start time (0: never started) and the tasks by kind;
// records with task id 0 and of other kinds are left out.
struct TaskSync {
    std::uint64_t newcomerStart = 0;
    std::vector<TaskRecord> newcomerDays{};
    std::vector<TaskRecord> squirrelTasks{};
};
TaskSync readNTFTasksRsp(const rankproto::NTFTasksRsp& reply);

// gsBuyTaskRestart_R (BuyTaskRestartRsp): the restarted day and its new start time.
struct TaskRestart {
    std::uint32_t day = 0;
    std::uint64_t activetime = 0;
};
TaskRestart readBuyTaskRestartRsp(const rankproto::BuyTaskRestartRsp& reply);

// gsSetNewerTasksTime_R (SetNewerTaskSTimeRsp): the newcomer task's start time; 0 marks it cleared.
std::uint64_t readSetNewerTaskSTimeRsp(const rankproto::SetNewerTaskSTimeRsp& reply);

// gsTaskAward_R (TaskAwardRsp): the task whose reward was taken.
std::uint32_t readTaskAwardRsp(const rankproto::TaskAwardRsp& reply);

}  // namespace protoData

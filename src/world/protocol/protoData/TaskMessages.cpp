/*
 * Builds the task reports and reads the server's answers, with TaskRecord as the common form in
 * both directions. Newcomer days and squirrel tasks are first made into records, which the request
 * functions then wrap with the role id. On the way back, the task sync is split by task type,
 * while the update and restart answers are mapped from task id to newcomer day. Nothing is stored
 * here: progress and times come from the caller.
 */
#include "world/protocol/protoData/TaskMessages.h"

#include "config/gameConfig.h"

namespace protoData {

using platform::Value;

namespace {

Value taskRecord(const TaskRecord& t) {
    return Value::record({
        {"taskid", t.taskid},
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
        {"isawarded", t.isawarded},
    });
}

// Filled by position, so the order must match TaskRecord's declaration. Most fields share one
// type, and two swapped values would still compile.
TaskRecord readTask(const immortaldb::Task& t) {
    return {t.taskid(),      t.activetime(),   t.durationtime(),  t.tasktype(),
            t.collecttype(), t.curschedule(),  t.totalschedule(), t.activestatus(),
            t.succstatus(),  t.finishstatus(), t.settype(),       t.isawarded()};
}

OutgoingMessage setNewerTaskSTime(std::uint64_t roleid, std::uint64_t ntstime) {
    return {"gsSetNewerTasksTime", Value::record({{"roleid", roleIdText(roleid)}, {"ntstime", ntstime}})};
}

}  // namespace

// The id alone decides: 103 gives day 3, while 100 or 109 gives 0, which callers can take as no
// newcomer day.
std::uint32_t newcomerDayOf(std::uint32_t taskid) {
    if (taskid == static_cast<std::uint32_t>(beginner_present_ID)) {
        return 8;
    }
    if (taskid >= newcomerTaskId(1) && taskid <= newcomerTaskId(7)) {
        return taskid - 100;
    }
    return 0;
}

TaskRecord newcomerTaskRecord(const NewcomerDayInput& day) {
    TaskRecord t;
    t.taskid = day.taskid;
    t.activetime = day.activetime;
    t.isawarded = day.isawarded;
    t.totalschedule = day.tableCount;
    // With 12 stored and 3 pending, type 0 reports 12 under settype 2, and any other type reports
    // 3 under settype 1. Sending the stored value under settype 1 would count old progress again.
    if (day.tableType == 0) {
        t.settype = 2;
        t.collecttype = 0;
        t.curschedule = day.storedSchedule;
    } else {
        t.settype = 1;
        t.curschedule = day.pendingSchedule;
        t.collecttype = day.tableCondition;
    }
    // The subtraction is unsigned, so an end before the start must be caught or it would wrap to a
    // huge duration. Start 400 and end 1000 give 600; start 1000 and end 400 give 0.
    t.durationtime = day.endTime > day.activetime ? day.endTime - day.activetime : 0;
    t.tasktype = taskTypeNewcomer;
    t.activestatus = 1;
    t.finishstatus = 0;
    t.succstatus = 0;
    return t;
}

TaskRecord newSquirrelTask(std::uint32_t rowId, std::uint32_t hours, std::uint32_t condition,
                           std::uint32_t count) {
    TaskRecord t;
    t.taskid = rowId;
    // Hours become seconds, 2 giving 7200. Widening first keeps the product from wrapping in 32
    // bits.
    t.durationtime = std::uint64_t{hours} * 3600;
    t.tasktype = taskTypeSquirrel;
    t.collecttype = condition;
    t.totalschedule = count;
    t.settype = 1;
    return t;
}

OutgoingMessage updateTaskReq(std::uint64_t roleid, const TaskRecord& task) {
    return {"gsUpdataTask", Value::record({{"roleid", roleIdText(roleid)}, {"task", taskRecord(task)}})};
}

OutgoingMessage ntfTasksReq(std::uint64_t roleid, std::span<const TaskRecord> newcomerDays,
                            std::span<const TaskRecord> squirrelTasks) {
    platform::ValueList tasks;
    for (const TaskRecord& t : newcomerDays) {
        tasks.push_back(taskRecord(t));
    }
    for (const TaskRecord& t : squirrelTasks) {
        tasks.push_back(taskRecord(t));
    }
    // Only the squirrel list is tested, so two newcomer days without a squirrel task still send
    // three records.
    if (squirrelTasks.empty()) {
        tasks.push_back(taskRecord(TaskRecord{}));
    }
    return {"gsNtfTasks", Value::record({{"roleid", roleIdText(roleid)},
                                         {"tasklist", Value::record({{"tasks", Value(std::move(tasks))}})}})};
}

OutgoingMessage buyTaskRestartReq(std::uint64_t roleid, std::uint32_t day, const TaskRecord& dayMessage,
                                  std::uint64_t now) {
    // Works on a copy, leaving the caller's record alone. Fields not set below, such as the
    // duration and settype, travel as dayMessage holds them.
    TaskRecord t = dayMessage;
    t.taskid = newcomerTaskId(day);
    t.activetime = now;
    t.curschedule = 0;
    t.isawarded = 0;
    return {"gsBuyTaskRestart", Value::record({{"roleid", roleIdText(roleid)}, {"task", taskRecord(t)}})};
}

OutgoingMessage startNewcomerTask(std::uint64_t roleid, std::uint64_t now) {
    return setNewerTaskSTime(roleid, now);
}

OutgoingMessage clearNewcomerTask(std::uint64_t roleid) {
    // Start and clear share one message and differ only in the time, so startNewcomerTask with
    // `now` 0 would be a clear.
    return setNewerTaskSTime(roleid, 0);
}

OutgoingMessage taskAwardReq(std::uint32_t taskid) {
    return {"gsTaskAward", Value::record({{"taskid", taskid}})};
}

std::uint32_t readUpdateTaskRsp(const rankproto::UpdateTaskRsp& reply) {
    return newcomerDayOf(reply.taskid());
}

TaskSync readNTFTasksRsp(const rankproto::NTFTasksRsp& reply) {
    TaskSync out;
    out.newcomerStart = reply.newertask_starttime();
    for (const immortaldb::Task& t : reply.tasklist().tasks()) {
        // Must come before the type test: an all-zero record has tasktype 0, which equals
        // taskTypeNewcomer, and would otherwise be listed as a newcomer day.
        if (t.taskid() == 0) {
            continue;
        }
        if (t.tasktype() == taskTypeNewcomer) {
            out.newcomerDays.push_back(readTask(t));
        } else if (t.tasktype() == taskTypeSquirrel) {
            out.squirrelTasks.push_back(readTask(t));
        }
    }
    return out;
}

TaskRestart readBuyTaskRestartRsp(const rankproto::BuyTaskRestartRsp& reply) {
    return {newcomerDayOf(reply.taskid()), reply.activetime()};
}

std::uint64_t readSetNewerTaskSTimeRsp(const rankproto::SetNewerTaskSTimeRsp& reply) {
    return reply.ntstime();
}

std::uint32_t readTaskAwardRsp(const rankproto::TaskAwardRsp& reply) {
    return reply.taskid();
}

}  // namespace protoData

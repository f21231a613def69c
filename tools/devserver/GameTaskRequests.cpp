// The game server's tasks, achievements and sign-in: progress uploads, syncs, restarts, the beginner's
// task time and the awards.
#include <algorithm>

#include "gs.pb.h"
#include "gs_err.pb.h"
#include "immortaldb.pb.h"
#include "rank.pb.h"
#include "tools/devserver/GameCommands.h"
#include "tools/devserver/GameRequests.h"
#include "tools/devserver/GameService.h"

namespace devserver {

using namespace gamecmd;

namespace {

// Copies a stored record into the message that syncTasks sends.
void fillTask(const TaskRecord& t, immortaldb::Task& out) {
    out.set_taskid(t.taskid);
    out.set_activetime(t.activetime);
    out.set_durationtime(t.durationtime);
    out.set_tasktype(t.tasktype);
    out.set_collecttype(t.collecttype);
    out.set_curschedule(t.curschedule);
    out.set_totalschedule(t.totalschedule);
    out.set_activestatus(t.activestatus);
    out.set_succstatus(t.succstatus);
    out.set_finishstatus(t.finishstatus);
    // The game copies this value into its later uploads, and applyTask adds up the progress of
    // rows with 0. Sending 2 here would make it keep the larger figure instead.
    out.set_settype(0);
    out.set_isawarded(t.isawarded);
}

}  // namespace

// Pays the three levels of an achievement one after another. `state.level` is the next level to
// claim, and a request must name exactly that level.
void GameService::achieveAward(Request& r) {
    gsproto::AchieveAwardItemsReq req;
    if (!parse(r, req)) {
        return;
    }
    const auto row = tables_.achievements.find(req.id());
    if (row == tables_.achievements.end()) {
        refuse(r, ERR_ACHIEVEMENT_ID_ERROR);
        return;
    }
    auto states = store_.achievements(r.role);
    AchievementState state = states.count(req.id()) ? states[req.id()] : AchievementState{};
    // The range check comes first because the level is later used as an index. Once the request is
    // known to equal `state.level`, that level is 1 to 3 and the indexes below run from 0 to 2.
    if (req.achievelevel() < 1 || req.achievelevel() > 3) {
        refuse(r, ERR_ACHIEVEMENT_LEVEL_ERROR);
        return;
    }
    // After the third award the level stands at 4, so a request for 1, 2 or 3 ends here as already
    // taken.
    if (req.achievelevel() < state.level) {
        refuse(r, ERR_ACHIEVE_ALREADY_GET);
        return;
    }
    if (req.achievelevel() > state.level) {
        refuse(r, ERR_ACHIEVE_LAST_NOT_GET);
        return;
    }
    // The value compared is the one achieveValueUpdate has built up, not a figure from this
    // request.
    if (state.value < row->second.thresholds[state.level - 1]) {
        refuse(r, ERR_ACHIEVE_UNLOAD);
        return;
    }
    Changes changes;
    grant(r.role, {row->second.awards[state.level - 1]}, changes);
    ++state.level;
    store_.setAchievement(r.role, req.id(), state);
    gsproto::AchieveAwardItemsRsp rsp;
    rsp.set_id(req.id());
    reply(r, CMD_ACHIEVE_AWARD_ITEMS_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Takes in progress without a reply; achievements the tables do not know are skipped and the rest
// still count.
void GameService::achieveValueUpdate(Request& r) {
    gsproto::AchieveValueUpdateReq req;
    if (!parse(r, req)) {
        return;
    }
    auto states = store_.achievements(r.role);
    for (const auto& v : req.achievevaluelist().achievevalues()) {
        const auto row = tables_.achievements.find(v.id());
        if (row == tables_.achievements.end()) {
            continue;
        }
        AchievementState state = states.count(v.id()) ? states[v.id()] : AchievementState{};
        // A `best` achievement keeps the highest value seen, while the others add each upload.
        // With 10 stored and 4 sent, the first kind stays at 10 and the second becomes 14.
        state.value = row->second.best ? std::max(state.value, v.value()) : state.value + v.value();
        // Written back to the local copy so that a second entry for the same achievement builds on
        // the first: 10 stored with entries 3 and 4 gives 17.
        states[v.id()] = state;
        store_.setAchievement(r.role, v.id(), state);
    }
}

// Gives the sign-in award once a day. A second request on the same day grants nothing but gets the
// same reply, so the game can ask again freely.
void GameService::signAward(Request& r) {
    std::int64_t total = store_.value(r.role, "sign_total", 0);
    Changes changes;
    if (store_.value(r.role, "sign_day", -1) != day()) {
        // The index uses the total before it is raised: the first sign-in takes entry 0, and after
        // kSignInDays of them the cycle starts over.
        grant(r.role, {kSignInCycle[static_cast<std::size_t>(total % kSignInDays)]}, changes);
        ++total;
        store_.setValue(r.role, "sign_total", total);
        store_.setValue(r.role, "sign_day", day());
    }
    gserrproto::GetSignAwardRsp rsp;
    // Turns the total into a day from 1 to kSignInDays. In a cycle of 7, a total of 7 shows day 7
    // and 8 shows day 1; a plain remainder would show 0 for the seventh.
    rsp.set_sign_num(static_cast<std::uint32_t>((total + kSignInDays - 1) % kSignInDays + 1));
    rsp.set_status(0);
    reply(r, CMD_GET_SIGN_AWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Merges one uploaded task into the stored record, for both updateTask and syncTasks. Id 0 stands
// for no task and is ignored.
void GameService::applyTask(RoleId role, const immortaldb::Task& t) {
    if (t.taskid() == 0) {
        return;
    }
    const std::optional<TaskRecord> stored = store_.task(role, t.taskid());
    // The values are matched to TaskRecord by position, so a change in the order of its members
    // must be repeated here and in taskAward.
    TaskRecord task{t.taskid(),
                    t.activetime(),
                    t.durationtime(),
                    t.tasktype(),
                    t.collecttype(),
                    t.curschedule(),
                    t.totalschedule(),
                    t.activestatus(),
                    t.succstatus(),
                    t.finishstatus(),
                    0,
                    stored ? stored->isawarded : 0};
    // The progress sent is the gain the game has not had acknowledged: it adds up, unless set type 2 asks
    // for the larger value. The game copies the set type of the rows the server sent it (0), and those
    // gains add up as well. Whether the reward was taken is the server's own record.
    if (stored) {
        // With 5 stored and 3 sent, set type 2 keeps 5, and other types give 8. A task not stored
        // before starts with the figure sent.
        if (t.settype() == 2) {
            task.curschedule = std::max(stored->curschedule, t.curschedule());
        } else {
            // The sum is made in 64 bits and held at the 32-bit maximum, so a large gain cannot
            // wrap the progress back to a small number.
            task.curschedule = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(std::uint64_t{stored->curschedule} + t.curschedule(), 0xFFFFFFFFu));
        }
    }
    // A target of 0 means none was given; without that test such a task would count as done at
    // once. The flag is only ever raised here, never cleared.
    if (task.totalschedule > 0 && task.curschedule >= task.totalschedule) {
        task.succstatus = 1;
    }
    store_.setTask(role, task);
}

// The reply names the task sent, also when applyTask ignored it for having id 0.
void GameService::updateTask(Request& r) {
    rankproto::UpdateTaskReq req;
    if (!parse(r, req)) {
        return;
    }
    applyTask(r.role, req.task());
    rankproto::UpdateTaskRsp rsp;
    rsp.set_taskid(req.task().taskid());
    reply(r, CMD_UPDATE_TASK_RSP, rsp);
}

void GameService::syncTasks(Request& r) {
    rankproto::NTFTasksReq req;
    if (!parse(r, req)) {
        return;
    }
    // The uploads are merged before the list is read, so the reply already contains the progress
    // that came with this request.
    for (const auto& task : req.tasklist().tasks()) {
        applyTask(r.role, task);
    }
    rankproto::NTFTasksRsp rsp;
    rsp.set_roleid(std::to_string(r.role));
    rsp.set_newertask_starttime(static_cast<std::uint64_t>(store_.value(r.role, "newertask_starttime", 0)));
    auto* list = rsp.mutable_tasklist();
    for (const TaskRecord& t : store_.tasks(r.role)) {
        fillTask(t, *list->add_tasks());
    }
    reply(r, CMD_NTF_TASKS_RSP, rsp);
}

// Sells a new run of a beginner's task. The price comes from the server's table, so a task without
// a row there cannot be restarted.
void GameService::buyTaskRestart(Request& r) {
    rankproto::BuyTaskRestartReq req;
    if (!parse(r, req)) {
        return;
    }
    const auto row = tables_.beginnerTasks.find(req.task().taskid());
    if (row == tables_.beginnerTasks.end()) {
        refuse(r, ERR_NOTASK);
        return;
    }
    // A day that still runs from an earlier restart is not sold again (a repeated request pays once).
    const std::optional<TaskRecord> running = store_.task(r.role, req.task().taskid());
    // A task started at 1000 for 86400 runs until 87400: a request at 5000 is refused, one at
    // 90000 is sold. A task already awarded may be restarted before its time is up.
    if (running && running->isawarded == 0 &&
        static_cast<std::int64_t>(running->activetime + running->durationtime) > now_()) {
        refuse(r, ERR_NOTASK);
        return;
    }
    Changes changes;
    if (!spend(r.role, row->second.restartPrice, changes)) {
        refuse(r, ERR_PURCHASE_MONEY_NOT_ENOUGH);
        return;
    }
    // Starts from the stored record, if there is one, and sets the run's fields anew. Resetting
    // `isawarded` lets taskAward pay for the new run, and resetting the progress keeps the old one
    // from counting towards it.
    TaskRecord task = store_.task(r.role, req.task().taskid()).value_or(TaskRecord{});
    task.taskid = req.task().taskid();
    task.activetime = static_cast<std::uint64_t>(now_());
    task.durationtime = req.task().durationtime();
    task.totalschedule = req.task().totalschedule();
    task.collecttype = req.task().collecttype();
    task.tasktype = 0;
    task.curschedule = 0;
    task.activestatus = 1;
    task.succstatus = 0;
    task.finishstatus = 0;
    task.isawarded = 0;
    store_.setTask(r.role, task);
    rankproto::BuyTaskRestartRsp rsp;
    rsp.set_taskid(task.taskid);
    rsp.set_activetime(task.activetime);
    reply(r, CMD_BUY_TASK_RESTART_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Stores the start time the game names and echoes it. syncTasks hands the same value back later.
void GameService::newerTaskTime(Request& r) {
    rankproto::SetNewerTaskSTimeReq req;
    if (!parse(r, req)) {
        return;
    }
    store_.setValue(r.role, "newertask_starttime", static_cast<std::int64_t>(req.ntstime()));
    rankproto::SetNewerTaskSTimeRsp rsp;
    rsp.set_ntstime(req.ntstime());
    reply(r, CMD_SET_NEWER_TASK_TIME_RSP, rsp);
}

// Pays a task's reward. The steps build on each other: the final gift's record is made if needed,
// progress is brought up to date, completion and earlier claims are checked, and then the claim is
// stored and the goods granted.
void GameService::taskAward(Request& r) {
    rankproto::TaskAwardReq req;
    if (!parse(r, req)) {
        return;
    }
    std::optional<TaskRecord> task = store_.task(r.role, req.taskid());
    std::vector<Goods> goods;
    // The final gift has no record before its first claim. Once that claim has stored one, the
    // second skips this block.
    if (req.taskid() == kBeginnerFinalGift && !task) {
        // The final gift follows the seven newcomer days once all of them were awarded.
        bool allAwarded = true;
        // Runs over the ids from 101 up to the one before the final gift. A day without a record
        // counts as not awarded.
        for (std::uint32_t id = 101; id < kBeginnerFinalGift; ++id) {
            const auto dayTask = store_.task(r.role, id);
            allAwarded = allAwarded && dayTask && dayTask->isawarded != 0;
        }
        if (!allAwarded) {
            refuse(r, ERR_NOTASK);
            return;
        }
        // Progress and target are both 1 and the success flag is set, so the new record passes the
        // completion check below, with no claim taken yet.
        task =
            TaskRecord{kBeginnerFinalGift, static_cast<std::uint64_t>(now_()), 0, 0, 0, 1, 1, 1, 1, 1, 0, 0};
    }
    // A newcomer day of the pass-stage kind counts the stages the role has cleared, which the game
    // itself does not report for it.
    if (task && task->tasktype == 0 && task->collecttype == 0 && task->taskid != kBeginnerFinalGift) {
        // Counts the stages with a stored score. The larger figure wins, so progress already
        // recorded is not lowered.
        task->curschedule =
            std::max(task->curschedule, static_cast<std::uint32_t>(store_.stageScores(r.role).size()));
    }
    // A squirrel task pays only once its progress reached the target: the client closes a task whose
    // time ran out with its success flag set, which says the task is over, not that it was done.
    const bool reached = task && task->curschedule >= task->totalschedule;
    // A type 1 task with 3 of 5 done is refused even with its success flag set. For other types
    // either the flag or the reached target is enough.
    if (!task || (task->tasktype == 1 ? !reached : task->succstatus == 0 && !reached)) {
        refuse(r, ERR_NOTASK);
        return;
    }
    // The final gift is paid in two claims, one award each; every other task once.
    const bool finalGift = task->taskid == kBeginnerFinalGift;
    const std::uint32_t claims = finalGift ? static_cast<std::uint32_t>(kFinalGiftFallback.size()) : 1;
    if (task->isawarded >= claims) {
        refuse(r, ERR_TASKAWARDALREADY);
        return;
    }
    // The two kinds of task have separate reward tables, so the type must pick the table before
    // the id is looked up.
    const auto& rewards = task->tasktype == 1 ? tables_.squirrelTasks : tables_.beginnerTasks;
    // The claims taken so far choose the final gift's award: 0 gives the first entry, 1 the
    // second. Another task with no row, or with a count of 0, yields no goods, yet is still marked
    // as awarded and answered.
    if (finalGift) {
        goods.push_back(kFinalGiftFallback[task->isawarded]);
    } else if (const auto row = rewards.find(task->taskid);
               row != rewards.end() && row->second.award.count > 0) {
        goods.push_back(row->second.award);
    }
    // Raised after the index above was used, and stored before the grant. The same write also
    // keeps the progress updated from the stage count.
    task->isawarded += 1;
    store_.setTask(r.role, *task);
    Changes changes;
    grant(r.role, goods, changes);
    rankproto::TaskAwardRsp rsp;
    rsp.set_taskid(req.taskid());
    reply(r, CMD_TASK_AWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

}  // namespace devserver

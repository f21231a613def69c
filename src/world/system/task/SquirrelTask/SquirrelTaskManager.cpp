/*
 * Adds a finished battle's bubble counts to the current squirrel task and passes the result on for
 * saving and reporting. caculate() picks the task, checks that it is active and in time, sums the
 * counters of its kind, caps the progress and calls taskStatisticalResult(). What it counted stays
 * in g_count, where the getters read it until the next count. Task changes are written into the
 * list in GAME_DATA_INFO and copied to taskCurItem_t when that is set.
 */
#include "world/system/task/SquirrelTask/SquirrelTaskManager.h"

#include <string>
#include <utility>
#include <vector>

#include "config/config.h"
#include "game.h"
#include "platform/base/Value.h"
#include "world/system/BubbleCounts.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// The last count's outcome, held at file scope because the manager has only static methods.
struct CountState {
    std::map<int, std::int64_t> levelData;
    std::optional<SquirrelTaskEntry> current;
    std::int64_t lastSchedule = 0;
};
CountState g_count;

// The counter kind and bubble ids, in counting order, of a collect kind.
std::pair<int, std::vector<int>> idsOfKind(std::int64_t collecttype) {
    // Kind 100 leaves out id 106. An unknown kind yields no ids, so the count adds 0.
    switch (collecttype) {
        case 100:
            return {BubbleCounts::ENTER_BUCKET, {101, 102, 103, 104, 105, 107, 108, 109, 110, 111}};
        case 136:
            return {BubbleCounts::ENTER_BUCKET, {133, 134, 135}};
        case 138:
            return {BubbleCounts::ELIMINATE, {139, 140, 141, 142, 143}};
        default:
            return {0, {}};
    }
}

}  // namespace

SquirrelTaskEntry* SquirrelTaskManager::currentTask() {
    auto& list = GAME_DATA_INFO.taskStatusList_t.value;
    const auto& chosen = GAME_DATA_INFO.taskCurItem_t.value;
    SquirrelTaskEntry* found = nullptr;
    for (SquirrelTaskEntry& e : list) {
        // A chosen task is matched by id alone, whatever its finish status, and gives null if the
        // list lacks it. Without a choice, open ids 7, 3 and 5 give 3. The pointer leads into the
        // list, so writing through it changes the stored task.
        if (chosen) {
            if (e.taskid == chosen->taskid) {
                return &e;
            }
        } else if (e.finishstatus == 0 && (found == nullptr || e.taskid < found->taskid)) {
            found = &e;
        }
    }
    return found;
}

void SquirrelTaskManager::caculate(const BubbleCounts* counters) {
    g_count.levelData.clear();
    SquirrelTaskEntry* task = currentTask();
    if (task == nullptr) {
        return;
    }
    // Started at 1000 with a duration of 600, a task has 100 s left at 1500. At 1600 nothing is
    // left and the battle no longer counts.
    const std::int64_t left = task->activetime + task->durationtime - serverTimeCount;
    if (task->finishstatus != 0 || task->activestatus != 1 || left <= 0) {
        // An active, unfinished task can only get here because its time ran out, so it is marked
        // as timed out.
        if (task->finishstatus == 0 && task->activestatus == 1) {
            task->tasktimestatus = 1;
        }
        g_count.current.reset();
        return;
    }
    const auto [kind, ids] = idsOfKind(task->collecttype);
    std::int64_t sum = 0;
    for (const int id : ids) {
        const std::int64_t n = counters != nullptr ? counters->getLevelDataByType(kind, id) : 0;
        g_count.levelData[id] = n;
        sum += n;
    }
    // Taken before the gain is added. With 95 of 100 and a gain of 12, lastSchedule is 95,
    // curschedule is capped at 100 and succstatus becomes 1, while numschedule grows by the full
    // 12.
    g_count.lastSchedule = task->curschedule;
    task->curschedule += sum;
    task->numschedule += sum;
    if (task->curschedule >= task->totalschedule) {
        task->curschedule = task->totalschedule;
        task->succstatus = 1;
    }
    // The chosen item is a separate copy and would otherwise keep the progress from before the
    // battle.
    if (GAME_DATA_INFO.taskCurItem_t.value) {
        GAME_DATA_INFO.taskCurItem_t.value = *task;
    }
    g_count.current = *task;
    taskStatisticalResult(*task);
}

const std::map<int, std::int64_t>& SquirrelTaskManager::getLevelData() {
    return g_count.levelData;
}

const std::optional<SquirrelTaskEntry>& SquirrelTaskManager::currentTaskState() {
    return g_count.current;
}

std::int64_t SquirrelTaskManager::lastSchedule() {
    return g_count.lastSchedule;
}

platform::Value SquirrelTaskManager::taskMessage(const SquirrelTaskEntry& t) {
    // The curschedule field carries numschedule, not the capped progress the window shows.
    return platform::Value::record({{"taskid", t.taskid},
                                    {"activetime", t.activetime},
                                    {"durationtime", t.durationtime},
                                    {"tasktype", t.tasktype},
                                    {"collecttype", t.collecttype},
                                    {"curschedule", t.numschedule},
                                    {"totalschedule", t.totalschedule},
                                    {"activestatus", t.activestatus},
                                    {"succstatus", t.succstatus},
                                    {"finishstatus", t.finishstatus},
                                    {"settype", t.settype},
                                    {"isawarded", t.isawarded}});
}

void SquirrelTaskManager::taskStatisticalResult(const SquirrelTaskEntry& task) {
    if (g_gi == nullptr) {
        return;
    }
    // Saving does not depend on the link, so progress made offline is still written locally; only
    // the report is skipped.
    if (g_gi->_ud) {
        g_gi->_ud->setSaveTaskStageInfo();
    }
    if (g_connetNetStatus) {
        g_gi->sendRequest("gsUpdataTask",
                          platform::Value::record({{"roleid", std::to_string(GAME_DATA_INFO.roleid_t.value)},
                                                   {"task", taskMessage(task)}}));
    }
}

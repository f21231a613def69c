#pragma once
// The squirrel task's counting: after every battle the current task gains the bubbles of its kind from
// the battle's counters, is capped at its target and marked succeeded there, and the task list is saved
// and the task reported to the game server.
#include <cstdint>
#include <map>
#include <optional>

#include "platform/base/Value.h"
#include "world/utils/GameDataRows.h"

class BubbleCounts;

namespace squirrelTask {

// The states of a squirrel task (`taskCurStatus_t`).
inline constexpr int taskNull = -1;
inline constexpr int taskOpen = 0;
inline constexpr int taskIng = 1;
inline constexpr int taskSucc = 2;
inline constexpr int taskFiald = 3;

}  // namespace squirrelTask

class SquirrelTaskManager {
  public:
    // The current task: the list entry named by GAME_DATA_INFO.taskCurItem_t when the stage map chose
    // one, else the open entry with the lowest task id; null when there is none.
    static SquirrelTaskEntry* currentTask();
    // Counts the battle that just ended into the current task (none: counts nothing).
    static void caculate(const BubbleCounts* counters);
    // Bubble id to count of the task's kind in the last counted battle; empty when nothing was counted.
    static const std::map<int, std::int64_t>& getLevelData();
    // The task the last count added to, as it stands after the count; none when it was not counted.
    static const std::optional<SquirrelTaskEntry>& currentTaskState();
    // The task's progress before the last count.
    static std::int64_t lastSchedule();
    // Saves the task list and, while the link is up, reports the task.
    static void taskStatisticalResult(const SquirrelTaskEntry& task);
    // The task update row: the entry's fields with its unacknowledged gain as progress.
    static platform::Value taskMessage(const SquirrelTaskEntry& task);
};

/*
 * Holds waiting prompts in the order they were added and sorts them only when one is taken. The
 * free functions beside the queue keep no state: they turn a stage number, a task list or a login
 * code into the content of a prompt. Only pickSquirrelTask changes its input, by sorting the list
 * and updating time statuses.
 */
#include "world/system/login/StageSy/StagePromptQueue.h"

#include <algorithm>

#include "config/gameConfig.h"

namespace stagePrompt {

std::optional<std::int64_t> giftFor(std::int64_t curSelStage) {
    // Each bound belongs to the next pack: stage 89 still gets the first one, stage 90 the second.
    if (curSelStage < 22) {
        return std::nullopt;
    }
    if (curSelStage < 90) {
        return giftpac_item_id1;
    }
    if (curSelStage < 180) {
        return giftpac_item_id2;
    }
    return giftpac_item_id3;
}

SquirrelPick pickSquirrelTask(std::vector<SquirrelTaskEntry>& tasks, std::int64_t serverTime) {
    std::stable_sort(tasks.begin(), tasks.end(), [](const SquirrelTaskEntry& a, const SquirrelTaskEntry& b) {
        return a.taskid < b.taskid;
    });
    SquirrelPick pick;
    for (SquirrelTaskEntry& task : tasks) {
        if (task.finishstatus != 0) {
            continue;
        }
        // Set before the activity check, so an unfinished task that is neither offered nor active
        // still counts here although it is never picked.
        pick.unfinished = true;
        if (task.activestatus == 0) {
            pick.current = task;
            pick.state = taskOpen;
            break;
        }
        if (task.activestatus == 1) {
            // With durationtime 3600 and activetime 1000, server time 4599 leaves 1 and the task
            // still runs; 4600 leaves 0 and it has timed out, whatever succstatus says. This is
            // written before the copy into pick.current, so the copy carries it too.
            task.tasktimestatus = task.durationtime + task.activetime - serverTime <= 0 ? 1 : 0;
            if (task.tasktimestatus == 0) {
                pick.state = task.succstatus == 0 ? taskIng : taskSucc;
            } else {
                pick.state = taskFiald;
            }
            pick.current = task;
            break;
        }
    }
    // A task still running (taskIng) is not queued, and neither is one whose award was already
    // opened.
    pick.queue = pick.current && pick.current->isopenawarded == 0 &&
                 (pick.state == taskOpen || pick.state == taskSucc || pick.state == taskFiald);
    return pick;
}

std::optional<int> loginToastText(std::int64_t loginPromptTag, std::string_view platform) {
    switch (loginPromptTag) {
        case 1:
            return 29;
        case 3:
            if (platform == "android") {
                return 30;
            }
            if (platform == "ios") {
                return 31;
            }
            return std::nullopt;
        case 4:
            return 32;
        default:
            return std::nullopt;
    }
}

std::optional<int> reconnectText(std::int64_t reConLoginTag) {
    switch (reConLoginTag) {
        case 1:
        case 2:
            return 25;
        case 3:
            return 26;
        case 4:
            return 27;
        case 5:
            return 28;
        default:
            return std::nullopt;
    }
}

}  // namespace stagePrompt

void StagePromptQueue::add(std::string_view key, int value) {
    entries_.push_back({std::string(key), value});
}

std::optional<PromptEntry> StagePromptQueue::take() {
    if (entries_.empty()) {
        return std::nullopt;
    }
    // The stable sort keeps equal values in the order they were added, so add() can simply append.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const PromptEntry& a, const PromptEntry& b) { return a.value < b.value; });
    PromptEntry first = std::move(entries_.front());
    entries_.erase(entries_.begin());
    return first;
}

bool StagePromptQueue::contains(std::string_view key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [key](const PromptEntry& e) { return e.key == key; });
}

#pragma once
// The map's queue of prompts: the pop-ups that may be due when the map opens (the story, the name, the
// notice board, the sign-in, and the others below) wait here and show one at a time, the lowest priority
// value first. The rules that choose a prompt's content without a screen live here too, so tests read
// them as tables.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/system/task/SquirrelTask/SquirrelTaskManager.h"
#include "world/utils/GameDataRows.h"

namespace stagePrompt {

// A kind of prompt: the key its queue entries carry and its priority (lower shows first).
struct PromptType {
    std::string_view key;
    int value;
};

inline constexpr PromptType plotAnitme{"plotAnitme", 0};
inline constexpr PromptType newName{"newName", 1};
inline constexpr PromptType gongGao{"gongGao", 2};
inline constexpr PromptType signin{"signin", 3};
inline constexpr PromptType sendSpirit{"sendSpirit", 4};
inline constexpr PromptType freshmanTask{"freshmanTask", 5};
inline constexpr PromptType stageTask{"stageTask", 6};
inline constexpr PromptType stageNext{"replay", 7};
inline constexpr PromptType showPropBuy{"showPropBuy", 9};
inline constexpr PromptType spiBotGuide{"spiBotGuide", 999};

// The friend count from which recommended players are no longer offered.
inline constexpr std::size_t kFriendLimit = 100;

// The gift pack the offer shows for the selected stage: none below stage 22, then the three packs
// (22 to 89, 90 to 179, 180 and up).
std::optional<std::int64_t> giftFor(std::int64_t curSelStage);

// Squirrel-task states, as the squirrel task names them.
using squirrelTask::taskFiald;
using squirrelTask::taskIng;
using squirrelTask::taskNull;
using squirrelTask::taskOpen;
using squirrelTask::taskSucc;

// The current squirrel task: the first unfinished task by id that is offered or active, with its state.
struct SquirrelPick {
    bool unfinished = false;  // an unfinished task exists (the task icon shows)
    std::optional<SquirrelTaskEntry> current;
    int state = taskNull;
    bool queue = false;  // its result or offer is due as a prompt
};
// Sorts `tasks` by id and picks the current one; an active task's time status is written back into the
// list as of `serverTime`.
SquirrelPick pickSquirrelTask(std::vector<SquirrelTaskEntry>& tasks, std::int64_t serverTime);

// The fixed text (descriptionText id) of a login outcome, or none. `platform` is the phone's system name
// ("android", "ios", or another).
std::optional<int> loginToastText(std::int64_t loginPromptTag, std::string_view platform);
std::optional<int> reconnectText(std::int64_t reConLoginTag);

}  // namespace stagePrompt

// One waiting prompt.
struct PromptEntry {
    std::string key;
    int value = 0;
    bool operator==(const PromptEntry&) const = default;
};

// The waiting prompts of one map screen. The same key may wait more than once.
class StagePromptQueue {
  public:
    void add(std::string_view key, int value);
    void add(const stagePrompt::PromptType& type) { add(type.key, type.value); }
    // Takes out the entry with the lowest value; of equal values the one added first.
    std::optional<PromptEntry> take();
    bool contains(std::string_view key) const;
    bool empty() const { return entries_.empty(); }
    const std::vector<PromptEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

  private:
    std::vector<PromptEntry> entries_;
};

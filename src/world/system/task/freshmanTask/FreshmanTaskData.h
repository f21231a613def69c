#pragma once
// The newcomer task's working state: starts and ends the task with the game server, opens each day's
// record when its calendar day begins, works out the running days and what can be claimed, counts each
// stage's bubbles for the running days and builds the task rows sent to the server. Day records live in
// the save, flags in GAME_DATA_INFO.freshManTasksList_t.
#include <cstdint>

#include "framwork/mvc/modelBase.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"

class BubbleCounts;

class FreshmanTaskData {
  public:
    // Collect conditions of c_beginner.
    static constexpr int kCollectPlain = 100;
    static constexpr int kCollectAnimals = 136;
    static constexpr int kCollectBosses = 138;

    // Listens to the refresh and row-update events on the game's event center for the whole run; a
    // second call leaves one pair of listeners.
    static void addListener();
    static void removeListener();
    // initAllFTData, then the screens' refresh event.
    static void refreshAllData();
    // Marks the day's row as pending and sends it while the link is up.
    static void TaskUpdateNET(int day);
    static void initAllFTData();
    // The view record ("freshmanTask_data") of one day, built anew.
    static platform::RefPtr<modelBase> getTaskItemData(int day);
    // The day's task row as the game server takes it.
    static platform::Value getFreshmanTaskMessage(int day);
    static void resetLocalTask(int day, std::int64_t time);
    // Counts the stage just played for the running days from the battle's bubble counters (none: the
    // collect days gain nothing).
    static void caculate(const BubbleCounts* counters);
    // The rows of days 1 to 8 with an unsent gain or an unacknowledged update.
    static platform::Value synFreshManTask();
    // What condition `condition` counts in the battle's counters.
    static std::int64_t collectedCount(const BubbleCounts& counters, int condition);
};

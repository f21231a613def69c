/*
 * Turns the saved day records, the beginner table and the server time into the flags and records
 * that the newcomer task's screens read. initAllFTData is the central recomputation;
 * refreshAllData runs it and then announces the UI refresh. Play results enter through caculate,
 * which adds collected counts to the save, announces the day for upload and refreshes when a
 * target is met. TaskUpdateNET marks a changed day and sends it when connected, while
 * synFreshManTask gathers the marked days for a later synchronisation.
 */
#include "world/system/task/freshmanTask/FreshmanTaskData.h"

#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "world/mdata/mdataManager.h"
#include "world/system/BubbleCounts.h"
#include "world/system/GameEvents.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

using L = freshManTaskLogic;

constexpr int kLeavesItem = 2001;

// The center is remembered beside the handles because they mean something only to the center that
// issued them.
struct Registration {
    EventProtocol* center = nullptr;
    std::string refreshHandle;
    std::string updateHandle;
};
Registration g_registration;

userDefaultData* save() {
    return g_gi != nullptr ? g_gi->_ud.get() : nullptr;
}

// The table is keyed by task id, not by day. Empty when the table is not loaded or has no such
// row, so callers must test before reading.
std::optional<mdata::c_beginner> rowOfDay(int day) {
    if (g_mdata_c_beginner == nullptr) {
        return std::nullopt;
    }
    return g_mdata_c_beginner->getById(static_cast<std::int64_t>(L::DayToTaskid(day)));
}

void send(std::string_view key, const platform::Value& fields) {
    if (g_gi != nullptr) {
        g_gi->sendRequest(key, fields);
    }
}

std::string roleText() {
    return std::to_string(GAME_DATA_INFO.roleid_t.value);
}

// Only asks the server to start the task at the current server time; nothing is written to the
// local save here.
void requestStart() {
    send("gsSetNewerTasksTime",
         platform::Value::record({{"roleid", roleText()}, {"ntstime", serverTimeCount}}));
}

// The number of stage score records serves as the progress of a pass-stage task (type 0).
std::int64_t stageRecords() {
    return static_cast<std::int64_t>(GAME_DATA_INFO.stageScoresInfo_t.value.size());
}

}  // namespace

void FreshmanTaskData::addListener() {
    if (g_gi == nullptr || g_gi->eventCenter == nullptr) {
        return;
    }
    // One pair of listeners per event center: a repeated call replaces its own pair.
    removeListener();
    g_registration.center = g_gi->eventCenter.get();
    g_registration.refreshHandle = g_gi->eventCenter->addEventListener(
        g_name_event_freshmanTask_refreshAllData, [](const platform::Value&) { refreshAllData(); });
    g_registration.updateHandle = g_gi->eventCenter->addEventListener(
        g_name_event_freshmanTask_TaskUpdateNET,
        [](const platform::Value& e) { TaskUpdateNET(static_cast<int>(e.get("day").asInt())); });
}

void FreshmanTaskData::removeListener() {
    // If the game has since made a new event center, the old handles are dropped without a removal
    // call, as they do not belong to it.
    if (g_gi != nullptr && g_gi->eventCenter != nullptr && g_registration.center == g_gi->eventCenter.get()) {
        g_gi->eventCenter->removeEventListener(g_registration.refreshHandle);
        g_gi->eventCenter->removeEventListener(g_registration.updateHandle);
    }
    g_registration = {};
}

// The recomputation has to finish before the announcement, or the listeners would draw the old
// flags.
void FreshmanTaskData::refreshAllData() {
    initAllFTData();
    gameEvents::announce(g_name_event_freshmanTask_refreshUI);
}

void FreshmanTaskData::TaskUpdateNET(int day) {
    userDefaultData* ud = save();
    if (ud == nullptr || day < 1 || day > L::totalTask + 1) {
        return;
    }
    const platform::Value row = getFreshmanTaskMessage(day);
    // The mark is set with or without a connection. Offline nothing is sent, and the mark is what
    // makes synFreshManTask include the day later.
    ud->setFreshManTaskItemByKey(day, GAME_DATA_INFO.freshManTasksList_t.SynStateN, 1);
    if (g_connetNetStatus) {
        send("gsUpdataTask", platform::Value::record({{"roleid", roleText()}, {"task", row}}));
    }
}

// Works in stages: decide whether the task runs, make sure today's record exists, go through the
// days up to today, then settle the final gift. The early returns leave the remaining flags as
// they were.
void FreshmanTaskData::initAllFTData() {
    userDefaultData* ud = save();
    if (ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    auto& flags = d.freshManTasksList_t.value;
    const std::int64_t now = serverTimeCount;
    const std::int64_t start = ud->getFreshManTaskStartTime();
    const std::int64_t stages = stageRecords();
    // The start is requested but not assumed: the task counts as not running until a later call
    // finds a start time in the save.
    if (L::needStartTask(start)) {
        requestStart();
        flags.taskIsRunning = false;
        flags.isGuide = 1;
        return;
    }
    if (start == 0 || d.freshManTaskStartTime.clearS != 0) {
        flags.taskIsRunning = false;
        return;
    }
    flags.taskIsRunning = now < L::getTotalEndTime();
    // Past the total end a start time of 0 is sent, yet the calculation goes on, so the counts and
    // the gift below are still worked out.
    if (!flags.taskIsRunning) {
        send("gsSetNewerTasksTime", platform::Value::record({{"roleid", roleText()}, {"ntstime", 0}}));
    }
    flags.todayEndTime = L::getTodayEndTime();
    flags.activeTasks.clear();
    const int today = L::getTodayTask();
    // Task id 0 marks a record never filled in. Today's is created before the loop, so the loop
    // already sees it as started now.
    if (ud->getFreshManTaskItem(today).taskid == 0) {
        resetLocalTask(today, now);
        gameEvents::announce(g_name_event_freshmanTask_TaskUpdateNET,
                             platform::Value::record({{"day", today}}));
    }
    bool claimable = false;
    int claimed = 0;
    // Example with today = 3: day 1 claimed, day 2 run out unclaimed, day 3 open. Day 1 raises
    // claimed to 1, day 2 is skipped, and activeTasks becomes {3}.
    for (int day = 1; day <= today; ++day) {
        const FreshManTaskDay r = ud->getFreshManTaskItem(day);
        const auto row = rowOfDay(day);
        if (r.isawarded == 1) {
            ++claimed;
            continue;
        }
        if (r.isawarded != 0 || now >= L::getTaskEndTime(r.activetime)) {
            continue;
        }
        flags.activeTasks.push_back(day);
        std::int64_t progress = r.curschedule;
        // Pass-stage progress is replaced by the current record count and saved, not added up, so
        // repeating this call cannot inflate it. Other types keep the progress from the save.
        if (row && row->getType() == 0) {
            progress = stages;
            ud->setFreshManTaskItemByKey(day, "curschedule", stages);
        }
        if (row && static_cast<double>(progress) >= row->getCount()) {
            claimable = true;
        }
    }
    flags.ReceivedNum = claimed;
    const int gift = L::totalTask + 1;
    // The gift has a record of its own as day 8, created the first time this point is reached,
    // long before it can be claimed.
    if (ud->getFreshManTaskItem(gift).taskid == 0) {
        resetLocalTask(gift, now);
        gameEvents::announce(g_name_event_freshmanTask_TaskUpdateNET,
                             platform::Value::record({{"day", gift}}));
        flags.rewardAvailable = false;
    }
    // The gift opens when all seven days are claimed, so one day left to run out holds it back
    // until that day is restarted and claimed. Once its claims reach rewardNum, the task stops
    // running even if time remains.
    if (claimed < L::totalTask) {
        flags.rewardAvailable = false;
    } else if (ud->getFreshManTaskItem(gift).isawarded < L::rewardNum) {
        flags.rewardAvailable = true;
        claimable = true;
    } else {
        flags.rewardAvailable = false;
        flags.taskIsRunning = false;
    }
    flags.hasAvailable = claimable;
}

// Joins a day's table row with its saved record into one model for the list. Null without a save
// or a table row, which callers must expect.
platform::RefPtr<modelBase> FreshmanTaskData::getTaskItemData(int day) {
    userDefaultData* ud = save();
    const auto row = rowOfDay(day);
    if (ud == nullptr || !row) {
        return nullptr;
    }
    const FreshManTaskDay r = ud->getFreshManTaskItem(day);
    auto record = modelBase::create("freshmanTask_data");
    const auto total = static_cast<std::int64_t>(row->getCount());
    // Active means started and not yet past the end of its day; a start time of 0 is never active.
    const std::int64_t active =
        r.activetime != 0 && serverTimeCount < L::getTaskEndTime(r.activetime) ? 1 : 0;
    const std::int64_t completed = r.curschedule >= total ? 1 : 0;
    const auto item = static_cast<std::int64_t>(row->getItem());
    // The coloured picture goes to a reward that can be claimed or has been; otherwise the grey
    // one is used. An item not in the bubble table leaves the path empty.
    const bool coloured = L::isAvailable({active, completed, r.isawarded}) || r.isawarded == 1;
    std::string picture;
    if (item == kLeavesItem) {
        picture = coloured ? "Achievement/Image/Achievement_pic_jinbi_00.png"
                           : "Achievement/Image/Achievement_pic_jinbi_01.png";
    } else if (g_mdata_Bubble != nullptr) {
        if (const auto bubble = g_mdata_Bubble->getById(item)) {
            picture = (coloured ? bubble->getPicpath() : bubble->getPicgray()) + ".png";
        }
    }
    record->setValue("day", day);
    record->setValue("taskid", r.taskid);
    record->setValue("activetime", r.activetime);
    // Shown progress is capped at the target: with a count of 20 and 26 saved, the record says 20.
    record->setValue("curschedule", completed == 1 ? total : r.curschedule);
    record->setValue("isawarded", r.isawarded);
    record->setValue("restart", static_cast<std::int64_t>(row->getRestart()));
    record->setValue("totalschedule", total);
    record->setValue("condition", static_cast<std::int64_t>(row->getCondition()));
    record->setValue("item", item);
    record->setValue("quantity", static_cast<std::int64_t>(row->getQuantity()));
    record->setValue("type", static_cast<std::int64_t>(row->getType()));
    record->setValue("isactived", active);
    record->setValue("iscompleted", completed);
    record->setValue("rewardPicpath", picture);
    return record;
}

// Builds a new record on each call, so a caller may change fields before sending. Without a save
// it is an empty record.
platform::Value FreshmanTaskData::getFreshmanTaskMessage(int day) {
    userDefaultData* ud = save();
    const auto row = rowOfDay(day);
    if (ud == nullptr) {
        return platform::Value::record();
    }
    const FreshManTaskDay r = ud->getFreshManTaskItem(day);
    // A day without a table row is treated as pass-stage, which keeps the fields below from
    // reading the missing row. Pass-stage days send their saved progress with settype 2,
    // collecting days the value of getFMUpdateSchedule with settype 1.
    const bool passStage = !row || row->getType() == 0;
    return platform::Value::record({
        {"taskid", r.taskid},
        {"activetime", r.activetime},
        {"curschedule", passStage ? r.curschedule : ud->getFMUpdateSchedule(day)},
        {"isawarded", r.isawarded},
        {"totalschedule", row ? static_cast<std::int64_t>(row->getCount()) : 0},
        {"settype", passStage ? 2 : 1},
        {"collecttype", passStage || !row ? 0 : static_cast<std::int64_t>(row->getCondition())},
        {"durationtime", L::getTaskEndTime(r.activetime) - r.activetime},
        {"tasktype", 0},
        {"activestatus", 1},
        {"finishstatus", 0},
        {"succstatus", 0},
    });
}

// Starts the day afresh at the given time. The separate update schedule is cleared too, otherwise
// the collection from the earlier run would count towards the new one.
void FreshmanTaskData::resetLocalTask(int day, std::int64_t time) {
    userDefaultData* ud = save();
    if (ud == nullptr) {
        return;
    }
    ud->clearFMUpdateschedule(day);
    ud->setFreshManTaskItem(day, {L::DayToTaskid(day), time, 0, 0});
}

std::int64_t FreshmanTaskData::collectedCount(const BubbleCounts& counters, int condition) {
    // Both ends of the id range are included.
    const auto sum = [&](int kind, int from, int to) {
        std::int64_t n = 0;
        for (int id = from; id <= to; ++id) {
            n += counters.getLevelDataByType(kind, id);
        }
        return n;
    };
    switch (condition) {
        case kCollectPlain:
            // Ten ids in two runs; 106 lies between them and is not counted.
            return sum(BubbleCounts::ENTER_BUCKET, 101, 105) + sum(BubbleCounts::ENTER_BUCKET, 107, 111);
        case kCollectAnimals:
            // Entering the bucket and being eliminated are added together for the same three ids.
            return sum(BubbleCounts::ENTER_BUCKET, 133, 135) + sum(BubbleCounts::ELIMINATE, 133, 135);
        case kCollectBosses:
            return sum(BubbleCounts::ELIMINATE, 139, 143);
        default:
            // An unknown condition collects nothing, and caculate then skips the day.
            return 0;
    }
}

// With null counters the collecting days gain nothing, while pass-stage days are still checked
// against the stage records.
void FreshmanTaskData::caculate(const BubbleCounts* counters) {
    userDefaultData* ud = save();
    if (ud == nullptr) {
        return;
    }
    auto& flags = GAME_DATA_INFO.freshManTasksList_t.value;
    const std::int64_t stages = stageRecords();
    if (!flags.taskIsRunning) {
        if (L::needStartTask(GAME_DATA_INFO.freshManTaskStartTime.value)) {
            requestStart();
            flags.isGuide = 1;
        }
        return;
    }
    // A refresh inside the loop rebuilds activeTasks; the loop keeps the list it started with.
    const std::vector<int> days = flags.activeTasks;
    for (const int day : days) {
        const auto row = rowOfDay(day);
        if (!row) {
            continue;
        }
        const auto target = static_cast<std::int64_t>(row->getCount());
        if (row->getType() == 0) {
            // Stage progress is not written here; the refresh reads the record count again and
            // saves it.
            if (stages >= target) {
                refreshAllData();
            }
            continue;
        }
        const std::int64_t n =
            counters != nullptr ? collectedCount(*counters, static_cast<int>(row->getCondition())) : 0;
        // Nothing collected means no write to the save and no upload for this day.
        if (n == 0) {
            continue;
        }
        // Added before the announcement, because the message that TaskUpdateNET builds reads this
        // same schedule. The refresh follows last, when the new total reaches the target.
        const std::int64_t progress = ud->addFMUpdateSchedule(day, n);
        gameEvents::announce(g_name_event_freshmanTask_TaskUpdateNET,
                             platform::Value::record({{"day", day}}));
        if (progress >= target) {
            refreshAllData();
        }
    }
}

platform::Value FreshmanTaskData::synFreshManTask() {
    platform::Value rows = platform::Value::list();
    userDefaultData* ud = save();
    if (ud == nullptr) {
        return rows;
    }
    // Runs to day 8 so that the final gift is included. A day qualifies by a pending schedule or
    // by its mark; neither is cleared here.
    for (int day = 1; day <= L::totalTask + 1; ++day) {
        if (ud->getFMUpdateSchedule(day) != 0 ||
            ud->getFreshManTaskItemByKey(day, GAME_DATA_INFO.freshManTasksList_t.SynStateN) != 0) {
            rows.push(getFreshmanTaskMessage(day));
        }
    }
    return rows;
}

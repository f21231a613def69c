// The local save's smaller feature stores: friend-request timers, in-battle guide flags, squirrel tasks,
// the seven-day newcomer task and the count of energy requests sent.
#include <algorithm>

#include "world/utils/userDefaultData.h"

// ---- Friend-request timers ----

void userDefaultData::setSaveFriendList_rS_tTable() {
    saveList(data_.friendList_rS_t, data_.friendList_rSSize_t);
}

// The list rCS is paired with the size field rChapterSize, and rT below with rTicketSize; the
// names do not match as they do for rS, so take care to keep each pair together.
void userDefaultData::setSaveFriendList_rCS_tTable() {
    saveList(data_.friendList_rCS_t, data_.friendList_rChapterSize_t);
}

void userDefaultData::setSaveFriendList_rT_tTable() {
    saveList(data_.friendList_rT_t, data_.friendList_rTicketSize_t);
}

// ---- In-battle guide flags ----

void userDefaultData::setGuideInBattle() {
    // Writes just the indexes held in the record, while getGuideInBattle asks for the range minIdx
    // to maxIdx; a flag kept outside that range would be stored but not asked for again.
    const ArrayRecord& guides = data_.guideInBattle_level;
    for (const auto& [index, flag] : guides.value) {
        putInteger(formatKey(guides.name, {index}), flag);
    }
    flush();
}

void userDefaultData::getGuideInBattle() {
    ArrayRecord& guides = data_.guideInBattle_level;
    getInteger_Array_ud(guides, guides.minIdx, guides.maxIdx);
}

// ---- Squirrel tasks ----

void userDefaultData::setSaveTaskStageInfo() {
    GameDataInfo& d = data_;
    std::int64_t place = 0;
    for (const SquirrelTaskEntry& task : d.taskStatusList_t.value) {
        ++place;
        for (const StoredField<SquirrelTaskEntry>& field : StoredFields<SquirrelTaskEntry>::fields) {
            putInteger(fieldKey(d.taskStatusList_t.name, place, field.key), task.*field.member);
        }
    }
    // Places run from 1 without gaps, and the reader stops at this count, so rows left over from a
    // longer list stay in the store but are not read.
    setInteger_Value(d.taskStatusListSize_t, place);
}

void userDefaultData::getSaveTaskStageInfo() {
    GameDataInfo& d = data_;
    std::vector<SquirrelTaskEntry>& tasks = d.taskStatusList_t.value;
    // Emptied first, so that loading twice does not mix old tasks with the stored ones.
    tasks.clear();
    const std::int64_t count = storedCount(readInteger(d.taskStatusListSize_t.name, 0));
    for (std::int64_t i = 1; i <= count; ++i) {
        SquirrelTaskEntry task = readRow<SquirrelTaskEntry>(d.taskStatusList_t.name, i);
        // The first row of a taskid wins: stored ids 7, 9, 7 load as 7, 9 with a count of 2.
        const bool known = std::any_of(tasks.begin(), tasks.end(), [&task](const SquirrelTaskEntry& other) {
            return other.taskid == task.taskid;
        });
        if (!known) {
            tasks.push_back(task);
        }
    }
    // Only the count in memory follows the dropped duplicates here; the stored rows and count stay
    // as they are until the next save renumbers them.
    d.taskStatusListSize_t.value = static_cast<std::int64_t>(tasks.size());
}

// ---- The newcomer task ----

std::string userDefaultData::freshManKey(std::int64_t day, std::string_view field) const {
    // The per-day readers and writers below all build their keys here, so a change of form would
    // lose the progress already saved.
    return formatKey(data_.freshManTasksList_t.name, {day, field});
}

std::int64_t userDefaultData::getFreshManTaskItemByKey(std::int64_t day, std::string_view field) const {
    return readInteger(freshManKey(day, field), 0);
}

void userDefaultData::setFreshManTaskItemByKey(std::int64_t day, std::string_view field, std::int64_t value) {
    putInteger(freshManKey(day, field), value);
    flush();
}

FreshManTaskDay userDefaultData::getFreshManTaskItem(std::int64_t day) const {
    FreshManTaskDay item;
    for (const std::string& name : data_.freshManTasksList_t.keyNames) {
        // A name without a matching member is skipped, and a value not stored reads as 0.
        if (const StoredField<FreshManTaskDay>* field = storedFieldNamed<FreshManTaskDay>(name)) {
            item.*field->member = readInteger(freshManKey(day, name), 0);
        }
    }
    return item;
}

void userDefaultData::setFreshManTaskItem(std::int64_t day, const FreshManTaskDay& item) {
    for (const std::string& name : data_.freshManTasksList_t.keyNames) {
        if (const StoredField<FreshManTaskDay>* field = storedFieldNamed<FreshManTaskDay>(name)) {
            putInteger(freshManKey(day, name), item.*field->member);
        }
    }
    flush();
}

// Element 0 is day 1, and a day below 1 gives an empty list.
std::vector<FreshManTaskDay> userDefaultData::getAllFreshManTask(std::int64_t day) const {
    std::vector<FreshManTaskDay> days;
    for (std::int64_t d = 1; d <= day; ++d) {
        days.push_back(getFreshManTaskItem(d));
    }
    return days;
}

std::int64_t userDefaultData::getFMUpdateSchedule(std::int64_t day) const {
    return readInteger(freshManKey(day, data_.freshManTasksList_t.UpdateScheduleN), 0);
}

// Keeps two counters: the day's whole progress, which is returned, and the part not yet sent. With
// 5 and 2 stored, adding 3 gives 8 and 5; clearFMUpdateschedule then leaves 8 and 0.
std::int64_t userDefaultData::addFMUpdateSchedule(std::int64_t day, std::int64_t n) {
    const std::int64_t progress = getFreshManTaskItemByKey(day, "curschedule") + n;
    const std::int64_t unsent = getFMUpdateSchedule(day) + n;
    putInteger(freshManKey(day, data_.freshManTasksList_t.UpdateScheduleN), unsent);
    putInteger(freshManKey(day, "curschedule"), progress);
    flush();
    return progress;
}

// Here n is a level to reach, not a step to add: with 4 stored, 6 gives 6 and 3 leaves 4. The
// unsent part is not changed.
std::int64_t userDefaultData::maxFMUpdateSchedule(std::int64_t day, std::int64_t n) {
    std::int64_t progress = getFreshManTaskItemByKey(day, "curschedule");
    if (progress < n) {
        progress = n;
        putInteger(freshManKey(day, "curschedule"), progress);
    }
    flush();
    return progress;
}

// Counts up rather than setting a flag, so a second call stores 2.
void userDefaultData::addSuccstatus(std::int64_t day) {
    putInteger(freshManKey(day, "isawarded"), getFreshManTaskItemByKey(day, "isawarded") + 1);
    flush();
}

void userDefaultData::clearFMUpdateschedule(std::int64_t day) {
    putInteger(freshManKey(day, data_.freshManTasksList_t.SynStateN), 0);
    putInteger(freshManKey(day, data_.freshManTasksList_t.UpdateScheduleN), 0);
    flush();
}

// Also refreshes clearS from the store, although only the start time is returned; both are 0 when
// nothing is stored.
std::int64_t userDefaultData::getFreshManTaskStartTime() {
    FreshManTaskStartRecord& start = data_.freshManTaskStartTime;
    start.value = readInteger(start.name, 0);
    start.clearS = readInteger(start.clearN, 0);
    return start.value;
}

void userDefaultData::setFreshManTaskStartTime(std::int64_t startTime) {
    setInteger_Value(data_.freshManTaskStartTime, startTime);
}

void userDefaultData::setFreshManTaskCleared() {
    putInteger(data_.freshManTaskStartTime.clearN, 1);
    flush();
}

void userDefaultData::clearAllFreshmanTaskDate() {
    for (std::int64_t day = 1; day <= freshManTaskDays; ++day) {
        for (const std::string& name : data_.freshManTasksList_t.keyNames) {
            // Zero is enough to reset a day, since the readers return 0 for a missing value too.
            putInteger(freshManKey(day, name), 0);
        }
        clearFMUpdateschedule(day);
    }
    setFreshManTaskStartTime(0);
    // Takes back the mark that setFreshManTaskCleared stores.
    putInteger(data_.freshManTaskStartTime.clearN, 0);
    flush();
}

void userDefaultData::initDataStatistical() {
    // Every call restarts the count at 0, whatever was counted before.
    setInteger_Value(data_.data_rFSCount, 0);
}

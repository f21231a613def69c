/*
 * Works out whether an endless reward box is locked, claimable or claimed, and applies server
 * numbers to the records behind that answer. The state lives in GAME_DATA_INFO; writes go through
 * the save object when there is one and otherwise straight into memory. Lookups drive the daily
 * reset, since getState clears an expired day before it answers. New claim counts and a new
 * national reward end in hasAvailable, which stores the flag and tells listeners to redraw.
 */
#include "world/system/endlessReward/endRewLogic.h"

#include <map>
#include <optional>
#include <string>

#include "config/constName.h"
#include "game.h"
#include "world/mdata/mdataManager.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

userDefaultData* save() {
    return g_gi != nullptr ? g_gi->_ud.get() : nullptr;
}

std::int64_t valueAt(const ArrayRecord& r, std::int64_t i) {
    const auto it = r.value.find(i);
    return it == r.value.end() ? 0 : it->second;
}

void store(ArrayRecord& r, const std::map<std::int64_t, std::int64_t>& changes) {
    if (userDefaultData* ud = save()) {
        ud->setInteger_Array_ud(r, changes);
    } else {
        for (const auto& [i, v] : changes) {
            r.value[i] = v;
        }
    }
}

// The endless stage a daily box needs; a box without a row is never reached.
std::optional<std::int64_t> boxStage(int id) {
    if (g_mdata_c_endless_dailyaward == nullptr) {
        return std::nullopt;
    }
    const auto row = g_mdata_c_endless_dailyaward->getById(static_cast<std::int64_t>(id));
    if (!row) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(row->getStage());
}

}  // namespace

endRewLogic::State endRewLogic::getState(int id) {
    GameDataInfo& d = GAME_DATA_INFO;
    const std::int64_t expiry = valueAt(d.endlessDayMaxStageS, 2);
    // The reset comes before the id check, so even a lookup with an id out of range can trigger
    // it. An expiry of 1000 still holds at server time 1000 and is over at 1001. Clearing sets the
    // expiry to 0, which keeps the reset from repeating.
    if (expiry != 0 && expiry < serverTimeCount) {
        clearDayMaxStageDate();
        clearDayRewardDate();
    }
    if (id < MinRewardLevel || id > MaxRewardLevel) {
        return NotCompleted;
    }
    const std::int64_t best = valueAt(d.endlessDayMaxStageS, 1);
    const std::int64_t value = valueAt(d.endlessRewardS_t, id);
    if (id == 0) {
        // The sign of slot 0 carries its state: 0 gives NotCompleted, 7 gives Available, -1 gives
        // Completed.
        return value == 0 ? NotCompleted : value < 0 ? Completed : Available;
    }
    const auto stage = boxStage(id);
    if (stage && best >= *stage) {
        return value != 0 ? Completed : Available;
    }
    return NotCompleted;
}

bool endRewLogic::hasAvailable() {
    bool found = false;
    for (int id = MinRewardLevel; id <= MaxRewardLevel && !found; ++id) {
        found = getState(id) == Available;
    }
    GAME_DATA_INFO.endlessRewardS_t.hasAvailable = found ? 1 : 0;
    if (g_gi != nullptr && g_gi->eventCenter != nullptr) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_endlessReward_refreshUI)}}));
    }
    return found;
}

void endRewLogic::getDayRewardDate(const std::vector<DayClaim>& claims) {
    std::map<std::int64_t, std::int64_t> changes;
    for (const DayClaim& c : claims) {
        // Level 0 is dropped so that daily claims cannot overwrite the national slot. If a level
        // comes twice, the later count wins.
        if (c.level >= 1 && c.level <= MaxRewardLevel) {
            changes[c.level] = c.count;
        }
    }
    if (!changes.empty()) {
        store(GAME_DATA_INFO.endlessRewardS_t, changes);
    }
    hasAvailable();
}

void endRewLogic::getDayMaxStageS(std::int64_t maxStage, std::int64_t expiryTime) {
    ArrayRecord& day = GAME_DATA_INFO.endlessDayMaxStageS;
    const std::int64_t storedExpiry = valueAt(day, 2);
    if (valueAt(day, 1) == maxStage && storedExpiry == expiryTime) {
        return;
    }
    // With no expiry stored yet, claim counts that arrived earlier are kept; only a change from
    // one known day to another wipes them.
    if (storedExpiry != 0 && storedExpiry != expiryTime) {
        clearDayRewardDate();
    }
    store(day, {{1, maxStage}, {2, expiryTime}});
}

void endRewLogic::getNativeRewardDate(std::int64_t rank, std::int64_t rewardS) {
    store(GAME_DATA_INFO.endlessRewardS_t, {{0, rewardS}});
    if (userDefaultData* ud = save()) {
        ud->setInteger_Value(GAME_DATA_INFO.endlessNativeRank, rank);
    } else {
        GAME_DATA_INFO.endlessNativeRank.value = rank;
    }
    // Announced last, so listeners that redraw on the event read the new reward and the new rank
    // together.
    hasAvailable();
}

void endRewLogic::setBeforeRewardDate(bool isHave) {
    if (userDefaultData* ud = save()) {
        ud->setInteger_Value(GAME_DATA_INFO.endlessBeforeRewards, isHave ? 1 : 0);
    } else {
        GAME_DATA_INFO.endlessBeforeRewards.value = isHave ? 1 : 0;
    }
}

void endRewLogic::clearDayRewardDate() {
    // Slot 0 is left out so the national reward survives the daily reset. The slots are written
    // out, so a higher MaxRewardLevel needs a new entry here.
    store(GAME_DATA_INFO.endlessRewardS_t, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
}

void endRewLogic::clearDayMaxStageDate() {
    store(GAME_DATA_INFO.endlessDayMaxStageS, {{1, 0}, {2, 0}});
}

void endRewLogic::setRewardState(int id, std::int64_t value) {
    if (id >= MinRewardLevel && id <= MaxRewardLevel) {
        store(GAME_DATA_INFO.endlessRewardS_t, {{id, value}});
    }
}

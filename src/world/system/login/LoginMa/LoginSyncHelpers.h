#pragma once
// Small helpers of the sync handlers: the typed message of a received frame, event dispatch, the save,
// role ids received as text, helper friends, and the stars of a score from the stage table.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common.pb.h"
#include "game.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace loginSync {

// A save key that is no record of the player table (the sync's own marks).
struct KeyRecord {
    std::string name;
    std::int64_t value = 0;
};

inline std::int64_t mark(std::string_view key) {
    const userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr;
    return ud != nullptr ? ud->getInteger(KeyRecord{std::string(key)}) : 0;
}

inline void setMark(std::string_view key, std::int64_t value) {
    if (userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr) {
        KeyRecord record{std::string(key)};
        ud->setInteger_Value(record, value);
    }
}

// The chapter lock as the server last gave it (or as this game last uploaded it): chapter, locked, end.
inline constexpr std::string_view kLockSynced = "lockSynced";
inline constexpr std::string_view kLockSyncedChapter = "lockSynced_chapter";
inline constexpr std::string_view kLockSyncedStatus = "lockSynced_status";
inline constexpr std::string_view kLockSyncedEnd = "lockSynced_end";

inline void markLockSynced(const GameDataInfo& d) {
    if (userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr) {
        ud->writeBatch([&] {
            setMark(kLockSyncedChapter, d.unLockChapter.value);
            setMark(kLockSyncedStatus, d.lockStatus.value);
            setMark(kLockSyncedEnd, d.unLockSaveServerTime.value + d.unLockSaveTime.value);
            setMark(kLockSynced, 1);
        });
    }
}

// Whether the lock records differ from the server's last word; a save that never had it compares with a
// new save's lock (chapter 1, open, no countdown).
inline bool lockChangedSinceSync(const GameDataInfo& d) {
    const bool synced = mark(kLockSynced) == 1;
    const std::int64_t chapter = synced ? mark(kLockSyncedChapter) : 1;
    const std::int64_t status = synced ? mark(kLockSyncedStatus) : 0;
    const std::int64_t end = synced ? mark(kLockSyncedEnd) : 0;
    return chapter != d.unLockChapter.value || status != d.lockStatus.value ||
           end != d.unLockSaveServerTime.value + d.unLockSaveTime.value;
}

template <typename T>
inline const T* pushOf(const platform::Value& frame) {
    return dynamic_cast<const T*>(messageOf(frame.get("data")));
}

inline void dispatch(std::string_view name, platform::Value fields = platform::Value::record()) {
    if (g_gi != nullptr && g_gi->eventCenter != nullptr) {
        fields.set("name", std::string(name));
        g_gi->eventCenter->dispatchEvent(fields);
    }
}

inline userDefaultData* save() {
    return g_gi != nullptr ? g_gi->_ud.get() : nullptr;
}

// The game-analytics account of the player, as the analytics SDK's account object takes it (the role id
// as text, the name, the highest stage, gender unknown, age 0, the one server) with the account type;
// the desktop has no such SDK, so the call is a debug line.
inline void reportAnalyticsAccount(std::string_view accountType) {
    const GameDataInfo& d = GAME_DATA_INFO;
    platform::logf(platform::LogLevel::Debug,
                   "analytics account: {} name={} level={} gender=kGenderUnknown age=0 server=default server "
                   "type={}",
                   d.roleid_t.value, d.userName_t.value, d.curMaxStage_t.value, accountType);
}

// The new player's gift of leaves, reported as a reward of the analytics SDK's virtual currency.
inline void reportNewPlayerGift(std::int64_t leaves) {
    platform::logf(platform::LogLevel::Debug, "analytics reward: {} 获赠金币 来源:新人奖励 ", leaves);
}

// The stars of a score come from the stage table's three thresholds.
inline void useStageTableStars(userDefaultData& ud) {
    ud.setStarThresholds(stageTableThresholds);
}

inline std::int64_t roleNumber(const std::string& text) {
    return std::atoll(text.c_str());
}

inline FriendHelpEntry helperOf(const PbCommon::FriendCliInfo& f) {
    return {roleNumber(f.roleid()), f.name(), f.level(), f.score(), f.account(), f.iconid()};
}

// Unlimited energy running until `endTime` (server seconds): energy full, the countdown set from the server
// time, the energy refill stopped; saved together.
inline void startInfiniteEnergy(GameDataInfo& d, userDefaultData& ud, std::int64_t endTime) {
    d.infiniteSpriteEndTime.value = endTime;
    d.curEnergy_t.value = max_spirit;
    d.infiniteSpriteStatus.value = 1;
    d.infiniteSpriteSumTime.value = d.infiniteSpriteEndTime.value - serverTimeCount;
    d.infiniteSpriteInitTime.value = serverTimeCount;
    d.infiniteSpriteCountTime.value = d.infiniteSpriteSumTime.value;
    d.restoreER_Time_t.value = 0;
    d.curEnergyTime_t.value = 0;
    d.isRestoreEnergy_t.value = 0;
    d.restoreEnergy_Time_t.value = 0;
    ud.setIntegerValues({{&d.infiniteSpriteEndTime, d.infiniteSpriteEndTime.value},
                         {&d.curEnergy_t, d.curEnergy_t.value},
                         {&d.infiniteSpriteStatus, 1},
                         {&d.infiniteSpriteSumTime, d.infiniteSpriteSumTime.value},
                         {&d.infiniteSpriteInitTime, d.infiniteSpriteInitTime.value},
                         {&d.restoreEnergy_Time_t, 0}});
}

}  // namespace loginSync

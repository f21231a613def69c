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

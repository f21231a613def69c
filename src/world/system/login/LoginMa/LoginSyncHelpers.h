#pragma once
// Small helpers of the sync handlers: the typed message of a received frame, event dispatch, the save,
// role ids received as text, helper friends, and the stars of a score from the stage table.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The endless tickets as the server last gave them: the count and the refill countdown's start (which
// counts only while no ticket is held). A save that never had them compares with a new save's tickets.
inline constexpr std::string_view kTicketSynced = "ticketSynced";
inline constexpr std::string_view kTicketSyncedCount = "ticketSynced_count";
inline constexpr std::string_view kTicketSyncedStart = "ticketSynced_start";

struct TicketWord {
    std::int64_t count = 0;
    std::int64_t start = 0;
};

inline TicketWord ticketsSynced() {
    if (mark(kTicketSynced) != 1) {
        return {new_char_ticket, 0};
    }
    return {mark(kTicketSyncedCount), mark(kTicketSyncedStart)};
}

inline void markTicketsSynced(std::int64_t count, std::int64_t start) {
    if (userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr) {
        ud->writeBatch([&] {
            setMark(kTicketSyncedCount, count);
            setMark(kTicketSyncedStart, count > 0 ? 0 : start);
            setMark(kTicketSynced, 1);
        });
    }
}

// The countdown start as saved (the offline start and the day's free ticket move it in memory only).
inline std::int64_t savedTicketStart(const GameDataInfo& d) {
    const userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr;
    return ud != nullptr ? ud->getInteger(d.replyTicketSaveServerTime) : d.replyTicketSaveServerTime.value;
}

// Whether the tickets were changed here (a ticket spent, the refill granted) since the server's last word.
inline bool ticketsChangedSinceSync(const GameDataInfo& d) {
    const TicketWord word = ticketsSynced();
    if (d.curTicket_t.value != word.count) {
        return true;
    }
    return d.curTicket_t.value <= 0 && savedTicketStart(d) != word.start;
}

// The ticket count after the server names its count `server` (an item list's ticket item), this game
// holding `local` and the server's last word having been `lastWord`: the server's count when nothing
// changed here or the server already has this game's count (an upload taken, its answer lost); this game's
// when only it changed (the upload follows); both changes when both changed (a ticket bought elsewhere
// while one was spent here), not below 0.
inline std::int64_t ticketsAfterServerCount(std::int64_t local, std::int64_t lastWord, std::int64_t server) {
    if (local == lastWord || server == local) {
        return server;
    }
    if (server == lastWord) {
        return local;
    }
    return std::max<std::int64_t>(0, server + local - lastWord);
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

// The helper friends of a push's role list, in its order.
template <class RoleList>
std::vector<FriendHelpEntry> helpersOf(const RoleList& roles) {
    std::vector<FriendHelpEntry> out;
    for (const auto& f : roles) {
        out.push_back(helperOf(f));
    }
    return out;
}

// A server countdown of `term` seconds that ends at `due` (server seconds), read at the server time `now`:
// the seconds left, never more than the term (an end further off is taken as now + term), and the server
// time the countdown started.
struct Countdown {
    std::int64_t left = 0;
    std::int64_t start = 0;
};
inline Countdown countdownTo(std::int64_t due, std::int64_t now, std::int64_t term) {
    std::int64_t left = due - now;
    if (left > term) {
        due -= left - term;
        left = term;
    }
    return {left, due - term};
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

// The game clock: once a second the native side calls GameTimeUpdata, which keeps the game-server link
// alive with pings and runs every countdown the player sees. Countdowns are kept as server times in the
// player record table, so each tick recomputes them from serverTimeCount and they survive restarts.
#include "gameClock.h"

#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/protoData/ChapterLockMessages.h"
#include "world/protocol/protoData/EndlessMessages.h"
#include "world/protocol/protoData/ItemMessages.h"
#include "world/protocol/protoData/LoginMessages.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::Value;

// Zero and negative ids become 0; a plain cast would turn -1 into 18446744073709551615.
std::uint64_t roleOf(const GameDataInfo& d) {
    return d.roleid_t.value > 0 ? static_cast<std::uint64_t>(d.roleid_t.value) : 0u;
}

void dispatch(game& g, Value event) {
    if (g.eventCenter) {
        g.eventCenter->dispatchEvent(event);
    }
}

Value event(std::string_view name) {
    return Value::record({{"name", std::string(name)}});
}

// Sets the records and, when the game has a save, stores them with one flush.
void saveTogether(game& g, std::initializer_list<std::pair<IntRecord*, std::int64_t>> values) {
    if (g._ud) {
        g._ud->setIntegerValues(values);
        return;
    }
    for (const auto& [record, number] : values) {
        record->value = number;
    }
}

}  // namespace

// Ten calls raise the count from 0 to 10, and the eleventh resets it and pings. updateTime comes
// after the ping, so once the server time is set pingUpdate also counts the tick that sent it:
// with a limit of 5, an unanswered link is given up four ticks later, before the next ping falls
// due.
void game::GameTimeUpdata(float dt) {
    if (pingTimeCount < pingTimeSum) {
        ++pingTimeCount;
    } else {
        pingTimeCount = 0;
        pingServer();
    }
    updateTime(dt);
}

void game::pingServer() {
    if (!g_connetNetStatus || serverType != serverType_Gs || g_connetNet_isPing || g_connetNet_isTimeOut) {
        return;
    }
    g_connetNet_isPing = true;
    g_connetNet_timeout = 0;
    const protoData::OutgoingMessage ping = protoData::pingReq();
    sendRequest(ping.key, ping.fields);
}

void game::pingUpdate() {
    if (!g_connetNet_isPing || serverType != serverType_Gs || g_connetNet_isTimeOut) {
        return;
    }
    ++g_connetNet_timeout;
    if (g_connetNet_timeout < pingTimeOutMax) {
        return;
    }
    // While this is set both ping functions return at once; initNetDataInfo clears it for the next
    // link.
    g_connetNet_isTimeOut = true;
    g_connetNet_timeout = 0;
    // A server that stopped answering leaves a socket that looks open. Closing it here makes the next
    // request connect again instead of writing into the dead link; the close announces the link as down.
    g_connetNetStatus = false;
    if (network) {
        network->stop();
    } else {
        Value down = event(g_name_event_netStatus);
        down.set("netStatus", false);
        dispatch(*this, down);
    }
    if (g_connetNet_sendStatus && errorParser) {
        errorParser->parse(ERROE_SERVER_CODE.ERR_NOT_NET);
    }
}

void game::updateTime(float) {
    if (serverTimeCount == 0) {
        return;
    }
    // Advanced before the rules so that they share the same second. updateInfiniteSprite stays
    // last: it sends the same event as autoRestoreEnery, so its values are the later ones
    // listeners get in a tick.
    ++serverTimeCount;
    updateFreshmanTask();
    pingUpdate();
    updateReplyTicketTime();
    updateUnLockTime();
    autoRestoreEnery();
    updateInfiniteSprite();
}

void game::updateFreshmanTask() {
    if (!GAME_DATA_INFO.freshManTasksList_t.value.taskIsRunning) {
        return;
    }
    // The first tick after midnight UTC+8 rolls the task's calendar over inside getCountDown.
    const FreshManCountDown left = freshManTaskLogic::getCountDown();
    Value countDown = event(g_name_event_freshmanTask_UpdateCountDown);
    countDown.set("hour", left.hour);
    countDown.set("minute", left.minute);
    countDown.set("second", left.second);
    dispatch(*this, countDown);
}

void game::updateReplyTicketTime() {
    GameDataInfo& d = GAME_DATA_INFO;
    if (d.curTicket_t.value + d.curTicket_freeNum_t.value >= 1) {
        d.replyTicketRole_t.value.clear();
        d.replyTicketTime_t.value = 0;
        return;
    }
    // With no ticket of either kind and no wait running, this falls through and grants one at
    // once, so code that starts a wait has to set replyTicketTime_t above 0 before the next tick.
    if (d.replyTicketTime_t.value > 0) {
        // With a sum of 600 saved at 1000, 350 seconds are left at 1250; at 1600 the result is 0
        // and the ticket is granted on that same tick.
        d.replyTicketTime_t.value =
            d.replyTicketSumTime_t.value - (serverTimeCount - d.replyTicketSaveServerTime.value);
        if (d.replyTicketTime_t.value > 0) {
            return;
        }
    }
    d.replyTicketRole_t.value.clear();
    saveTogether(*this, {{&d.curTicket_t, 1},
                         {&d.curTicket_freeNum_t, 0},
                         {&d.replyTicketSaveServerTime, 0},
                         {&d.replyTicketTime_t, 0}});
    Value granted = event(g_name_event_ticketStatus);
    granted.set("value", true);
    dispatch(*this, granted);
    if (g_connetNetStatus) {
        const protoData::OutgoingMessage report = protoData::ticketRefilled(roleOf(d));
        sendRequest(report.key, report.fields);
    }
}

// Passes each record its own current value: the point is the shared flush, so the caller changes
// the records first. Without a save the call has no effect.
void game::saveUnLockStage() {
    GameDataInfo& d = GAME_DATA_INFO;
    saveTogether(*this, {{&d.unLockChapter, d.unLockChapter.value},
                         {&d.lockStatus, d.lockStatus.value},
                         {&d.unLockMoney_t, d.unLockMoney_t.value},
                         {&d.unLockTime, d.unLockTime.value},
                         {&d.unLockSaveServerTime, d.unLockSaveServerTime.value},
                         {&d.unLockSaveTime, d.unLockSaveTime.value}});
}

void game::updateUnLockTime() {
    GameDataInfo& d = GAME_DATA_INFO;
    // The return matters: with status 1 and no time left, the code below would take a player at
    // max_chapter for a finished wait and reset the status to 0.
    if (d.unLockChapter.value >= max_chapter) {
        d.lockStatus.value = 1;
        saveUnLockStage();
        return;
    }
    if (d.lockStatus.value != 1) {
        return;
    }
    if (d.unLockTime.value > 0) {
        // The result is judged on the next tick. A wait of 300 saved at 1000 reaches 0 at 1300,
        // and the tick at 1301 unlocks; a jump in server time may leave it negative, which unlocks
        // the same way.
        d.unLockTime.value = d.unLockSaveTime.value - (serverTimeCount - d.unLockSaveServerTime.value);
        return;
    }
    d.unLockTime.value = 0;
    d.unLockSaveServerTime.value = 0;
    d.unLockSaveTime.value = 0;
    d.unLockMoney_t.value = 0;
    d.unLockRole_t.value.clear();
    d.lockStatus.value = 0;
    d.switchLock_t.value = 1;
    saveUnLockStage();
    if (g_connetNetStatus) {
        // A negative chapter is sent as 0 instead of wrapping to a huge unsigned number.
        const protoData::OutgoingMessage report = protoData::updateChapterLockState(
            roleOf(d), static_cast<std::uint32_t>(std::max<std::int64_t>(d.unLockChapter.value, 0)), 0,
            false);
        sendRequest(report.key, report.fields);
    }
    platform::logf(platform::LogLevel::Debug, "analytics {}: 章节{}解锁方式=倒计时解锁",
                   g_name_analytics_unlock_chapter, d.unLockChapter.value);
}

void game::autoRestoreEnery() {
    GameDataInfo& d = GAME_DATA_INFO;
    if (d.energy_TimeStart_t.value != 1 && g_GCStatusSystem == g_gameStatusSystem.StatusSystem_Login) {
        return;
    }
    const std::int64_t perPoint = d.energy_Time_t.value;
    const std::int64_t now = serverTimeCount;
    // Guards the division and the remainders below against 0.
    if (perPoint <= 0) {
        return;
    }
    if (d.isRestoreEnergy_t.value == 0 && d.curEnergy_t.value < max_spirit) {
        d.isRestoreEnergy_t.value = 1;
        // A start time already set is kept, so the time that has passed since then still counts; 0
        // means no wait is running, and the point starts now.
        if (d.restoreEnergy_Time_t.value == 0) {
            saveTogether(*this, {{&d.restoreEnergy_Time_t, now}});
        }
    }
    if (d.isRestoreEnergy_t.value != 1) {
        return;
    }
    const std::int64_t elapsed = now - d.restoreEnergy_Time_t.value;
    if (elapsed >= perPoint) {
        // Energy above the maximum (bought or given) is never cut back by the cap.
        const std::int64_t energy =
            std::max(d.curEnergy_t.value,
                     std::min<std::int64_t>(d.curEnergy_t.value + elapsed / perPoint, max_spirit));
        d.curEnergy_t.value = energy;
        Value added = event(g_name_event_data_energyc);
        added.set("old", energy);
        added.set("value", energy);
        dispatch(*this, added);
        if (g_connetNetStatus) {
            const protoData::OutgoingMessage report = protoData::notifyClientSpirit(roleOf(d), energy);
            sendRequest(report.key, report.fields);
        }
        std::int64_t start = 0;
        if (energy < max_spirit) {
            // The part of the elapsed time that made no whole point carries over. With 300 seconds
            // per point, a start of 1000 and now 1700, 700 seconds give two points and leave 100,
            // so the new start is 1600.
            start = now - elapsed % perPoint;
        } else {
            // The start stays 0 and the flag drops, so energy spent later begins a fresh wait from
            // the tick that notices it.
            d.isRestoreEnergy_t.value = 0;
        }
        // The points and the start of the next one are saved together: a run that ends in between
        // neither loses the points nor counts them twice.
        saveTogether(*this, {{&d.curEnergy_t, energy}, {&d.restoreEnergy_Time_t, start}});
    }
    if (d.curEnergy_t.value < max_spirit) {
        d.restoreER_Time_t.value = d.restoreEnergy_Time_t.value + perPoint - now;
        // Time to full: the rest of the current point plus a whole wait for each further one.
        // Three points short with 200 seconds left gives 200 + 2 * 300 = 800.
        d.curEnergyTime_t.value =
            d.restoreER_Time_t.value + (max_spirit - d.curEnergy_t.value - 1) * perPoint;
    } else {
        d.restoreER_Time_t.value = 0;
        d.curEnergyTime_t.value = 0;
    }
    Value countDown = event(g_name_event_data_energyt);
    countDown.set("old", d.restoreER_Time_t.value);
    countDown.set("value", d.restoreER_Time_t.value % perPoint);
    dispatch(*this, countDown);
}

void game::updateInfiniteSprite() {
    GameDataInfo& d = GAME_DATA_INFO;
    if (d.infiniteSpriteStatus.value != 1) {
        return;
    }
    Value countDown = event(g_name_event_data_energyt);
    // The count from the previous tick decides, and the mode ends once it is below 60, not at 0.
    // With an end of 5000, the tick at 4941 sends 59 and the one at 4942 sends 0 and switches the
    // mode off. A mode switched on with a count under 60 ends on its first tick.
    if (d.infiniteSpriteCountTime.value >= 60) {
        d.infiniteSpriteCountTime.value = d.infiniteSpriteEndTime.value - serverTimeCount;
        countDown.set("old", d.infiniteSpriteCountTime.value);
        countDown.set("value", d.infiniteSpriteCountTime.value);
        dispatch(*this, countDown);
        return;
    }
    countDown.set("old", 0);
    countDown.set("value", 0);
    dispatch(*this, countDown);
    // Saved, so that the next start does not find unlimited energy still switched on.
    saveTogether(*this, {{&d.infiniteSpriteStatus, 0}});
}

void applicationDidEnterBackground() {
    native.personalData.initGameTime();
    platform::Director::instance().pause();
    if (g_gi != nullptr) {
        dispatch(*g_gi, event(g_name_event_game_enter_background));
    }
}

void applicationWillEnterForeground() {
    const GameDataInfo& d = GAME_DATA_INFO;
    if (d.roleid_t.value > 0) {
        platform::logf(platform::LogLevel::Debug, "analytics account: {} name={} level={}", d.roleid_t.value,
                       d.userName_t.value, d.curMaxStage_t.value);
    }
    const std::int64_t away = native.personalData.getServiceBackGroundTime();
    // Countdowns are recomputed from serverTimeCount, so adding the time away once lets the next
    // tick catch up: 600 seconds at 300 per point are enough for two energy points. A time of 0
    // stays 0, since a login has yet to set it.
    if (serverTimeCount != 0 && away > 0) {
        serverTimeCount += away;
    }
    platform::Director::instance().resume();
    if (g_gi == nullptr) {
        return;
    }
    // Tries the link at once instead of waiting for the next regular ping; it sends nothing while
    // an earlier ping is outstanding. The event goes last, when the server time is already
    // corrected.
    g_gi->pingServer();
    dispatch(*g_gi, event(g_name_event_game_enter_foreground));
}

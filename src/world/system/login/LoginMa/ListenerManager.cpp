/*
 * Connects the running game's network replies and local events to the code that handles them. Most
 * replies are looked up by their key in the protocol registry and passed on to a
 * `LoginDataManager` method through the route tables; purchases, pings, the login gate and the
 * link status are handled here. The single instance is tied to the current `g_gi` and is built
 * anew when that changes. The handlers look up the game's parts again on delivery instead of
 * relying on those present at registration.
 */
#include "world/system/login/LoginMa/ListenerManager.h"

#include <optional>
#include <string_view>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "rank.pb.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/WaitingOverlay.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/task/freshmanTask/FreshmanTaskData.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

std::unique_ptr<ListenerManager> ListenerManager::instance;

namespace {

using Handler = void (LoginDataManager::*)(const platform::Value&);

// The handler is a pointer to a member function and carries no object; the data manager is
// supplied when a reply arrives.
struct NetRoute {
    std::string_view key;
    Handler handler;
};

// Replies of the road and pushes of the sync and of play, by receiving key, in the order they are put on.
constexpr NetRoute kRoadRoutes[] = {
    {"verifyLogin_R", &LoginDataManager::accountEvent},
    {"createLogin_R", &LoginDataManager::createRoleLogon},
    {"logonLogin_R", &LoginDataManager::loginEvent},
    {"gsLogin_R", &LoginDataManager::notifyLoginData},
    {"gsLoginPO_R", &LoginDataManager::sendAndnotifyServerData},
    {"gsNotifyFriendList_R", &LoginDataManager::NotifyServerFriendListData},
};
// These are put on after the purchase listener and before the ping listener.
constexpr NetRoute kGateRoutes[] = {
    {"gsNotifySpirit_R", &LoginDataManager::notifySpirit_CallBack},
    {"gsSignIn_R", &LoginDataManager::notifySignIn_CallBack},
    {"gsAchieveSynReq_R", &LoginDataManager::notifyAchieve_CallBack},
    {"gsErrNTFStageScore_R", &LoginDataManager::notifyRankStageScore_CallBack},
    {"gsNtfTasks_R", &LoginDataManager::notifyTasks_CallBack},
    {"rankSChapterLockState_R", &LoginDataManager::notifyRankSChapterLockState_CallBack},
    {"gsErrElmScore_R", &LoginDataManager::notifyErrElmScore_CallBack},
    {"gsErrUpdateEndlessTicket_R", &LoginDataManager::notifyTicketInfo_CallBack},
    {"gsErrDailyAwardStatus_R", &LoginDataManager::eventLisNet_NotifyDailyAwardStatus_R},
    {"gsErrNotifyDailyMaxStageid_R", &LoginDataManager::eventLisNet_NotifyDailyMaxStageid_R},
};
constexpr NetRoute kPlayRoutes[] = {
    {"gsNotifyItemList_R", &LoginDataManager::notifyItemList_CallBack},
    {"gsNotifyMoney_R", &LoginDataManager::notifyMoney_CallBack},
    {"gsNotifyFriendModify_R", &LoginDataManager::NotifyFriendModify_CallBack},
    {"gsMailNotify_R", &LoginDataManager::MailNotify_CallBack},
    {"gsRfriend_SendSpriteAddFriend", &LoginDataManager::gsRfriend_SendSpriteAddFriendRsp_CallBack},
    {"gsUpdataTask_R", &LoginDataManager::UpdataTask_R_CallBack},
    {"gsErrEndlessLwAwardAutoGivenNotify_R", &LoginDataManager::eventLisNet_NotifyEndlessLwAwardAutoGiven_R},
    {"gsErrEndlessLwAwardTagNotify_R", &LoginDataManager::eventLisNet_NotifyEndlessLwAwardTag_R},
    {"gsErrEndlessTicketUnlockNtf_R", &LoginDataManager::eventLisNet_NotifyEndlessTicketUnlockNtf_R},
};
constexpr NetRoute kLateRoutes[] = {
    {"gsSetNewerTasksTime_R", &LoginDataManager::eventLisNet_SetNewerTasksTime_R},
    {"gsGetInviteInfo_R", &LoginDataManager::eventLisNet_gsGetInviteInfo_R},
    {"gsNoticeBoardMsg_R", &LoginDataManager::eventLisNet_NoticeBoardMsg_R},
    {"gsErrNotifyElSpiritTime_R", &LoginDataManager::eventLisNet_NotifyElSpiritTime_R},
    {"gsErrNotifyAdFlag_R", &LoginDataManager::eventLisNet_NotifyAdFlag_R},
};

}  // namespace

// Registration runs once per game object, so the event center, the network client and the protocol
// registry must be ready before the first call. A different `g_gi` replaces the manager, and the
// listeners are registered again for the new game.
ListenerManager& ListenerManager::getInstance() {
    if (!instance || instance->owner_ != g_gi) {
        instance.reset(new ListenerManager());
        instance->owner_ = g_gi;
        instance->registerAll();
    }
    return *instance;
}

// The next `getInstance` call registers everything again, even for the same game object.
void ListenerManager::resetInstance() {
    instance.reset();
}

void ListenerManager::registerAll() {
    if (g_gi == nullptr || g_gi->eventCenter == nullptr || g_gi->network == nullptr) {
        platform::logLine(platform::LogLevel::Error, "ListenerManager: no event center or network client");
        return;
    }
    network& net = *g_gi->network;
    // Translates a receiving key into the registry's entry and listens on that. An unknown key
    // costs only its own listener: it is logged, and the remaining ones are still put on.
    auto listenNet = [&](std::string_view key, EventListener listener) {
        const auto it = g_gi->protocol.find(key);
        if (it == g_gi->protocol.end()) {
            platform::logf(platform::LogLevel::Error, "ListenerManager: no registry entry {}", key);
            return;
        }
        eventHandlerNetOnlyOne.push_back(net.addEventListener(it->second, std::move(listener)));
    };
    // The data manager is read from `g_gi` on each delivery, so a reply that arrives when there is
    // none is dropped. The handler gets the event's "data" value, not the whole event.
    auto route = [&](const NetRoute& r) {
        listenNet(r.key, [handler = r.handler](const platform::Value& e) {
            if (g_gi != nullptr && g_gi->dataMana != nullptr) {
                ((*g_gi->dataMana).*handler)(e.get("data"));
            }
        });
    };
    // A delayed verify is not part of this game: the event is heard and does nothing.
    eventHandlerOnlyOne.push_back(g_gi->eventCenter->addEventListener(g_name_event_sendVerifyLoginStatus,
                                                                      [](const platform::Value&) {}));
    for (const NetRoute& r : kRoadRoutes) {
        route(r);
    }
    listenNet("rankNotifyRecharge_R", [this](const platform::Value& e) { recharge_CallBack(e.get("data")); });
    for (const NetRoute& r : kGateRoutes) {
        route(r);
    }
    listenNet("gsPing_R", [this](const platform::Value& e) { gsPing_CallBack(e.get("data")); });
    eventHandlerOnlyOne.push_back(g_gi->eventCenter->addEventListener(
        g_name_event_startGame, [this](const platform::Value& e) { onStartGame(e); }));
    eventHandlerOnlyOne.push_back(
        g_gi->eventCenter->addEventListener(g_name_event_netStatus, [](const platform::Value& e) {
            // An "up" that the transport contradicts (the start-up announcement before any connect) is not
            // taken: a screen that trusted it would send into no link.
            const bool transportUp =
                g_gi == nullptr || g_gi->network == nullptr || g_gi->network->transport().isConnected;
            // A "down" is always taken, an "up" only together with a connected transport:
            // `netStatus` true while the transport is not connected stores false. With no network
            // client to ask, the event's value stands as it is.
            g_connetNetStatus = e.get("netStatus").asBool() && transportUp;
        }));
    for (const NetRoute& r : kPlayRoutes) {
        route(r);
    }
    for (const NetRoute& r : kLateRoutes) {
        route(r);
    }
    // The newcomer task's data refreshes and row updates live as long as the run.
    FreshmanTaskData::addListener();
}

// Each start event marks one step of the login's sync gate, and the login goes on when the gate
// reports itself complete. The steps count only while `gsLoginStatus_t` is set.
void ListenerManager::onStartGame(const platform::Value& event) {
    auto& gate = GAME_DATA_INFO.enterGameContinue_t;
    if (!GAME_DATA_INFO.gsLoginStatus_t.value) {
        // Flags of pushes during play never count towards a later login.
        gate.value.assign(gate.value.size(), false);
        return;
    }
    gate.setStep(event.get("value").asInt());
    if (gate.isComplete()) {
        g_connetNet_logining = false;
        // The status is taken back before the login continues, so a start event that comes later
        // falls into the branch above and clears the gate instead of completing it a second time.
        GAME_DATA_INFO.gsLoginStatus_t.value = false;
        platform::logLine(platform::LogLevel::Info, "login: sync gate complete");
        if (g_gi != nullptr && g_gi->dataMana != nullptr) {
            g_gi->dataMana->g_LoginChannel();
        }
    }
}

void ListenerManager::recharge_CallBack(const platform::Value& frame) {
    // Hidden before the frame is read, so that even a push that cannot be decoded ends the
    // waiting.
    waitingOverlay::hide();
    const auto* push = readReply(frame).as<rankproto::NotifyRecharge>();
    if (push == nullptr) {
        return;
    }
    std::optional<double> limit;
    // The iOS table is used on that platform when it is loaded; in all other cases the general
    // table serves, if there is one. An unknown charge id leaves `limit` empty.
    if (PLATFORM_IOS && g_mdata_c_recharge_ios != nullptr) {
        if (auto row = g_mdata_c_recharge_ios->getById(push->chargeid())) {
            limit = row->getLimit();
        }
    } else if (g_mdata_c_recharge != nullptr) {
        if (auto row = g_mdata_c_recharge->getById(push->chargeid())) {
            limit = row->getLimit();
        }
    }
    // Only goods with a limit of exactly 1 are noted. A push with a count of 2 for such an item
    // appends the pair {id, 2}; with another limit, no table row or a count of 0 nothing is added.
    if (limit && *limit == 1 && push->chargenum() > 0) {
        GAME_DATA_INFO.chargelist_t.value.push_back(
            {static_cast<std::int64_t>(push->chargeid()), static_cast<std::int64_t>(push->chargenum())});
    }
    platform::logf(platform::LogLevel::Info, "login: purchase {} credited", push->chargeid());
}

// A ping reply that cannot be read returns early and leaves the timeout state as it was, so it
// does not count as a sign of life.
void ListenerManager::gsPing_CallBack(const platform::Value& frame) {
    if (readReply(frame).message == nullptr) {
        return;
    }
    // The ping state is reset before the event goes out, so listeners that look at it during the
    // dispatch find it cleared.
    g_connetNet_timeout = 0;
    g_connetNet_isPing = false;
    g_connetNet_isTimeOut = false;
    if (g_gi != nullptr && g_gi->eventCenter != nullptr) {
        // This also reaches the status listener put on in `registerAll`, which still compares the
        // "up" with the transport before storing it.
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_netStatus)}, {"netStatus", true}}));
    }
}

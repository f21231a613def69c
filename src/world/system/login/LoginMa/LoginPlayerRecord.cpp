// The game-server login reply: server mode, the account check, the server clock, the day's first-login
// resets, and the player record (name, role, leaves, items, limited purchases, gift boxes, free items).
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "gs.pb.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/PropLedger.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/LoginMa/LoginSyncHelpers.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

void dispatch(std::string_view name, platform::Value fields = platform::Value::record()) {
    if (g_gi != nullptr && g_gi->eventCenter != nullptr) {
        fields.set("name", std::string(name));
        g_gi->eventCenter->dispatchEvent(fields);
    }
}

// Reads the save; a save of another account than the road's is reset to this one.
void readSaveOfAccount(userDefaultData& ud, GameDataInfo& d) {
    // The road's account, before the save is read over it.
    const std::string account = d.account_t.value;
    ud.readUserDefault();
    ud.readStageScoresInfo();
    d.showPropBuyStatus_t.value = ud.getInteger(d.showPropBuyStatus_t);
    if (ud.getString(d.account_t) != account) {
        platform::logLine(platform::LogLevel::Info, "login: the save belongs to another account; reset");
        ud.changeAccountInitUserDefault();
        // The server's last word on the lock and the tickets was about the other account.
        loginSync::setMark(loginSync::kLockSynced, 0);
        loginSync::setMark(loginSync::kTicketSynced, 0);
        g_ChangeAccount = true;
    }
}

// The day's first login: the friend-help count, the prop-buy notice and the ad counters start over.
void resetDailyCounts(userDefaultData& ud, GameDataInfo& d) {
    ud.setInteger_Value(d.helpFriendUnluckCount_t, 0);
    ud.setInteger_Value(d.showPropBuyStatus_t, 1);
    std::map<std::int64_t, std::int64_t> times;
    for (std::int64_t id : d.AdTimes_t.LocHoldIds) {
        times[id] = 0;
    }
    ud.setInteger_Array_ud(d.AdTimes_t, times);
    std::map<std::int64_t, std::int64_t> stamps;
    for (const IndexRange& span : d.AdTimestamp_t.range) {
        for (std::int64_t id = span.min; id <= span.max; ++id) {
            stamps[id] = 0;
        }
    }
    ud.setInteger_Array_ud(d.AdTimestamp_t, stamps);
}

// The player's account, name, role, leaves, experience, level and star-reward level.
void takePlayerFields(userDefaultData& ud, GameDataInfo& d, const immortaldb::Player& info, bool firstLogin) {
    ud.setString_Value(d.account_t, info.account());
    ud.setString_Value(d.otherName_t, info.name());
    ud.setInteger_Value(d.roleid_t, static_cast<std::int64_t>(info.roleid()));
    // A new link: store notices sent on an earlier one are answered at this login's upload, not there.
    native.personalData.storeLinkRenewed();
    ud.setInteger_Value(d.money_t, info.money());
    dispatch(g_name_event_data_money, platform::Value::record({{"value", d.money_t.value}}));
    d.exp_t.value = info.exp();
    d.level_t.value = info.level();
    d.firstLogin_t.value = firstLogin ? 1 : 0;
    d.invitedS.value = info.is_ensure_inviter();
    ud.setInteger_Value(d.starLevel_t, info.starawardlevel());
}

// Every prop full and every prop stage open (the all-props build).
void openAllProps(GameDataInfo& d) {
    for (PropInfo& prop : d.propInfos_t.value) {
        prop.propSum = 100;
        prop.propActive = 1;
    }
    unLockPropStage.fill(1);
}

void takeServerPropCounts(GameDataInfo& d, const immortaldb::ItemList& items) {
    for (PropInfo& prop : d.propInfos_t.value) {
        const auto item = std::find_if(items.items().begin(), items.items().end(),
                                       [&](const auto& i) { return i.id() == prop.propType; });
        // A new link: a report of an earlier one is answered by these counts or was lost with it; the
        // owned count is the server's less the uses still pending, which the upload sends.
        if (item != items.items().end()) {
            propLedger::takeServerCount(prop, item->num(), false);
        } else {
            propLedger::endReportWithoutCount(prop);
        }
    }
}

// The spirit bottle's count, shown when the server sent any items.
void announceSpiritBottle(const GameDataInfo& d, const immortaldb::ItemList& items) {
    if (items.items_size() > 0) {
        for (const PropInfo& prop : d.propInfos_t.value) {
            if (prop.propType == spirit_bottle_item_id) {
                dispatch(g_name_event_data_spirit_bottle, platform::Value::record({{"value", prop.propSum}}));
            }
        }
    }
}

// The limited store products already bought.
void takeLimitedPurchases(GameDataInfo& d, const immortaldb::ChargeList& charges) {
    d.chargelist_t.value.clear();
    for (const auto& charge : charges.chargeitems()) {
        if (g_mdata_c_recharge == nullptr) {
            break;
        }
        const auto row = g_mdata_c_recharge->getById(charge.id());
        if (row && row->getLimit() == 1 && charge.num() > 0) {
            d.chargelist_t.value.push_back({charge.id(), charge.num()});
        }
    }
}

// The gift boxes on the stages, in their slots and in the save.
void takeGiftBoxes(userDefaultData& ud, GameDataInfo& d, const immortaldb::ItemList& list) {
    const auto& gifts = list.items();
    auto& slots = d.giftInfos_t.value;
    for (int i = 0; i < count_limit_itemlist_gift_on_stage && i < gifts.size(); ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (slot >= slots.size()) {
            slots.resize(slot + 1);
        }
        slots[slot] = {gifts[i].id(), 0};
        ud.setRowField(d.giftInfos_t.name, i + 1, 1, gifts[i].id());
        ud.setRowField(d.giftInfos_t.name, i + 1, 2, 0);
    }
}

// The day's free items: the free tickets, and each prop's free count (0 for props not listed). Returns
// the free count of every prop, to be saved.
std::map<std::int64_t, PropInfoUpdate> takeDailyFreeItems(userDefaultData& ud, GameDataInfo& d,
                                                          const immortaldb::ItemList& items,
                                                          std::int64_t serverTime) {
    for (PropInfo& prop : d.propInfos_t.value) {
        prop.freeNum = 0;
    }
    for (const auto& item : items.items()) {
        if (item.id() == ticket_item_id) {
            ud.setInteger_Value(d.curTicket_freeNum_t, item.num());
            d.replyTicketSaveServerTime.value = serverTime;
            continue;
        }
        for (PropInfo& prop : d.propInfos_t.value) {
            if (prop.propType == item.id()) {
                prop.freeNum = item.num();
            }
        }
    }
    std::map<std::int64_t, PropInfoUpdate> changes;
    for (const PropInfo& prop : d.propInfos_t.value) {
        changes[prop.id].id = prop.id;
        changes[prop.id].freeNum = prop.freeNum;
    }
    return changes;
}

void saveFreeCounts(userDefaultData& ud, const std::map<std::int64_t, PropInfoUpdate>& changes) {
    if (!changes.empty()) {
        std::vector<PropInfoUpdate> list;
        for (const auto& [id, change] : changes) {
            list.push_back(change);
        }
        ud.setSavePropInfosTable(list);
    }
}

}  // namespace

void LoginDataManager::initLoginData() {
    serverType = serverType_Gs;
    g_connetNet_isPing = false;
    g_connetNet_isTimeOut = false;
    dispatch(g_name_event_netStatus, platform::Value::record({{"netStatus", true}}));
    g_connetNet_logining = false;
    g_GameModel_Type = g_GameModelType_t.GameServer_Model;
    native.personalData.initRoleForIosPay();
}

void LoginDataManager::notifyLoginData(const platform::Value& frame) {
    const int code = readReply(frame).code;
    userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr;
    if (code != 0) {
        platform::logf(platform::LogLevel::Info, "login: game-server login refused ({})", code);
        constexpr LoginDemoTypeTable T{};
        if (loginCount >= 3) {
            const int type = g_LDType;
            loginStartGame(type == T.LOGIN_YK                             ? T.LOGIN_DJ_Y
                           : (type == T.LOGIN_Qv || type == T.LOGIN_Qv_S) ? T.LOGIN_DJ_Qv
                                                                          : T.LOGIN_DJ);
        } else if (savedLoginType() == T.LOGIN_STATUS) {
            if (ud != nullptr) {
                ud->initUserDefault();
            }
            loginStartGame(T.LOGIN_DJ);
        } else if (::g_LoginChannel.LOGINC_STATUS == LoginChannelTable::LOGINC_GAMING ||
                   ::g_LoginChannel.LOGINC_STATUS == LoginChannelTable::LOGINC_GAMINGSHOP) {
            startGame();
        }
        return;
    }
    const auto* rsp = readReply(frame).as<gsproto::LoginRsp>();
    if (rsp == nullptr || ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    initLoginData();
    platform::logf(platform::LogLevel::Info, "login: game-server login accepted for role {}",
                   rsp->info().roleid());
    readSaveOfAccount(*ud, d);
    serverTimeCount = static_cast<std::int64_t>(rsp->server_time());
    _isFirstLogin = rsp->first_login();
    bdormg = rsp->bdormg();
    if (bdormg == 1 || bdormg == 2) {
        d.reConLoginTag_t.value = bdormg == 1 ? 5 : 3;
        ud->setInteger_Value(d.gVersion, 0);
    } else if (bdormg == 0 && d.reConLoginTag_t.value == 5) {
        d.reConLoginTag_t.value = gamingloginBindCB ? 4 : 0;
    }
    d.energy_TimeStart_t.value = 1;
    if (rsp->first_login()) {
        resetDailyCounts(*ud, d);
    }
    const auto& info = rsp->info();
    takePlayerFields(*ud, d, info, rsp->first_login());

    if (IsOpenAllProp) {
        openAllProps(d);
    } else {
        takeServerPropCounts(d, info.itemlist());
        // The server's ticket count: taken unless only this game changed it (the upload follows).
        for (const auto& item : info.itemlist().items()) {
            if (item.id() == ticket_item_id) {
                takeServerTickets(item.num());
            }
        }
        announceSpiritBottle(d, info.itemlist());
    }

    takeLimitedPurchases(d, info.chargelist());

    std::map<std::int64_t, PropInfoUpdate> changes;
    initGiftTable();
    if (!info.extattri().itemlist_gift().itemlist().items().empty()) {
        takeGiftBoxes(*ud, d, info.extattri().itemlist_gift().itemlist());
        changes = takeDailyFreeItems(*ud, d, info.extattri().itemlist_dayfree().itemlist(), serverTimeCount);
        dispatch(g_name_event_ui_refreshPropUi);
        ud->setInteger_Value(d.gametimes_t, 0);
        ud->setInteger_Value(d.firstlogintime_t, info.extattri().itemlist_gift().timestamp());
        send("gsNtfDataDone");
    }
    saveFreeCounts(*ud, changes);
}

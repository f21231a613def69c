// Offline play: the player state rebuilt from the local save with the device clock as server time, and
// the small operations the online road shares (achievement and gift tables, prop unlocks, chapter lock,
// the friends' avatars on the map).
#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/LoginMa/LoginSyncHelpers.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

// Replaces the whole friend list with one row for the player, so friends kept from an earlier
// online session are gone offline. The row copies the name, icon and stage records as they stand,
// so the caller must load role id and name first.
void LoginDataManager::resetFriendListToPlayer(std::int64_t roleid) {
    GameDataInfo& d = GAME_DATA_INFO;
    FriendEntry self;
    self.orderId = 0;
    self.roleid = roleid;
    self.headIcon = d.headIcon_t.value;
    self.name = d.otherName_t.value;
    self.stageLevel = d.curMaxStage_t.value;
    self.starSum = d.starSum_t.value;
    self.account = d.otherName_t.value;
    self.unlock_chapter = 3;
    self.iconid = d.headIcon_t.value;
    d.friendList_t.value = {self};
}

// Rebuilds the player from the save in a fixed order: mode flags, clock, account, login type,
// records, then the lists and values derived from them. Without a save only the mode flags and the
// network event take effect.
void LoginDataManager::initSingLoginData() {
    GameDataInfo& d = GAME_DATA_INFO;
    userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr;
    g_GameModel_Type = g_GameModelType_t.GameSingle_Model;
    g_connetNet_isPing = false;
    g_connetNet_isTimeOut = false;
    if (g_gi != nullptr && g_gi->eventCenter != nullptr) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_netStatus)}, {"netStatus", false}}));
    }
    g_connetNet_logining = false;
    if (ud == nullptr) {
        return;
    }
    ud->initEnterGameConti();
    // Set before anything below compares or derives a time; with no device clock installed both
    // times are 0.
    serverTimeCount = serverTimeInit = deviceClock ? deviceClock() : 0;
    initVerifyLoginData();
    const std::string savedAccount = ud->getString(d.account_t);
    d.account_t.value = savedAccount.empty() ? d.uuid_t.value : savedAccount;

    constexpr LoginDemoTypeTable T{};
    // A save still at LOGIN_STATUS is set up as a new player with role id 0. Otherwise the saved
    // online type is mapped to its offline counterpart, for example LOGIN_YK to LOGIN_DJ_Y; a type
    // outside these groups leaves g_LDType as it was.
    const std::int64_t saved = ud->getInteger(d.recode_LoginType_t);
    if (saved == T.LOGIN_STATUS) {
        ud->initUserDefault();
        ud->setInteger_Value(d.roleid_t, 0);
        ud->setString_Value(d.otherName_t, "");
        g_LDType = T.LOGIN_DJ;
        d.fristCreatPlayer_t.value = true;
    } else if (saved == T.LOGIN_Qv || saved == T.LOGIN_Qv_S || saved == T.LOGIN_DJ_Qv) {
        g_LDType = T.LOGIN_DJ_Qv;
    } else if (saved == T.LOGIN_YK || saved == T.LOGIN_DJ_Y) {
        g_LDType = T.LOGIN_DJ_Y;
    }
    // readUserDefault keeps the account of this road, which the save may not hold yet.
    const std::string account = d.account_t.value;
    ud->readUserDefault();
    ud->readStageScoresInfo();
    d.account_t.value = account;

    d.energy_TimeStart_t.value = 1;
    // A refill stamp at or ahead of the clock is pulled back to now. With a saved 1000 and a
    // device clock turned back to 900 it becomes 900, so the time elapsed since it cannot be
    // negative.
    if (d.restoreEnergy_Time_t.value >= serverTimeCount) {
        ud->setInteger_Value(d.restoreEnergy_Time_t, serverTimeCount);
    }
    for (IntRecord* r : {&d.money_t, &d.exp_t, &d.level_t, &d.roleid_t, &d.curEnergy_t}) {
        ud->getInteger_Value(*r);
    }
    d.firstLogin_t.value = 0;
    d.invitedS.value = 0;
    ud->getString_Value(d.otherName_t);

    d.chargelist_t.value.clear();
    d.mail_count_t.value = 0;
    // Runs after the role id and name were read from the save, because the row copies them.
    resetFriendListToPlayer(d.roleid_t.value);
    d.unLockRole_t.value.clear();
    for (IntRecord* r :
         {&d.unLockChapter, &d.lockStatus, &d.unLockMoney_t, &d.unLockTime, &d.unLockSaveServerTime,
          &d.unLockSaveTime, &d.starSum_t, &d.infiniteSpriteEndTime}) {
        ud->getInteger_Value(*r);
    }
    // The highest stage reached is never below the first stage, whatever the save held.
    d.curMaxStage_t.value = std::max<std::int64_t>(1, ud->getInteger(d.curMaxStage_t));

    // Restarts the unlimited energy from the saved end time: at clock 1000 an end of 1600 gives a
    // 600 second countdown. It also zeroes the refill stamp corrected above. g_gi needs no check
    // here, since ud came from it.
    if (d.infiniteSpriteEndTime.value > 0) {
        loginSync::startInfiniteEnergy(d, *ud, d.infiniteSpriteEndTime.value);
        if (g_gi->eventCenter != nullptr) {
            g_gi->eventCenter->dispatchEvent(platform::Value::record(
                {{"name", std::string(g_name_event_data_energyc)}, {"value", d.curEnergy_t.value}}));
        }
    }
    // Works the countdown's start back from the seconds left, so time spent away does not count:
    // now 10000, 600 left of 3600 gives start 7000 and end 10600. It stays in memory, because
    // ticketsChangedSinceSync compares the saved start with the server's.
    d.replyTicketSaveServerTime.value =
        serverTimeCount + d.replyTicketTime_t.value - d.replyTicketSumTime_t.value;
    d.curSelStage_t.value = d.curMaxStage_t.value;
    d.statgeInfos_t.value.clear();
    // Stage rows are numbered from 1 and begin with zeros and no ranks, so changeHeadIconBigmap
    // finds no avatars in them yet.
    for (std::int64_t k = 1; k <= d.stageScoresInfo_t_S.value; ++k) {
        d.statgeInfos_t.value.push_back({k, 0, 0, 0, {}});
    }
    // notifyLoginData falls back to an offline type once this count reaches 3, so later online
    // attempts start counting afresh.
    loginCount = 0;
    // Written only now, after the account was put back over the one readUserDefault loaded;
    // readSaveOfAccount later compares this saved account with the login's.
    ud->setString_Value(d.account_t, d.account_t.value);
    initTwoAchieveTable();
    initGiftTable();
    ud->writeStageScoresInfo();
    // Tests for the key rather than the value: a saved 0 stays 0, and only a save without the key
    // gets level 1.
    d.starLevel_t.value =
        ud->store() != nullptr && ud->store()->has(d.starLevel_t.name) ? ud->getInteger(d.starLevel_t) : 1;
    if (d.roleid_t.value > 0) {
        loginSync::reportAnalyticsAccount(g_LDType == T.LOGIN_DJ_Y    ? "kAccountAnonymous"
                                          : g_LDType == T.LOGIN_DJ_Qv ? "kAccountType1"
                                                                      : "");
    }
    platform::logf(platform::LogLevel::Info, "login: offline data ready, highest stage {}",
                   d.curMaxStage_t.value);
}

// Both lists are emptied first, so without a save or the achievement table they stay empty and
// AchieveLogic is not attached.
void LoginDataManager::initTwoAchieveTable() {
    GameDataInfo& d = GAME_DATA_INFO;
    userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr;
    d.achieveInfos_t.value.clear();
    d.achieveUpdate_t.value.clear();
    if (ud == nullptr || g_mdata_c_achievement == nullptr || g_mdata_c_achievement->_data == nullptr) {
        return;
    }
    const auto rows = static_cast<std::int64_t>(g_mdata_c_achievement->_data->size());
    for (std::int64_t r = 1; r <= rows; ++r) {
        d.achieveInfos_t.value.push_back({r, ud->getRowField(d.achieveInfos_t.name, r, 2, 0),
                                          ud->getRowField(d.achieveInfos_t.name, r, 3, 0),
                                          ud->getRowField(d.achieveInfos_t.name, r, 4, 0)});
        // The first column defaults to the row number, so an unsaved row 7 becomes {7, 0}.
        d.achieveUpdate_t.value.push_back({ud->getRowField(d.achieveUpdate_t.name, r, 1, r),
                                           ud->getRowField(d.achieveUpdate_t.name, r, 2, 0)});
    }
    // Reports can come once the lists are loaded.
    AchieveLogic::attach();
}

// Also called by notifyLoginData before it fills in the server's gift boxes, so the slots exist by
// then. An unsaved slot reads {0, 1}, while a box just received is stored with 0 in the second
// column.
void LoginDataManager::initGiftTable() {
    GameDataInfo& d = GAME_DATA_INFO;
    userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr;
    d.giftInfos_t.value.clear();
    if (ud == nullptr) {
        return;
    }
    for (std::int64_t s = 1; s <= count_limit_itemlist_gift_on_stage; ++s) {
        d.giftInfos_t.value.push_back(
            {ud->getRowField(d.giftInfos_t.name, s, 1, 0), ud->getRowField(d.giftInfos_t.name, s, 2, 1)});
    }
    ud->getInteger_Value(d.gametimes_t);
    ud->getInteger_Value(d.firstlogintime_t);
}

void LoginDataManager::initPropStatus() {
    GameDataInfo& d = GAME_DATA_INFO;
    for (std::size_t k = 0; k < unLockPropStage.size() && k < unLockPropID.size(); ++k) {
        for (PropInfo& prop : d.propInfos_t.value) {
            if (prop.id == unLockPropID[k]) {
                // The comparison is strict: a prop with unlock stage 10 is still closed at highest
                // stage 10 and opens at 11. Props whose id is not in unLockPropID keep their flag.
                prop.propActive = d.curMaxStage_t.value > unLockPropStage[k] ? 1 : 0;
            }
        }
    }
}

// Saves the lock records from memory but leaves the sync marks alone, so lockChangedSinceSync
// still sees a local change.
void LoginDataManager::saveUnLockStage() {
    GameDataInfo& d = GAME_DATA_INFO;
    if (g_gi == nullptr || g_gi->_ud == nullptr) {
        return;
    }
    for (IntRecord* r : {&d.unLockChapter, &d.lockStatus, &d.unLockMoney_t, &d.unLockTime,
                         &d.unLockSaveServerTime, &d.unLockSaveTime}) {
        g_gi->_ud->setInteger_Value(*r, r->value);
    }
}

void LoginDataManager::changeHeadIconBigmap() {
    GameDataInfo& d = GAME_DATA_INFO;
    for (StageRankEntry& stage : d.statgeInfos_t.value) {
        for (StageRankFriend& avatar : stage.pSarsranks) {
            // Icon 1 is the fallback for a role not in the friend list; the loop below overwrites
            // it on a match.
            avatar.iconid = 1;
            for (const FriendEntry& f : d.friendList_t.value) {
                if (f.roleid == avatar.roleid) {
                    avatar.iconid = f.iconid;
                }
            }
        }
    }
}

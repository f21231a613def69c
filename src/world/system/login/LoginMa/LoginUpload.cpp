// The upload of what was played offline, sent in a fixed order when the game server pushes the player's
// other data after each game-server login, and the take-over of that push.
#include <algorithm>
#include <cstdlib>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "rank.pb.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/PropLedger.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/LoginMa/LoginSyncHelpers.h"
#include "world/system/task/SquirrelTask/SquirrelTaskManager.h"
#include "world/system/task/freshmanTask/FreshmanTaskData.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

platform::Value roleText() {
    return std::to_string(GAME_DATA_INFO.roleid_t.value);
}

platform::Value scoreRecord(const StageScoreEntry& e) {
    return platform::Value::record({{"stageid", e.stageid}, {"score", e.score}, {"star", e.star}});
}

}  // namespace

void LoginDataManager::sendAndnotifyServerData(const platform::Value& frame) {
    const auto* push = readReply(frame).as<rankproto::PlayerOtherInfoRsp>();
    if (push == nullptr) {
        return;
    }
    platform::logLine(platform::LogLevel::Info, "login: player data arrived; uploading offline progress");
    commitServerLocalDataInfo();
    // Taking over the push.
    GameDataInfo& d = GAME_DATA_INFO;
    d.mail_count_t.value = push->mail_count();
    d.mailsys_count_t.value = push->sysmail_count();
    if (g_gi != nullptr && g_gi->eventCenter != nullptr) {
        g_gi->eventCenter->dispatchEvent(platform::Value::record(
            {{"name", std::string(g_name_event_data_sysmail)}, {"value", d.mailsys_count_t.value}}));
        g_gi->eventCenter->dispatchEvent(platform::Value::record(
            {{"name", std::string(g_name_event_data_mailcount)}, {"value", d.mail_count_t.value}}));
    }
    const std::int64_t roleid = std::atoll(push->roleid().c_str());
    if (g_gi != nullptr && g_gi->_ud != nullptr) {
        g_gi->_ud->setInteger_Value(d.headIcon_t, push->iconid() < 1 ? 1 : push->iconid());
        g_gi->_ud->setInteger_Value(d.roleid_t, roleid);
    }
    resetFriendListToPlayer(roleid);
    d.statgeInfos_t.value.clear();
}

void LoginDataManager::commitServerLocalDataInfo() {
    sendServerCurSpirit();
    sendServerPropItem();
    sendServerUnlockStageStatus();
    sendServerStageScore();
    sendServerTask();
    sendServerTicketInfo();
    sendServerEndlessInfo();
    if (g_gi != nullptr && g_gi->_ud != nullptr) {
        const std::size_t sent = g_gi->_ud->getAndSendStageLogInfo(
            [this](const platform::Value& message) { send("logsvrStageLogInfo", message); },
            [] { return g_gi != nullptr && g_gi->network != nullptr && g_connetNetStatus; });
        platform::logf(platform::LogLevel::Info, "login: {} stage log(s) uploaded", sent);
    }
    send("gsGetInviteInfo");
    // The store's orders the game server has not answered yet: credited once, their notices sent again.
    native.personalData.sendPendingStoreOrders();
}

void LoginDataManager::sendServerCurSpirit() {
    GameDataInfo& d = GAME_DATA_INFO;
    d.curEnergy_t.value = std::max<std::int64_t>(0, d.curEnergy_t.value);
    energyUploaded_ = d.gsLoginStatus_t.value;
    send("gsCommitSprite",
         platform::Value::record({{"roleid", roleText()}, {"spirit", d.curEnergy_t.value}}));
}

void LoginDataManager::sendServerPropItem() {
    // The uses not carried by a report yet; the login reply has ended any report of an earlier link.
    const platform::Value items = propLedger::takeUnreported();
    if (items.size() == 0) {
        return;
    }
    send("gsDeleteItem",
         platform::Value::record(
             {{"roleid", roleText()}, {"itemlist", platform::Value::record({{"items", items}})}}));
}

void LoginDataManager::sendServerUnlockStageStatus() {
    GameDataInfo& d = GAME_DATA_INFO;
    const std::int64_t elapsed = serverTimeCount - d.unLockSaveServerTime.value;
    if (elapsed >= d.unLockSaveTime.value) {
        d.unLockTime.value = 0;
        d.lockStatus.value = 0;
    } else {
        d.unLockTime.value = d.unLockSaveTime.value - elapsed;
        d.lockStatus.value = 1;
    }
    if (!loginSync::lockChangedSinceSync(d)) {
        // Nothing changed here since the server's last word: an upload would undo what the server changed
        // since (friends' help), so the server's push of this login stands.
        platform::logLine(platform::LogLevel::Info,
                          "login: chapter lock unchanged here; the server's stands");
        lockUploaded_ = false;
        return;
    }
    uploadChapterLock();
}

void LoginDataManager::uploadChapterLock() {
    GameDataInfo& d = GAME_DATA_INFO;
    lockUploaded_ = d.gsLoginStatus_t.value;
    loginSync::markLockSynced(d);
    send("gsUpdateChapterLockState", platform::Value::record({{"lock_chapter_id", d.unLockChapter.value},
                                                              {"timestamp", d.unLockTime.value},
                                                              {"lock", d.lockStatus.value == 1},
                                                              {"roleid", roleText()}}));
}

bool LoginDataManager::stageDataBroken() const {
    const StageScoreList& list = GAME_DATA_INFO.stageScoresInfo_t.value;
    if (list.hasGap()) {
        return true;
    }
    return std::any_of(list.begin(), list.end(), [](const auto& e) { return e.second.score <= 0; });
}

void LoginDataManager::sendServerStageScore() {
    GameDataInfo& d = GAME_DATA_INFO;
    userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr;
    if (ud == nullptr) {
        return;
    }
    d.tempAllStageData.value.clear();
    constexpr LoginDemoTypeTable T{};
    const std::int64_t saved = ud->getInteger(d.recode_LoginType_t);
    auto& changes = d.stageScoresInfo_t_Change.value;
    if ((next_step == 1 || next_step == 5) && saved != T.LOGIN_Qv && saved != T.LOGIN_Qv_S &&
        saved != T.LOGIN_DJ_Qv) {
        // The server asks for its own stage data; the changes not yet sent stay to be merged again.
        const auto pending = changes;
        ud->setInteger_Value(d.gVersion, 0);
        ud->initStageUserDefault();
        changes = pending;
        ud->saveChangeStageDataInfo();
    }
    if (IsTestStageLevel) {
        sendTestStages();
        return;
    }
    if (changes.empty()) {
        changes.push_back({0, 0, 0});
    } else {
        for (const StageScoreEntry& change : changes) {
            if (change.stageid < 1) {
                continue;
            }
            StageScoreEntry* local = d.stageScoresInfo_t.value.find(change.stageid);
            if (local == nullptr) {
                d.stageScoresInfo_t.value.put(change);
                ud->writeStageScoresInfoItem(change.stageid, change);
            } else if (change.score > local->score) {
                local->score = change.score;
                // The better result carries its stars; a replay never takes stars away.
                local->star = std::max(local->star, change.star);
                ud->writeStageScoresInfoItem(change.stageid, *local);
            }
        }
    }
    if (stageDataBroken()) {
        // The local list is not sent; the server's comes back. What was played since the last upload stays
        // in the change list so that the server still hears of it.
        platform::logLine(platform::LogLevel::Info,
                          "login: local stage list is broken; asking for the server's");
        const auto pending = changes;
        ud->setInteger_Value(d.gVersion, 0);
        ud->initStageUserDefault();
        changes = pending;
        ud->saveChangeStageDataInfo();
    }
    platform::Value scores = platform::Value::list();
    for (const StageScoreEntry& e : changes) {
        scores.push(scoreRecord(e));
    }
    stageChangesSent_ = changes.size();
    send("gsErrNTFStageScore",
         platform::Value::record({{"roleid", roleText()},
                                  {"curversion", d.gVersion.value},
                                  {"stagescorelist", platform::Value::record({{"scores", scores}})}}));
}

void LoginDataManager::sendTestStages() {
    GameDataInfo& d = GAME_DATA_INFO;
    userDefaultData* ud = g_gi->_ud.get();
    // A tester's pending level, once: stages 1 to n as played with 500000 points, the lists replaced.
    IsTestStageLevel = false;
    const std::int64_t n = std::max<std::int64_t>(1, TestInputStageLevel);
    auto& changes = d.stageScoresInfo_t_Change.value;
    d.stageScoresInfo_t.value.clear();
    changes.clear();
    platform::Value scores = platform::Value::list();
    for (std::int64_t stage = 1; stage <= n; ++stage) {
        const StageScoreEntry e{stage, 500000, ud->getstarNum(stage, 500000, 0)};
        d.stageScoresInfo_t.value.put(e);
        changes.push_back(e);
        ud->writeStageScoresInfoItem(stage, e);
        scores.push(scoreRecord(e));
    }
    ud->setInteger_Value(d.stageScoresInfo_t_S, n);
    ud->saveChangeStageDataInfo();
    ud->readStageScoresInfo();
    stageChangesSent_ = changes.size();
    send("gsErrNTFStageScore",
         platform::Value::record({{"roleid", roleText()},
                                  {"curversion", 0},
                                  {"stagescorelist", platform::Value::record({{"scores", scores}})}}));
    platform::logf(platform::LogLevel::Info, "login: test stage level {} committed", n);
    // The chapter lock of the stage after them.
    const auto next = g_mdata_c_stage != nullptr ? g_mdata_c_stage->getById(n + 1) : std::nullopt;
    if (!next) {
        return;
    }
    d.unLockChapter.value = static_cast<std::int64_t>(next->getChapter());
    d.lockStatus.value = static_cast<std::int64_t>(next->getNeedlock());
    d.unLockMoney_t.value = static_cast<std::int64_t>(next->getUnlock_money());
    d.unLockRole_t.value.clear();
    d.unLockTime.value = static_cast<std::int64_t>(next->getUnlock_time() * 3600);
    d.unLockSaveServerTime.value = serverTimeCount;
    d.unLockSaveTime.value = d.unLockTime.value;
    saveUnLockStage();
    if (g_connetNetStatus) {
        uploadChapterLock();
    }
}

void LoginDataManager::sendServerTask() {
    GameDataInfo& d = GAME_DATA_INFO;
    // The newcomer days still pending go first, then the squirrel tasks.
    platform::Value tasks = FreshmanTaskData::synFreshManTask();
    for (const SquirrelTaskEntry& t : d.taskStatusList_t.value) {
        tasks.push(SquirrelTaskManager::taskMessage(t));
    }
    // Without a squirrel entry the list ends with one all-zero task, newcomer days before it or not.
    if (d.taskStatusList_t.value.empty()) {
        platform::Value zero = platform::Value::record();
        for (const char* f :
             {"taskid", "activetime", "durationtime", "tasktype", "collecttype", "curschedule",
              "totalschedule", "activestatus", "succstatus", "finishstatus", "settype", "isawarded"}) {
            zero.set(f, 0);
        }
        tasks.push(zero);
    }
    send("gsNtfTasks", platform::Value::record({{"roleid", roleText()},
                                                {"tasklist", platform::Value::record({{"tasks", tasks}})}}));
    d.taskStatusList_t.value.clear();
    d.taskStatusListSize_t.value = 0;
}

void LoginDataManager::sendServerTicketInfo() {
    GameDataInfo& d = GAME_DATA_INFO;
    if (!loginSync::ticketsChangedSinceSync(d) && d.curTicket_t.value > 0) {
        // Nothing changed here since the server's last word: an upload would undo what the server changed
        // since (a ticket bought elsewhere, friends' help); the server's count, named by the login reply,
        // stands, and its gate step closes without an answer. With no ticket held the upload restates the
        // server's count: only its answer names the friends who helped, whom the ticket offer shows.
        platform::logLine(platform::LogLevel::Info, "login: tickets unchanged here; the server's stand");
        setGateFlag(8);
        return;
    }
    if (d.curTicket_t.value > 0) {
        d.replyTicketSaveServerTime.value = serverTimeCount;
    }
    send("gsErrUpdateEndlessTicket",
         platform::Value::record({{"roleid", roleText()},
                                  {"curticketnum", d.curTicket_t.value},
                                  {"timestamp", d.replyTicketSaveServerTime.value}}));
}

void LoginDataManager::sendServerEndlessInfo() {
    GameDataInfo& d = GAME_DATA_INFO;
    send("gsErrElmScore", platform::Value::record({{"score", d.endlessDayMaxScore.value},
                                                   {"roleid", roleText()},
                                                   {"stageid", d.endlessDayMaxLevel.value}}));
}

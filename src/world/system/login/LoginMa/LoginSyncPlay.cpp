// The sync of tasks, endless tickets and rewards, items, leaves, mail counts and notices: the replies to
// the upload and the pushes of the game server during the login and during play.
#include <algorithm>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "gs.pb.h"
#include "gs_err.pb.h"
#include "platform/base/Log.h"
#include "rank.pb.h"
#include "world/native/native.h"
#include "world/system/PropLedger.h"
#include "world/system/WaitingOverlay.h"
#include "world/system/endlessReward/endRewLogic.h"
#include "world/system/friend/FriendRules.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/LoginMa/LoginSyncHelpers.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

using loginSync::dispatch;
using loginSync::roleNumber;
using loginSync::save;

namespace {

// The props the start panels offer before play: a new count makes the open panel re-read its slots.
bool refreshesStartPanels(std::int64_t propType) {
    // These are matched against propType, the id the server's item lists use, not against the
    // prop's own id. A prop outside the list is announced with its own refresh event instead.
    constexpr std::int64_t kPanelProps[] = {148, 149, 150, 161, 164, 165, 166};
    return std::find(std::begin(kPanelProps), std::end(kPanelProps), propType) != std::end(kPanelProps);
}

}  // namespace

// Splits the server's task list by type: type 0 goes to the newcomer days in the save, type 1 to
// the squirrel task list, and rows with id 0 or another type are dropped.
void LoginDataManager::notifyTasks_CallBack(const platform::Value& frame) {
    const auto* push = readReply(frame).as<rankproto::NTFTasksRsp>();
    userDefaultData* ud = save();
    if (push == nullptr || ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    const auto startTime = static_cast<std::int64_t>(push->newertask_starttime());
    ud->setFreshManTaskStartTime(startTime);
    // Each push carries the list anew, so rows from an earlier one must not remain.
    d.taskStatusList_t.value.clear();
    for (const auto& t : push->tasklist().tasks()) {
        if (t.taskid() != 0 && t.tasktype() == 0) {
            // The server's newcomer rows replace the local days once the local gains were sent.
            const int day = freshManTaskLogic::TaskidToDay(static_cast<int>(t.taskid()));
            // A task id that maps to no day in 1 to totalTask + 1 is skipped, so nothing is
            // written outside the day rows.
            if (day >= 1 && day <= freshManTaskLogic::totalTask + 1) {
                ud->clearFMUpdateschedule(day);
                ud->setFreshManTaskItem(day, {t.taskid(), static_cast<std::int64_t>(t.activetime()),
                                              t.curschedule(), t.isawarded()});
            }
            continue;
        }
        if (t.taskid() == 0 || t.tasktype() != 1) {
            continue;
        }
        SquirrelTaskEntry e;
        e.taskid = t.taskid();
        e.activetime = static_cast<std::int64_t>(t.activetime());
        e.durationtime = static_cast<std::int64_t>(t.durationtime());
        e.tasktype = t.tasktype();
        e.collecttype = t.collecttype();
        e.curschedule = t.curschedule();
        e.totalschedule = t.totalschedule();
        e.activestatus = t.activestatus();
        e.succstatus = t.succstatus();
        e.finishstatus = t.finishstatus();
        e.settype = t.settype();
        e.isawarded = t.isawarded();
        // Judged once, when the push arrives: a task active from 1000 for 500 seconds gets 0 at
        // server time 1499 and 1 at 1500.
        e.tasktimestatus = e.activetime + e.durationtime - serverTimeCount <= 0 ? 1 : 0;
        d.taskStatusList_t.value.push_back(e);
    }
    // The size is a record of its own and has to follow the rebuilt list before the tasks are
    // saved.
    d.taskStatusListSize_t.value = static_cast<std::int64_t>(d.taskStatusList_t.value.size());
    ud->setSaveTaskStageInfo();
    dispatch(g_name_event_freshmanTask_refreshAllData);
    // A task due to start keeps the gate's task step open until the start-time reply.
    if (!freshManTaskLogic::needStartTask(startTime)) {
        setGateFlag(7);
    }
}

// Answers the start request that notifyTasks_CallBack waits for when a task is due to start. A
// non-zero time is saved as the start; 0 marks the newcomer tasks as cleared.
void LoginDataManager::eventLisNet_SetNewerTasksTime_R(const platform::Value& frame) {
    if (const auto* rsp = readReply(frame).as<rankproto::SetNewerTaskSTimeRsp>();
        rsp != nullptr && save() != nullptr) {
        if (rsp->ntstime() != 0) {
            save()->setFreshManTaskStartTime(static_cast<std::int64_t>(rsp->ntstime()));
        } else {
            save()->setFreshManTaskCleared();
        }
    }
    dispatch(g_name_event_freshmanTask_refreshAllData);
    // Set whatever the reply held, so an unreadable answer does not keep the task step open.
    setGateFlag(7);
}

// Takes the server's ticket state as it is, without the merge takeServerTickets does, then records
// it as the server's last word.
void LoginDataManager::notifyTicketInfo_CallBack(const platform::Value& frame) {
    const auto* push = readReply(frame).as<gserrproto::SEndlessTicketState>();
    userDefaultData* ud = save();
    if (push == nullptr || ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    d.curTicket_t.value = push->ticketnum();
    // The push names the countdown's start, so start plus term is its end. With term 3600, start
    // 10000 and now 11000, 2600 seconds are left. If now were 9000, the rest is cut from 4600 to
    // 3600 and the start moves to 9000.
    const loginSync::Countdown refill =
        loginSync::countdownTo(static_cast<std::int64_t>(push->timestamp()) + d.replyTicketSumTime_t.value,
                               serverTimeCount, d.replyTicketSumTime_t.value);
    d.replyTicketTime_t.value = refill.left;
    d.replyTicketSaveServerTime.value = refill.start;
    d.replyTicketRole_t.value = loginSync::helpersOf(push->rolelist());
    // Three helpers complete the refill: a count of 0 becomes 1, a count of 4 stays 4, and no
    // waiting time remains.
    if (d.replyTicketRole_t.value.size() >= 3) {
        // Friends' help gives a ticket; tickets already held are kept.
        d.curTicket_t.value = std::max<std::int64_t>(1, d.curTicket_t.value);
        d.replyTicketTime_t.value = 0;
    }
    dispatch(g_name_event_ticketStatus, platform::Value::record({{"value", d.curTicket_t.value > 0}}));
    // Saved after the helper rule has settled the count and the time, so the three values in the
    // save agree.
    ud->setIntegerValues({{&d.curTicket_t, d.curTicket_t.value},
                          {&d.replyTicketSaveServerTime, d.replyTicketSaveServerTime.value},
                          {&d.replyTicketTime_t, d.replyTicketTime_t.value}});
    // Marks exactly what was just saved, so ticketsChangedSinceSync finds no local change until a
    // ticket is spent or refilled. While a ticket is held the mark's start is stored as 0.
    loginSync::markTicketsSynced(d.curTicket_t.value, d.replyTicketSaveServerTime.value);
    setGateFlag(8);
}

// Merges a bare ticket count from the login reply or an item list with changes made here. With
// last word 3, 2 held here and 4 named by the server, one was spent here and one gained there, so
// 3 are kept.
void LoginDataManager::takeServerTickets(std::int64_t serverCount) {
    userDefaultData* ud = save();
    if (ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    // Read before the marks are rewritten below; the merge needs the previous last word to tell
    // which side changed.
    const loginSync::TicketWord word = loginSync::ticketsSynced();
    const std::int64_t count =
        loginSync::ticketsAfterServerCount(d.curTicket_t.value, word.count, serverCount);
    if (count != serverCount) {
        platform::logf(platform::LogLevel::Info,
                       "login: server names {} ticket(s), last said {}; {} held here, keeping {}",
                       serverCount, word.count, d.curTicket_t.value, count);
    }
    // The merged count goes to the save, while the mark below takes the server's own count. In the
    // case of 3 kept against 4 named, the difference remains visible to ticketsChangedSinceSync.
    ud->setInteger_Value(d.curTicket_t, count);
    // An unchanged server count says nothing new about the countdown, so the old start is kept and
    // a start moved here still shows as a change. A new count takes the saved start instead.
    loginSync::markTicketsSynced(serverCount,
                                 serverCount == word.count ? word.start : loginSync::savedTicketStart(d));
    dispatch(g_name_event_ticketStatus, platform::Value::record({{"value", d.curTicket_t.value > 0}}));
}

void LoginDataManager::eventLisNet_NotifyDailyAwardStatus_R(const platform::Value& frame) {
    if (const auto* push = readReply(frame).as<gserrproto::DailyAwardStatus>()) {
        // Cleared only once the message is readable, so a bad frame leaves the earlier awards in
        // place.
        GAME_DATA_INFO.dayelmaward_t.value.clear();
        std::vector<endRewLogic::DayClaim> claims;
        for (const auto& a : push->dailyelmaward()) {
            GAME_DATA_INFO.dayelmaward_t.value.push_back({a.level(), a.status(), a.count()});
            // endRewLogic gets the level and count only; the status stays in the award list.
            claims.push_back({a.level(), a.count()});
        }
        endRewLogic::getDayRewardDate(claims);
    }
    // Set outside the check, so the login gate passes this step even if the frame held no award
    // message.
    setGateFlag(9);
}

void LoginDataManager::eventLisNet_NotifyDailyMaxStageid_R(const platform::Value& frame) {
    if (const auto* push = readReply(frame).as<gserrproto::NotifyDailyMaxStageid>()) {
        endRewLogic::getDayMaxStageS(push->dailymaxstageid(), static_cast<std::int64_t>(push->timestamp()));
    }
    // As with the daily awards, the step is completed whether or not the message could be read.
    setGateFlag(10);
}

void LoginDataManager::notifyErrElmScore_CallBack(const platform::Value& frame) {
    const auto* rsp = readReply(frame).as<gserrproto::SetElmScoreRsp>();
    userDefaultData* ud = save();
    if (rsp == nullptr || ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    // The server's best score and stage replace the local ones and the day's bests start again at
    // 0, all in one save call.
    ud->setIntegerValues({{&d.endlessMaxScroe_t, rsp->maxelmscore()},
                          {&d.endlessMaxLevel_t, rsp->maxstageid()},
                          {&d.endlessDayMaxScore, 0},
                          {&d.endlessDayMaxLevel, 0}});
    // Only the record in memory is set here; the flag is not part of the batch above.
    d.firstawardflag_t.value = rsp->firstawardflag() ? 1 : 0;
}

// ---- Items and leaves ----

void LoginDataManager::notifyItemList_CallBack(const platform::Value& frame) {
    const auto* push = readReply(frame).as<gsproto::NotifyItemList>();
    userDefaultData* ud = save();
    if (push == nullptr || ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    // Must come before the all-props branch: it derives the active flags from the highest stage,
    // and run afterwards it could close props again. Even with unlock stages of 1, a player at
    // stage 1 fails its strict comparison.
    initPropStatus();
    if (IsOpenAllProp) {
        for (PropInfo& prop : d.propInfos_t.value) {
            prop.propSum = 100;
            prop.propActive = 1;
        }
        unLockPropStage.fill(1);
        // In this mode the server's counts are not taken and no event is sent.
        return;
    }
    bool panelPropNamed = false;
    for (PropInfo& prop : d.propInfos_t.value) {
        // Deselected even when the push does not name the prop; the panel event after the loop
        // lets an open panel choose again.
        prop.SelStatus = 0;
        // A prop missing from this list is passed on as 0, whereas the login reply ends its report
        // without a count. If an id appears twice, the later entry counts.
        std::int64_t count = 0;
        bool named = false;
        for (const auto& item : push->itemlist().items()) {
            if (item.id() == prop.propType) {
                count = item.num();
                named = true;
            }
        }
        // The list answers the report of used props: the uses it shows taken are confirmed, uses made
        // since stay pending and the owned count is the server's less them.
        propLedger::takeServerCount(prop, count, true);
        // Unnamed props have already had their count updated; they just cause no event.
        if (!named) {
            continue;
        }
        if (prop.propType == spirit_bottle_item_id) {
            dispatch(g_name_event_data_spirit_bottle, platform::Value::record({{"value", prop.propSum}}));
        } else if (prop.propType == ticket_item_id) {
            // Passes the server's raw count rather than propSum, because takeServerTickets does
            // its own comparison with the last word.
            takeServerTickets(count);
        } else if (refreshesStartPanels(prop.propType)) {
            panelPropNamed = true;
        } else {
            dispatch(g_name_event_ui_refreshPropUi,
                     platform::Value::record({{"id", prop.propType}, {"num", prop.propSum}}));
        }
    }
    // Once every record holds its new count: an open start panel re-reads them and ticks its chosen props
    // again (told halfway, the records after the prop would be unticked behind its back).
    if (panelPropNamed) {
        dispatch(g_name_event_data_prop);
    }
}

void LoginDataManager::notifyMoney_CallBack(const platform::Value& frame) {
    // Needs both the message and a save: if the balance cannot be stored, the store notices are
    // not treated as answered either.
    if (const auto* push = readReply(frame).as<gsproto::NotifyMoney>();
        push != nullptr && save() != nullptr) {
        save()->setInteger_Value(GAME_DATA_INFO.money_t, push->money());
        // The balance answers the store notices sent on this link: their orders are the server's now.
        native.personalData.storeBalanceArrived();
        dispatch(g_name_event_data_money, platform::Value::record({{"value", GAME_DATA_INFO.money_t.value}}));
    }
}

void LoginDataManager::eventLisNet_NotifyElSpiritTime_R(const platform::Value& frame) {
    const auto* push = readReply(frame).as<gserrproto::NotifyElSpiritTime>();
    userDefaultData* ud = save();
    if (push == nullptr || ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    // A positive stamp is the end of the unlimited energy in server seconds: 5000 received at 4400
    // starts a 600 second countdown. Zero or less switches it off.
    if (push->elspiritstamp() > 0) {
        loginSync::startInfiniteEnergy(d, *ud, push->elspiritstamp());
        // Sent after the energy was filled, so the server is told the full amount.
        if (push->flag() == 1) {
            send("gsCommitSprite", platform::Value::record({{"roleid", std::to_string(d.roleid_t.value)},
                                                            {"spirit", d.curEnergy_t.value}}));
        }
        dispatch(g_name_event_data_energyt,
                 platform::Value::record({{"value", d.infiniteSpriteCountTime.value}}));
    } else {
        // Switched off in memory only: the saved end time still counts at the next offline start.
        d.infiniteSpriteStatus.value = 0;
        // Falls back to 1 so the remainder below never divides by 0. With 700 seconds of refill
        // outstanding and a period of 300, the event carries 100.
        const std::int64_t period = d.energy_Time_t.value > 0 ? d.energy_Time_t.value : 1;
        dispatch(g_name_event_data_energyt,
                 platform::Value::record({{"value", d.restoreER_Time_t.value % period}}));
    }
    dispatch(g_name_event_data_energyc, platform::Value::record({{"value", d.curEnergy_t.value}}));
}

void LoginDataManager::NotifyFriendModify_CallBack(const platform::Value& frame) {
    // Hidden before the frame is checked, so an unreadable answer does not leave the waiting
    // overlay up.
    waitingOverlay::hide();
    const auto* push = readReply(frame).as<gsproto::NotifyFriendModify>();
    if (push == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    const auto& info = push->info();
    // Text that does not start with a number becomes role id 0.
    const std::int64_t roleid = roleNumber(info.roleid());
    auto& friends = d.friendList_t.value;
    const auto same = [roleid](const auto& e) { return e.roleid == roleid; };
    if (push->flag()) {
        // A friend already listed is left unchanged, so a repeated push adds no second row.
        if (std::none_of(friends.begin(), friends.end(), same)) {
            FriendEntry e;
            e.orderId = static_cast<std::int64_t>(friends.size()) + 1;
            e.roleid = roleid;
            // Icon ids below 1 are raised to 1, the same fallback the map avatars use.
            e.iconid = std::max<std::int64_t>(1, info.iconid());
            e.headIcon = e.iconid;
            e.name = info.name();
            e.stageLevel = info.level();
            e.starSum = info.score();
            e.account = info.account();
            e.unlock_chapter = 3;
            friends.push_back(e);
        }
        return;
    }
    // Removing a role that is not in the list changes nothing here, but its stamps are still
    // looked up below.
    std::erase_if(friends, same);
    // The removed friend's request stamps leave the save too, or the next start would load them again.
    const friendRules::StampKinds stamps = friendRules::forgetStamps(d, {roleid});
    // The stamps have already left memory; only the tables reported as changed are written again.
    if (userDefaultData* ud = save(); ud != nullptr) {
        if (stamps.energy) {
            ud->setSaveFriendList_rS_tTable();
        }
        if (stamps.chapterHelp) {
            ud->setSaveFriendList_rCS_tTable();
        }
        if (stamps.ticket) {
            ud->setSaveFriendList_rT_tTable();
        }
    }
}

void LoginDataManager::gsRfriend_SendSpriteAddFriendRsp_CallBack(const platform::Value& frame) {
    const auto* push = readReply(frame).as<gsproto::RfriendRsp>();
    if (push == nullptr) {
        return;
    }
    auto& strangers = GAME_DATA_INFO.getStranger_t.value;
    // Each reply replaces the earlier suggestions, while an unreadable one returns above and keeps
    // them.
    strangers.clear();
    for (const auto& f : push->rfriends()) {
        StrangerEntry e;
        e.roleid = roleNumber(f.roleid());
        e.iconid = std::max<std::int64_t>(1, f.iconid());
        // Each suggested player starts out selected.
        e.sel = 1;
        e.headIcon = e.iconid;
        e.name = f.name();
        e.stageLevel = f.level();
        e.starNum = f.score();
        e.Account = f.account();
        strangers.push_back(e);
    }
}

void LoginDataManager::MailNotify_CallBack(const platform::Value& frame) {
    const auto* mail = readReply(frame).as<gsproto::MailRecverNotify>();
    if (mail == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    // Kept before the record is overwritten, because the count event carries both the old and the
    // new number.
    const std::int64_t old = d.mail_count_t.value;
    d.mailsys_count_t.value = mail->sysmail();
    d.mail_count_t.value = mail->mail_count();
    d.mailtype_t.value = mail->mailtype();
    // The events go out after all three mail records are set, so a listener reading another of
    // them sees this push's values.
    dispatch(g_name_event_data_mailcount,
             platform::Value::record({{"old", old}, {"value", d.mail_count_t.value}}));
    dispatch(g_name_event_ui_newMail, platform::Value::record({{"state", d.mailtype_t.value != 0}}));
    dispatch(g_name_event_data_sysmail, platform::Value::record({{"value", d.mailsys_count_t.value}}));
}

void LoginDataManager::eventLisNet_NoticeBoardMsg_R(const platform::Value& frame) {
    if (const auto* notice = readReply(frame).as<gserrproto::NoticeBoardMsg>()) {
        // The text and its id are stored together and no event is sent, so a reader has to look at
        // the record.
        GAME_DATA_INFO.congGao_text.value = notice->msg();
        GAME_DATA_INFO.congGao_text.textId = notice->id();
    }
}

void LoginDataManager::UpdataTask_R_CallBack(const platform::Value& frame) {
    const auto* rsp = readReply(frame).as<rankproto::UpdateTaskRsp>();
    if (rsp == nullptr || save() == nullptr) {
        return;
    }
    // The acknowledged newcomer day has nothing pending any more.
    if (const int day = freshManTaskLogic::TaskidToDay(static_cast<int>(rsp->taskid()));
        rsp->taskid() != 0 && day >= 1 && day <= freshManTaskLogic::totalTask + 1) {
        save()->clearFMUpdateschedule(day);
    }
    // Goes back to 0 on each listed task, whichever task id the reply names, and the list is then
    // saved.
    for (SquirrelTaskEntry& t : GAME_DATA_INFO.taskStatusList_t.value) {
        t.numschedule = 0;
    }
    save()->setSaveTaskStageInfo();
}

// Acts only on a ticket number of exactly 1. It does by push what notifyTicketInfo_CallBack does
// when it finds three helpers.
void LoginDataManager::eventLisNet_NotifyEndlessTicketUnlockNtf_R(const platform::Value& frame) {
    const auto* push = readReply(frame).as<gserrproto::EndlessTicketUnlockNtf>();
    if (push == nullptr || push->ticketnum() != 1 || save() == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    // Friends' help gives a ticket; tickets already held are kept.
    d.curTicket_t.value = std::max<std::int64_t>(1, d.curTicket_t.value);
    d.replyTicketTime_t.value = 0;
    // These helpers are used up by the ticket; the next refill must gather its own.
    d.replyTicketRole_t.value.clear();
    dispatch(g_name_event_ticketStatus, platform::Value::record({{"value", true}}));
    save()->setIntegerValues({{&d.curTicket_t, d.curTicket_t.value},
                              {&d.replyTicketSaveServerTime, d.replyTicketSaveServerTime.value},
                              {&d.replyTicketTime_t, 0}});
    // The server gives the same ticket on its side.
    const loginSync::TicketWord word = loginSync::ticketsSynced();
    // Raises the last word along with the local count: if both were 0, both are now 1 and the gift
    // is not mistaken for a local change. If the last word was already higher, it stays.
    loginSync::markTicketsSynced(std::max<std::int64_t>(1, word.count), word.start);
}

void LoginDataManager::eventLisNet_NotifyEndlessLwAwardAutoGiven_R(const platform::Value& frame) {
    if (const auto* push = readReply(frame).as<gserrproto::EndlessLwAwardAutoGivenNotify>()) {
        endRewLogic::setBeforeRewardDate(push->autogiven());
    }
}

void LoginDataManager::eventLisNet_NotifyEndlessLwAwardTag_R(const platform::Value& frame) {
    if (const auto* push = readReply(frame).as<gserrproto::EndlessLwAwardTagNotify>()) {
        endRewLogic::getNativeRewardDate(push->lastweekrank(), push->lastweekaward());
    }
}

// Applies the server's ad settings: the switch, the interval range and the count for entry 501. A
// minimum or maximum missing from the message is passed on as absent, not as 0.
void LoginDataManager::eventLisNet_NotifyAdFlag_R(const platform::Value& frame) {
    const auto* push = readReply(frame).as<gserrproto::NotifyAdFlag>();
    if (push == nullptr) {
        return;
    }
    // Any other value leaves the switch as it is.
    if (push->adisshow() == 0 || push->adisshow() == 1) {
        const bool wasOn = IsShowAdSDK;
        IsShowAdSDK = push->adisshow() == 1;
        // Called only on the change from off to on, so a repeated 1 does not announce the ads
        // again.
        if (IsShowAdSDK && !wasOn) {
            native.ad.adsSwitchedOn();
        }
    }
    // The interstitial on entering the map takes its interval range from the server.
    native.ad.setInterval_N(
        401, push->has_minadcount() ? std::optional<int>(static_cast<int>(push->minadcount())) : std::nullopt,
        push->has_maxadcount() ? std::optional<int>(static_cast<int>(push->maxadcount())) : std::nullopt);
    if (save() != nullptr) {
        save()->setInteger_Array_ud(GAME_DATA_INFO.AdTimes_t, {{501, push->chargeadcount()}});
    }
    // Sent even if the switch kept its value, so listeners must cope with repeats.
    dispatch(g_name_event_ui_Qvadgv_showstatus);
}

// The sync of the day's sign-in, the achievements with their pending increments, the energy and the
// chapter lock. Each handler stores its data, then sets its flag of the sync gate; the same handlers take
// the pushes made during play.
#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "gs.pb.h"
#include "platform/base/Log.h"
#include "rank.pb.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/LoginMa/LoginSyncHelpers.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

using loginSync::dispatch;
using loginSync::save;

// Null from the cast means the frame did not carry this reply type; without it or the save store
// nothing is changed and gate flag 1 stays unset.
void LoginDataManager::notifySignIn_CallBack(const platform::Value& frame) {
    const auto* push = readReply(frame).as<gsproto::SignInRsp>();
    userDefaultData* ud = save();
    if (push == nullptr || ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    // The reward list is rebuilt from the push, so clearing it first keeps a repeated push from
    // doubling the items.
    d.siginInfo_item_t.value.clear();
    d.is_sign_in.value = push->is_sign_in();
    // The stored counter goes up once for each push that reports is_sign_in 0, not once per day,
    // so two such pushes add 2.
    if (push->is_sign_in() == 0) {
        ud->setInteger_Value(d.islogin, ud->getInteger(d.islogin) + 1);
    }
    for (const auto& item : push->items()) {
        d.siginInfo_item_t.value.push_back({item.id(), item.num()});
    }
    d.siginInfo_num_t.value = push->signin_num();
    d.siginInfo_day_t.value = push->day();
    d.siginInfo_state_t.value = push->is_sign_in();
    setGateFlag(1);
}

// Merges the server's achievement rows with the increments still waiting locally, then uploads
// those increments. The merge has to run first, because it reads the pending numbers that the
// second loop sets to zero.
void LoginDataManager::notifyAchieve_CallBack(const platform::Value& frame) {
    const auto* push = readReply(frame).as<gsproto::AchieveSynRsp>();
    userDefaultData* ud = save();
    if (push == nullptr || ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    initTwoAchieveTable();
    const auto& server = push->achieves().achievementlist().achievements();
    const std::size_t rows = d.achieveInfos_t.value.size();
    // Rows are matched by position, not by id: index i is table row i + 1. The double bound stops
    // at the shorter list, so extra rows on either side are left alone.
    for (std::size_t i = 0; i < rows && i < static_cast<std::size_t>(server.size()); ++i) {
        const auto& s = server[static_cast<int>(i)];
        AchieveInfo& local = d.achieveInfos_t.value[i];
        const std::int64_t pending = d.achieveUpdate_t.value[i].num;
        // The server's level counts from 1 while stars count from 0, so level 3 means 2 stars.
        const std::int64_t stars = static_cast<std::int64_t>(s.level()) - 1;
        const auto value = static_cast<std::int64_t>(s.value());
        // A row that already agrees with the server and has nothing pending is skipped, which
        // saves four writes and a repeated event.
        if (local.num == value && local.starCount == stars && pending == 0) {
            continue;
        }
        local.id = s.id();
        local.starCount = stars;
        const auto row = g_mdata_c_achievement != nullptr
                             ? g_mdata_c_achievement->getById(static_cast<std::int64_t>(i + 1))
                             : std::nullopt;
        // Type 0 keeps the best single result, other types add up. With a server value of 10 and 3
        // pending, type 0 gives max(3, 10) = 10 and any other type gives 13. A row absent from the
        // table is treated as type 0.
        const bool best = !row || row->getType() == 0;
        local.num = best ? std::max(pending, value) : value + pending;
        // The star level is the highest threshold the progress reaches.
        local.level = 0;
        // Without a table row there are no thresholds and the level stays 0.
        if (row) {
            const double n = static_cast<double>(local.num);
            local.level = n >= row->getLevel3()   ? 3
                          : n >= row->getLevel2() ? 2
                          : n >= row->getLevel1() ? 1
                                                  : 0;
        }
        // The reached level is ahead of the stars the server has recorded, for example level 2
        // against 1 star, so the event goes out with value 1; the closing event of this method
        // carries 0.
        if (local.level > local.starCount) {
            dispatch(g_name_event_ui_achieve, platform::Value::record({{"value", 1}}));
        }
        const auto r = static_cast<std::int64_t>(i + 1);
        ud->setRowField(d.achieveInfos_t.name, r, 1, local.id);
        ud->setRowField(d.achieveInfos_t.name, r, 2, local.starCount);
        ud->setRowField(d.achieveInfos_t.name, r, 3, local.level);
        ud->setRowField(d.achieveInfos_t.name, r, 4, local.num);
    }
    // The pending increments go to the server and are cleared, sent or not.
    platform::Value values = platform::Value::list();
    for (std::size_t i = 0; i < d.achieveUpdate_t.value.size(); ++i) {
        AchieveUpdate& pending = d.achieveUpdate_t.value[i];
        if (pending.num == 0) {
            continue;
        }
        // The id sent is the row number, the same one used for the table lookup above, and not the
        // id stored from the server.
        values.push(
            platform::Value::record({{"id", static_cast<std::int64_t>(i + 1)}, {"value", pending.num}}));
        pending.num = 0;
        // The saved copy is zeroed along with the memory one, otherwise a restart would load the
        // increment and count it again.
        ud->setRowField(d.achieveUpdate_t.name, static_cast<std::int64_t>(i + 1), 2, 0);
    }
    // With nothing pending no request is sent.
    if (values.size() > 0) {
        send("gsAchieveValueUpdateReq",
             platform::Value::record(
                 {{"roleid", std::to_string(d.roleid_t.value)},
                  {"achievevaluelist", platform::Value::record({{"achievevalues", values}})}}));
    }
    setGateFlag(2);
    dispatch(g_name_event_ui_achieve, platform::Value::record({{"value", 0}}));
}

// Takes the pushed energy unless an upload made by this client is still ahead of the push. The
// event and the save run on both paths, so listeners may get equal old and new values.
void LoginDataManager::notifySpirit_CallBack(const platform::Value& frame) {
    const auto* push = readReply(frame).as<gsproto::NotifySpirit>();
    userDefaultData* ud = save();
    if (push == nullptr || ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    const std::int64_t old = d.curEnergy_t.value;
    // Both conditions are needed: an upload was made and the login status is set. Otherwise the
    // pushed figure replaces the local one.
    if (energyUploaded_ && d.gsLoginStatus_t.value) {
        // The login's push left the server before this game's upload reached it: the server now holds
        // the uploaded energy, which stays.
        platform::logf(platform::LogLevel::Info, "login: energy push {} predates the upload of {}; kept {}",
                       push->spirit(), old, old);
    } else {
        d.curEnergy_t.value = push->spirit();
    }
    // The upload shields the local energy from one push only; the next one is taken as it comes.
    energyUploaded_ = false;
    dispatch(g_name_event_data_energyc,
             platform::Value::record({{"old", old}, {"value", d.curEnergy_t.value}}));
    ud->setInteger_Value(d.curEnergy_t, d.curEnergy_t.value);
    setGateFlag(3);
}

void LoginDataManager::notifyRankSChapterLockState_CallBack(const platform::Value& frame) {
    const auto* push = readReply(frame).as<rankproto::SChapterLockState>();
    if (push == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    // Only a push with behavior 0 can be held back here; any other behavior goes on to the full
    // update below, even after an upload.
    if (lockUploaded_ && d.gsLoginStatus_t.value && push->behavior() == 0) {
        // The login's lock state left the server before this game's upload of an offline change reached
        // it: the uploaded lock stands; only the helpers of that chapter are taken.
        lockUploaded_ = false;
        // Helpers listed for a different chapter would be attached to the wrong lock, so they are
        // dropped.
        if (push->chapter_id() == d.unLockChapter.value) {
            d.unLockRole_t.value = loginSync::helpersOf(push->rolelist());
        }
        platform::logf(platform::LogLevel::Info, "login: lock push predates the upload; chapter {} kept",
                       d.unLockChapter.value);
        // The gate flag is set on this early exit too, since this push has been handled as far as
        // it will be.
        setGateFlag(4);
        return;
    }
    lockUploaded_ = false;
    std::int64_t chapter = push->chapter_id();
    bool locked = push->lock();
    // A chapter past the end is pulled back to the last valid one and counts as unlocked. If
    // max_chapter were 10, a push for chapter 10 or 12 would become chapter 9 with no lock.
    if (chapter >= max_chapter) {
        chapter = max_chapter - 1;
        locked = false;
    }
    if (push->behavior() == 1) {
        // Friends' help has just unlocked the chapter: the analytics event of the unlock.
        platform::logf(platform::LogLevel::Info, "analytics: event {} 章节{}解锁方式=好友帮助解锁",
                       g_name_analytics_unlock_chapter, chapter);
    }
    if (locked) {
        d.lockStatus.value = 1;
        if (g_mdata_c_stage != nullptr) {
            // The waiting time and the price come from the row of the chapter's first stage. The
            // table's time is multiplied by 3600 into seconds, so 2 becomes 7200. If the table or
            // row is missing, the previous values remain.
            if (auto row = g_mdata_c_stage->getById(firstStageOfChapter(static_cast<int>(chapter)))) {
                d.unLockSaveTime.value = static_cast<std::int64_t>(row->getUnlock_time() * 3600);
                d.unLockMoney_t.value = static_cast<std::int64_t>(row->getUnlock_money());
            }
        }
    } else {
        d.lockStatus.value = 0;
        d.switchLock_t.value = 1;
    }
    d.unLockChapter.value = chapter;
    // The countdown takes unLockSaveTime as its length, so this must come after the branch above
    // has refreshed it for the new chapter.
    const loginSync::Countdown unlock = loginSync::countdownTo(static_cast<std::int64_t>(push->timestamp()),
                                                               serverTimeCount, d.unLockSaveTime.value);
    d.unLockTime.value = unlock.left;
    d.unLockSaveServerTime.value = unlock.start;
    d.unLockRole_t.value = loginSync::helpersOf(push->rolelist());
    // Saving waits until the status, chapter, times and helpers are all set, so that they are
    // stored as one consistent state.
    saveUnLockStage();
    loginSync::markLockSynced(d);
    setGateFlag(4);
}

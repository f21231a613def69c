// The sync of the player's stage scores (collected over several packets, merged on the last) and of the
// friends with their avatars grouped per stage of the map.
#include <algorithm>
#include <map>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/base/Log.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/LoginMa/LoginSyncHelpers.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

using loginSync::dispatch;
using loginSync::roleNumber;
using loginSync::save;
using loginSync::useStageTableStars;

// Merges by keeping the higher score of each stage, and tops up the change queue with results the
// server lacks. Until the packet with finish 1 arrives, entries only pile up in tempAllStageData
// and neither the local scores nor the gate change.
void LoginDataManager::notifyRankStageScore_CallBack(const platform::Value& frame) {
    const auto* packet = readReply(frame).as<gserrproto::NTFStageScoreRspEx>();
    userDefaultData* ud = save();
    if (packet == nullptr || ud == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    for (const auto& s : packet->stagescorelist().scores()) {
        d.tempAllStageData.value.push_back({s.stageid(), s.score(), s.star()});
    }
    if (packet->finish() != 1) {
        return;
    }
    useStageTableStars(*ud);
    // The best server result of each stage.
    std::map<std::int64_t, StageScoreEntry> server;
    for (const StageScoreEntry& s : d.tempAllStageData.value) {
        // Stage ids outside 1 to max_level are dropped before they can enter the merge.
        if (s.stageid < 1 || s.stageid > max_level) {
            continue;
        }
        // try_emplace leaves an existing entry alone and returns it for comparison. Scores 500,
        // 800 and 800 for one stage keep the first 800, because a tie does not replace.
        auto [it, fresh] = server.try_emplace(s.stageid, s);
        if (!fresh && s.score > it->second.score) {
            it->second = s;
        }
    }
    auto& changes = d.stageScoresInfo_t_Change.value;
    // The reply answers the changes the upload carried; a stage won since (its reply still to come) is
    // not yet the server's and stays queued.
    const std::size_t sent = std::min(stageChangesSent_, changes.size());
    changes.erase(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(sent));
    stageChangesSent_ = 0;
    StageScoreList& local = d.stageScoresInfo_t.value;
    // The server's figures: highest stage and star total.
    d.curMaxStage_t.value = static_cast<std::int64_t>(packet->currentstage());
    // A win still in the queue also opens the stage after it: with the server at 10 and stage 12
    // queued, the highest becomes 13. The clamp that follows holds the result within 1 to
    // max_level.
    for (const StageScoreEntry& kept : changes) {
        d.curMaxStage_t.value = std::max(d.curMaxStage_t.value, kept.stageid + 1);
    }
    d.curMaxStage_t.value = std::clamp<std::int64_t>(d.curMaxStage_t.value, 1, max_level);
    bool filled = false;
    // Fills gaps so that each stage below the highest has a record; with the highest at 5, stages
    // 1 to 4 are checked. If the stage table or its row is missing, the record is stored with
    // score and stars 0.
    for (std::int64_t s = 1; s < d.curMaxStage_t.value; ++s) {
        if (local.find(s) != nullptr) {
            continue;
        }
        // A stage below the highest one without a local record: the stage's first threshold (the merge
        // below raises it to the server's score when that is higher).
        StageScoreEntry entry{s, 0, 0};
        if (g_mdata_c_stage != nullptr) {
            if (auto row = g_mdata_c_stage->getById(s)) {
                entry.score = static_cast<std::int64_t>(row->getScore1());
                entry.star = ud->getstarNum(s, entry.score, 0);
            }
        }
        local.put(entry);
        ud->writeStageScoresInfoItem(s, entry);
        filled = true;
    }
    for (const auto& [stage, mine] : local.entries()) {
        const auto it = server.find(stage);
        if (it == server.end()) {
            // The queue is searched first so that a stage waiting for upload is not entered twice.
            const bool queued = std::any_of(changes.begin(), changes.end(),
                                            [&](const StageScoreEntry& c) { return c.stageid == stage; });
            // Local results unknown to the server are queued only while the stored version is
            // still 0. The test needs the old value, so gVersion may be overwritten only after
            // this loop.
            if (d.gVersion.value == 0 && !queued) {
                changes.push_back(mine);
            }
            continue;
        }
        // On an equal or higher local score the local record stays, and it is not queued here.
        if (it->second.score > mine.score) {
            // The server's better result, with its own stars.
            StageScoreEntry better = it->second;
            better.star = ud->getstarNum(stage, better.score, better.star);
            local.put(better);
            ud->writeStageScoresInfoItem(stage, better);
        }
    }
    d.curSelStage_t.value = d.curMaxStage_t.value;
    // The collected packets are used up; left in place, they would be mixed into the next sync.
    d.tempAllStageData.value.clear();
    if (filled || !changes.empty()) {
        ud->saveChangeStageDataInfo();
    }
    d.gVersion.value = static_cast<std::int64_t>(packet->curversion());
    // The star total is the server's own figure and is not recounted from the merged records.
    d.starSum_t.value = static_cast<std::int64_t>(packet->totalstarcount());
    // The two list sizes are written after the merge, when both the records and the queue have
    // their final length.
    ud->setIntegerValues({{&d.stageScoresInfo_t_S, static_cast<std::int64_t>(local.size())},
                          {&d.starSum_t, d.starSum_t.value},
                          {&d.curMaxStage_t, d.curMaxStage_t.value},
                          {&d.curSelStage_t, d.curSelStage_t.value},
                          {&d.gVersion, d.gVersion.value},
                          {&d.stageScoresInfo_t_Change_S, static_cast<std::int64_t>(changes.size())}});
    platform::logf(platform::LogLevel::Info, "login: stage scores merged, {} stage(s), highest {}",
                   local.size(), d.curMaxStage_t.value);
    setGateFlag(5);
    dispatch(g_name_event_data_starcountc);
    dispatch(g_name_event_data_starcounts);
}

// Adds each packet's friends to the list and, on the packet with finish 1, joins in the saved
// times and builds the avatar groups. Those steps need the complete list, since a group can hold
// friends from different packets.
void LoginDataManager::NotifyServerFriendListData(const platform::Value& frame) {
    const auto* packet = readReply(frame).as<gserrproto::FriendList>();
    if (packet == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    std::int64_t position = 0;
    for (const auto& f : packet->friendlist()) {
        // The position advances before the player's own entry is skipped, so the order ids keep a
        // gap there: with the player second, the friends get 1 and 3.
        ++position;
        const std::int64_t roleid = roleNumber(f.roleid());
        if (roleid == d.roleid_t.value) {
            continue;
        }
        FriendEntry e;
        e.orderId = position;
        e.roleid = roleid;
        e.name = f.name();
        e.stageLevel = f.level();
        e.starSum = f.score();
        e.account = f.account();
        // Icon ids below 1 are raised to 1.
        e.iconid = std::max<std::int64_t>(1, f.iconid());
        e.headIcon = e.iconid;
        e.unlock_chapter = 3;
        d.friendList_t.value.push_back(e);
    }
    if (packet->finish() != 1) {
        return;
    }
    // The three lists hold times kept per friend and are matched by roleid. A friend found in none
    // of them keeps the entry's initial times.
    for (FriendEntry& e : d.friendList_t.value) {
        for (const auto& t : d.friendList_rS_t.value) {
            if (t.roleid == e.roleid) {
                e.pre_time = t.pre_time;
            }
        }
        for (const auto& t : d.friendList_rCS_t.value) {
            if (t.roleid == e.roleid) {
                e.unlock_time = t.unlock_time;
            }
        }
        for (const auto& t : d.friendList_rT_t.value) {
            if (t.roleid == e.roleid) {
                e.ticket_time = t.ticket_time;
            }
        }
    }
    d.statgeInfos_t.value.clear();
    auto& friends = d.friendList_t.value;
    // The grouping below compares a friend only with the last group, so equal stages must be
    // neighbours. The stable sort also keeps friends on the same stage in their previous order,
    // which decides who gets an avatar.
    std::stable_sort(friends.begin(), friends.end(),
                     [](const FriendEntry& a, const FriendEntry& b) { return a.stageLevel > b.stageLevel; });
    for (const FriendEntry& f : friends) {
        if (d.statgeInfos_t.value.empty() || d.statgeInfos_t.value.back().pStageId != f.stageLevel) {
            d.statgeInfos_t.value.push_back({f.stageLevel, 0, 0, 0, {}});
        }
        StageRankEntry& group = d.statgeInfos_t.value.back();
        // A group takes three avatars at most, ranked 1 to 3. Friends at stages 9, 9, 9, 9 and 4
        // give a group of three for 9 and a group of one for 4; the fourth friend at 9 stays in
        // the friend list but is not counted in pSarsranksSum.
        if (group.pSarsranks.size() < 3) {
            group.pSarsranks.push_back(
                {f.roleid, static_cast<std::int64_t>(group.pSarsranks.size() + 1), f.iconid});
            group.pSarsranksSum = static_cast<std::int64_t>(group.pSarsranks.size());
        }
    }
    setGateFlag(6);
}

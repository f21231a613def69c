// The merges of the login sync: the server's stage scores with the local records, the upload of what was
// played offline, the endless ticket state, the achievements with their pending increments, the item
// counts of the game-server login, and the offline read-back of a save with missing values. The server's
// figures replace the local ones, except what the server has not seen yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/world/system/login/LoginFixture.h"
#include "world/system/endlessReward/endRewLogic.h"

namespace {

using Entries = std::vector<StageScoreEntry>;

// One recorded request. The key is kept as a string of its own, since the string_view handed to
// the sink need not outlive the call.
struct Sent {
    std::string key;
    platform::Value fields;
};

// Fixture for the merges. Requests go into sent instead of to a server, and the helpers set and
// read the local stage records and build server packets to compare with them.
class SyncMergeTest : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        g.requestSink = [this](std::string_view key, const platform::Value& fields) {
            sent.push_back({std::string(key), fields});
        };
    }

    // Replaces the records in memory only. The pending changes and the save stay as they are, so a
    // test sets those itself.
    void setLocal(const Entries& entries) {
        GAME_DATA_INFO.stageScoresInfo_t.value.clear();
        for (const StageScoreEntry& e : entries) {
            GAME_DATA_INFO.stageScoresInfo_t.value.put(e);
        }
    }
    // Flattens the container into a list in its iteration order. The expected lists are written in
    // ascending stage order to match.
    Entries local() const {
        Entries out;
        for (const auto& [stage, e] : GAME_DATA_INFO.stageScoresInfo_t.value) {
            out.push_back(e);
        }
        return out;
    }
    // A finish of 0 announces more packets and 1 marks the last one. The default version 7 differs
    // from the versions the tests start with, so finding 7 in the save shows that it came from the
    // packet.
    static gserrproto::NTFStageScoreRspEx packet(const Entries& scores, int currentstage, int finish,
                                                 int version = 7) {
        gserrproto::NTFStageScoreRspEx p;
        p.set_roleid("10001");
        p.set_currentstage(currentstage);
        p.set_totalstarcount(0);
        p.set_curversion(version);
        p.set_finish(finish);
        for (const StageScoreEntry& e : scores) {
            auto* s = p.mutable_stagescorelist()->add_scores();
            s->set_stageid(static_cast<std::uint32_t>(e.stageid));
            s->set_score(static_cast<std::uint32_t>(e.score));
            s->set_star(static_cast<std::uint32_t>(e.star));
        }
        return p;
    }
    // Searches from the newest request back, as one upload may follow another. The pointer leads
    // into sent, so it is good only until the next request or clear; nullptr means that no such
    // request was recorded.
    const Sent* lastSent(const std::string& key) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->key == key) {
                return &*it;
            }
        }
        return nullptr;
    }

    std::vector<Sent> sent;
};

TEST_F(SyncMergeTest, ServerStageScoresMergeWithTheLocalRecordsKeepingTheBest) {
    // version is the gVersion known before the merge, with 0 for none. queued is what the list of
    // pending changes must hold after it.
    struct Case {
        const char* what;
        Entries local;
        std::int64_t localMax;
        std::int64_t version;
        Entries server;
        int currentstage;
        Entries expected;
        Entries queued;
        std::int64_t expectedMax;
    };
    // Score and stars travel together: 14000 with 1 star replaces 13600 with 3, so the stars go
    // down. A currentstage of 3 means stages 1 and 2 need a record; a missing stage 2 takes the
    // server's 16500, or else its first threshold of 4500 with 1 star. Local-only stages are
    // queued at version 0 but not at 12. The highest stage follows the server even downwards, from
    // 6 to 2, and 80 is cut to 75.
    const Case cases[] = {
        {"a higher server score replaces the score",
         {{1, 5000, 1}},
         2,
         3,
         {{1, 9000, 2}},
         2,
         {{1, 9000, 2}},
         {},
         2},
        {"a lower server score changes nothing",
         {{1, 9000, 3}},
         2,
         3,
         {{1, 5000, 1}},
         2,
         {{1, 9000, 3}},
         {},
         2},
        {"a higher server score brings its own stars",
         {{1, 13600, 3}},
         2,
         3,
         {{1, 14000, 1}},
         2,
         {{1, 14000, 1}},
         {},
         2},
        {"without a server version the stages the server lacks are queued",
         {{1, 5000, 1}, {2, 4600, 1}},
         3,
         0,
         {{1, 5000, 1}},
         3,
         {{1, 5000, 1}, {2, 4600, 1}},
         {{2, 4600, 1}},
         3},
        {"with a server version they are not",
         {{1, 5000, 1}, {2, 4600, 1}},
         3,
         12,
         {{1, 5000, 1}},
         3,
         {{1, 5000, 1}, {2, 4600, 1}},
         {},
         3},
        {"a missing lower stage takes the server's own result",
         {{1, 5000, 1}},
         1,
         3,
         {{2, 16500, 3}},
         3,
         {{1, 5000, 1}, {2, 16500, 3}},
         {},
         3},
        {"a missing lower stage the server lacks gets the first threshold",
         {{1, 5000, 1}},
         1,
         3,
         {},
         3,
         {{1, 5000, 1}, {2, 4500, 1}},
         {},
         3},
        {"the server's highest stage replaces the local one",
         {{1, 5000, 1}, {2, 4600, 1}},
         6,
         3,
         {},
         2,
         {{1, 5000, 1}, {2, 4600, 1}},
         {},
         2},
        {"the highest stage stops at the last stage", {}, 1, 3, {}, 80, {}, {}, 75},
    };
    for (const Case& c : cases) {
        setLocal(c.local);
        GAME_DATA_INFO.curMaxStage_t.value = c.localMax;
        GAME_DATA_INFO.gVersion.value = c.version;
        // The upload the reply answers: a change it carried is cleared by the reply.
        GAME_DATA_INFO.stageScoresInfo_t_Change.value = {};
        // The upload also checks the local list and drops a broken one. The local lists in the
        // table have no gaps and no zero scores, so they reach the merge unchanged.
        road().sendServerStageScore();
        road().notifyRankStageScore_CallBack(frame(packet(c.server, c.currentstage, 1)));
        // This case is about the limit alone: it checks the highest and the selected stage and
        // skips the lists, which the table leaves empty for it.
        if (c.expectedMax == 75) {
            EXPECT_EQ(GAME_DATA_INFO.curMaxStage_t.value, 75) << c.what;
            EXPECT_EQ(GAME_DATA_INFO.curSelStage_t.value, 75) << c.what;
            continue;
        }
        EXPECT_EQ(local(), c.expected) << c.what;
        EXPECT_EQ(GAME_DATA_INFO.stageScoresInfo_t_Change.value, c.queued) << c.what;
        EXPECT_EQ(GAME_DATA_INFO.curMaxStage_t.value, c.expectedMax) << c.what;
        // The merged values must be in the save as well as in memory, or the next start would
        // bring back the old ones.
        EXPECT_EQ(save().getInteger(GAME_DATA_INFO.curMaxStage_t), c.expectedMax) << c.what;
        EXPECT_EQ(save().getInteger(GAME_DATA_INFO.gVersion), 7) << c.what;
    }
}

TEST_F(SyncMergeTest, StageScoresInSeveralPacketsMergeOnTheLastOne) {
    int flags = 0;
    GAME_DATA_INFO.gsLoginStatus_t.value = true;
    // Counts only the sync flag with the value 5, the one the stage merge raises, so other
    // progress events do not disturb the result.
    g.eventCenter->addEventListener(g_name_event_startGame, [&](const platform::Value& e) {
        flags += e.get("value").asInt() == 5 ? 1 : 0;
    });
    // Both local scores are lower than the ones to come, so either merge would show at once if it
    // ran too early.
    setLocal({{1, 4000, 1}, {2, 4500, 1}});
    GAME_DATA_INFO.gVersion.value = 3;
    road().notifyRankStageScore_CallBack(frame(packet({{1, 9000, 2}}, 3, 0)));
    road().notifyRankStageScore_CallBack(frame(packet({}, 3, 0)));
    EXPECT_EQ(local(), (Entries{{1, 4000, 1}, {2, 4500, 1}})) << "nothing merged before the last packet";
    EXPECT_EQ(flags, 0);
    // An empty frame between the packets must neither finish the merge nor lose what has been
    // gathered.
    road().notifyRankStageScore_CallBack(emptyFrame());
    // Only stage 2 is in the last packet. Stage 1 rises from 4000 to 9000 through the first one,
    // which proves that the packets were kept together.
    road().notifyRankStageScore_CallBack(frame(packet({{2, 10500, 2}}, 3, 1)));
    EXPECT_EQ(local(), (Entries{{1, 9000, 2}, {2, 10500, 2}}));
    EXPECT_EQ(flags, 1);
    // The gathered packets are dropped after the merge, so they cannot mix with those of a later
    // sync.
    EXPECT_TRUE(GAME_DATA_INFO.tempAllStageData.value.empty());
}

TEST_F(SyncMergeTest, TheStageUploadSendsThePendingChangesAndKeepsThemWhenTheListIsBroken) {
    // changes is the pending list before the upload, nextStep at 1 stands for the server asking
    // for its data, and sentVersion is the curversion that goes out with the scores.
    struct Case {
        const char* what;
        Entries local;
        Entries changes;
        std::int64_t nextStep;
        Entries expectedLocal;
        Entries sentScores;
        std::int64_t sentVersion;
    };
    // The changes are sent as they are, even when the record is better: 5000 goes out while 9000
    // stays. A list with stage 3 but no stage 2, or with a score of 0, is emptied and sent with
    // version 0 instead of 4. The pending change of stage 3 is still sent then, but not put into
    // the emptied list. An empty change list goes out as one {0, 0, 0} entry.
    const Case cases[] = {
        {"no changes send one placeholder", {{1, 5000, 1}}, {}, 0, {{1, 5000, 1}}, {{0, 0, 0}}, 4},
        {"a higher change raises the score and brings its stars",
         {{1, 5000, 1}},
         {{1, 9000, 2}},
         0,
         {{1, 9000, 2}},
         {{1, 9000, 2}},
         4},
        {"a lower change leaves the record",
         {{1, 9000, 2}},
         {{1, 5000, 1}},
         0,
         {{1, 9000, 2}},
         {{1, 5000, 1}},
         4},
        {"a change of a new stage is appended",
         {{1, 5000, 1}},
         {{2, 4600, 1}},
         0,
         {{1, 5000, 1}, {2, 4600, 1}},
         {{2, 4600, 1}},
         4},
        {"a gap drops the local list but not the changes",
         {{1, 5000, 1}, {3, 6000, 1}},
         {{3, 7000, 1}},
         0,
         {},
         {{3, 7000, 1}},
         0},
        {"a score of 0 is a broken list", {{1, 0, 0}}, {}, 0, {}, {{0, 0, 0}}, 0},
        {"the server asking for its data keeps the changes",
         {{1, 5000, 1}},
         {{1, 9000, 2}},
         1,
         {{1, 9000, 2}},
         {{1, 9000, 2}},
         0},
    };
    for (const Case& c : cases) {
        sent.clear();
        setLocal(c.local);
        GAME_DATA_INFO.stageScoresInfo_t_Change.value = c.changes;
        // The version is set for each case, since the broken-list cases expect 0 to be sent and
        // the others 4.
        GAME_DATA_INFO.gVersion.value = 4;
        road().next_step = c.nextStep;
        road().sendServerStageScore();
        EXPECT_EQ(local(), c.expectedLocal) << c.what;
        const Sent* request = lastSent("gsErrNTFStageScore");
        // An assert and not an expect, because the request is dereferenced on the next line.
        ASSERT_NE(request, nullptr) << c.what;
        EXPECT_EQ(request->fields.get("curversion").asInt(), c.sentVersion) << c.what;
        Entries scores;
        // Turns the sent scores back into entries, so that number, order and stars are compared in
        // one step.
        for (const platform::Value& s : request->fields.get("stagescorelist").get("scores").items()) {
            scores.push_back({s.get("stageid").asInt(), s.get("score").asInt(), s.get("star").asInt()});
        }
        EXPECT_EQ(scores, c.sentScores) << c.what;
    }
}

TEST_F(SyncMergeTest, TheUploadSendsEveryStepInOrder) {
    GameDataInfo& d = GAME_DATA_INFO;
    d.roleid_t.value = 10001;
    d.curEnergy_t.value = -2;
    // A use count above 0 is what makes the item upload part of this run; the second half of the
    // test takes it away again.
    d.propInfos_t.value[2].useCount = 3;
    // The countdown began 100 seconds ago and lasts 60, so it ran out 40 seconds ago while
    // lockStatus still says locked. The upload has to work out the unlocked state from the times.
    d.unLockSaveServerTime.value = serverTimeCount - 100;
    d.unLockSaveTime.value = 60;
    d.lockStatus.value = 1;
    d.curTicket_t.value = 2;
    road().commitServerLocalDataInfo();
    std::vector<std::string> keys;
    for (const Sent& s : sent) {
        keys.push_back(s.key);
    }
    // Comparing the whole list checks the order and also that no step is missing or sent twice.
    EXPECT_EQ(keys, (std::vector<std::string>{"gsCommitSprite", "gsDeleteItem", "gsUpdateChapterLockState",
                                              "gsErrNTFStageScore", "gsNtfTasks", "gsErrUpdateEndlessTicket",
                                              "gsErrElmScore", "gsGetInviteInfo"}));
    EXPECT_EQ(lastSent("gsCommitSprite")->fields.get("spirit").asInt(), 0)
        << "a negative energy is sent as 0";
    // The correction is written back to the game data too, not only to the message.
    EXPECT_EQ(d.curEnergy_t.value, 0);
    EXPECT_FALSE(lastSent("gsUpdateChapterLockState")->fields.get("lock").asBool())
        << "a countdown that ran out is sent as unlocked";
    EXPECT_EQ(lastSent("gsErrUpdateEndlessTicket")->fields.get("timestamp").asInt(), serverTimeCount);
    EXPECT_EQ(lastSent("gsNtfTasks")->fields.get("tasklist").get("tasks").size(), 1u) << "one all-zero task";

    sent.clear();
    // Everything else stays as it was, so the missing item request can only come from the use
    // count.
    d.propInfos_t.value[2].useCount = 0;
    road().commitServerLocalDataInfo();
    EXPECT_EQ(lastSent("gsDeleteItem"), nullptr) << "no prop used, no item upload";
}

TEST_F(SyncMergeTest, TheTicketStateKeepsTicketsBoughtWhenFriendsHelp) {
    // startedAgo is how many seconds before now the wait began; a negative number puts the start
    // in the future.
    struct Case {
        const char* what;
        int ticketnum;
        int helpers;
        std::int64_t startedAgo;
        std::int64_t expectedTickets;
        std::int64_t expectedWait;
    };
    const std::int64_t sum = GAME_DATA_INFO.replyTicketSumTime_t.value;
    // Three helpers end the wait and give at least one ticket: 0 becomes 1, but 4 stays 4 and does
    // not become 5. In the last case the count returns to 0, so the server's number also lowers
    // it. A start 500 seconds ahead would mean a wait of sum + 500, which is cut to sum.
    const Case cases[] = {
        {"a running wait", 0, 0, 1000, 0, sum - 1000},
        {"three helpers give a ticket", 0, 3, 1000, 1, 0},
        {"tickets bought stay when friends help", 4, 3, 1000, 4, 0},
        {"a wait further away than its length is cut to the length", 0, 0, -500, 0, sum},
    };
    for (const Case& c : cases) {
        gserrproto::SEndlessTicketState state;
        state.set_ticketnum(static_cast<std::uint32_t>(c.ticketnum));
        state.set_timestamp(static_cast<std::uint64_t>(serverTimeCount - c.startedAgo));
        for (int i = 0; i < c.helpers; ++i) {
            auto* f = state.add_rolelist();
            // Gives the helpers different role ids, 20000, 20001 and 20002, so that they count as
            // three friends.
            f->set_roleid(std::to_string(20000 + i));
        }
        road().notifyTicketInfo_CallBack(frame(state));
        EXPECT_EQ(GAME_DATA_INFO.curTicket_t.value, c.expectedTickets) << c.what;
        EXPECT_EQ(save().getInteger(GAME_DATA_INFO.curTicket_t), c.expectedTickets) << c.what;
        EXPECT_EQ(GAME_DATA_INFO.replyTicketTime_t.value, c.expectedWait) << c.what;
        // The saved start plus the full length is the end of the wait. A start 1000 seconds ago
        // gives now + sum - 1000; a start 500 ahead is limited by the min to now + sum, so the
        // saved start becomes now. This holds even where the helpers have already set the wait to
        // 0.
        EXPECT_EQ(GAME_DATA_INFO.replyTicketSaveServerTime.value + sum,
                  serverTimeCount + std::min(sum, sum - c.startedAgo))
            << c.what;
    }
}

TEST_F(SyncMergeTest, AchievementsMergeWithThePendingIncrements) {
    ASSERT_NE(g_mdata_c_achievement, nullptr);
    // Achievement 1 counts its best value (type 0) and 2 adds up, in the shipped table.
    const auto one = g_mdata_c_achievement->getById(1);
    const auto two = g_mdata_c_achievement->getById(2);
    // The rows are dereferenced below to build the cases, so a missing one has to stop the test
    // here.
    ASSERT_TRUE(one && two);
    struct Case {
        const char* what;
        std::int64_t id;
        std::int64_t serverValue;
        std::int64_t pending;
        std::int64_t expectedNum;
    };
    std::vector<Case> cases;
    // The cases are built from the type in the table. With 40 from the server, type 0 takes the
    // larger value, so pending 55 gives 55 and pending 30 gives 40; the adding type gives 95 and
    // 70.
    for (const auto& [id, row] : {std::pair{1, *one}, std::pair{2, *two}}) {
        const bool best = row.getType() == 0;
        cases.push_back(
            {best ? "best value, pending higher" : "adding, pending above", id, 40, 55, best ? 55 : 95});
        cases.push_back(
            {best ? "best value, pending lower" : "adding, pending lower", id, 40, 30, best ? 40 : 70});
    }
    for (const Case& c : cases) {
        sent.clear();
        // Column 2 of the achieveUpdate row holds the increment the server has not seen yet. It is
        // written to the save, where the merge finds it.
        save().setRowField(GAME_DATA_INFO.achieveUpdate_t.name, c.id, 2, c.pending);
        gsproto::AchieveSynRsp rsp;
        rsp.mutable_achieves()->set_roleid("10001");
        // The list is filled from id 1 up to the tested one, so that row stands at index id - 1.
        // The rows before it carry the value 0.
        for (std::int64_t i = 1; i <= c.id; ++i) {
            auto* a = rsp.mutable_achieves()->mutable_achievementlist()->add_achievements();
            a->set_id(static_cast<std::uint32_t>(i));
            a->set_level(1);
            a->set_value(i == c.id ? static_cast<std::uint64_t>(c.serverValue) : 0);
        }
        road().notifyAchieve_CallBack(frame(rsp));
        const auto index = static_cast<std::size_t>(c.id - 1);
        // The merge starts from the server's value and not from the result of the case before: for
        // achievement 2 the second case gives 40 + 30 = 70, although 95 was stored just before.
        EXPECT_EQ(GAME_DATA_INFO.achieveInfos_t.value[index].num, c.expectedNum) << c.what;
        // Column 4 of the saved row is the merged number. The fallback -1 tells a missing row from
        // a stored 0.
        EXPECT_EQ(save().getRowField(GAME_DATA_INFO.achieveInfos_t.name, c.id, 4, -1), c.expectedNum)
            << c.what;
        // The increment is cleared once merged. If it stayed, the next sync would add it to the
        // server's value a second time.
        EXPECT_EQ(save().getRowField(GAME_DATA_INFO.achieveUpdate_t.name, c.id, 2, -1), 0) << c.what;
        // Achievement 1 reaches its third star at 5, achievement 2 its first only at 100000.
        const std::int64_t level = c.id == 1 ? 3 : 0;
        EXPECT_EQ(GAME_DATA_INFO.achieveInfos_t.value[index].level, level) << c.what;
        const Sent* upload = lastSent("gsAchieveValueUpdateReq");
        ASSERT_NE(upload, nullptr) << c.what;
        const auto& values = upload->fields.get("achievevaluelist").get("achievevalues");
        ASSERT_EQ(values.size(), 1u) << c.what;
        // The upload carries the bare increment, 55 for example, and not the merged 95, which
        // already contains the server's own 40.
        EXPECT_EQ(values.at(0).get("value").asInt(), c.pending) << c.what;
    }
}

TEST_F(SyncMergeTest, TheLoginReplyKeepsLocalItemCountsTheServerDoesNotName) {
    GameDataInfo& d = GAME_DATA_INFO;
    // The account is set in memory and in the save and equals the one in the reply. That makes
    // this a return of the same player, for whom the saved counts still apply.
    GAME_DATA_INFO.account_t.value = "device-1";
    save().setString_Value(d.account_t, "device-1");
    std::vector<PropInfo> props = defaultPropInfos();
    props[0].propSum = 7;
    props[1].propSum = 2;
    // The counts go into the save rather than into propInfos_t, so the 7 expected below has to be
    // read back from there.
    save().setSavePropInfosTable(props);
    gsproto::LoginRsp rsp;
    rsp.set_server_time(static_cast<std::uint64_t>(serverTimeCount));
    auto* info = rsp.mutable_info();
    info->set_account("device-1");
    info->set_name("Tester");
    info->set_level(1);
    info->set_exp(0);
    info->set_roleid(10001);
    auto* item = info->mutable_itemlist()->add_items();
    // Items are matched by propType and not by their place in the table, so the id is taken from
    // the prop itself.
    item->set_id(static_cast<std::uint32_t>(props[1].propType));
    item->set_num(5);
    road().notifyLoginData(frame(rsp));
    // This differs from the item list push, where a prop that is not named drops to 0.
    EXPECT_EQ(d.propInfos_t.value[0].propSum, 7) << "absent from the reply: the local count stays";
    EXPECT_EQ(d.propInfos_t.value[1].propSum, 5);
    EXPECT_FALSE(g_ChangeAccount) << "the same account keeps its save";
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameServer_Model);
    EXPECT_EQ(serverType, serverType_Gs);
    EXPECT_EQ(lastSent("gsNtfDataDone"), nullptr) << "no gift list, no gift receipt";
}

TEST_F(SyncMergeTest, OfflineReadBackGivesTheDefaultsOfMissingValues) {
    // Only the login type is given a usable value. The account is empty, and the defaults checked
    // below have to fill the other gaps.
    save().setInteger_Value(GAME_DATA_INFO.recode_LoginType_t, g_LoginDemoType.LOGIN_YK);
    save().setString_Value(GAME_DATA_INFO.account_t, "");
    road().deviceId = [] { return "device-7"; };
    // A fixed clock makes the result exact: offline, serverTimeCount is taken from the device's
    // clock.
    road().deviceClock = [] { return std::int64_t{1'800'000'000}; };
    // Removes the network object before the read-back, so the offline road has to manage without
    // one.
    g.network.reset();
    road().initSingLoginData();
    const GameDataInfo& d = GAME_DATA_INFO;
    // The saved guest type LOGIN_YK is turned into its offline counterpart and not used as it
    // stands.
    EXPECT_EQ(g_LDType, g_LoginDemoType.LOGIN_DJ_Y);
    EXPECT_EQ(d.curMaxStage_t.value, 1);
    EXPECT_EQ(d.curSelStage_t.value, 1);
    EXPECT_EQ(d.starLevel_t.value, 1);
    // The empty account is replaced by the device id and also saved, so that the next start finds
    // it.
    EXPECT_EQ(save().getString(d.account_t), "device-7");
    EXPECT_EQ(serverTimeCount, 1'800'000'000);
    // Even without saved friends the list holds one entry, and it starts at stage 1.
    ASSERT_EQ(d.friendList_t.value.size(), 1u);
    EXPECT_EQ(d.friendList_t.value[0].stageLevel, 1);
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameSingle_Model);
}

TEST_F(SyncMergeTest, FriendChangesAddOnceAndRemoveWithTheirRequestTimes) {
    GameDataInfo& d = GAME_DATA_INFO;
    // The player's own entry is already in the list, so the counts in the table include it: one
    // friend makes 2.
    d.friendList_t.value = {FriendEntry{.roleid = 10001, .name = "me"}};
    // A request time for 20002 exists before that friend is added. It must survive the adding and
    // go only with the removal.
    d.friendList_rS_t.value = {{20002, 50}};
    save().setSaveFriendList_rS_tTable();
    struct Case {
        const char* what;
        std::string roleid;
        bool added;
        std::size_t friends;
        std::size_t energyTimers;
    };
    // The cases build on one another and their order matters, as nothing is reset between them.
    // The friend count runs 2, 2, 2, 1 and the number of request times 1, 1, 1, 0.
    const Case cases[] = {
        {"a new friend is appended", "20002", true, 2, 1},
        {"a listed friend is not added twice", "20002", true, 2, 1},
        {"removing an unlisted friend changes nothing", "30003", false, 2, 1},
        {"removing a friend drops its request times", "20002", false, 1, 0},
    };
    for (const Case& c : cases) {
        gsproto::NotifyFriendModify push;
        push.set_roleid("10001");
        push.mutable_info()->set_roleid(c.roleid);
        push.mutable_info()->set_iconid(0);
        push.set_flag(c.added);
        road().NotifyFriendModify_CallBack(frame(push));
        EXPECT_EQ(d.friendList_t.value.size(), c.friends) << c.what;
        EXPECT_EQ(d.friendList_rS_t.value.size(), c.energyTimers) << c.what;
    }
    // What the save holds comes back at the next start: the removed friend's stamp is gone there too.
    d.friendList_rS_t.value.clear();
    save().readUserDefault();
    EXPECT_TRUE(d.friendList_rS_t.value.empty());
}

TEST_F(SyncMergeTest, TheItemListSetsEveryCountToWhatTheServerNames) {
    GameDataInfo& d = GAME_DATA_INFO;
    // The first prop has both a count and uses to lose, and the list will not name it. The second
    // keeps its 3 because the server names the same number.
    d.propInfos_t.value[0].propSum = 4;
    d.propInfos_t.value[0].useCount = 2;
    d.propInfos_t.value[1].propSum = 3;
    save().setSavePropInfosTable(d.propInfos_t.value);
    road().sendServerPropItem();  // the report the list answers
    gsproto::NotifyItemList push;
    auto* item = push.mutable_itemlist()->add_items();
    item->set_id(static_cast<std::uint32_t>(d.propInfos_t.value[1].propType));
    item->set_num(3);
    road().notifyItemList_CallBack(frame(push));
    EXPECT_EQ(d.propInfos_t.value[0].propSum, 0) << "a prop the list does not name holds none";
    // The two uses were part of the report sent above. Once the list answers it they are settled,
    // and keeping them would report them again with the next upload.
    EXPECT_EQ(d.propInfos_t.value[0].useCount, 0) << "the upload's use count is confirmed";
    EXPECT_EQ(d.propInfos_t.value[1].propSum, 3);
}

TEST_F(SyncMergeTest, FriendsUnlockingTheTicketKeepTheTicketsHeld) {
    GameDataInfo& d = GAME_DATA_INFO;
    // More tickets are held than the unlock gives, so the result shows whether the larger count
    // wins: 3 against 1 stays 3.
    d.curTicket_t.value = 3;
    d.replyTicketTime_t.value = 500;
    gserrproto::EndlessTicketUnlockNtf push;
    // The push with 2 comes first, while the wait of 500 is still running, so an effect of it
    // would be visible.
    push.set_ticketnum(2);
    road().eventLisNet_NotifyEndlessTicketUnlockNtf_R(frame(push));
    EXPECT_EQ(d.replyTicketTime_t.value, 500) << "only a count of 1 unlocks";
    push.set_ticketnum(1);
    road().eventLisNet_NotifyEndlessTicketUnlockNtf_R(frame(push));
    EXPECT_EQ(d.curTicket_t.value, 3);
    // The wait ends although no ticket was added, because the player already holds more than the
    // one unlocked.
    EXPECT_EQ(d.replyTicketTime_t.value, 0);
    EXPECT_EQ(save().getInteger(d.curTicket_t), 3);
}

TEST_F(SyncMergeTest, TheChapterLockStateGivesOneCountdown) {
    // endsIn is the end of the countdown in seconds from now. chapterAfter and lockStatus are the
    // values stored after the push, and secondsLeft is compared only where lockStatus is 1.
    struct Case {
        const char* what;
        int chapter;
        bool lock;
        std::int64_t endsIn;
        std::int64_t chapterAfter;
        std::int64_t lockStatus;
        std::int64_t secondsLeft;
        std::int64_t switchLock;
    };
    const std::int64_t twelveHours = 12 * 3600;
    // An end 12 hours and 900 seconds away is cut to 12 hours, 43200 seconds. An end 60 seconds
    // ago keeps the lock and stores -60. Chapter 6 is stored as 5 with lockStatus 0 and switchLock
    // 1, although the push itself says locked.
    const Case cases[] = {
        {"a running countdown", 2, true, 3600, 2, 1, 3600, 0},
        {"an end further away than the countdown is cut to it", 2, true, twelveHours + 900, 2, 1, twelveHours,
         0},
        {"an end in the past stays locked for the clock to finish", 2, true, -60, 2, 1, -60, 0},
        {"the last chapter counts as the one before, unlocked", 6, true, 3600, 5, 0, 0, 1},
    };
    for (const Case& c : cases) {
        GameDataInfo& d = GAME_DATA_INFO;
        // Reset for each case, so that switchLock and the twelve hours checked below come from
        // this push and not from the one before.
        d.switchLock_t.value = 0;
        d.unLockSaveTime.value = 0;
        rankproto::SChapterLockState push;
        push.set_chapter_id(static_cast<std::uint32_t>(c.chapter));
        push.set_lock(c.lock);
        push.set_timestamp(static_cast<std::uint64_t>(serverTimeCount + c.endsIn));
        road().notifyRankSChapterLockState_CallBack(frame(push));
        EXPECT_EQ(d.unLockChapter.value, c.chapterAfter) << c.what;
        EXPECT_EQ(d.lockStatus.value, c.lockStatus) << c.what;
        EXPECT_EQ(d.switchLock_t.value, c.switchLock) << c.what;
        if (c.lockStatus == 1) {
            EXPECT_EQ(d.unLockTime.value, c.secondsLeft) << c.what;
            EXPECT_EQ(d.unLockSaveTime.value, twelveHours) << c.what;
            // The start is stored so that start plus length gives the end. With 3600 seconds left
            // of 43200, the start lies 39600 seconds before now.
            EXPECT_EQ(d.unLockSaveServerTime.value + d.unLockSaveTime.value, serverTimeCount + c.secondsLeft)
                << c.what;
            EXPECT_EQ(save().getInteger(d.unLockTime), c.secondsLeft) << c.what;
        }
    }
}

TEST_F(SyncMergeTest, TheLoginReplyFillsGiftSlotsFreeItemsAndLimitedPurchases) {
    GameDataInfo& d = GAME_DATA_INFO;
    // Memory, save and reply name the same account, so the reply is merged into this player's data
    // and does not count as a change of account.
    d.account_t.value = "device-1";
    save().setString_Value(d.account_t, "device-1");
    // gifts is how many gift items the reply holds, limited how many purchases are kept, and
    // receipt whether gsNtfDataDone must be sent.
    struct Case {
        const char* what;
        int gifts;
        bool ticketFirst;
        std::size_t limited;
        bool receipt;
    };
    const Case cases[] = {
        {"no gift list leaves slots and free items alone", 0, false, 1, false},
        {"a short gift list fills its own slots", 2, false, 1, true},
        {"a long gift list fills every slot and ignores the rest", 7, false, 1, true},
        {"a free ticket first still gives the later items their free numbers", 1, true, 1, true},
    };
    for (const Case& c : cases) {
        sent.clear();
        // Marks every gift slot with the id 99 in column 1 before the reply. A slot the reply
        // leaves alone still reads 99 afterwards.
        for (std::int64_t slot = 1; slot <= count_limit_itemlist_gift_on_stage; ++slot) {
            save().setRowField(d.giftInfos_t.name, slot, 1, 99);
            save().setRowField(d.giftInfos_t.name, slot, 2, 1);
        }
        gsproto::LoginRsp rsp;
        rsp.set_server_time(static_cast<std::uint64_t>(serverTimeCount));
        auto* info = rsp.mutable_info();
        info->set_account("device-1");
        info->set_name("Tester");
        info->set_level(1);
        info->set_exp(0);
        // Three purchases go in, among them one with the count 0, and chargelist_t may keep only
        // one of them.
        for (const auto& [id, num] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{1, 0}}) {
            auto* charge = info->mutable_chargelist()->add_chargeitems();
            charge->set_id(static_cast<std::uint32_t>(id));
            charge->set_num(static_cast<std::uint32_t>(num));
        }
        // The gift message and its timestamp are in the reply even when gifts is 0. The receipt
        // therefore has to depend on the items in it and not on the message being there.
        auto* gift = info->mutable_extattri()->mutable_itemlist_gift();
        gift->set_timestamp(12345);
        for (int i = 0; i < c.gifts; ++i) {
            auto* g1 = gift->mutable_itemlist()->add_items();
            // The ids count up from 500, so slot 1 must hold 500 and slot 2 must hold 501.
            g1->set_id(static_cast<std::uint32_t>(500 + i));
            g1->set_num(1);
        }
        auto* free = info->mutable_extattri()->mutable_itemlist_dayfree()->mutable_itemlist();
        // The ticket is not one of the props. Put in front, it shows whether the loop over the
        // free items goes on to the prop behind it.
        if (c.ticketFirst) {
            auto* t = free->add_items();
            t->set_id(ticket_item_id);
            t->set_num(2);
        }
        auto* f = free->add_items();
        f->set_id(static_cast<std::uint32_t>(d.propInfos_t.value[0].propType));
        f->set_num(4);
        road().notifyLoginData(frame(rsp));

        EXPECT_EQ(d.chargelist_t.value.size(), c.limited) << c.what << ": only limited products bought";
        EXPECT_EQ(lastSent("gsNtfDataDone") != nullptr, c.receipt) << c.what;
        // With two gifts the slots 1 and 2 are filled and the later ones keep 99. With seven, the
        // slot limit decides and the surplus is ignored.
        const int filled = std::min(c.gifts, count_limit_itemlist_gift_on_stage);
        for (int slot = 1; slot <= count_limit_itemlist_gift_on_stage; ++slot) {
            const std::int64_t id = save().getRowField(d.giftInfos_t.name, slot, 1, -1);
            EXPECT_EQ(id, slot <= filled ? 500 + slot - 1 : 99) << c.what << ", slot " << slot;
        }
        // The free items count only together with a gift list. The case without gifts stands first
        // in the table, before another case has given this prop its 4 free uses.
        EXPECT_EQ(d.propInfos_t.value[0].freeNum, c.gifts > 0 ? 4 : 0) << c.what;
        if (c.ticketFirst) {
            EXPECT_EQ(save().getInteger(d.curTicket_freeNum_t), 2) << c.what;
        }
    }
}

// The endless reward pushes reach the reward state: today's best stage and claims, a new day clearing the
// claims, last week's award and rank with the map's refresh, and the automatic-award flag.
TEST_F(SyncMergeTest, EndlessRewardPushesReachTheRewardState) {
    int refreshes = 0;
    g.eventCenter->addEventListener(g_name_event_endlessReward_refreshUI,
                                    [&refreshes](const platform::Value&) { ++refreshes; });
    // The daily values run out an hour from now, so they are current while the first states are
    // read.
    const std::int64_t expiry = serverTimeCount + 3600;

    gserrproto::NotifyDailyMaxStageid best;
    best.set_dailymaxstageid(12);
    best.set_timestamp(static_cast<std::uint64_t>(expiry));
    road().eventLisNet_NotifyDailyMaxStageid_R(frame(best));
    gserrproto::DailyAwardStatus claims;
    auto* claimed = claims.add_dailyelmaward();
    // Level 2 is marked as claimed, which puts it at Completed while level 1 is merely reached.
    claimed->set_level(2);
    claimed->set_status(1);
    claimed->set_count(1);
    road().eventLisNet_NotifyDailyAwardStatus_R(frame(claims));
    // A best stage of 12 reaches level 1 but not level 4. Level 2 is reached too, but its claim
    // takes precedence.
    EXPECT_EQ(endRewLogic::getState(1), endRewLogic::Available);
    EXPECT_EQ(endRewLogic::getState(2), endRewLogic::Completed);
    EXPECT_EQ(endRewLogic::getState(4), endRewLogic::NotCompleted);

    // The next day's first best stage clears the claims of the day before.
    best.set_dailymaxstageid(7);
    // An expiry 86400 seconds later, one full day, is what tells this push from another result of
    // the same day.
    best.set_timestamp(static_cast<std::uint64_t>(expiry + 86400));
    road().eventLisNet_NotifyDailyMaxStageid_R(frame(best));
    // The best stage of 7 still reaches level 2, so without its claim it can be taken again, while
    // level 3 is out of reach.
    EXPECT_EQ(endRewLogic::getState(2), endRewLogic::Available);
    EXPECT_EQ(endRewLogic::getState(3), endRewLogic::NotCompleted);

    // The count is taken here because earlier pushes may have refreshed the map as well. Only a
    // rise after this point belongs to the weekly push.
    const int before = refreshes;
    gserrproto::EndlessLwAwardTagNotify week;
    week.set_lastweekrank(3);
    week.set_lastweekaward(2);
    road().eventLisNet_NotifyEndlessLwAwardTag_R(frame(week));
    // Index 0 is last week's award, apart from the daily levels that start at 1.
    EXPECT_EQ(endRewLogic::getState(0), endRewLogic::Available);
    EXPECT_EQ(GAME_DATA_INFO.endlessNativeRank.value, 3);
    EXPECT_GT(refreshes, before);

    gserrproto::EndlessLwAwardAutoGivenNotify given;
    given.set_autogiven(true);
    road().eventLisNet_NotifyEndlessLwAwardAutoGiven_R(frame(given));
    // The flag is read from the save, where the automatic award is stored as 1, so that it
    // outlasts the session.
    EXPECT_EQ(save().getInteger(GAME_DATA_INFO.endlessBeforeRewards), 1);
}

}  // namespace

// The rule of the login sync where the server's word would lose or double what the player has: props used
// and reported, the energy uploaded while the login's push is on its way, a chapter lock or the endless
// tickets changed on either side, a stage won after the upload went out; and the upload's task filler, the
// GM console's test stages and the friends' unlock report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "tests/unit/world/system/login/LoginFixture.h"
#include "world/system/PropLedger.h"
#include "world/system/login/LoginMa/LoginSyncHelpers.h"

namespace {

// One request caught on its way out. The key is an owned string because the sink receives a
// string_view, which must not be kept beyond the call.
struct Sent {
    std::string key;
    platform::Value fields;
};

// Catches what the sync code emits on two channels: requests land in `sent`, and the values of the
// start-game event land in `flags`. Tests call the road's send and callback methods directly, so a
// test decides the exact order in which uploads and server answers cross.
class SyncRulesTest : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        g.requestSink = [this](std::string_view key, const platform::Value& fields) {
            sent.push_back({std::string(key), fields});
        };
        g.eventCenter->addEventListener(g_name_event_startGame, [this](const platform::Value& e) {
            flags.push_back(e.get("value").asInt());
        });
        // The same role id that loginReply puts into its answer.
        GAME_DATA_INFO.roleid_t.value = 10001;
        g_connetNetStatus = true;
    }
    void TearDown() override {
        // The flag is a global, so it is put back here, or it would stay true for whatever test
        // runs next.
        g_connetNetStatus = false;
        LoginFixture::TearDown();
    }

    // The pointers lead into `sent`, so they hold only until the next request is recorded or the
    // list is cleared. Take what you need before triggering another send.
    std::vector<const Sent*> sentOf(const std::string& key) const {
        std::vector<const Sent*> out;
        for (const Sent& s : sent) {
            if (s.key == key) {
                out.push_back(&s);
            }
        }
        return out;
    }
    // Hands out a reference into the live prop list, so a test sees later changes made in place
    // through it. An unknown type fails the test but still returns the first prop, which needs a
    // list that is not empty.
    PropInfo& prop(std::int64_t type) {
        for (PropInfo& p : GAME_DATA_INFO.propInfos_t.value) {
            if (p.propType == type) {
                return p;
            }
        }
        ADD_FAILURE() << "no prop " << type;
        return GAME_DATA_INFO.propInfos_t.value.front();
    }
    // Spends one owned prop as the battle does (no free or given one left).
    void use(std::int64_t type) {
        // The owned sum falls by exactly what the use count rises, so sum plus pending uses stays
        // equal to the count before the uses.
        PropInfo& p = prop(type);
        --p.propSum;
        ++p.useCount;
        save().setSavePropInfosTable(std::vector<PropInfo>{p});
    }
    // The uses each report named, per report.
    std::vector<std::int64_t> reported(std::int64_t type) const {
        // One entry per matching item, in sending order. A report that leaves the prop out adds
        // nothing, so {2} after several report calls means the others did not name this prop.
        std::vector<std::int64_t> out;
        for (const Sent* s : sentOf("gsDeleteItem")) {
            for (const platform::Value& item : s->fields.get("itemlist").get("items").items()) {
                if (item.get("id").asInt() == type) {
                    out.push_back(item.get("num").asInt());
                }
            }
        }
        return out;
    }
    // `num` is the server's whole count of the prop, not a difference: after 2 of 10 are used and
    // taken, the server answers 8.
    static gsproto::NotifyItemList itemList(std::int64_t type, std::int64_t num) {
        gsproto::NotifyItemList push;
        auto* item = push.mutable_itemlist()->add_items();
        item->set_id(static_cast<std::uint32_t>(type));
        item->set_num(static_cast<std::uint32_t>(num));
        return push;
    }
    static gsproto::LoginRsp loginReply(std::int64_t type, std::int64_t num) {
        gsproto::LoginRsp rsp;
        rsp.set_server_time(static_cast<std::uint64_t>(serverTimeCount));
        auto* info = rsp.mutable_info();
        info->set_roleid(10001);
        auto* item = info->mutable_itemlist()->add_items();
        item->set_id(static_cast<std::uint32_t>(type));
        item->set_num(static_cast<std::uint32_t>(num));
        return rsp;
    }

    std::vector<Sent> sent;
    std::vector<int> flags;
};

constexpr std::int64_t kRainbow = 145;

// The sum must end as the server's count minus the uses it has not confirmed, and useCount as
// those unconfirmed uses. A use that was reported but not yet confirmed is remembered as carried,
// which keeps it out of the next report.
TEST_F(SyncRulesTest, APropUseStaysPendingUntilTheItemListAnswersTheReportThatCarriedIt) {
    struct Case {
        const char* what;
        // After 2 uses and their report: uses made before the answer, and the server's count in it.
        int usesBeforeAnswer;
        std::int64_t answered;
        std::int64_t propSum, useCount;
        std::vector<std::int64_t> reports;  // after a second report
    };
    // Each case starts from 10 with 2 used, so 8 held and 2 reported. In the second case a third
    // use gives 7 held; the answer 8 confirms two, leaving 8 - 1 = 7 and one use for the next
    // report. In the third the answer 10 confirms none, so 10 - 2 = 8 stay held, both uses stay
    // pending, and the next report must not name them again.
    const Case cases[] = {
        {"the answer confirms the reported uses", 0, 8, 8, 0, {2}},
        {"a use made after the report stays pending and is reported next", 1, 8, 7, 1, {2, 1}},
        {"a list that does not show the report taken yet keeps it carried", 0, 10, 8, 2, {2}},
    };
    for (const Case& c : cases) {
        sent.clear();
        PropInfo& p = prop(kRainbow);
        p.propSum = 10;
        p.useCount = 0;
        save().setSavePropInfosTable(std::vector<PropInfo>{p});
        // The carried mark outlives a case: the second one ends with a report still unanswered.
        // Without this reset the next case would start with uses already counted as reported.
        loginSync::setMark(propLedger::reportedKey(kRainbow), 0);
        use(kRainbow);
        use(kRainbow);
        road().sendServerPropItem();
        road().sendServerPropItem();  // a repeated report before the answer
        for (int i = 0; i < c.usesBeforeAnswer; ++i) {
            use(kRainbow);
        }
        road().notifyItemList_CallBack(frame(itemList(kRainbow, c.answered)));
        EXPECT_EQ(p.propSum, c.propSum) << c.what;
        EXPECT_EQ(p.useCount, c.useCount) << c.what;
        road().sendServerPropItem();
        EXPECT_EQ(reported(kRainbow), c.reports) << c.what << ": no use is reported twice";
    }
}

// A login reply settles a carried report for good, unlike an item list. With the server still at
// 10, an item list leaves the 2 uses carried and unsent, while a login reply makes them reportable
// again, since no answer can come over the old link.
TEST_F(SyncRulesTest, AReportLostWithItsLinkGoesOutAgainAfterTheNextLoginReply) {
    struct Case {
        const char* what;
        std::int64_t serverCount;  // in the login reply of the new link
        std::int64_t useCount, propSum;
        std::vector<std::int64_t> reports;
    };
    // Starting from 10 with 2 used, a reply of 10 shows that the report was not taken: 8 held, 2
    // pending, and a second report of 2. A reply of 8 equals 10 - 2, so the uses are settled and
    // nothing more is sent.
    const Case cases[] = {
        {"the server never got it: its uses are reported again", 10, 2, 8, {2, 2}},
        {"the server took it, its answer was lost: not reported again", 8, 0, 8, {2}},
    };
    for (const Case& c : cases) {
        sent.clear();
        PropInfo& p = prop(kRainbow);
        p.propSum = 10;
        p.useCount = 0;
        save().setSavePropInfosTable(std::vector<PropInfo>{p});
        loginSync::setMark(propLedger::reportedKey(kRainbow), 0);
        use(kRainbow);
        use(kRainbow);
        road().sendServerPropItem();  // the link drops before the item list comes
        road().notifyLoginData(frame(loginReply(kRainbow, c.serverCount)));
        EXPECT_EQ(p.useCount, c.useCount) << c.what;
        EXPECT_EQ(p.propSum, c.propSum) << c.what;
        road().sendServerPropItem();  // the login's upload
        EXPECT_EQ(reported(kRainbow), c.reports) << c.what;
    }
}

TEST_F(SyncRulesTest, TheLoginsEnergyPushDoesNotUndoTheUploadedEnergy) {
    GameDataInfo& d = GAME_DATA_INFO;
    // This status decides how the energy push is treated: with it set and an upload already sent,
    // the local 2 wins over the pushed 5; with it cleared below, the pushed 4 is taken.
    d.gsLoginStatus_t.value = true;
    d.curEnergy_t.value = 2;  // spent offline
    road().sendServerCurSpirit();
    gsproto::NotifySpirit push;
    push.set_spirit(5);  // left the server before the upload reached it
    road().notifySpirit_CallBack(frame(push));
    EXPECT_EQ(d.curEnergy_t.value, 2);
    EXPECT_EQ(save().getInteger(d.curEnergy_t), 2);
    EXPECT_EQ(flags, (std::vector<int>{3})) << "the gate step still counts";

    d.gsLoginStatus_t.value = false;
    push.set_spirit(4);  // a push during play (a GM change, bought energy) is taken
    road().notifySpirit_CallBack(frame(push));
    EXPECT_EQ(d.curEnergy_t.value, 4);
}

TEST_F(SyncRulesTest, TheChapterLockGoesUpOnlyWhenItChangedHereAndThenStands) {
    GameDataInfo& d = GAME_DATA_INFO;
    // `endsIn` counts from the clock at the moment of the call, so a negative value is a wait that
    // has already ended.
    const auto lockPush = [&](int chapter, bool lock, std::int64_t endsIn) {
        rankproto::SChapterLockState push;
        push.set_chapter_id(static_cast<std::uint32_t>(chapter));
        push.set_lock(lock);
        push.set_timestamp(static_cast<std::uint64_t>(serverTimeCount + endsIn));
        road().notifyRankSChapterLockState_CallBack(frame(push));
    };
    lockPush(2, true, 3600);  // the server's word: chapter 2 waits an hour
    sent.clear();
    d.gsLoginStatus_t.value = true;
    road().sendServerUnlockStageStatus();
    EXPECT_TRUE(sentOf("gsUpdateChapterLockState").empty()) << "nothing changed here: no upload";
    // No upload came before this push, so there is no local change to defend and the unlock is
    // taken.
    lockPush(2, false, 0);  // friends unlocked it on the server meanwhile
    EXPECT_EQ(d.lockStatus.value, 0) << "the server's change stands";

    // The wait of chapter 3 ran out offline; the login's push still says locked.
    lockPush(3, true, 3600);
    // Two hours pass over a wait of one hour, so the lock has run out by the clock although no
    // push has said so. That is the local change the next call must upload.
    serverTimeCount += 7200;
    sent.clear();
    road().sendServerUnlockStageStatus();
    ASSERT_EQ(sentOf("gsUpdateChapterLockState").size(), 1u);
    EXPECT_FALSE(sentOf("gsUpdateChapterLockState")[0]->fields.get("lock").asBool());
    // 3600 back from the moved clock is the same end time as in the first push for chapter 3, so
    // this is the server's old word repeated. Taking it would lock the chapter again after its
    // unlock went up.
    lockPush(3, true, -3600);
    EXPECT_EQ(d.lockStatus.value, 0) << "the uploaded unlock stands";
    EXPECT_EQ(flags.back(), 4);
}

// The change made here since the server's last word is added to the server's new count: 4 + (2 -
// 3) = 3, and 0 + (1 - 3) is held at 0. If the server's count already equals the local one, as
// with 2 and 2, the spending counts as taken and is not subtracted again. The result goes up when
// it differs from the server's count, and also when it is 0.
TEST_F(SyncRulesTest, TheTicketsGoUpOnlyWhenChangedHereAndTheServersCountStandsOtherwise) {
    GameDataInfo& d = GAME_DATA_INFO;
    const auto ticketState = [&](std::int64_t tickets) {
        gserrproto::SEndlessTicketState state;
        state.set_ticketnum(static_cast<std::uint32_t>(tickets));
        state.set_timestamp(static_cast<std::uint64_t>(serverTimeCount));
        road().notifyTicketInfo_CallBack(frame(state));
    };
    struct Case {
        const char* what;
        std::int64_t lastWord;  // the server's last word
        std::int64_t local;     // held here at the login
        std::int64_t server;    // the login reply's ticket item
        std::int64_t held;      // after the login's upload step
        // 0 is a real upload in two of the cases, so a negative number has to stand for none.
        std::int64_t uploaded;  // -1: no upload
    };
    const Case cases[] = {
        {"nothing changed here: the server's change stands, nothing goes up", 3, 3, 5, 5, -1},
        {"nothing changed anywhere: nothing goes up", 3, 3, 3, 3, -1},
        {"one spent here: kept and uploaded", 3, 2, 3, 2, 2},
        {"one spent here, its upload taken and the answer lost: nothing goes up again", 3, 2, 2, 2, -1},
        {"one bought elsewhere and one spent here: both count", 3, 2, 4, 3, 3},
        {"two spent here, the server took one away: not below 0", 3, 1, 0, 0, 0},
        {"none held: the server's count goes up again, for the helpers its answer names", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The order matters: the push sets the server's last word, and the local count is written
        // after it so that the difference reads as a change made here.
        ticketState(c.lastWord);
        save().setInteger_Value(d.curTicket_t, c.local);
        road().notifyLoginData(frame(loginReply(ticket_item_id, c.server)));
        // Cleared after the login reply, so the checks below see just what the ticket step itself
        // sends and signals.
        sent.clear();
        flags.clear();
        road().sendServerTicketInfo();
        EXPECT_EQ(d.curTicket_t.value, c.held) << c.what;
        EXPECT_EQ(save().getInteger(d.curTicket_t), c.held) << c.what;
        const auto uploads = sentOf("gsErrUpdateEndlessTicket");
        if (c.uploaded < 0) {
            EXPECT_TRUE(uploads.empty()) << c.what;
            EXPECT_EQ(flags, (std::vector<int>{8})) << c.what << ": the gate step closes without an answer";
        } else {
            ASSERT_EQ(uploads.size(), 1u) << c.what;
            EXPECT_EQ(uploads[0]->fields.get("curticketnum").asInt(), c.uploaded) << c.what;
            EXPECT_TRUE(flags.empty()) << c.what << ": the answer closes the gate step";
        }
    }
}

// The same reckoning as at login, applied to item lists. A list of 3 equals the last word, so the
// local 2 stays; a list of 4 adds one, giving 3. That still differs from the server's 4, so the
// spent ticket remains to be uploaded.
TEST_F(SyncRulesTest, AnItemListDuringPlayKeepsATicketSpentHereThatTheServerHasNotHeardOf) {
    GameDataInfo& d = GAME_DATA_INFO;
    gserrproto::SEndlessTicketState state;
    state.set_ticketnum(3);
    road().notifyTicketInfo_CallBack(frame(state));                      // the server's last word: 3
    save().setInteger_Value(d.curTicket_t, 2);                           // one spent in a run, not reported
    road().notifyItemList_CallBack(frame(itemList(ticket_item_id, 3)));  // the answer to a prop report
    EXPECT_EQ(d.curTicket_t.value, 2) << "the server's unchanged count does not give the ticket back";
    road().notifyItemList_CallBack(frame(itemList(ticket_item_id, 4)));  // a ticket bought
    EXPECT_EQ(d.curTicket_t.value, 3) << "the bought ticket and the spent one both count";
    EXPECT_EQ(save().getInteger(d.curTicket_t), 3);
    sent.clear();
    road().sendServerTicketInfo();
    ASSERT_EQ(sentOf("gsErrUpdateEndlessTicket").size(), 1u) << "the spent ticket still goes up";
    EXPECT_EQ(sentOf("gsErrUpdateEndlessTicket")[0]->fields.get("curticketnum").asInt(), 3);
}

TEST_F(SyncRulesTest, AStageWonAfterTheUploadStaysQueuedThroughItsReply) {
    GameDataInfo& d = GAME_DATA_INFO;
    d.stageScoresInfo_t.value.clear();
    for (std::int64_t s = 1; s <= 3; ++s) {
        d.stageScoresInfo_t.value.put({s, 6000, 1});
    }
    // Stage 3 is the one change waiting, so it is what the upload carries and what the reply may
    // remove from the queue.
    d.stageScoresInfo_t_Change.value = {{3, 6000, 1}};
    d.gVersion.value = 5;
    road().sendServerStageScore();
    // The win enters both the full list and the change queue after the upload. Emptying the whole
    // queue on the reply would lose it, as no request has carried it yet.
    d.stageScoresInfo_t.value.put({4, 7000, 1});
    d.stageScoresInfo_t_Change.value.push_back({4, 7000, 1});  // won while the reply is on its way
    gserrproto::NTFStageScoreRspEx reply;
    // The server counts without the new win: it names stage 4 as current, while stage 4 is already
    // won here. Taking that number as it stands would close stage 5.
    reply.set_currentstage(4);
    reply.set_totalstarcount(3);
    reply.set_curversion(6);
    reply.set_finish(1);
    road().notifyRankStageScore_CallBack(frame(reply));
    EXPECT_EQ(d.stageScoresInfo_t_Change.value, (std::vector<StageScoreEntry>{{4, 7000, 1}}));
    EXPECT_EQ(d.curMaxStage_t.value, 5) << "the stage after the queued win stays open";
    // Four stages with one star each are held here, yet 3 is expected: the reply's total is taken
    // as it is, without adding the queued win's star.
    EXPECT_EQ(d.starSum_t.value, 3) << "the server's star total";
    // The saved value is the length of the queue, so it must shrink along with it.
    EXPECT_EQ(save().getInteger(d.stageScoresInfo_t_Change_S), 1);
}

TEST_F(SyncRulesTest, TheTaskListEndsWithTheZeroTaskWheneverNoSquirrelTaskIsStored) {
    GAME_DATA_INFO.taskStatusList_t.value.clear();
    save().addFMUpdateSchedule(1, 2);  // a newcomer day with progress to send
    road().sendServerTask();
    // `at(0)` throws when no task request was sent, which fails the test instead of reading past
    // the end.
    const auto tasks = sentOf("gsNtfTasks").at(0)->fields.get("tasklist").get("tasks");
    ASSERT_EQ(tasks.size(), 2u) << "the newcomer day, then the filler";
    EXPECT_EQ(tasks.at(0).get("curschedule").asInt(), 2);
    // Every field of the filler is checked, whatever its name, so a field added to the task later
    // must be zero in it too.
    for (const auto& [field, value] : tasks.at(1).fields()) {
        EXPECT_EQ(value.asInt(), 0) << field;
    }
}

TEST_F(SyncRulesTest, TheTestStagesReplaceTheListsAndSetTheNextChaptersLock) {
    GameDataInfo& d = GAME_DATA_INFO;
    d.stageScoresInfo_t.value.clear();
    d.stageScoresInfo_t.value.put({1, 100, 1});
    // Old entries in both lists, with scores unlike the test ones. The later sizes of 15 show that
    // the lists were replaced and not appended to.
    d.stageScoresInfo_t_Change.value = {{1, 100, 1}, {2, 200, 1}};
    d.gVersion.value = 9;
    // The switch works for one upload: the send call consumes it, and the check after it makes
    // sure that a later upload is an ordinary one.
    IsTestStageLevel = true;
    TestInputStageLevel = 15;
    road().sendServerStageScore();
    EXPECT_FALSE(IsTestStageLevel);
    const auto scores = sentOf("gsErrNTFStageScore");
    ASSERT_EQ(scores.size(), 1u);
    // The held version 9 is not sent; the test stages go up with version 0.
    EXPECT_EQ(scores[0]->fields.get("curversion").asInt(), 0);
    const auto list = scores[0]->fields.get("stagescorelist").get("scores");
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(list.at(14).get("stageid").asInt(), 15);
    EXPECT_EQ(list.at(14).get("score").asInt(), 500000);
    // Stars are worked out from the stage and the score by the save code, so the expected value
    // comes from the same function instead of a fixed number.
    EXPECT_EQ(list.at(14).get("star").asInt(), save().getstarNum(15, 500000, 0));
    EXPECT_EQ(d.stageScoresInfo_t_Change.value.size(), 15u);
    EXPECT_EQ(save().getInteger(d.stageScoresInfo_t_S), 15);
    // Stage 16 opens chapter 2, with its wait.
    EXPECT_EQ(d.unLockChapter.value, 2);
    // The wait starts at the current clock and at its full length. The lock request, sent by the
    // same stage-score call, carries that length as its timestamp.
    EXPECT_EQ(d.unLockSaveServerTime.value, serverTimeCount);
    EXPECT_EQ(d.unLockSaveTime.value, d.unLockTime.value);
    EXPECT_EQ(save().getInteger(d.unLockChapter), 2);
    const auto locks = sentOf("gsUpdateChapterLockState");
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0]->fields.get("lock_chapter_id").asInt(), 2);
    EXPECT_EQ(locks[0]->fields.get("timestamp").asInt(), d.unLockTime.value);
}

TEST_F(SyncRulesTest, FriendsUnlockingTheChapterIsReportedToAnalyticsOnce) {
    std::vector<std::string> lines;
    // The analytics event is observed through its log line. The sink holds a reference to the
    // local `lines`, so the previous sink must be back before this function ends; the EXPECT
    // checks do not leave early, so the restoring line is reached.
    const auto previous =
        platform::setLogSink([&](platform::LogLevel, std::string_view text) { lines.emplace_back(text); });
    // Two unlock pushes for the same chapter that differ in their behavior value alone; together
    // they must yield a single friends' unlock line.
    for (const int behavior : {1, 0}) {
        rankproto::SChapterLockState push;
        push.set_chapter_id(3);
        push.set_lock(false);
        push.set_behavior(static_cast<std::uint32_t>(behavior));
        road().notifyRankSChapterLockState_CallBack(frame(push));
    }
    platform::setLogSink(previous);
    int events = 0;
    for (const std::string& line : lines) {
        // The comparison adds 1 for a line that contains the text and 0 otherwise. The text
        // includes chapter number 3, so an event for another chapter would not count.
        events +=
            line.find("analytics: event unlock_chapter 章节3解锁方式=好友帮助解锁") != std::string::npos;
    }
    EXPECT_EQ(events, 1);
}

}  // namespace

// The stage store: reading the stage list with its gap rule, merging the change list, star counts, and the
// queue of stage logs kept while offline with its replay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/world/utils/SaveFixture.h"

namespace {

class userDefaultDataStageTest : public SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // Every stage asks 100, 200 and 300 points for its three stars; stage 99 is not in the table.
        save_->setStarThresholds([](std::int64_t stageid) -> std::optional<StarThresholds> {
            if (stageid == 99) {
                return std::nullopt;
            }
            return StarThresholds{100, 200, 300};
        });
    }

    // Writes a stage entry as an earlier run would have left it.
    void seedStage(std::int64_t place, std::int64_t stageid, std::int64_t score, std::int64_t star) {
        // The place is the number in the key and the stage id is the value kept under it. They
        // differ only where a test wants a misplaced entry: place 2 with stage 3 stores 3 under
        // stageScoresInfo_2_stageid.
        seed(formatKey("stageScoresInfo_%d_%s", {place, "stageid"}), stageid);
        seed(formatKey("stageScoresInfo_%d_%s", {place, "score"}), score);
        seed(formatKey("stageScoresInfo_%d_%s", {place, "star"}), star);
    }
    // The count is passed apart from the entries, so a test can store one that does not match
    // them, such as 5 for four entries.
    void seedStages(std::initializer_list<StageScoreEntry> entries, std::int64_t count) {
        for (const StageScoreEntry& entry : entries) {
            seedStage(entry.stageid, entry.stageid, entry.score, entry.star);
        }
        seed("stageScoresInfo_t_S", count);
    }
    // Returns the ids in the order in which the list yields them, and checks on the way that each
    // entry carries the id it is filed under.
    std::vector<std::int64_t> stageIds() const {
        std::vector<std::int64_t> ids;
        for (const auto& [stageid, entry] : data_.stageScoresInfo_t.value) {
            EXPECT_EQ(entry.stageid, stageid);
            ids.push_back(stageid);
        }
        return ids;
    }
};

TEST_F(userDefaultDataStageTest, ReadTakesStagesUpToTheFirstMissingOne) {
    // Stage 3 is missing, so 4 and 5 are not read although they are stored and the count covers
    // them.
    seedStages({{1, 150, 1}, {2, 250, 2}, {4, 400, 3}, {5, 500, 3}}, 5);
    save_->readStageScoresInfo();
    EXPECT_EQ(stageIds(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(data_.stageScoresInfo_t_S.value, 5) << "the record keeps the stored count";
}

TEST_F(userDefaultDataStageTest, ReadSkipsAnEntryStoredUnderAnotherStage) {
    seedStages({{1, 150, 1}}, 3);
    // Place 2 holds stage 3 and is not taken, which leaves stage 2 missing. By the gap rule the
    // entry at place 3 is then left out too, though its key and id agree.
    seedStage(2, 3, 300, 3);
    seedStage(3, 3, 300, 3);
    save_->readStageScoresInfo();
    EXPECT_EQ(stageIds(), (std::vector<std::int64_t>{1}));
}

TEST_F(userDefaultDataStageTest, StarsAreComputedOnlyWhenNoneAreStored) {
    struct Case {
        std::int64_t stageid;
        std::int64_t score;
        std::int64_t star;
        std::int64_t expected;
    };
    // A threshold counts as reached when the score equals it: 200 gives two stars and 300 gives
    // three, while 99 gives none. Two stored stars stay two even at 10 points, and stage 99,
    // without thresholds, gets none for 5000.
    const Case cases[] = {
        {1, 120, 0, 1}, {1, 300, 0, 3}, {1, 99, 0, 0}, {1, 200, 0, 2}, {1, 10, 2, 2}, {99, 5000, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(save_->getstarNum(c.stageid, c.score, c.star), c.expected) << c.stageid << " " << c.score;
    }
    // The same rule seen through a read: 120 points stored with 0 stars come out with one.
    seedStages({{1, 120, 0}}, 1);
    save_->readStageScoresInfo();
    EXPECT_EQ(data_.stageScoresInfo_t.value.find(1)->star, 1);
}

TEST_F(userDefaultDataStageTest, HigherScoreFromTheChangeListBringsItsStars) {
    seedStages({{1, 100, 1}, {2, 100, 1}, {3, 100, 1}, {4, 150, 1}}, 4);
    // Stage 4 rises from 150 to 310. Its change entry carries no stars, so they are computed, and
    // 310 passes all three thresholds. Stage 2 offers 90 against a stored 100 and is left as it
    // is.
    data_.stageScoresInfo_t_Change.value = {{4, 310, 0}, {2, 90, 0}};
    save_->readStageScoresInfo();
    const StageScoreEntry* four = data_.stageScoresInfo_t.value.find(4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(*four, (StageScoreEntry{4, 310, 3}));
    EXPECT_EQ(storedInt("stageScoresInfo_4_score"), 310) << "written at once";
    EXPECT_EQ(storedInt("stageScoresInfo_4_star"), 3);
    EXPECT_EQ(*data_.stageScoresInfo_t.value.find(2), (StageScoreEntry{2, 100, 1}))
        << "a lower score changes nothing";
}

TEST_F(userDefaultDataStageTest, HigherScoreNeverLowersTheStars) {
    seedStages({{1, 100, 3}}, 1);
    // Score and stars are merged separately: the score goes from 100 to 150, but the three stars
    // kept are more than the one offered and stay.
    data_.stageScoresInfo_t_Change.value = {{1, 150, 1}};
    save_->readStageScoresInfo();
    EXPECT_EQ(*data_.stageScoresInfo_t.value.find(1), (StageScoreEntry{1, 150, 3}));
}

TEST_F(userDefaultDataStageTest, MissingStageGoesToItsOwnPlace) {
    seedStages({{1, 100, 1}, {2, 100, 1}, {3, 100, 1}}, 3);
    // The gap rule does not bind the change list: stage 7 is added although 5 and 6 are missing.
    // Its 250 points give two stars, and the 120 of stage 4 give one.
    data_.stageScoresInfo_t_Change.value = {{7, 250, 0}, {4, 120, 0}, {0, 1, 0}};
    save_->readStageScoresInfo();
    EXPECT_EQ(stageIds(), (std::vector<std::int64_t>{1, 2, 3, 4, 7}));
    EXPECT_EQ(*data_.stageScoresInfo_t.value.find(7), (StageScoreEntry{7, 250, 2}));
    EXPECT_EQ(data_.stageScoresInfo_t_Change.value[0].star, 2) << "the change entry takes the computed stars";
    EXPECT_EQ(storedInt("stageScoresInfo_7_stageid"), 7);
    EXPECT_EQ(storedInt("stageScoresInfo_4_score"), 120);
    EXPECT_FALSE(stored("stageScoresInfo_0_stageid")) << "the placeholder stage 0 is no stage";
}

TEST_F(userDefaultDataStageTest, StageStillInTheChangeListComesBackAfterAGap) {
    seedStages({{1, 100, 1}, {2, 100, 1}, {4, 100, 1}}, 4);
    // The gap at 3 keeps stage 4 out of the read, and its change entry puts it back even with a
    // score no higher than the stored one.
    data_.stageScoresInfo_t_Change.value = {{4, 100, 1}};
    save_->readStageScoresInfo();
    EXPECT_EQ(stageIds(), (std::vector<std::int64_t>{1, 2, 4}));
    EXPECT_EQ(data_.stageScoresInfo_t.value.find(3), nullptr);
}

TEST_F(userDefaultDataStageTest, WholeListWriteSumsTheStars) {
    StageScoreList& stages = data_.stageScoresInfo_t.value;
    stages.put({1, 300, 3});
    stages.put({2, 200, 2});
    stages.put({3, 50, 0});
    save_->writeStageScoresInfo();
    // The sum is taken from the list at the time of writing: 3 + 2 + 0.
    EXPECT_EQ(data_.starSum_t.value, 5);
    EXPECT_EQ(storedInt("stageScoresInfo_t_S"), 3);
    // Reopening makes the following read come from storage and not from the list filled above.
    reopen();
    save_->readStageScoresInfo();
    EXPECT_EQ(data_.stageScoresInfo_t.value.size(), 3u);
    EXPECT_EQ(*data_.stageScoresInfo_t.value.find(2), (StageScoreEntry{2, 200, 2}));
}

TEST_F(userDefaultDataStageTest, ChangeListRoundTripsInPlayOrder) {
    // Stage 5 stands before stage 3 on purpose: the keys number the entries from 1 in list order,
    // so Change1 holds stage 5, and sorting by stage would fail the test.
    data_.stageScoresInfo_t_Change.value = {{5, 500, 2}, {3, 300, 1}};
    save_->saveChangeStageDataInfo();
    save_->writeBeforeBattle();
    EXPECT_EQ(storedInt("stageScoresInfo_t_Change_S"), 2);
    EXPECT_EQ(storedInt("stageScoresInfo_t_Change1_stageid"), 5);
    reopen();
    save_->readUserDefault();
    EXPECT_EQ(data_.stageScoresInfo_t_Change.value, (std::vector<StageScoreEntry>{{5, 500, 2}, {3, 300, 1}}));
}

TEST_F(userDefaultDataStageTest, StageResetEmptiesBothListsAndCounts) {
    data_.stageScoresInfo_t.value.put({1, 100, 1});
    data_.stageScoresInfo_t_Change.value = {{1, 100, 1}};
    // Stores a change count of 1 first, so that the 0 read below is the work of the reset.
    save_->saveChangeStageDataInfo();
    save_->initStageUserDefault();
    EXPECT_TRUE(data_.stageScoresInfo_t.value.empty());
    EXPECT_TRUE(data_.stageScoresInfo_t_Change.value.empty());
    EXPECT_EQ(storedInt("stageScoresInfo_t_Change_S"), 0);
    EXPECT_EQ(storedInt("stageScoresInfo_t_S"), 0);
}

// ---- Stage logs ----

// A link that the test switches, and the requests handed to it.
struct FakeLink {
    // The function from state() reads this at each call, so a change made in the middle of a
    // replay is seen at the next query.
    bool up = true;
    std::vector<platform::Value> sent;
    // Runs after the message has been recorded, so the size of sent already includes the message
    // being handed over.
    std::function<void(FakeLink&)> duringSend;

    // The returned function holds a pointer to this link, as does the one from state(); the link
    // must outlive both.
    userDefaultData::StageLogSender sender() {
        return [this](const platform::Value& message) {
            sent.push_back(message);
            if (duringSend) {
                duringSend(*this);
            }
        };
    }
    userDefaultData::LinkState state() {
        return [this] { return up; };
    }
    std::vector<std::int64_t> sentStages() const {
        std::vector<std::int64_t> stages;
        for (const platform::Value& message : sent) {
            stages.push_back(message["stageid"].asInt());
        }
        return stages;
    }
};

// Derives score and times from the stage number, so that a sent message can be traced to its log:
// stage 3 gives 300 points and the times 1003 and 1103.
StageLog logOf(std::string roleid, std::int64_t stageid, std::vector<StageLogItem> items = {}) {
    return StageLog{std::move(roleid), stageid, stageid * 100, 1000 + stageid, 1100 + stageid, 1, 3,
                    std::move(items)};
}

class userDefaultDataStageLogTest : public SaveFixture {
  protected:
    std::int64_t storedCount() const { return storedInt(data_.stageLogInfo.nameN); }
    FakeLink link_;
};

TEST_F(userDefaultDataStageLogTest, OfflineLogsAreSentOldestFirstAndLeaveTheQueue) {
    // The stages are queued out of numeric order, so the order of sending can only match if it
    // follows the queue.
    for (std::int64_t stage : {3, 1, 2}) {
        save_->setStageLogInfo(logOf("7", stage));
    }
    EXPECT_EQ(storedCount(), 3);
    // The log keeps its role as text and the player's role is a number; "7" and 7 must be taken as
    // the same role.
    data_.roleid_t.value = 7;
    EXPECT_EQ(save_->getAndSendStageLogInfo(link_.sender(), link_.state()), 3u);
    EXPECT_EQ(link_.sentStages(), (std::vector<std::int64_t>{3, 1, 2}));
    EXPECT_EQ(link_.sent[0]["roleid"].asText(), "7");
    EXPECT_EQ(link_.sent[0]["scores"].asInt(), 300);
    EXPECT_EQ(link_.sent[0]["begintime_"].asInt(), 1003);
    EXPECT_EQ(link_.sent[0]["lastball"].asInt(), 3);
    EXPECT_EQ(storedCount(), 0);
    // The count in memory has to fall along with the stored one.
    EXPECT_EQ(data_.stageLogInfo.num, 0);
}

TEST_F(userDefaultDataStageLogTest, LogsOfAnEarlierRunAreKeptWhenMoreAreAdded) {
    save_->setStageLogInfo(logOf("7", 1));
    save_->setStageLogInfo(logOf("7", 2));
    reopen();
    // The third log must go behind the two already stored; starting again at the first place would
    // overwrite one of them.
    save_->setStageLogInfo(logOf("7", 3));
    std::vector<std::int64_t> stages;
    for (const StageLog& log : save_->storedStageLogs()) {
        stages.push_back(log.stageid);
    }
    EXPECT_EQ(stages, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(userDefaultDataStageLogTest, ItemCountsGoOutAboveZeroOrAsThePlaceholder) {
    // Item 145 has a count of 0 and is left out, while 146 and 161 go out with theirs.
    save_->setStageLogInfo(logOf("7", 1, {{145, 0}, {146, 2}, {161, 1}}));
    // With all counts at 0 the message does not carry an empty list but the single entry of item
    // 145 with 0.
    save_->setStageLogInfo(logOf("7", 2, {{145, 0}, {146, 0}}));
    data_.roleid_t.value = 7;
    save_->getAndSendStageLogInfo(link_.sender(), link_.state());
    ASSERT_EQ(link_.sent.size(), 2u);
    const platform::Value first = platform::Value::list({platform::Value::record({{"id", 146}, {"num", 2}}),
                                                         platform::Value::record({{"id", 161}, {"num", 1}})});
    EXPECT_EQ(link_.sent[0]["itemlist"]["items"], first);
    const platform::Value placeholder =
        platform::Value::list({platform::Value::record({{"id", 145}, {"num", 0}})});
    EXPECT_EQ(link_.sent[1]["itemlist"]["items"], placeholder);
}

TEST_F(userDefaultDataStageLogTest, ANewLogNeverInheritsTheCountsOfAnOldOneAtItsPlace) {
    save_->setStageLogInfo(logOf("7", 1, {{147, 4}}));
    data_.roleid_t.value = 7;
    save_->getAndSendStageLogInfo(link_.sender(), link_.state());
    // The replay has emptied the queue, so this log takes the place of the sent one. The 4 of item
    // 147 must not turn up in it.
    save_->setStageLogInfo(logOf("7", 2));
    const std::vector<StageLog> logs = save_->storedStageLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(logs[0].itemlist.empty());
}

TEST_F(userDefaultDataStageLogTest, LogsAreSentOnlyUnderTheRoleTheyWereMadeUnder) {
    save_->setStageLogInfo(logOf("7", 1));
    save_->setStageLogInfo(logOf("8", 2));
    save_->setStageLogInfo(logOf("0", 3));
    save_->setStageLogInfo(logOf("7", 4));

    data_.roleid_t.value = 7;
    // Only logs handed over are counted: the one with role "0" is dropped from the queue without
    // adding to the result.
    EXPECT_EQ(save_->getAndSendStageLogInfo(link_.sender(), link_.state()), 2u);
    EXPECT_EQ(link_.sentStages(), (std::vector<std::int64_t>{1, 4}));
    ASSERT_EQ(storedCount(), 1) << "the other role's log waits; the log made without a role is dropped";
    EXPECT_EQ(save_->storedStageLogs()[0].roleid, "8");

    // Empties the record, so that the checks below see the second replay alone.
    link_.sent.clear();
    data_.roleid_t.value = 8;
    EXPECT_EQ(save_->getAndSendStageLogInfo(link_.sender(), link_.state()), 1u);
    EXPECT_EQ(link_.sentStages(), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(link_.sent[0]["roleid"].asText(), "8");
    EXPECT_EQ(storedCount(), 0);
}

TEST_F(userDefaultDataStageLogTest, NothingIsSentWithoutARole) {
    // Log and player both have role 0, yet equal roles are not enough to send. The log also stays
    // queued, whereas a replay under a real role drops it.
    save_->setStageLogInfo(logOf("0", 1));
    data_.roleid_t.value = 0;
    EXPECT_EQ(save_->getAndSendStageLogInfo(link_.sender(), link_.state()), 0u);
    EXPECT_TRUE(link_.sent.empty());
    EXPECT_EQ(storedCount(), 1);
}

TEST_F(userDefaultDataStageLogTest, LogsStayWhileTheLinkIsDown) {
    save_->setStageLogInfo(logOf("7", 1));
    save_->setStageLogInfo(logOf("7", 2));
    data_.roleid_t.value = 7;
    // The link is down before the replay begins, so not even the first log is handed over.
    link_.up = false;
    EXPECT_EQ(save_->getAndSendStageLogInfo(link_.sender(), link_.state()), 0u);
    EXPECT_TRUE(link_.sent.empty());
    EXPECT_EQ(storedCount(), 2);
}

TEST_F(userDefaultDataStageLogTest, ALogHandedOverAsTheLinkDropsStaysQueuedInOrder) {
    for (std::int64_t stage : {1, 2, 3}) {
        save_->setStageLogInfo(logOf("7", stage));
    }
    data_.roleid_t.value = 7;
    // The link stays up after the first message, when one is recorded, and drops during the
    // second. Stage 2 has then reached the sender but is not counted and stays queued before stage
    // 3.
    link_.duringSend = [](FakeLink& link) { link.up = link.sent.size() < 2; };
    EXPECT_EQ(save_->getAndSendStageLogInfo(link_.sender(), link_.state()), 1u);
    EXPECT_EQ(link_.sentStages(), (std::vector<std::int64_t>{1, 2}));

    std::vector<std::int64_t> left;
    for (const StageLog& log : save_->storedStageLogs()) {
        left.push_back(log.stageid);
    }
    EXPECT_EQ(left, (std::vector<std::int64_t>{2, 3}));

    // A fresh link is up again, has no hook to bring it down and an empty record. Stage 2 is
    // handed over once more, so a log may reach the sender twice but is not lost.
    link_ = FakeLink{};
    reopen();
    // The role has to be set again after reopening, since logs go out only under a matching one.
    data_.roleid_t.value = 7;
    EXPECT_EQ(save_->getAndSendStageLogInfo(link_.sender(), link_.state()), 2u);
    EXPECT_EQ(link_.sentStages(), (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(link_.sent[1]["endtime_"].asInt(), 1103);
}

}  // namespace

/*
 * Checks the endless mode messages: runs and scores, award claims, tickets with their refill
 * countdown, daily and weekly state, and unlimited energy. Requests are compared field by field
 * through expectBuilt. Replies and pushes are filled in, read into plain structs, and then asked
 * for decisions, so the tests cover both the stored numbers and the rules drawn from them. Times
 * are passed in as arguments, which keeps the results independent of the clock.
 */
#include "world/protocol/protoData/EndlessMessages.h"

#include <gtest/gtest.h>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

namespace {

// Shared by the four ticket rows below, which differ only in ticket count and countdown start.
Value ticketFields(int tickets, std::uint64_t start) {
    return Value::record({{"roleid", "42"}, {"curticketnum", tickets}, {"timestamp", start}});
}

// Takes the repeated field itself, since the three award replies hold their items in differently
// named places. Add returns a pointer to an element the field owns, so it must not be deleted.
void addItem(google::protobuf::RepeatedPtrField<immortaldb::Item>& items, std::uint32_t id,
             std::uint32_t num) {
    auto* i = items.Add();
    i->set_id(id);
    i->set_num(num);
}

}  // namespace

// The stage is sent differently by the two score builders. After a run, stage 7 is sent as 6, and
// 0 stays 0 instead of wrapping below zero; at login the stored 9 goes out unchanged. At login the
// ticket count picks the countdown start: with a ticket it is the current time, without one it is
// the stored start.
TEST(EndlessMessagesTest, RequestsCarryEveryField) {
    protoDataTest::expectBuilt({
        {"revive: row 500 plus the fail count", buyReviveReq(2), "gsErrBuyRevive",
         Value::record({{"id", 502}})},
        {"run ended on endless stage 7", setElmScoreAfterRun(42, 9000, 7), "gsErrElmScore",
         Value::record({{"score", 9000}, {"roleid", "42"}, {"stageid", 6}})},
        {"run ended before a stage", setElmScoreAfterRun(42, 0, 0), "gsErrElmScore",
         Value::record({{"score", 0}, {"roleid", "42"}, {"stageid", 0}})},
        {"the day's best at login", setElmScoreAtLogin(42, 12000, 9), "gsErrElmScore",
         Value::record({{"score", 12000}, {"roleid", "42"}, {"stageid", 9}})},
        {"a daily box", getDailyElmAwardsReq(3), "gsErrDailyElmAwards", Value::record({{"level", 3}})},
        {"last week's award", getEndlessWeekAwardReq(3), "gsErrEndlessWeekAward",
         Value::record({{"level", 3}})},
        {"the last ticket used", lastTicketUsed(42, 1700000000), "gsErrUpdateEndlessTicket",
         ticketFields(0, 1700000000)},
        {"the refill ended", ticketRefilled(42), "gsErrUpdateEndlessTicket", ticketFields(1, 0)},
        {"login with a ticket: the countdown start is now", ticketStateAtLogin(42, 1, 1600000000, 1700000000),
         "gsErrUpdateEndlessTicket", ticketFields(1, 1700000000)},
        {"login without a ticket: the stored start", ticketStateAtLogin(42, 0, 1600000000, 1700000000),
         "gsErrUpdateEndlessTicket", ticketFields(0, 1600000000)},
        {"first award", getFirstAwardReq(), "gsErrGetFirstAward", Value::record()},
    });
}

// A daily box needs claimed() because its level is present even when the award is empty. The
// weekly and first awards are read straight into an item list, so there an empty list carries the
// same meaning.
TEST(EndlessMessagesTest, AwardRepliesClaimOnlyWithItems) {
    gserrproto::GetDailyElmAwardsRsp box;
    box.set_level(2);
    EXPECT_FALSE(readGetDailyElmAwardsRsp(box).claimed()) << "an empty award leaves the box claimable";
    addItem(*box.mutable_award(), 2001, 20);
    const DailyBoxAward read = readGetDailyElmAwardsRsp(box);
    EXPECT_TRUE(read.claimed());
    EXPECT_EQ(read.box, 2u);
    EXPECT_EQ(read.items, (std::vector<Item>{{2001, 20}}));

    gserrproto::GetEndlessWeekAwardRsp week;
    EXPECT_TRUE(readGetEndlessWeekAwardRsp(week).empty());
    addItem(*week.mutable_awards(), 145, 2);
    EXPECT_EQ(readGetEndlessWeekAwardRsp(week), (std::vector<Item>{{145, 2}}));

    gserrproto::GetFirstAwardRsp first;
    EXPECT_TRUE(readGetFirstAwardRsp(first).empty());
    addItem(*first.mutable_itemlist()->mutable_items(), 2006, 1);
    EXPECT_EQ(readGetFirstAwardRsp(first), (std::vector<Item>{{2006, 1}}));
}

TEST(EndlessMessagesTest, TheScoreReplyGivesTheServersBest) {
    gserrproto::SetElmScoreRsp reply;
    reply.set_maxelmscore(15000);
    reply.set_maxstageid(11);
    const ElmScoreReply read = readSetElmScoreRsp(reply);
    EXPECT_EQ(read.maxScore, 15000u);
    EXPECT_EQ(read.maxStage, 11u);
    // Not set in the reply yet, so the flag must read as false.
    EXPECT_FALSE(read.firstAwardDue);
    reply.set_firstawardflag(true);
    EXPECT_TRUE(readSetElmScoreRsp(reply).firstAwardDue);
}

TEST(EndlessMessagesTest, DailyStateKeepsOnlyKnownBoxes) {
    gserrproto::DailyAwardStatus push;
    // With 3 boxes, levels 0 and 4 are out of range and dropped. A count of 0 does not drop a row,
    // so {3, 0} stays.
    for (const auto& [level, count] :
         std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 1}, {0, 1}, {3, 0}, {4, 2}}) {
        auto* award = push.add_dailyelmaward();
        award->set_level(level);
        award->set_count(count);
        // The status is filled in to show that it has no effect on the result.
        award->set_status(7);
    }
    EXPECT_EQ(readDailyAwardStatus(push, 3), (std::vector<DailyBoxState>{{1, 1}, {3, 0}}));

    gserrproto::NotifyDailyMaxStageid day;
    day.set_dailymaxstageid(8);
    EXPECT_EQ(readNotifyDailyMaxStageid(day), (DailyMaxStage{8, 0})) << "without timestamp the day ends at 0";
    day.set_timestamp(1700086400);
    EXPECT_EQ(readNotifyDailyMaxStageid(day), (DailyMaxStage{8, 1700086400}));

    // Called on the new state with the stored one as argument. Only a changed end time clears the
    // claims; a stage going from 3 to 8 under the same end time does not. A stored {0, 0} also
    // differs in time but is exempt.
    const DailyMaxStage next = readNotifyDailyMaxStageid(day);
    EXPECT_FALSE(next.clearsClaimsOf({8, 1700086400})) << "the same pair changes nothing";
    EXPECT_FALSE(next.clearsClaimsOf({3, 1700086400})) << "a better stage on the same day keeps the claims";
    EXPECT_TRUE(next.clearsClaimsOf({8, 1700000000})) << "a new day clears them";
    EXPECT_FALSE(next.clearsClaimsOf({0, 0})) << "nothing stored, nothing to clear";
}

TEST(EndlessMessagesTest, LastWeeksAwardStateFollowsItsSign) {
    // A positive award is the level that can be claimed, a negative one means it was already
    // claimed, and 0 or an unset field means there is none. claimLevel has a value only in the
    // first case, so state and level cannot disagree.
    struct Case {
        std::optional<std::int32_t> award;
        WeekAwardTag::State state;
        std::optional<std::uint32_t> level;
    };
    const std::vector<Case> cases = {
        {3, WeekAwardTag::State::Claimable, 3},
        {1, WeekAwardTag::State::Claimable, 1},
        {0, WeekAwardTag::State::None, std::nullopt},
        {-1, WeekAwardTag::State::Claimed, std::nullopt},
        {std::nullopt, WeekAwardTag::State::None, std::nullopt},
    };
    for (const Case& c : cases) {
        gserrproto::EndlessLwAwardTagNotify push;
        push.set_lastweekrank(12);
        if (c.award) {
            push.set_lastweekaward(*c.award);
        }
        const WeekAwardTag tag = readEndlessLwAwardTagNotify(push);
        EXPECT_EQ(tag.lastWeekRank, 12u);
        // The -99 is only a label in the failure output for a row without an award.
        EXPECT_EQ(tag.state(), c.state) << c.award.value_or(-99);
        EXPECT_EQ(tag.claimLevel(), c.level) << c.award.value_or(-99);
    }
    gserrproto::EndlessLwAwardAutoGivenNotify given;
    EXPECT_FALSE(readEndlessLwAwardAutoGivenNotify(given));
    given.set_autogiven(true);
    EXPECT_TRUE(readEndlessLwAwardAutoGivenNotify(given));
}

// Two helpers leave the reply's own ticket count and start in force. The third replaces both: one
// ticket, and a countdown start of 0.
TEST(EndlessMessagesTest, ThreeHelpingFriendsGiveOneTicketAndNoCountdown) {
    gserrproto::SEndlessTicketState reply;
    reply.set_ticketnum(0);
    reply.set_timestamp(1700000000);
    for (const char* id : {"7", "8"}) {
        reply.add_rolelist()->set_roleid(id);
    }
    TicketState read = readSEndlessTicketState(reply);
    EXPECT_FALSE(read.unlockedByFriends());
    EXPECT_EQ(read.tickets(), 0u);
    EXPECT_EQ(read.countdownStart(), 1700000000u);

    reply.add_rolelist()->set_roleid("9");
    read = readSEndlessTicketState(reply);
    EXPECT_TRUE(read.unlockedByFriends());
    EXPECT_EQ(read.tickets(), 1u) << "also when ticketnum is 0";
    EXPECT_EQ(read.countdownStart(), 0u);
    EXPECT_EQ(read.helpers.size(), 3u);
    // Only 100 of 10800 seconds have passed, so the stored start would still give 10700; the help
    // from friends has to be checked first.
    EXPECT_EQ(read.waitLeft(1700000100, 10800), 0) << "no countdown with friends' help";
}

// The wait is the refill length minus the time since the start, held between 0 and that length.
// After 3600 seconds, 7200 are left; after 20000, none. A start 9000 seconds ahead of now would
// give 19800 and is cut to 10800. A start of 0 gives no wait.
TEST(EndlessMessagesTest, TheTicketWaitIsCutToTheRefillLength) {
    struct Case {
        std::uint64_t start;
        std::uint64_t now;
        std::int64_t left;
    };
    for (const Case& c : std::vector<Case>{{1700000000, 1700000000, 10800},
                                           {1700000000, 1700003600, 7200},
                                           {1700000000, 1700020000, 0},
                                           {1700009000, 1700000000, 10800},
                                           {0, 1700000000, 0}}) {
        gserrproto::SEndlessTicketState reply;
        reply.set_timestamp(c.start);
        EXPECT_EQ(readSEndlessTicketState(reply).waitLeft(c.now, 10800), c.left)
            << c.start << " at " << c.now;
    }
}

// The count is compared with exactly 1, so 2 does not unlock although it is not zero.
TEST(EndlessMessagesTest, OnlyTicketOneUnlocksATicket) {
    for (const auto& [num, unlocks] :
         std::vector<std::pair<std::uint32_t, bool>>{{0, false}, {1, true}, {2, false}}) {
        gserrproto::EndlessTicketUnlockNtf push;
        push.set_ticketnum(num);
        EXPECT_EQ(readEndlessTicketUnlockNtf(push), unlocks) << num;
    }
}

// A nonzero end time alone makes the energy active, without comparing it to the current time.
// Reporting needs that and a flag of exactly 1: flag 1 with end 0 reports nothing, and flag 2 with
// a valid end is active but silent.
TEST(EndlessMessagesTest, UnlimitedEnergyStartsEndsAndReportsAfterAPurchase) {
    struct Case {
        std::uint32_t end;
        std::uint32_t flag;
        bool active;
        bool reports;
    };
    for (const Case& c : std::vector<Case>{{1700007200, 0, true, false},
                                           {1700007200, 1, true, true},
                                           {0, 1, false, false},
                                           {1700007200, 2, true, false}}) {
        gserrproto::NotifyElSpiritTime push;
        push.set_elspiritstamp(c.end);
        push.set_flag(c.flag);
        const UnlimitedEnergy read = readNotifyElSpiritTime(push);
        EXPECT_EQ(read.endTime, c.end);
        EXPECT_EQ(read.active(), c.active) << c.end << "/" << c.flag;
        EXPECT_EQ(read.reportsFullEnergy(), c.reports) << c.end << "/" << c.flag;
    }
}

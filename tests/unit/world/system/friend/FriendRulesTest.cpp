// The friend screens' rules without widgets: the ranking order and places, who may be asked for energy,
// help or a ticket and how they are stamped, the add buttons' refusals, the id search's refusal texts,
// the tab markers and the keypad's text.
#include <gtest/gtest.h>

#include "config/gameConfig.h"
#include "world/system/friend/FriendRules.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

using friendRules::AskKind;

// Tests pass only the fields they compare. The name is built from the id, and the ask stamps are
// left as FriendEntry sets them.
FriendEntry row(std::int64_t roleid, std::int64_t stage = 1, std::int64_t stars = 0) {
    FriendEntry e;
    e.roleid = roleid;
    e.stageLevel = stage;
    e.starSum = stars;
    e.name = "Player " + std::to_string(roleid);
    return e;
}

TEST(FriendRulesTest, TheListRanksByStageThenStarsThenTheLowerRoleAndNumbersThePlaces) {
    // Each rule decides one step here: 12 leads on stage 7 despite its 2 stars, 20 heads the three
    // rows on stage 5 with 11 stars, and 11 goes before 30 because both have 9 stars and the lower
    // id wins.
    std::vector<FriendEntry> friends = {row(30, 5, 9), row(12, 7, 2), row(20, 5, 11), row(11, 5, 9),
                                        row(40, 1, 0)};
    friendRules::orderFriendList(friends);
    const std::int64_t order[] = {12, 20, 11, 30, 40};
    // Must stop the test on a mismatch, since the loop indexes the five-element order array by the
    // list's size.
    ASSERT_EQ(friends.size(), 5u);
    for (std::size_t i = 0; i < friends.size(); ++i) {
        EXPECT_EQ(friends[i].roleid, order[i]) << "place " << i + 1;
        EXPECT_EQ(friends[i].orderId, static_cast<std::int64_t>(i + 1));
    }
    std::vector<FriendEntry> alone = {row(7)};
    friendRules::orderFriendList(alone);
    EXPECT_EQ(alone[0].orderId, 1) << "the player alone is place 1";
}

TEST(FriendRulesTest, WhoMayBeAskedFollowsTheCooldownOfEachKind) {
    constexpr std::int64_t cooldown = 1000;
    constexpr std::int64_t now = 50000;
    struct Case {
        AskKind kind;
        // Seconds before now, so a larger value means an older stamp.
        std::int64_t askedAgo;
        bool listed;
    };
    // The boundary differs by kind: energy may be asked again at exactly 1000 s, while help and
    // tickets need 1001. The row with askedAgo equal to now gives stamp 0, the same value the loop
    // gives a kind that was not asked.
    const Case cases[] = {
        {AskKind::Energy, cooldown, true},
        {AskKind::Energy, cooldown - 1, false},
        {AskKind::Energy, now, true},
        {AskKind::ChapterHelp, cooldown, false},
        {AskKind::ChapterHelp, cooldown + 1, true},
        {AskKind::Ticket, cooldown, false},
        {AskKind::Ticket, cooldown + 1, true},
    };
    for (const Case& c : cases) {
        FriendEntry f = row(5);
        const std::int64_t stamp = now - c.askedAgo;
        // Only the stamp of the kind under test is set. A rule that read another kind's field
        // would find 0, take the cooldown as long over, and list a friend the case expects to be
        // held back.
        f.pre_time = c.kind == AskKind::Energy ? stamp : 0;
        f.unlock_time = c.kind == AskKind::ChapterHelp ? stamp : 0;
        f.ticket_time = c.kind == AskKind::Ticket ? stamp : 0;
        // Row 1 is the player's own and must drop out, so the size is 1 or 0 depending on the
        // friend alone.
        const auto listed = friendRules::allowList({row(1), f}, 1, c.kind, now, cooldown, {});
        EXPECT_EQ(listed.size(), c.listed ? 1u : 0u)
            << "kind " << static_cast<int>(c.kind) << " asked " << c.askedAgo << " s ago";
        for (const auto& candidate : listed) {
            EXPECT_NE(candidate.roleid, 1) << "never the player's own row";
        }
    }
}

TEST(FriendRulesTest, FriendsWhoHaveHelpedAreLeftOutOfHelpAndTicketsButNotEnergy) {
    const std::vector<FriendEntry> friends = {row(1), row(2), row(3), row(4)};
    const std::vector<FriendHelpEntry> helped = {{3, "", 0, 0, "", 1}};
    for (AskKind kind : {AskKind::ChapterHelp, AskKind::Ticket, AskKind::Energy}) {
        // The clock is far beyond the cooldown of 10, which leaves the helped list as the only
        // reason to drop a friend.
        const auto listed = friendRules::allowList(friends, 1, kind, 100000, 10, helped);
        std::vector<std::int64_t> ids;
        std::vector<std::size_t> places;
        for (const auto& c : listed) {
            ids.push_back(c.roleid);
            places.push_back(c.itemid);
        }
        const std::vector<std::int64_t> expected =
            kind == AskKind::Energy ? std::vector<std::int64_t>{2, 3, 4} : std::vector<std::int64_t>{2, 4};
        EXPECT_EQ(ids, expected) << static_cast<int>(kind);
        // Numbering starts at 0 and runs over the filtered list, so with friend 3 left out friend
        // 4 gets itemid 1. The places from orderFriendList start at 1 instead.
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i], i) << "items are numbered in list order";
        }
    }
}

TEST(FriendRulesTest, AskingStampsTheFriendRowAndTheKindsSavedList) {
    // This is the global record, not a copy, so the lists filled here would stay for later tests
    // if they were not cleared at the end.
    GameDataInfo& d = GAME_DATA_INFO;
    d.friendList_t.value = {row(1), row(2)};
    // The three saved lists start in different states: one already holds friend 2, one is empty,
    // and one holds only role 9, whose row must survive the append.
    d.friendList_rS_t.value = {{2, 10}};
    d.friendList_rCS_t.value.clear();
    d.friendList_rT_t.value = {{9, 5}};
    friendRules::stampAsked(d, 2, AskKind::Energy, 700);
    friendRules::stampAsked(d, 2, AskKind::ChapterHelp, 800);
    friendRules::stampAsked(d, 2, AskKind::Ticket, 900);
    // Index 1 is friend 2. The three times differ, so a stamp written to the wrong field would
    // show.
    EXPECT_EQ(d.friendList_t.value[1].pre_time, 700);
    EXPECT_EQ(d.friendList_t.value[1].unlock_time, 800);
    EXPECT_EQ(d.friendList_t.value[1].ticket_time, 900);
    EXPECT_EQ(d.friendList_rS_t.value, (std::vector<FriendEnergyTimer>{{2, 700}}))
        << "the row is stamped again";
    EXPECT_EQ(d.friendList_rCS_t.value, (std::vector<FriendUnlockTimer>{{2, 800}})) << "a row is added";
    EXPECT_EQ(d.friendList_rT_t.value, (std::vector<FriendTicketTimer>{{9, 5}, {2, 900}}));
    d.friendList_t.value.clear();
    d.friendList_rS_t.value.clear();
    d.friendList_rCS_t.value.clear();
    d.friendList_rT_t.value.clear();
}

TEST(FriendRulesTest, AnAddButtonRefusesAFullListAFriendAndThePlayer) {
    // Ids run from 1 to n, so any non-empty list starts with the player's own row, 10 rows include
    // target 4, and 5000 is a stranger to every list.
    auto listOf = [](std::size_t n) {
        std::vector<FriendEntry> friends;
        for (std::size_t i = 0; i < n; ++i) {
            friends.push_back(row(static_cast<std::int64_t>(i + 1)));
        }
        return friends;
    };
    struct Case {
        const char* what;
        std::size_t rows;
        std::int64_t target;
        // The id of the refusal text, or nullopt when the add may go ahead.
        std::optional<int> text;
    };
    // The player's own row counts towards the limit. Target 1 gives 405 even when its row is
    // listed, so the check for the player has to win over the 408 for a friend.
    const Case cases[] = {
        {"100 rows, the player's own included", 100, 5000, 404},
        {"99 rows", 99, 5000, std::nullopt},
        {"a friend already", 10, 4, 408},
        {"the player, whose own row is listed", 10, 1, 405},
        {"the player, listed nowhere", 0, 1, 405},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(friendRules::addRefusal(listOf(c.rows), 1, c.target, max_friends_count), c.text) << c.what;
    }
}

TEST(FriendRulesTest, TheIdSearchShowsTheTextOfEachRefusal) {
    const auto& e = ERROE_SERVER_CODE;
    // Several codes share a text, so the mapping cannot be reversed. The result is a plain int,
    // and ERR_NOTASK yields 0.
    const std::pair<int, int> cases[] = {
        {e.ERR_PLAYERNOTEXIST, 406},
        {e.ERR_PLAYERNOTEXIST_SER, 406},
        {e.ERR_ADD_FRIEND_SELF_COUNT_LIMIT, 404},
        {e.ERR_ADD_FRIEND_PEER_COUNT_LIMIT, 407},
        {e.ERR_ADD_FRIEND_FAILED, 405},
        {e.ERR_ADD_FRIEND_ALREADY_IS, 408},
        {e.ERR_SEACHIDEORRO, 405},
        {e.ERR_NOTASK, 0},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(friendRules::searchRefusalText(code), text) << code;
    }
}

TEST(FriendRulesTest, TheMarkersShowTheCurrentTab) {
    using friendRules::AddTab;
    // Read the six flags as three pairs of opposites, for Id, Nearby and Recommended in that
    // order. The current tab's pair is false, true and the other two are true, false.
    EXPECT_EQ(friendRules::tabMarkers(AddTab::Id),
              (std::array<bool, 6>{false, true, true, false, true, false}));
    EXPECT_EQ(friendRules::tabMarkers(AddTab::Recommended),
              (std::array<bool, 6>{true, false, true, false, false, true}));
    EXPECT_EQ(friendRules::tabMarkers(AddTab::Nearby),
              (std::array<bool, 6>{true, false, false, true, true, false}));
}

TEST(FriendRulesTest, TheKeypadShowsNumbersAfterADigitAndTheTypedTextAfterADelete) {
    // One keypad is used throughout, so each step depends on the text left by the one before.
    friendRules::KeypadText keypad;
    EXPECT_FALSE(keypad.erase()) << "delete on an empty text changes nothing";
    keypad.digit(0);
    keypad.digit(0);
    // The typed text is now 007, but a digit reports numbers: old is 00 read as 0, and value is
    // 007 read as 7.
    const auto seven = keypad.digit(7);
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->old, "0");
    EXPECT_EQ(seven->value, "7") << "typing 0, 0, 7 shows 7";
    keypad.digit(1);
    // A delete reports the raw text on both sides, so old is 0071 and not 71.
    const auto erased = keypad.erase();
    ASSERT_TRUE(erased);
    EXPECT_EQ(erased->old, "0071");
    EXPECT_EQ(erased->value, "007") << "after a delete the zeros show";
    EXPECT_EQ(keypad.text(), "007");
    // Leading zeros count towards the limit: 007 leaves room for six nines, and the last four
    // presses add nothing.
    for (int i = 0; i < 10; ++i) {
        keypad.digit(9);
    }
    EXPECT_EQ(keypad.text(), "007999999") << "nine digits at most";
    EXPECT_FALSE(keypad.digit(1));
}

}  // namespace

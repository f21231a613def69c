/*
 * Checks the small reading rules behind the other message tests: role ids as text and number, head
 * icons, friend records and the end of a paged reply. Most tests run a table of inputs and name
 * the failing case in the output.
 */
#include "world/protocol/protoData/MessageBasics.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace protoData;

TEST(MessageBasicsTest, ReceivedRoleIdsAreReadAsNumbers) {
    struct Case {
        std::string text;
        std::optional<std::uint64_t> number;
    };
    // The largest 64-bit number is accepted, and one more is refused instead of wrapping round to
    // 0. Signs and spaces are refused too, so only plain digits count.
    const std::vector<Case> cases = {
        {"42", 42},
        {"0042", 42},
        {"0", 0},
        {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
        {"18446744073709551616", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 42", std::nullopt},
        {"42 ", std::nullopt},
        {"4x2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseRoleId(c.text), c.number);
        // roleIdOf turns unreadable text into 0, which cannot be told from a real "0"; parseRoleId
        // keeps the two apart.
        EXPECT_EQ(roleIdOf(c.text), c.number.value_or(0));
        EXPECT_EQ(isRole(c.text, 42), c.number == std::optional<std::uint64_t>(42));
    }
    EXPECT_FALSE(isRole("", 0)) << "an empty text names no role, not role 0";
}

TEST(MessageBasicsTest, RoleIdsTravelAsPlainDecimalText) {
    EXPECT_EQ(roleIdText(0), "0");
    EXPECT_EQ(roleIdText(1234567), "1234567");
    EXPECT_EQ(roleIdText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

TEST(MessageBasicsTest, HeadIconsBelowOneReadAsOne) {
    // A value too large for 32 bits is held at the maximum. Simply cutting 2 to the power of 40
    // down to 32 bits would give 0, which is not a valid icon.
    for (const auto& [given, read] : std::vector<std::pair<std::int64_t, std::uint32_t>>{
             {-7, 1},
             {0, 1},
             {1, 1},
             {9, 9},
             {std::int64_t{1} << 40, std::numeric_limits<std::uint32_t>::max()}}) {
        EXPECT_EQ(headIconOf(given), read) << given;
    }
}

TEST(MessageBasicsTest, FriendRecordsReadWithTheirRules) {
    PbCommon::FriendCliInfo info;
    info.set_roleid("007");
    info.set_name("Ann");
    info.set_level(33);
    info.set_score(71);
    info.set_account("acc");
    info.set_iconid(0);
    EXPECT_EQ(readFriendInfo(info), (FriendInfo{7, "Ann", 33, 71, "acc", 1}));

    PbCommon::FriendCliInfo bare;
    // An unreadable role id does not reject the record; it reads as role 0, with the icon still
    // raised to 1.
    bare.set_roleid("not a number");
    EXPECT_EQ(readFriendInfo(bare), (FriendInfo{0, "", 0, 0, "", 1})) << "missing fields read as defaults";
}

TEST(MessageBasicsTest, OnlyFinishOneEndsAPagedReply) {
    EXPECT_TRUE(isLastPage(1));
    // 2 and 100 show that the test is for exactly 1, not for any value other than 0.
    for (std::uint32_t other : {0u, 2u, 100u}) {
        EXPECT_FALSE(isLastPage(other)) << other;
    }
}

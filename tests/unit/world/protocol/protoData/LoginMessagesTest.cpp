/*
 * Checks the login messages: the requests built from a LoginIdentity, and the reading of the login
 * reply and of the player data push. Most requests are compared as field records, while one also
 * goes through encodeThroughRegistry to show that a large role id survives encoding. The reply
 * tests range from a filled player record to an entirely empty message, and cover the two
 * decisions taken from a reply: whether to acknowledge the data and whether to reset the stage
 * version.
 */
#include "world/protocol/protoData/LoginMessages.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

namespace {

// The values are given by position, so a change in the field order of LoginIdentity must be
// repeated here. Several neighbours are texts, and swapping those would still compile.
LoginIdentity someone() {
    return {"device-1", "Ann", "tok", 42, "device-1", "1.0.0.0"};
}

}  // namespace

TEST(LoginMessagesTest, RequestsCarryEveryField) {
    // The role id is expected as the number 42 here, not as the text "42" that the friend and mail
    // requests use. The icon is a separate argument because it is not part of the identity.
    protoDataTest::expectBuilt({
        {"game-server login", loginReq(someone(), 7), "gsLogin",
         Value::record({{"account", "device-1"},
                        {"name", "Ann"},
                        {"token", "tok"},
                        {"roleid", 42},
                        {"iconid", 7},
                        {"log_uuid", "device-1"},
                        {"version", "1.0.0.0"}})},
        {"Qv login: channel 0, the uuid twice", loginReqQv(someone(), "qv-9", 3), "gsLoginQv",
         Value::record({{"account", "qv-9"},
                        {"name", "Ann"},
                        {"token", "tok"},
                        {"roleid", 42},
                        {"channel", 0},
                        {"iconid", 3},
                        {"uuid", "device-1"},
                        {"log_uuid", "device-1"},
                        {"version", "1.0.0.0"}})},
        {"bind login: the guest account is the device uuid", bindLoginReq(someone(), "qv-9", "key-5", 2),
         "gsBindLoginReq",
         Value::record({{"localaccount", "device-1"},
                        {"name", "Ann"},
                        {"token", "tok"},
                        {"roleid", 42},
                        {"thirdaccount", "qv-9"},
                        {"thirdgamekey", "key-5"},
                        {"iconid", 2},
                        {"log_uuid", "device-1"},
                        {"version", "1.0.0.0"}})},
        {"empty texts still travel", loginReq(LoginIdentity{}, 1), "gsLogin",
         Value::record({{"account", ""},
                        {"name", ""},
                        {"token", ""},
                        {"roleid", 0},
                        {"iconid", 1},
                        {"log_uuid", ""},
                        {"version", ""}})},
        {"logout", logoutReq(), "gsLogout", Value::record()},
        {"ping", pingReq(), "gsPing", Value::record()},
        {"first-login gift taken", ntfDataDone(), "gsNtfDataDone", Value::record()},
    });
}

TEST(LoginMessagesTest, TheLoginRoleIdTravelsAsAFull64BitNumber) {
    LoginIdentity who = someone();
    // This is 18446744073709551614, too large for a signed 64-bit number and not exactly
    // representable as a double, so a detour through either type would change it.
    who.roleid = std::numeric_limits<std::uint64_t>::max() - 1;
    const auto decoded = protoDataTest::encodeThroughRegistry(loginReq(who, 1));
    // A failed encoding must stop the test here, since the next line dereferences the result.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(dynamic_cast<const gsproto::LoginReq&>(*decoded).roleid(), who.roleid);
}

TEST(LoginMessagesTest, TheLoginReplyGivesThePlayerRecord) {
    gsproto::LoginRsp reply;
    reply.set_first_login(true);
    reply.set_server_time(1700000000);
    reply.set_bdormg(0);
    // mutable_info creates the nested record inside the reply, which is what makes hasPlayer true
    // later. p refers into reply, so the lines below fill the message itself.
    immortaldb::Player& p = *reply.mutable_info();
    p.set_account("device-1");
    p.set_name("Ann");
    p.set_level(12);
    p.set_exp(340);
    p.set_roleid(42);
    p.set_money(250);
    p.set_starawardlevel(3);
    p.set_is_ensure_inviter(1);
    auto* item = p.mutable_itemlist()->add_items();
    item->set_id(145);
    item->set_num(2);
    auto* charge = p.mutable_chargelist()->add_chargeitems();
    charge->set_id(12);
    charge->set_num(1);
    // Gift items sit one level deeper than the ordinary items because they share a record with
    // their timestamp. The day-free list has the same shape, but its timestamp stays unset.
    auto* gifts = p.mutable_extattri()->mutable_itemlist_gift();
    gifts->set_timestamp(99);
    auto* gift = gifts->mutable_itemlist()->add_items();
    gift->set_id(2003);
    gift->set_num(1);
    auto* free = p.mutable_extattri()->mutable_itemlist_dayfree()->mutable_itemlist()->add_items();
    free->set_id(146);
    free->set_num(1);

    const LoginReply read = readLoginRsp(reply);
    EXPECT_TRUE(read.hasPlayer);
    EXPECT_TRUE(read.firstLogin);
    EXPECT_EQ(read.serverTime, 1700000000u);
    EXPECT_EQ(read.player.account, "device-1");
    EXPECT_EQ(read.player.name, "Ann");
    EXPECT_EQ(read.player.roleid, 42u);
    EXPECT_EQ(read.player.money, 250u);
    EXPECT_EQ(read.player.exp, 340u);
    EXPECT_EQ(read.player.level, 12u);
    EXPECT_EQ(read.player.isEnsureInviter, 1u);
    EXPECT_EQ(read.player.starAwardLevel, 3u);
    // The four lists hold different ids (145, 12, 2003, 146), so a reader that took one list for
    // another would be noticed.
    EXPECT_EQ(read.player.items, (std::vector<Item>{{145, 2}}));
    EXPECT_EQ(read.player.chargeList, (std::vector<Item>{{12, 1}}));
    EXPECT_EQ(read.player.giftItems, (std::vector<Item>{{2003, 1}}));
    EXPECT_EQ(read.player.giftTimestamp, 99u);
    EXPECT_EQ(read.player.dayFreeItems, (std::vector<Item>{{146, 1}}));
    // This reply is a first login with a gift item; the empty reply, which has neither, expects
    // false.
    EXPECT_TRUE(read.needsDataDone());
    EXPECT_FALSE(read.resetsStageVersion());
}

TEST(LoginMessagesTest, AnEmptyLoginReplyReadsAsDefaults) {
    // With no info set, the player must still be readable with empty lists. hasPlayer is what
    // tells this apart from a real player whose lists are empty.
    const LoginReply read = readLoginRsp(gsproto::LoginRsp());
    EXPECT_FALSE(read.hasPlayer);
    EXPECT_FALSE(read.firstLogin);
    EXPECT_EQ(read.serverTime, 0u);
    EXPECT_TRUE(read.player.items.empty());
    EXPECT_FALSE(read.needsDataDone()) << "no gift boxes, no acknowledgement";
}

TEST(LoginMessagesTest, OnlyABindOrAMergeResetsTheStageVersion) {
    // The value 3 is included to show that exactly 1 and 2 reset the version, not every value
    // other than 0.
    for (const auto& [bdormg, resets] :
         std::vector<std::pair<std::uint32_t, bool>>{{0, false}, {1, true}, {2, true}, {3, false}}) {
        gsproto::LoginRsp reply;
        reply.set_bdormg(bdormg);
        EXPECT_EQ(readLoginRsp(reply).resetsStageVersion(), resets) << bdormg;
    }
}

TEST(LoginMessagesTest, ThePlayerDataPushReadsRoleIconAndCounts) {
    rankproto::PlayerOtherInfoRsp push;
    // The push carries the role id as text, so leading zeros are dropped on reading: "0042"
    // becomes 42.
    push.set_roleid("0042");
    push.set_iconid(0);
    push.set_mail_count(4);
    push.set_sysmail_count(2);
    const PlayerOtherInfo read = readPlayerOtherInfoRsp(push);
    EXPECT_EQ(read.roleid, 42u);
    EXPECT_EQ(read.iconid, 1u) << "head icon 0 is saved as 1";
    EXPECT_EQ(read.mailCount, 4u);
    EXPECT_EQ(read.sysMailCount, 2u);
}

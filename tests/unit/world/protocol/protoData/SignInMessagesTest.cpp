/*
 * Checks the sign-in requests, the push that describes the award cycle and the reply to a claim.
 * Both readers return small state objects whose claimable() and claimed() answers are derived from
 * raw fields, so the tests set those fields and check the answers.
 */
#include "world/protocol/protoData/SignInMessages.h"

#include <gtest/gtest.h>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

TEST(SignInMessagesTest, RequestsCarryEveryField) {
    protoDataTest::expectBuilt({
        {"claim today's award", getSignAwardReq(), "gsErrGetSignAward", Value::record()},
        {"claim a star reward", starAwardItemsReq(42, 4), "gsStarAwardItemsReq",
         Value::record({{"roleid", "42"}, {"starawardid", 4}})},
    });
}

TEST(SignInMessagesTest, TheSignInPushGivesTheCycleAndTodaysState) {
    gsproto::SignInRsp push;
    for (const auto& [id, num] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2001, 50}, {145, 1}}) {
        auto* item = push.add_items();
        item->set_id(id);
        item->set_num(num);
    }
    push.set_signin_num(2);
    push.set_day(9);
    push.set_is_sign_in(1);
    const SignInState state = readSignInRsp(push);
    EXPECT_EQ(state.awards, (std::vector<Item>{{2001, 50}, {145, 1}}));
    EXPECT_EQ(state.signinNum, 2u);
    EXPECT_EQ(state.day, 9u);
    EXPECT_TRUE(state.claimable());

    // Clearing removes the field's presence, unlike setting it to a value; the other fields of the
    // push stay as they were.
    push.clear_is_sign_in();
    EXPECT_FALSE(readSignInRsp(push).claimable()) << "without is_sign_in today's award counts as claimed";
}

TEST(SignInMessagesTest, OnlyStatusZeroMarksTheDayClaimed) {
    for (const auto& [status, claimed] :
         std::vector<std::pair<std::uint32_t, bool>>{{0, true}, {1, false}, {2, false}}) {
        // The sign count is read whatever the status is; the status alone decides claimed(), and 1
        // and 2 both leave the day unclaimed.
        gserrproto::GetSignAwardRsp reply;
        reply.set_sign_num(3);
        reply.set_status(status);
        const SignAwardReply read = readGetSignAwardRsp(reply);
        EXPECT_EQ(read.signNum, 3u);
        EXPECT_EQ(read.claimed(), claimed) << status;
    }
}

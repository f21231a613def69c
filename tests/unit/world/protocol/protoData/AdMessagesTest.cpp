/*
 * Checks the advert messages: the request for a video's award, the reply to it, and the pushed
 * advert settings. The read functions keep the numbers as received, and methods on the result such
 * as awarded, intervalValid and showAds turn them into decisions.
 */
#include "world/protocol/protoData/AdMessages.h"

#include <gtest/gtest.h>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

TEST(AdMessagesTest, RequestsCarryEveryField) {
    protoDataTest::expectBuilt({
        {"the shop's video", getADAwardReq(adShopVideo), "gsErrGetAdAward", Value::record({{"adid", 501}})},
        {"the chapter video", getADAwardReq(adChapterVideo), "gsErrGetAdAward",
         Value::record({{"adid", 502}})},
    });
}

TEST(AdMessagesTest, TheAwardReplyCountsWhateverTheFlag) {
    gserrproto::GetADAwardRsp reply;
    reply.set_adid(501);
    reply.set_count(3);
    // A set flag makes awarded() false, yet adid and count must still be readable, so the count
    // can be used without an award.
    reply.set_flag(1);
    AdAward read = readGetADAwardRsp(reply);
    EXPECT_EQ(read.adid, 501u);
    EXPECT_EQ(read.count, 3u);
    EXPECT_FALSE(read.awarded()) << "flag 1: no more videos";
    reply.set_flag(0);
    EXPECT_TRUE(readGetADAwardRsp(reply).awarded());
}

TEST(AdMessagesTest, AdvertSettingsIgnoreBadBoundsAndUnknownSwitches) {
    struct Case {
        std::uint32_t min, max;
        // An empty show leaves the push field unset, which reads like 0: adverts off.
        std::optional<std::uint32_t> show;
        bool valid;
        // Empty means the switch value was neither 0 nor 1, as with 2 below, so it gives no answer
        // instead of counting as on.
        std::optional<bool> ads;
    };
    // Equal bounds such as 4-4 are valid; only a minimum above the maximum, as in 5-3, is not.
    const std::vector<Case> cases = {
        {3, 5, 1, true, true},
        {5, 3, 0, false, false},
        {4, 4, 2, true, std::nullopt},
        {1, 2, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        gserrproto::NotifyAdFlag push;
        push.set_chargeadcount(7);
        push.set_minadcount(c.min);
        push.set_maxadcount(c.max);
        if (c.show) {
            push.set_adisshow(*c.show);
        }
        const AdSettings read = readNotifyAdFlag(push);
        EXPECT_EQ(read.shopVideoCount, 7u) << "the play count is stored even with bad bounds";
        EXPECT_EQ(read.minInterval, c.min);
        EXPECT_EQ(read.maxInterval, c.max);
        EXPECT_EQ(read.intervalValid(), c.valid) << c.min << "-" << c.max;
        EXPECT_EQ(read.showAds(), c.ads) << c.show.value_or(99);
    }
}

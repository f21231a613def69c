/*
 * Checks how achievement requests are built and how the server's achievement messages are read
 * back. Built requests go through expectBuilt as rows of label, message, message name and expected
 * field record, while replies are filled in by hand and passed to the read functions. The role id
 * is given as a number and travels as text, so 42 becomes "42".
 */
#include "world/protocol/protoData/AchievementMessages.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

TEST(AchievementMessagesTest, RequestsCarryEveryField) {
    // Id 4 has value 0 and must be missing from the expected list, while ids 3 and 20 keep their
    // order.
    const std::vector<AchieveValue> values = {{3, 12}, {4, 0}, {20, 1}};
    // The largest 64-bit value shows that the number is not narrowed on its way into the record.
    const std::vector<AchieveValue> huge = {{1, std::numeric_limits<std::uint64_t>::max()}};
    protoDataTest::expectBuilt({
        {"values not 0, in order", *achieveValueUpdateReq(42, values), "gsAchieveValueUpdateReq",
         Value::record({{"roleid", "42"},
                        {"achievevaluelist",
                         Value::record({{"achievevalues",
                                         Value::list({Value::record({{"id", 3}, {"value", 12}}),
                                                      Value::record({{"id", 20}, {"value", 1}})})}})}})},
        {"a 64-bit value", *achieveValueUpdateReq(42, huge), "gsAchieveValueUpdateReq",
         Value::record({{"roleid", "42"},
                        {"achievevaluelist",
                         Value::record({{"achievevalues",
                                         Value::list({Value::record(
                                             {{"id", 1},
                                              {"value", std::numeric_limits<std::uint64_t>::max()}})})}})}})},
        {"claim a star", achieveAwardItemsReq(42, 7, 2), "gsAchieveAwardItemsReq",
         Value::record({{"roleid", "42"}, {"id", 7}, {"achievelevel", 2}})},
    });
}

TEST(AchievementMessagesTest, ValuesAreNeverReportedEmpty) {
    // The builder's result tests false when nothing is left to send, either because the input is
    // empty or because each value is 0. Callers must check it before dereferencing.
    EXPECT_FALSE(achieveValueUpdateReq(42, {}));
    const std::vector<AchieveValue> zeros = {{1, 0}, {2, 0}};
    EXPECT_FALSE(achieveValueUpdateReq(42, zeros));
}

TEST(AchievementMessagesTest, TheSyncIsReadByPositionUpToTheTable) {
    gsproto::AchieveSynRsp push;
    push.mutable_achieves()->set_roleid("42");
    auto* list = push.mutable_achieves()->mutable_achievementlist();
    for (std::uint32_t i = 0; i < 3; ++i) {
        auto* a = list->add_achievements();
        // Ids 90 to 92 come back as 1 to 3, since position plus one is the id.
        a->set_id(90 + i);  // the element's own id is not what names it
        a->set_level(i + 1);
        a->set_value(10 * i);
    }
    // The second argument caps the ids: 24 leaves the three elements whole, 2 drops the last.
    EXPECT_EQ(readAchieveSynRsp(push, 24), (std::vector<AchieveState>{{1, 1, 0}, {2, 2, 10}, {3, 3, 20}}));
    EXPECT_EQ(readAchieveSynRsp(push, 2).size(), 2u) << "no achievement beyond the table";
    EXPECT_TRUE(readAchieveSynRsp(gsproto::AchieveSynRsp(), 24).empty());

    gsproto::AchieveAwardItemsRsp reply;
    reply.set_id(7);
    EXPECT_EQ(readAchieveAwardItemsRsp(reply), 7u);
}

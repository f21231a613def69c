/*
 * Checks the battle log built by stageLogInfo, above all how the used items become the item list.
 * battle() gives a log with fixed values and logFields() the matching expected record, so a case
 * spells out just what differs. Items with count 0 are dropped, counts of a repeated id are added
 * up, and an empty result is replaced by one placeholder item.
 */
#include "world/protocol/protoData/StageLogMessages.h"

#include <gtest/gtest.h>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

namespace {

Value item(int id, int num) {
    return Value::record({{"id", id}, {"num", num}});
}

StageLog battle(std::vector<StageLogItem> used) {
    StageLog log;
    // A value that must not show up in a record: the role id comes from stageLogInfo's first
    // argument.
    log.roleid = "ignored";
    log.stageid = 17;
    log.scores = 23450;
    log.begintime_ = 1700000000;
    log.endtime_ = 1700000300;
    log.succ = 1;
    log.lastball = 4;
    log.itemlist = std::move(used);
    return log;
}

// The defaults repeat the values of battle(), so the two have to be changed together.
Value logFields(const Value& items, int stage = 17, int succ = 1, int lastball = 4) {
    return Value::record({{"roleid", "42"},
                          {"stageid", stage},
                          {"scores", 23450},
                          {"begintime_", 1700000000},
                          {"endtime_", 1700000300},
                          {"succ", succ},
                          {"itemlist", Value::record({{"items", items}})},
                          {"lastball", lastball}});
}

}  // namespace

TEST(StageLogMessagesTest, TheLogCarriesEveryFieldWithItsItems) {
    StageLog endless = battle({});
    endless.stageid = 0;
    endless.succ = 0;
    endless.lastball = 0;
    // For the repeated id, 149 is given with 1 and 2 around item 303; it comes out once with 1 + 2
    // = 3, at the place where it was first seen.
    protoDataTest::expectBuilt({
        {"items used, in order, counts above 0",
         stageLogInfo(42, battle({{148, 1}, {145, 0}, {301, 1}, {147, 2}})), "logsvrStageLogInfo",
         logFields(Value::list({item(148, 1), item(301, 1), item(147, 2)}))},
        {"nothing used: item 145 with count 0", stageLogInfo(42, battle({})), "logsvrStageLogInfo",
         logFields(Value::list({item(145, 0)}))},
        {"only zero counts: the same placeholder", stageLogInfo(42, battle({{146, 0}})), "logsvrStageLogInfo",
         logFields(Value::list({item(145, 0)}))},
        {"an id given twice is one item", stageLogInfo(42, battle({{149, 1}, {303, 1}, {149, 2}})),
         "logsvrStageLogInfo", logFields(Value::list({item(149, 3), item(303, 1)}))},
        {"an endless battle left: stage 0, no win, lastball 0", stageLogInfo(42, endless),
         "logsvrStageLogInfo", logFields(Value::list({item(145, 0)}), 0, 0, 0)},
    });
}

// The same battle log can be built for another role: only the role id follows the argument.
TEST(StageLogMessagesTest, TheLogIsSentUnderTheGivenRole) {
    const OutgoingMessage kept = stageLogInfo(777, battle({}));
    EXPECT_EQ(kept.fields.get("roleid"), Value("777"))
        << "a kept log takes the role of the moment it is sent";
    EXPECT_EQ(kept.fields.get("endtime_"), Value(1700000300)) << "its times stay those of the battle";
}

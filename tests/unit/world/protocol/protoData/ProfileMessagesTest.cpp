/*
 * Compares the three profile requests with their exact records; the role id 42 has to travel as
 * the text "42", while the icon id 9 stays a number.
 */
#include "world/protocol/protoData/ProfileMessages.h"

#include <gtest/gtest.h>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

TEST(ProfileMessagesTest, RequestsCarryEveryField) {
    protoDataTest::expectBuilt({
        {"a new name as typed", changeNameReq(42, "Ann 安"), "gsChangeName",
         Value::record({{"roleid", "42"}, {"newname", "Ann 安"}})},
        {"a new avatar", changeIconidReq(42, 9), "gsChangeIconidReq",
         Value::record({{"roleid", "42"}, {"iconid", 9}})},
        {"a console line as given", gmInstruction("money 500"), "gsGmInstruction",
         Value::record({{"cmd", "money 500"}})},
    });
}

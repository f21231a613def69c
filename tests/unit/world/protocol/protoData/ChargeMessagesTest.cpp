/*
 * Checks the purchase notice, the order id request, the price conversions behind them, and the
 * replies to a recharge. One dollar price takes two forms: the store notice sends whole cents as a
 * number, the order request sends short decimal text. Ids and the purchase time travel as text in
 * these records.
 */
#include "world/protocol/protoData/ChargeMessages.h"

#include <gtest/gtest.h>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

TEST(ChargeMessagesTest, RequestsCarryEveryField) {
    // The members are set by position, so their order matters. The last two are joined without a
    // separator, giving "AcmeX1" as equipment.
    const OrderDevice phone{"dev-1", "aa:bb", "10.0.0.2", "2.1", "Acme", "X1"};
    protoDataTest::expectBuilt({
        {"a store purchase", chargeNTFReq("GPA.1234", "com.game.leaves1", 1700000000123, 0.99, 60),
         "gsErrChargeNTF",
         Value::record({{"orderid", "GPA.1234"},
                        {"productid", "com.game.leaves1"},
                        {"purchasetime", "1700000000123"},
                        {"chargedprice", 99},
                        {"goldamount", 60}})},
        {"an order id for a carrier", getOrderIdReq("yidong", 12, 0.99, phone), "chargeGetOrderId",
         Value::record({{"channel", "yidong"},
                        {"goodsid", "12"},
                        {"chargeprice", "0.99"},
                        {"uuid", "dev-1"},
                        {"macaddr", "aa:bb"},
                        {"ipaddr", "10.0.0.2"},
                        {"appversion", "2.1"},
                        {"equipment", "AcmeX1"}})},
        {"a phone that tells nothing", getOrderIdReq("dianxin", 10, 5, OrderDevice{}), "chargeGetOrderId",
         Value::record({{"channel", "dianxin"},
                        {"goodsid", "10"},
                        {"chargeprice", "5"},
                        {"uuid", ""},
                        {"macaddr", ""},
                        {"ipaddr", ""},
                        {"appversion", ""},
                        {"equipment", ""}})},
    });
}

// Both conversions must absorb binary rounding. 0.1 + 0.2 is slightly above 0.3 but must print
// "0.3", and 19.99 * 100 falls just below 1999, so cutting off the fraction would lose a cent. A
// negative price keeps its sign as text but gives 0 cents, since the cent amount is unsigned.
TEST(ChargeMessagesTest, PricesTakeTheirTwoForms) {
    struct Case {
        double usd;
        const char* text;
        std::uint32_t cents;
    };
    for (const Case& c : std::vector<Case>{{0.99, "0.99", 99},
                                           {5, "5", 500},
                                           {4.5, "4.5", 450},
                                           {19.99, "19.99", 1999},
                                           {0.1 + 0.2, "0.3", 30},
                                           {0, "0", 0},
                                           {-1, "-1", 0}}) {
        EXPECT_EQ(orderPriceText(c.usd), c.text) << c.usd;
        EXPECT_EQ(priceInCents(c.usd), c.cents) << c.usd;
    }
}

TEST(ChargeMessagesTest, TheRechargeNoticeAddsOnlyCountedLimitedRows) {
    rankproto::NotifyRecharge push;
    push.set_goldnum(60);
    push.set_chargeid(12);
    push.set_chargenum(0);
    RechargeNotice read = readNotifyRecharge(push);
    EXPECT_EQ(read.chargeid, 12u);
    // Two conditions must hold: a count above 0 in the push and a true argument from the caller.
    // The three checks cover count 0 with true, then count 1 with true and with false.
    EXPECT_FALSE(read.addsLimitedEntry(true)) << "count 0 adds nothing";
    push.set_chargenum(1);
    // The notice is read again because the earlier result does not follow later changes to the
    // push.
    read = readNotifyRecharge(push);
    EXPECT_TRUE(read.addsLimitedEntry(true));
    EXPECT_FALSE(read.addsLimitedEntry(false));

    PbCharge::GetOrderIdRsp order;
    EXPECT_EQ(readGetOrderIdRsp(order), "") << "a reply without orderid gives the empty text";
    order.set_orderid("ORD-7");
    EXPECT_EQ(readGetOrderIdRsp(order), "ORD-7");
}

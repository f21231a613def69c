// A carrier order of the development server: asking for its id pays nothing; the carrier's back end
// (the control line `pay ORDER`) pays it once, with the recharge notice and the pushes; an order paid
// already, or never handed out, is refused.
#include <gtest/gtest.h>

#include "charge.pb.h"
#include "rank.pb.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/devserver/GameClient.h"

namespace {

using platform::Value;

// One client stays connected throughout and its message counts are never reset here, so each
// expected count covers the whole test up to that point.
TEST(CarrierOrderTest, AnOrderIsPaidOnlyByTheCarrierAndOnlyOnce) {
    DevServerProcess server;
    ASSERT_TRUE(server.started());
    GameClient client;
    const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-carrier");
    ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);
    ASSERT_TRUE(client.barrier());
    client.send("chargeGetOrderId", Value::record({{"channel", "yidong"},
                                                   {"goodsid", "10"},
                                                   {"chargeprice", "0.99"},
                                                   {"uuid", ""},
                                                   {"macaddr", ""},
                                                   {"ipaddr", ""},
                                                   {"appversion", "1.0"},
                                                   {"equipment", ""}}));
    ASSERT_TRUE(client.pump([&] { return client.count("chargeGetOrderId_R") == 1; }));
    // The pump ends as soon as the reply is counted; the barrier comes before the zero check below
    // so that a notice following the reply would not be missed.
    ASSERT_TRUE(client.barrier());
    const auto* rsp = client.last("chargeGetOrderId_R")->as<PbCharge::GetOrderIdRsp>();
    ASSERT_NE(rsp, nullptr);
    // Kept as a string of its own, because the order id is needed for both pay lines and to match
    // the notice.
    const std::string order = rsp->orderid();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(client.count("rankNotifyRecharge_R"), 0) << "asking for an order id pays nothing";

    // Tried while the real order is still unpaid, so the single notice awaited below also shows
    // that the unknown id produced none.
    EXPECT_FALSE(server.control("pay no-such-order"));
    EXPECT_TRUE(server.control("pay " + order));
    ASSERT_TRUE(client.pump([&] { return client.count("rankNotifyRecharge_R") == 1; }));
    ASSERT_TRUE(client.barrier());
    const auto* paid = client.last("rankNotifyRecharge_R")->as<rankproto::NotifyRecharge>();
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->orderid(), order);
    // The goodsid sent as the text "10" in the request comes back as the number 10.
    EXPECT_EQ(paid->chargeid(), 10u);
    EXPECT_EQ(client.count("gsNotifyItemList_R") > 0, true) << "the props of the order were pushed";

    EXPECT_FALSE(server.control("pay " + order)) << "a second report of the same payment";
    ASSERT_TRUE(client.barrier());
    // Still 1, counting the first payment's notice: a second payment would have made it 2.
    EXPECT_EQ(client.count("rankNotifyRecharge_R"), 1);
}

}  // namespace

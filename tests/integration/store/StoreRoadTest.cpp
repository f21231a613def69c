// A Google Play purchase on the desktop phone, credited through the loopback game server: the store
// reports the paid order twice, and again after a reconnect; the leaves arrive once.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gs.pb.h"
#include "platform/files/FileUtils.h"
#include "platform/native/DesktopPhone.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/devserver/GameClient.h"
#include "tests/support/TempDir.h"
#include "world/mdata/mdataManager.h"
#include "world/mdata/mdataTables.h"
#include "world/native/native.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

using platform::Value;

// Returns the balance of the last gsNotifyMoney_R push the client holds. The result is 0 both when
// no such push has come and when it does not read as NotifyMoney, so a 0 alone does not prove an
// empty balance.
std::uint32_t moneyPushed(const GameClient& client) {
    const Received* push = client.last("gsNotifyMoney_R");
    return push && push->as<gsproto::NotifyMoney>() ? push->as<gsproto::NotifyMoney>()->money() : 0;
}

TEST(StoreRoadTest, APaidOrderIsCreditedOnceWhenReportedTwiceAndAgainAfterAReconnect) {
    DevServerProcess server;
    ASSERT_TRUE(server.started());
    GameClient client;
    const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-store");
    ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);
    ASSERT_TRUE(client.barrier());
    // The balance is relative: later checks compare with this figure, so the test does not depend
    // on what the account starts with.
    const std::uint32_t before = moneyPushed(client);

    const testsupport::TempDir dir("hexpop-store-road");
    platform::FileUtils::instance().setWritablePath(dir.string());
    const mdata::c_rechargeContainer table(
        "c_recharge.json",
        R"([{"productCode": "hexpop.recharge.1", "usd": 0.99, "power": 0, "unlimitedtime": 0, "itempic": "",
             "order": 1, "item": 2001, "limit": 1, "unlimitedlife": 0, "type": 1, "id": 1, "present": 100,
             "quantity": 100}])");
    const mdata::c_rechargeContainer* savedTable = g_mdata_c_recharge;
    // The global now points at a local table whose one row matches the product bought below; the
    // earlier pointer is put back at the end of the body.
    g_mdata_c_recharge = &table;
    const GameDataInfo savedData = GAME_DATA_INFO;
    // The body assigns none of these three itself. They are saved before the phone is loaded, so
    // the values put back at the end are those from before it.
    const bool savedAndroid = PLATFORM_ANDROID;
    const bool savedIos = PLATFORM_IOS;
    const std::string savedName = OS_NAME;

    NativeBridge bridge;
    platform::DesktopPhoneSettings phone;
    phone.purchaseRepeat = true;
    phone.answerDelay = 0.05f;
    bridge.load(std::make_unique<platform::DesktopPhone>(phone));
    bridge.services.linkUp = [&] { return client.linkUp(); };
    int notices = 0;
    // Counts what the bridge sends before passing it on, which tells a repeat dropped on the
    // client from one dropped by the server.
    bridge.services.send = [&](const std::string& key, const Value& fields) {
        ++notices;
        client.send(key, fields);
    };
    std::vector<std::string> reports;
    // Records each report and then hands it to the real handler, so the test sees every delivery,
    // including those that lead to no notice.
    bridge.defineGlobal("notifyGooglePlayPayResult", [&](const std::optional<std::string>& json) {
        reports.push_back(json.value_or(""));
        bridge.personalData.notifyGooglePlayPayResult(json.value_or(""));
    });
    // Starts the local balance at the server's figure, so both sides are measured from the same
    // base.
    GAME_DATA_INFO.money_t.value = before;

    bridge.personalData.gotoGooglePlayPay("hexpop.recharge.1");
    ASSERT_TRUE(client.pump([&] { return reports.size() == 2; }));
    ASSERT_TRUE(client.barrier());
    EXPECT_EQ(reports[0], reports[1]) << "the store reported one order twice";
    // Two reports but one notice: the second was stopped on the client, before the server could
    // see it.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, before + 100);
    const std::uint32_t credited = moneyPushed(client);
    EXPECT_GT(credited, before) << "the server credited the order";

    // After a reconnect the store reports the order again, and the notice reaches the server again too.
    ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);
    ASSERT_TRUE(client.barrier());
    bridge.callGlobal("notifyGooglePlayPayResult", reports[0]);
    const Value order = *Value::parseJson(reports[0]);
    // The third report adds no notice, so the server's own check needs a direct send. This goes
    // around the counting callback, which is why notices is still 1 below, and it carries the
    // order id already credited.
    client.send("gsErrChargeNTF",
                Value::record({{"orderid", order.get("orderId")},
                               {"productid", order.get("productId")},
                               {"purchasetime", std::to_string(order.get("purchaseTime").asInt())},
                               {"chargedprice", 99},
                               {"goldamount", 100}}));
    ASSERT_TRUE(client.barrier());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, before + 100);
    // Compared with the credited figure, not the starting one: a balance pushed afresh by the
    // second login passes as long as the amount is the same.
    EXPECT_EQ(moneyPushed(client), credited) << "the server credits an order id once";

    g_mdata_c_recharge = savedTable;
    GAME_DATA_INFO = savedData;
    PLATFORM_ANDROID = savedAndroid;
    PLATFORM_IOS = savedIos;
    OS_NAME = savedName;
}

}  // namespace

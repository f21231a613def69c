// Store purchases: a paid order is credited once per order id, also when its result comes twice, after a
// reconnect or after a restart; failures, the iOS store's results and the country.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NativeFixture.h"
#include "config/constName.h"
#include "platform/files/FileUtils.h"
#include "tests/support/TempDir.h"
#include "world/mdata/mdataManager.h"
#include "world/mdata/mdataTables.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::PhoneAnswer;
using platform::PhoneOs;
using platform::Value;

// Replaces each service the store code calls with one that writes down what it got, so a test can
// count credits, notices, events and overlays. The balance starts at 100 and the only product adds
// 60.
class NativeStoreTest : public NativeFixture {
  protected:
    void SetUp() override {
        NativeFixture::SetUp();
        saved_ = GAME_DATA_INFO;
        platform::FileUtils::instance().setWritablePath(dir_.string());
        savedTable_ = g_mdata_c_recharge;
        // The global table pointer now points at a member of this fixture, so TearDown must
        // restore it before the fixture is destroyed.
        g_mdata_c_recharge = &table_;
        row_ = *table_.getByProductCode(std::string("leaves_60"));
        auto& s = bridge.services;
        // The link state is read at each call, so a test goes offline or online by changing the
        // flag.
        s.linkUp = [this] { return online; };
        s.alert = [this](int code) { alerts.push_back(code); };
        s.send = [this](const std::string& key, const Value& fields) { notices.push_back({key, fields}); };
        s.dispatch = [this](const std::string& name, const Value& payload) {
            events.push_back({name, payload});
        };
        s.showLoading = [this](double seconds, bool) { overlays.push_back(seconds); };
        // The credit is kept and not run. The test plays the completed shop login by calling it,
        // and a later call replaces the one before.
        s.afterShopLogin = [this](std::function<void()> credit) { waiting = std::move(credit); };
        GAME_DATA_INFO.money_t.value = 100;
    }
    void TearDown() override {
        GAME_DATA_INFO = saved_;
        g_mdata_c_recharge = savedTable_;
        NativeFixture::TearDown();
    }
    // Builds the JSON of a store result. The purchase time is too large for 32 bits, so it is
    // given as a 64-bit number.
    std::string record(const std::string& order) const {
        return Value::record({{"orderId", order},
                              {"productId", row_.getProductCode()},
                              {"purchaseTime", std::int64_t{1798610005123}},
                              {"purchaseToken", "t"}})
            .dump();
    }
    void paid(const std::string& order) { bridge.callGlobal("notifyGooglePlayPayResult", record(order)); }

    struct Sent {
        std::string key;
        Value fields;
    };
    GameDataInfo saved_;
    const mdata::c_rechargeContainer* savedTable_ = nullptr;
    // One product of 60 leaves at 0.99.
    mdata::c_rechargeContainer table_{
        "c_recharge.json",
        R"([{"productCode": "leaves_60", "usd": 0.99, "power": 0, "unlimitedtime": 0, "itempic": "", "order": 1,
             "item": 0, "limit": 0, "unlimitedlife": 0, "type": 1, "id": 1, "present": 0, "quantity": 60}])"};
    testsupport::TempDir dir_{"hexpop-store"};
    mdata::c_recharge row_;
    bool online = true;
    std::vector<int> alerts;
    std::vector<Sent> notices;
    std::vector<Sent> events;
    std::vector<double> overlays;
    std::function<void()> waiting;
};

// The second result of GPA.1 must change nothing: the balance is 160 and not 220, with one notice
// and one event.
TEST_F(NativeStoreTest, APaidOrderIsCreditedNotifiedAndAnnouncedOnce) {
    const auto quantity = static_cast<std::int64_t>(row_.getQuantity());
    paid("GPA.1");
    paid("GPA.1");  // the store reports it again
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100 + quantity);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].key, "gsErrChargeNTF");
    EXPECT_EQ(notices[0].fields.get("orderid"), "GPA.1");
    // The notice carries the purchase time as text, although the store sent it as a number.
    EXPECT_EQ(notices[0].fields.get("purchasetime"), "1798610005123");
    EXPECT_EQ(notices[0].fields.get("goldamount"), quantity);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, std::string(g_name_event_data_money));
    // The event carries the new balance, 160, not the 60 that were added.
    EXPECT_EQ(events[0].fields, Value::record({{"value", 100 + quantity}}));

    // A new bridge of a later run still knows the order.
    loadOn(PhoneOs::Android);
    // The new bridge needs its send service set again, so that its notices land in the same list.
    bridge.services.send = [this](const std::string& key, const Value& fields) {
        notices.push_back({key, fields});
    };
    paid("GPA.1");
    paid("GPA.2");
    // One notice is from GPA.1 in the first run and one from GPA.2 now; the repeated GPA.1 adds
    // none, so the balance ends at 100 + 2 * 60 = 220.
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100 + 2 * quantity);
}

TEST_F(NativeStoreTest, AResultWhileOfflineIsCreditedWhenTheLoginCompletes) {
    online = false;
    paid("GPA.9");
    paid("GPA.9");  // the reconnecting store repeats it
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100);
    EXPECT_TRUE(notices.empty());
    // Each offline result shows the waiting overlay again, but neither credits nor notifies.
    EXPECT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays.front(), 12.0 * g_LoadingOutTime);
    ASSERT_TRUE(waiting);
    online = true;
    waiting();
    // The credit may be run more than once; the second run finds the order already credited and
    // does nothing.
    waiting();
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100 + static_cast<std::int64_t>(row_.getQuantity()));
}

TEST_F(NativeStoreTest, AKeptOrderIsCreditedOnceWhicheverComesFirstAndSurvivesAKill) {
    const auto quantity = static_cast<std::int64_t>(row_.getQuantity());
    const std::string file = (dir_ / "userDefault.sqlite").string();
    auto ud = std::make_unique<userDefaultData>();
    ASSERT_TRUE(ud->open(file));
    // The function looks the pointer up at each call, so it returns the reopened save once ud is
    // replaced below.
    bridge.services.userDefault = [&ud] { return ud.get(); };
    online = false;
    paid("GPA.5");  // offline: the credit waits for the shop's login
    ASSERT_TRUE(waiting);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100);

    // Killed here; the next run logs in on the same save (the login reply gave the server's 100).
    ud = std::make_unique<userDefaultData>();
    ASSERT_TRUE(ud->open(file));
    // A renewed link makes kept orders due for sending again, so this comes before the upload.
    bridge.personalData.storeLinkRenewed();
    online = true;
    // The upload credits the order itself when the shop callback has not done so: 100 becomes 160.
    // The balance is saved along with the credited mark, so a kill afterwards can neither lose nor
    // repeat the credit.
    bridge.personalData.sendPendingStoreOrders();  // the login's upload
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100 + quantity);
    EXPECT_EQ(ud->getInteger(GAME_DATA_INFO.money_t), 100 + quantity) << "saved with its credited mark";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].fields.get("orderid"), "GPA.5");
    waiting();  // the shop callback, had the first run lived to its login, comes after the upload
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100 + quantity) << "credited once";

    // The notice's answer was lost with the link: the next login sends it again, and credits nothing.
    bridge.personalData.storeLinkRenewed();
    bridge.personalData.sendPendingStoreOrders();
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100 + quantity);
    bridge.personalData.storeBalanceArrived();  // the server's leaves push answers it
    // Once answered, the order is no longer kept for sending, yet it is still remembered as
    // credited, so the repeated result below changes nothing.
    EXPECT_EQ(bridge.personalData.storeOrders(), Value::record());
    bridge.personalData.sendPendingStoreOrders();
    paid("GPA.5");  // the store delivers it once more
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100 + quantity);
    // The service refers to the local ud, so it is removed before ud goes out of scope.
    bridge.services.userDefault = {};
}

TEST_F(NativeStoreTest, RefusedCancelledAndForeignResultsCreditNothing) {
    bridge.callGlobal("notifyGooglePlayPayResultFaild", "cancelled");
    bridge.callGlobal("notifyGooglePlayPayResult", "not json");
    bridge.callGlobal("notifyGooglePlayPayResult",
                      Value::record({{"orderId", "x"}, {"productId", "nowhere"}}).dump());
    // Only the failure reported by the store alerts the player. Text that is no JSON and a product
    // missing from the table are dropped silently.
    EXPECT_EQ(alerts, std::vector<int>{ERROE_SERVER_CODE.ERR_GOOGLEPAY_FAILD});
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100);

    loadOn(PhoneOs::Ios);
    // With every service empty, these results must pass without calling any of them.
    bridge.services = {};
    bridge.callGlobal("notifyGooglePlayPayResult", record("GPA.3"));
    bridge.callGlobal("notifyGooglePlayPayResultFaild", "x");
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100);
    EXPECT_EQ(bridge.personalData.getCountry(), "");
}

TEST_F(NativeStoreTest, IosStoreResultsBecomeResultCodes) {
    loadOn(PhoneOs::Ios);
    std::vector<std::int64_t> codes;
    bridge.services.dispatch = [&](const std::string&, const Value& payload) {
        codes.push_back(payload.get("resultCode").asInt());
    };
    bridge.services.alert = [this](int code) { alerts.push_back(code); };
    bridge.personalData.registerIOSCallback();
    // registerIOSCallback has to run first, since it hands the phone the callback as the first
    // argument of initWithCallback.
    const int handle = phone->callsOf("initWithCallback").front().callbackHandle(0);
    struct Case {
        int type, state;
    };
    // Eight results give five codes and one alert, so at least three of them raise no code. The
    // codes are compared in the order of the cases.
    for (const Case& c :
         {Case{1, 0}, Case{1, 1}, Case{1, 2}, Case{1, 3}, Case{3, 6}, Case{3, 5}, Case{0, 0}, Case{2, 1}}) {
        bridge.runCallback(handle, {c.type, c.state, 0, "", "", "", ""});
    }
    EXPECT_EQ(codes, (std::vector<std::int64_t>{0, 2, 1, 3, 3}));
    EXPECT_EQ(alerts, std::vector<int>{ERROE_SERVER_CODE.ERR_IOS_PAY_INCONSISTENT_DATA});
    bridge.personalData.initRoleForIosPay();
    const Value role = phone->callsOf("initRole").front().arguments.front();
    EXPECT_EQ(role.get("serverName"), "Orvantis");
    EXPECT_EQ(role.get("roleType"), "ios");
}

}  // namespace

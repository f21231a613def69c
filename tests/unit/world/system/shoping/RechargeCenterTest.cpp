// The recharge router: which road a price takes on which SIM, how a carrier's answer ends a payment,
// the busy guard, and the channel SDK's results reaching the paying screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../native/NativeFixture.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "world/mdata/mdataTables.h"
#include "world/system/shoping/RechargeCenter.h"

using platform::PhoneAnswer;
using platform::Value;

namespace {

// Keeps the result codes in the order they arrive, so a test can compare the whole sequence and
// not just the last one.
struct Screen : RechargeCenter::PayingScreen {
    void rechargeQv_CallBack(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

class RechargeCenterTest : public NativeFixture {
  protected:
    void SetUp() override {
        NativeFixture::SetUp();
        makeRouter();
    }

    // A new router on a new recording phone, with nothing recorded yet.
    void makeRouter() {
        loadOn(platform::PhoneOs::Android);
        // The table-driven tests call makeRouter once per case, so counts from the case before
        // must go. Otherwise overlaysRemoved, expected to be 0 or 1 for each case, would add up
        // over the loop.
        requests.clear();
        successes.clear();
        waits.clear();
        pending.clear();
        overlaysRemoved = 0;
        bridge.services.removeLoading = [this] { ++overlaysRemoved; };
        // Nothing delayed runs by itself here. The wait and its function are stored at the same
        // index, and a test lets the time pass by calling pending[i]() by hand.
        bridge.services.delayed = [this](float seconds, std::function<void()> f) {
            waits.push_back(seconds);
            pending.push_back(std::move(f));
        };
        // The role id 5 and the device seconds 12 are fixed so that a payment started without an
        // order id gets a predictable one: the tests expect "512".
        router = std::make_unique<RechargeCenter>(
            bridge, events.get(),
            RechargeCenter::Hooks{
                .onChargeRequest = [this](const RechargeCenter::ChargeRequest& r) { requests.push_back(r); },
                .onChargeSuccess = [this](const std::string& id) { successes.push_back(id); },
                .roleId = [] { return 5; },
                .deviceSeconds = [] { return 12; },
                .table = [this] { return &table; },
            });
    }

    // Sets the network type the phone reports. Call it after makeRouter, which puts a new phone in
    // place, and before the payment that should depend on it.
    void onOperator(int code) {
        phone->answer("payment/Payment", "getMobileNetworkType", PhoneAnswer::success(code));
    }
    // The carrier requests handed to the phone.
    std::vector<platform::RecordingPhone::Call> carrierCalls() const { return phone->callsOf("request"); }
    // Answers the newest carrier request through the callback handle in its last argument. A
    // request must have been made already, as back() on an empty list is undefined.
    void answerCarrier(const std::string& json) {
        const auto call = carrierCalls().back();
        bridge.runCallback(call.callbackHandle(call.arguments.size() - 1), {json});
    }
    void channelEvent(std::string_view name, int code) {
        events->dispatchEvent(Value::record({{"name", std::string(name)}, {"resultCode", code}}));
    }

    // Row 1: 6 for 60 leaves; row 2: 14.99 for 20 fire balls and 20 on top; row 3: 15 for 300 leaves.
    mdata::c_rechargeContainer table{
        "c_recharge.json",
        R"([{"productCode": "p1", "usd": 6, "power": 0, "unlimitedtime": 0, "itempic": "", "order": 1,
             "item": 2001, "limit": 0, "unlimitedlife": 0, "type": 1, "id": 1, "present": 0, "quantity": 60},
            {"productCode": "p2", "usd": 14.99, "power": 0, "unlimitedtime": 0, "itempic": "", "order": 2,
             "item": 146, "limit": 0, "unlimitedlife": 0, "type": 1, "id": 2, "present": 20, "quantity": 20},
            {"productCode": "p3", "usd": 15, "power": 0, "unlimitedtime": 0, "itempic": "", "order": 3,
             "item": 2001, "limit": 0, "unlimitedlife": 0, "type": 1, "id": 3, "present": 0, "quantity": 300}])"};
    // Declared before the router, which gets it as a raw pointer, so it is destroyed after the
    // router. makeRouter does not replace it: successive routers in one test share these events.
    platform::RefPtr<EventProtocol> events = EventProtocol::create();
    std::unique_ptr<RechargeCenter> router;
    std::vector<RechargeCenter::ChargeRequest> requests;
    std::vector<std::string> successes;
    std::vector<float> waits;
    std::vector<std::function<void()>> pending;
    int overlaysRemoved = 0;
};

// Row 2 at 14.99 still goes to the carrier of operator 2, while row 3 at 15 on operator 1 falls to
// pay type 0, the channel SDK. Operator 0 takes that road even for a price of 6. Operator 7 comes
// back unchanged as the pay type, but no payment opens for it.
TEST_F(RechargeCenterTest, PriceAndOperatorChooseTheRoad) {
    struct Case {
        int row;
        int op;
        int payType;
        const char* carrierClass;  // nullptr: the channel SDK, or nothing at all when `busy` is false
        bool busy;
    };
    for (const Case& c : {Case{1, 1, 1, "payment/AndGamePay", true}, Case{2, 2, 2, "payment/UniPay", true},
                          Case{1, 3, 3, "payment/IGamePay", true}, Case{3, 1, 0, nullptr, true},
                          Case{1, 0, 0, nullptr, true}, Case{1, 7, 7, nullptr, false}}) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " operator " << c.op);
        makeRouter();
        onOperator(c.op);
        const double usd = table.getById(c.row)->getUsd();
        EXPECT_EQ(router->getPayType(usd), c.payType);
        router->pay(c.row, {});
        EXPECT_EQ(router->duringPay(), c.busy);
        const auto calls = carrierCalls();
        // An assertion that stops the test, because calls[0] is read below.
        ASSERT_EQ(calls.size(), c.carrierClass ? 1u : 0u);
        if (c.carrierClass) {
            EXPECT_EQ(calls[0].className, c.carrierClass);
            // No order id was passed to pay, so the carrier gets the generated one, role id 5
            // followed by 12 seconds.
            EXPECT_EQ(calls[0].arguments[1].asText(), "512");
        }
    }
}

TEST_F(RechargeCenterTest, ChannelNamesByPayType) {
    // Runs one past the last name to cover a type without a channel. expected[4] is never read,
    // since the conditional evaluates just the chosen branch.
    for (int type = 0; type <= 4; ++type) {
        const char* expected[] = {"Quelvar", "yidong", "liantong", "dianxin"};
        EXPECT_EQ(RechargeCenter::getPayChannelName(type),
                  type < 4 ? std::optional<std::string>(expected[type]) : std::nullopt);
    }
}

// Each operator has its own test of success. Operator 1 needs the result, the payment's order id
// and a detail of exactly "0", so "10" fails. Operator 2 is paid without a detail. Operator 3 is
// matched on the price as text in its shortest form, so "6" pays row 1 and "6.0" does not. An
// answer that is not JSON ends the payment as a failure.
TEST_F(RechargeCenterTest, ACarrierAnswerEndsThePaymentAndOnlyAFailureDropsTheOverlay) {
    struct Case {
        int op;
        int row;
        const char* answer;
        bool paid;
    };
    for (const Case& c : {
             Case{1, 1, R"({"result": "success", "productCode": "512", "detail": "0"})", true},
             Case{1, 1, R"({"result": "success", "productCode": "512", "detail": "10"})", false},
             Case{1, 1, R"({"result": "success", "productCode": "other", "detail": "0"})", false},
             Case{2, 2, R"({"result": "success", "productCode": "512"})", true},
             Case{2, 2, R"({"result": "cancel", "productCode": "512"})", false},
             Case{3, 1, R"({"result": "success", "price": "6"})", true},
             Case{3, 1, R"({"result": "success", "price": "6.0"})", false},
             Case{3, 2, R"({"result": "success", "price": "14.99"})", true},
             Case{3, 1, "not json", false},
         }) {
        SCOPED_TRACE(c.answer);
        makeRouter();
        onOperator(c.op);
        router->pay(c.row, {});
        answerCarrier(c.answer);
        EXPECT_FALSE(router->duringPay());
        // After a paid answer the overlay stays up, and a failed one takes it down exactly once.
        EXPECT_EQ(overlaysRemoved, c.paid ? 0 : 1);
        EXPECT_TRUE(successes.empty());  // only the server's recharge notice completes a charge
    }
}

// Both payments run on operator 1, so each answer has to carry the order id of its own payment.
// The refused call must leave no trace: no carrier request, no charge request and no change to the
// recorded order id.
TEST_F(RechargeCenterTest, ASecondPayWhileBusyIsRefusedAndKeepsTheFirstPayment) {
    onOperator(1);
    auto first = std::make_shared<Screen>();
    auto second = std::make_shared<Screen>();
    router->pay(1, first, "order-a");
    router->pay(2, second, "order-b");  // a double tap
    EXPECT_EQ(carrierCalls().size(), 1u);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(router->recordedOrderId(), "order-a");
    answerCarrier(R"({"result": "success", "productCode": "order-a", "detail": "0"})");
    EXPECT_FALSE(router->duringPay());
    // A repeated answer to the first payment, arriving while a second one is open, leaves the second alone.
    const auto firstCall = carrierCalls()[0];
    router->pay(2, second, "order-b");
    bridge.runCallback(firstCall.callbackHandle(2), {R"({"result": "fail", "productCode": "order-a"})"});
    EXPECT_TRUE(router->duringPay());
    // Had the stale failure been taken for the open payment, it would have dropped the overlay
    // here.
    EXPECT_EQ(overlaysRemoved, 0);
    answerCarrier(R"({"result": "success", "productCode": "order-b", "detail": "0"})");
    EXPECT_FALSE(router->duringPay());
    // The second payment has replaced the recorded order, so the report names "order-b". The first
    // call uses the record up and the second finds nothing to report.
    router->logSuccess();
    router->logSuccess();
    EXPECT_EQ(successes, (std::vector<std::string>{"order-b"})) << "one payment, one report";
}

TEST_F(RechargeCenterTest, TheChargeRequestDescribesTheRow) {
    // Before any payment there is no recorded order, so nothing is reported.
    router->logSuccess();
    EXPECT_TRUE(successes.empty());
    router->pay(1, {});
    router->pay(99, {});  // no such row: nothing happens
    // Ends the first payment. Without this the busy guard would refuse the next one and there
    // would be a single request.
    channelEvent(g_name_event_Dorviksdk_onPayFail, 500);
    router->pay(2, {}, "given");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].orderId, "512");
    EXPECT_EQ(requests[0].description, "购买60叶子");
    EXPECT_EQ(requests[0].amount, 6);
    EXPECT_EQ(requests[0].currency, "CNY");
    EXPECT_EQ(requests[0].virtualAmount, 60);
    EXPECT_EQ(requests[0].paymentType, "DorvikSDK");
    EXPECT_EQ(requests[1].orderId, "given");
    EXPECT_EQ(requests[1].description, "购买20火焰球，并获赠20火焰球");
    // The amount counts the bonus too: 20 bought and 20 on top make 40. Row 1 has no bonus, so its
    // text above leaves out the second clause and its amount stays 60.
    EXPECT_EQ(requests[1].virtualAmount, 40);
}

// A progress event passes its code on but leaves the payment open, while success and cancel end
// it. Both codes reach the screen, in order.
TEST_F(RechargeCenterTest, ChannelResultsReachTheOpenPayingScreen) {
    auto screen = std::make_shared<Screen>();
    router->pay(3, screen);
    channelEvent(g_name_event_Dorviksdk_onPayProgress, 201);
    EXPECT_TRUE(router->duringPay());
    channelEvent(g_name_event_Dorviksdk_onPaySuccess, 200);
    EXPECT_FALSE(router->duringPay());
    EXPECT_EQ(screen->codes, (std::vector<int>{201, 200}));

    // A screen closed in the meantime hears nothing; the event still ends the payment.
    router->pay(3, screen);
    // Drops the test's own reference while the payment is still open, so the cancel event comes in
    // after the screen was closed.
    screen.reset();
    channelEvent(g_name_event_Dorviksdk_onPayCancel, 300);
    EXPECT_FALSE(router->duringPay());
}

// Each payment starts its own wait: pending[0] belongs to the first and pending[1] to the second.
// The first payment is ended by an event, so its time-out comes late and must not touch the
// second, which ends on its own time-out.
TEST_F(RechargeCenterTest, AChannelPaymentWithoutAResultEndsAfterItsWait) {
    router->pay(3, {});
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(waits[0], RechargeCenter::kChannelWaitSeconds);
    channelEvent(g_name_event_Dorviksdk_onPayOthers, 0);
    router->pay(3, {});  // a newer payment, not ended by the first one's late time-out
    pending[0]();
    EXPECT_TRUE(router->duringPay());
    pending[1]();
    EXPECT_FALSE(router->duringPay());
}

// Whole prices lose their decimals and others keep just the digits they need. In a billing code
// the pay type picks the middle part and the second argument becomes the number at the end. Pay
// type 0 gives an empty code, and so does type 2 at a price of 15.
TEST(RechargeTextTest, PricesInShortestFormAndBillingCodes) {
    EXPECT_EQ(shortestPriceText(6), "6");
    EXPECT_EQ(shortestPriceText(0.5), "0.5");
    EXPECT_EQ(shortestPriceText(14.99), "14.99");
    EXPECT_EQ(carrierBillingCode(1, 4, 6), "hexpop.cm.4");
    EXPECT_EQ(carrierBillingCode(3, 4, 6), "hexpop.ct.4");
    EXPECT_EQ(carrierBillingCode(2, 4, 15), "");
    EXPECT_EQ(carrierBillingCode(0, 4, 6), "");
    EXPECT_EQ(rechargeDescription(1, 0, 12345), "");
}

}  // namespace

#pragma once
// The one router of real-money purchases of recharge rows: a price below 15 on a SIM whose carrier the
// phone can name goes to that carrier's billing, everything else to the channel SDK. It reports the
// charge request, forwards the channel SDK's results to the screen that paid, and guards against
// overlapping payments with one busy flag. Leaves are never credited here: the server's recharge notice
// and its leaves push do that.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"

class NativeBridge;
class EventProtocol;
namespace mdata {
class c_rechargeContainer;
class c_recharge;
}  // namespace mdata

class RechargeCenter {
  public:
    // A screen that pays: it hears the channel SDK's result codes. The router keeps only a weak
    // reference, so a closed screen hears nothing.
    class PayingScreen {
      public:
        virtual ~PayingScreen() = default;
        virtual void rechargeQv_CallBack(int resultCode) = 0;
    };

    struct ChargeRequest {
        std::string orderId;
        std::string description;
        double amount = 0;
        std::string currency;
        std::int64_t virtualAmount = 0;
        std::string paymentType;
    };

    // What the router needs of the game; each one left empty does nothing or answers 0.
    struct Hooks {
        std::function<void(const ChargeRequest&)> onChargeRequest;
        std::function<void(const std::string& orderId)> onChargeSuccess;
        std::function<std::int64_t()> roleId;
        std::function<std::int64_t()> deviceSeconds;
        std::function<const mdata::c_rechargeContainer*()> table;
    };

    // Pay types, the result of getPayType.
    static constexpr int kChannelSdk = 0;
    // Prices from this one on always go to the channel SDK.
    static constexpr double kCarrierPriceLimit = 15;
    // The channel SDK's route stays busy this long without a result event, then takes payments again.
    static constexpr float kChannelWaitSeconds = 120;

    RechargeCenter(NativeBridge& bridge, EventProtocol* events, Hooks hooks);

    // The router of the run, made on first use with the game's bridge, event center and tables.
    static RechargeCenter& instance();

    void pay(int rechargeId, const std::weak_ptr<PayingScreen>& screen,
             const std::optional<std::string>& orderId = std::nullopt);
    int getPayType(double price);
    static std::optional<std::string> getPayChannelName(int payType);
    // Reports the recorded order id as a completed charge, once.
    void logSuccess();

    bool duringPay() const { return _duringPay; }
    const std::string& recordedOrderId() const { return orderId; }

  private:
    void AndPay(const mdata::c_recharge& row);
    void UniPay(const mdata::c_recharge& row);
    // A payment with a carrier that bills by code and order id (China Mobile, China Unicom): without a
    // code for the row it fails, else the phone is asked and its answer ends the payment.
    void billingCodePay(int carrier, const mdata::c_recharge& row);
    void IGamePay(const mdata::c_recharge& row);
    void DorviksdkPay();
    // The end of a carrier payment: paid leaves the waiting overlay for the recharge notice.
    void carrierAnswered(std::uint64_t payment, bool paid);
    void carrierFailed();
    void onPayResult(const platform::Value& event, bool ends);
    int operatorCode();
    // The server's recharge notice ends a payment of this run: the result pop-up and the charge report.
    void listenForNotices();
    void onRechargeNotice(const platform::Value& frame);

    NativeBridge& bridge_;
    Hooks hooks_;
    std::weak_ptr<PayingScreen> par_UI;
    std::string orderId;
    bool _duringPay = false;
    // Counts accepted payments, so a late time-out of an earlier one leaves a newer one busy.
    std::uint64_t payment_ = 0;
    // A payment was started and its recharge notice has not come yet.
    bool awaitingNotice_ = false;
    // The network client the notice listener is on.
    const void* noticeNetwork_ = nullptr;
};

// The charge description of a recharge row: "购买<quantity><item>", then "，并获赠<present><item>" when
// something is given on top. Empty for an item without a name.
std::string rechargeDescription(std::int64_t quantity, std::int64_t present, int item);

// A price written in shortest form (at most 14 significant digits, no trailing zeros): 6 -> "6".
std::string shortestPriceText(double price);

// The carrier's billing code of a recharge row; empty when the row has none for that carrier (rows
// priced for the channel SDK only).
std::string carrierBillingCode(int carrier, int rechargeId, double usd);

#pragma once
// The part `charge` of the bridge: the billing SDKs of the three Chinese mobile carriers on Android. It
// tells which carrier issued the SIM, starts a payment with the carrier's billing code and the order id,
// and hands the carrier's JSON answer to the caller's callback. The judgement of the answers belongs to
// the shop's recharge centre (see carrierPaymentSucceeded).
#include <functional>
#include <string>

class NativeBridge;

class NativeCharge {
  public:
    using Callback = std::function<void(const std::string& json)>;
    // Carrier types.
    static constexpr int kNoCarrier = 0;
    static constexpr int kChinaMobile = 1;
    static constexpr int kChinaUnicom = 2;
    static constexpr int kChinaTelecom = 3;

    explicit NativeCharge(NativeBridge* bridge = nullptr) : bridge_(bridge) {}

    // The SIM's carrier type; 0 when the call fails and off Android.
    int getMobileNetworkType();
    void requestAndPay(const std::string& billingIndex, const std::string& orderId,
                       Callback callback = nullptr);
    void AndGameExit(Callback callback = nullptr);
    void requestUniPay(const std::string& billingIndex, const std::string& orderId,
                       Callback callback = nullptr);
    void requestIGamePay(const std::string& productCode, const std::string& orderId, int price,
                         Callback callback = nullptr);
    // China Mobile's music setting; true when the call fails and off Android.
    bool getMusicEnabled();

  private:
    // The callback's handle for the phone, or -1 without a callback.
    int handleFor(Callback callback);

    NativeBridge* bridge_;
};

// How the recharge centre judges a carrier's answer to a payment with that order id and price.
bool carrierPaymentSucceeded(int carrierType, const std::string& json, const std::string& orderId, int price);

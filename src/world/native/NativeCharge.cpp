/*
 * Starts carrier payments over the Android bridge and judges the JSON answers. Each payment method
 * leaves the caller's callback with the bridge and gives the phone its integer handle as the last
 * argument, through which the answer comes back. Off Android these methods return without running
 * the callback. carrierPaymentSucceeded is separate and works only on the answer's text and the
 * expected values.
 */
#include "world/native/NativeCharge.h"

#include "platform/base/Value.h"
#include "world/native/native.h"

int NativeCharge::handleFor(Callback callback) {
    if (!callback) {
        return -1;
    }
    // The wrapper hands on the first value as text, or "" when the phone sent none, so the
    // callback needs no check for a missing argument.
    return bridge_->keepCallback([callback = std::move(callback)](const platform::ValueList& v) {
        callback(v.empty() ? "" : v[0].asText());
    });
}

int NativeCharge::getMobileNetworkType() {
    if (!PLATFORM_ANDROID) {
        return kNoCarrier;
    }
    const platform::PhoneAnswer answer =
        bridge_->callAndroid("payment/Payment", "getMobileNetworkType", {}, "()I");
    return answer.ok ? static_cast<int>(answer.result.asInt()) : kNoCarrier;
}

void NativeCharge::requestAndPay(const std::string& billingIndex, const std::string& orderId,
                                 Callback callback) {
    if (!PLATFORM_ANDROID) {
        return;
    }
    const int handle = handleFor(std::move(callback));
    if (!bridge_
             ->callAndroid("payment/AndGamePay", "request", {billingIndex, orderId, handle},
                           "(Ljava/lang/String;Ljava/lang/String;I)V")
             .ok) {
        // When the call itself fails no answer can be expected, so the kept callback is released
        // here and does not run.
        bridge_->dropCallback(handle);
    }
}

void NativeCharge::AndGameExit(Callback callback) {
    if (!PLATFORM_ANDROID) {
        return;
    }
    const int handle = handleFor(std::move(callback));
    if (!bridge_->callAndroid("payment/AndGamePay", "exitGame", {handle}, "(I)V").ok) {
        bridge_->dropCallback(handle);
    }
}

void NativeCharge::requestUniPay(const std::string& billingIndex, const std::string& orderId,
                                 Callback callback) {
    if (!PLATFORM_ANDROID) {
        return;
    }
    const int handle = handleFor(std::move(callback));
    if (!bridge_
             ->callAndroid("payment/UniPay", "request", {billingIndex, orderId, handle},
                           "(Ljava/lang/String;Ljava/lang/String;I)V")
             .ok) {
        bridge_->dropCallback(handle);
    }
}

void NativeCharge::requestIGamePay(const std::string& productCode, const std::string& orderId, int price,
                                   Callback callback) {
    if (!PLATFORM_ANDROID) {
        return;
    }
    const int handle = handleFor(std::move(callback));
    // The price travels as an int between the order id and the handle, hence the II in the
    // signature; arguments and signature must change together.
    if (!bridge_
             ->callAndroid("payment/IGamePay", "request", {productCode, orderId, price, handle},
                           "(Ljava/lang/String;Ljava/lang/String;II)V")
             .ok) {
        bridge_->dropCallback(handle);
    }
}

bool NativeCharge::getMusicEnabled() {
    if (!PLATFORM_ANDROID) {
        return true;
    }
    const platform::PhoneAnswer answer =
        bridge_->callAndroid("cn/cmgame/billing/api/GameInterface", "isMusicEnabled", {}, "()Z");
    return answer.ok ? answer.result.asBool(true) : true;
}

// Text that is not a JSON record, or whose result is not exactly "success", fails for every
// carrier, as does an unknown carrier type.
bool carrierPaymentSucceeded(int carrierType, const std::string& json, const std::string& orderId,
                             int price) {
    const std::optional<platform::Value> answer = platform::Value::parseJson(json);
    if (!answer || !answer->isRecord() || answer->get("result").asText() != "success") {
        return false;
    }
    switch (carrierType) {
        case NativeCharge::kChinaMobile:
            // China Mobile's productCode field is compared with the order id, not with a product,
            // and a detail of "10" is refused even with "success".
            return answer->get("productCode").asText() == orderId && answer->get("detail").asText() != "10";
        case NativeCharge::kChinaUnicom:
            return answer->get("productCode").asText() == orderId;
        case NativeCharge::kChinaTelecom:
            // The comparison is textual: a price of 6 matches "6" but not "6.00".
            return answer->get("price").asText() == std::to_string(price);
        default:
            return false;
    }
}

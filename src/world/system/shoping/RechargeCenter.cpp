/*
 * Routes one recharge purchase at a time from the tap to its result. pay() looks up the row, fixes
 * the order id, marks the router busy and hands over to a carrier method or to the channel SDK.
 * Two independent signals follow: the phone's answer, a result event or a time-out frees the
 * router for the next payment, while the server's notice shows the result pop-up and reports the
 * charge. The payment number ties late carrier answers and time-outs to the payment that started
 * them.
 */
#include "world/system/shoping/RechargeCenter.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <utility>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/shoping/ShopBuyResultUI.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// The name goes straight into the player's charge description. A null result marks an item that
// can't be described, so callers must test it before formatting.
const char* itemName(int item) {
    switch (item) {
        case 145:
            return "彩虹球";
        case 146:
            return "火焰球";
        case 147:
            return "魔法棒";
        case 148:
            return "冰冻球";
        case 149:
            return "加10球";
        case 2001:
            return "叶子";
        default:
            return nullptr;
    }
}

}  // namespace

std::string rechargeDescription(std::int64_t quantity, std::int64_t present, int item) {
    const char* name = itemName(item);
    if (name == nullptr) {
        return {};
    }
    // For example, quantity 60 with 6 extra of item 2001 gives "购买60叶子，并获赠6叶子"; with 0 extra the
    // text stops after the first part.
    std::string text = fmt::format("购买{}{}", quantity, name);
    if (present > 0) {
        text += fmt::format("，并获赠{}{}", present, name);
    }
    return text;
}

std::string shortestPriceText(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", price);
    return text;
}

std::string carrierBillingCode(int carrier, int rechargeId, double usd) {
    static constexpr const char* kPrefixes[] = {"", "hexpop.cm.", "hexpop.cu.", "hexpop.ct."};
    // The carrier number indexes kPrefixes directly, so the range test must come before the
    // lookup, and the empty first entry only keeps the numbering aligned. Carrier 1 with row 3 at
    // price 6 gives "hexpop.cm.3"; at price 15 the result is empty.
    if (carrier < NativeCharge::kChinaMobile || carrier > NativeCharge::kChinaTelecom ||
        usd >= RechargeCenter::kCarrierPriceLimit) {
        return {};
    }
    return kPrefixes[carrier] + std::to_string(rechargeId);
}

RechargeCenter::RechargeCenter(NativeBridge& bridge, EventProtocol* events, Hooks hooks)
    : bridge_(bridge), hooks_(std::move(hooks)) {
    if (events == nullptr) {
        return;
    }
    // The router lives for the run, so its listeners are never removed.
    const std::pair<std::string_view, bool> results[] = {{g_name_event_Dorviksdk_onPaySuccess, true},
                                                         {g_name_event_Dorviksdk_onPayFail, true},
                                                         {g_name_event_Dorviksdk_onPayCancel, true},
                                                         {g_name_event_Dorviksdk_onPayOthers, true},
                                                         {g_name_event_Dorviksdk_onPayProgress, false}};
    // The flag tells whether an event closes the payment: progress is passed to the screen but
    // keeps the router busy. The flag is captured by an initializer because C++17 lambdas can't
    // capture a structured binding directly.
    for (const auto& [name, ends] : results) {
        events->addEventListener(
            name, [this, ends = ends](const platform::Value& event) { onPayResult(event, ends); });
    }
}

RechargeCenter& RechargeCenter::instance() {
    // Built once, on the first call, with whatever event center exists then: if g_gi is still
    // null, the channel SDK's events are not heard for the rest of the run. The table and role id
    // are different, as their hooks read the globals anew at each payment.
    static RechargeCenter router(
        native, g_gi != nullptr ? g_gi->eventCenter.get() : nullptr,
        Hooks{
            .onChargeRequest =
                [](const ChargeRequest& r) {
                    platform::logf(platform::LogLevel::Info, "charge request: order {} {} {} {}", r.orderId,
                                   r.amount, r.currency, r.paymentType);
                },
            .onChargeSuccess =
                [](const std::string& id) {
                    platform::logf(platform::LogLevel::Info, "charge success: order {}", id);
                },
            .roleId = [] { return GAME_DATA_INFO.roleid_t.value; },
            .deviceSeconds =
                [] {
                    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                         std::chrono::system_clock::now().time_since_epoch())
                                                         .count());
                },
            .table = [] { return g_mdata_c_recharge; },
        });
    return router;
}

int RechargeCenter::operatorCode() {
    return bridge_.charge.getMobileNetworkType();
}

// pay() makes the same choice with its own test, so the two conditions must change together. With
// a named carrier, 14.99 gives the carrier's code and 15 gives kChannelSdk.
int RechargeCenter::getPayType(double price) {
    const int code = operatorCode();
    return code != NativeCharge::kNoCarrier && price < kCarrierPriceLimit ? code : kChannelSdk;
}

std::optional<std::string> RechargeCenter::getPayChannelName(int payType) {
    switch (payType) {
        case 0:
            return "Quelvar";
        case 1:
            return "yidong";
        case 2:
            return "liantong";
        case 3:
            return "dianxin";
        default:
            return std::nullopt;
    }
}

void RechargeCenter::pay(int rechargeId, const std::weak_ptr<PayingScreen>& screen,
                         const std::optional<std::string>& givenOrderId) {
    // A call during an open payment is dropped before anything is touched, so the recorded order
    // id and screen stay those of the open payment.
    if (_duringPay) {
        return;
    }
    const mdata::c_rechargeContainer* table = hooks_.table ? hooks_.table() : nullptr;
    std::optional<mdata::c_recharge> row;
    if (table != nullptr) {
        row = table->getById(rechargeId);
    }
    if (!row) {
        platform::logf(platform::LogLevel::Warning, "recharge: no row {}", rechargeId);
        return;
    }
    // Replaced only after the row is found, so a call with an unknown id leaves the previous
    // screen and order id in place.
    par_UI = screen;
    // A generated id is the role id followed by the device's seconds, joined as text: role 1001 at
    // second 1700000000 gives "10011700000000".
    orderId = givenOrderId ? *givenOrderId
                           : std::to_string(hooks_.roleId ? hooks_.roleId() : 0) +
                                 std::to_string(hooks_.deviceSeconds ? hooks_.deviceSeconds() : 0);
    const auto quantity = static_cast<std::int64_t>(row->getQuantity());
    const auto present = static_cast<std::int64_t>(row->getPresent());
    if (hooks_.onChargeRequest) {
        // Reported before a route is chosen, so a payment that fails later has been reported as a
        // request too. The virtual amount includes the extra: 60 plus 6 is reported as 66.
        hooks_.onChargeRequest({orderId,
                                rechargeDescription(quantity, present, static_cast<int>(row->getItem())),
                                row->getUsd(), "CNY", quantity + present, "DorvikSDK"});
    }
    const int code = operatorCode();
    // The busy flag and the payment number must be set before a route is entered: the routes
    // capture the number, and carrierAnswered drops an answer that finds the flag down or another
    // number.
    _duringPay = true;
    awaitingNotice_ = true;
    listenForNotices();
    ++payment_;
    if (row->getUsd() < kCarrierPriceLimit && code != NativeCharge::kNoCarrier) {
        switch (code) {
            case NativeCharge::kChinaMobile:
                AndPay(*row);
                return;
            case NativeCharge::kChinaUnicom:
                UniPay(*row);
                return;
            case NativeCharge::kChinaTelecom:
                IGamePay(*row);
                return;
            default:
                _duringPay = false;
                return;
        }
    }
    DorviksdkPay();
}

void RechargeCenter::AndPay(const mdata::c_recharge& row) {
    billingCodePay(NativeCharge::kChinaMobile, row);
}

void RechargeCenter::UniPay(const mdata::c_recharge& row) {
    billingCodePay(NativeCharge::kChinaUnicom, row);
}

void RechargeCenter::billingCodePay(int carrier, const mdata::c_recharge& row) {
    const std::string code = carrierBillingCode(carrier, row.getId(), row.getUsd());
    if (code.empty()) {
        carrierFailed();
        return;
    }
    // Both requests share one signature, so a member pointer picks the carrier and the rest of the
    // path is common.
    const auto request =
        carrier == NativeCharge::kChinaMobile ? &NativeCharge::requestAndPay : &NativeCharge::requestUniPay;
    // A copy, because logSuccess empties the member when the notice comes; the phone's answer may
    // arrive after that and is still checked against the id that was sent.
    const std::string order = orderId;
    (bridge_.charge.*request)(code, order,
                              [this, carrier, order, payment = payment_](const std::string& json) {
                                  carrierAnswered(payment, carrierPaymentSucceeded(carrier, json, order, 0));
                              });
}

void RechargeCenter::IGamePay(const mdata::c_recharge& row) {
    const std::string code = carrierBillingCode(NativeCharge::kChinaTelecom, row.getId(), row.getUsd());
    if (code.empty()) {
        carrierFailed();
        return;
    }
    const double usd = row.getUsd();
    bridge_.charge.requestIGamePay(
        code, orderId, static_cast<int>(usd), [this, usd, payment = payment_](const std::string& json) {
            const std::optional<platform::Value> answer = platform::Value::parseJson(json);
            // Text that doesn't parse, or isn't a record, counts as unpaid. The price must match
            // character for character: for a price of 6, "6" passes and "6.00" doesn't.
            carrierAnswered(payment, answer && answer->isRecord() &&
                                         answer->get("result").asText() == "success" &&
                                         answer->get("price").asText() == shortestPriceText(usd));
        });
}

void RechargeCenter::DorviksdkPay() {
    // No channel SDK runs in this game: the route waits for a result event, and gives up after a while
    // so that later payments are taken again.
    if (bridge_.services.delayed) {
        // The timer isn't cancelled when a result event ends the payment. If payment 1 ends early
        // and payment 2 is open when the timer fires, 1 differs from 2 and the flag stays up.
        const std::uint64_t payment = payment_;
        bridge_.services.delayed(kChannelWaitSeconds, [this, payment] {
            if (payment_ == payment) {
                _duringPay = false;
            }
        });
    }
}

void RechargeCenter::carrierAnswered(std::uint64_t payment, bool paid) {
    // A repeated answer, or one to an earlier payment, leaves the open payment alone.
    if (payment != payment_ || !_duringPay) {
        return;
    }
    // A paid carrier order keeps the waiting overlay until the server's recharge notice.
    if (!paid) {
        bridge_.services.call(bridge_.services.removeLoading);
    }
    _duringPay = false;
}

// Called within pay() itself, before the phone is asked, so the open payment is surely the current
// one and no number needs checking.
void RechargeCenter::carrierFailed() {
    bridge_.services.call(bridge_.services.removeLoading);
    _duringPay = false;
}

void RechargeCenter::onPayResult(const platform::Value& event, bool ends) {
    // The screen is called while the router is still busy, so a pay() made from inside its
    // callback is ignored.
    if (const std::shared_ptr<PayingScreen> screen = par_UI.lock()) {
        screen->rechargeQv_CallBack(static_cast<int>(event.get("resultCode").asInt()));
    }
    if (ends) {
        _duringPay = false;
    }
}

// The emptied order id is what marks the charge as reported; the next accepted payment fills it
// again.
void RechargeCenter::logSuccess() {
    if (!orderId.empty() && hooks_.onChargeSuccess) {
        hooks_.onChargeSuccess(orderId);
    }
    // Reported once: a repeated notice of the same payment reports nothing more.
    orderId.clear();
}

void RechargeCenter::listenForNotices() {
    // Called at each accepted payment, so a replaced network client gets its own listener, while
    // an unchanged one isn't given a second, which would handle each notice twice. When the client
    // or the protocol entry is missing nothing is recorded, and the next payment tries again.
    if (g_gi == nullptr || !g_gi->network || noticeNetwork_ == g_gi->network.get()) {
        return;
    }
    const auto entry = g_gi->protocol.find("rankNotifyRecharge_R");
    if (entry == g_gi->protocol.end()) {
        return;
    }
    noticeNetwork_ = g_gi->network.get();
    // The listener lives as long as the network client, as the router lives for the run.
    g_gi->network->addEventListener(entry->second,
                                    [this](const platform::Value& e) { onRechargeNotice(e.get("data")); });
}

void RechargeCenter::onRechargeNotice(const platform::Value& frame) {
    if (!awaitingNotice_) {
        platform::logLine(platform::LogLevel::Info, "recharge: a notice of no payment of this run");
        return;
    }
    // Lowered before the reply is read, so one payment shows one pop-up, whether the notice tells
    // of success or failure. The busy flag is left alone here: the phone's answer, a result event
    // or the time-out lowers it.
    awaitingNotice_ = false;
    const ReceivedReply received = readReply(frame);
    const bool paid = received.ok() && received.message != nullptr;
    ShopBuyResultUI::showOnAlertLayer(paid);
    if (paid) {
        logSuccess();
    }
}

/*
 * Turns game requests about the device and the store into phone calls made through the bridge,
 * with the platform flags deciding whether a call is made at all. A Google Play purchase enters by
 * a global function, is written to an order book in the save, is credited from there, and leaves
 * the book once the game server's balance push follows its notice. A file of order ids outlives
 * the book entries and stops a repeated result from being credited again. iOS purchases take a
 * shorter path: one kept callback turns the store's type and state into a result code on the event
 * center.
 */
#include "world/native/PersonalData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "config/constName.h"
#include "config/gameConfig.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::Value;
using platform::ValueList;

constexpr const char* kClass = "nativeutils/PersonalData";
constexpr const char* kStore = "DorviksdkStore";
constexpr const char* kText = "()Ljava/lang/String;";
constexpr const char* kCreditedOrders = "credited-orders.json";
// The row handed to the errorText service for the body of the iOS energy notice.
constexpr int kReminderRow = 122;
// The waiting overlay of a credit that waits for a login lasts 12 units.
constexpr double kCreditWaitUnits = 12;

// The order ids already credited, kept in the writable directory across runs.
std::set<std::string> creditedOrders() {
    // An unknown directory, a missing file and text that is not a JSON list all end in a set
    // without ids, so the caller gets no sign of a failed read.
    std::set<std::string> ids;
    platform::FileUtils& files = platform::FileUtils::instance();
    const std::string dir = files.writablePath();
    if (dir.empty()) {
        return ids;
    }
    const std::optional<std::string> text = files.getStringFromFile(dir + "/" + kCreditedOrders);
    if (!text) {
        return ids;
    }
    const std::optional<Value> list = Value::parseJson(*text);
    if (!list || !list->isList()) {
        platform::logf(platform::LogLevel::Warning, "store: {} is not a list of order ids", kCreditedOrders);
        return ids;
    }
    for (const Value& id : list->items()) {
        ids.insert(id.asText());
    }
    return ids;
}

// Writes the whole list anew, so the caller must pass the full set with the new id added; passing
// the new id alone would forget the earlier orders. False means the write failed.
bool keepCreditedOrders(const std::set<std::string>& ids) {
    Value list = Value::list();
    for (const std::string& id : ids) {
        list.push(id);
    }
    return platform::FileUtils::instance().writeStringToFile(list.dump(), kCreditedOrders);
}

}  // namespace

// The handlers capture the bridge and look up personalData when they run. NativeBridge::load
// builds a temporary part and assigns it to the member, so a captured `this` would point at the
// temporary after it is gone. A part without a bridge defines no globals.
PersonalData::PersonalData(NativeBridge* bridge) : bridge_(bridge) {
    if (!bridge_) {
        return;
    }
    bridge_->defineGlobal("gameExitDistory", [bridge](const std::optional<std::string>&) {
        bridge->personalData.gameExitDistory();
    });
    bridge_->defineGlobal("notifyGooglePlayPayResult", [bridge](const std::optional<std::string>& json) {
        bridge->personalData.notifyGooglePlayPayResult(json.value_or(""));
    });
    bridge_->defineGlobal("notifyGooglePlayPayResultFaild", [bridge](const std::optional<std::string>& text) {
        bridge->personalData.notifyGooglePlayPayResultFaild(text.value_or(""));
    });
    bridge_->defineGlobal("nitifyTestResult", [bridge](const std::optional<std::string>&) {
        bridge->personalData.nitifyTestResult();
    });
}

// Shared by the text getters. The signature in kText is the JNI form for no arguments and a String
// result, so a Java method called through here must have that shape.
std::optional<std::string> PersonalData::androidText(const char* method) const {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    const platform::PhoneAnswer answer = bridge_->callAndroid(kClass, method, {}, kText);
    return answer.ok ? answer.result.asText() : std::string();
}

// Off Android the answer is absent, but a failed call on Android is false. A caller that must tell
// "no" from "could not ask" can't do so from this result.
std::optional<bool> PersonalData::androidFlag(const char* method) const {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    const platform::PhoneAnswer answer = bridge_->callAndroid(kClass, method, {}, "()Z");
    return answer.ok && answer.result.truthy() && answer.result.asBool(true);
}

std::optional<std::string> PersonalData::getOSVersion() const {
    return androidText("getAndroidVersion");
}
std::optional<std::string> PersonalData::getMemTotal() const {
    return androidText("getMemTotal");
}
std::optional<std::string> PersonalData::getSDKVersion() const {
    return androidText("getSDKVersion");
}
std::optional<std::string> PersonalData::getDeviceBrand() const {
    return androidText("getDeviceBrand");
}
std::optional<std::string> PersonalData::getDeviceModel() const {
    return androidText("getDeviceModel");
}
std::optional<std::string> PersonalData::getDeviceIp() const {
    return androidText("getDeviceIp");
}
std::optional<std::string> PersonalData::getDeviceMacAddr() const {
    return androidText("getDeviceMacAddr");
}
std::optional<std::string> PersonalData::getNetworkState() const {
    return androidText("getNetworkState");
}
std::optional<std::string> PersonalData::getDorvikSDKAppId() const {
    return androidText("getDorvikSDKAppId");
}
std::optional<std::string> PersonalData::getPriceInfo() const {
    return androidText("getPriceInfo");
}
std::optional<std::string> PersonalData::getWritablePath() const {
    return androidText("getSDCardRootPath");
}

// Merges the two cases androidText keeps apart: off Android and a failed call both give an empty
// text.
std::string PersonalData::getUuid() const {
    if (!PLATFORM_ANDROID) {
        return {};
    }
    const platform::PhoneAnswer answer = bridge_->callAndroid(kClass, "getUUID", {}, kText);
    return answer.ok ? answer.result.asText() : std::string();
}

// Unlike the text getters, a failed call is absent here too, so 0 is a real answer from the phone.
std::optional<int> PersonalData::getIsHasQvSoft(const std::string& packageId) const {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    const platform::PhoneAnswer answer =
        bridge_->callAndroid(kClass, "getIsHasQvSoft", {packageId}, "(Ljava/lang/String;)I");
    return answer.ok ? std::optional<int>(static_cast<int>(answer.result.asInt())) : std::nullopt;
}

// The iOS helper answers with a number, and 1 means yes; a failed call counts as false.
std::optional<bool> PersonalData::is64Bit() const {
    if (!PLATFORM_IOS) {
        return std::nullopt;
    }
    const platform::PhoneAnswer answer = bridge_->callIos("OSAppHelper", "is64bit");
    return answer.ok && answer.result.asInt() == 1;
}

std::optional<bool> PersonalData::isGPSLocationEnabled() const {
    return androidFlag("isGPSLocationEnabled");
}

// Absent becomes false, so this is false off Android as well as when the phone says no.
bool PersonalData::isNetworkLocationEnabled() const {
    return androidFlag("isNetworkLocationEnabled").value_or(false);
}

// False can also mean that the call failed or that the platform is not Android, so it does not
// prove the network is down.
bool PersonalData::isNetworkConnected() const {
    return androidFlag("isNetworkConnected").value_or(false);
}

void PersonalData::eneryTimeAlertTag(int tag) {
    if (PLATFORM_ANDROID) {
        bridge_->callAndroid(kClass, "eneryTimeAlertTag", {tag}, "(I)V");
    }
}

void PersonalData::setGameExitCallBack() {
    if (PLATFORM_ANDROID) {
        bridge_->callAndroid(kClass, "setGameExitCallBack", {}, "()V");
    }
}

// The two platforms split the work differently: on iOS the game reads the device time and keeps it
// itself, on Android the phone does the bookkeeping and is asked for the result later.
void PersonalData::initGameTime() {
    if (PLATFORM_IOS) {
        const GameDataInfo& d = GAME_DATA_INFO;
        // The notice is armed when the reminder switch is 1, energy is below max_spirit and a
        // positive time remains. That time becomes the delay: with 600 left, the notice is asked
        // for with a delay of 600.
        if (d.eneryTimeAlertTag_t.value == 1 && d.curEnergy_t.value < max_spirit &&
            d.curEnergyTime_t.value > 0) {
            const std::string body =
                bridge_->services.errorText ? bridge_->services.errorText(kReminderRow) : std::string();
            bridge_->callIos("OSAppHelper", "addLocalNotification",
                             Value::record({{"bodyText", body}, {"delay", d.curEnergyTime_t.value}}));
        }
        const platform::PhoneAnswer answer =
            bridge_->callIos("OSAppHelper", "getDeviceTime", Value::record());
        // getServiceBackGroundTime subtracts this reading from a later one, so both have to come
        // from the same getDeviceTime call.
        if (answer.ok) {
            backgroundSince = answer.result.asNumber();
        }
    } else if (PLATFORM_ANDROID) {
        bridge_->callAndroid(kClass, "initGameTime", {}, "()V");
    }
}

// On iOS the time away is the difference of two device times, cut to whole seconds: noted at
// 1000.0 and read at 1042.7, it gives 42. Without a noted start there is nothing to subtract from,
// and the result is 0.
std::int64_t PersonalData::getServiceBackGroundTime() {
    if (PLATFORM_IOS) {
        if (!backgroundSince) {
            return 0;
        }
        const platform::PhoneAnswer answer =
            bridge_->callIos("OSAppHelper", "getDeviceTime", Value::record());
        const double away = answer.ok ? answer.result.asNumber() - *backgroundSince : 0;
        // A device clock set back while the game was away gives a negative difference, which
        // becomes 0 so that the caller does not move its time backwards.
        return away > 0 ? static_cast<std::int64_t>(away) : 0;
    }
    if (PLATFORM_ANDROID) {
        const platform::PhoneAnswer answer =
            bridge_->callAndroid(kClass, "getServiceBackGroundTime", {}, "()I");
        return answer.ok ? answer.result.asInt() : 0;
    }
    return 0;
}

void PersonalData::gameExitDistory() {
    if (!PLATFORM_ANDROID) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    // With energy already full, a countdown left over from before is set to 0 in the shared game
    // data as well, so the phone is not told to wait for energy that is there.
    if (d.curEnergy_t.value >= max_spirit) {
        d.curEnergyTime_t.value = 0;
    }
    bridge_->callAndroid(kClass, "setExitGameTime", {d.curEnergyTime_t.value}, "(I)V");
}

void PersonalData::startLocationService(std::function<void(const ValueList&)> callback) {
    if (!PLATFORM_IOS && !PLATFORM_ANDROID) {
        return;
    }
    // The phone gets a number, not the function, and answers later through runCallback. The
    // callback is copied here and not moved, because the failure path below still calls it.
    const int handle = bridge_->keepCallback(callback);
    const platform::PhoneAnswer answer =
        PLATFORM_IOS ? bridge_->callIos("LocationUtil", "StartLocationWithLuaCallback",
                                        Value::record({{"callback", handle}}))
                     : bridge_->callAndroid(kClass, "startLocationService", {handle}, "(I)V");
    if (!answer.ok) {
        // A refused request will not use its handle, so the entry is removed before the caller is
        // told.
        bridge_->dropCallback(handle);
        callback({Value("false")});
    }
}

// The returned text is not read. The outcome comes back through the globals
// notifyGooglePlayPayResult and notifyGooglePlayPayResultFaild.
void PersonalData::gotoGooglePlayPay(const std::string& productCode) {
    if (PLATFORM_ANDROID) {
        bridge_->callAndroid(kClass, "gotoGooglePlayPay", {productCode},
                             "(Ljava/lang/String;)Ljava/lang/String;");
    }
}

void PersonalData::consumeOrderAll() {
    if (PLATFORM_ANDROID) {
        bridge_->callAndroid(kClass, "consumeOrderAll", {}, kText);
    }
}

std::string PersonalData::getCountry() const {
    if (!PLATFORM_ANDROID) {
        return {};
    }
    const platform::PhoneAnswer answer = bridge_->callAndroid(kClass, "getCountry", {}, kText);
    return answer.ok ? answer.result.asText() : std::string();
}

void PersonalData::onInitChannelId(const std::string& channelId) {
    if (PLATFORM_ANDROID) {
        bridge_->callAndroid(kClass, "onInitChannelId", {channelId}, "(Ljava/lang/String;)V");
    }
}

// The handler is kept once, as a repeated callback, because one registration serves many
// purchases. Later calls reuse payHandle_ but still send initWithCallback to the store again.
void PersonalData::registerIOSCallback() {
    if (!PLATFORM_IOS) {
        return;
    }
    if (payHandle_ < 0) {
        payHandle_ = bridge_->keepCallback(
            [this](const ValueList& v) {
                // A value the phone leaves out counts as -1. As a type it matches neither branch
                // of payCallback, so no event goes out.
                payCallback(static_cast<int>(v.size() > 0 ? v[0].asInt(-1) : -1),
                            static_cast<int>(v.size() > 1 ? v[1].asInt(-1) : -1));
            },
            true);
    }
    bridge_->callIos(kStore, "initWithCallback", Value::record({{"callback", payHandle_}}));
}

// Apart from uid, roleId and roleName the fields are fixed texts. Numbers such as the role id are
// sent as text too.
Value PersonalData::getRoleForIosPay() const {
    const GameDataInfo& d = GAME_DATA_INFO;
    return Value::record({{"uid", getUuid()},
                          {"roleId", std::to_string(d.roleid_t.value)},
                          {"roleName", d.otherName_t.value},
                          {"serverId", "1"},
                          {"serverName", "Orvantis"},
                          {"roleLevel", "1"},
                          {"roleVipLevel", "1"},
                          {"roleType", "ios"},
                          {"partyName", "Orvantis"},
                          {"gender", "1"},
                          {"zoneId", "1"},
                          {"zoneName", "Orvantis"}});
}

void PersonalData::initRoleForIosPay() {
    if (PLATFORM_IOS) {
        bridge_->callIos(kStore, "initRole", getRoleForIosPay());
    }
}

void PersonalData::IOSpay(Value args) {
    if (!PLATFORM_IOS) {
        return;
    }
    // Must come before the record is filled, since this is where payHandle_ gets a valid value on
    // the first purchase.
    registerIOSCallback();
    // The callback field is set on a clone, so it stays out of the caller's record. Arguments that
    // are not a record are replaced by an empty one.
    Value record = args.isRecord() ? args.clone() : Value::record();
    record.set("callback", payHandle_);
    bridge_->callIos(kStore, "StoreBuy", record);
}

// Success becomes 0, cancel 1, failure 2 and the error type 3; note that cancel and failure swap
// their order, so type 1 with state 2 gives code 1. Other types, and pay states such as
// PAY_BACK_RESTORE, leave the code unset and raise no event.
void PersonalData::payCallback(int type, int state) {
    std::optional<int> code;
    if (type == PRODUCTS_PAY_BACK) {
        if (state == PAY_BACK_SUCCESS) {
            code = 0;
        } else if (state == PAY_BACK_FAIL) {
            code = 2;
        } else if (state == PAY_BACK_CANCEL) {
            code = 1;
        }
    } else if (type == PRODUCTS_OTHER_ERR) {
        // The alert belongs to state OTHER_ERR alone, while code 3 goes out for each state of this
        // type.
        if (state == OTHER_ERR && bridge_->services.alert) {
            bridge_->services.alert(ERROE_SERVER_CODE.ERR_IOS_PAY_INCONSISTENT_DATA);
        }
        code = 3;
    }
    if (code && bridge_->services.dispatch) {
        bridge_->services.dispatch(std::string(g_name_event_Dorviksdk_onPayFinish),
                                   Value::record({{"resultCode", *code}}));
    }
}

namespace {

constexpr const char* kStoreOrdersKey = "storeOrders";

// The name and value pair in which the order book's key is handed to the save's text calls.
struct TextKey {
    std::string name;
    std::string value;
};

// Null when the service is not set or has no save to give; callers then fall back to unsavedBook_.
userDefaultData* saveOf(const NativeGameServices& s) {
    return s.userDefault ? s.userDefault() : nullptr;
}

}  // namespace

// Parses the book anew on each call, so a change to the result is lost unless it is written back.
// Text that does not parse to a record reads as an empty book.
platform::Value PersonalData::storeOrders() const {
    const userDefaultData* ud = saveOf(bridge_->services);
    const std::optional<Value> book =
        Value::parseJson(ud != nullptr ? ud->getString(TextKey{kStoreOrdersKey, {}}) : unsavedBook_);
    return book && book->isRecord() ? *book : Value::record();
}

// Replaces the stored book as a whole, so a caller must start from storeOrders() or it would erase
// the other orders.
void PersonalData::keepStoreOrders(const platform::Value& book) {
    if (userDefaultData* ud = saveOf(bridge_->services)) {
        TextKey key{kStoreOrdersKey, {}};
        ud->setString_Value(key, book.dump());
    } else {
        unsavedBook_ = book.dump();
    }
}

// Runs in a fixed order: check the record, rule out orders already handled, store the order, then
// credit it now or after a login. The phone may deliver the same purchase more than once, and the
// stored state decides what a repeat does.
void PersonalData::notifyGooglePlayPayResult(const std::string& json) {
    if (!PLATFORM_ANDROID) {
        return;
    }
    NativeGameServices& s = bridge_->services;
    const std::optional<Value> record = Value::parseJson(json);
    if (!record || !record->isRecord()) {
        platform::logLine(platform::LogLevel::Warning, "store: a purchase record that is not a JSON object");
        return;
    }
    const std::string orderId = record->get("orderId").asText();
    const std::string productId = record->get("productId").asText();
    std::optional<mdata::c_recharge> row;
    // The amount to credit comes from the game's own recharge table and not from the purchase
    // record, so a product without a row can't be credited and is not kept.
    if (g_mdata_c_recharge != nullptr) {
        row = g_mdata_c_recharge->getByProductCode(productId);
    }
    if (orderId.empty() || !row) {
        platform::logf(platform::LogLevel::Warning, "store: purchase of product '{}' matches no recharge row",
                       productId);
        return;
    }
    Value book = storeOrders();
    std::set<std::string> known = creditedOrders();
    // An order in the book and not yet credited goes straight on to crediting, with its stored
    // entry unchanged. One that is marked credited, or is found only in the id file, is a repeat
    // and ends here. The file is needed because storeBalanceArrived removes settled orders from
    // the book.
    const bool waitingCredit = book.has(orderId) && !book.get(orderId).get("credited").asBool();
    if (!waitingCredit && (book.has(orderId) || known.count(orderId) != 0)) {
        platform::logf(platform::LogLevel::Info, "store: order {} was credited before", orderId);
        return;
    }
    if (!waitingCredit) {
        // The order is kept before anything else: from here a kill at any moment leaves it to be credited
        // (at most once) and its notice to be sent at the next login.
        const Value time = record->get("purchaseTime");
        // The time is kept as plain digits: a value of 1500.9 is stored as "1500", and a large
        // floating value is not written with an exponent.
        const std::string purchaseTime = time.isInteger()
                                             ? std::to_string(time.asInt())
                                             : fmt::format("{:.0f}", std::floor(time.asNumber()));
        // Quantity and price are fixed now, so a later change of the recharge table does not alter
        // this order. The price is in hundredths and is rounded, because 19.99 times 100 can land
        // just below 1999 and plain truncation would give 1998.
        book.set(orderId,
                 Value::record({{"productId", productId},
                                {"purchaseTime", purchaseTime},
                                {"quantity", static_cast<std::int64_t>(row->getQuantity())},
                                {"price", static_cast<std::int64_t>(std::lround(row->getUsd() * 100))},
                                {"credited", false}}));
        // The book is written before the id file. If the game stops between the two, the order is
        // still in the book as uncredited and can go on. In the reverse order its id would be
        // listed without an entry, and the next delivery would be refused as a repeat.
        keepStoreOrders(book);
        known.insert(orderId);
        // A failed write does not stop the credit; while the order stays in the book, its entry
        // still catches repeats.
        if (!keepCreditedOrders(known)) {
            platform::logf(platform::LogLevel::Warning, "store: order {} not listed in {}", orderId,
                           kCreditedOrders);
        }
    }
    // With the link up, the notice can go out right after the credit. Otherwise both wait for the
    // login.
    if (s.isLinkUp()) {
        credit(orderId);
        return;
    }
    if (s.showLoading) {
        s.showLoading(kCreditWaitUnits * g_LoadingOutTime, false);
    }
    if (s.afterShopLogin) {
        // The id is captured by value because this runs after the method has returned. If the
        // login upload credits the order first, credit() finds that in the book and stops.
        s.afterShopLogin([this, orderId] { credit(orderId); });
    }
}

// Reads the book again instead of taking an order from the caller, because several paths lead here
// and whichever comes second must see what the first one stored.
void PersonalData::credit(const std::string& orderId) {
    NativeGameServices& s = bridge_->services;
    Value book = storeOrders();
    if (!book.has(orderId)) {
        return;  // settled already
    }
    Value order = book.get(orderId);
    if (order.get("credited").asBool()) {
        platform::logf(platform::LogLevel::Info, "store: order {} was credited before", orderId);
        return;
    }
    // Placed after both checks, so a repeated attempt does not log the charge again.
    s.call(s.logChargeSuccess);
    GameDataInfo& d = GAME_DATA_INFO;
    // With 100 held and a quantity of 60 the new balance is 160; this total, not the 60, is what
    // gets stored and dispatched.
    const std::int64_t balance = d.money_t.value + order.get("quantity").asInt();
    order.set("credited", true);
    book.set(orderId, order);
    if (userDefaultData* ud = saveOf(s)) {
        // The leaves and the order's credited mark land together or not at all.
        ud->writeBatch([&] {
            ud->setInteger_Value(d.money_t, balance);
            TextKey key{kStoreOrdersKey, {}};
            ud->setString_Value(key, book.dump());
        });
    } else {
        // Without a save there is no batch, so the balance and the marked book are changed in
        // memory.
        d.money_t.value = balance;
        unsavedBook_ = book.dump();
    }
    platform::logf(platform::LogLevel::Info, "store: order {} credited, balance {}", orderId, balance);
    if (s.dispatch) {
        s.dispatch(std::string(g_name_event_data_money), Value::record({{"value", balance}}));
    }
    sendNotice(orderId, order);
}

// Without a link or a send service nothing is noted, so the order stays in the book for the next
// login upload.
void PersonalData::sendNotice(const std::string& orderId, const platform::Value& order) {
    NativeGameServices& s = bridge_->services;
    if (!s.send || !s.isLinkUp()) {
        return;
    }
    s.send("gsErrChargeNTF", Value::record({{"orderid", orderId},
                                            {"productid", order.get("productId").asText()},
                                            {"purchasetime", order.get("purchaseTime").asText()},
                                            {"chargedprice", order.get("price").asInt()},
                                            {"goldamount", order.get("quantity").asInt()}}));
    // Marks the order as waiting for an answer on this link; storeBalanceArrived removes only
    // orders listed here.
    noticesSent_.insert(orderId);
}

// The loop walks its own copy of the book, so the writes made by credit() do not disturb it.
// credit() sends the notice itself, which is why each order takes just one of the two branches.
void PersonalData::sendPendingStoreOrders() {
    const Value book = storeOrders();
    for (const auto& [orderId, order] : book.fields()) {
        if (!order.get("credited").asBool()) {
            credit(orderId);
        } else {
            sendNotice(orderId, order);
        }
    }
}

// A balance push settles the orders whose notice went out on this link. If none did, the push has
// another cause and the book stays as it is.
void PersonalData::storeBalanceArrived() {
    if (noticesSent_.empty()) {
        return;
    }
    Value book = storeOrders();
    Value kept = Value::record();
    for (const auto& [orderId, order] : book.fields()) {
        // With orders A and B in the book and a notice sent for A alone, A is dropped once
        // credited and B is kept for a later login.
        if (noticesSent_.count(orderId) != 0 && order.get("credited").asBool()) {
            platform::logf(platform::LogLevel::Info, "store: order {} settled with the game server", orderId);
            continue;
        }
        kept.set(orderId, order);
    }
    // The notices are used up by this push, so a later push can't settle orders on the strength of
    // old ones.
    noticesSent_.clear();
    keepStoreOrders(kept);
}

// The phone's text is ignored; the player sees the same alert for each failure.
void PersonalData::notifyGooglePlayPayResultFaild(const std::string&) {
    if (PLATFORM_ANDROID && bridge_->services.alert) {
        bridge_->services.alert(ERROE_SERVER_CODE.ERR_GOOGLEPAY_FAILD);
    }
}

// Runs the charge-success log alone: no order is stored and the balance does not change.
void PersonalData::nitifyTestResult() {
    bridge_->services.call(bridge_->services.logChargeSuccess);
}

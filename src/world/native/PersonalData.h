#pragma once
// The part `personalData` of the bridge: device facts, the time spent in the background, the energy-full
// reminder, the exit callback and the location; and the store: Google Play purchases and their results,
// the channel SDK's iOS store, the country and the channel id.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/base/Value.h"

class NativeBridge;

class PersonalData {
  public:
    // iOS store result types and states, and the result codes they turn into.
    enum storeType {
        PRODUCTS_REQ_BACK = 0,
        PRODUCTS_PAY_BACK = 1,
        PRODUCTS_PURCHASING_BACK = 2,
        PRODUCTS_OTHER_ERR = 3
    };
    enum backType {
        PAY_BACK_SUCCESS = 0,
        PAY_BACK_FAIL = 1,
        PAY_BACK_CANCEL = 2,
        PAY_BACK_RESTORE = 3,
        REQ_BACK_FIND = 4,
        REQ_BACK_NOT_FIND = 5,
        OTHER_ERR = 6
    };

    explicit PersonalData(NativeBridge* bridge = nullptr);

    // Device facts: a text on Android ("" when the call fails), nothing on other platforms.
    std::optional<std::string> getOSVersion() const;
    std::optional<std::string> getMemTotal() const;
    std::optional<std::string> getSDKVersion() const;
    std::optional<std::string> getDeviceBrand() const;
    std::optional<std::string> getDeviceModel() const;
    std::optional<std::string> getDeviceIp() const;
    std::optional<std::string> getDeviceMacAddr() const;
    std::optional<std::string> getNetworkState() const;
    std::optional<std::string> getDorvikSDKAppId() const;
    std::optional<std::string> getPriceInfo() const;
    std::optional<std::string> getWritablePath() const;
    // The device's id on Android; "" when the call fails and on other platforms (callers test for "").
    std::string getUuid() const;
    std::optional<int> getIsHasQvSoft(const std::string& packageId) const;
    std::optional<bool> is64Bit() const;
    std::optional<bool> isGPSLocationEnabled() const;
    bool isNetworkLocationEnabled() const;
    bool isNetworkConnected() const;

    // Passes the energy-full reminder switch (1 remind, 0 do not) to the Android phone.
    void eneryTimeAlertTag(int tag);
    void setGameExitCallBack();
    // Going to the background: iOS arms the energy-full notice and notes the device time; Android
    // lets the phone note the moment.
    void initGameTime();
    // Returning: the whole seconds spent in the background (0 when unknown), for the caller to add to
    // serverTimeCount.
    std::int64_t getServiceBackGroundTime();
    // The phone closes the game (global `gameExitDistory`): Android is told the seconds to full energy.
    void gameExitDistory();
    // Asks for the location; `callback` gets the phone's values (Android: "lat:lon" or ""; iOS: status,
    // latitude, longitude), or "false" at once when the request fails. Off the phone it never runs.
    void startLocationService(std::function<void(const platform::ValueList&)> callback);

    // Store.
    void gotoGooglePlayPay(const std::string& productCode);
    void consumeOrderAll();
    std::string getCountry() const;
    void onInitChannelId(const std::string& channelId);
    void registerIOSCallback();
    void initRoleForIosPay();
    platform::Value getRoleForIosPay() const;
    void IOSpay(platform::Value args);
    // The phone's answers (global functions).
    void notifyGooglePlayPayResult(const std::string& json);
    void notifyGooglePlayPayResultFaild(const std::string& text);
    void nitifyTestResult();
    // The channel SDK's store result: its type and state become a result code on the event center.
    void payCallback(int type, int state);

    // iOS: the device time in seconds noted when the game last went to the background.
    std::optional<double> backgroundSince;

    // ---- The store's orders until the game server has them ----
    // A Google Play purchase is kept in the save's order book from the moment its result arrives until
    // the game server's leaves push answers its purchase notice: credited here once (the first of the
    // result's own credit and the login upload), its notice sent again at every login until answered.
    // The order book as kept: {orderId: {productId, purchaseTime, quantity, credited}}.
    platform::Value storeOrders() const;
    // The login upload: credits a kept order not yet credited and sends the notice of every kept order.
    void sendPendingStoreOrders();
    // A new link to the game server: notices sent on the old one are no longer answered there.
    void storeLinkRenewed() { noticesSent_.clear(); }
    // The game server's leaves push: the orders whose notice went out on this link are settled.
    void storeBalanceArrived();

  private:
    std::optional<std::string> androidText(const char* method) const;
    std::optional<bool> androidFlag(const char* method) const;
    // Credits a kept order once (leaves and its credited mark saved together) and sends its notice.
    void credit(const std::string& orderId);
    void sendNotice(const std::string& orderId, const platform::Value& order);
    void keepStoreOrders(const platform::Value& book);

    NativeBridge* bridge_;
    int payHandle_ = -1;
    std::set<std::string> noticesSent_;
    // The order book of a bridge without a save (tests of the bridge alone).
    std::string unsavedBook_;
};

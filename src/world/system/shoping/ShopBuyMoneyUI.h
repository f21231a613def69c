#pragma once
// The screen on which the player gets leaves. The top-up tab lists the recharge rows bought with real
// money through the phone's store (with the rewarded-video row in front while a video may be watched);
// the gift tab lists three packs paid in leaves. Each opening shows the purchase notice and asks the phone
// to settle the store purchases still pending. Opened from the map, its close lets the map's prompts go on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Value.h"
#include "world/system/shoping/RechargeCenter.h"
#include "world/utils/UIUtil.h"

class ShopBuyMoneyUI : public uiBase, public PopupExtras {
  public:
    enum ShopType { TOP_UP = 1, GIFT = 2 };

    // Seconds after a store row's tap in which further store taps start nothing (a double click).
    static constexpr float kStoreTapGuardSeconds = 1.5f;
    // The list is rebuilt this long after a channel-SDK pay result.
    static constexpr float kPayResultRebuildSeconds = 1.0f;

    // `parent` is the screen that opens it and adds it as its child (gift results go to it).
    static NodePtr<ShopBuyMoneyUI> create(uiBase* parent, bool isStageSence = false,
                                          bool isTouchOpen = false);

    void onEnter() override;
    void onExit() override;

    void udpateShopType(int type);
    void udpateShopDataInfo(int giftId, std::int64_t price);
    // The channel SDK's result of a payment this screen started through the router.
    void rechargeQv_CallBack(int resultCode);
    void buyFaild();

    // The router's handle to this screen; it expires with the screen.
    std::weak_ptr<RechargeCenter::PayingScreen> payingScreen() const { return relay_; }
    // True when a store purchase may start now; it then holds the others back for a moment.
    bool takeStoreTap();

    int shopType() const { return shopType_; }
    int shopGiftId() const { return shopGiftId_; }
    std::int64_t shopGiftMoney() const { return shopGiftMoney_; }

  private:
    struct Relay : RechargeCenter::PayingScreen {
        explicit Relay(ShopBuyMoneyUI* s) : screen(s) {}
        void rechargeQv_CallBack(int resultCode) override { screen->rechargeQv_CallBack(resultCode); }
        ShopBuyMoneyUI* screen;
    };

    void showList();
    void showListUpTop();
    void showListGift();
    void setCheckBoxes();
    void showMoney();
    void onGiftReply(const platform::Value& frame);
    void onRechargeNotice();
    void listenNet(std::string_view key, std::function<void(const platform::Value&)> handler);

    platform::WeakRef<platform::Node> parUI_;
    bool isStageSence_ = false;
    bool isTouchOpen_ = false;
    int shopType_ = TOP_UP;
    int shopGiftId_ = 0;
    std::int64_t shopGiftMoney_ = 0;
    double storeTapAt_ = -1e9;
    std::shared_ptr<Relay> relay_ = std::make_shared<Relay>(this);
};

#pragma once
// The prop offer: one prop or gift pack sold for leaves at a discount, opened by the start panels for a
// prop of which the player holds none, or one of props 145 to 149 sold as a real-money pack through the
// payment router (carrier billing after a server order id, or the channel SDK). ShopAdvertisementUI is
// the same offer on its own layout, which the stage map's prompts open for the gift pack of the player's
// stage range. The offer changes no stock itself: the server's pushes do; every completed purchase ends
// in the result.
#include <cstdint>
#include <string>

#include "platform/base/Ref.h"
#include "world/system/shoping/RechargeCenter.h"
#include "world/system/shoping/ShopOrder.h"
#include "world/system/shoping/ShopPopup.h"

class ShopBuyPropMenuUI : public ShopPopup {
  public:
    static constexpr int kResult = 1;

    // `parent` is the opener (a start panel, the stage map or the fail screen); `propType` the item
    // offered; `isShowFaildBuy` selects the real-money pack (props 145 to 149 only).
    static NodePtr<ShopBuyPropMenuUI> create(platform::Node* parent, std::int64_t propType,
                                             bool isShowFaildBuy = false);

    void onEnter() override;
    void buy();
    // The payment router's result for a payment this offer started (the channel SDK's code; 2 when the
    // order id was refused): the result on the opener, then the offer closes.
    void rechargeQv_CallBack(int resultCode);

    std::int64_t propType() const { return propType_; }
    int buyItemId() const { return _buyItemId; }
    int payId() const { return _payId; }
    bool realMoney() const { return _isShowFaildBuy; }
    bool waiting() const { return order_.pending(); }

  protected:
    // The layout's widget prefix ("02WBDJ_" or "02YH_") and whether it is the discounted offer.
    virtual std::string prefix() const { return "02WBDJ_"; }
    virtual bool discounted() const { return false; }
    void runFollowUp(int followUp) override;
    void leave() override;

  private:
    std::string w(std::string_view name) const { return prefix() + std::string(name); }
    void buildView();
    void BuyItem_CallBack(const platform::Value& event);
    void buildRealMoneyView();
    // The real-money road: the login the pay type needs, the once-only test, the order id, the router.
    void payRealMoney();
    bool boughtAlready();
    void payStep();
    void orderIdStep();
    void orderIdReply(const platform::Value& event);

    // Hears the router for the offer while the offer lives.
    struct PayRelay : RechargeCenter::PayingScreen {
        platform::WeakRef<platform::Node> offer;
        void rechargeQv_CallBack(int resultCode) override;
    };

    platform::WeakRef<platform::Node> parUI_;
    bool _isShowFaildBuy = false;
    bool orderIdWaiting_ = false;
    std::shared_ptr<PayRelay> relay_;
    std::int64_t propType_ = 0;
    int _buyItemId = 0;
    int _payId = -1;
    bool result_ = false;
    bool built_ = false;
    ShopOrder order_;

    template <class T>
    friend NodePtr<T> makeOffer(std::string_view layout, platform::Node* parent, std::int64_t propType,
                                bool isShowFaildBuy);
};

// The recharge row of the real-money purchase an offer started last (the once-only test reads it).
inline int pay_ID = -1;

class ShopAdvertisementUI : public ShopBuyPropMenuUI {
  public:
    static NodePtr<ShopAdvertisementUI> create(platform::Node* parent, std::int64_t propType,
                                               bool isShowFaildBuy = false);

  protected:
    std::string prefix() const override { return "02YH_"; }
    bool discounted() const override { return true; }
};

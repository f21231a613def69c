#pragma once
// The prop offer: one prop or gift pack sold for leaves at a discount, opened by the start panels for a
// prop of which the player holds none. ShopAdvertisementUI is the same offer on its own layout, which
// the stage map's prompts open for the gift pack of the player's stage range. The offer changes no
// stock itself: the server's money and item pushes do; a successful purchase ends in the result.
#include <cstdint>
#include <string>

#include "platform/base/Ref.h"
#include "world/system/shoping/ShopOrder.h"
#include "world/system/shoping/ShopPopup.h"

class ShopBuyPropMenuUI : public ShopPopup {
  public:
    static constexpr int kResult = 1;

    // `parent` is the opener (a start panel or the stage map); `propType` the item offered.
    static NodePtr<ShopBuyPropMenuUI> create(platform::Node* parent, std::int64_t propType);

    void onEnter() override;
    void buy();

    int buyItemId() const { return _buyItemId; }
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

    platform::WeakRef<platform::Node> parUI_;
    std::int64_t propType_ = 0;
    int _buyItemId = 0;
    int _payId = -1;
    bool result_ = false;
    bool built_ = false;
    ShopOrder order_;

    template <class T>
    friend NodePtr<T> makeOffer(std::string_view layout, platform::Node* parent, std::int64_t propType);
};

class ShopAdvertisementUI : public ShopBuyPropMenuUI {
  public:
    static NodePtr<ShopAdvertisementUI> create(platform::Node* parent, std::int64_t propType);

  protected:
    std::string prefix() const override { return "02YH_"; }
    bool discounted() const override { return true; }
};

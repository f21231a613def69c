#pragma once
// One gift pack of the recharge screen's gift tab, paid in leaves: it shows the pack's list price, its
// price and contents, and sends the purchase to the game server, which takes the leaves and pushes
// the props; the screen hears the reply.
#include <cstdint>

#include "framwork/mvc/uiBase.h"

class ShopBuyMoneyUI;

class ShopBuyGiftItemUI : public uiBase {
  public:
    // `index` 1 to 3: the packs 401 to 403 of the purchase table.
    static NodePtr<ShopBuyGiftItemUI> create(ShopBuyMoneyUI* screen, int index);

    void onEnter() override;
    // The buy button: short of leaves, the top-up tab; else the purchase, after a reconnect or login when
    // the link is down.
    void btnBuy();

    int packId() const;
    std::int64_t price() const { return price_; }

  private:
    platform::WeakRef<platform::Node> screen_;
    int index_ = 1;
    std::int64_t price_ = 0;
};

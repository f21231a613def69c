#pragma once
// One row of the recharge screen's top-up list: leaves for real money through the phone's store. The
// row starts the store purchase; the phone's store result credits it, tells the server and reports the
// completed charge through logSuccess.
#include "framwork/mvc/uiBase.h"

class ShopBuyMoneyUI;

class ShopBuyMoneyItemUI : public uiBase {
  public:
    static NodePtr<ShopBuyMoneyItemUI> create(ShopBuyMoneyUI* screen, int rechargeId);

    // Reports the store purchase started last (gp_payorderId) as a completed charge and forgets it; with
    // none recorded it reports nothing.
    static void logSuccess();

    void onEnter() override;
    // The buy button: the store purchase at once while the link is up, else after the shop login.
    void btnBuy();
    // Records the order id, reports the charge request and starts the store purchase of the row.
    static void purchase(int rechargeId);

    int rechargeId() const { return rechargeId_; }

  private:
    platform::WeakRef<platform::Node> screen_;
    int rechargeId_ = 0;
};

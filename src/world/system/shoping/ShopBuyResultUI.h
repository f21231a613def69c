#pragma once
// The one pop-up that ends a purchase: it tells whether a purchase with leaves or with real money went
// through and offers Close and Continue. Continue may start the stage chosen on the map (the energy
// offer's purchase) and either button may hand over to the endless start panel (the ticket offer). The
// battle below stands still while it is up.
#include "framwork/mvc/uiBase.h"
#include "platform/base/Ref.h"
#include "world/utils/UIUtil.h"

class MapHost;

class ShopBuyResultUI : public uiBase, public PopupExtras {
  public:
    // Purchase-text ids of the four results.
    static constexpr int kTextLeavesSuccess = 101;
    static constexpr int kTextLeavesFailure = 103;
    static constexpr int kTextMoneySuccess = 107;
    static constexpr int kTextMoneyFailure = 109;
    // Interface text of the Continue label.
    static constexpr int kTextContinue = 144;

    // The pop-up, not yet shown. `endlessMap`, when given, opens its endless start panel from either
    // button.
    static NodePtr<ShopBuyResultUI> create(bool result = false, bool isStarGame = false,
                                           bool isPayResult = false, MapHost* endlessMap = nullptr);
    // The result pop-up of the server's recharge notice: on the running scene's alert layer, tagged as the
    // alert, without an entrance. Null when no scene runs.
    static ShopBuyResultUI* showOnAlertLayer(bool result);

    // The purchase-text id a result shows.
    static int resultTextId(bool result, bool isPayResult);

    void onEnter() override;
    void onExit() override;

    void btnClose();
    void btnContinue();

    bool result() const { return result_; }
    bool isStarGame() const { return isStarGame_; }
    bool isPayResult() const { return isPayResult_; }

  private:
    bool result_ = false;
    bool isStarGame_ = false;
    bool isPayResult_ = false;
    platform::WeakRef<platform::Node> parUi_;
    bool continued_ = false;
    bool paused_ = false;
};

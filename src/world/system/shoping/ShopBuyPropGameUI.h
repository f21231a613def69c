#pragma once
// The in-battle prop purchase: a used-up prop of the battle's prop bar sold in three bundles for leaves,
// each with its count, list price, discount and price to pay. The battle stands still while it is open.
// Before buying it reports the prop uses the server has not been told of; the new stock arrives with the
// server's item push, which relabels the prop bar.
#include <cstdint>

#include "platform/base/Ref.h"
#include "world/system/shoping/ShopOrder.h"
#include "world/system/shoping/ShopPopup.h"
#include "world/utils/GameDataRows.h"

class ShopBuyPropGameUI : public ShopPopup {
  public:
    static constexpr int kResult = 1;

    // `hud` is the battle HUD it is added to; `prop` the slot's prop record.
    static NodePtr<ShopBuyPropGameUI> create(platform::Node* hud, const PropInfo& prop);

    void onEnter() override;

    // Buys bundle `index` (0 to 2).
    void sendServer(int index);

    int buyItemId() const { return _buyItemId; }
    bool waiting() const { return order_.pending(); }

  protected:
    void runFollowUp(int followUp) override;
    void leave() override;

  private:
    void BuyItem_CallBack(const platform::Value& event);

    platform::WeakRef<platform::Node> parUI_;
    std::int64_t propType_ = 0;
    int _buyItemId = 0;
    int btnId_ = 0;
    bool result_ = false;
    bool built_ = false;
    bool paused_ = false;
    ShopOrder order_;
};

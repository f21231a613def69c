#pragma once
// The rewarded-video row in front of the top-up list: the whole row plays a video whose award the game
// server pays in leaves.
#include "framwork/mvc/uiBase.h"

class ShopBuyMoneyUI;

class ShopVideoAdItemUI : public uiBase {
  public:
    static NodePtr<ShopVideoAdItemUI> create(ShopBuyMoneyUI* screen);

    void onEnter() override;
};

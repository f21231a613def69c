#pragma once
// One of the three star marks on the stage HUD's score bar: dark until its star is won.
#include "framwork/mvc/uiBase.h"

class gmuiStarUI : public uiBase {
  public:
    static NodePtr<gmuiStarUI> create();
    // Shows the lit star when true, hides it when false.
    void showStar(bool lit);
    bool isLit() const;
};

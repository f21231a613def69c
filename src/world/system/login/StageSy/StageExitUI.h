#pragma once
// The map's exit pop-up: continue or close keeps the player on the map; exit closes the link to the game
// server behind the closing curtain and runs the login system again, which shows the title.
#include "framwork/mvc/uiBase.h"

class StageExitUI : public uiBase {
  public:
    static NodePtr<StageExitUI> create();

    void onEnter() override;
    void _dtor() override;

    // Takes the player back to the title; a second tap while the curtain closes changes nothing.
    void exitGame();

  private:
    bool leaving_ = false;
};

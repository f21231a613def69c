#pragma once
// The title menu: a small fold-out on the title screen (GM builds only) with the settings, leaving the
// game and an account-switch box that only closes the menu. Every close but the exit shows the title's
// menu button again.
#include "world/system/login/LoginSy/FoldOutMenu.h"

class LoginStartUI;

class SetUI : public FoldOutMenu {
  public:
    // kFoldSeconds (FoldOutMenu) is also the wait after the account box changes.
    static NodePtr<SetUI> create(LoginStartUI* parent);

    void onEnter() override;
    void _dtor() override;

    // Folds the menu in, then closes it and shows the title's menu button.
    void foldIn() override;
    // Closes at once and shows the title's menu button.
    void close();
    void openSettings();
    void exitGame();

  private:
    void setControlsVisible(bool visible);
    void opened() override;
};

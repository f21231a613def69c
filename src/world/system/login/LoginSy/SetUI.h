#pragma once
// The title menu: a small fold-out on the title screen (GM builds only) with the settings, leaving the
// game and an account-switch box that only closes the menu. Every close but the exit shows the title's
// menu button again.
#include "framwork/mvc/uiBase.h"
#include "platform/base/Ref.h"

class LoginStartUI;

class SetUI : public uiBase {
  public:
    // Seconds the fold-out takes to open and to close, and the wait after the account box changes.
    static constexpr float kFoldSeconds = 0.1f;

    static NodePtr<SetUI> create(LoginStartUI* parent);

    void onEnter() override;
    void _dtor() override;

    // Folds the menu in, then closes it and shows the title's menu button.
    void foldIn();
    // Closes at once and shows the title's menu button.
    void close();
    void openSettings();
    void exitGame();

    bool isOpen() const { return open_; }

  private:
    void setControlsVisible(bool visible);
    void opened();

    platform::WeakRef<platform::Node> parUI;
    bool open_ = false;
    bool closing_ = false;
};

#pragma once
// The pause menu that the HUD's pause button opens: it holds the battle paused while it is open, offers
// the music and sound-effect switches, closes back to play, and leads to the exit dialog.
#include <string>
#include <vector>

#include "framwork/mvc/uiBase.h"

class GameMainUI;

class GameMenuPauseUI : public uiBase {
  public:
    static constexpr float kSpreadSeconds = 0.1f;
    static constexpr float kSpreadFrom = 0.2f;
    static constexpr float kSpreadBy = 10.0f;

    // The menu over `hud`; `level` is handed to the exit dialog (10001 for endless).
    static NodePtr<GameMenuPauseUI> create(GameMainUI* hud, int level);

    // Hides the controls, shrinks the background, then shows the HUD's pause button again and goes.
    void close();
    // Replaces the menu with the exit dialog, which keeps the battle paused.
    void openExitDialog();
    // The switches and the exit button show once the background has spread.
    bool controlsShown() const { return controlsShown_; }

    void onEnter() override;
    void onExit() override;

  private:
    void build();
    void showControls(bool shown);
    void toggleMusic();
    void toggleEffects();

    platform::WeakRef<platform::ui::Widget> hud_;
    int level_ = 0;
    bool closing_ = false;
    bool controlsShown_ = false;
};

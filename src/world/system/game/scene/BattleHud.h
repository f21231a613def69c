#pragma once
// What the battle scene asks of the stage HUD laid over it: the buttons it turns off at a win or a fail
// and holds during a prop's opening, the launcher panel that opening plays on, and the screen and panel its
// hero, pet and combo displays are bound to. The stage HUD implements it, so
// the scene needs no header of the HUD; the scene finds it among its HUD node's children.
class uiBase;
namespace platform::ui {
class Widget;
}

class BattleHud {
  public:
    virtual ~BattleHud() = default;
    // Every button off (strongly, unless weak), and the pause button alone.
    virtual void disableHudButtons(bool weak = false) = 0;
    virtual void disableHudPauseButton() = 0;
    // Every button back on (strongly, unless weak).
    virtual void enableHudButtons(bool weak = false) = 0;
    // The panel under the launcher.
    virtual platform::ui::Widget* launcherPanel() const = 0;
    // The HUD's screen, whose widgets carry its layout's prefix.
    virtual const uiBase& hudScreen() const = 0;
    // The panel the hero stands on.
    virtual platform::ui::Widget* heroPanel() const = 0;
};

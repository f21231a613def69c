#pragma once
// The magic wand's panel over the battle HUD: a touch on the board marks every bubble of the touched kind,
// Use applies the wand to the marked bubbles and Cancel (or the back key) gives it up. The marking, the
// spending and the effect belong to the turn driver; the panel only relays the player's choices.
#include <functional>
#include <string>

#include "framwork/mvc/uiBase.h"

class PropUseUI : public uiBase {
  public:
    static constexpr int kUseCaption = 123;     // c_uitext
    static constexpr int kCancelCaption = 132;  // c_uitext

    // Builds the panel from its layout; the creator adds it to the HUD.
    static NodePtr<PropUseUI> create();

    // Whether the launcher holds a tutorial's hand-over (the back key is swallowed then); unset: never.
    std::function<bool()> isPropTech;
    // The Use button was greyed: the wand has nothing to act on.
    bool useGreyed() const { return greyed_; }

    void onExit() override;

  private:
    void build();
    void registerBackKey();
    // Closes the panel at once, then tells the turn driver.
    void choose(bool use);

    std::string buttonStateHandle_;
    bool greyed_ = false;
    bool closed_ = false;
};

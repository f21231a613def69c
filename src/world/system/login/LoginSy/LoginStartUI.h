#pragma once
// The title screen: the logo, the version and the start button over three drifting glows. The start
// button closes the curtain and starts the login road on the start channel under a waiting overlay
// whose time-out plays offline; with the GM switch on, a menu button opens the title menu. The back key
// pressed twice within a second leaves the game.
#include <vector>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Sprite.h"

class LoginStartUI : public uiBase {
  public:
    // One drifting glow: degrees turned per frame and points moved per second.
    struct Glow {
        platform::RefPtr<platform::Sprite> view;
        float rotation = 0;
        platform::Vec2 speed;
    };
    // The box the glows bounce in.
    struct Border {
        float left = 0;
        float right = 0;
        float bottom = 0;
        float top = 0;
    };
    // Seconds within which a second back press leaves the game.
    static constexpr double kExitWindow = 1.0;

    static NodePtr<LoginStartUI> create();

    void onEnter() override;
    void onExit() override;

    // Makes the menu button visible again (the title menu calls it when it closes).
    void showMenuBtn();
    // The start button's action: curtain, waiting overlay, then the login road.
    void startAction();
    void menuAction();
    void backKey();
    // Moves each glow by one frame of dt and turns it back at the box's edges.
    static void moveGlow(Glow& glow, const Border& border, float dt);

    // Frame time of the first back press of a pair; negative when none is pending.
    double touchInitTime = -1;
    bool touchEnabled = true;
    std::vector<Glow> _aniBubbles;
    Border _aniBubblesBorder;

  private:
    void buildGlows();
    void update(float dt);
};

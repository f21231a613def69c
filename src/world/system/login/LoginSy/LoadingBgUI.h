#pragma once
// The logo splash of a cold start: plays its logo animation with the version for 16 frames, then runs
// the preloader and closes itself. It shows no progress.
#include <string>

#include "framwork/mvc/uiBase.h"

// The version line of the login screens: fixed text 2 followed by the installed version.
std::string versionText();
// Places a login screen's 1440-wide root so that its middle stands in the middle of the visible part.
void centreLoginRoot(uiBase* screen);
// Stretches a pop-up's root over the visible part of the running scene and centres `panel` in it.
void coverVisible(uiBase* popup, platform::ui::Widget* panel);

class LoadingBgUI : public uiBase {
  public:
    // What the splash adds to its counter each frame, and the value past which it hands over.
    static constexpr float kStep = 0.07f;
    static constexpr float kHandOver = 1.1f;

    static NodePtr<LoadingBgUI> create();

    void onEnter() override;
    // One frame of the splash.
    void update(float dt);

    bool Start = false;
    float _progress = 0;
};

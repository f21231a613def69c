#pragma once
// The scene of the login system. On a cold start it holds the splash, which hands over to the preloader
// and then to the title screen, all in this one scene; back from the stage map it builds the title screen
// itself and opens the curtain on it.
#include "framwork/mvc/sceneBase.h"
#include "world/system/login/LoginSy/LoginStartUI.h"

class LoginScene : public sceneBase {
  public:
    explicit LoginScene(bool toTitle) : _toTitle(toTitle) {}
    static NodePtr<LoginScene> create(bool toTitle) { return sceneBase::create<LoginScene>(toTitle); }

    // Adds the title screen (and the opening curtain) or the splash.
    void init() override;
    // Stops the title screen when this scene built it, then the scene.
    void stop() override;

    bool builtTitle() const { return _view != nullptr; }

  private:
    bool _toTitle = false;
    NodePtr<LoginStartUI> _view;
};

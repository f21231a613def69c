#pragma once
// The login system ("loginSystem"): the first system the game runs and the one the stage map returns
// to. A cold start shows the splash, the preloader and the title screen in one login scene; a return
// from the map shows the title screen at once behind the opening curtain. Creating it fills the
// protocol registry, so every exchange is known before the first message goes out.
#include <array>
#include <string_view>

#include "framwork/mvc/systemBase.h"
#include "world/system/login/LoginSy/LoginScene.h"

class LoginSystem : public systemBase {
  public:
    // The login pictures given back when the system stops; everything the preloader loaded stays.
    static constexpr std::array<std::string_view, 3> kLoginTextures = {
        "Login/Image/Login_pic_beijing_00.jpg", "Login/Image/Login_pic_jindutiao_00.png",
        "Login/Image/Login_pic_jindutiao_01.png"};

    LoginSystem();
    // No argument (a cold start): the splash; `true` (back from the map): the title screen.
    void run(const platform::Value& args) override;
    void stop() override;

    LoginScene* getView() const { return _view.get(); }

  private:
    NodePtr<LoginScene> _view;
};

#pragma once
// The login toast: one line saying how the last login ended, shown low on the screen over the running
// scene for two seconds, then faded out in half a second and closed. It takes no touch and no key.
#include <string>

#include "framwork/mvc/uiBase.h"

class loginPropmt : public uiBase {
  public:
    static NodePtr<loginPropmt> create(std::string text);

    void onEnter() override;

    static constexpr float kShowSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.5f;

  private:
    std::string text_;
};

#pragma once
// The newcomer task window's overlay: with a text, a short tip in a frame placed over the window's list;
// without one, a shield over the whole screen while the window's flower flies. It has no control of its
// own: whoever creates it closes it.
#include <string_view>

#include "framwork/mvc/uiBase.h"

class FreshmanTaskTiShiUI : public uiBase {
  public:
    // `window` is the task window whose widgets place the frame (not the overlay's parent).
    static NodePtr<FreshmanTaskTiShiUI> create(std::string_view text, uiBase* window);
};

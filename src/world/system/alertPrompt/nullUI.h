#pragma once
// The touch blocker: the waiting overlay's layout made fully transparent, without animation or time-out.
// Nothing below it receives a touch while it is in the scene.
#include "framwork/mvc/uiBase.h"

class nullUI : public uiBase {
  public:
    static NodePtr<nullUI> create();
};

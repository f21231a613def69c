#pragma once
// The board bubble of bubble type 22, which stands for the fire ball prop (146) in a cell. It shows nothing
// of its own; everything else is the base bubble's.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class FireBubble : public Bubble {
  public:
    static platform::RefPtr<FireBubble> create(int type, int color) {
        return createKind<FireBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "FireBubble"; }
    void init() {}
};

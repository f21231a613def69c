#pragma once
// The board bubble of bubble type 25, which stands for the ten more shots prop (149) in a cell. It shows
// nothing of its own; everything else is the base bubble's.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class TenStepBubble : public Bubble {
  public:
    static platform::RefPtr<TenStepBubble> create(int type, int color) {
        return createKind<TenStepBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "TenStepBubble"; }
    void init() {}
};

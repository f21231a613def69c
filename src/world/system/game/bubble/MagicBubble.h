#pragma once
// The board bubble of bubble type 23, which stands for the magic wand prop (147) in a cell. It shows nothing
// of its own; everything else is the base bubble's.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class MagicBubble : public Bubble {
  public:
    static platform::RefPtr<MagicBubble> create(int type, int color) {
        return createKind<MagicBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "MagicBubble"; }
    void init() {}
};

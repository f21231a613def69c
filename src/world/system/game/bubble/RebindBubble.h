#pragma once
// The board bubble of bubble type 43, which stands for the rebound prop (167) in a cell. It shows its prop
// picture at 0.35; everything else is the base bubble's.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class RebindBubble : public Bubble {
  public:
    static platform::RefPtr<RebindBubble> create(int type, int color) {
        return createKind<RebindBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "RebindBubble"; }
    void init() { addPicture(); }
};

#pragma once
// The board bubble of bubble type 44, which stands for the pause prop (168) in a cell. It shows its prop
// picture at 0.35; everything else is the base bubble's.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class PauseBubble : public Bubble {
  public:
    static platform::RefPtr<PauseBubble> create(int type, int color) {
        return createKind<PauseBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "PauseBubble"; }
    void init() { addPicture(); }
};

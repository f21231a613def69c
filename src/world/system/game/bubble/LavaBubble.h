#pragma once
// The board bubble of bubble type 24, which stands for the lava ball prop (148) in a cell. It shows its prop
// picture at 0.35; everything else is the base bubble's.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class LavaBubble : public Bubble {
  public:
    static platform::RefPtr<LavaBubble> create(int type, int color) {
        return createKind<LavaBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "LavaBubble"; }
    void init() { addPicture(); }
};

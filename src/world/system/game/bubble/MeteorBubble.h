#pragma once
// The board bubble of bubble type 45, which stands for the meteor shower prop (169) in a cell. It shows its
// prop picture at 0.35; everything else is the base bubble's.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class MeteorBubble : public Bubble {
  public:
    static platform::RefPtr<MeteorBubble> create(int type, int color) {
        return createKind<MeteorBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "MeteorBubble"; }
    void init() { addPicture(); }
};

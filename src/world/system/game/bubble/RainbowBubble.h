#pragma once
// The landed rainbow ball (type 21): two rainbow armatures, an idle and a sparkle. Its burst is its own,
// with a sound and a rainbow burst movement instead of the base burst, and it reports no elimination.
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class RainbowBubble : public Bubble {
  public:
    static platform::RefPtr<RainbowBubble> create(int type, int color) {
        return createKind<RainbowBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "RainbowBubble"; }

    void init();
    void _eliminate() override;
    void pass() override { Bubble::pass(); }
    void trigger() override { Bubble::trigger(); }

    platform::RefPtr<platform::Armature> _ani1;
    platform::RefPtr<platform::Armature> _ani2;
};

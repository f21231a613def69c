#pragma once
// The black stone (type 4): no behaviour of its own; it leaves the board only when a blast removes it or it
// falls. It glows from the start and changes its glow when it falls.
#include <optional>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class BlackBubble : public Bubble {
  public:
    static platform::RefPtr<BlackBubble> create(int type, int color) {
        return createKind<BlackBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "BlackBubble"; }

    void init();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;
    platform::RefPtr<platform::Armature> _defaultAni;

  protected:
    platform::Armature* kindAnimation() const override { return _defaultAni.get(); }
};

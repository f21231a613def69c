#pragma once
// The fog bubble (type 2): a cloud over a plain ball of its colour. Set off beside a shot or a burst, its
// trigger puts the plain ball into the cell and the cloud lifts; a falling fog shows the ball under it.
#include <optional>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class FogBubble : public Bubble {
  public:
    static platform::RefPtr<FogBubble> create(int type, int color) {
        return createKind<FogBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "FogBubble"; }

    void init();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;
    // The cloud lifts at once (the trigger has already put the plain ball into the cell).
    void trigger() override { eliminate(); }

    // Set by the first burst, so a second one does nothing.
    bool _disappear = false;
    // The plain ball's falling look.
    platform::RefPtr<platform::Armature> _defaultAni;

  protected:
    platform::Armature* kindAnimation() const override { return _ani.get(); }
};

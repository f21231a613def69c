#pragma once
// The bomb (type 6): its burst is an explosion, which its trigger turns into the elimination of its six
// neighbours.
#include <optional>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class ScreamBubble : public Bubble {
  public:
    static platform::RefPtr<ScreamBubble> create(int type, int color) {
        return createKind<ScreamBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "ScreamBubble"; }

    void init();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;
    void pauseAni() override;
    void resumeAni() override;
    // Stops and hides the idle armature (nothing when there is none).
    void stopAnimation();
};

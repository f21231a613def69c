#pragma once
// The line clear (type 3): breathes on the board; its burst sends a blast across its row, which its trigger
// turns into the row's elimination.
#include <optional>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class ClearRowBubble : public Bubble {
  public:
    static platform::RefPtr<ClearRowBubble> create(int type, int color) {
        return createKind<ClearRowBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "ClearRowBubble"; }

    void init();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;
    void resumeAni() override;
    void pass() override { stopBreathAnimate(); }

    // Starts the breathing 0 or 1 s after creation (held on its first frame while frozen).
    void playBreathAnimate();
    void stopBreathAnimate();
    // The blast line across the playfield at the bubble's height, beneath the bubbles.
    void lineBlastAni();

  protected:
    platform::Armature* kindAnimation() const override { return _ani.get(); }
};

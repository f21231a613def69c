#pragma once
// The revolve bubble (type 12 turns right, 13 left): after each shot its trigger turns the ring of cells
// around its group by one cell. It has no ice handling: ice never spreads onto it.
#include <optional>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class RevolveBubble : public Bubble {
  public:
    static platform::RefPtr<RevolveBubble> create(int type, int color) {
        return createKind<RevolveBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "RevolveBubble"; }

    void init();
    // The turn movement, followed by the idle of its type again.
    void playAni();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;

    // 1 turns right (type 12), 2 left (type 13).
    int _direction = 1;
    // Already turned with another revolve bubble of its group in this shot.
    bool _isSpined = false;
    platform::RefPtr<platform::Armature> _defaultAni;
};

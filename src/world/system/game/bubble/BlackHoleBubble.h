#pragma once
// The black hole (type 5): swallows the shots that touch it, looking fuller after each, and is eliminated
// by the third. It never falls: left without support, or at a win, it bursts in its place.
#include <optional>
#include <string_view>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class BlackHoleBubble : public Bubble {
  public:
    // Tag of the swallow pulse on the view.
    static constexpr int kPulseTag = 8090;

    static platform::RefPtr<BlackHoleBubble> create(int type, int color) {
        return createKind<BlackHoleBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "BlackHoleBubble"; }

    void init();
    void initAni();
    // The swallow pulse: up by 1.2 and back by 0.8, 0.25 s each.
    void trigger() override;
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;

    // Shots swallowed.
    int _counter = 0;

  private:
    bool bursting_ = false;

  protected:
    platform::Armature* kindAnimation() const override { return _ani.get(); }
};

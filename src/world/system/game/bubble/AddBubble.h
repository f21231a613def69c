#pragma once
// The extra-moves bubble (type 10): when eliminated, three balls fly to the moves counter and each adds a
// move on arrival; a falling one gives nothing.
#include <optional>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class AddBubble : public Bubble {
  public:
    static platform::RefPtr<AddBubble> create(int type, int color) {
        return createKind<AddBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "AddBubble"; }

    void init();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;
    // Seconds between the balls' starts, and each ball's flight.
    static constexpr float kBallGap = 0.3f;
    static constexpr float kBallFlight = 1.5f;

    void initAni();
    // The pay-out: counts an extra-moves animation as running and sends the three balls.
    void addBall();
    // The one-time movement of the pay-out; the view goes when it ends.
    void playAddBall();

  protected:
    platform::Armature* kindAnimation() const override { return _ani.get(); }
};

#pragma once
// The infect bubble (type 9): a worm that turns a shot that matched nothing into another infect bubble;
// its trigger bursts a connected chain of five or more.
#include <optional>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class InfectBubble : public Bubble {
  public:
    static platform::RefPtr<InfectBubble> create(int type, int color) {
        return createKind<InfectBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "InfectBubble"; }

    void init();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;
    void pauseAni() override;
    void resumeAni() override;
    void stopAnimation();
};

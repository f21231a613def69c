#pragma once
// The countdown bomb (types 27 to 34, ids 151 to 158): counts down one per shot from its id - 150; at 0 its
// trigger blasts its row into black holes. A shot in which its ice broke is skipped.
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class ChangeVortexBubble : public Bubble {
  public:
    static constexpr int kFirstId = 150;

    static platform::RefPtr<ChangeVortexBubble> create(int type, int color) {
        return createKind<ChangeVortexBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "ChangeVortexBubble"; }

    void init();
    void initAni();
    // The change movement to the counter just lowered (the trigger movement at 0).
    void trigger() override;
    // A movement completed: the idle of the counter plays again (nothing at 0).
    void onAnimationOver(platform::Armature* armature, platform::MovementEventType type,
                         const std::string& movement);
    // The blast line across the playfield at the bomb's height, above the bubbles; the boom plays once.
    void lineBlastAni();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;
    void pauseAni() override { Bubble::pauseAni(); }
    void resumeAni() override;

    // Shots left before it goes off.
    int _counter = 0;
    bool _justbreakice = false;
    // Its boom has played.
    bool _audio = false;
};

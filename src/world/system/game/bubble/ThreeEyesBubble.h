#pragma once
// The three-eyes bubble (type 7): opens one eye per shot; at the third its trigger adds three bubbles and
// the eyes close again. A shot in which its ice broke (or it came into view) is skipped.
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class ThreeEyesBubble : public Bubble {
  public:
    static platform::RefPtr<ThreeEyesBubble> create(int type, int color) {
        return createKind<ThreeEyesBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "ThreeEyesBubble"; }

    void init();
    // Plays the opening of eye `_eyeNumber` (1 to 3).
    void trigger() override;
    // A movement completed: the idle of the next state plays (state 1 after the third eye).
    void onAnimationOver(platform::Armature* armature, platform::MovementEventType type,
                         const std::string& movement);
    // Called by the trigger when the third eye opens.
    void openEyes() {}
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;
    void pauseAni() override;
    void resumeAni() override;

    int _eyeNumber = 0;
    bool _justbreakice = false;
};

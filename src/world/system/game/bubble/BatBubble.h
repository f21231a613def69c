#pragma once
// The bat (type 8): left without support it flies to a new hanging cell instead of falling; a frozen one
// bursts. While `_fly` is set it already holds its new cell but the rest of the battle passes over it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class BatBubble : public Bubble {
  public:
    static platform::RefPtr<BatBubble> create(int type, int color) {
        return createKind<BatBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "BatBubble"; }

    void init();
    void drop(std::optional<platform::Vec2> impulse = {}) override { Bubble::drop(impulse); }
    void _eliminate() override;
    void playAssitant() override;
    void resetAssistant() override;
    void pauseAni() override;
    void resumeAni() override;
    // A shot landed beside it: its idle armature plays the hit movement of its colour, then its idle
    // movement again. Nothing without art.
    void playHit();
    // The movement "02_Bat<kind>_<colour word>_Animation" of this bat's colour.
    std::string movement(std::string_view kind) const;

    // The colour words of the bat's movements, colours 1 to 5.
    static constexpr std::string_view _colorName[5] = {"Hong", "Yellow", "Blue", "Green", "Zi"};

    // Burst because it was frozen when it lost its hold (books no achievement).
    bool isiceeliminate = false;
    platform::RefPtr<platform::Armature> _initAnim;
};

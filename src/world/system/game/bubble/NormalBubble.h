#pragma once
// The ordinary coloured bubble (type 1, colours 1 to 5): an idle armature in its colour with a sheen and a
// glow. It plays its colour's falling movement when it drops, thaws before it falls or bursts, tells the
// vine system when it was a vine core, and can be recoloured by the magic wand.
#include <optional>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class NormalBubble : public Bubble {
  public:
    static constexpr float kIdleRemoveDelay = 0.03f;
    // Opacity the sheen keeps after its first pass.
    static constexpr int kSheenOpacity = 102;

    static platform::RefPtr<NormalBubble> create(int type, int color) {
        return createKind<NormalBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "NormalBubble"; }

    // The idle and falling movements of a colour (1 red .. 5 purple); empty for any other colour.
    static std::string_view idleMovement(int color);
    static std::string_view dropMovement(int color);

    void init();
    void playInitAnimate();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;
    // Takes the colour and the values of the table row of (type, colour); the idle follows the colour.
    void changeColor(int color);
    void pass() override { Bubble::pass(); }
    void trigger() override { Bubble::trigger(); }
    void playAssitant() override;
    void resetAssistant() override;
    void pauseAni() override;
    void resumeAni() override;

    platform::RefPtr<platform::Armature> _defaultAni;

  private:
    bool bursting_ = false;
};

#pragma once
// The fire dragon (type 38, id 162): its trigger breathes fire on up to three bubbles and hangs the dragon up
// again elsewhere, three fires in all. A falling dragon flies off to the upper right.
#include <optional>
#include <string_view>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class FireGragonBubble : public Bubble {
  public:
    static platform::RefPtr<FireGragonBubble> create(int type, int color) {
        return createKind<FireGragonBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "FireGragonBubble"; }

    void init();
    void initAni();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    // Runs once.
    void _eliminate() override;

    // Fires breathed (carried over to the dragon that hangs itself up again).
    int _counter = 0;
    bool _hasdel = false;

  protected:
    platform::Armature* kindAnimation() const override { return _ani.get(); }
};

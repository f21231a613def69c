#pragma once
// The filler of an empty vine cell (bubble type 39): the vine system gives it the leaf and stem overlays,
// and it answers getFather like the filler cells of a boss, so the rules treat both alike.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class VineFillBubble : public Bubble {
  public:
    static platform::RefPtr<VineFillBubble> create(int type, int color) {
        return createKind<VineFillBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "VineFillBubble"; }
    void init() {
        _father.reset();
        _istriggered = false;
    }
    // The bubble this cell belongs to; none for a vine cell.
    platform::RefPtr<Bubble> getFather() const { return _father.lock(); }
};

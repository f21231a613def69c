#pragma once
// The board bubble of bubble type 42, which stands for the shield prop (166) in a cell. It shows its prop
// picture at 0.35; everything else is the base bubble's.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class Shield : public Bubble {
  public:
    static platform::RefPtr<Shield> create(int type, int color) { return createKind<Shield>(type, color); }
    using Bubble::Bubble;
    std::string_view className() const override { return "Shield"; }
    void init() { addPicture(); }
};

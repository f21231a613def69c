#pragma once
// The board bubble of bubble type 41, which stands for the impact prop (165) in a cell. It shows its prop
// picture at 0.35; everything else is the base bubble's.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class Impact : public Bubble {
  public:
    static platform::RefPtr<Impact> create(int type, int color) { return createKind<Impact>(type, color); }
    using Bubble::Bubble;
    std::string_view className() const override { return "Impact"; }
    void init() { addPicture(); }
};

#pragma once
// The board bubble of bubble type 40, which stands for the score multiplier prop (164) in a cell. It shows
// its prop picture at 0.35; everything else is the base bubble's.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class MutiScore : public Bubble {
  public:
    static platform::RefPtr<MutiScore> create(int type, int color) {
        return createKind<MutiScore>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "MutiScore"; }
    void init() { addPicture(); }
};

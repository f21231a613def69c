#pragma once
// The board bubble of bubble type 37, which stands for the extended aiming line prop (161) in a cell. It
// shows its prop picture at 0.35; everything else is the base bubble's.
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class SublineProp : public Bubble {
  public:
    static platform::RefPtr<SublineProp> create(int type, int color) {
        return createKind<SublineProp>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "SublineProp"; }
    void init() { addPicture(); }
};

#pragma once
// The trigger classes of the black hole, which swallows a shot, and of the vortex countdown bubbles
// (types 27 to 34, one class under eight table entries), which turn their row into black holes. Their own
// effects are still to come; until then they answer NONE and keep the base rules.
#include "world/system/game/trigger/BaseTrigger.h"

// Black hole (type 5).
class BlackHoleTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "BlackHoleTrigger"; }
};

// Vortex countdown bubble (types 27 to 34).
class ChangeVortexTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "ChangeVortexTrigger"; }
};

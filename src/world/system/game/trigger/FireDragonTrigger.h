#pragma once
// The trigger class of the fire dragon (type 38): it breathes fire at random bubbles and hangs itself
// again elsewhere. Its flight is still to come; until then it answers NONE and keeps the base rules.
#include "world/system/game/trigger/BaseTrigger.h"

class FireDragonTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "FireDragonTrigger"; }
};

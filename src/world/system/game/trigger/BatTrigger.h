#pragma once
// The trigger class of the bat (type 8): a falling bat flies to a new hanging cell instead, and flies off
// when the stage is won. Its flight is still to come; until then it answers NONE and keeps the base rules.
#include "world/system/game/trigger/BaseTrigger.h"

class BatTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "BatTrigger"; }
};

#pragma once
// The trigger class of both revolving bubbles (types 12 and 13, one class under two table entries): it
// turns the ring of cells around its group after the drop. The turn is still to come; until then it
// answers NONE and keeps the base rules.
#include "world/system/game/trigger/BaseTrigger.h"

class RevolveTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "RevolveTrigger"; }
};

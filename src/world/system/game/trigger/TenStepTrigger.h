#pragma once
// The ten-more-shots prop (type 25 in the table, and called by name by the launcher): ten balls fly to
// the moves counter. Its effect is still to come; until then it answers NONE and keeps the base rules.
#include "world/system/game/trigger/BaseTrigger.h"

class TenStepTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "TenStepTrigger"; }
};

#pragma once
// The trigger classes of the kinds that blast their surroundings or pay out when set off: line blast,
// bomb, infect bubble, extra-moves bubble, gift chest and the fire ball. Their own effects are still to
// come; until then they answer NONE and keep the base rules.
#include "world/system/game/trigger/BaseTrigger.h"

// Line blast (type 3): clears its row.
class ClearRowTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "ClearRowTrigger"; }
};

// Bomb (type 6): clears its six neighbours.
class ScreamTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "ScreamTrigger"; }
};

// Infect bubble (type 9): turns the landed shot into one of its own and bursts a chain of five.
class InfectTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "InfectTrigger"; }
};

// Extra-moves bubble (type 10).
class AddTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "AddTrigger"; }
};

// Fire ball (type 22): burns what it meets.
class FireTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "FireTrigger"; }
};

// Gift chest (type 35).
class GiftTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "GiftTrigger"; }
};

#pragma once
// The trigger classes of the animals to save, the ghost and the boss with their part cells. Their own
// effects are still to come; until then they answer NONE and keep the base rules.
#include "world/system/game/trigger/BaseTrigger.h"

// Mouse, the small animal (type 14).
class MouseTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "MouseTrigger"; }
};

// Frog, the middle animal (type 15).
class FrogTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "FrogTrigger"; }
};

// Owl, the big animal (type 16).
class OwlTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "OwlTrigger"; }
};

// A part cell of an animal (type 17).
class AirTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "AirTrigger"; }
};

// Ghost (type 18).
class GhostTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "GhostTrigger"; }
};

// Boss (type 19).
class MorganaTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "MorganaTrigger"; }
};

// A part cell of the boss (type 20).
class FillBubbleTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "FillBubbleTrigger"; }
};

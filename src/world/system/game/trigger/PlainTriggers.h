#pragma once
// The trigger classes of the kinds that do nothing of their own when hit, removed or won over: plain,
// black, rainbow and lava bubbles and the empty vine cell. They keep the base rules (the vine rule and
// the drop code) so that every bubble type still reaches a class through the one table.
#include "world/system/game/trigger/BaseTrigger.h"

// Plain coloured bubble (type 1).
class NormalTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "NormalTrigger"; }
};

// Black bubble (type 4).
class BlackTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "BlackTrigger"; }
};

// Rainbow ball once on the board (type 21); its match is the elimination rule's.
class RainbowTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "RainbowTrigger"; }
};

// Lava ball once on the board (type 24); its spread is the elimination rule's.
class LavaTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "LavaTrigger"; }
};

// Empty vine cell (type 39).
class VineFillTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "VineFillTrigger"; }
};

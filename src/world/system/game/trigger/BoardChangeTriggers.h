#pragma once
// The trigger classes of the kinds that change the board in place when set off: fog, three-eyes,
// colour-change bubble and the magic wand. Their own effects are still to come; until then they answer
// NONE and keep the base rules.
#include "world/system/game/trigger/BaseTrigger.h"

// Fog bubble (type 2): reveals a plain bubble of its colour.
class FogTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "FogTrigger"; }
};

// Three-eyes bubble (type 7): opens an eye per hit and sows three bubbles at the third.
class ThreeEyesTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "ThreeEyesTrigger"; }
};

// Colour-change bubble (type 11).
class ColorChangeTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "ColorChangeTrigger"; }
};

// Magic wand (type 23): recolours the wand's selection.
class MagicTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "MagicTrigger"; }
};

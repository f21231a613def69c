#pragma once
// What the triggers and the battle fly over the stage HUD: a gift chest's prize and the long aiming line's
// opening (over the running battle's HUD), and a rewarded restart's free prop (over the HUD of the battle's
// scene). Declared here and defined by the tutorial's steps (guide/), which own those overlays and sit above
// the triggers and the battle.
#include "platform/base/Geometry.h"

class BattleView;

namespace hudFlights {

// The chest's prize, one given prop of the id, flies from the world point to its slot and is credited as
// it arrives; false (nothing done) without the stage HUD.
bool flyGiftChestPrize(int propId, platform::Vec2 from);
// The long aiming line's opening; false (nothing done) without the stage HUD.
bool playLongLineOpening();
// The free prop flies from `from` to `to` (world points) with the give animation and is loaded into the
// launcher at its end; false (nothing done) when no stage HUD shows over the scene.
bool flyFreePropReward(const BattleView& scene, int propId, platform::Vec2 from, platform::Vec2 to);

}  // namespace hudFlights

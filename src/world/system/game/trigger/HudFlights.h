#pragma once
// What the triggers fly over the stage HUD of the running battle: a gift chest's prize and the long aiming
// line's opening. Declared here and defined by the tutorial's steps (guide/), which own those overlays and
// sit above the triggers.
#include "platform/base/Geometry.h"

namespace hudFlights {

// The chest's prize, one given prop of the id, flies from the world point to its slot and is credited as
// it arrives; false (nothing done) without the stage HUD.
bool flyGiftChestPrize(int propId, platform::Vec2 from);
// The long aiming line's opening; false (nothing done) without the stage HUD.
bool playLongLineOpening();

}  // namespace hudFlights

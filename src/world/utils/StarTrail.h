#pragma once
// The trail of stars a beaten boss or a saved animal sends to the goal: the stars leave the holder's
// origin along its x axis, each on a curve of its own lane and turning as it goes.
#include <functional>

#include "platform/scene/Node.h"

namespace starTrail {

// The stars' picture.
inline constexpr const char* kStarFrame = "Blackhole_star_01.png";

// Flies `count` stars from `holder`'s origin to (`distance`, 0) in its space. When the last has landed
// the stars go and `landed` runs on the holder, if it still lives.
void fly(platform::Node& holder, int count, float distance, std::function<void(platform::Node&)> landed);

}  // namespace starTrail

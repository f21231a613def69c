#pragma once
// Positions that the flight, the hit test, the aiming line and the aim hint share: the launcher position
// of the running battle and the screen centres of cells and of the launcher in a battle scene.
#include <numbers>

#include "platform/base/Geometry.h"

class BattleView;

namespace BattleGeometry {

// The launcher position in the bullet layer: the game's Ruler setting, or its default without a game.
platform::Vec2 bulletBornPosition();
// The screen centre of a cell: through the board layer, or the wheel node in the release type.
platform::Vec2 cellWorldPosition(const BattleView& scene, int row, int col);
// The launcher's screen position: the bullet layer's point at the launcher position.
platform::Vec2 launcherWorldPosition(const BattleView& scene);
// An angle in radians brought into (−π, π].
inline double normalizedRadian(double radian) {
    while (radian > std::numbers::pi) {
        radian -= 2 * std::numbers::pi;
    }
    while (radian <= -std::numbers::pi) {
        radian += 2 * std::numbers::pi;
    }
    return radian;
}

}  // namespace BattleGeometry

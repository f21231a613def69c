/*
 * Works out the launcher and cell positions in the coordinates of the battle's layers and of the
 * screen.
 */
#include "world/system/game/logic/BattleGeometry.h"

#include "game.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/Ruler.h"

namespace BattleGeometry {

platform::Vec2 bulletBornPosition() {
    if (g_gi != nullptr && g_gi->ruler) {
        return g_gi->ruler->getCurrentBulletBornPosition();
    }
    return Ruler().getCurrentBulletBornPosition();
}

platform::Vec2 cellWorldPosition(const BattleView& scene, int row, int col) {
    // Cell positions are relative to the wheel when there is one, so converting through the board
    // layer would then miss its rotation.
    const platform::Node* layer = scene.wheelLayer() != nullptr ? scene.wheelLayer() : scene.boardLayer();
    return layer->convertToWorldSpace(scene.getBubblePositionAt(row, col));
}

platform::Vec2 launcherWorldPosition(const BattleView& scene) {
    return scene.bulletLayer()->convertToWorldSpace(bulletBornPosition());
}

}  // namespace BattleGeometry

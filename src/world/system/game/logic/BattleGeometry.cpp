#include "world/system/game/logic/BattleGeometry.h"

#include "game.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/scene/BattleScene.h"

namespace BattleGeometry {

platform::Vec2 bulletBornPosition() {
    if (g_gi != nullptr && g_gi->ruler) {
        return g_gi->ruler->getCurrentBulletBornPosition();
    }
    return Ruler().getCurrentBulletBornPosition();
}

platform::Vec2 cellWorldPosition(const BattleScene& scene, int row, int col) {
    const platform::Node* layer = scene._boxView ? scene._boxView.get() : scene._mapView.get();
    return layer->convertToWorldSpace(scene.getBubblePositionAt(row, col));
}

platform::Vec2 launcherWorldPosition(const BattleScene& scene) {
    return scene._bulletView->convertToWorldSpace(bulletBornPosition());
}

}  // namespace BattleGeometry

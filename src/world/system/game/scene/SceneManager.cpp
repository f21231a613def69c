#include "world/system/game/scene/SceneManager.h"

#include "framwork/utils/assert.h"
#include "game.h"

void SceneManager::setCurrentScene(platform::RefPtr<BattleScene> scene) {
    if (scene) {
        sceneType = scene->cs_type;
        currentStage = scene->cs_level;
    }
    _currentScene = std::move(scene);
}

const BattleScene& SceneManager::scene(const char* operation) const {
    fwAssert(_currentScene != nullptr, "SceneManager:{} -> no battle scene is running", operation);
    return *_currentScene;
}

platform::Vec2 SceneManager::getBubblePositionAt(int row, int col) const {
    return scene("getBubblePositionAt").getBubblePositionAt(row, col);
}

MapPos SceneManager::getMapPosAt(platform::Vec2 worldPoint) const {
    return scene("getMapPosAt").getMapPosAt(worldPoint);
}

float SceneManager::getMapViewRotation() const {
    return scene("getMapViewRotation").getMapViewRotation();
}

BattleView* runningBattleView() {
    return g_gi != nullptr && g_gi->sceneManager ? g_gi->sceneManager->getCurrentScene() : nullptr;
}

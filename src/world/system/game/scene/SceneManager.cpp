#include "world/system/game/scene/SceneManager.h"

#include "framwork/utils/assert.h"
#include "game.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/scene/SpriteFrameCache.h"
#include "resList.h"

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

namespace {

// The battle's own armatures that the shared resource list does not name: the bubbles', the ice
// ball's, the vine's and the fire ball's.
constexpr std::string_view kBattleArmatureFiles[] = {
    "Battle/Animation/02_PuTongQiu_Animation.ExportJson",
    "Battle/Animation/Element_FrozenBall_Ani.ExportJson",
    "Battle/Animation/Element_Vine_Ani.ExportJson",
    "Battle/Animation/Item_FireBall_Animation.ExportJson",
    "Battle/Animation/Item_IceBall_Animation.ExportJson",
};

}  // namespace

void SceneManager::loadBattleArmatures() {
    auto& armatures = platform::ArmatureDataManager::instance();
    for (std::string_view file : g_name_list_animation) {
        armatures.addArmatureFileInfo(std::string(file));
    }
    for (std::string_view file : kBattleArmatureFiles) {
        armatures.addArmatureFileInfo(std::string(file));
    }
    // The sheets whose frames the battle names (the launcher's rings, the sunshine glow, the buttons),
    // each read once.
    auto& frames = platform::SpriteFrameCache::instance();
    for (std::string_view sheet : g_name_list_plist) {
        if (!frames.isSpriteFramesWithFileLoaded(std::string(sheet))) {
            frames.addSpriteFramesWithFile(std::string(sheet));
        }
    }
}

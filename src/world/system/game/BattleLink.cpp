/*
 * Forwards stage and achievement calls to the global game object's scene manager and game data,
 * doing nothing, or returning 0, while either is absent.
 */
#include "world/system/BattleLink.h"

#include "game.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/scene/SceneManager.h"

namespace battleLink {

int lastStage() {
    return g_gi != nullptr && g_gi->sceneManager ? g_gi->sceneManager->currentStage : 0;
}

void setFiguresAchieveReporter(std::function<void(int achieveId, std::int64_t value)> reporter) {
    // A reporter passed before the game data exists is dropped, not kept for later, so register it
    // once the data is there.
    if (g_gi != nullptr && g_gi->gameData) {
        g_gi->gameData->setAchieveReporter(std::move(reporter));
    }
}

void reportFiguresAchievements() {
    if (g_gi != nullptr && g_gi->gameData) {
        g_gi->gameData->updateAchieveCombol();
        g_gi->gameData->updateAchieveEliminateCount();
        g_gi->gameData->updateAchieveDropCount();
    }
}

}  // namespace battleLink

#include "world/system/game/GameSystem.h"

#include "config/config.h"
#include "config/constName.h"
#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"
#include "platform/scene/Director.h"
#include "world/system/PlaceholderScene.h"

GameSystem::GameSystem() {
    init();
}

void GameSystem::run(const platform::Value&) {
    platform::Director::instance().setDesignResolutionSize(g_game_resolutionSize.width,
                                                           g_game_resolutionSize.height, 3);
    scene_ = makePlaceholderScene(std::string(g_name_system_game));
    fw.sceneManager->display(scene_);
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Game;
}

void GameSystem::stop() {
    scene_.reset();
}

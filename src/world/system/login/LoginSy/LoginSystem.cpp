#include "world/system/login/LoginSy/LoginSystem.h"

#include "config/config.h"
#include "config/constName.h"
#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"
#include "platform/scene/Director.h"
#include "world/system/PlaceholderScene.h"

LoginSystem::LoginSystem() {
    init();
}

void LoginSystem::run(const platform::Value&) {
    platform::Director::instance().setDesignResolutionSize(g_game_resolutionSize.width,
                                                           g_game_resolutionSize.height, 3);
    scene_ = makePlaceholderScene(std::string(g_name_system_loginSystem));
    fw.sceneManager->display(scene_);
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Login;
}

void LoginSystem::stop() {
    scene_.reset();
}

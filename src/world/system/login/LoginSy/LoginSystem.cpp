#include "world/system/login/LoginSy/LoginSystem.h"

#include "config/config.h"
#include "config/constName.h"
#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"
#include "game.h"
#include "platform/scene/Director.h"
#include "world/protocol/loginProtocol.h"
#include "world/system/PlaceholderScene.h"
#include "world/system/login/LoginMa/ListenerManager.h"

LoginSystem::LoginSystem() {
    init();
    // Creating the login system fills the protocol registry with every exchange of the game.
    if (g_gi != nullptr) {
        g_gi->regProtocol(loginProtocol());
    }
}

void LoginSystem::run(const platform::Value&) {
    platform::Director::instance().setDesignResolutionSize(g_game_resolutionSize.width,
                                                           g_game_resolutionSize.height, 3);
    // Until the title screen exists the login system shows the common loading screen.
    scene_ = (g_gi != nullptr && g_gi->commonPreload)
                 ? g_gi->commonPreload()
                 : makePlaceholderScene(std::string(g_name_system_loginSystem));
    fw.sceneManager->display(scene_);
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Login;
    // The road's replies and the server's pushes reach their handlers from the first entry on.
    if (g_gi != nullptr) {
        ListenerManager::getInstance();
    }
}

void LoginSystem::stop() {
    scene_.reset();
}

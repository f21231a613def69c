/*
 * Registers the login protocol on construction, then on each run() builds and displays a fresh
 * LoginScene and marks the login state as current. stop() ends that scene, gives its pictures back
 * and drops the reference last.
 */
#include "world/system/login/LoginSy/LoginSystem.h"

#include "config/config.h"
#include "config/constName.h"
#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Director.h"
#include "resList.h"
#include "world/protocol/loginProtocol.h"
#include "world/system/login/LoginMa/ListenerManager.h"
#include "world/system/login/LoginSy/LoginScene.h"

LoginSystem::LoginSystem() {
    init();
    if (g_gi != nullptr) {
        g_gi->regProtocol(loginProtocol());
    }
}

void LoginSystem::run(const platform::Value& args) {
    platform::Director::instance().setDesignResolutionSize(g_game_resolutionSize.width,
                                                           g_game_resolutionSize.height, 3);
    // The flag may come bare or as the first item of a list, so true and [true] both open the
    // title screen; any value that isn't a bool counts as a cold start.
    const platform::Value first = args.isList() && args.size() > 0 ? args.at(0) : args;
    _view = LoginScene::create(first.isBool() && first.asBool());
    fw.sceneManager->display(_view);
    auto& audio = platform::audio::AudioEngine::instance();
    // Music that is already playing goes on instead of starting over.
    if (!audio.isMusicPlaying()) {
        audio.playMusic(std::string(g_name_music_background_map), true);
    }
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Login;
    // The road's replies and the server's pushes reach their handlers from the first entry on.
    if (g_gi != nullptr) {
        ListenerManager::getInstance();
    }
}

void LoginSystem::stop() {
    if (_view) {
        _view->stop();
    }
    for (std::string_view texture : kLoginTextures) {
        platform::render::TextureCache::instance().removeTexture(std::string(texture));
    }
    _view.reset();
}

#include "entry.h"

#include <cstdlib>
#include <memory>

#include "config/GameSettings.h"
#include "config/desText.h"
#include "framwork/fw.h"
#include "game.h"
#include "platform/base/ErrorGuard.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "upgrade/UpdateModule.h"
#include "world/native/native.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/utils/GAME_DATA_INFO.h"

#ifndef HEXPOP_RESOURCE_DIR
#define HEXPOP_RESOURCE_DIR "."
#endif

namespace {

std::unique_ptr<game> g_game;
// The hot updater of this run; it stays after starting the game, for the phone's update dialog.
std::unique_ptr<UpdateModule> g_updater;

// Where the shipped data lives: $HEXPOP_RESOURCE_DIR, else the source tree the game was built from.
std::string resourceRoot() {
    const char* env = std::getenv("HEXPOP_RESOURCE_DIR");
    return (env && *env) ? env : HEXPOP_RESOURCE_DIR;
}

// The shipped content's root and search paths. The updater puts its installed content in front of them
// later, so the entry sets them only when no updater ran.
void setShippedSearchPaths() {
    auto& files = platform::FileUtils::instance();
    files.setResourceRoot(resourceRoot());
    files.setSearchPaths({"src", "res/", ""});
}

}  // namespace

void runEntry() {
    native.load();
    (void)descriptionText.getTextById(1);
    platform::setUncaughtErrorHandler([](const std::string& message) { __G__TRACKBACK__(message); });

    platform::guardedCall([] {
        platform::Director::instance().setDesignResolutionSize(1080, 1920, 2);
        if (!g_updater) {
            setShippedSearchPaths();
        }
        loadGameSettings();
        // The player record table's defaults read the configuration and the settings just loaded.
        initGameDataInfo();
        // The framework registry `fw` is built before main runs; the game object comes last.
        g_game = std::make_unique<game>();
        gameInstance = g_game.get();
        g_gi = g_game.get();
        g_gi->start();
        // The login screens and the game-server login name the installed version; the login system's
        // first screen enters on the next frame, after this.
        if (g_updater && g_gi->dataMana) {
            g_gi->dataMana->currentVersion = g_updater->config().currentVersion;
        }
    });
}

void runUpdaterThenEntry() {
    setShippedSearchPaths();
    loadGameSettings();
    UpdateModule::Options options;
    options.indexUrl = g_updateIndexUrl;
    options.publicKeyPem = g_updatePublicKey;
    options.root = platform::FileUtils::instance().writablePath();
    options.connectTimeoutSeconds = 3;
    options.startGame = [] { runEntry(); };
    options.gameShowedUpdate = [] { return g_gi != nullptr && g_gi->_hasShowUpdate; };
    g_updater = std::make_unique<UpdateModule>(std::move(options));
    g_updater->run();
}

UpdateModule* updater() {
    return g_updater.get();
}

void shutdownGame() {
    g_gi = nullptr;
    gameInstance = nullptr;
    g_game.reset();
}

#pragma once
// A whole game object started headless, as the entry starts it, with its save in a temporary folder of its
// own and its server groups pointed at a development server on ephemeral ports. Director frames are
// stepped by hand; every log line of the run is kept.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/GameSettings.h"
#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/support/TempDir.h"
#include "world/network/network.h"
#include "world/system/login/LoginMa/ListenerManager.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

// A save folder of the temporary directory, removed with the object.
class TempFolder : public testsupport::TempDir {
  public:
    TempFolder() : TempDir("hexpop-login") {}
};

// Reads a file whole; "" when it cannot.
inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LoginGame {
  public:
    // `saveDir` holds the save; the same folder given to a later object plays on from the same save.
    LoginGame(const std::filesystem::path& saveDir, int loginPort, int gamePort, std::string device) {
        previousSink_ = platform::setLogSink(
            [this](platform::LogLevel, std::string_view text) { log.emplace_back(text); });
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(HEXPOP_SOURCE_ROOT);
        files.setSearchPaths({"src", "res/", ""});
        files.setWritablePath(saveDir.string());
        platform::Director::instance().reset();
        platform::Director::instance().setDesignResolutionSize(1080, 1920, 2);
        initGameDataInfo();
        resetGeneralConfigState();
        g_GameModel_Type = constNameDefaults::g_GameModel_Type;
        g_LoginChannel.LOGINC_STATUS = 0;
        g_LDType = 0;
        serverTimeCount = 0;
        ListenerManager::resetInstance();
        game_ = std::make_unique<game>();
        g_gi = game_.get();
        gameInstance = game_.get();
        game_->start();
        // The built-in groups lead nowhere here: the one group is the test's server.
        g_SerPort = {{"127.0.0.1", loginPort, gamePort}};
        game_->dataMana->deviceId = [device = std::move(device)] { return device; };
    }

    ~LoginGame() {
        game_.reset();
        g_gi = nullptr;
        gameInstance = nullptr;
        ListenerManager::resetInstance();
        platform::Director::instance().reset();
        platform::FileUtils::instance().setWritablePath({});
        g_SerPort = defaultServerGroups();
        platform::setLogSink(previousSink_);
    }

    LoginGame(const LoginGame&) = delete;
    LoginGame& operator=(const LoginGame&) = delete;

    game& g() { return *game_; }
    LoginDataManager& road() { return *game_->dataMana; }
    userDefaultData& save() { return *game_->_ud; }

    // Steps director frames until `done` holds, at most `frames` of them; true when it held.
    bool pump(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            platform::Director::instance().stepFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Steps `frames` frames whatever happens.
    void run(int frames) {
        pump([] { return false; }, frames);
    }

    bool onStageMap() const { return game_->_last_run_system == g_name_system_stageSystem; }

    // The log lines that contain `text`.
    int logged(std::string_view text) const {
        int n = 0;
        for (const std::string& line : log) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> log;

  private:
    platform::LogSink previousSink_;
    std::unique_ptr<game> game_;
};

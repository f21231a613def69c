#pragma once
// A game object with the services the login road's handlers use (event center, network client without a
// server, protocol registry, config tables, a save of its own in a temporary folder) and the listener
// registry on it. Frames handed to the handlers are built here as the network client builds them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/utils/timer.h"
#include "game.h"
#include "gs.pb.h"
#include "gs_err.pb.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "rank.pb.h"
#include "tests/support/TempDir.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/loginProtocol.h"
#include "world/system/login/LoginMa/ListenerManager.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

class LoginFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(boardSourceRoot().string());
        files.setSearchPaths({"src", "res/", ""});
        platform::Director::instance().reset();
        initGameDataInfo();
        resetGeneralConfigState();
        g_LoginChannel.LOGINC_STATUS = 0;
        g_GameModel_Type = constNameDefaults::g_GameModel_Type;
        serverTimeCount = 1'700'000'000;
        tables_ = std::make_unique<mdataManager>();
        g.eventCenter = EventProtocol::create();
        g.timer = std::make_unique<timer>();
        g.regProtocol(loginProtocol());
        g.network = std::make_unique<network>(*g.timer, NetworkServices{g.eventCenter, &g.protocol, {}});
        g._ud = std::make_unique<userDefaultData>();
        ASSERT_TRUE(g._ud->open((dir_ / "userDefault.sqlite").string()));
        g.dataMana = std::make_unique<LoginDataManager>();
        g_gi = &g;
        ListenerManager::resetInstance();
        ListenerManager::getInstance();
    }
    void TearDown() override {
        ListenerManager::resetInstance();
        // The handlers set the switches a server pushes (video ads, features, the login channel); a later
        // case starts from the start values, as a new run of the game does.
        resetConfigState();
        g_gi = nullptr;
        g.network.reset();
        tables_.reset();
    }

    // A received frame as listeners get it: return code and the decoded message (or none).
    template <typename M>
    static platform::Value frame(const M& message, int retcode = 0) {
        return platform::Value::record(
            {{"retcode", retcode},
             {"data", platform::Value(platform::RefPtr<platform::Ref>(
                          platform::makeRef<ProtocolMessage>(std::make_unique<M>(message))))}});
    }
    static platform::Value emptyFrame(int retcode = 0) {
        return platform::Value::record({{"retcode", retcode}});
    }

    LoginDataManager& road() { return *g.dataMana; }
    userDefaultData& save() { return *g._ud; }

    game g;
    testsupport::TempDir dir_{"hexpop-loginunit"};
    std::unique_ptr<mdataManager> tables_;
};

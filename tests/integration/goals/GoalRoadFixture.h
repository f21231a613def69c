#pragma once
// A player logged in against the development servers and standing on the stage map, for the goal roads:
// the servers started with the case's arguments and their log beside the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/integration/login/LoginRoadFixture.h"
#include "world/system/login/StageSy/StageUI.h"

class GoalRoadFixture : public ::testing::Test {
  protected:
    // Starts the servers with `arguments`, logs a new player in and waits for the stage map to stand,
    // then lets ten more frames run.
    std::unique_ptr<LoginGame> loggedIn(std::vector<std::string> arguments = {}) {
        server = std::make_unique<DevServerProcess>(std::move(arguments), serverLog.string());
        EXPECT_TRUE(server->started());
        const std::string device =
            "device-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
        auto game =
            std::make_unique<LoginGame>(saveDir.path(), server->loginPort(), server->gamePort(), device);
        game->road().loginHandler(LoginChannelTable{}.LOGINC_START);
        EXPECT_TRUE(game->pump([&] { return game->onStageMap() && StageUI::S_UI() != nullptr; }))
            << "the stage map did not open";
        game->run(10);
        return game;
    }
    std::string serverText() const { return readWhole(serverLog); }

    TempFolder saveDir;
    std::filesystem::path serverLog = saveDir.path() / "devserver.log";
    std::unique_ptr<DevServerProcess> server;
};

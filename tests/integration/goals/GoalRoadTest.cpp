// Goal progress of a logged-in player against the development servers: the newcomer task's start request
// after the second cleared stage, its reply opening the first day and the final gift and their rows
// acknowledged; the day played and a failed stage sent at once as achievement values.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/integration/login/LoginRoadFixture.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/task/freshmanTask/FreshmanTaskData.h"

namespace {

constexpr LoginChannelTable kChannel{};

// How many requests of `key` the server's log shows received.
int received(const std::string& log, const std::string& key) {
    std::istringstream in(log);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        n += line.find("recv ") != std::string::npos && line.find(" " + key + " ") != std::string::npos;
    }
    return n;
}

class GoalRoadTest : public ::testing::Test {
  protected:
    TempFolder saveDir;
    std::filesystem::path serverLog = saveDir.path() / "devserver.log";
    std::unique_ptr<DevServerProcess> server =
        std::make_unique<DevServerProcess>(std::vector<std::string>{}, serverLog.string());

    std::unique_ptr<LoginGame> loggedIn() {
        auto game = std::make_unique<LoginGame>(saveDir.path(), server->loginPort(), server->gamePort(),
                                                "device-goals");
        game->road().loginHandler(kChannel.LOGINC_START);
        EXPECT_TRUE(game->pump([&] { return game->onStageMap(); })) << "the stage map did not open";
        return game;
    }
};

TEST_F(GoalRoadTest, TheSecondClearedStageStartsTheNewcomerTaskWithTheServer) {
    auto game = loggedIn();
    ASSERT_TRUE(g_connetNetStatus);
    ASSERT_EQ(game->save().getFreshManTaskStartTime(), 0);
    for (std::int64_t stage = 1; stage <= 2; ++stage) {
        GAME_DATA_INFO.stageScoresInfo_t.value.put({stage, 1500, 2});
    }
    FreshmanTaskData::caculate(nullptr);
    const auto synced = [&] {
        userDefaultData& ud = game->save();
        const std::string& flag = GAME_DATA_INFO.freshManTasksList_t.SynStateN;
        return ud.getFreshManTaskStartTime() != 0 && ud.getFreshManTaskItem(1).taskid == 101 &&
               ud.getFreshManTaskItemByKey(1, flag) == 0 && ud.getFreshManTaskItem(8).taskid != 0 &&
               ud.getFreshManTaskItemByKey(8, flag) == 0;
    };
    ASSERT_TRUE(game->pump(synced)) << "the start reply or the row acknowledgements did not come";
    EXPECT_TRUE(GAME_DATA_INFO.freshManTasksList_t.value.taskIsRunning);
    EXPECT_EQ(FreshmanTaskData::synFreshManTask().size(), 0u);
    const std::string log = readWhole(serverLog);
    EXPECT_EQ(received(log, "gsSetNewerTasksTime"), 1);
    EXPECT_EQ(received(log, "gsUpdataTask"), 2);
}

TEST_F(GoalRoadTest, TheDaysFirstLoginAndAFailedStageReachTheServerAtOnce) {
    auto game = loggedIn();
    ASSERT_TRUE(g_connetNetStatus);
    AchieveLogic::updateAchieveById(kAchieveStagesFailed, 1);
    EXPECT_EQ(game->save().getRowField(GAME_DATA_INFO.achieveUpdate_t.name, kAchieveStagesFailed, 2, -1), 0);
    ASSERT_TRUE(game->pump([&] { return received(readWhole(serverLog), "gsAchieveValueUpdateReq") == 2; }))
        << readWhole(serverLog);
    // The first is the day played that the login counted on entering the game.
    std::istringstream in(readWhole(serverLog));
    std::vector<std::string> values;
    for (std::string line; std::getline(in, line);) {
        if (line.find("recv 613 ") != std::string::npos) {
            values.push_back(line.substr(line.find("achievevalues")));
        }
    }
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], "achievevalues { id: 21 value: 1 } }}");
    EXPECT_EQ(values[1], "achievevalues { id: 22 value: 1 } }}");
}

}  // namespace

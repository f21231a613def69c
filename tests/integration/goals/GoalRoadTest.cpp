// Goal progress of a logged-in player against the development servers: the newcomer task's start request
// after the second cleared stage, its reply opening the first day and the final gift and their rows
// acknowledged; the day played and a failed stage sent at once as achievement values.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/integration/goals/GoalRoadFixture.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/task/freshmanTask/FreshmanTaskData.h"

namespace {

using GoalRoadTest = GoalRoadFixture;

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
    const std::string log = serverText();
    EXPECT_EQ(received(log, "gsSetNewerTasksTime"), 1);
    EXPECT_EQ(received(log, "gsUpdataTask"), 2);
}

TEST_F(GoalRoadTest, TheDaysFirstLoginAndAFailedStageReachTheServerAtOnce) {
    auto game = loggedIn();
    ASSERT_TRUE(g_connetNetStatus);
    AchieveLogic::updateAchieveById(kAchieveStagesFailed, 1);
    EXPECT_EQ(game->save().getRowField(GAME_DATA_INFO.achieveUpdate_t.name, kAchieveStagesFailed, 2, -1), 0);
    ASSERT_TRUE(game->pump([&] { return received(serverText(), "gsAchieveValueUpdateReq") == 2; }))
        << serverText();
    // The first is the day played that the login counted on entering the game.
    std::istringstream in(serverText());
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

// The goal windows of a logged-in player against the development servers: an achievement's star and a
// squirrel task's reward claimed with a double click, each sent once and paid once by the server, and a
// star-total reward claimed by the server's star count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/integration/goals/GoalRoadFixture.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/achievement/AchievementUI.h"
#include "world/system/achievement/LieBiaoUI.h"
#include "world/system/login/StageSy/StagePromptQueue.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/reward/StarRewardUI.h"
#include "world/system/task/SquirrelTask/SquirrelTaskManager.h"
#include "world/system/task/SquirrelTask/SquirrelTaskUI.h"
#include "world/utils/UIUtil.h"

namespace {

using GoalWindowsRoadTest = GoalRoadFixture;

// Takes one star through the achievement window's list row. Progress is first raised to 10 and
// reported, because the payment under test comes from the server and not from the local value.
TEST_F(GoalWindowsRoadTest, AnAchievementStarDoubleClickedIsPaidOnce) {
    auto game = loggedIn();
    ASSERT_TRUE(g_connetNetStatus);
    AchieveLogic::updateAchieveById(kAchieveStagesFailed, 10);
    // Entering the game already sends one such request for the day played, so the second one
    // carries the failed stages.
    ASSERT_TRUE(game->pump([&] { return received(serverText(), "gsAchieveValueUpdateReq") >= 2; }));
    const std::int64_t leaves = GAME_DATA_INFO.money_t.value;
    // The preload list is global and outlives this test, so it is emptied both before the window
    // is obtained and after it is stopped.
    preload_list_ui.clear();
    AchievementUI* window = AchievementUI::shared();
    StageUI::S_UI()->node()->addChild(platform::RefPtr<platform::Node>(window->node()), 0,
                                      g_UI_tag_AchievementUI);
    game->run(2);
    LieBiaoUI* row = window->controller().row(kAchieveStagesFailed);
    ASSERT_NE(row, nullptr);
    // No frame is stepped between the two calls, so the second claim comes while the first is
    // still unanswered.
    row->claim();
    row->claim();
    // Gives -1 when the achievement has no record, which keeps that case apart from a record with
    // zero stars. The cast makes both return types agree, as the lambda's deduced type requires.
    const auto starOf = [] {
        for (const AchieveInfo& info : GAME_DATA_INFO.achieveInfos_t.value) {
            if (info.id == kAchieveStagesFailed) {
                return info.starCount;
            }
        }
        return std::int64_t{-1};
    };
    // Waits for the star and the balance together, so the checks below can't run with only one of
    // them updated.
    ASSERT_TRUE(game->pump([&] { return starOf() == 1 && GAME_DATA_INFO.money_t.value != leaves; }))
        << serverText();
    // Sixty frames are one second of game time, in which a second request or payment could still
    // show up before the exact counts are compared.
    game->run(60);
    EXPECT_EQ(starOf(), 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, leaves + 10) << "the server paid the star once";
    EXPECT_EQ(received(serverText(), "gsAchieveAwardItemsReq"), 1) << serverText();
    window->stop();
    preload_list_ui.clear();
}

TEST_F(GoalWindowsRoadTest, ASquirrelTaskIsStartedThenItsRewardDoubleClickedIsPaidOnce) {
    auto game = loggedIn();
    ASSERT_TRUE(g_connetNetStatus);
    StageUI* map = StageUI::S_UI();
    SquirrelTaskEntry offered;
    offered.taskid = 1;
    offered.tasktype = 1;
    offered.collecttype = 100;
    offered.durationtime = 24 * 3600;
    offered.totalschedule = 150;
    offered.settype = 1;
    GAME_DATA_INFO.taskStatusList_t.value = {offered};
    // Derives the current task status from the list just replaced. It is called again after the
    // task is completed, before the status is read.
    map->isHasStageTask();
    ASSERT_EQ(GAME_DATA_INFO.taskCurStatus_t.value, stagePrompt::taskOpen);
    map->node()->addChild(SquirrelTaskUI::create(map), 0, g_UI_tag_SquirrelTaskUI);
    game->run(2);
    // The first window has to be gone before the second is added under the same tag, since the
    // claim is later judged finished when no child with that tag remains.
    map->node()->getChildByTag(g_UI_tag_SquirrelTaskUI)->removeFromParent();
    game->run(2);
    ASSERT_TRUE(game->pump([&] { return received(serverText(), "gsUpdataTask") >= 1; }));
    ASSERT_EQ(GAME_DATA_INFO.taskCurStatus_t.value, stagePrompt::taskIng) << "the window started the task";

    // The task is completed by the battles' count, which reports it.
    SquirrelTaskEntry* task = SquirrelTaskManager::currentTask();
    ASSERT_NE(task, nullptr);
    // Progress is set straight to the target of 150 in place of playing battles, then reported
    // through the statistics call, which makes the second task update after the one for the start.
    task->curschedule = task->numschedule = 150;
    task->succstatus = 1;
    SquirrelTaskManager::taskStatisticalResult(*task);
    ASSERT_TRUE(game->pump([&] { return received(serverText(), "gsUpdataTask") >= 2; }));
    map->isHasStageTask();
    ASSERT_EQ(GAME_DATA_INFO.taskCurStatus_t.value, stagePrompt::taskSucc);
    const std::int64_t leaves = GAME_DATA_INFO.money_t.value;
    NodePtr<SquirrelTaskUI> window = SquirrelTaskUI::create(map);
    map->node()->addChild(window, 0, g_UI_tag_SquirrelTaskUI);
    game->run(2);
    window->continueTapped();
    window->continueTapped();
    ASSERT_TRUE(game->pump([&] { return map->node()->getChildByTag(g_UI_tag_SquirrelTaskUI) == nullptr; }))
        << serverText();
    game->run(60);
    EXPECT_EQ(received(serverText(), "gsTaskAward"), 1) << serverText();
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, leaves + 30) << "the server paid the reward once";
    // Guards the front() calls below, which are undefined on an empty list.
    ASSERT_FALSE(GAME_DATA_INFO.taskStatusList_t.value.empty());
    EXPECT_EQ(GAME_DATA_INFO.taskStatusList_t.value.front().isawarded, 1);
    EXPECT_EQ(GAME_DATA_INFO.taskStatusList_t.value.front().finishstatus, 1);
}

// The first two claims fall on level 1 and may move it only to 2, for 10 leaves and one request. A
// third claim, made after the reply, must go through as a new one, giving level 3 and two requests
// in total.
TEST_F(GoalWindowsRoadTest, TheStarRewardIsPaidByTheServersStarCountAndTheLevelMovesOnOnce) {
    // Stages 1 to 10 won with one star each: 10 stars, levels 1 (5 stars) and 2 (10 stars) claimable.
    auto game = loggedIn({"--reached", "11"});
    ASSERT_TRUE(g_connetNetStatus);
    ASSERT_GE(GAME_DATA_INFO.starSum_t.value, 10);
    ASSERT_EQ(GAME_DATA_INFO.starLevel_t.value, 1);
    StageUI* map = StageUI::S_UI();
    const std::int64_t leaves = GAME_DATA_INFO.money_t.value;
    NodePtr<StarRewardUI> popup = StarRewardUI::create();
    map->node()->addChild(popup, 0, g_UI_tag_StarRewardUI);
    game->run(2);
    popup->claim();
    popup->claim();
    ASSERT_TRUE(game->pump([&] {
        return GAME_DATA_INFO.starLevel_t.value == 2 && GAME_DATA_INFO.money_t.value != leaves;
    })) << serverText();
    game->run(30);
    EXPECT_EQ(GAME_DATA_INFO.starLevel_t.value, 2);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, leaves + 10);
    EXPECT_EQ(received(serverText(), "gsStarAwardItemsReq"), 1) << serverText();
    popup->claim();
    ASSERT_TRUE(game->pump([&] { return GAME_DATA_INFO.starLevel_t.value == 3; })) << serverText();
    EXPECT_EQ(received(serverText(), "gsStarAwardItemsReq"), 2);
}

}  // namespace

namespace {

TEST_F(GoalWindowsRoadTest, ASquirrelTaskClosedAsFailedIsNotPaid) {
    auto game = loggedIn();
    ASSERT_TRUE(g_connetNetStatus);
    StageUI* map = StageUI::S_UI();
    SquirrelTaskEntry late;
    late.taskid = 1;
    late.tasktype = 1;
    late.collecttype = 100;
    late.durationtime = 3600;
    // Started 7200 seconds ago with 3600 allowed, the task is an hour past its limit, with
    // progress at 40 of 150.
    late.activetime = serverTimeCount - 7200;
    late.activestatus = 1;
    late.totalschedule = 150;
    late.curschedule = late.numschedule = 40;
    late.settype = 1;
    GAME_DATA_INFO.taskStatusList_t.value = {late};
    map->isHasStageTask();
    ASSERT_EQ(GAME_DATA_INFO.taskCurStatus_t.value, stagePrompt::taskFiald);
    map->node()->addChild(SquirrelTaskUI::create(map), 0, g_UI_tag_SquirrelTaskUI);
    game->run(2);
    ASSERT_TRUE(game->pump([&] { return received(serverText(), "gsUpdataTask") >= 1; }));
    // The flag here marks the task as closed, not as won: it is 1 although the target was not
    // reached.
    ASSERT_EQ(GAME_DATA_INFO.taskStatusList_t.value.front().succstatus, 1) << "closed with its success flag";
    game->run(30);
    const std::int64_t leaves = GAME_DATA_INFO.money_t.value;
    // A claim for the failed task, as a tampered client would send it, is refused.
    g_gi->sendRequest("gsTaskAward", platform::Value::record({{"taskid", 1}}));
    // This counts the request's arrival, not its answer, so more frames run before the balance is
    // compared.
    ASSERT_TRUE(game->pump([&] { return received(serverText(), "gsTaskAward") == 1; }));
    game->run(60);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, leaves) << serverText();
}

}  // namespace

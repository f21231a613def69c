// The goal windows on a real window over the chapter map, in states a script cannot reach on a fresh
// save: an achievement's first-time guide and its star paid, a star reward claimed, the endless rewards'
// two pages and a box opened, a squirrel task started and its reward claimed. The claims' replies come
// as the network client delivers them. Each step keeps its screenshot and every picture drawn is
// generated art, never the placeholder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "entry.h"
#include "game.h"
#include "gs.pb.h"
#include "gs_err.pb.h"
#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/render/Window.h"
#include "platform/scene/Director.h"
#include "rank.pb.h"
#include "tests/window/WindowShots.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/achievement/AchievementUI.h"
#include "world/system/achievement/LieBiaoUI.h"
#include "world/system/endlessReward/endRewUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/reward/StarRewardUI.h"
#include "world/system/task/SquirrelTask/SquirrelTaskUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

// Builds the two-level envelope the reply handlers take: an outer "data" record holding "retcode"
// 0 and an inner "data" with the message wrapped in a ProtocolMessage. The message is moved in, so
// a caller has to fill it before the call.
platform::Value reply(std::unique_ptr<google::protobuf::Message> message) {
    return platform::Value::record(
        {{"data", platform::Value::record(
                      {{"retcode", 0},
                       {"data", platform::Value(platform::RefPtr<platform::Ref>(
                                    platform::makeRef<ProtocolMessage>(std::move(message))))}})}});
}

// Runs the whole game for one case. `sinkSet_` and `setUp_` record how far SetUp came, because
// gtest calls TearDown even after a skip or a failed ASSERT there.
class WindowGoalWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveDisplay()) {
            GTEST_SKIP() << "no display: skipped";
        }
        // The lambda writes into this fixture's `log_`, so TearDown has to put the former sink
        // back before the fixture is destroyed.
        previousSink_ = platform::setLogSink(
            [this](platform::LogLevel, std::string_view text) { log_.emplace_back(text); });
        sinkSet_ = true;
        platform::Director::instance().reset();
        // The case's name is part of the directory, so two cases never share saved data.
        dir_ = std::filesystem::temp_directory_path() /
               ("hexpop-window-goals-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Drops what an interrupted run may have left; a missing directory is no error. The
        // writable path is set before runEntry so that the game starts on an empty save.
        std::filesystem::remove_all(dir_);
        platform::FileUtils::instance().setWritablePath(dir_.string());
        platform::Director::instance().setDesignResolutionSize(1080, 1920,
                                                               platform::ResolutionPolicy::ShowAll);
        ASSERT_TRUE(window_.open({"goal windows test", {540, 960}, {540, 960}, true, false, false}));
        runEntry();
        ASSERT_NE(g_gi, nullptr);
        // Keeps the key of a request and drops its payload; a case looks in `sent_` to see what a
        // claim asked for.
        g_gi->requestSink = [this](std::string_view key, const platform::Value&) { sent_.emplace_back(key); };
        g_gi->runSystem(g_name_system_stageSystem, {});
        frames(30);
        map_ = StageUI::S_UI();
        ASSERT_NE(map_, nullptr);
        g_connetNetStatus = true;
        // Set last, so TearDown shuts the game down only when `g_gi` and the map are known to
        // exist.
        setUp_ = true;
    }
    void TearDown() override {
        g_connetNetStatus = false;
        if (setUp_) {
            // The sink captures the fixture, so it is cleared before the shutdown; `g_gi` may be
            // used here because `setUp_` implies it was not null.
            g_gi->requestSink = nullptr;
            preload_list_ui.clear();
            shutdownGame();
            platform::setUncaughtErrorHandler(nullptr);
        }
        // Comes after the shutdown, so the game still has its window while it is taken down. It
        // also runs after a skip, when the window was never opened.
        window_.close();
        platform::Director::instance().reset();
        std::filesystem::remove_all(dir_);
        if (sinkSet_) {
            platform::setLogSink(previousSink_);
        }
        // Looks through the log after the shutdown, so lines written during it count too. EXPECT
        // reports each offending line instead of stopping at the first.
        for (const std::string& line : log_) {
            EXPECT_EQ(line.find("placeholder"), std::string::npos) << line;
        }
    }
    // Steps by a fixed 1/60 s, so frames(120) is two seconds of game time whatever the machine's
    // speed.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(1.0f / 60);
        }
    }
    void shot(const std::string& name) { EXPECT_TRUE(window_.saveScreenshot(shotPath(name))) << name; }

    platform::render::Window window_;
    std::vector<std::string> log_;
    std::vector<std::string> sent_;
    std::filesystem::path dir_;
    platform::LogSink previousSink_;
    // Not owned: the pointer comes from StageUI::S_UI() and is good only while the game runs.
    StageUI* map_ = nullptr;
    bool setUp_ = false;
    bool sinkSet_ = false;
};

TEST_F(WindowGoalWindowsTest, AnAchievementsGuidedStarIsClaimedAndPaid) {
    std::vector<AchieveInfo> infos;
    for (int id = 1; id <= 24; ++id) {
        infos.push_back({id, 0, 0, id * 3});
    }
    // Ids start at 1, so index 6 is id 7: its {7, 0, 0, 21} from the loop becomes {7, 0, 1, 12},
    // the one entry with a 1 in the third place. The records are set before the window is asked
    // for.
    infos[6] = {7, 0, 1, 12};
    GAME_DATA_INFO.achieveInfos_t.value = infos;
    AchievementUI* window = AchievementUI::shared();
    map_->node()->addChild(platform::RefPtr<platform::Node>(window->node()), 0, g_UI_tag_AchievementUI);
    frames(40);
    ASSERT_TRUE(window->controller().isGuide());
    shot("goal-achievements-guide.png");
    LieBiaoUI* row = window->controller().row(7);
    row->claim();
    // The reply below is delivered by hand and would hide a claim that sent nothing, so the case
    // stops here unless exactly one request went out.
    ASSERT_EQ(std::count(sent_.begin(), sent_.end(), "gsAchieveAwardItemsReq"), 1);
    auto paid = std::make_unique<gsproto::AchieveAwardItemsRsp>();
    paid->set_id(7);
    window->controller().achieveOK(reply(std::move(paid)));
    frames(20);
    shot("goal-achievements-paid.png");
    // The same row that was claimed is looked at again: the reply must both end the guide and show
    // the row's star image.
    EXPECT_FALSE(window->controller().isGuide());
    EXPECT_TRUE(row->seekWidgetByName("05LB_Xing04image")->isVisible());
}

TEST_F(WindowGoalWindowsTest, AStarRewardIsClaimedAndTheNextOneShows) {
    GAME_DATA_INFO.starLevel_t.value = 2;
    GAME_DATA_INFO.starSum_t.value = 12;
    NodePtr<StarRewardUI> popup = StarRewardUI::create();
    map_->node()->addChild(popup, 0, g_UI_tag_StarRewardUI);
    frames(40);
    shot("goal-star-reward.png");
    popup->claim();
    // The reply is an empty message, so the level's step from 2 to 3 comes from the popup's own
    // handling and not from a value in the reply.
    popup->onClaimReply(reply(std::make_unique<gsproto::StarAwardItemsRsp>()));
    frames(20);
    shot("goal-star-reward-next.png");
    EXPECT_EQ(GAME_DATA_INFO.starLevel_t.value, 3);
}

TEST_F(WindowGoalWindowsTest, TheEndlessRewardPagesShowAndADailyBoxOpens) {
    GameDataInfo& d = GAME_DATA_INFO;
    // The second entry is set relative to `serverTimeCount`, 3600 ahead, so it stays in the future
    // for the length of the case whenever the test runs.
    d.endlessDayMaxStageS.value = {{1, 10}, {2, serverTimeCount + 3600}};
    // Entries 0 and 1 stand at 2 and 1, the rest at 0. Box 2, claimed below, is one of those at 0.
    d.endlessRewardS_t.value = {{0, 2}, {1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    d.endlessNativeRank.value = 12;
    NodePtr<endRewUI> window = endRewUI::create();
    map_->node()->addChild(window, 999, g_UI_tag_endlessRewardUI);
    frames(30);
    shot("goal-endless-daily.png");
    window->claim(2);
    auto award = std::make_unique<gserrproto::GetDailyElmAwardsRsp>();
    award->set_level(2);
    // `item` points into `award`, which owns it, so it is filled before `award` is moved into the
    // reply.
    auto* item = award->add_award();
    item->set_id(2001);
    item->set_num(20);
    window->onDailyReply(reply(std::move(award)));
    // Ten frames catch the box while it opens; the 120 after the picture let the opening finish
    // before the box is checked.
    frames(10);
    shot("goal-endless-opening.png");
    frames(120);
    EXPECT_FALSE(window->seekWidgetByName(endRewUI::boxName(2))->isBright());
    window->showPage(endRewUI::NATIONALREWARD);
    frames(10);
    shot("goal-endless-national.png");
}

TEST_F(WindowGoalWindowsTest, ASquirrelTaskIsStartedAndItsRewardClaimed) {
    SquirrelTaskEntry task;
    task.taskid = 2;
    task.tasktype = 1;
    task.collecttype = 136;
    task.durationtime = 24 * 3600;
    task.totalschedule = 10;
    task.curschedule = 4;
    task.settype = 1;
    GAME_DATA_INFO.taskStatusList_t.value = {task};
    map_->isHasStageTask();
    // Emptied after isHasStageTask, so that no queued prompt opens during the coming frames and
    // covers the window in the picture.
    map_->promptQueue().clear();
    map_->node()->addChild(SquirrelTaskUI::create(map_), 0, g_UI_tag_SquirrelTaskUI);
    frames(40);
    shot("goal-squirrel-started.png");
    // The second window goes under the same tag, so the first has to leave the map, or the lookup
    // at the end could find it instead.
    map_->node()->getChildByTag(g_UI_tag_SquirrelTaskUI)->removeFromParent();
    frames(2);

    // Brings the task from 4 to 10 of its 10 and marks it succeeded. A new window is then created,
    // so it is built from the changed record.
    GAME_DATA_INFO.taskStatusList_t.value.front().curschedule = 10;
    GAME_DATA_INFO.taskStatusList_t.value.front().succstatus = 1;
    map_->isHasStageTask();
    map_->promptQueue().clear();
    NodePtr<SquirrelTaskUI> window = SquirrelTaskUI::create(map_);
    map_->node()->addChild(window, 0, g_UI_tag_SquirrelTaskUI);
    frames(40);
    shot("goal-squirrel-succeeded.png");
    window->continueTapped();
    auto paid = std::make_unique<rankproto::TaskAwardRsp>();
    paid->set_taskid(2);
    window->onAwardReply(reply(std::move(paid)));
    // Eight frames show the claimed state while the window still stands; by the end of the next
    // 120 it must have closed itself.
    frames(8);
    shot("goal-squirrel-claimed.png");
    frames(120);
    // Asks the map and not `window`, whose NodePtr keeps the object alive even after it has left
    // the map.
    EXPECT_EQ(map_->node()->getChildByTag(g_UI_tag_SquirrelTaskUI), nullptr);
}

}  // namespace

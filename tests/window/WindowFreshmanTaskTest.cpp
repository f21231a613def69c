// The newcomer task window on a real window over the chapter map, from saves that no script reaches in
// real time: day 3 with day 1 run out, whose restart is bought once on a double click and reopens the
// day; and all seven days claimed, whose gift box opens the final gift. Each case keeps its pictures and
// checks that every picture drawn is generated art, never the placeholder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "entry.h"
#include "game.h"
#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/Window.h"
#include "platform/scene/Director.h"
#include "platform/ui/Text.h"
#include "rank.pb.h"
#include "tests/window/WindowShots.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/task/freshmanTask/FreshManTaskItemUI.h"
#include "world/system/task/freshmanTask/FreshmanTaskController.h"
#include "world/system/task/freshmanTask/FreshmanTaskData.h"
#include "world/system/task/freshmanTask/FreshmanTaskRewardUI.h"
#include "world/system/task/freshmanTask/FreshmanTaskUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// 14 November 2023, 16:00:00 UTC: midnight at UTC+8, the start of day 1.
constexpr std::int64_t kMidnight = 1'699'977'600;
constexpr std::int64_t kDay = 86400;

// Starts the whole game through runEntry() with its own save folder, and records two things for
// the cases to check: each log line and each request the game sends. mapOn() prepares a save and a
// clock, openWindow() puts the task window over the map, and tap() plays the finger.
class WindowFreshmanTaskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveDisplay()) {
            GTEST_SKIP() << "no display: skipped";
        }
        // Installed ahead of the game's start so that log lines from loading are caught too. The
        // text arrives as a view and is copied into a string to outlast the call.
        previousSink_ = platform::setLogSink(
            [this](platform::LogLevel, std::string_view text) { log_.emplace_back(text); });
        platform::Director::instance().reset();
        // The folder is named after the case, so one case's save cannot reach another. Clearing it
        // first also removes what an interrupted run left behind.
        dir_ = std::filesystem::temp_directory_path() /
               ("hexpop-window-freshman-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        platform::FileUtils::instance().setWritablePath(dir_.string());
        platform::Director::instance().setDesignResolutionSize(1080, 1920,
                                                               platform::ResolutionPolicy::ShowAll);
        ASSERT_TRUE(window_.open({"newcomer task window test", {540, 960}, {540, 960}, true, false, false}));
        runEntry();
        ASSERT_NE(g_gi, nullptr);
        // The sink captures this fixture, so TearDown has to unhook it before the fixture goes
        // away.
        g_gi->requestSink = [this](std::string_view key, const platform::Value& fields) {
            sent_.push_back({std::string(key), fields});
        };
        // The task data listens for the whole run once the login's listeners are set up.
        FreshmanTaskData::addListener();
        // Set last, so it is true only when the window opened and the game started.
        setUp_ = true;
    }
    void TearDown() override {
        g_connetNetStatus = false;
        // googletest runs TearDown even after a skip or a fatal failure in SetUp, when g_gi may
        // not exist. The sink is emptied before shutdownGame(), so requests sent while closing are
        // not recorded.
        if (setUp_) {
            g_gi->requestSink = nullptr;
            shutdownGame();
            platform::setUncaughtErrorHandler(nullptr);
        }
        window_.close();
        platform::Director::instance().reset();
        std::filesystem::remove_all(dir_);
        // The sink captures this test's log: the next test gets the one before it back, even none.
        platform::setLogSink(previousSink_);
    }
    // Each step advances the game by a fixed 1/60 second whatever the real time, so frames(30) is
    // half a second of game time.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(1.0f / 60);
        }
    }
    // The map, online, on day `today` at 23:00 (UTC+8) with the days' records given (day 1 first).
    StageUI* mapOn(int today, const std::vector<FreshManTaskDay>& days) {
        for (int s = 1; s <= 3; ++s) {
            GAME_DATA_INFO.stageScoresInfo_t.value.put({s, 1000, 3});
        }
        // The save and the clock are all in place before the stage system runs. The task started
        // at 01:00 on day 1.
        g_gi->_ud->setFreshManTaskStartTime(kMidnight + 3600);
        for (std::size_t i = 0; i < days.size(); ++i) {
            g_gi->_ud->setFreshManTaskItem(static_cast<int>(i) + 1, days[i]);
        }
        // For day 3 this gives 1,699,977,600 + 172,800 + 82,800 = 1,700,233,200. Day 1 adds no
        // whole day, hence today - 1.
        serverTimeCount = kMidnight + (today - 1) * kDay + 23 * 3600;
        // A player who has seen the story: the map opens bare.
        GAME_DATA_INFO.fristCreatPlayer_t.value = false;
        g_gi->runSystem(g_name_system_stageSystem, {});
        frames(30);
        // The game counts as online only once the map has run its first 30 frames.
        g_connetNetStatus = true;
        return StageUI::S_UI();
    }
    // The map keeps the window alive after the local NodePtr is gone, so the returned pointer is
    // valid only while the window stays on the map.
    FreshmanTaskUI* openWindow(StageUI* map) {
        NodePtr<FreshmanTaskUI> window = FreshmanTaskUI::create();
        map->node()->addChild(window, 0, g_UI_tag_FreshManTaskUI);
        frames(40);
        return window.get();
    }
    // Press and release land on the widget's centre with the same touch id and no frame between
    // them, then one frame runs. Two calls in a row make the double click.
    static void tap(uiBase* ui, const char* name) {
        platform::ui::Widget* w = ui->seekWidgetByName(name);
        const platform::Size size = w->getContentSize();
        const platform::Vec2 at = w->convertToWorldSpace({size.width / 2, size.height / 2});
        platform::Director::instance().input().dispatchTouchBegan(0, at);
        platform::Director::instance().input().dispatchTouchEnded(0, at);
        frames(1);
    }
    // Counts from the last clear of sent_, adding 1 for each key that matches.
    int sentCount(std::string_view key) const {
        int n = 0;
        for (const auto& s : sent_) {
            n += s.key == key;
        }
        return n;
    }
    // Wraps an already decoded message in the record the controller's reply handlers take, with
    // return code 0. It takes ownership of the message.
    static platform::Value frame(std::unique_ptr<google::protobuf::Message> message) {
        return platform::Value::record(
            {{"data", platform::Value::record(
                          {{"retcode", 0},
                           {"data", platform::Value(platform::RefPtr<platform::Ref>(
                                        platform::makeRef<ProtocolMessage>(std::move(message))))}})}});
    }
    // Searches the whole log since SetUp, not just the lines since the last picture, so one
    // placeholder line fails this check and each later one in the case.
    void expectGeneratedArt(const std::string& shot) {
        EXPECT_TRUE(window_.saveScreenshot(shotPath(shot)));
        for (const std::string& line : log_) {
            EXPECT_EQ(line.find("placeholder"), std::string::npos) << line;
        }
    }

    struct Sent {
        std::string key;
        platform::Value fields;
    };
    platform::render::Window window_;
    std::vector<std::string> log_;
    std::vector<Sent> sent_;
    std::filesystem::path dir_;
    platform::LogSink previousSink_;
    bool setUp_ = false;
};

TEST_F(WindowFreshmanTaskTest, ARestartIsBoughtOnceAndReopensTheDay) {
    // Day 1 was opened at 00:01 and never claimed; at 23:00 on day 3 that is 70 hours 59 minutes
    // ago, so its time has run out. Day 2 is claimed, as its last field of 1 says, and day 3 is
    // still open.
    StageUI* map = mapOn(3, {{101, kMidnight + 60, 0, 0},
                             {102, kMidnight + kDay + 60, 0, 1},
                             {103, kMidnight + 2 * kDay + 60, 2, 0}});
    ASSERT_NE(map, nullptr);
    GAME_DATA_INFO.money_t.value = 50;
    FreshmanTaskUI* window = openWindow(map);
    FreshManTaskItemUI* day1 = FreshmanTaskController::item(1);
    ASSERT_EQ(day1->shown(), FreshManTaskItemUI::ShowState::ChongQi);
    expectGeneratedArt("window-freshman-restart.png");
    // Drops the requests sent while the map and window opened, so the count below covers the two
    // taps alone.
    sent_.clear();
    tap(day1, "05RWT_GouMaibutton");
    tap(day1, "05RWT_GouMaibutton");
    EXPECT_EQ(sentCount("gsBuyTaskRestart"), 1);
    auto reply = std::make_unique<rankproto::BuyTaskRestartRsp>();
    reply->set_taskid(101);
    // The new active time is the current server time, so day 1 runs afresh from 23:00 on day 3 and
    // its item leaves the restart state.
    reply->set_activetime(static_cast<std::uint64_t>(serverTimeCount));
    FreshmanTaskController::buyRestartTaskOK(frame(std::move(reply)));
    frames(20);
    EXPECT_EQ(day1->shown(), FreshManTaskItemUI::ShowState::KaiQi2);
    EXPECT_EQ(window->seekWidgetByName<platform::ui::TextBase>("05HDRW_WenZiTiShitext")->getString().empty(),
              false);
    expectGeneratedArt("window-freshman-restarted.png");
}

TEST_F(WindowFreshmanTaskTest, TheGiftBoxOpensTheFinalGift) {
    std::vector<FreshManTaskDay> days;
    for (int d = 1; d <= 7; ++d) {
        // Tasks 101 to 107, each opened one minute into its own day and already claimed. For d = 7
        // the time is kMidnight plus six days and 60 seconds.
        days.push_back({100 + d, kMidnight + (d - 1) * kDay + 60, 0, 1});
    }
    StageUI* map = mapOn(7, days);
    ASSERT_NE(map, nullptr);
    FreshmanTaskUI* window = openWindow(map);
    expectGeneratedArt("window-freshman-all-claimed.png");
    tap(window, "05HDRW_LiHebutton");
    frames(40);
    // The gift window exists only after the tap has been handled, and the 40 frames give it time
    // to open before the picture.
    ASSERT_NE(window->rewardUI(), nullptr);
    expectGeneratedArt("window-freshman-final-gift.png");
}

}  // namespace

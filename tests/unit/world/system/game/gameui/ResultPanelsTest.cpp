// The win and fail panels in the result frame over a stage HUD: what they show and when their buttons
// answer, the stage map they lead to, the bookkeeping of filling them, their reset for the next use, and
// that a drag leaves them in place.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "framwork/mvc/systemBase.h"
#include "platform/ui/Helper.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "tests/unit/world/system/game/logic/PotBallStub.h"
#include "world/system/game/gameui/gmiFail.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/gameui/gmiTaskSlots.h"
#include "world/system/game/gameui/gmiWin.h"
#include "world/system/task/SquirrelTask/SquirrelTaskManager.h"

namespace {

using platform::Value;

class JournalSystem final : public systemBase {
  public:
    JournalSystem(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    void run(const Value& args) override { journal_.push_back(name_ + " run " + args.toJson().dump()); }
    void stop() override { journal_.push_back(name_ + " stop"); }

  private:
    std::string name_;
    std::vector<std::string>& journal_;
};

class ResultPanelsTest : public HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        g_gi->system.clear();
        g_gi->system.emplace(std::string(g_name_system_game),
                             std::make_unique<JournalSystem>("game", journal));
        g_gi->system.emplace(std::string(g_name_system_stageSystem),
                             std::make_unique<JournalSystem>("map", journal));
        g_gi->_last_run_system = std::string(g_name_system_game);
        d.achieveInfos_t.value.resize(30);
        d.achieveUpdate_t.value.resize(30);
        g_gi->eventCenter->addEventListener(
            g_name_event_scene_sendLogsvrStageLogInfo, [this](const Value& e) {
                journal.push_back(std::string("stage log ") + (e.get("isWin").asBool() ? "win" : "lost"));
            });
    }
    void TearDown() override {
        g_gi->system.clear();
        HudFixture::TearDown();
    }

    // The frame over the HUD, one frame in; the battle system runs, and no curtain is left from before.
    gmiResoutFrame* result(GameMainUI& hud, bool win, int stars, std::int64_t score) {
        g_gi->_last_run_system = std::string(g_name_system_game);
        g_gi->uiUtil->removeTransitingUI();
        NodePtr<gmiResoutFrame> frame = gmiResoutFrame::create(win, hud.node(), hud._cpLevel, stars, score);
        hud.node()->addChild(frame, GameMainUI::kResultZOrder);
        frames(1);
        return frame.get();
    }
    void tap(uiBase& screen, const std::string& widget) {
        platform::ui::Widget* button = screen.seekWidgetByName(widget);
        const platform::Size size = button->getContentSize();
        const platform::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        input().dispatchTouchBegan(7, at);
        input().dispatchTouchEnded(7, at);
    }
    bool visible(uiBase& screen, const std::string& widget) const {
        return screen.seekWidgetByName(widget)->isVisible();
    }
    std::vector<std::string> mapRuns() const {
        std::vector<std::string> runs;
        for (const std::string& line : journal) {
            if (line.starts_with("map run") || line == "game stop") {
                runs.push_back(line);
            }
        }
        return runs;
    }

    std::vector<std::string> journal;
};

// A win counts its score up and lands its stars one by one; the buttons show after the last star, and
// taps before the pop-in has ended do nothing.
TEST_F(ResultPanelsTest, AWinCountsItsScoreAndLandsItsStarsBeforeItsButtonsAnswer) {
    for (int stars : {0, 3}) {
        SCOPED_TRACE(stars);
        preload_list_ui.clear();
        journal.clear();
        d.curMaxStage_t.value = 9;
        NodePtr<GameMainUI> hud = openHud(3);
        result(*hud, true, stars, 12345);
        WinUI* panel = WinUI::shared();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(visible(*panel, "02SL_JiXuYouXibutton"));
        tap(*panel, "02SL_JiXuYouXibutton");
        frames(1);
        EXPECT_TRUE(mapRuns().empty()) << "no answer during the opening";
        seconds(1.2);
        EXPECT_FALSE(panel->isfinished) << "still popping in";
        seconds(0.4);
        EXPECT_TRUE(panel->isfinished);
        EXPECT_TRUE(panel->AddScore);
        seconds(0.3 + 0.4 * stars);
        EXPECT_EQ(panel->starsLanded(), stars);
        EXPECT_TRUE(visible(*panel, "02SL_JiXuYouXibutton"));
        EXPECT_TRUE(visible(*panel, "02SL_GuanBibutton"));
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(visible(*panel, "02SL_Xing0" + std::to_string(2 + k) + "image"), k <= stars) << k;
        }
        seconds(2);
        EXPECT_EQ(panel->NumScore, 12345);
        EXPECT_EQ(panel->seekWidgetByName<platform::ui::TextBase>("02SL_DeFenXianShilabel")->getString(),
                  "12345");
        EXPECT_TRUE(panel->isTouch);
        tap(*panel, "02SL_GuanBibutton");
        seconds(1.5);
        EXPECT_EQ(mapRuns(), (std::vector<std::string>{"game stop", "map run [false,3,1]"}));
        // The frame is gone and the panel reset: stars and score hidden for the next win.
        EXPECT_EQ(panel->node()->getParent(), nullptr);
        EXPECT_FALSE(visible(*panel, "02SL_Xing03image"));
        EXPECT_FALSE(visible(*panel, "02SL_DeFenXianShilabel"));
        hud->removeFromParent();
    }
}

// Continue opens the map on the stage the win left selected, with the replay flag of the records.
TEST_F(ResultPanelsTest, ContinueOpensTheMapOnTheNextStage) {
    struct Case {
        const char* what;
        int stage;
        std::int64_t reached, lock;
        std::string run;
    };
    const Case cases[] = {
        {"the highest stage cleared", 3, 3, 0, "map run [true,4,1]"},
        {"an older stage replayed", 3, 9, 0, "map run [false,3,1]"},
        {"an older stage replayed while a chapter unlocks", 3, 9, 1, "map run [true,3,1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        d.curMaxStage_t.value = c.reached;
        d.lockStatus.value = c.lock;
        NodePtr<GameMainUI> hud = openHud(c.stage);
        WinUI* panel = dynamic_cast<WinUI*>(result(*hud, true, 1, 100)->hosted());
        ASSERT_NE(panel, nullptr);
        seconds(3);
        tap(*panel, "02SL_JiXuYouXibutton");
        tap(*panel, "02SL_JiXuYouXibutton");
        seconds(1.5);
        EXPECT_EQ(mapRuns(), (std::vector<std::string>{"game stop", c.run}));
        hud->removeFromParent();
    }
}

// The replay flag of continue, after the progress step has moved the records.
TEST_F(ResultPanelsTest, TheContinueReplayFlagFollowsTheRecords) {
    struct Case {
        std::int64_t selected, reached, lock;
        bool lastStageCleared, replay;
    };
    const Case cases[] = {
        {max_level, max_level, 0, true, false},
        {max_level, max_level, 0, false, true},
        {3, 9, 1, false, true},
        {3, 9, 0, false, false},
        {9, 9, 0, false, true},
    };
    for (const Case& c : cases) {
        d.curSelStage_t.value = c.selected;
        d.curMaxStage_t.value = c.reached;
        d.lockStatus.value = c.lock;
        EXPECT_EQ(WinUI::continueReplayFlag(c.lastStageCleared), c.replay)
            << c.selected << " " << c.reached << " " << c.lock << " " << c.lastStageCleared;
    }
}

// Back key: passed to the HUD during the opening, swallowed while the score counts, then the map at once.
TEST_F(ResultPanelsTest, TheWinPanelsBackKeyWaitsForTheCount) {
    d.curMaxStage_t.value = 9;
    NodePtr<GameMainUI> hud = openHud(3);
    result(*hud, true, 0, 6000);
    pressBack();
    frames(1);
    EXPECT_TRUE(mapRuns().empty()) << "passed on during the opening";
    seconds(1.7);
    ASSERT_TRUE(WinUI::shared()->isfinished);
    pressBack();
    frames(1);
    EXPECT_TRUE(mapRuns().empty()) << "swallowed while counting";
    EXPECT_EQ(hud->node()->getChildByTag(GameMainUI::kExitDialogTag), nullptr);
    seconds(2.1);
    pressBack();
    frames(1);
    EXPECT_EQ(mapRuns(), (std::vector<std::string>{"game stop", "map run [false,3,1]"}));
    hud->removeFromParent();
}

// A loss: the failure counted, the stage log asked for, the highest-stage flag; close and retry open the
// map plainly or with the stage's start panel; the back key at once.
TEST_F(ResultPanelsTest, AFailCountsTheFailureAndLeadsToTheMapByCloseRetryOrBackKey) {
    struct Case {
        const char* how;
        std::int64_t reached;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"02SB_GuanBibutton", 3, {"game stop", "map run null"}},
        {"02SB_ChongXinKaiShibutton", 9, {"game stop", "map run [true,3,2]"}},
        {"back", 3, {"game stop", "map run null"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        journal.clear();
        d.curMaxStage_t.value = c.reached;
        d.maxLevelResult_t.value = false;
        const std::int64_t failures = d.achieveInfos_t.value[FailUI::kFailuresAchievement - 1].num;
        NodePtr<GameMainUI> hud = openHud(3);
        FailUI* panel = dynamic_cast<FailUI*>(result(*hud, false, 0, 0)->hosted());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(journal, (std::vector<std::string>{"stage log lost"}));
        EXPECT_EQ(d.achieveInfos_t.value[FailUI::kFailuresAchievement - 1].num, failures + 1);
        EXPECT_EQ(d.maxLevelResult_t.value, c.reached == 3) << "only a loss at the highest stage";
        EXPECT_TRUE(visible(*panel, "02SB_ShiBaipanel"));
        seconds(1.2);
        EXPECT_FALSE(visible(*panel, "02SB_ShiBaipanel"));
        EXPECT_TRUE(visible(*panel, "02SB_BeiJingpanel"));
        EXPECT_EQ(panel->seekWidgetByName<platform::ui::TextBase>("02SB_ChongXinKaiShitext")->getString(),
                  g_mdata_c_uitext->getById(FailUI::kRetryCaption)->getText());
        if (std::string(c.how) == "back") {
            pressBack();
        } else {
            tap(*panel, c.how);
            tap(*panel, c.how);
        }
        seconds(1.5);
        EXPECT_EQ(mapRuns(), c.runs);
        hud->removeFromParent();
    }
}

// The task variant shows only while the task has more than 3 seconds left; the fail panel decides after
// counting the stage, so a task that loss completed shows the plain body.
TEST_F(ResultPanelsTest, TheTaskBodyNeedsARunningTaskWithMoreThanThreeSecondsLeft) {
    struct Case {
        std::int64_t secondsLeft, succ;
        bool tasking;
    };
    for (const Case& c : {Case{4, 0, true}, Case{3, 0, false}, Case{100, 1, false}}) {
        SquirrelTaskEntry task;
        task.taskid = 1;
        task.activestatus = 1;
        task.succstatus = c.succ;
        task.activetime = serverTimeCount;
        task.durationtime = c.secondsLeft;
        d.taskCurItem_t.value = task;
        EXPECT_EQ(WinUI::isTasking(), c.tasking) << c.secondsLeft << " " << c.succ;
        EXPECT_EQ(FailUI::isTasking(), c.tasking) << c.secondsLeft << " " << c.succ;
    }
}

// With a boss task running, both panels show its progress counting up from where it stood before the
// battle to where the battle's bursts took it, with the task's total beside it and the bar moving along.
TEST_F(ResultPanelsTest, BothPanelsCountTheTasksProgressUpFromBeforeTheBattle) {
    struct Case {
        bool win;
        const char* taskPanel;  // shown once the panel's opening has played
        const char* figure;
        const char* total;
        const char* bar;
    };
    const Case cases[] = {
        {true, "02RWCG_RenWuChengGongpanel", "02RWCG_JinDuXianShi01text", "02RWCG_JinDuXianShi03text",
         "02RWCG_JinDuTiaobar"},
        {false, "02RWSB_RenWuShiBaigpanel", "02RWSB_JinDuShuZi01text", "02RWSB_JinDuShuZi03text",
         "02RWSB_JinDuTiaobar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win ? "win" : "fail");
        SquirrelTaskEntry task;
        task.taskid = 1;
        task.activestatus = 1;
        task.activetime = serverTimeCount;
        task.durationtime = 100;
        task.collecttype = 138;
        task.curschedule = 10;
        task.totalschedule = 40;
        d.taskStatusList_t.value = {task};
        d.taskCurItem_t.value = task;
        d.curMaxStage_t.value = 9;
        NodePtr<GameMainUI> hud = openHud(3);
        for (int i = 0; i < 6; ++i) {
            Value burst = Value::record({{"bubble", refValue(platform::makeRef<PotBallStub>(139).get())}});
            burst.set("name", g_name_event_scene_eliminate_bubble);
            g_gi->eventCenter->dispatchEvent(burst);
        }
        gmiResoutFrame* frame = result(*hud, c.win, 1, 100);
        uiBase* panel = dynamic_cast<uiBase*>(frame->hosted());
        ASSERT_NE(panel, nullptr);
        auto text = [&](const char* name) {
            return panel->seekWidgetByName<platform::ui::TextBase>(name)->getString();
        };
        auto* bar = panel->seekWidgetByName<platform::ui::LoadingBar>(c.bar);
        for (int i = 0; i < 600 && !visible(*panel, c.taskPanel); ++i) {
            frames(1);
        }
        ASSERT_TRUE(visible(*panel, c.taskPanel));
        ASSERT_EQ(text(c.figure), "10") << "the count starts where the task stood";
        EXPECT_EQ(text(c.total), "40");
        EXPECT_FLOAT_EQ(bar->getPercent(), 25);
        seconds(taskslots::ProgressCountUp::kSeconds / 2);
        const int halfway = std::stoi(text(c.figure));
        EXPECT_GT(halfway, 10);
        EXPECT_LT(halfway, 16);
        seconds(taskslots::ProgressCountUp::kSeconds);
        EXPECT_EQ(text(c.figure), "16") << "six bosses burst";
        EXPECT_FLOAT_EQ(bar->getPercent(), 40);
        hud->removeFromParent();
    }
}

}  // namespace

namespace {

void expectAt(platform::Vec2 where, platform::Vec2 expected, int drag) {
    EXPECT_FLOAT_EQ(where.x, expected.x) << "drag " << drag;
    EXPECT_FLOAT_EQ(where.y, expected.y) << "drag " << drag;
}

}  // namespace

// Once a panel has opened, the frame lets it scroll; a drag on the panel still leaves it where its layout
// puts it, during the drag and after, and its close button answers at its own place.
TEST_F(ResultPanelsTest, ADragOnAResultPanelLeavesItInPlaceAndItsCloseButtonAnswers) {
    struct Case {
        bool win;
        const char* close;
        double opened;  // seconds until the body has popped in and the close button answers
        std::vector<std::string> runs;
    };
    const Case cases[] = {{false, "02SB_GuanBibutton", 2.0, {"game stop", "map run null"}},
                          {true, "02SL_GuanBibutton", 2.5, {"game stop", "map run [false,3,1]"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close);
        preload_list_ui.clear();
        journal.clear();
        d.curMaxStage_t.value = 9;
        NodePtr<GameMainUI> hud = openHud(3);
        gmiResoutFrame* frame = result(*hud, c.win, 0, 0);
        uiBase* panel = dynamic_cast<uiBase*>(frame->hosted());
        ASSERT_NE(panel, nullptr);
        seconds(c.opened);
        ASSERT_TRUE(
            frame->seekWidgetByName<platform::ui::ScrollView>("02PHGD_GunDongChengscroll")->isBounceEnabled())
            << "the frame scrolls once the panel has opened";
        platform::ui::Widget* close = panel->seekWidgetByName(c.close);
        const platform::Size size = close->getContentSize();
        const platform::Vec2 at = close->convertToWorldSpace({size.width / 2, size.height / 2});
        // Four drags up and down the panel's left margin, beside its ranking.
        for (int drag = 0; drag < 4; ++drag) {
            const float from = drag % 2 == 0 ? 800.f : 1500.f, to = drag % 2 == 0 ? 1500.f : 800.f;
            input().dispatchTouchBegan(3, {110, from});
            for (int step = 1; step <= 7; ++step) {
                input().dispatchTouchMoved(3, {110, from + (to - from) * step / 7});
                frames(1);
                expectAt(close->convertToWorldSpace({size.width / 2, size.height / 2}), at, drag);
            }
            input().dispatchTouchEnded(3, {110, to});
            seconds(0.5);
            expectAt(close->convertToWorldSpace({size.width / 2, size.height / 2}), at, drag);
        }
        EXPECT_TRUE(mapRuns().empty()) << "a drag presses no button";
        input().dispatchTouchBegan(7, at);
        input().dispatchTouchEnded(7, at);
        seconds(1.5);
        EXPECT_EQ(mapRuns(), c.runs);
        hud->removeFromParent();
    }
}

// The ribbons carry the panels' titles, fitted to the ribbon, and the fail panel says why under its title.
TEST_F(ResultPanelsTest, TheRibbonsCarryTheTitlesFittedToThem) {
    struct Case {
        bool win;
        const char* label;
        const char* ribbon;
        int text;
    };
    const Case cases[] = {
        {true, "02SL_ShengLi00text", "02SL_ShengLi00image", WinUI::kTitleText},
        {true, "02SL_ShengLi01text", "02SL_ShengLi01image", WinUI::kTitleText},
        {true, "02SL_BiaoTitext", "02SL_BiaoTiimage", WinUI::kTitleText},
        {true, "02RWCG_BiaoTitext", "02RWCG_BiaoTiimage", WinUI::kTitleText},
        {false, "02SB_ShiBaitext", "02SB_ShiBaiimage", FailUI::kTitleText},
        {false, "02SB_BiaoTiZi00text", "02SB_BiaoTiZi00image", FailUI::kTitleText},
        {false, "02SB_ShiBaiWenZi00text", "02SB_ShiBaiWenZi00image", FailUI::kFailLine},
        {false, "02RWSB_BiaoTitext", "02RWSB_BiaoTiimage", FailUI::kTitleText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        uiBase* panel = c.win ? static_cast<uiBase*>(WinUI::shared()) : FailUI::shared();
        auto* label = dynamic_cast<platform::ui::TextBase*>(
            platform::ui::Helper::seekWidgetByName(panel->getRoot(), c.label));
        ASSERT_NE(label, nullptr) << "the layout has the label";
        ASSERT_EQ(label->getParent(), platform::ui::Helper::seekWidgetByName(panel->getRoot(), c.ribbon));
        const auto row = g_mdata_c_uitext->getById(c.text);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->getText().empty());
        EXPECT_EQ(label->getString(), row->getText());
        // The label's box lies on its ribbon, and its font was fitted to the box.
        const platform::Size ribbon = panel->seekWidgetByName(c.ribbon)->getContentSize();
        const platform::Rect box = label->getBoundingBox();
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), ribbon.width);
        EXPECT_GE(box.minY(), 0);
        EXPECT_LE(box.maxY(), ribbon.height);
        EXPECT_LE(label->getFontSize() * (0.5f * static_cast<float>(row->getText().size()) + 1),
                  box.size.width);
    }
    // The stage panel shows its own title and line; the endless ones stay hidden until an endless result.
    FailUI* fail = FailUI::shared();
    for (const char* name : {"02SB_BiaoTiZi00image", "02SB_ShiBaiWenZi00image"}) {
        const platform::ui::Widget* shown = platform::ui::Helper::seekWidgetByName(fail->getRoot(), name);
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_TRUE(shown->isVisible()) << name;
    }
    for (const char* name : {"02SB_BiaoTiZi01image", "02SB_ShiBaiWenZi01image"}) {
        EXPECT_FALSE(fail->seekWidgetByName(name)->isVisible()) << name;
    }
}

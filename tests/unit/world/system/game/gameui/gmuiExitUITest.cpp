// The exit dialog over the stage HUD: it holds the battle paused while shown, closes on its close button
// and the back key, and its give-up and replay close the battle's bookkeeping in order and open the
// stage map with the arguments of the choice; the endless records of a run left early.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "config/GameNumbers.h"
#include "framwork/mvc/systemBase.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "world/system/game/gameui/gmuiExitUI.h"

namespace {

using platform::Value;

// A system that writes down its runs and stops into the shared journal.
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

class ExitDialogTest : public HudFixture {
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
        for (std::string_view name : {g_name_event_scene_pause, g_name_event_scene_resume,
                                      g_name_event_scene_sendLogsvrStageLogInfo}) {
            g_gi->eventCenter->addEventListener(name, [this](const Value& e) {
                std::string line(e.get("name").asText());
                if (e.has("isWin")) {
                    line += e.get("isWin").asBool() ? " win" : " lost";
                    line += e.get("isClosed").asBool() ? " closed" : "";
                }
                journal.push_back(line);
            });
        }
    }
    void TearDown() override {
        g_gi->system.clear();
        HudFixture::TearDown();
    }

    // The dialog over a stage HUD, as the back key opens it.
    gmuiExitUI* openDialog(GameMainUI& hud) {
        hud.enableAllButton();
        pressBack();
        frames(1);
        return dynamic_cast<gmuiExitUI*>(hud.node()->getChildByTag(GameMainUI::kExitDialogTag));
    }
    void tap(uiBase& screen, const char* widget) {
        platform::ui::Widget* button = screen.seekWidgetByName(widget);
        const platform::Size size = button->getContentSize();
        const platform::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        input().dispatchTouchBegan(7, at);
        input().dispatchTouchEnded(7, at);
    }
    std::int64_t failures() const { return d.achieveInfos_t.value[gmuiExitUI::kFailuresAchievement - 1].num; }

    std::vector<std::string> journal;
};

TEST_F(ExitDialogTest, TheBackKeyOpensOneDialogThatHoldsThePauseUntilItCloses) {
    NodePtr<GameMainUI> hud = openHud(12);
    struct Case {
        const char* how;
        bool byButton;
    };
    for (const Case c : {Case{"close button", true}, Case{"back key", false}}) {
        journal.clear();
        gmuiExitUI* dialog = openDialog(*hud);
        ASSERT_NE(dialog, nullptr) << c.how;
        EXPECT_EQ(dialog->level(), 12);
        EXPECT_EQ(dialog->seekWidgetByName<platform::ui::TextBase>("02TCYX_ChongWantext")->getString(),
                  g_mdata_c_uitext->getById(gmuiExitUI::kReplayCaption)->getText());
        EXPECT_EQ(dialog->seekWidgetByName<platform::ui::TextBase>("02TCYX_WenZiTiShitext")->getString(),
                  g_mdata_c_languagetext->getById(gmuiExitUI::kPrompt)->getText());
        // The back key with the dialog open is the dialog's: no second one.
        if (c.byButton) {
            tap(*dialog, "02TCYX_GuanBibutton");
        } else {
            pressBack();
        }
        frames(1);
        EXPECT_EQ(hud->node()->getChildByTag(GameMainUI::kExitDialogTag), nullptr) << c.how;
        EXPECT_EQ(journal, (std::vector<std::string>{"scene_pause", "scene_resume"})) << c.how;
    }
    // With the controls off the back key opens nothing.
    hud->disableAllButton();
    pressBack();
    frames(1);
    EXPECT_EQ(hud->node()->getChildByTag(GameMainUI::kExitDialogTag), nullptr);
}

// Each choice: the stage log before the battle system stops, then the map with the choice's arguments.
TEST_F(ExitDialogTest, GiveUpAndReplayCloseTheBattleAndOpenTheMapWithTheirArguments) {
    struct Case {
        const char* button;
        int level;
        std::vector<std::string> journal;
        int failuresAdded;
    };
    const Case cases[] = {
        {"02TCYX_JieSuYouXibutton",
         12,
         {"scene_pause", "scene_resume", "scene_sendLogsvrStageLogInfo lost closed", "game stop",
          "map run [false,12,0]"},
         1},
        {"02TCYX_JiXiYouXibutton",
         12,
         {"scene_pause", "scene_resume", "scene_sendLogsvrStageLogInfo lost closed", "game stop",
          "map run [true,12,2]"},
         1},
        {"02TCYX_JieSuYouXibutton",
         StageId::Endless,
         {"scene_pause", "scene_resume", "scene_sendLogsvrStageLogInfo lost closed", "game stop",
          "map run [false,10001,0]"},
         0},
        {"02TCYX_JiXiYouXibutton",
         StageId::Endless,
         {"scene_pause", "scene_resume", "game stop", "map run [true,10001,3]"},
         0},
    };
    NodePtr<GameMainUI> hud = openHud(12);
    for (const Case& c : cases) {
        journal.clear();
        // The map takes the closed curtain away when it opens.
        uiUtil().removeTransitingUI();
        g_gi->_last_run_system = std::string(g_name_system_game);
        const std::int64_t before = failures();
        NodePtr<gmuiExitUI> dialog = gmuiExitUI::create(hud->node(), c.level);
        hud->node()->addChild(dialog);
        frames(1);
        tap(*dialog, c.button);
        // A second tap while the curtain closes changes nothing.
        tap(*dialog, c.button);
        seconds(1);
        const std::string what = std::string(c.button) + " " + std::to_string(c.level);
        EXPECT_EQ(journal, c.journal) << what;
        EXPECT_EQ(failures() - before, c.failuresAdded) << what;
        EXPECT_EQ(dialog->node()->getParent(), nullptr) << what;
    }
}

// Stage 6 of a run with 4200 points, against a best of 3000 points and 7 stages.
TEST_F(ExitDialogTest, AnEndlessRunLeftEarlyRaisesOnlyTheBestsItBeatsAndReportsOnline) {
    struct Case {
        const char* what;
        bool online;
        std::int64_t dayScore, dayLevel;
        std::int64_t dayScoreAfter, dayLevelAfter;
    };
    const Case cases[] = {{"online, lower day bests", true, 1000, 2, 4200, 5},
                          {"offline, higher day bests", false, 5000, 9, 5000, 9}};
    for (const Case& c : cases) {
        requests.clear();
        g_connetNetStatus = c.online;
        d.roleid_t.value = 77;
        d.endlessMaxScroe_t.value = 3000;
        d.endlessMaxLevel_t.value = 7;
        d.endlessDayMaxScore.value = c.dayScore;
        d.endlessDayMaxLevel.value = c.dayLevel;
        g_gi->_ud->setInteger_Value(d.endlessMaxLevel_t, 7);
        gmuiExitUI::saveEndlessRecords(4200, 6);
        EXPECT_EQ(d.endlessCurScroe_t.value, 4200) << c.what;
        EXPECT_EQ(d.endlessCurLevel_t.value, 5) << c.what << ": the stage in play does not count";
        EXPECT_EQ(d.endlessMaxScroe_t.value, 4200) << c.what;
        EXPECT_EQ(g_gi->_ud->getInteger(d.endlessMaxScroe_t), 4200) << c.what << ": stored";
        EXPECT_EQ(d.endlessMaxLevel_t.value, 7) << c.what;
        EXPECT_EQ(d.endlessDayMaxScore.value, c.dayScoreAfter) << c.what;
        EXPECT_EQ(d.endlessDayMaxLevel.value, c.dayLevelAfter) << c.what;
        if (!c.online) {
            EXPECT_TRUE(requests.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(requests.size(), 1u) << c.what;
        EXPECT_EQ(requests[0].first, "gsErrElmScore");
        EXPECT_EQ(requests[0].second.get("score").asInt(), 4200);
        EXPECT_EQ(requests[0].second.get("roleid").asText(), "77");
        EXPECT_EQ(requests[0].second.get("stageid").asInt(), 5);
    }
}

}  // namespace

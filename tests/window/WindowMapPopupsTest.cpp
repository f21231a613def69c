// The map's pop-ups that no script reaches in a default build (the prompt queue's naming and recommended
// players' pop-ups, the gift code behind the hidden exchange button, the energy-bottle guide, the avatar
// picker, which needs the game server's link), and the player info with the longest name, on a real window
// over the chapter map. Each case keeps its screenshot and checks that every picture it draws is generated
// art, never the placeholder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/constName.h"
#include "entry.h"
#include "game.h"
#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/render/Window.h"
#include "platform/scene/Director.h"
#include "platform/ui/Helper.h"
#include "platform/ui/TextField.h"
#include "tests/window/WindowShots.h"
#include "world/system/login/StageSy/ChangeCenterUI.h"
#include "world/system/login/StageSy/ChangeNameUI.h"
#include "world/system/login/StageSy/SpiritBottleGuide.h"
#include "world/system/login/StageSy/StageFriendSendSpriteUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/login/StageSy/UserInfoUI.h"
#include "world/system/login/StageSy/changeHeadIcon.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// One case of the suite: the picture's name, a maker called once the map stands, and a widget that
// must be visible. The maker returns the pop-up without adding it to the map; the test does that.
struct PopupCase {
    const char* shot;
    std::function<platform::RefPtr<platform::Node>(StageUI*)> make;
    const char* widget;  // shown once the pop-up stands
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of PopupCase.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const PopupCase& c, std::ostream* os) {
    *os << c.shot;
}

// Starts the game but not the stage system, which the test body runs itself after filling in the
// player's records.
class WindowMapPopupsTest : public ::testing::TestWithParam<PopupCase> {
  protected:
    void SetUp() override {
        if (!haveDisplay()) {
            GTEST_SKIP() << "no display: skipped";
        }
        // Collects the log for the placeholder check at the end of the test. The lambda holds
        // `this`, so the sink must not outlive the fixture.
        previousSink_ = platform::setLogSink(
            [this](platform::LogLevel, std::string_view text) { log_.emplace_back(text); });
        sinkSet_ = true;
        platform::Director::instance().reset();
        // The picture's name tells the cases apart, so "map-naming.png" gets the directory
        // "hexpop-window-popups-map-naming.png" for its saved data.
        dir_ =
            std::filesystem::temp_directory_path() / ("hexpop-window-popups-" + std::string(GetParam().shot));
        std::filesystem::remove_all(dir_);
        platform::FileUtils::instance().setWritablePath(dir_.string());
        platform::Director::instance().setDesignResolutionSize(1080, 1920,
                                                               platform::ResolutionPolicy::ShowAll);
        ASSERT_TRUE(window_.open({"map pop-ups window test", {540, 960}, {540, 960}, true, false, false}));
        runEntry();
        ASSERT_NE(g_gi, nullptr);
        // Accepts requests and drops them, as no case here looks at what was sent.
        g_gi->requestSink = [](std::string_view, const platform::Value&) {};
        // Reached only if the window opened and `g_gi` exists; TearDown then knows there is a game
        // to shut down.
        setUp_ = true;
    }
    void TearDown() override {
        if (setUp_) {
            shutdownGame();
            platform::setUncaughtErrorHandler(nullptr);
        }
        // Outside the condition, because a failed SetUp can leave a reset director and a directory
        // behind with no game running.
        window_.close();
        platform::Director::instance().reset();
        std::filesystem::remove_all(dir_);
        // The sink is put back even when there was none: the test's own sink writes into the fixture.
        if (sinkSet_) {
            platform::setLogSink(previousSink_);
        }
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(1.0f / 60);
        }
    }

    platform::render::Window window_;
    std::vector<std::string> log_;
    std::filesystem::path dir_;
    platform::LogSink previousSink_;
    bool setUp_ = false;
    // Kept apart from `previousSink_`, since an empty former sink cannot tell "there was none"
    // from "not replaced yet".
    bool sinkSet_ = false;
};

TEST_P(WindowMapPopupsTest, ThePopupStandsOverTheMapInGeneratedArt) {
    const PopupCase& c = GetParam();
    GameDataInfo& d = GAME_DATA_INFO;
    // The records are written before the stage system runs, so the map comes up with them already
    // in place.
    d.otherName_t.value = "泡泡 Hexa";
    d.headIcon_t.value = 5;
    d.getStranger_t.value.clear();
    // Makes players 600 to 603 with icons 0, 2, 4 and 6. The third has a long name, so the picture
    // also shows how the list copes with one.
    for (int i = 0; i < 4; ++i) {
        StrangerEntry e;
        e.roleid = 600 + i;
        e.sel = 1;
        e.iconid = i * 2;
        e.name = i == 2 ? "一位很长很长的名字的玩家" : "Player " + std::to_string(600 + i);
        d.getStranger_t.value.push_back(e);
    }
    g_gi->runSystem(g_name_system_stageSystem, {});
    // Half a second of frames lets the map come up before S_UI() is asked for it and the case's
    // maker runs.
    frames(30);
    StageUI* map = StageUI::S_UI();
    ASSERT_NE(map, nullptr);
    platform::RefPtr<platform::Node> popup = c.make(map);
    ASSERT_TRUE(popup);
    map->node()->addChild(popup);
    frames(40);
    bool shown = false;
    // Walks from the widget up through its parents to the root, since a visible widget under a
    // hidden parent is not drawn. If the widget is not found the loop never runs and `shown` stays
    // false, so a wrong name fails the case as well.
    for (const platform::Node* n = platform::ui::Helper::seekWidgetByName(
             dynamic_cast<platform::ui::Widget*>(popup.get()), c.widget);
         n != nullptr; n = n->getParent()) {
        shown = n->isVisible();
        // Stops at the first hidden node; going on would let a visible parent higher up set
        // `shown` back to true.
        if (!shown) {
            break;
        }
    }
    EXPECT_TRUE(shown) << c.widget;
    EXPECT_TRUE(window_.saveScreenshot(shotPath(c.shot)));
    // Checked here and not in TearDown, so it covers the log from the start of the game up to the
    // screenshot.
    for (const std::string& line : log_) {
        EXPECT_EQ(line.find("placeholder"), std::string::npos) << line;
    }
}

// The makers run after the test body has set its records and the map stands, so a value written in
// a maker, such as the long name below, replaces the body's.
INSTANTIATE_TEST_SUITE_P(
    Popups, WindowMapPopupsTest,
    ::testing::Values(
        PopupCase{"map-naming.png",
                  [](StageUI*) { return platform::RefPtr<platform::Node>(ChangeNameUI::create()); },
                  "100CJNC_QueDingbutton"},
        PopupCase{
            "map-gift-code.png",
            [](StageUI* map) {
                NodePtr<ChangeCenterUI> popup = ChangeCenterUI::create(map);
                // The code is typed in before the pop-up is added to the map, so the picture shows
                // a filled field.
                popup->seekWidgetByName<platform::ui::TextField>("06DH_ShuRuKuangtext")->setString("hexpop");
                return platform::RefPtr<platform::Node>(popup);
            },
            "06DH_DuiHuanbutton"},
        PopupCase{
            "map-send-energy.png",
            [](StageUI*) { return platform::RefPtr<platform::Node>(StageFriendSendSpriteUI::create()); },
            "100TSTL_FaSongbutton"},
        PopupCase{"map-player-info.png",
                  [](StageUI* map) {
                      // Twelve characters, the most the field takes, at its font size.
                      GAME_DATA_INFO.otherName_t.value = "一二三四五六七八九十甲乙";
                      GAME_DATA_INFO.roleid_t.value = 10001;
                      return platform::RefPtr<platform::Node>(UserInfoUI::create(map));
                  },
                  "01GRXX_NiChenglabel"},
        PopupCase{"map-energy-bottle-guide.png",
                  [](StageUI* map) {
                      // The guide comes last of the prompts: the recommended players' pop-up has gone.
                      if (platform::Node* players =
                              map->node()->getChildByTag(g_UI_tag_StageFriendSendSpriteUI)) {
                          players->removeFromParent();
                      }
                      // The guide is given the middle of the energy button in world coordinates,
                      // taken from the live map, so it follows the button if the layout moves.
                      platform::ui::Widget* energy = map->seekWidgetByName("01JM_TiLi00button");
                      const platform::Size size = energy->getContentSize();
                      return platform::RefPtr<platform::Node>(SpiritBottleGuide::create(
                          map, energy->convertToWorldSpace({size.width / 2, size.height / 2})));
                  },
                  "100HC_Genroot"},
        PopupCase{"map-avatar-picker.png",
                  [](StageUI*) {
                      return platform::RefPtr<platform::Node>(changeHeadIcon::create({190, 1500}));
                  },
                  "01TCTX_TouXiang05panel"}));

}  // namespace

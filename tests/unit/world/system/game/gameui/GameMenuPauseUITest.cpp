// The pause menu over the stage HUD: it holds the battle paused from the moment it opens until it goes,
// every way of closing it shows the HUD's pause button again, its switches follow the stored settings and
// store each tap, and its exit hands the pause over to the exit dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/ui/CheckBox.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "world/system/game/gameui/GameMenuPauseUI.h"
#include "world/system/game/gameui/gmuiExitUI.h"

namespace {

using platform::Value;

// Opens the HUD of stage 12, drives it with simulated touches and back-key presses, and checks
// what the pause menu leaves behind. Listeners on the pause and resume events keep a running
// balance in one counter, so 1 means held once, 0 means released, and a doubled pause or a stray
// resume shows as some other number. The tests find the menu and the exit dialog by type among the
// HUD node's children, so a null result means that screen has left the HUD.
class PauseMenuTest : public HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        for (std::string_view name : {g_name_event_scene_pause, g_name_event_scene_resume}) {
            // The name is captured by value because the loop variable is gone by the time an event
            // arrives.
            g_gi->eventCenter->addEventListener(
                name, [this, name](const Value&) { pauses += name == g_name_event_scene_pause ? 1 : -1; });
        }
        hud = openHud(12);
        hud->enableAllButton();
    }
    void TearDown() override {
        // Releases the HUD before the base teardown; left alone, this member would hold its
        // reference until the fixture object itself is destroyed.
        hud = nullptr;
        HudFixture::TearDown();
    }

    // Touches the widget's centre: for a 200 by 80 widget that is local (100, 40), turned into
    // world space. Began and ended share touch id 5, so they form one touch. No frame is run here;
    // callers advance time themselves.
    void tap(platform::ui::Widget* widget) {
        const platform::Size size = widget->getContentSize();
        const platform::Vec2 at = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        input().dispatchTouchBegan(5, at);
        input().dispatchTouchEnded(5, at);
    }
    // The menu as the pause button opens it, spread out.
    GameMenuPauseUI* openMenu() {
        tap(hud->seekWidgetByName("02JM_SheZhibutton"));
        seconds(0.2);
        // The pointer handed back is borrowed from the child list, so it must not be used once the
        // menu has closed.
        for (const auto& child : hud->node()->getChildren()) {
            if (auto* menu = dynamic_cast<GameMenuPauseUI*>(child.get())) {
                return menu;
            }
        }
        return nullptr;
    }
    template <class T>
    T* childOfHud() const {
        for (const auto& child : hud->node()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child.get())) {
                return found;
            }
        }
        return nullptr;
    }
    bool pauseButtonShown() const { return hud->seekWidgetByName("02JM_SheZhibutton")->isVisible(); }

    NodePtr<GameMainUI> hud;
    int pauses = 0;  // the battle scene's pause count as the events make it
};

TEST_F(PauseMenuTest, EveryWayOfClosingTheMenuResumesAndShowsThePauseButton) {
    struct Case {
        const char* how;
        std::function<void(GameMenuPauseUI&)> close;
    };
    const Case cases[] = {
        {"its pause button", [this](GameMenuPauseUI& m) { tap(m.seekWidgetByName("02ZT_ZanTingbutton")); }},
        {"a touch outside the controls",
         [this](GameMenuPauseUI&) {
             input().dispatchTouchBegan(5, {900, 700});
             input().dispatchTouchEnded(5, {900, 700});
         }},
        {"the back key", [this](GameMenuPauseUI&) { pressBack(); }},
        {"the HUD turning its input off", [this](GameMenuPauseUI&) { hud->disableAllButton(); }},
    };
    for (const Case& c : cases) {
        // Puts the input back on whatever the previous case did, so the case that turns it off can
        // stand anywhere in the table.
        hud->enableAllButton();
        GameMenuPauseUI* menu = openMenu();
        ASSERT_NE(menu, nullptr) << c.how;
        EXPECT_TRUE(menu->controlsShown()) << c.how;
        EXPECT_FALSE(pauseButtonShown()) << c.how;
        EXPECT_EQ(pauses, 1) << c.how;
        c.close(*menu);
        seconds(0.2);
        EXPECT_EQ(childOfHud<GameMenuPauseUI>(), nullptr) << c.how;
        EXPECT_TRUE(pauseButtonShown()) << c.how;
        // The counter is not reset between cases, so an unbalanced close would also upset the next
        // case's check for 1.
        EXPECT_EQ(pauses, 0) << c.how;
    }
    // Recorded events pile up over the whole test, so this one check covers all the cases.
    EXPECT_TRUE(eventsNamed(g_name_event_ui_endeddrawline).empty()) << "no touch reached the aim";
}

// Selected means off. Each tap flips the value, sets the engine's volume and stores it at once.
TEST_F(PauseMenuTest, TheSwitchesOpenAsStoredAndEachTapStoresTheNewValue) {
    struct Case {
        int music, effects;
    };
    auto& audio = platform::audio::AudioEngine::instance();
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{1, 1}}) {
        // The settings go in before the menu opens, because its boxes are checked against them
        // before any tap.
        g_gi->ruler->setMusicVolume(c.music);
        g_gi->ruler->setEffectsVolume(c.effects);
        GameMenuPauseUI* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        auto* music = menu->seekWidgetByName<platform::ui::CheckBox>("02ZT_YinYuebox");
        auto* effects = menu->seekWidgetByName<platform::ui::CheckBox>("02ZT_YinXiaobox");
        EXPECT_EQ(music->isSelected(), c.music == 0);
        EXPECT_EQ(effects->isSelected(), c.effects == 0);
        tap(music);
        EXPECT_EQ(g_gi->ruler->getMusicVolume(), 1 - c.music);
        EXPECT_EQ(audio.getMusicVolume(), static_cast<float>(1 - c.music));
        EXPECT_EQ(g_gi->_ud->getInteger(d.music_t), 1 - c.music);
        // With effects at 1 the two taps go 1, 0, 1, so the stored value must end where it began.
        tap(effects);
        tap(effects);
        EXPECT_EQ(g_gi->ruler->getEffectsVolume(), c.effects) << "two taps come back";
        EXPECT_EQ(audio.getEffectsVolume(), static_cast<float>(c.effects));
        EXPECT_EQ(g_gi->_ud->getInteger(d.effect_t), c.effects);
        // The next round needs the pause button back and no old menu among the children, since
        // openMenu returns the first one it finds.
        menu->close();
        seconds(0.2);
    }
}

TEST_F(PauseMenuTest, TheExitHandsThePauseToTheDialogWhichAloneEndsIt) {
    GameMenuPauseUI* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    tap(menu->seekWidgetByName("02ZT_TuiChubutton"));
    // A single frame, not the 0.2 seconds the other ways of closing are given.
    frames(1);
    EXPECT_EQ(childOfHud<GameMenuPauseUI>(), nullptr) << "the menu goes at once";
    gmuiExitUI* dialog = childOfHud<gmuiExitUI>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(pauseButtonShown());
    EXPECT_EQ(pauses, 1) << "the dialog's pause stays";
    seconds(1);
    // The dropped-in dialog stands where the back key's would.
    EXPECT_FLOAT_EQ(dialog->seekWidgetByName("02TCYX_HuangPaiimage")->convertToWorldSpace({0, 0}).x,
                    gmuiExitUI::create(hud->node(), 12)
                        ->seekWidgetByName("02TCYX_HuangPaiimage")
                        ->convertToWorldSpace({0, 0})
                        .x);
    tap(dialog->seekWidgetByName("02TCYX_GuanBibutton"));
    seconds(1);
    EXPECT_EQ(childOfHud<gmuiExitUI>(), nullptr);
    // A resume from both the menu and the dialog would leave -1 here.
    EXPECT_EQ(pauses, 0);
}

}  // namespace

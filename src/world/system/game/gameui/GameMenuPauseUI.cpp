/*
 * Runs the pause overlay from its entrance to one of two ways out. create loads the layout and
 * build wires the widgets and starts the spread, whose last step shows the controls. A tap on a
 * switch changes the Ruler's volume, then passes the same value to the audio engine and to the
 * stored record. Entering announces the pause and leaving announces the resume. Both ways out
 * share closing_, so the first one taken wins, and callbacks that run later find the menu again
 * through a weak reference.
 */
#include "world/system/game/gameui/GameMenuPauseUI.h"

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/Actions.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/system/GameEvents.h"
#include "world/system/ScreenListen.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/gmuiExitUI.h"
#include "world/system/game/logic/Ruler.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::Value;
using platform::ui::Widget;

// The record in memory is updated even when no game or save object exists; only the hand-over to
// _ud needs them.
void store(IntRecord& record, int value) {
    record.value = value;
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setInteger_Value(record, value);
    }
}

// The widgets hidden during the spread and while closing. Each name must exist in the layout,
// because showControls uses the lookup result directly.
constexpr const char* kControls[] = {"02ZT_YinYuebox", "02ZT_YinXiaobox", "02ZT_TuiChubutton"};

}  // namespace

// A null hud is accepted: hud_ then stays empty, close skips the HUD's button and openExitDialog
// opens no dialog.
NodePtr<GameMenuPauseUI> GameMenuPauseUI::create(GameMainUI* hud, int level) {
    NodePtr<GameMenuPauseUI> menu = uiBase::create<GameMenuPauseUI>(g_name_json_02_ZanTing);
    menu->hud_ = platform::WeakRef<Widget>(hud != nullptr ? hud->node() : nullptr);
    menu->level_ = level;
    menu->getRoot()->setPositionX(GameMainUI::layoutShift());
    menu->build();
    return menu;
}

void GameMenuPauseUI::build() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    Widget* background = seekWidgetByName("02ZT_BeiJingimage");
    // Scaling works about the anchor, so the background spreads out from this corner.
    background->setAnchorPointInPlace({0, 0});
    background->setScale(kSpreadFrom);
    platform::WeakRef<Widget> self(node());
    // ScaleBy multiplies the current scale: 0.2 x 10 ends at 2.0 after 0.1 seconds.
    background->runAction(platform::Sequence::create(
        platform::ScaleBy::create(kSpreadSeconds, kSpreadBy), platform::CallFunc::create([self] {
            auto* menu = dynamic_cast<GameMenuPauseUI*>(self.get());
            // The player can close the menu while it is still spreading; without the closing_ test
            // this step would bring the controls back on a menu that is leaving.
            if (menu == nullptr || menu->closing_) {
                return;
            }
            menu->showControls(true);
            menu->getRoot()->getTimeline()->play("02ZT_ZanTing_Animation");
        })));
    showControls(false);

    // Select and unselect lead to the same toggle, because the toggle changes the Ruler's own
    // state and never reads the box. That only works while box and Ruler start in step, which
    // showControls sees to.
    regEvent("02ZT_YinXiaobox", ccSelect::create([this](Widget*, WidgetEventKind) { toggleEffects(); }),
             ccUnselect::create([this](Widget*, WidgetEventKind) { toggleEffects(); }));
    regEvent("02ZT_YinYuebox", ccSelect::create([this](Widget*, WidgetEventKind) { toggleMusic(); }),
             ccUnselect::create([this](Widget*, WidgetEventKind) { toggleMusic(); }));
    // A tap on the root closes the menu just as the button does.
    for (const char* closer : {"02ZT_Genroot", "02ZT_ZanTingbutton"}) {
        regEvent(closer, ccClick::create([this](Widget*, WidgetEventKind) { close(); }));
    }
    regEvent("02ZT_TuiChubutton", ccClick::create([this](Widget*, WidgetEventKind) { openExitDialog(); }));
    UIUtil::registButtonMusic(this, "02ZT_ZanTingbutton");
    UIUtil::registButtonMusic(this, "02ZT_TuiChubutton");
    UIUtil::registBackKeyListener(this, [self] {
        if (auto* menu = dynamic_cast<GameMenuPauseUI*>(self.get())) {
            menu->close();
        }
    });
}

// Hiding only changes visibility. Showing also sets both boxes from the Ruler, so it has to come
// before the player can reach them.
void GameMenuPauseUI::showControls(bool shown) {
    controlsShown_ = shown;
    for (const char* name : kControls) {
        seekWidgetByName(name)->setVisible(shown);
    }
    if (!shown) {
        return;
    }
    // Selected means off; from here on the boxes follow the taps.
    const Ruler* ruler = g_gi != nullptr ? g_gi->ruler.get() : nullptr;
    // A music volume of 0 selects the box, any other leaves it unselected. Without a Ruler both
    // boxes are unselected and so show the sound as on.
    seekWidgetByName<platform::ui::CheckBox>("02ZT_YinYuebox")
        ->setSelected(ruler != nullptr && ruler->getMusicVolume() == 0);
    seekWidgetByName<platform::ui::CheckBox>("02ZT_YinXiaobox")
        ->setSelected(ruler != nullptr && ruler->getEffectsVolume() == 0);
}

// The Ruler decides the new volume; it is read back after the change so that engine, record and
// Ruler hold the same number.
void GameMenuPauseUI::toggleMusic() {
    if (g_gi == nullptr || !g_gi->ruler) {
        return;
    }
    g_gi->ruler->chgMusicVolume();
    const int value = g_gi->ruler->getMusicVolume();
    platform::audio::AudioEngine::instance().setMusicVolume(static_cast<float>(value));
    store(GAME_DATA_INFO.music_t, value);
}

// Follows the same path as toggleMusic, with the effects volume and its own record.
void GameMenuPauseUI::toggleEffects() {
    if (g_gi == nullptr || !g_gi->ruler) {
        return;
    }
    g_gi->ruler->chgEffectsVolume();
    const int value = g_gi->ruler->getEffectsVolume();
    platform::audio::AudioEngine::instance().setEffectsVolume(static_cast<float>(value));
    store(GAME_DATA_INFO.effect_t, value);
}

void GameMenuPauseUI::onEnter() {
    gameEvents::announce(g_name_event_scene_pause);
    platform::WeakRef<Widget> self(node());
    // Lets other code close the menu by event without holding a pointer to it. It goes through
    // close, so a repeated event does nothing.
    screenListen::onEvent(*this, g_name_event_ui_close_pause, [self](const Value&) {
        if (auto* menu = dynamic_cast<GameMenuPauseUI*>(self.get())) {
            menu->close();
        }
    });
}

void GameMenuPauseUI::onExit() {
    releaseListeners();
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
    // Announced here and not in close, so the pause from onEnter is matched whichever way the menu
    // leaves.
    gameEvents::announce(g_name_event_scene_resume);
    hud_ = platform::WeakRef<Widget>();
}

void GameMenuPauseUI::close() {
    if (closing_) {
        return;
    }
    // Set before the shrink starts, since the menu lives on until the animation ends and further
    // taps or key presses can still arrive.
    closing_ = true;
    showControls(false);
    platform::WeakRef<Widget> self(node());
    // The factor 1/10 undoes the spread: 2.0 goes back to 0.2 in the same 0.1 seconds.
    seekWidgetByName("02ZT_BeiJingimage")
        ->runAction(platform::Sequence::create(
            platform::ScaleBy::create(kSpreadSeconds, 1 / kSpreadBy), platform::CallFunc::create([self] {
                auto* menu = dynamic_cast<GameMenuPauseUI*>(self.get());
                if (menu == nullptr) {
                    return;
                }
                // Holds the node until the callback returns, as dtor may drop the last other
                // reference. The HUD is reached before dtor because onExit empties hud_.
                platform::RefPtr<Widget> keep(self.get());
                if (auto* hud = dynamic_cast<GameMainUI*>(menu->hud_.get())) {
                    hud->showMenuBtnUI();
                }
                menu->dtor();
            })));
}

void GameMenuPauseUI::openExitDialog() {
    if (closing_) {
        return;
    }
    // No shrink is played on this way out, but the flag still stops a spread or a back key from
    // acting on the menu.
    closing_ = true;
    platform::RefPtr<Widget> keep = nodeRef();
    auto* hud = dynamic_cast<GameMainUI*>(hud_.get());
    // With the HUD gone there is nothing to carry the dialog, and the menu simply goes.
    if (hud != nullptr) {
        NodePtr<gmuiExitUI> dialog = gmuiExitUI::create(hud->node(), level_);
        // The drop-in moves the root by its bottom centre.
        dialog->getRoot()->setAnchorPointInPlace({0.5f, 0});
        hud->node()->addChild(dialog);
        UIUtil::runScaleInAction(dialog.get());
        hud->showMenuBtnUI();
    }
    dtor();
}

/*
 * Drives the title menu on top of the fold-out base. onEnter() hides the controls and starts the
 * unfolding, opened() shows and binds them, and foldIn() hides them again before closing. The
 * title screen is reached through the weak parUI, which is cast and tested at each use.
 */
#include "world/system/login/LoginSy/SetUI.h"

#include <string>

#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/native/native.h"
#include "world/system/login/LoginSy/LoginStartUI.h"
#include "world/system/login/LoginSy/SettingUI.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr const char* kImage = "00SZ_TanChuimage";
constexpr const char* kSettings = "00SZ_SheZhibutton";
constexpr const char* kExit = "00SZ_TuiChubutton";
constexpr const char* kSwitch = "00SZ_QianHuanbox";

}  // namespace

NodePtr<SetUI> SetUI::create(LoginStartUI* parent) {
    NodePtr<SetUI> menu = uiBase::create<SetUI>(g_name_json_00_SheZhi);
    // Without a parent parUI stays empty: close() then has no button to show again, and
    // openSettings() does nothing.
    if (parent != nullptr) {
        menu->parUI = platform::WeakRef<platform::Node>(parent->node());
    }
    return menu;
}

void SetUI::setControlsVisible(bool visible) {
    for (const char* name : {kSettings, kExit, kSwitch}) {
        seekWidgetByName(name)->setVisible(visible);
    }
}

void SetUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    setControlsVisible(false);
    unfold(kImage);
    UIUtil::registBackKeyListener(this, [this] { close(); });
    foldOnTap("00SZ_CaiDanbutton", "00SZ_GenRoot");
}

void SetUI::opened() {
    setControlsVisible(true);
    bindEntry(kSettings, [this] { openSettings(); });
    bindEntry(kExit, [this] { exitGame(); });
    // One handler serves both events, since a change of the box in either direction only closes
    // the menu.
    auto switched = [this](platform::ui::Widget*, WidgetEventKind) {
        node()->runAction(platform::Sequence::create(platform::DelayTime::create(kFoldSeconds),
                                                     platform::CallFunc::create([this] { close(); })));
    };
    regEvent(kSwitch, ccSelect::create(switched), ccUnselect::create(switched));
    getRoot()->getTimeline()->play("00SZ_SheZhi_Animation");
}

void SetUI::foldIn() {
    // A false result leaves the controls visible and queues no second close.
    if (!beginFoldIn()) {
        return;
    }
    setControlsVisible(false);
    foldImage(kImage, [this] { close(); });
}

void SetUI::close() {
    // Keeps the node alive until this method returns, because dtor() may give up the last other
    // reference.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    if (auto* title = dynamic_cast<LoginStartUI*>(parUI.get())) {
        title->showMenuBtn();
    }
    dtor();
}

void SetUI::_dtor() {
    getRoot()->getTimeline()->stopAll();
}

void SetUI::openSettings() {
    auto* title = dynamic_cast<LoginStartUI*>(parUI.get());
    if (title == nullptr) {
        return;
    }
    NodePtr<SettingUI> settings = SettingUI::create(title, SettingUI::kTitle);
    title->scriptAddChild("", settings);
    platform::ui::Widget* exchange = settings->seekWidgetByName("100SZ_DuiHuanbutton");
    // SettingUI binds this button only when opened from the map, so here it is dimmed and takes no
    // touches.
    exchange->setBright(false);
    exchange->setTouchEnabled(false);
}

void SetUI::exitGame() {
    platform::logLine(platform::LogLevel::Info, "title menu: leaving the game");
    platform::WeakRef<platform::ui::Widget> self(node());
    // Ends through stop() and not close(), so the title's menu button stays hidden on the way out.
    // The weak reference covers a menu that is gone by then.
    native.exitGame([self] {
        if (auto* menu = dynamic_cast<SetUI*>(self.get())) {
            menu->stop();
        }
    });
}

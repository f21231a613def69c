/*
 * Shows the exit pop-up of the map and carries out the way back to the title. Both continue and
 * close just stop the dialog. Exit raises a flag, lets the curtain close, and behind it takes down
 * the connection, the dialog and the running system in that order before the login system starts.
 * The global connection flags are left in the state the next login expects.
 */
#include "world/system/login/StageSy/StageExitUI.h"

#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/network/network.h"
#include "world/system/Curtain.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kTextPrompt = 125;
constexpr int kTextContinue = 132;
constexpr int kTextExit = 105;

// Closes the link if it is up, tells the listeners that the network is gone, and puts the global
// connection state back to login. It does nothing once the game object is gone.
void leaveForTitle() {
    if (g_gi == nullptr) {
        return;
    }
    if (g_gi->network != nullptr && g_gi->network->isConnected()) {
        g_gi->network->stop();
    }
    if (g_gi->eventCenter != nullptr) {
        // Listeners get the offline status even when the link was already down and there was
        // nothing to stop.
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_netStatus)}, {"netStatus", false}}));
    }
    // No keep-alive ping and no time-out until the next login resets them.
    serverType = serverType_Login;
    g_connetNet_isPing = true;
    g_connetNet_isTimeOut = true;
    g_connetNet_timeout = 0;
}

}  // namespace

NodePtr<StageExitUI> StageExitUI::create() {
    return uiBase::create<StageExitUI>(g_name_json_100_TuiChu);
}

void StageExitUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    platform::ui::Widget* panel = seekWidgetByName("100TC_TuiChupanel");
    panel->setScale(uiFitRatio());
    panel->setAnchorPoint({0.5f, 0.5f});
    coverVisible(this, panel);
    platform::ui::Widget* plate = seekWidgetByName("100TC_HuangPaiimage");
    const float plateHeight = plate->getContentSize().height;
    UIUtil::addOpenStarAnimate(plate, {0, 0.35f * plateHeight}, 0.5f, {0, 0.12f * plateHeight}, 0.35f);
    const std::pair<const char*, int> texts[] = {{"100TC_WenZiTiShitext", kTextPrompt},
                                                 {"100TC_JiXutext", kTextContinue},
                                                 {"100TC_TuiChutext", kTextExit}};
    for (const auto& [name, id] : texts) {
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(name), id);
    }
    // The animation loops, so it runs until _dtor stops the timeline.
    getRoot()->getTimeline()->play("100TC_TuiChuYouXi_Animation", true);
    UIUtil::registBackKeyListener(this);
    auto close = [this](platform::ui::Widget*, WidgetEventKind) { stop(); };
    for (const char* name : {"100TC_GuanBibutton", "100TC_JiXiYouXibutton", "100TC_TuiChuYouXibutton"}) {
        UIUtil::registButtonMusic(this, name);
    }
    regEvent("100TC_GuanBibutton", ccClick::create(close));
    regEvent("100TC_JiXiYouXibutton", ccClick::create(close));
    regEvent("100TC_TuiChuYouXibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { exitGame(); }));
}

void StageExitUI::_dtor() {
    getRoot()->getTimeline()->stopAll();
}

void StageExitUI::exitGame() {
    // The dialog stays on screen while the curtain closes, so the button can be tapped again; the
    // flag keeps a second exit from being queued.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    platform::logLine(platform::LogLevel::Info, "stage map: back to the title");
    // The dialog may be destroyed before the curtain has closed. The callback therefore holds a
    // weak reference and not `this`; with the dialog gone the cast gives null and the rest still
    // runs.
    platform::WeakRef<platform::ui::Widget> self(node());
    curtain::afterClosing([self] {
        leaveForTitle();
        if (auto* dialog = dynamic_cast<StageExitUI*>(self.get())) {
            dialog->dtor();
        }
        if (g_gi == nullptr) {
            return;
        }
        // The system that ran last is stopped before the login system starts, so the two do not
        // run side by side.
        if (systemBase* running = g_gi->getSystem(g_gi->_last_run_system)) {
            running->stop();
        }
        g_gi->runSystem(g_name_system_loginSystem, platform::Value(true));
    });
}

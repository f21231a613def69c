/*
 * Turns touches, button clicks and the back key into events, and applies nothing itself. A touch
 * on the root can be repeated while the panel stays open. Use, Cancel and the back key all end in
 * choose, where closed_ lets only the first one through. An event from outside can grey the Use
 * button, and greyed_ then also changes what the back key does.
 */
#include "world/system/game/gameui/PropUseUI.h"

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/system/GameEvents.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/rules/MagicWandPanel.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

using platform::Value;

// Matched against propType when choose counts the stock for its log line; nothing else here
// depends on it.
constexpr std::int64_t kMagicWandProp = 147;

}  // namespace

NodePtr<PropUseUI> PropUseUI::create() {
    NodePtr<PropUseUI> panel = uiBase::create<PropUseUI>(g_name_json_100_DaoJuShiYong);
    panel->getRoot()->setPositionX(GameMainUI::layoutShift());
    panel->build();
    return panel;
}

platform::RefPtr<platform::Node> makeMagicWandPanel(std::function<bool()> isPropTech) {
    NodePtr<PropUseUI> panel = PropUseUI::create();
    // Setting this after create has already run build is fine, because the back key handler reads
    // isPropTech only when the key is pressed.
    panel->isPropTech = std::move(isPropTech);
    return panel;
}

void PropUseUI::build() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("100DJSY_QueRentext"), kUseCaption);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("100DJSY_QuXiaotext"), kCancelCaption);

    // The touch position is sent unchanged, so a touch ending at (320, 500) goes out as pos {x:
    // 320, y: 500}. The panel stays open and a further touch announces again.
    regEvent("100DJSY_Genroot", ccClick::create([](platform::ui::Widget* root, WidgetEventKind) {
                 const platform::Vec2 at = root->getTouchEndPosition();
                 gameEvents::announce(g_name_event_prop_findAllKindBubble,
                                      Value::record({{"pos", Value::record({{"x", at.x}, {"y", at.y}})}}));
             }));
    regEvent("100DJSY_ShiYongbutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { choose(true); }));
    regEvent("100DJSY_QuXiaobutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { choose(false); }));
    for (const char* name : {"100DJSY_Genroot", "100DJSY_ShiYongbutton", "100DJSY_QuXiaobutton"}) {
        UIUtil::registButtonMusic(this, name);
    }
    // Without a running game or event centre the handle stays empty, Use is never greyed, and
    // onExit has nothing to remove.
    if (g_gi != nullptr && g_gi->eventCenter) {
        platform::WeakRef<platform::ui::Widget> self(node());
        buttonStateHandle_ =
            g_gi->eventCenter->addEventListener(g_name_event_ui_setButtonState, [self](const Value&) {
                auto* panel = dynamic_cast<PropUseUI*>(self.get());
                if (panel == nullptr) {
                    return;
                }
                // Kept beside the button's own state because the back key handler and useGreyed
                // read it. The event's value is ignored: it can only grey the button, not bring it
                // back.
                panel->greyed_ = true;
                auto* use = panel->seekWidgetByName<platform::ui::Button>("100DJSY_ShiYongbutton");
                // setBright changes the look alone; disabling touch is what stops the clicks.
                use->setBright(false);
                use->setTouchEnabled(false);
            });
    }
    registerBackKey();
}

// With isPropTech true and Use still lit the key does nothing; with Use greyed, or isPropTech
// unset or false, it cancels.
void PropUseUI::registerBackKey() {
    platform::WeakRef<platform::ui::Widget> self(node());
    UIUtil::registBackKeyListener(this, [self] {
        auto* panel = dynamic_cast<PropUseUI*>(self.get());
        if (panel == nullptr) {
            return;
        }
        // The tutorial's wand must be used: the key is swallowed and the panel stays (unless Use has
        // nothing to act on, when giving up is the only way on).
        if (panel->isPropTech && panel->isPropTech() && !panel->greyed_) {
            // A swallowed press registers a new listener, so that the next press is handled here
            // as well.
            panel->registerBackKey();
            return;
        }
        panel->choose(false);
    });
}

void PropUseUI::choose(bool use) {
    if (closed_) {
        return;
    }
    // Set before anything else, so a second click or a back key press during the teardown cannot
    // announce a second, perhaps opposite, choice.
    closed_ = true;
    // The panel goes first, so it is gone when the turn driver applies or drops the wand.
    platform::RefPtr<platform::Node> keep(node());
    // `keep` holds the node through this call, since the rest of the method still runs on the
    // panel.
    stop();
    gameEvents::announce(g_name_event_prop_setIsUseMagicBubble, Value::record({{"isUse", use}}));
    // Counted after the announcement, so it includes whatever the handlers have changed by then.
    // Bought, given and free wands add up: 2 + 1 + 0 logs 3, and a missing record logs 0.
    std::int64_t stock = 0;
    for (const PropInfo& info : GAME_DATA_INFO.propInfos_t.value) {
        if (info.propType == kMagicWandProp) {
            stock = info.propSum + info.localGivNum + info.freeNum;
        }
    }
    platform::logf(platform::LogLevel::Info, "wand panel: {}; {} wand(s) left", use ? "use" : "cancel",
                   stock);
}

void PropUseUI::onExit() {
    // The event centre may already be gone when the panel leaves. Clearing the handle keeps a
    // second exit from removing it twice.
    if (g_gi != nullptr && g_gi->eventCenter && !buttonStateHandle_.empty()) {
        g_gi->eventCenter->removeEventListener(buttonStateHandle_);
        buttonStateHandle_.clear();
    }
}

/*
 * Shows the two banners of endless mode, each playing one timeline, pausing and then finishing
 * itself. create fills the banner and hands it to playThen, which calls finishNow after the pause.
 * finishNow runs the stored callback, enables the HUD's buttons and ends in dtor. The HUD is held
 * weakly, so a banner can outlive it.
 */
#include "world/system/game/gameui/gmuiEndlessBanners.h"

#include <string>
#include <utility>

#include "config/constName.h"
#include "game.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/system/game/gameui/endlessModeUI.h"

namespace {

// Runs `then` on the banner `kAfter` seconds after its timeline `name` ends, while the banner lives.
template <class Banner>
void playThen(Banner* banner, const char* name, float after) {
    // Both the timeline's end and the delayed call check this reference, since the banner may go
    // away during either wait.
    platform::WeakRef<platform::ui::Widget> self(banner->node());
    banner->getRoot()->getTimeline()->play(name, false, [self, after] {
        platform::ui::Widget* node = self.get();
        if (node == nullptr) {
            return;
        }
        // The pause is an action on the banner's own node, not a separate timer.
        node->runAction(
            platform::Sequence::create(platform::DelayTime::create(after), platform::CallFunc::create([self] {
                                           if (auto* b = dynamic_cast<Banner*>(self.get())) {
                                               b->finishNow();
                                           }
                                       })));
    });
}

void stopTimelines(uiBase& banner) {
    // A layout without a timeline is skipped.
    if (platform::ui::Timeline* timeline = banner.getRoot()->getTimeline()) {
        timeline->stopAll();
    }
}

}  // namespace

// ---- Start animation ----

NodePtr<gmuiEndlessStartUI> gmuiEndlessStartUI::create(endlessModeUI* hud, std::function<void()> callback) {
    NodePtr<gmuiEndlessStartUI> banner =
        uiBase::create<gmuiEndlessStartUI>(g_name_json_02_WuJinKaiShiDongHua);
    banner->hud_ = platform::WeakRef<platform::ui::Widget>(hud != nullptr ? hud->node() : nullptr);
    banner->callback_ = std::move(callback);
    // Centred on the visible width like every battle layout.
    banner->getRoot()->setPositionX(gmuiEndlessRestartUI::shift());
    banner->seekWidgetByName("02WJKSDH_KaiShipanel")->setVisible(true);
    playThen(banner.get(), kTimeline, kAfterTimeline);
    return banner;
}

// The event goes out first, then the buttons are enabled, then the callback runs, and dtor comes
// last. The local reference keeps the node alive if one of these steps releases the banner.
void gmuiEndlessStartUI::finishNow() {
    platform::RefPtr<platform::Node> keep = nodeRef();
    std::function<void()> callback = std::move(callback_);
    // Emptied before the call, so a repeated finishNow can't run the callback twice.
    callback_ = nullptr;
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(platform::Value::record({{"name", g_name_event_ui_startUIFinish}}));
    }
    if (auto* hud = dynamic_cast<endlessModeUI*>(hud_.get())) {
        hud->enableAllButton();
    }
    if (callback) {
        callback();
    }
    dtor();
}

void gmuiEndlessStartUI::onExit() {
    // Stops a timeline still playing when the banner leaves early.
    stopTimelines(*this);
}

// ---- Stage banner ----

float gmuiEndlessRestartUI::shift() {
    return GameMainUI::layoutShift();
}

NodePtr<gmuiEndlessRestartUI> gmuiEndlessRestartUI::create(endlessModeUI* hud, int level,
                                                           std::function<void()> callback) {
    NodePtr<gmuiEndlessRestartUI> banner = uiBase::create<gmuiEndlessRestartUI>(g_name_json_02_WuJinKaiShi);
    banner->hud_ = platform::WeakRef<platform::ui::Widget>(hud != nullptr ? hud->node() : nullptr);
    banner->callback_ = std::move(callback);
    banner->level_ = level;
    banner->getRoot()->setPositionX(shift());
    banner->seekWidgetByName<platform::ui::TextBase>("02WJKS_GuanShulabel")->setString(std::to_string(level));
    playThen(banner.get(), kTimeline, kAfterTimeline);
    return banner;
}

// Unlike the start banner, this one enables the buttons last, after the callback and dtor. The HUD
// reference is therefore copied beforehand and doesn't depend on the banner's members.
void gmuiEndlessRestartUI::finishNow() {
    platform::RefPtr<platform::Node> keep = nodeRef();
    std::function<void()> callback = std::move(callback_);
    callback_ = nullptr;
    platform::WeakRef<platform::ui::Widget> hud = hud_;
    if (callback) {
        callback();
    }
    dtor();
    if (auto* h = dynamic_cast<endlessModeUI*>(hud.get())) {
        h->enableAllButton();
    }
}

void gmuiEndlessRestartUI::onExit() {
    stopTimelines(*this);
}

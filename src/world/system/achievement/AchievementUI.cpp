/*
 * Builds the achievements window once, with its close button and back key, and ties the
 * controller's listeners to the time the window is on screen.
 */
#include "world/system/achievement/AchievementUI.h"

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Button.h"
#include "resList.h"
#include "world/system/MapHost.h"
#include "world/utils/UIUtil.h"

NodePtr<AchievementUI> AchievementUI::create() {
    NodePtr<AchievementUI> window = uiBase::create<AchievementUI>(g_name_json_05_ChengJiu);
    window->controller_->createItems();
    window->regEvent(
        "05CJ_GuanBibutton",
        ccClick::create([raw = window.get()](platform::ui::Widget*, WidgetEventKind) { raw->stop(); }));
    UIUtil::registButtonMusic(window.get(), "05CJ_GuanBibutton");
    window->backKey_ = platform::KeyListener::create();
    // The window owns backKey_ and the listener owns this lambda, so a strong reference here would
    // keep the window alive through itself.
    platform::WeakRef<platform::ui::Widget> self(window->node());
    window->backKey_->onKeyReleased = [self](platform::KeyCode key, platform::KeyEvent& event) {
        auto* ui = dynamic_cast<AchievementUI*>(self.get());
        // Keys other than Back return before stopPropagation and stay available to other
        // listeners.
        if (key != platform::KeyCode::Back || ui == nullptr) {
            return;
        }
        // The window takes the key whenever it is open; the guide holds it on the claim.
        event.stopPropagation();
        if (!ui->controller_->isGuide()) {
            ui->stop();
        }
    };
    return window;
}

AchievementUI* AchievementUI::shared() {
    return preloadedPanel<AchievementUI>(kPreloadKey);
}

void AchievementUI::onEnter() {
    // Refills the list on each entry, which is how a kept window shows current progress.
    controller_->addListener(this);
    platform::Director::instance().input().addKeyListener(backKey_, node());
}

void AchievementUI::onExit() {
    platform::Director::instance().input().removeListener(backKey_.get());
    controller_->removeListener();
    uiBase::onExit();
    // The map is told of the closing only when the window hung on its screen; under another parent
    // popupClosed is not called.
    if (MapHost* map = MapHost::current();
        map != nullptr && node()->getParent() == map->mapScreen()->node()) {
        map->popupClosed(node());
    }
}

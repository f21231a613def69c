/*
 * Shows the connection-failed dialog and clears away what the failed request left on screen. build
 * schedules the removal of the waiting overlays and announces an event to the rest of the game;
 * each way of closing removes the overlays again, catching those added since. Only the button path
 * goes on to the stage map's pop-ups.
 */
#include "world/system/alertPrompt/conSerFailAlert.h"

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/system/alertPrompt/alertPanel.h"
#include "world/utils/UIUtil.h"

NodePtr<conSerFailAlert> conSerFailAlert::create(const std::string& text) {
    NodePtr<conSerFailAlert> dialog = uiBase::create<conSerFailAlert>(g_name_json_100_LianJieShiBai);
    dialog->build(text);
    return dialog;
}

void conSerFailAlert::build(const std::string& text) {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    // Run on the scene, so that the overlay goes even when the dialog is closed within the delay.
    if (platform::Scene* scene = uiRunningScene()) {
        scene->runAction(
            platform::Sequence::create(platform::DelayTime::create(overlayDelay),
                                       platform::CallFunc::create([] { removeWaitingOverlays(); })));
    }

    platform::ui::Widget* panel = seekWidgetByName("100LJSB_BeiJingpanel");
    setUpAlertPanel(panel, seekWidgetByName("100LJSB_HuangPaiimage"));
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("100LJSB_WenZiTiShitext"), text);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("100LJSB_QueRentext"), 123);

    // Announces g_name_event_ui_loginBtn with state true to its listeners; without a game instance
    // or event centre the dialog still works, only unannounced.
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_ui_loginBtn)}, {"state", true}}));
    }

    for (const char* button : {"100LJSB_QueRenbutton", "100LJSB_GuanBibutton"}) {
        regEvent(button,
                 ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { closeByButton(); }));
        UIUtil::registButtonMusic(this, button);
    }
    // The back key takes away the overlays and the dialog but leaves the stage pop-ups, unlike
    // closeByButton.
    UIUtil::registBackKeyListener(this, [this] {
        removeWaitingOverlays();
        dtor();
    });
}

void conSerFailAlert::closeByButton() {
    // Keeps the dialog alive while other nodes are removed and until dtor has returned.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    removeWaitingOverlays();
    if (platform::Scene* scene = uiRunningScene()) {
        if (platform::Node* stage = scene->getChildByTag(g_UI_tag_StageUI)) {
            // The reward is looked up inside the task window, which itself stays open, while the
            // mail window hangs directly on the stage. A level that is absent just ends its
            // branch.
            if (platform::Node* task = stage->getChildByTag(g_UI_tag_FreshManTaskUI)) {
                if (platform::Node* reward = task->getChildByTag(g_UI_tag_FreshmanTaskRewardUI)) {
                    reward->removeFromParent(true);
                }
            }
            if (platform::Node* mail = stage->getChildByTag(g_UI_tag_SYSMAILUI)) {
                mail->removeFromParent(true);
            }
        }
    }
    dtor();
}

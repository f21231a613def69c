/*
 * Shows the toast and makes sure its callback runs once, by one of two paths. The action sequence
 * started in build ends in timedClose, which calls the callback directly; an earlier removal
 * reaches onCleanup, which defers it to the scheduler. finished_ is shared by both, so whichever
 * comes first shuts out the other.
 */
#include "world/system/alertPrompt/ErrorAlertTextUI.h"

#include <utility>

#include "config/constName.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

NodePtr<ErrorAlertTextUI> ErrorAlertTextUI::create(const std::string& text, std::function<void()> callback) {
    NodePtr<ErrorAlertTextUI> toast = uiBase::create<ErrorAlertTextUI>(g_name_json_100_CuoWuTiShi);
    toast->callback_ = std::move(callback);
    toast->build(text);
    return toast;
}

void ErrorAlertTextUI::build(const std::string& text) {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    removeWaitingOverlays();

    platform::ui::Widget* root = seekWidgetByName("100CWTS_Genroot");
    platform::ui::Widget* panel = seekWidgetByName("100CWTS_BeiJingKuangpanel");
    panel->setScale(0.8f * uiFitRatio());
    panel->setAnchorPoint({0.6f, 0.5f});
    panel->setPositionX(panel->getPositionX() + root->getContentSize().width * 0.5f);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("100CWTS_WenZitext"), text);

    // Closed early: the pin goes with the toast and the callback still runs (from onCleanup).
    UIUtil::registBackKeyListener(this, [this] {
        g_GameModelTypeAlert = false;
        dtor();
    });

    // Held weakly, so the sequence does not keep the toast alive; timedClose comes 2.0 + 0.5 = 2.5
    // seconds after the sequence starts.
    platform::WeakRef<platform::ui::Widget> self(node());
    seekWidgetByName("100CWTS_HuangPaiimage")
        ->runAction(platform::Sequence::create(
            platform::DelayTime::create(showSeconds), platform::FadeOut::create(fadeSeconds),
            platform::CallFunc::create([self] {
                if (auto* toast = dynamic_cast<ErrorAlertTextUI*>(self.get())) {
                    toast->timedClose();
                }
            })));
}

void ErrorAlertTextUI::timedClose() {
    // Keeps the toast alive until this method returns, since dtor runs before its end.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    // Set before dtor, whose cleanup would otherwise schedule the callback as well.
    finished_ = true;
    removeWaitingOverlays();
    platform::Scene* scene = uiRunningScene();
    if (g_GameModel_Type == g_GameModelType_t.GameBreak_Model && scene != nullptr) {
        if (platform::Node* stage = scene->getChildByTag(g_UI_tag_StageUI)) {
            for (int tag : UIUtil::stageWindowTags) {
                // Repeated because a lookup gives one child at a time and several windows may
                // carry the same tag.
                while (platform::Node* window = stage->getChildByTag(tag)) {
                    window->removeFromParent(true);
                }
            }
        }
    }
    g_GameModelTypeAlert = false;
    // Taken out of the toast first, so that it can run after the toast has closed and may itself
    // show another alert.
    std::function<void()> callback = std::move(callback_);
    dtor();
    if (callback) {
        callback();
    }
}

void ErrorAlertTextUI::onCleanup() {
    if (finished_) {
        return;
    }
    finished_ = true;
    if (std::function<void()> callback = std::move(callback_)) {
        // The lambda owns the callback and touches nothing of the toast, which may be gone by
        // then.
        platform::Director::instance().scheduler().scheduleOnce(
            [callback = std::move(callback)](float) { callback(); }, nullptr, 0);
    }
}

/*
 * Asks the question and passes exactly one answer to the callback. A button goes through answer,
 * which calls back at once while the dialog is still up; any other removal ends in onCleanup,
 * which schedules a false. answered_ keeps the two from both reporting. The back-key listener
 * lives only from onEnter to onExit.
 */
#include "world/system/alertPrompt/bindAccountAlertUI.h"

#include <utility>

#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/audio/AudioEngine.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/system/alertPrompt/alertPanel.h"
#include "world/utils/UIUtil.h"

NodePtr<bindAccountAlertUI> bindAccountAlertUI::create(const std::string& text,
                                                       std::function<void(bool)> callback) {
    NodePtr<bindAccountAlertUI> dialog = uiBase::create<bindAccountAlertUI>(g_name_json_100_BangDingTiShi);
    dialog->callback_ = std::move(callback);
    dialog->build(text);
    return dialog;
}

void bindAccountAlertUI::build(const std::string& text) {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);

    platform::ui::Widget* panel = seekWidgetByName("100BDTS_BeiJingpanel");
    setUpAlertPanel(panel, seekWidgetByName("100BDTS_HuangPaiimage"));

    auto* label = seekWidgetByName<platform::ui::TextBase>("100BDTS_WenZitext");
    label->setTextAreaSize({800, 600});
    label->setFontSize(60);
    label->setString(text);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("100BDTS_QueRentext"), 123);

    // Mind the names when rewiring: 100BDTS_QuXiaobutton answers true and 100BDTS_GuanBibutton
    // answers false.
    regEvent("100BDTS_QuXiaobutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { answer(true); }));
    regEvent("100BDTS_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { answer(false); }));
    UIUtil::registButtonMusic(this, "100BDTS_QuXiaobutton");
    UIUtil::registButtonMusic(this, "100BDTS_GuanBibutton");
}

void bindAccountAlertUI::onEnter() {
    // Swallows the back key: the dialog stays until a button is pressed.
    keyListener_ = platform::KeyListener::create();
    // Only the back key is stopped here; other keys pass on to the listeners after this one.
    keyListener_->onKeyReleased = [](platform::KeyCode key, platform::KeyEvent& event) {
        if (key == platform::KeyCode::Back) {
            event.stopPropagation();
        }
    };
    platform::Director::instance().input().addKeyListener(keyListener_, node());
    UIUtil::runMoveUpInAction(seekWidgetByName("100BDTS_BeiJingpanel"));
}

void bindAccountAlertUI::onExit() {
    if (keyListener_) {
        // Undoes the registration of onEnter, so a dialog that enters again has one listener, not
        // two.
        platform::Director::instance().input().removeListener(keyListener_.get());
        keyListener_ = nullptr;
    }
}

void bindAccountAlertUI::answer(bool confirmed) {
    // The callback may remove the dialog, for instance by showing the next alert; this keeps it
    // alive for the dtor below.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    // Set before the callback, so that a removal from inside it does not make onCleanup send a
    // false as well.
    answered_ = true;
    if (std::function<void(bool)> callback = std::move(callback_)) {
        callback(confirmed);
    }
    dtor();
}

void bindAccountAlertUI::onCleanup() {
    if (answered_) {
        return;
    }
    answered_ = true;
    if (std::function<void(bool)> callback = std::move(callback_)) {
        // Deferred, so the caller's code does not run in the middle of the dialog's removal; the
        // lambda owns the callback and needs no dialog.
        platform::Director::instance().scheduler().scheduleOnce(
            [callback = std::move(callback)](float) { callback(false); }, nullptr, 0);
    }
}

/*
 * Lays the console out on entry, wires its two buttons, and on confirm passes the field's text to
 * the subclass's runLine. The line goes over as typed, so checking it is up to runLine, and the
 * pop-up closes whatever comes of it. The opener is held only by a weak reference.
 */
#include "world/system/login/LoginSy/GmConsoleUI.h"

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/audio/AudioEngine.h"
#include "platform/ui/TextField.h"
#include "resList.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr const char* kField = "00ML_ShuRuWenZilabel";

}  // namespace

void GmConsoleUI::setOpener(platform::Node* opener) {
    parUI = platform::WeakRef<platform::Node>(opener);
}

void GmConsoleUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    platform::ui::Widget* panel = seekWidgetByName("00ML_BeiJingpanel");
    panel->setScale(uiFitRatio());
    panel->setAnchorPoint({0.5f, 0});
    // Over the visible part, whatever the design width of the screen below.
    coverVisible(this, panel);
    // Has to follow coverVisible, which also sets the panel's y to half the visible height. With
    // the anchor at (0.5, 0) the panel's bottom edge stands at 960.
    panel->setPositionY(1920.0f / 2);
    auto* field = seekWidgetByName<platform::ui::TextField>(kField);
    field->setMaxLengthEnabled(true);
    field->setMaxLength(kMaxLength);
    regEvent("00ML_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { dtor(); }));
    regEvent("00ML_QueDingbutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { confirm(); }));
    UIUtil::registButtonMusic(this, "00ML_GuanBibutton");
    UIUtil::registButtonMusic(this, "00ML_QueDingbutton");
    if (backCloses_) {
        UIUtil::registBackKeyListener(this);
    }
}

void GmConsoleUI::confirm() {
    // dtor closes the pop-up while this method is still running; the extra reference keeps the
    // widget alive until it returns.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    runLine(seekWidgetByName<platform::ui::TextField>(kField)->getString());
    dtor();
}

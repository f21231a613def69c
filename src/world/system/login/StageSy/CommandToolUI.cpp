#include "world/system/login/StageSy/CommandToolUI.h"

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/TextField.h"
#include "resList.h"
#include "world/system/MapHost.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"
#include "world/system/login/LoginSy/testDataHandler.h"
#include "world/utils/UIUtil.h"

namespace stageMap {

namespace {

constexpr const char* kField = "00ML_ShuRuWenZilabel";

}  // namespace

NodePtr<CommandToolUI> CommandToolUI::create(MapHost* map) {
    NodePtr<CommandToolUI> console = uiBase::create<CommandToolUI>(kLayout);
    if (map != nullptr) {
        console->parUI = platform::WeakRef<platform::Node>(map->mapScreen()->node());
    }
    return console;
}

void CommandToolUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    platform::ui::Widget* panel = seekWidgetByName("00ML_BeiJingpanel");
    panel->setScale(uiFitRatio());
    panel->setAnchorPoint({0.5f, 0});
    coverVisible(this, panel);
    panel->setPositionY(1920.0f / 2);
    auto* field = seekWidgetByName<platform::ui::TextField>(kField);
    field->setMaxLength(kMaxLength);
    regEvent("00ML_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { dtor(); }));
    regEvent("00ML_QueDingbutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { confirm(); }));
    UIUtil::registButtonMusic(this, "00ML_GuanBibutton");
    UIUtil::registButtonMusic(this, "00ML_QueDingbutton");
    UIUtil::registBackKeyListener(this);
}

void CommandToolUI::confirm() {
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    parseCommand(seekWidgetByName<platform::ui::TextField>(kField)->getString());
    dtor();
}

void CommandToolUI::parseCommand(const std::string& text) {
    const auto blank = text.find(' ');
    const std::string word = text.substr(0, blank);
    const std::string argument = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (word == "clear") {
        testDataHandler::connectGmInstruction("clear");
        platform::logLine(platform::LogLevel::Info, "gm: instruction clear sent");
        return;
    }
    if (word.empty() || argument.empty()) {
        return;
    }
    if (word == "money" || word == "mail" || word == "spirit") {
        testDataHandler::connectGmInstruction(text);
        platform::logf(platform::LogLevel::Info, "gm: instruction {} sent", word);
    }
}

}  // namespace stageMap

#include "world/system/login/LoginSy/CommandToolUI.h"

#include <charconv>
#include <optional>

#include "config/config.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/ui/TextField.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"
#include "world/system/login/LoginSy/testDataHandler.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr const char* kField = "00ML_ShuRuWenZilabel";

// The whole text as a number; none for anything else.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

NodePtr<CommandToolUI> CommandToolUI::create(uiBase* parent) {
    NodePtr<CommandToolUI> console = uiBase::create<CommandToolUI>(kLayout);
    if (parent != nullptr) {
        console->parUI = platform::WeakRef<platform::Node>(parent->node());
    }
    return console;
}

void CommandToolUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    platform::ui::Widget* panel = seekWidgetByName("00ML_BeiJingpanel");
    panel->setScale(uiFitRatio());
    panel->setAnchorPoint({0.5f, 0});
    // Over the visible part, whatever the design width of the screen below.
    coverVisible(this, panel);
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
}

void CommandToolUI::confirm() {
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    parseCommand(seekWidgetByName<platform::ui::TextField>(kField)->getString());
    dtor();
}

void CommandToolUI::parseCommand(const std::string& text) {
    if (const auto p = text.find('p'); p != std::string::npos) {
        const std::string address = text.substr(0, p);
        const std::string port = text.substr(p + 1);
        const std::optional<int> number = wholeNumber(port);
        // A port that is no number in range leaves the endpoint as it was.
        if (address.empty() || !number || *number <= 0 || *number > 65535) {
            return;
        }
        g_loginServerIp = address;
        g_loginServerPort = *number;
        platform::logLine(platform::LogLevel::Info, "gm: login server endpoint set");
        return;
    }
    const auto blank = text.find(' ');
    if (blank == std::string::npos) {
        return;
    }
    const std::string word = text.substr(0, blank);
    const std::string argument = text.substr(blank + 1);
    if (word.empty() || argument.empty() || word != "lv") {
        return;
    }
    // The level needs rows N and N + 1 of the stage table.
    const std::optional<int> level = wholeNumber(argument);
    if (!level || g_mdata_c_stage == nullptr || !g_mdata_c_stage->getById(*level) ||
        !g_mdata_c_stage->getById(*level + 1)) {
        return;
    }
    testDataHandler::changeUnlockStage(*level);
}

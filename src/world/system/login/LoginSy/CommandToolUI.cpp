/*
 * Turns one console line into either a login endpoint or a test stage level, and changes nothing
 * unless the line passes its checks. The `p` form is tried first and ends the parse whether it is
 * accepted or not, so the blank-separated form is reached only by lines without that letter. Both
 * forms read their number through the same strict helper.
 */
#include "world/system/login/LoginSy/CommandToolUI.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "config/config.h"
#include "config/gameConfig.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"
#include "world/system/login/LoginSy/testDataHandler.h"

namespace {

// The whole text as a number; none for anything else.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    // from_chars stops at the first character that doesn't fit, so `12x` yields 12 without an
    // error and only the end check rejects it. Empty text and a value too large for int come back
    // as errors.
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
        console->setOpener(parent->node());
    }
    return console;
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
    // For `lv 20` rows 20 and 21 must exist: LoginDataManager::sendTestStages takes the chapter
    // lock from row n + 1.
    if (!level || g_mdata_c_stage == nullptr || !g_mdata_c_stage->getById(*level) ||
        !g_mdata_c_stage->getById(*level + 1)) {
        return;
    }
    testDataHandler::changeUnlockStage(*level);
}

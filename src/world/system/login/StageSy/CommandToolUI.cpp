/*
 * Splits a console line into a word and an argument and passes the known words on as instructions.
 * The map's screen, when there is a map, is set as the opener.
 */
#include "world/system/login/StageSy/CommandToolUI.h"

#include "platform/base/Log.h"
#include "world/system/MapHost.h"
#include "world/system/login/LoginSy/testDataHandler.h"

namespace stageMap {

NodePtr<CommandToolUI> CommandToolUI::create(MapHost* map) {
    NodePtr<CommandToolUI> console = uiBase::create<CommandToolUI>(kLayout);
    if (map != nullptr) {
        console->setOpener(map->mapScreen()->node());
    }
    return console;
}

void CommandToolUI::parseCommand(const std::string& text) {
    // "money 500" splits at 5 into "money" and "500". A line that starts with a blank gives an
    // empty word and is dropped, as is "money " with nothing after the blank.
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

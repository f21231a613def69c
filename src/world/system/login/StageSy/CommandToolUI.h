#pragma once
// The map's GM console for testers, opened from the map's settings in GM builds only: the title's console
// screen, whose line is passed to the game server as a GM instruction for a few words. It lives in its
// own namespace, as the title's console has the same name.
#include <string>

#include "world/system/login/LoginSy/GmConsoleUI.h"

class MapHost;

namespace stageMap {

class CommandToolUI : public GmConsoleUI {
  public:
    // The back key closes the map's console.
    CommandToolUI() : GmConsoleUI(true) {}

    static NodePtr<CommandToolUI> create(MapHost* map);

    // Runs one line: "clear" (alone or with anything after a blank) sends "clear"; "money", "mail" or
    // "spirit", a blank and an argument send the whole line; anything else sends nothing.
    static void parseCommand(const std::string& text);

  private:
    void runLine(const std::string& text) override { parseCommand(text); }
};

}  // namespace stageMap

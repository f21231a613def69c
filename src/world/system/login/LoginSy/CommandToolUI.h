#pragma once
// The title's GM console: a one-line command pop-up for testers, opened from the settings pop-up in GM
// builds only. A line "<address>p<port>" points the next login at another login server; "lv N" sets a
// pending test stage level; anything else does nothing.
#include <string>

#include "world/system/login/LoginSy/GmConsoleUI.h"

class CommandToolUI : public GmConsoleUI {
  public:
    static NodePtr<CommandToolUI> create(uiBase* parent);

    // Runs one command line of the title side.
    static void parseCommand(const std::string& text);

  private:
    void runLine(const std::string& text) override { parseCommand(text); }
};

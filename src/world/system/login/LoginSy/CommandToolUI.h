#pragma once
// The title's GM console: a one-line command pop-up for testers, opened from the settings pop-up in GM
// builds only. A line "<address>p<port>" points the next login at another login server; "lv N" sets a
// pending test stage level; anything else does nothing.
#include <string>
#include <string_view>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Ref.h"

class CommandToolUI : public uiBase {
  public:
    // The characters the line takes.
    static constexpr int kMaxLength = 30;
    static constexpr std::string_view kLayout = "Login/00_MingLing.json";

    static NodePtr<CommandToolUI> create(uiBase* parent);

    void onEnter() override;
    // Runs one command line of the title side.
    static void parseCommand(const std::string& text);

  private:
    void confirm();

    platform::WeakRef<platform::Node> parUI;
};

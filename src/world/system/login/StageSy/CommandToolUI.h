#pragma once
// The map's GM console for testers, opened from the map's settings in GM builds only: the title's console
// screen, whose line is passed to the game server as a GM instruction for a few words. It lives in its
// own namespace, as the title's console has the same name.
#include <string>
#include <string_view>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Ref.h"

class MapHost;

namespace stageMap {

class CommandToolUI : public uiBase {
  public:
    static constexpr int kMaxLength = 30;
    static constexpr std::string_view kLayout = "Login/00_MingLing.json";

    static NodePtr<CommandToolUI> create(MapHost* map);

    void onEnter() override;
    // Runs one line: "clear" (alone or with anything after a blank) sends "clear"; "money", "mail" or
    // "spirit", a blank and an argument send the whole line; anything else sends nothing.
    static void parseCommand(const std::string& text);

  private:
    void confirm();

    platform::WeakRef<platform::Node> parUI;
};

}  // namespace stageMap

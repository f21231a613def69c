#pragma once
// The map menu: a fold-out over the map's menu button with settings, player info and exit. Each entry
// opens its pop-up over the map and closes the menu; the menu button, the area around the menu and the
// back key fold it in. However it closes, the map's menu button comes back.
#include "world/system/login/LoginSy/FoldOutMenu.h"

class MapHost;

class StageSetUI : public FoldOutMenu {
  public:
    static NodePtr<StageSetUI> create(MapHost* map);

    void onEnter() override;
    void _dtor() override;

    void foldIn() override;
    void openSettings();
    void openPlayerInfo();
    void openExit();

  private:
    void setEntriesVisible(bool visible);
    void layOutBase();
    void opened() override;
    // Adds `popup` to the map (tagged unless `tag` is 0) with the drop-in entrance and closes the menu.
    void openOverMap(const platform::RefPtr<platform::Node>& popup, int tag);
};

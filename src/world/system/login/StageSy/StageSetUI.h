#pragma once
// The map menu: a fold-out over the map's menu button with settings, player info and exit. Each entry
// opens its pop-up over the map and closes the menu; the menu button, the area around the menu and the
// back key fold it in. However it closes, the map's menu button comes back.
#include "framwork/mvc/uiBase.h"
#include "platform/base/Ref.h"

class MapHost;

class StageSetUI : public uiBase {
  public:
    // Seconds the fold-out takes to open and to close.
    static constexpr float kFoldSeconds = 0.1f;

    static NodePtr<StageSetUI> create(MapHost* map);

    void onEnter() override;
    void _dtor() override;

    // Folds the menu in, then closes it.
    void foldIn();
    void openSettings();
    void openPlayerInfo();
    void openExit();

    bool isOpen() const { return open_; }

  private:
    void setEntriesVisible(bool visible);
    void layOutBase();
    void opened();
    // Adds `popup` to the map (tagged unless `tag` is 0) with the drop-in entrance and closes the menu.
    void openOverMap(const platform::RefPtr<platform::Node>& popup, int tag);

    platform::WeakRef<platform::Node> parUI;
    bool open_ = false;
    bool closing_ = false;
};

#pragma once
// The start banner of a stage: one animated ribbon per banner kind (stage 1, then the four stage
// types). Built once and kept in preload_list_ui under "gmuiStartUI"; each battle refills it for its HUD,
// and at the end of its animation (plus 0.1 s) it leaves the HUD and opens the teaching panel or starts
// play (g_name_event_ui_startUIFinish, then a strong enable of the HUD).
#include "framwork/mvc/uiBase.h"

class GameMainUI;

class gmuiStartUI : public uiBase {
  public:
    static constexpr float kUnitTime = 0.07f;
    static constexpr float kAfterBanner = 0.1f;

    // A new banner (the loading screen's one-time build).
    static NodePtr<gmuiStartUI> create();
    // The banner of preload_list_ui, built there first when the loading screen has not.
    static gmuiStartUI* shared();
    // Hides every panel and starts the banner of the stage the figures hold over `hud`; returns itself
    // for the HUD to add.
    gmuiStartUI* preinit(GameMainUI* hud);
    // The banner kind of a stage: 0 for stage 1, else its type.
    static int bannerKind(int stageId, int stageType);
    int shownKind() const { return kind_; }

  private:
    void finish();

    platform::WeakRef<platform::ui::Widget> hud_;
    int kind_ = -1;
    bool teaching_ = false;
};

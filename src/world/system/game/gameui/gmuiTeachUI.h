#pragma once
// The teaching panel before the first shot of a stage whose row asks for it: the tutorial text, the
// element's animation, the hero and the start button. Start (the button, once the panel has zoomed in,
// or the back key at any time) strongly enables the HUD, removes the panel and starts play.
#include <string>

#include "framwork/mvc/uiBase.h"
#include "world/mdata/mdataManager.h"

class GameMainUI;

class gmuiTeachUI : public uiBase {
  public:
    static constexpr float kZoomSeconds = 0.25f;
    static constexpr float kZoomFrom = 0.2f;
    static constexpr int kStartCaption = 101;

    static NodePtr<gmuiTeachUI> create(GameMainUI* hud, const mdata::c_stage& row);
    // Whether the start button reacts yet (after the zoom).
    bool startReady() const { return startReady_; }
    void onExit() override;

  private:
    void build(const mdata::c_stage& row);
    void start();

    platform::WeakRef<platform::ui::Widget> hud_;
    std::string elementFile_;
    bool startReady_ = false;
    bool started_ = false;
};

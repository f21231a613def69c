#pragma once
// The full-screen frame that every battle result shows in: one vertical scroll view holding one result
// panel (the win panel for a win, the fail panel for a stage loss, the endless result panel for an
// endless loss). It sizes the scroll view to the screen while the panel opens and lets it scroll over
// the layout's content height once the panel asks (setSizeUI false).
#include <cstdint>
#include <functional>
#include <optional>

#include "framwork/mvc/uiBase.h"

class gmiResoutFrame : public uiBase {
  public:
    enum class Panel { Win, Fail, Endless };
    // Fills and returns the panel the frame hosts: the preloaded win or fail panel, or the endless
    // result panel (its bare layout until that panel is built). Tests may replace it.
    using PanelMaker =
        std::function<platform::RefPtr<platform::ui::Widget>(Panel kind, gmiResoutFrame& frame)>;

    static NodePtr<gmiResoutFrame> create(bool win, platform::ui::Widget* hud, int level,
                                          std::optional<int> stars = std::nullopt,
                                          std::optional<std::int64_t> score = std::nullopt);
    static PanelMaker& panelMaker();
    // A loss panel's way out once the curtain has closed: stops the frame `frame` (when it still stands)
    // and the running system, then runs the stage map, with (true, level, retryMode) for a retry.
    static void leaveForStageMap(platform::ui::Widget* frame, int level, std::optional<int> retryMode);

    void onEnter() override;
    void init() override;
    // false: scrolling over the layout's content height, bounce on; true changes nothing.
    void setSizeUI(bool status);

    bool resoutType = false;
    int cpLevel = 0;
    int starSum = 0;
    std::int64_t score = 0;
    float scroll_H = 0;
    platform::WeakRef<platform::ui::Widget> S_UI;
    uiBase* hosted() const { return dynamic_cast<uiBase*>(_resoultUI.get()); }
    Panel hostedKind() const { return kind_; }

  private:
    void showUI();

    platform::RefPtr<platform::ui::Widget> _resoultUI;
    Panel kind_ = Panel::Win;
};

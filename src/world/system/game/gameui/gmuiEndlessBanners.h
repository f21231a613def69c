#pragma once
// The two timeline banners of endless mode, added by the endless HUD: the start animation that opens a
// run and the banner that names the next endless stage. Each plays its one timeline, waits 0.1 s, hands
// control back through its callback and removes itself; neither takes input.
#include <functional>

#include "framwork/mvc/uiBase.h"

class endlessModeUI;

class gmuiEndlessStartUI : public uiBase {
  public:
    static constexpr float kAfterTimeline = 0.1f;
    static constexpr const char* kTimeline = "02_WuJinKaiShiDongHua_Animation";

    // At the end: ui_startUIFinish, a strong enable of the HUD, `callback`, removal, in this order.
    static NodePtr<gmuiEndlessStartUI> create(endlessModeUI* hud, std::function<void()> callback);
    void onExit() override;
    // The end of the timeline's wait (the tests call it to skip the animation).
    void finishNow();

  private:
    platform::WeakRef<platform::ui::Widget> hud_;
    std::function<void()> callback_;
};

class gmuiEndlessRestartUI : public uiBase {
  public:
    static constexpr float kAfterTimeline = 0.1f;
    static constexpr const char* kTimeline = "02_WuJinKaiShi_Animation";

    // Shows `level` and stands in the middle of the visible width; at the end: `callback`, removal and a
    // strong enable of the HUD, in this order.
    static NodePtr<gmuiEndlessRestartUI> create(endlessModeUI* hud, int level,
                                                std::function<void()> callback);
    // The banner's x shift: half the visible width's difference from the battle's 1440.
    static float shift();
    int level() const { return level_; }
    void onExit() override;
    // The end of the timeline's wait (the tests call it to skip the animation).
    void finishNow();

  private:
    platform::WeakRef<platform::ui::Widget> hud_;
    std::function<void()> callback_;
    int level_ = 0;
};

#pragma once
// The settings pop-up: music, sound effects and the energy-full reminder, each switched and stored at
// once (a box shows "off" as selected). In GM builds two changes of the effects box open the GM console
// of the side it was opened from.
#include "framwork/mvc/uiBase.h"
#include "platform/base/Ref.h"

class SettingUI : public uiBase {
  public:
    // Where the pop-up was opened from.
    static constexpr int kTitle = 0;
    static constexpr int kMap = 1;
    // Seconds between the second effects change and the console.
    static constexpr float kConsoleDelay = 0.15f;

    static NodePtr<SettingUI> create(uiBase* parent, int type);

    void onEnter() override;

    void switchMusic();
    void switchEffects();
    void switchReminder();
    // Sets the three boxes from the stored values.
    void showValues();

    int uiType = kTitle;
    int _gmCount = 0;

  private:
    void openConsole();

    platform::WeakRef<platform::Node> parUI;
};

#pragma once
// The newcomer task window: the list of the seven day rows, how many days have been claimed as six
// flower slots and a progress bar, and the final-gift box that opens the final-gift pop-up once all
// seven days are claimed. After each day claim a flower flies from the middle of the window into the
// next slot (into the gift box for the seventh day). The window is a child of the stage map screen and
// lets the map's next prompt show when it closes.
#include "framwork/mvc/uiBase.h"

class FreshmanTaskRewardUI;

class FreshmanTaskUI : public uiBase {
  public:
    static NodePtr<FreshmanTaskUI> create();

    void onEnter() override;
    void onExit() override;

    // Shows the state again, or closes the window once the task no longer runs.
    void refreshUI();
    // The flower flight after a day claim; it ends by refreshing the task data.
    void achieveSuccess();
    // The final-gift pop-up while it is open.
    FreshmanTaskRewardUI* rewardUI() const;
    bool flowerFlying() const { return flower_.get() != nullptr; }

    // The progress bar for `received` claimed days: one claimed day shows 0, seven show 100.
    static float progressPercent(int received);

    static constexpr int kDays = 7;
    static constexpr int kSlots = 6;

  private:
    void showState();
    void openGift();
    void endFlight();

    platform::WeakRef<platform::Node> rewardUI_;
    platform::WeakRef<platform::Node> flower_;
    platform::WeakRef<platform::Node> holder_;
    platform::WeakRef<platform::Node> shield_;
};

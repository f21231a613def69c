#pragma once
// The final gift of the newcomer task: a pop-up over the task window that pays the gift in two awards,
// one claim each. It shows the award due (the first, then the second), sends the claim through the task
// list's controller, plays the received effect when the reply comes, and closes once both are claimed
// or the task has ended. It has no close button and ignores the back key.
#include <string>

#include "framwork/mvc/uiBase.h"

class FreshmanTaskRewardUI : public uiBase {
  public:
    // Null when the gift has nothing due (no record, or both awards claimed).
    static NodePtr<FreshmanTaskRewardUI> create();

    void onExit() override;

    // The reply to a gift claim arrived and was counted: the effect, then the task data recomputed.
    void addAnimate();
    // On every refresh of the task data: closes once the task has ended, else shows the award due.
    void refreshUI();
    void claim();

    // The item and count the pop-up shows, for tests.
    int awardItem() const { return item_; }
    int awardCount() const { return count_; }

  private:
    // Shows the award due; closes and answers false when none is.
    bool show();

    int item_ = 0;
    int count_ = 0;
    std::string refreshHandle_;
};

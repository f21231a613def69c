#pragma once
// The activity window: a festival pop-up of the stage map with a heading and three activity entries, each
// a few lines and a button that shows the activity's whole description on the notice board in its
// festival look. Every text comes from the activity text table, so a new table changes the window.
#include <optional>
#include <string>

#include "framwork/mvc/uiBase.h"

// One entry of the activity window, number 1 to 3: rows 100 + k, 200 + k and 300 + k of the activity
// texts on its lines, row 400 + k its description.
class ActivityContentItem : public uiBase {
  public:
    static NodePtr<ActivityContentItem> create(int entry);

    // The show button: the description on a festival notice board over the running scene, when the
    // table has it; else nothing.
    void showDescription();

    int entry() const { return entry_; }

  private:
    int entry_ = 0;
};

class ActivityContentUI : public uiBase {
  public:
    // `map`, the screen that adds the window, is handed its next prompt when the window closes.
    static NodePtr<ActivityContentUI> create(uiBase* map = nullptr);

    void onEnter() override;
    void onExit() override;

    static constexpr int kEntries = 3;

  private:
    platform::WeakRef<platform::ui::Widget> map_;
    bool built_ = false;
};

namespace activityText {
// The text of an activity table row, when the table has it.
std::optional<std::string> row(int id);
}  // namespace activityText

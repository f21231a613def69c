#pragma once
// The newcomer task's intro on the stage map, shown once when the task has just started: a flower
// arrives with the squirrel and a line of text, a tap sends the flower off, and the task window opens
// over the map. Its steps are the guide state of the task's flags (2 arriving, 3 waiting for the tap, 4
// leaving, 5 gone, 6 the window opened); the map holds its newcomer-task button back until the flower
// has gone. The back key is taken and does nothing while it stands.
#include "framwork/mvc/uiBase.h"

class FreshmanGuideUI : public uiBase {
  public:
    // The intro over `map` (the window's parent to be); step 1 starts at once.
    static NodePtr<FreshmanGuideUI> create(uiBase* map);

    void onExit() override;

    // A tap on the root: only while the flower waits, the flower leaves.
    void tapped();

    static constexpr float kOpenDelay = 0.005f;

  private:
    void arrived();
    void left();
    void openWindow();

    platform::WeakRef<platform::Node> map_;
    platform::WeakRef<platform::Node> flower_;
    float d_ = 0;
};

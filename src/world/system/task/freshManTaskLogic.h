#pragma once
// The newcomer-task logic (g_gi.freshmanTaskLogic). Start-up shape.
class freshManTaskLogic {
  public:
    // The number of daily tasks; day 8 is the final gift.
    static constexpr int totalTask = 7;
};

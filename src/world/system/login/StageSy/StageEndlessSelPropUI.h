#pragma once
// The endless start panel: the best endless stage reached, the friends' weekly ranking, three endless
// props, and a start button while a ticket is left or a get-ticket button when none is. The ticket is
// spent by the endless battle itself, never here.
#include "world/system/login/StageSy/StagePropPanel.h"

class StageEndlessSelPropUI : public StagePropPanel {
  public:
    static constexpr std::array<std::int64_t, 3> kSlotRecords = {8, 9, 10};

    static NodePtr<StageEndlessSelPropUI> create(StageUI* map, stageScrollFrame* frame, int stage);

    // The endless start: the stage start's sequence on the endless row; the battle spends the ticket.
    static void startGaming();
    // Whether the player holds a ticket (owned or free).
    static bool hasTicket();

    StageEndlessSelPropUI() : StagePropPanel("02WJGK", {kSlotRecords.begin(), kSlotRecords.end()}) {}

    void onEnter() override;
    // Both the start and the get-ticket button.
    void btnStart();
    // Shows the start button with a ticket, the get-ticket button without.
    void showTicketButtons(bool ticket);

  private:
    // Adjusts the endless tutorial's saved state and runs its outside step when it is due.
    void guideCheck();

    bool opened_ = false;
};

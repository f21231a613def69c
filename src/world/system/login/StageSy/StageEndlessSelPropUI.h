#pragma once
// The endless start panel: the best endless stage reached, the friends' weekly ranking, three endless
// props, and a start button while a ticket is left or a get-ticket button when none is. The ticket is
// spent by the endless battle itself, never here.
#include <optional>

#include "platform/base/Geometry.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/login/StageSy/StagePropPanel.h"

class StageEndlessSelPropUI : public StagePropPanel, public EndlessGuidePanel {
  public:
    static constexpr std::array<std::int64_t, 3> kSlotRecords = {8, 9, 10};

    static NodePtr<StageEndlessSelPropUI> create(MapHost* map, stageScrollFrame* frame, int stage);

    // The endless start: the stage start's sequence on the endless stage; the battle spends the ticket.
    static void startGaming();
    // Whether the player holds a ticket (owned or free).
    static bool hasTicket();

    StageEndlessSelPropUI() : StagePropPanel("02WJGK", {kSlotRecords.begin(), kSlotRecords.end()}) {}

    void onEnter() override;
    // Leaving, the panel takes its tutorial step with it.
    void onExit() override;
    // Both the start and the get-ticket button.
    void btnStart() override;
    // Shows the start button with a ticket, the get-ticket button without.
    void showTicketButtons(bool ticket);
    // Chooses the prop of record `id` for the game as its slot's tap does, opening its slot when the stage
    // reached keeps it locked, but never unchooses it; nothing for a record without a slot here.
    void chooseProp(std::int64_t id) override;
    // The stage map screen the panel opened on, while it lives.
    platform::Node* mapNode() const override { return map_.get(); }
    uiBase& guideScreen() override { return *this; }
    std::optional<platform::Vec2> startButtonPos() const override { return _startButtonPosW; }
    std::optional<platform::Vec2> propPos() const override { return _propPosW; }

    // World positions of the Start button and of the second prop's background once the frame has slid the
    // panel in, taken and fitted when it opens; the endless tutorial points at them.
    std::optional<platform::Vec2> _startButtonPosW;
    std::optional<platform::Vec2> _propPosW;

  private:
    platform::Vec2 restingPosition(const char* name) const;
    // Adjusts the endless tutorial's saved state and runs its outside step when it is due.
    void guideCheck();
};

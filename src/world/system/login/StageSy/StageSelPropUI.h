#pragma once
// The stage start panel: the stage number, the goal of its type and the stars earned, the friends' best
// scores on the stage, and four pre-game props to switch on. Its start tests the energy: with energy it
// closes the frame, which then runs the start; without, the frame opens the energy offer and the chosen
// props are kept for the start that follows a purchase.
#include "world/system/login/StageSy/StagePropPanel.h"

class StageSelPropUI : public StagePropPanel {
  public:
    // The prop records of the four slots.
    static constexpr std::array<std::int64_t, 4> kSlotRecords = {1, 2, 7, 16};

    static NodePtr<StageSelPropUI> create(MapHost* map, stageScrollFrame* frame, int stage, int starSum);

    // Starts `stage` without a panel (stage 1): the energy test, then the start. `parent` is where the
    // energy offer opens when energy is short.
    static void startGameDirect(uiBase* parent, std::int64_t stage);
    // The start of `stage`: applies the chosen props, saves, leaves the map and runs the battle on that
    // stage. A start already on its way (a second click) does nothing more.
    static void startGaming(std::int64_t stage);
    // Whether a start is on its way to the battle.
    static bool starting();
    // Forgets a start that never reached the battle (a new map, tests).
    static void resetStarting();

    StageSelPropUI() : StagePropPanel("02KSGK", {kSlotRecords.begin(), kSlotRecords.end()}) {}

    void onEnter() override;
    // The start button.
    void btnStart();
    // The rows of the friends' ranking: offline the player's row alone.
    static std::vector<RankRow> offlineRows(int stage);

  private:
    // Once a day after a lost game on the highest stage: points at the lava ball or the ten more shots.
    void showPropHint();

    int starSum_ = 0;
};

#pragma once
// The exit dialog over a battle: go on, replay or give up. It holds the battle paused while it is shown;
// replay and give-up count the battle as lost, close its bookkeeping (task progress, stage log,
// achievements, or the endless records) and hand the player back to the stage map.
#include <cstdint>
#include <string>

#include "framwork/mvc/uiBase.h"

class gmuiExitUI : public uiBase {
  public:
    static constexpr int kPrompt = 202;         // c_languagetext
    static constexpr int kReplayCaption = 106;  // c_uitext
    static constexpr int kQuitCaption = 105;    // c_uitext
    static constexpr int kFailuresAchievement = 22;
    // The stage map's opening after a replay: the stage's start panel, or the endless entry.
    static constexpr int kReplayStageMode = 2;
    static constexpr int kReplayEndlessMode = 3;
    static constexpr const char* kLeftReason = "点击退出按钮";

    // The dialog over `hud` (the stage HUD or the endless HUD; the level 10001 means endless). The
    // creator adds it to the HUD, tagged GameMainUI::kExitDialogTag when the back key opened it.
    static NodePtr<gmuiExitUI> create(platform::ui::Widget* hud, int level);

    // The player's choices, as the buttons run them once the curtain has closed.
    void giveUp();
    void replay();

    // The endless records of a run left at `stageInPlay` with `score`: the run's figures, the best ever
    // and the day's best stored; online, the run's score reported.
    static void saveEndlessRecords(std::int64_t score, int stageInPlay);

    // The endless stage being played (from 1); the endless HUD sets it when it opens the dialog.
    void setEndlessStage(int stage) { endlessStage_ = stage; }
    int endlessStage() const { return endlessStage_; }
    int level() const { return level_; }
    void onEnter() override;
    void onExit() override;

  private:
    void build();
    // Task progress and the stage log (sent while the battle scene still listens).
    void closeStageBookkeeping();
    // Opens the stage map with the choice's arguments.
    static void toStageMap(bool replay, int level, int mode);
    void onChoice(void (gmuiExitUI::*choice)());

    platform::WeakRef<platform::ui::Widget> hud_;
    int level_ = 0;
    int endlessStage_ = 1;
    bool chosen_ = false;
};

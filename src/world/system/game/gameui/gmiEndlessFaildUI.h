#pragma once
// The result panel of an endless run, hosted by the result frame: it records the run (score and stages
// completed, with the best and today's best), reports it to the game server while online (offline the
// login reports today's bests later), shows this week's endless ranking among friends, hands out the
// first-play award when the server grants it, and leads back to the stage map, plainly or to the
// endless entry again. A video button restarts a run through the ad part.
#include <cstdint>
#include <string>
#include <vector>

#include "config/GameNumbers.h"
#include "framwork/mvc/uiBase.h"
#include "platform/scene/Node.h"
#include "world/utils/GameDataRows.h"

class gmiResoutFrame;

class gmiEndlessFaildUI : public uiBase {
  public:
    static constexpr int kReplayCaption = 106;  // c_uitext
    static constexpr int kVideoCaption = 145;   // c_uitext
    static constexpr int kTitleText = 540;      // c_uitext
    static constexpr int kScoreText = 541;      // c_uitext
    static constexpr int kStagesText = 542;     // c_uitext
    static constexpr int kBestText = 543;       // c_uitext
    static constexpr int kReplayEndlessMode = 3;
    static constexpr int kVideoSubId = 2;
    static constexpr const char* kFailReason = "球压线了";

    // Builds the panel in `frame` for the run that just ended: `score` and the endless stage in play
    // (`stageInPlay` - 1 stages completed) are recorded at once, before any reply.
    static NodePtr<gmiEndlessFaildUI> create(gmiResoutFrame* frame, int level, std::int64_t score,
                                             int stageInPlay);
    // The run's records: current score and stage count, the best and today's best raised and saved.
    static void recordRun(std::int64_t score, int stageInPlay);

    // The replies (each the delivery record of its frame).
    void scoreReply(const platform::Value& event);
    void rankReply(const platform::Value& event);
    void awardReply(const platform::Value& event);
    // Close (replay false) and play again, after the curtain.
    void leave(bool replay);

    const std::vector<RankRow>& rankList() const { return rankList_; }

    void onExit() override;

  private:
    void build(gmiResoutFrame* frame, int level, std::int64_t score, int stageInPlay);
    void upAdUi();
    // The title and the run's line (score, stages completed, best score) when the layout has them.
    void showRecords();
    void showRanking(const std::vector<RankRow>& rows);
    void onButton(bool replay);
    void removeListeners();

    platform::WeakRef<platform::ui::Widget> frame_;
    int level_ = StageId::Endless;
    bool leaving_ = false;
    bool rankPending_ = false;
    bool awardPending_ = false;
    std::vector<RankRow> rankList_;
};

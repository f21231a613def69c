#pragma once
// The win panel: shown in the result frame after a won stage. It plays an opening, pops the result in,
// counts the score up, drops the stars earned one after another (with the squirrel task's progress when
// one runs), moves the player's progress on (next stage, next chapter's countdown, the stage's squirrel
// task), reports the score, shows the friends' ranking of the stage and offers close and continue, which
// lead back to the stage map. Built once and kept in preload_list_ui under "gmiWin"; every win refills it
// with preinit and its exit resets it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framwork/components/EventRecord.h"
#include "framwork/mvc/uiBase.h"
#include "platform/input/EventListener.h"
#include "platform/scene/Node.h"
#include "world/system/game/gameui/gmiTaskSlots.h"
#include "world/utils/GameDataRows.h"

class gmiResoutFrame;

class WinUI : public uiBase {
  public:
    static constexpr const char* kPreloadKey = "gmiWin";
    static constexpr int kContinueCaption = 104;  // c_uitext
    static constexpr int kTitleText = 156;        // c_uitext: on the openings' and both variants' ribbons
    static constexpr float kOpeningUnitTime = 0.07f;
    static constexpr float kCountUpSeconds = 2.0f;
    static constexpr float kStarSparkleScale = 0.6f;
    // The stage map's follow-up after a win: the next stage or the chapter unlock.
    static constexpr int kStageMapMode = 1;

    // The panel built from its layout, its armature files loaded and its buttons wired.
    static NodePtr<WinUI> create();
    // The panel of preload_list_ui, built there first when the preloader has not.
    static WinUI* shared();

    // Fills the panel for one win and starts its opening; returns it for the frame to host.
    WinUI* preinit(platform::ui::Widget* hud, gmiResoutFrame* frame, int stars, std::int64_t score,
                   int level);

    // The squirrel task variant shows while the current task is active, unfinished and has more than
    // 3 seconds left.
    static bool isTasking();
    // The progress after a won stage, on the records: the next stage reached (and selected), the next
    // chapter's unlock countdown at a chapter's last stage, the stage's squirrel task handed out; all
    // saved, and reported while online. True when the stage won is the game's last stage.
    static bool updateStageInfo();
    // Hands out the squirrel task of the highest stage reached, once per task id.
    static void taskEvent();
    // The replay flag of the continue button, from the records as updateStageInfo left them.
    static bool continueReplayFlag(bool lastStageCleared);

    // Plain variant "02SL", squirrel task variant "02RWCG".
    std::string variantName(std::string_view plain, std::string_view task) const;
    bool isShowTaskUI = false;
    bool isfinished = false;
    bool isTouch = false;
    bool AddScore = false;
    std::int64_t NumScore = 0;
    std::int64_t scoreSum = 0;
    bool isGoStage = false;
    int starsLanded() const { return starsLanded_; }
    // The launcher's shots left when the win volley began, read from the battle as the panel fills;
    // kNoShotsCount when no battle runs (no last-shot share then).
    static constexpr int kNoShotsCount = -1;
    int winLeftBullet = kNoShotsCount;

    // The ranking shown now: the own row at the end of the pop-in, then the friends' rows merged in.
    const std::vector<RankRow>& rankList() const { return rankList_; }
    // The score report's reply: its version is kept and, for the player's own role, the ranking asked
    // for. Only the reply to this showing's report counts.
    void SetStageScore_R_CallBack(const platform::Value& event);
    // The ranking's reply: the friends' rows merged with the player's (resultRank::winRows). Only the
    // reply to this showing's query counts.
    void GetStageScoreRank_New_Win_R_CallBack(const platform::Value& event);

    void onEnter() override;
    void onExit() override;

  private:
    void build();
    void init();
    void showUI();
    void showUIType();
    void openUIAniamte();
    void StarDeme(int k);
    void showButtons();
    void updateProgress(float dt);
    void leave(bool viaContinue);
    void addArmature(platform::Node* parent, platform::Vec2 at, const char* armature, const char* movement,
                     float scale);
    void armBackKey();
    // This showing's listeners: the two replies and the share card's close.
    void initData();
    // The own row shown at once, and the score reported while online.
    void setServerStageScoreInfo();
    // The ranking asked for while online; offline the list stays as it is.
    void getServerRankInfo();
    void showRankReferst(const std::vector<RankRow>& rows);
    static int launcherShotsLeft();
    // Hands the ranking after the stage (none offline) to the share offers and asks for a card, once a
    // showing.
    void offerShare(std::optional<std::vector<RankRow>> ranking);
    void listenReply(std::string_view key, EventListener handler);
    void removeListeners();

    platform::WeakRef<platform::ui::Widget> _par_UI;
    platform::WeakRef<platform::ui::Widget> _ssfPar_UI;
    int _starNum = 0;
    int _cpLevel = 0;
    int starsLanded_ = 0;
    float timeScore = 0;
    float countCarry_ = 0;
    taskslots::ProgressCountUp progress_{"02RWCG_",
                                         {"JinDuXianShi01text", "JinDuXianShi03text", "JinDuTiaobar"}};
    bool leaving_ = false;
    std::vector<platform::WeakRef<platform::Node>> _aniviews;
    std::vector<RankRow> rankList_;
    bool scoreReportPending_ = false;
    bool rankQueryPending_ = false;
    bool shareChecked_ = false;
    platform::RefPtr<platform::KeyListener> backKey_;
    platform::ScheduleId update_{};
};

#pragma once
// The endless-mode HUD: the stage HUD's board panel, launcher places, aiming, swap, pause and back key on
// the endless layout, with what endless play adds: one ticket spent when it is built, the running score,
// the endless stage in play, the next friend to beat with the score still missing, the three endless
// props (rebound, time stop, meteor shower) kept banned through a bonus stage, the start and stage
// banners, and at a loss the revive offer (first five losses of a run) or the endless result.
#include <cstdint>
#include <functional>
#include <vector>

#include "config/GameNumbers.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/utils/GameDataRows.h"

class endlessModeUI : public GameMainUI {
  public:
    // Losses of one run that still offer a revive; the next one goes to the result.
    static constexpr int kRevivableLosses = 5;
    static constexpr int kFirstProp = PropId::Rebind;
    static constexpr int kStartBannerZOrder = 1000;
    static constexpr int kStageBannerZOrder = 200;
    static constexpr float kFriendIconScale = 0.7f;

    // Builds the HUD on the endless layout: spends a ticket unless the figures mark a free play, reads
    // the friend ranking (GAME_DATA_INFO.endlessFriendRank_t), fills the prop slots and wires the controls
    // (not strongly disabled: the start banner does that).
    static NodePtr<endlessModeUI> create();

    // Spends one ticket, a free one before a bought one, and saves both counts. When none is left it
    // announces it (ticketStatus false), starts the refill countdown at serverTimeCount, saves it and,
    // while connected, reports it to the game server.
    static void updateTicket();

    // ---- What the endless scene calls ----

    // Start of the run: with the start banner, a strong disable and the banner, whose end sends
    // ui_startUIFinish, enables the HUD and calls `sceneStart`; without it, all three at once.
    void startMode(std::function<void()> sceneStart);
    // The banner of the endless stage `level` about to start; at its end it calls `callback`, closes and
    // enables the HUD.
    void restartMode(int level, std::function<void()> callback);
    // The scene says a bonus stage runs (true) or has ended (false). While it runs an enable leaves the
    // prop slots banned.
    void setBonusStage(bool running) { bonusStage_ = running; }
    bool bonusStage() const { return bonusStage_; }
    // End of the run's current life: a loss opens the revive offer (fail count of the figures 1 to 5,
    // the scene raising it first) or the result frame with the endless result panel; a win does nothing.
    void resultCallBack(bool win) override;
    void enableAllButton(bool weak = false) override;
    // The endless HUD has no goal icon.
    platform::Vec2 getTargetPos() const override;
    platform::Vec2 getMovesDisplayPos() const override;

    // ---- Figures (the screens and the tests read them) ----

    // The endless stage in play as the scene last announced it (ui_show_stage); 1 before the first.
    int stageInPlay() const { return stage_; }
    // The row the friend panel points at for a score: the next friend to beat or, once every row is
    // passed, the player's own row. Moves only up the ranking.
    const RankRow& getPrevRank(std::int64_t score);
    // 0 once the player stands first (or without a ranking).
    int curRankIndex() const { return curRank; }
    // The score label, the friend panel and the new-record mark follow the figures' score; run once a
    // frame while a score change waits.
    void update(float dt);

    endlessModeUI();
    ~endlessModeUI() override;
    void onEnter() override;
    void onExit() override;

  private:
    void build();
    void setUpFriendPanel();
    void setUpPropSlots();
    void showFriend(const RankRow& row, std::int64_t missing);

    std::vector<RankRow> ELRank;
    int curRank = 0;
    std::int64_t ElRankScore = 0;
    RankRow myElRank;
    bool _hasScoreChanged = false;
    bool bonusStage_ = false;
    int stage_ = 1;
    platform::ScheduleId update_{};
};

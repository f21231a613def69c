#pragma once
// The battle scene of endless mode: an unending run of stages, each a layout of the stage's band hung above
// the playfield and slid down towards the launcher every frame, faster from stage to stage. A row-state
// machine on the rows shown drives the speed, the death-line warning, the last-chance hold and the fail;
// the goal of a stage is its chain of boss pieces, and every second stage is followed by a timed bonus
// stage. The endless props hold, push back or clear the scrolling board through the operations here.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Armature.h"
#include "platform/audio/AudioBackend.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/effect/DeadlineEffect.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/scene/BattleScene.h"

class EndlessProps;

// What the endless scene asks of its HUD. The scene owns the figures; the HUD shows them. Every member may
// be left unset: the scene then goes on at once (headless runs, tests).
struct EndlessHud {
    // The start banner; `started` is called when it ends (after g_name_event_ui_startUIFinish).
    std::function<void(std::function<void()> started)> startMode;
    // The banner of the coming stage number; `done` is called when it ends.
    std::function<void(int stage, std::function<void()> done)> restartMode;
    // A revive has been bought: the HUD takes the battle up again.
    std::function<void()> continueMode;
    // The HUD buttons: disableAllButton (strong) and enableAllButton.
    std::function<void(bool enabled)> setButtonsEnabled;
    // The in-battle tutorials: the prop tutorial on first reaching STOP, the bonus tutorial on the first
    // bonus stage (which then runs the row check itself). Each pauses the scene and resumes it when closed.
    // The scene sets both to the tutorial's steps, which show nothing without the endless HUD.
    std::function<void()> propGuide;
    std::function<void()> bonusGuide;
    // A bonus stage runs (true) or has ended (false): the HUD keeps the props banned meanwhile.
    std::function<void(bool running)> bonusStage;
    // The bonus stage's seconds left, every bonus frame.
    std::function<void(float secondsLeft)> showBonusTime;
};

class EndlessModeScene : public BattleScene {
  public:
    enum class RowState {
        EMPTY = 0,
        SAFE = 1,
        WARN = 2,
        DANGER = 3,
        STOP = 4,
        DEATH = 5,
        GO_DIE = 6,
        IMPACT = 7
    };

    // Rows shown when the first stage starts, and when a later stage starts (wholly above the top limit).
    static constexpr double startMargin = 6.5;
    static constexpr double restartMargin = -1;
    // A bonus stage follows every stage whose number is a multiple of this.
    static constexpr int BonusStage = 2;
    // Seconds of a bonus stage.
    static constexpr float timeLimit = 15;
    // Growth of the scroll speed per stage, and the speed before the first growth (pixels per second).
    static constexpr double grownSpeed = 1.1;
    static constexpr double kBaseSpeed = 0.4 * 95;
    // Lower row limits of the states EMPTY to GO_DIE, and of IMPACT (the impact prop's clearing row).
    static constexpr std::array<double, 8> DiffRowLimit{3.5, 6.5, 8.5, 10.5, 12, 12.5, 12.5, 6.0};
    static constexpr std::array<double, 8> SpeedTable{6, 1, 1, 0.5, 0.25, 0.25, 0, 20};
    // Top limit of the playfield in the board panel.
    static constexpr double kTopLimit = 1750;
    // The time stop and the last-chance hold, in seconds of running scroll time.
    static constexpr float kPauseBallTime = 7;
    static constexpr float kStopStateTime = 2;
    // The wait between a stage's clear and the stage-change animations; before a bonus stage's load.
    static constexpr float kNextStageDelay = 2;
    static constexpr float kBonusDelay = 3;
    // A boss piece wakes this long after the stage start or after the piece below it was finished.
    static constexpr float kWakeDelay = 1.5f;
    // Shots are unlimited.
    static constexpr int kEndlessMoves = 99999999;
    // Bonus layouts are placed this many rows per frame.
    static constexpr int kBonusRowsPerFrame = 3;
    // The revive shows this many rows, after a move of 2 s and a wait of 0.5 s.
    static constexpr double kReviveRows = 4;
    static constexpr float kReviveMove = 2;
    static constexpr float kReviveWait = 0.5f;
    // A failed run can be revived this many times.
    static constexpr int kMaxRevives = 5;
    static constexpr int kBonusBandFirst = 101;
    static constexpr int kBonusBandLast = 103;
    static constexpr const char* kStageArmature = "Mode_Endless_Ani";
    // The board's row pitch, and the running game's figures (null outside a game): for the scene and its
    // props alike.
    static double pitch();
    static GameData* figures();

    static platform::RefPtr<EndlessModeScene> create(int stageId, MapData* mapData = nullptr);
    explicit EndlessModeScene(int stageId, MapData* mapData = nullptr);
    ~EndlessModeScene() override;

    // ---- The figures of the rules (pure) ----

    // The state of `d` rows shown: the first state whose lower limit of the next state is above d.
    static RowState rowStateFor(double d);
    static double speedFactor(RowState state) { return SpeedTable[static_cast<std::size_t>(state)]; }
    // Pixels per second of stage s in a state of factor 1.
    static double baseMapSpeed(int stage);
    // The c_endless row of stage s: 1 to 10 in turn.
    static int bandOf(int stage) { return (stage - 1) % 10 + 1; }
    // "Endless_03_07", "Relaxed_102_05".
    static std::string layoutName(int band, int number);
    static std::string bonusLayoutName(int band, int number);
    static const char* rowStateName(RowState state);

    // ---- The run ----

    EndlessHud hud;
    int getStage() const { return _stage; }
    void setStage(int stage) { _stage = stage; }
    // The next stage's number and band row.
    void getNextStage();
    // Loads the next stage's layout: the old board's views go, a layout of the band is drawn, only its ten
    // lowest rows show, the boss pieces are listed and set up. False (logged) when no layout of the band
    // loads.
    bool readMap();
    // Stage start: the stage banner event, unlimited moves, props allowed, the stage's speed; the first
    // stage starts the pre-game prop openings, a later one is placed above the top limit.
    void startMode(bool isFirst);
    // The stage's goal piece is gone: the records, then a bonus stage (even stages) or the next stage.
    void StageSuccess();
    void StartNextStage();

    // ---- Scroll ----

    // The board so that `rows` rows show (the first stage: 6.5; a later one: −1).
    void placeBoard(double rows);
    // One scroll step of dt seconds: the state's speed, held by a time stop or the last-chance hold.
    void moveMap(float dt);
    // One run of the row-state machine (also called by the impact prop when it ends).
    void checkRowState();
    // Reveals the rows that have scrolled to within a row pitch of the top limit.
    void updateBubbleVisible();
    // The rows shown d.
    double getDiffRow() const;
    // The board's downward move since the last call, when it is more than 4 pixels (else 0).
    float getMapMoveY() override;
    // Trims the board; a call with 10 also moves the rows-shown measure; the goal test. In a bonus stage:
    // the base row check while it runs, and its end when the board is empty.
    void checkTotalRow(int code) override;
    // The scroll hold counter of the props and effects; extra resumes are harmless.
    void stopMoving();
    void resumeMoving();
    bool scrollHeld() const { return _stopMoving.has_value(); }
    // Moves the board so that `row` rows show (buttons, shooting and scroll held meanwhile), waits, gives
    // them back and calls `callback`.
    void moveMapToDisplayRow(double row, float delaytime = 0.5f, float movetime = 2,
                             std::function<void()> callback = {});
    // The time stop: the scroll stands for 7 s of running scroll time; a second one restarts the count.
    void useAPauseBubble();

    // ---- Bonus stages ----

    void enterBonusStage();
    // true: sets the load up; false: places the next rows (once per frame).
    void readBonusMap(bool state);
    void realStartBonus();
    void bonusStageFinish();

    // ---- Goal pieces ----

    void createMorgana(Morgana& boss);
    void createNextMorgana(const platform::Value& event);
    void moveAni(std::optional<platform::Vec2> startpos, bool isFirst);
    void glassBreakAni(platform::Vec2 startpos, const Morgana& finished);

    // ---- Fail, revive, records ----

    // GO_DIE: the shield saves the run once; else the fail, shown when nothing falls any more.
    void setIsFail() override;
    void failEffect() override;
    // The revive bought after a fail: the board back to 4 rows shown, play again 2.5 s later. Bought
    // while a screen holds the battle (the purchase result), the board waits for the last one to close.
    void continueGame(int moves) override;
    // The records of a cleared stage s: the run's score and stage, the bests and today's bests.
    static void saveStageRecords(std::int64_t score, int stage);
    // Endless mode is never won; a win report is a programming fault.
    void setIsWin(bool win, bool allFallen) override;

    // ---- Base hooks ----

    void onBoardPlaced() override;
    void initBullet() override;
    void bulletInitOver() override;
    void firstMoveDone() override;
    void afterBattleUpdate(float dt) override;
    void listenOwnEvents() override;
    void onExit() override;
    void pauseBattle() override;
    void resumeBattle() override;
    bool startPropOpening(int propId) override;
    void useEndlessProp(int propId) override;
    // A prop's opening holds the HUD's buttons (through the HUD), the shooting and the scroll, each with its
    // own count, or gives them back.
    void holdForOpening(bool held) override;

    // Enables or disables the HUD buttons (through the HUD; counted for the tests).
    void setButtonsEnabled(bool enabled);
    void setShootEnabled(bool enabled);
    EndlessProps& props() { return *props_; }

    // ---- Fields ----

    int _stage = 0;
    std::optional<mdata::c_endless> _stageData;
    std::string _layoutName;
    int _max_row = 0;
    int _min_row = 0;
    int _total_row = 0;
    int _visibleLimitRow = 0;
    RowState _rowState = RowState::SAFE;
    double _baseMapSpeed = kBaseSpeed;
    bool _gameRunning = false;
    std::optional<int> _stopMoving;
    bool _usePauseBall = false;
    float _pauseTimer = 0;
    platform::audio::EffectHandle _pausePropAudio = 0;
    bool _stopState = false;
    float _stopStateTime = 0;
    std::optional<float> _lastMapPosY;
    platform::RefPtr<platform::Armature> _stageAni;
    bool _isBonusStage = false;
    float _bonusTimeCount = 0;
    bool _loadingBonusMap = false;
    int _loadingBonusMapRow = 1;
    int _loadingBonusMapInterval = kBonusRowsPerFrame;
    std::unique_ptr<MapData::MapInfoReader> _readerCoroutine;
    platform::RefPtr<platform::Armature> _bonusTimeAni;
    // The boss pieces of the loaded layout in reading order, with their cells; the one in play is the last.
    struct Piece {
        platform::WeakRef<Morgana> boss;
        MapPos cell;
    };
    std::vector<Piece> _morgana;
    platform::WeakRef<Morgana> _currentMorgana;
    std::vector<platform::RefPtr<Bubble>> _midbubble;
    std::vector<platform::RefPtr<Bubble>> _maxbubble;
    // The death-line effect last asked for (0 hidden, 1 danger, 2 stop, 3 death).
    int deadlineEffect = 0;
    // The death line of this scene, made when it enters.
    const DeadlineEffectModule& deathLine() const { return deathLine_; }
    // The bonus prop bullet of the bonus stage in play (0: normal bullets).
    int bonusBulletId = 0;
    // Raised by every layout load, so a wake-up timed for an earlier layout does nothing.
    int layoutGeneration = 0;
    int buttonsDisabled = 0;

  private:
    void placeBubble(const platform::RefPtr<Bubble>& bubble, bool hidden);
    void setUpPieces();
    void removeBoardViews();
    // Takes the last layout off before the next one loads: its views, the board's cells, the bosses and
    // the relation lists, and raises layoutGeneration.
    void clearLayout(MapData& board);
    void deadline(int effect);
    void startNextStageNow();
    void startReviveMove();
    platform::Vec2 designCentre() const;

    std::unique_ptr<EndlessProps> props_;
    bool started_ = false;
    bool firstMoveDone_ = false;
    bool betweenPieces_ = false;
    // A revive whose board move waits for the battle's pause to end.
    bool reviveMoveDue_ = false;
    // The stage change waits for both its animation and the HUD's banner.
    int nextStageWaits_ = 0;
    DeadlineEffectModule deathLine_;
};

#pragma once
// The battle scene: it owns the battle it shows and steps it every frame, and holds the layers that
// bubbles, bullets and effects are shown on, the cell positions of the board and the steps of the start
// sequence and the outcome; it shows the battle's state (the stage's type and id, its start's progress, won,
// failed, paused, the outcome's steps, the stage log record). It runs headless: the HUD is a bare node that
// carries the turn driver's timed actions until the battle HUD exists, and the mode scenes of the stage types
// derive from it.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/base/Geometry.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "world/atom/Atom.h"
#include "world/system/game/logic/BattleState.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/BubblePosLogic.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/logic/Subline.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/rules/BattleHost.h"
#include "world/utils/GameDataRows.h"

class Bullet;
class BattleHud;
class SceneLesson;

class CharacterAnimateModule;
class ComboHitPotAnimate;
class ComboTextAnimate;
class ComboWordAnimate;
class MapData;
class PetAnimateModule;
namespace platform {
class PhysicsWorld;
}
namespace mdata {
class c_stage;
}

class BattleScene : public BattleHost, public AtomDisplay {
  public:
    // The board panel of the HUD spans the design width up to the top limit of the playfield; the board
    // layer's origin lies on the centre line of row 1, half a drawn bubble below the panel's top.
    static constexpr float kBoardPanelWidth = 1080;
    static constexpr float kBoardPanelTop = 1750;
    static constexpr float kBoardLayerDrop = 47.5f;
    // Centre of the release wheel in the board layer.
    static constexpr platform::Vec2 kWheelCentre{540, 1300};
    // Depths in the board panel.
    static constexpr int kBulletLayerZ = 9;
    static constexpr int kMapLayerZ = 10;
    static constexpr int kFireLayerZ = 11;
    static constexpr int kDisplayLayerZ = 12;
    // Board scrolling: the wait before a scroll starts and its length.
    static constexpr float kScrollDelay = 0.5f;
    static constexpr float kScrollDuration = 0.9f;
    // Row-check codes of the end of a pause and of the check asked for by g_name_event_ui_checktotalrow,
    // which has none.
    static constexpr int kRowCheckResume = 2;
    static constexpr int kRowCheckNone = -1;
    // The pot values stand this far above a pot's centre.
    static constexpr float kPotTextAbove = 150;

    // Start sequence: the wait after the opening scroll (or after entry when the board does not scroll)
    // before the HUD starts, and the scroll's length per row at the opening.
    static constexpr float kFirstMoveWait = 0.6f;
    static constexpr float kOpeningRowSeconds = 0.1f;
    // The stages whose first bullets bring the HUD's teaching hand.
    static constexpr int kTeachStages[] = {1, 24};
    // Outcome: the wait between the start of the success sequence and the win result, and the depth of
    // the top-clear flash on the board layer.
    static constexpr float kSuccessWait = 0.8f;
    static constexpr int kTopClearZ = 100000;
    static constexpr const char* kTopClearArmature = "Mode_Common_Animation";
    static constexpr const char* kTopClearFile = "Battle/Animation/Mode_Common_Animation.ExportJson";

    // A scene of the stage type (1 to 5) and stage id (0 in endless mode) over a board store; the scene
    // keeps a weak handle to the board and does without it once it is gone. The layers exist at once; the
    // scene's listeners are registered when it enters the director (run it and step one frame).
    static platform::RefPtr<BattleScene> create(int stageType, int stageId, MapData* mapData = nullptr);
    BattleScene(int stageType, int stageId, MapData* mapData = nullptr);
    ~BattleScene() override;

    // ---- The battle ----

    // Builds the battle of the stage row into this scene, which owns it from now on: it steps it each
    // frame once the scene has entered, and closes it at exit. False (and the error) when the stage's
    // layout does not load.
    bool openBattle(const mdata::c_stage& row, const Battle::Setup& setup, std::string& error);
    // The battle shown here (owned, or one standing alone that put itself here); null once it is gone.
    Battle* battle() const { return battleLink_.lock().get(); }
    // The battle's aiming line while the player aims; null otherwise.
    Subline* aimingLine() const;
    // The stage type's music, looping (from the build and again at a revive).
    void playBackgroundMusic();
    // Called by the battle as it is built into the scene: its board, a weak handle to it, and its state,
    // which takes over what the scene kept so far and is what the scene shows from now on.
    void bindBattle(MapData* board, std::weak_ptr<Battle> battle, BattleState& battleState) override;
    // Called by the battle as it closes: the scene keeps a copy of its last state and shows that.
    void keepState(const BattleState& battleState) override;
    // The battle's state as shown here: the bound battle's own, else the scene's (a bare scene's from its
    // making, or the last battle's, kept when it closed).
    BattleState& state() { return *state_; }
    const BattleState& state() const { return *state_; }
    // The owned battle's frame (priority 1, from entry): the per-frame work of the battle.
    void update(float dt) override;

    // ---- Showing objects and effects ----

    // Adds the object's view to the layer its name picks: "bubble" to the board layer (the wheel in the
    // release type), "bullet" to the bullet layer (a fire ball, type 22, to the fire layer, except in the
    // release type), "spider" to the bullet layer. The caller places the view.
    void display(Atom& object, platform::Vec2 pos) override;
    // The same for a bubble view, which always goes to the board layer (the wheel in the release type).
    void displayBubbleView(const platform::RefPtr<platform::Node>& view) override;
    // Handler of g_name_event_ui_addSceneEffect {node, zOrder, layerId}: adds the node to the layer of
    // that SceneLayerID (SCENE: the scene itself, above the HUD) at the z-order. An unknown layer id or a
    // missing node is ignored.
    void addEffect(const platform::Value& event);
    // The node of a SceneLayerID, null for an unknown id.
    platform::Node* getLayer(int layerId) const;
    // Handler of g_name_event_scene_batfly {srcPos, dstPos} (board-layer points), sent when a bat leaves the
    // board empty-handed (at a won stage, or when it finds no cell): a node named kBatFlyName at srcPos on
    // the board layer (depth 10000) carries the bat's armature playing its empty flight, follows a cubic
    // Bezier curve to dstPos over 2 to 3 s, then goes with its armature. Without srcPos nothing flies.
    void BatFly(const platform::Value& event);
    static constexpr const char* kBatFlyName = "batFly";
    static constexpr int kBatFlyZ = 10000;
    static constexpr const char* kBatArmature = "02_bat_Animation";
    static constexpr const char* kBatFlyMovement = "02_BatFly_Empty_Animation";
    // The empty bats that flew off in this scene.
    int batFlights = 0;

    // ---- Board ----

    MapData* getMapData() const override { return mapData_.get(); }
    // Sets the cell positions up for the board as loaded: the hanging board's formula, or, in the release
    // type, the cells around the centre cell ((rows + 1) / 2, (columns + 1) / 2) of the wheel.
    void initPosLogic() override;
    // The centre of a cell in the board layer (on the wheel node in the release type).
    platform::Vec2 getBubblePositionAt(int row, int col) const override;
    // The cell under a world point (converted into the board layer, or into the wheel node); no
    // legality test.
    MapPos getMapPosAt(platform::Vec2 worldPoint) const override;
    // 0, or the wheel's rotation in degrees (clockwise positive) in the release type.
    float getMapViewRotation() const override;
    // Trims the board and keeps its lowest occupied row in the window by scrolling the board layer (after
    // 0.5 s, over 0.9 s); nothing while paused and nothing in the release type.
    void checkTotalRow(int code) override;
    // Handler of g_name_event_ui_checktotalrow, sent by the effects that changed the board outside a
    // shot: has the triggers of the battle shown here (if any) clear their pending state, then checks the
    // rows without a code.
    void moveTotalRow(const platform::Value& event);

    // ---- The battle's bubble hooks ----

    // The hooks that the bubbles born in this scene call; the battle owns them, the scene only looks.
    void setBubbleHooks(std::weak_ptr<const Bubble::Hooks> hooks) override {
        bubbleHooks_ = std::move(hooks);
    }
    std::shared_ptr<const Bubble::Hooks> bubbleHooks() const override { return bubbleHooks_.lock(); }

    // ---- The rest of what the battle's rules ask (see BattleView) ----

    int stageType() const override { return state_->cs_type; }
    int stageId() const override { return state_->cs_level; }
    bool isWon() const override { return state_->won; }
    bool isFailed() const override { return state_->failed; }
    bool bonusGameRunning() const override { return state_->bonusGameRunning; }
    bool boardMoving() const override { return _view_moving; }
    platform::Node* hudLayer() const override { return _view.get(); }
    platform::Node* boardPanel() const override { return _boardPanel.get(); }
    platform::Node* boardLayer() const override { return _mapView.get(); }
    platform::Node* wheelLayer() const override { return _boxView.get(); }
    platform::Node* bulletLayer() const override { return _bulletView.get(); }
    platform::Value& battleStatistics() override { return state_->stageLog; }
    int givenBalls(int id) const override;
    void spendGivenBall(int id) override;
    AtomDisplay& atomDisplay() override { return *this; }

    // ---- Outcome, props and pause ----

    // Win state; the first argument true declares the win, the second says whether every bubble has
    // fallen already: every HUD button is disabled (strongly, so the HUD's own enables around an aim do not
    // give them back). Later calls change nothing more.
    void setIsWin(bool win, bool allFallen) override;
    // Fail state, once per battle: the HUD's pause button is disabled.
    void setIsFail() override;
    // The board's downward move since the last frame (0 or less) for which the hit test corrects the
    // flying bullets: 0 here, the scrolling board's move in endless mode.
    float getMapMoveY() override { return 0; }
    // Sends the stage log record of the finished battle: over the game-server link when it is up, else
    // kept in the save to go after the next login. `isClosed` (the player left) first takes the moves
    // left. Returns the log as sent or kept. Also the handler of g_name_event_scene_sendLogsvrStageLogInfo
    // {isWin, isClosed}.
    StageLog sendLogsvrStageLogInfo(bool isWin, bool isClosed);
    // Handler of g_name_event_scene_updateLogsvrStageLogInfo {randomPropId, idProp}, after a pay-to-continue
    // purchase: the package's entry of the stage log counts one more, and the ball it gives is one more
    // given ball (not counted when fired).
    void updateLogsvrStageLogInfo(int randomPropId, int idProp);
    // Has the battle shown here remove its aiming line, when one is shown.
    void removeSubline();
    // The lasting-prop value of the game figures for the id (none while the prop is not in effect).
    std::optional<int> isUseProp(int propId) const;
    // The pause counter (also g_name_event_scene_pause / g_name_event_scene_resume, sent by the dialogs
    // that hold the battle); while above 0 the battle's per-frame work stands still. The resume that brings
    // it back to 0 checks the rows (code 2), which were left alone while paused.
    virtual void pauseBattle() { ++state_->pauseCount; }
    bool paused() const { return state_->paused(); }
    virtual void resumeBattle();

    // The playfield's pictures: the stage's backdrop and the frame behind the board, the launcher base under
    // the loaded bullet and the five pots (low, middle, high, middle, low) over the pot walls. An empty
    // backdrop name keeps the first chapter's.
    void showPlayfieldArt(const std::string& backdrop) override;
    // The pot values above the pots while balls fall (until the HUD shows its own): `values` times the
    // multiplier (2 from a combo of 6). A label already showing the same text is left alone.
    void showPotText(const std::array<int, 5>& values, int multiplier);
    void hidePotText();
    bool potTextShown() const { return potTextShown_; }
    // The falling-ball bookkeeping of one frame: labels shown while anything falls, with the combo's
    // multiplier, and hidden when the last ball has landed.
    void updateDropBubble(int falling, int combo, const std::array<int, 5>& values) override;
    // Called once the board's bubbles are placed and the opening row check is scheduled; the mode scenes
    // draw what depends on the loaded board.
    void onBoardPlaced() override {}

    // ---- What a mode scene adds to the battle's frame ----

    // Called once the battle's physics world exists, before the walls are built (the release wheel).
    void initPhysicsWorld(platform::PhysicsWorld&) override {}
    // A shot's landing cell has been confirmed next to the bubble it touched; called before the turn
    // driver hears of the contact.
    void bulletHitBubble(Bullet&, Bubble&) override {}
    // Every unpaused frame, right after the hit test (the release wheel's push-out).
    void hitTestBubble(float) override {}
    // Every unpaused frame, after the battle's own work (the release wheel's settling).
    void afterBattleUpdate(float) override {}
    // Whether the board still moves by itself (the release wheel turning); a battle is not settled then.
    bool boardTurning() const override { return false; }
    // The opening of a prop chosen before play whose turn has come in the pre-game sequence, when the mode
    // has one (the endless impact rush and shield); false leaves the turn to the next prop.
    bool startPropOpening(int /*propId*/) override { return false; }
    // A prop of endless mode used during play (rebound, time stop, meteor shower); the base ignores it.
    void useEndlessProp(int /*propId*/) override {}
    // The battle HUD's launcher panel; null headless.
    platform::Node* hudLauncherPanel() const override;
    // A prop's opening holds the HUD's buttons (when a HUD shows) and the battle's shooting, or gives them
    // back.
    void holdForOpening(bool held) override;

    // ---- Start sequence (times from entry, on the frame clock) ----

    // End of the opening scroll (or 0.6 s after entry when the board does not scroll): the walls catch
    // falling balls, and the HUD starts (without the HUD, its start is announced at once).
    virtual void firstMoveDone();
    // Handler of g_name_event_ui_startUIFinish, once per battle: on an in-battle guide level whose guide
    // has not run the HUD's settings button is disabled; the launcher starts and the moves are set; the
    // debug counters show when g_show_debug_text is set.
    virtual void initBullet();
    // The debug counters on the scene, right-aligned at the scene's right edge less 20: the running totals
    // of eliminated (y 80) and dropped (y 40) bubbles, which follow the figures' total events, and the
    // bubbles placed plus the shots (y 120). Named kDebugClearName, kDebugDropName and kDebugSumName.
    void initDebugText();
    static constexpr const char* kDebugClearName = "debugClearNum";
    static constexpr const char* kDebugDropName = "debugDropNum";
    static constexpr const char* kDebugSumName = "debugSum";
    static constexpr int kDebugTextZ = 100000;
    // Handler of g_name_event_controller_bullet_init: the first bullets are loaded; on the teaching
    // stages the teaching hand is due.
    virtual void bulletInitOver();
    // The level guide started by the first bullets of a guided stage's first play (with a stage HUD
    // shown); null otherwise.
    SceneLesson* lesson() const { return guide_.get(); }

    // ---- Outcome (see setIsWin, setIsFail) ----

    // The win volley has fallen: the success sequence, once.
    virtual void passEffect();
    // Sends the stage log as won, and 0.8 s later shows the win result.
    void showSuccess();
    // Nothing falls any more after a fail: the fail result, once.
    virtual void failEffect();
    // The revive after a fail: the moves grow by `moves` and play goes on; a later fail runs the fail
    // sequence again.
    virtual void continueGame(int moves);
    // The result screens' seam: the win (true) or fail result is due. Without it (a scene run alone) the
    // result is logged and written over the playfield (a label named kResultLabelName), and the fail result
    // sends the stage log as the fail screen does when shown.
    std::function<void(bool win)> resultCallBack;
    // The HUD's start (banner and teaching panel, ending with g_name_event_ui_startUIFinish); without it the
    // start is announced at once.
    std::function<void()> startHud;
    // The battle HUD has been built (its widgets carry the prefix uiHeader): the feedback shown over it is
    // bound to it, in order (the hero, the pet, then the combo displays).
    void initHudEffects(const BattleHud& hud, const std::string& uiHeader);
    // The hero and the pet beside the board, for the scene's life; bound to their panels by initHudEffects
    // (shown nowhere before).
    CharacterAnimateModule& hero() const { return *hero_; }
    PetAnimateModule& pet() const { return *pet_; }
    // The combo displays, from initHudEffects until the scene goes.
    ComboHitPotAnimate* comboHitPot() const { return comboHitPot_.get(); }
    ComboWordAnimate* comboWord() const { return comboWord_.get(); }
    ComboTextAnimate* comboText() const { return comboText_.get(); }
    static constexpr const char* kResultLabelName = "battleResult";

    void onEnter() override;
    // Called at the scene's first entry, once the base scene's listeners are on: a mode scene adds its own
    // (listen) and what needs them. Default: nothing.
    virtual void listenOwnEvents() {}
    // The exit clean-up (leaveBattle).
    void onExit() override;
    // The battle is left: the looping sound stops, the per-frame update and every listener the scene
    // registered are removed, the aiming line goes, and the owned battle is closed (its board, figures,
    // turn driver, launcher, rules, triggers, bodies and score labels reset). Done at exit, or before a
    // new battle is built while this scene still shows.
    void leaveBattle();

    // ---- Fields the battle reads ----

    // The top-clear animation of a win has been played, at this column of row 1.
    bool _isPlayFinal = false;
    int topClearColumn = 0;
    std::unique_ptr<SceneLesson> guide_;
    // The teaching hand of the teaching stages is due (shown by the HUD).
    bool _addOneTeach = false;
    // The looping bonus sound of the win volley; kNoEffect when none plays.
    static constexpr platform::audio::EffectHandle kNoEffect = 0;
    platform::audio::EffectHandle _loopEffect = kNoEffect;
    bool _view_moving = false;
    // The battle HUD: runs the timed actions of the turn driver and holds the board panel.
    platform::RefPtr<platform::Node> _view;
    platform::RefPtr<platform::Node> _bgView;
    platform::RefPtr<platform::Node> _boardPanel;
    platform::RefPtr<platform::Node> _bulletView;
    platform::RefPtr<platform::Node> _mapView;
    platform::RefPtr<platform::Node> _fireView;
    platform::RefPtr<platform::Node> _displayView;
    // The release wheel on the board layer; null in the other types.
    platform::RefPtr<platform::Node> _boxView;
    // The board layer's y at build time.
    float _topLine = 0;

  protected:
    // Adds a listener of the game's event center whose handle joins `_event_handler`, removed at exit. The
    // handler is called with this scene while it exists.
    void listen(std::string_view name, std::function<void(BattleScene&, const platform::Value&)> handler);
    // The handles of the listeners registered at entry (the mode scenes add theirs).
    std::vector<std::string> _event_handler;

    // Adds the step to the outcome's timeline and logs it.
    void logOutcome(const std::string& step);
    // The stage HUD over this scene (the endless HUD too), null headless.
    BattleHud* hud() const;
    // Stops the board scroll of the row check, if one runs.
    void stopBoardScroll();

  private:
    std::unique_ptr<CharacterAnimateModule> hero_;
    std::unique_ptr<PetAnimateModule> pet_;
    std::unique_ptr<ComboHitPotAnimate> comboHitPot_;
    std::unique_ptr<ComboWordAnimate> comboWord_;
    std::unique_ptr<ComboTextAnimate> comboText_;

    void scrollTo(float y, float duration);
    void runFirstMoveDone(float delay);
    // The outcome's next step once nothing falls any more (the win volley, the success, the fail result).
    void afterFalls();
    void showResult(bool win);
    void stopLoopEffect();
    // Closes and lets go of the owned battle (the exit's clean-up).
    void closeBattle();

    // The state shown: keptState_ while no battle is bound, else the battle's.
    BattleState keptState_;
    BattleState* state_ = &keptState_;
    BoardHandle mapData_;
    std::unique_ptr<Battle> battle_;
    std::weak_ptr<Battle> battleLink_;
    std::weak_ptr<const Bubble::Hooks> bubbleHooks_;
    BubblePosLogic _bubbleposlogic;
    ReleaseBubblePosLogic releasePosLogic_;
    std::vector<platform::RefPtr<platform::Node>> potLabels_;
    // The empty bats' curves and times: drawn from a generator of the scene's own, so that they shift no
    // draw of the battle's rules.
    platform::Random flightRandom_{0xba7f17};
    platform::RefPtr<platform::Node> resultLabel_;
    bool potTextShown_ = false;
    int potMultiplier_ = 0;
};

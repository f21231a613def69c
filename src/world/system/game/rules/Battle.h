#pragma once
// One battle on one stage: the board, the scene it is shown in, the physics world with its walls and
// pots, the launcher and its bullets, the turn driver with its rules and judges, and the bubble hooks.
// It is opened when a battle starts and closed (or destroyed) when it ends; nothing of it lives on in a
// global. Each frame the owner calls update, which runs the battle's per-frame work in a fixed order.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/physics/PhysicsContact.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/effect/AddScoreEffect.h"
#include "world/system/game/judge/PotScoreLogic.h"
#include "world/system/game/logic/BattleState.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/logic/KeptEvent.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/PropSeqLogic.h"
#include "world/system/game/logic/Subline.h"
#include "world/system/game/logic/hitTestLogic.h"
#include "world/system/game/rules/BattleHost.h"
#include "world/system/game/rules/GameController.h"
#include "world/system/game/rules/walls.h"
#include "world/system/game/spider/SpiderController.h"

class BattleScene;
class GameData;
class Ruler;

class Battle {
  public:
    // What a battle is opened with. The figures, events and random generator belong to the game and
    // must outlive the battle; the scene manager (optional) is told of the battle's scene.
    struct Setup {
        GameData& figures;
        platform::RefPtr<EventProtocol> events;
        const Ruler& ruler;
        platform::Random& random;
        BattleHostRegistry* sceneManager = nullptr;
    };
    // What the shots of the battle did since the last fire: the bubble a bullet touched and the cell it
    // landed in, whether it passed the top or was lost at the bottom, and the pot scores of the balls
    // that fell since.
    struct ShotRecord {
        std::optional<MapPos> contact;
        std::optional<MapPos> landing;
        bool overTop = false;
        bool lostAtBottom = false;
        std::vector<int> pots;
    };

    // Builds a battle on the stage row into the scene, which owns it and steps it each frame: loads the
    // layout, shows the bubbles, schedules the opening scroll, builds the physics frame (its walls off
    // until the scroll has ended) and binds the turn driver. The scene runs the start sequence, which
    // starts the launcher. Null when the layout does not load; `error` then says why.
    static std::unique_ptr<Battle> build(BattleHost& scene, const mdata::c_stage& row, const Setup& setup,
                                         std::string& error);
    // The same battle standing alone on a scene of the stage type that it holds itself: the scene is
    // shown and entered at once (one frame), and the caller steps the battle with update (the stage
    // tools and the benches).
    static std::unique_ptr<Battle> open(const mdata::c_stage& row, const Setup& setup, std::string& error);
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // One frame of the battle, unless the scene is paused: launcher step, the hit test of the flying
    // bullets, the mode scene's bubble test (the release wheel's push-out), the triggers, the physics step,
    // the fallen balls' pots, the ice, the falling-ball bookkeeping and the mode scene's own frame.
    void update(float dt);
    // Fires the loaded bullet at the angle (radians) and starts a new shot record; false when the
    // launcher was not ready to fire.
    bool fire(double radian);
    // The player's aim, from touches in the board panel's coordinates. A start inside the aiming band
    // (above the prop bar, below the top limit) with a loaded bullet that may fire shows the aiming line
    // from the launcher; a move turns it; the end fires at the line's angle when the line says the aim
    // is legal and the battle is not paused, and removes the line in every case. True when it fired.
    void startAim(platform::Vec2 panelPoint);
    void moveAim(platform::Vec2 panelPoint);
    bool endAim(platform::Vec2 panelPoint);
    // The aiming line while the player aims (from a start to the end of the aim); null otherwise. The scene
    // shows it; the turn driver's close has it work its result out again.
    Subline* aimingLine() const { return aimingLine_.get(); }
    // Stops, removes and forgets the aiming line when one is shown.
    void removeAimingLine();
    // The playfield band a touch must lie in to aim.
    static constexpr float kAimMinY = 204;
    static constexpr float kAimMaxY = 1750;

    // The start sequence: once the opening scroll has ended the walls catch falling balls; once the
    // HUD has started the launcher brings its first bullets out and the moves are set.
    void enableWalls();
    void startLauncher();

    // Releases everything the battle put into the game: listeners, the scene manager's scene, the
    // bodies and the board. The destructor closes a battle still open.
    void close();

    // ---- State ----

    bool canFire() const;
    // No bullet flies, no ball falls, the board does not turn, and the turn driver is idle (or the stage
    // was won).
    bool isSettled() const;
    bool isWon() const;
    bool isLost() const;
    // Won, failed, paused, the win volley and the stage log record: the battle's, shown by its scene.
    BattleState& state() { return state_; }
    const BattleState& state() const { return state_; }
    int fallingCount() const;
    const ShotRecord& shotRecord() const { return record_; }

    // ---- The battle's parts ----

    MapData& board() { return board_; }
    const MapData& board() const { return board_; }
    // The scene the battle is shown in, as the battle sees it.
    BattleHost& host() const { return *scene_; }
    // The same scene as its owners know it. Defined beside the scene class (scene/BattleScene.cpp), which
    // the battle itself never includes.
    BattleScene& scene() const;
    const mdata::c_stage& stageRow() const { return row_; }
    GameController& driver() { return *driver_; }
    const GameController& driver() const { return *driver_; }
    BulletControllerModule& launcher() { return launcher_; }
    const BulletControllerModule& launcher() const { return launcher_; }
    platform::PhysicsWorld& world() { return *world_; }
    Bubble::Hooks& bubbleHooks() { return *bubbleHooks_; }
    AddScoreEffect& scoreEffect() { return *scoreEffect_; }
    PropSeqLogic& propSequence() { return propSeq_; }
    SpiderController& leaves() { return spiders_; }

    // Battles that exist now, for the leak checks.
    static int liveCount() { return liveCount_; }

  private:
    Battle(BattleHost& scene, const mdata::c_stage& row, const Setup& setup);
    // `enterAtOnce`: show the scene and run its entry frame before the bubbles are shown, so its
    // listeners exist when the turn driver starts (a battle standing alone).
    bool start(bool enterAtOnce, std::string& error);
    // The steps of the start, in order. The board: its hooks and the turn driver that they call, then the
    // stage layout (false, and the error, when it does not load).
    bool loadBoard(std::string& error);
    // The scene: bound to the board, the playfield art, the bubbles born on their cells, the opening row
    // check.
    void showOnScene(bool enterAtOnce);
    // The physics frame: gravity, pots and walls (off until the opening scroll has ended), the score labels,
    // the contact handler, and the world taking back the bullets that are knocked out.
    void buildPhysics();
    // The turn driver, the pre-game prop sequence, the fairy and the hit test bound to the scene.
    void bindRules();
    // What the launcher asks of the battle.
    void bindLauncher();
    void hitTest();
    void landPending(Bullet& bullet, Bubble& touched);
    void loseAtBottom(Bullet& bullet);
    void collectFallen();
    void knockOutMeetingBullets();
    // The judge's fail rule after a shot ended without reaching the turn driver: the moves left go into
    // the stage log and the scene fails.
    void failIfLost();
    void playPotSound(std::span<const std::string_view> sounds);
    // The first two leaf bumpers, once the opening scroll is done.
    void initSpider();
    // The opening effect of a prop chosen before play, its turn come in the pre-game sequence.
    void startOpening(int propId);
    // The score multiplier's opening on the battle HUD's launcher panel, holding the battle meanwhile.
    void startMultiplierOpening();
    // The free prop of a rewarded restart flies to the launcher and is loaded there.
    void showFreePropReward();
    // A battle left before its chosen props acted gives them back to the stock.
    void giveBackWaitingProps();

    static inline int liveCount_ = 0;

    const mdata::c_stage row_;
    GameData& figures_;
    platform::RefPtr<EventProtocol> events_;
    const Ruler& ruler_;
    platform::Random& random_;
    BattleHostRegistry* sceneManager_;
    // Declared before what uses it, so the users go first.
    MapData board_;
    std::shared_ptr<Bubble::Hooks> bubbleHooks_ = std::make_shared<Bubble::Hooks>();
    // The scene the battle is shown in. It owns the battle, or (a battle standing alone) is held here.
    BattleHost* scene_;
    platform::RefPtr<BattleHost> heldScene_;
    // What the battle has come to; the scene shows it (bound at showOnScene, kept by the scene at close).
    BattleState state_;
    // The physics world of the battle's scene, set when the battle opens.
    platform::PhysicsWorld* world_ = nullptr;
    std::unique_ptr<PotScoreLogic> potScore_;
    std::unique_ptr<walls> frame_;
    // The score numbers of this battle's bursts and pots.
    std::shared_ptr<AddScoreEffect> scoreEffect_ = std::make_shared<AddScoreEffect>();
    BulletControllerModule launcher_;
    PropSeqLogic propSeq_;
    SpiderController spiders_;
    // The leaves draw from a generator of their own, seeded from the battle's, so that they do not shift
    // the draws of the launcher and the rules.
    platform::Random leafRandom_;
    std::string comboHandle_;
    std::unique_ptr<GameController> driver_;
    platform::RefPtr<platform::EventListenerPhysicsContact> contactListener_;
    hitTestLogic hitTest_;
    std::vector<std::pair<platform::RefPtr<platform::PhysicsBody>, float>> fallen_;
    ShotRecord record_;
    // The contact event sent at each landing, its record kept.
    KeptEvent contactEvent_;
    std::string dropHandle_;
    bool opened_ = false;
    bool launcherStarted_ = false;
    std::size_t potSoundTurn_ = 0;
    platform::RefPtr<Subline> aimingLine_;
    // The weak handle that the battle's scene and timed callbacks keep; gone with the battle.
    std::shared_ptr<Battle> self_;
};

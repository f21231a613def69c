#pragma once
// The turn driver: runs one shot from the moment a flying bullet is fixed to a board cell until the board
// is quiet again. It turns the bullet into a board bubble, calls the special bubbles involved in a fixed
// order of steps, has matched groups removed and scored, lets unsupported bubbles fall, spreads ice,
// settles the combo, refreshes the launcher's colours and asks the stage type's judge for a win or a loss.
// It is also the one operation that puts new bubbles on the board during play (createBubbleAt). One per
// battle (the Battle owns it, with the launcher it serves); it owns the rules, judges and hit wave a shot
// runs through.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "platform/base/BlockPool.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "world/system/game/effect/HitAnimate.h"
#include "world/system/game/icesystem/IceController.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/logic/ShotResults.h"
#include "world/system/game/trigger/TriggerManager.h"
#include "world/system/game/trigger/TriggerType.h"
#include "world/system/game/trigger/VineTriggers.h"

class BattleView;
class DropLogic;
class EliminateLogic;
class FairyLogic;
class GiftLogic;
class JudgeManager;
class Bullet;
class BulletControllerModule;
class GameData;
class MapData;

class GameController {
  public:
    // The steps of a shot (compared only for equality).
    struct Step {
        static constexpr const char* IDLE = "idle";
        static constexpr const char* CONTACT = "contact";
        static constexpr const char* BEFORE_ELIMINATE = "before_eliminate";
        static constexpr const char* IN_ELIMINATE = "in_eliminate";
        static constexpr const char* AFTER_ELIMINATE = "after_eliminate";
        static constexpr const char* AFTER_DROP = "after_drop";
    };
    // How much of the close runs: all of it, the drops only (a fire bubble's after-drop step), or all of
    // it after a fire-ball shot (the fire ball counts once in the combo gain).
    enum class CloseMode { Normal, DropsOnly, FireBall };
    // What an advance carries on to the close: the shot's target bubble (or none) and the closing mode.
    struct Target {
        platform::RefPtr<Bubble> bubble;
        CloseMode mode = CloseMode::Normal;
    };
    // The result kinds a step's triggers gave, as a set of flags (a step never allocates for them).
    class Results {
      public:
        void insert(TriggerType type) { bits_ |= 1u << static_cast<unsigned>(type); }
        std::size_t count(TriggerType type) const { return (bits_ >> static_cast<unsigned>(type)) & 1u; }

      private:
        unsigned bits_ = 0;
    };
    // A set of bubbles seen, its entries from the block pool: the shot's passes fill and empty them.
    using BubbleSet =
        std::unordered_set<const Bubble*, std::hash<const Bubble*>, std::equal_to<const Bubble*>,
                           platform::BlockPoolAllocator<const Bubble*>>;

    // The state of one landed shot that its timed steps carry with them, so a second shot that lands
    // while this one resolves does not take it over: the bullet, the bubble it hit, and the position and
    // type of the bubble it created (burst delays).
    struct Shot {
        platform::WeakRef<Bullet> bullet;
        platform::WeakRef<Bubble> hit;
        platform::Vec2 createPos;
        std::optional<int> createType;
    };

    // Delays of the step machine, seconds.
    static constexpr float kBeforeEliminateDelay = 0.13f;
    static constexpr float kInEliminateDelay = 0.01f;
    static constexpr float kWinDelay = 1.0f;
    // Bursts travel outwards from the landing cell at this speed (units per second).
    static constexpr double kBurstSpeed = 800;
    static constexpr double kBurstLead = 0.2;
    static constexpr int kComboScoreCap = 10;

    // Registers the driver's listeners on `eventCenter` (the game's when none is given); they stay for the
    // driver's life. `launcher` is the battle's launcher and must outlive the driver.
    GameController(platform::RefPtr<EventProtocol> eventCenter, BulletControllerModule& launcher);
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // ---- Battle lifecycle ----

    // Once a battle scene has been built and its board loaded: binds the scene, the board and the rules,
    // sets the judge's stage type and publishes the starting progress, and may place the gift chest.
    void init(BattleView& scene);
    // The battle scene's exit: releases the board from the rules and forgets the battle's lists.
    void clear();
    // The endless scene loaded a new map: the after-drop lists are built again and the roots re-collected.
    void resetLevel();
    // Connects the board store's load and clear to the ice controller, the vines and the triggers.
    void attachBoardHooks(MapData& mapData);

    // ---- Operations other parts call ----

    // A lava ball still loaded (the current or next bullet, or the last buffered one) when the stage is
    // won or left is counted once in the stage log, unless a pay-to-continue package gave it.
    void bookLavaBall();

    // Puts a bubble of the bubble-table id into the cell (replacing what stood there) and shows it;
    // returns it. A bubble that replaces a vine's bubble (an empty vine cell, a branch or a core) takes
    // its place in the vine.
    platform::RefPtr<Bubble> createBubbleAt(int row, int col, int id);
    // Counts colours 1 to 5 in the lowest window of rows and hands the census to the launcher.
    void checkBubbleCount(bool cleanup = false);
    // Empties the bubble's cell when it still holds that bubble.
    void removeBubbleFromMapdata(const platform::RefPtr<Bubble>& bubble);
    void removeBubbleFromMapdata(const BubbleList& bubbles);
    // Enters AFTER_ELIMINATE and advances with no results.
    void stepAfterEliminate(Target target);

    // ---- A shot's contact ----

    // A flying bullet touched a bubble and its landing cell is set on it (`_newRow`, `_newCol`): the shot
    // begins. The battle calls this directly.
    void contact(const platform::RefPtr<Bullet>& bullet, const platform::RefPtr<Bubble>& hit);
    // A bullet passed the top and the battle has placed its bubble in row 1 (null: nothing was placed).
    void contactOverTop(const platform::RefPtr<Bubble>& placed);
    // The contact event g_name_event_controller_bulletContact {bullet, bubble} (or {bullet} holding the
    // bubble placed over the top) decoded into contact or contactOverTop, for boards driven by events
    // alone. The battle calls `takeContactsDirectly` first: then the event, which it still sends for
    // whoever listens, is left to the others.
    void bulletContact(const platform::Value& event);
    void takeContactsDirectly() { contactsDirect_ = true; }

    // ---- Event handlers ----

    void onEliminate(const platform::Value& event);
    void onDrop(const platform::Value& event);
    void eliminateAndDrop();
    void doSpecialDrop(const platform::Value& event);
    void fireBulletTrigger();
    void changeCombol(const platform::Value& event);
    void checkFog(const platform::Value& event);
    void judgeStep();

    // ---- The magic wand's selection ----

    // g_name_event_prop_findAllKindBubble {isAuto} or {pos}: picks a kind (at random from the window, or
    // the bubble under the touch) and marks every bubble of it; a refused pick keeps the selection. With
    // nothing the wand could change, g_name_event_ui_setButtonState greys the panel's Use button.
    void findAllSameKindBubble(const platform::Value& event);
    // g_name_event_prop_setIsUseMagicBubble {isUse}: ends the selection; a use books and spends the wand
    // and changes the marked bubbles. Shooting is on again and the dimming goes in every case.
    void setIsUseMagicBubble(const platform::Value& event);
    // Takes the marks off a selection.
    void removeMagicSelecedAni(const std::optional<BubbleList>& selection);
    // A watched cell is about to hold something else: its bubble leaves the selection.
    void handleMagicBubble(int row, int col, const platform::RefPtr<Bubble>& newData);
    // Kinds the wand never takes: extra moves, line clear, scream, the animals, ghost, boss and filler.
    static bool magicRefuses(int type);
    // The automatic pick's candidates over the window (rows from the lowest up to _currentRow), one per
    // plain colour and one per other kind, and whether the pick is refused (the button greys).
    struct MagicCandidates {
        BubbleList list;
        bool refused = false;
    };
    MagicCandidates magicCandidates() const;
    // The bubbles the wand would change for a pick.
    BubbleList gatherMagicSelection(const Bubble& picked) const;

    // ---- The steps and passes ----

    // What a contact's rule step leaves to do once its effects have started.
    enum class AfterContact { Nothing, Close, DropPlaced, BeforeEliminate };
    // The contact's rule step: records the landing, places the bubble (or lets the touched bubble
    // swallow the bullet) and runs what must happen at once.
    AfterContact stepContact(const platform::RefPtr<Bullet>& bullet, const platform::RefPtr<Bubble>& hit);
    void stepBeforeEliminate(const platform::RefPtr<Bubble>& target);
    void stepInEliminate(const platform::RefPtr<Bubble>& target);
    void dealWithTriggerTypes(const Results& results, const Target& target);
    void stepAfterDrop(bool runTriggers);
    // Scoring pass: removes and scores the queued eliminations.
    void TriggerEliminate();
    // Drop pass: lets the unsupported and forced-drop bubbles fall.
    void TriggerDrop();
    void checkFogBubbles();
    void checkIceBubbles();
    // Takes the bubbles queued in `queue` and, for each in turn, gives `act` its neighbours that `wanted`
    // picks: a neighbour met before in this check, or itself queued, is passed over. The queue keeps its
    // room unless `act` queued new checks meanwhile.
    void actOnQueuedNeighbours(BubbleList& queue, const std::function<bool(const Bubble&)>& wanted,
                               const std::function<void(const platform::RefPtr<Bubble>&)>& act);
    // The close of a shot.
    void stepIdle(CloseMode mode = CloseMode::Normal);
    // The win sequence: everything left on the board falls.
    void passEffect(const Target& target);

    // Score of one eliminated bubble at a combo and multiplier.
    static int scoreFor(int combo, double timesForScore);
    // Seconds before a bubble at that distance from the landing cell bursts.
    static double burstDelay(double distance);

    // ---- Collaborators ----

    TriggerManager& triggerManager() { return triggers_; }
    RuleServices& ruleServices() { return services_; }
    EliminateLogic& eliminateLogic() { return *eliminateLogic_; }
    DropLogic& dropLogic() { return *dropLogic_; }
    JudgeManager& judgeManager() { return *judge_; }
    IceController& iceController() { return ice_; }
    vineController& vineSystem() { return vine_; }
    GiftLogic& giftLogic() { return *gift_; }
    FairyLogic& fairyLogic() { return *fairy_; }
    HitAnimateModule& hitAnimate() { return hitAnimate_; }
    // The figures (the game's unless set) and the launcher.
    void setGameData(GameData* gameData) { gameData_ = gameData; }
    GameData* gameData() const;
    BulletControllerModule& launcher() const { return launcher_; }
    BattleView* scene() const { return _scene.get(); }
    MapData* mapData() const { return mapData_.get(); }
    // The shot whose step runs now (or ran last).
    const std::shared_ptr<Shot>& currentShot() const { return shot_; }
    // What the rule steps of the last landing did (see ShotResults).
    const ShotResults& shotResults() const { return results_; }
    // Called as a shot closes, before the row check: the aiming line shown meanwhile works its result out
    // again. The battle sets it; unset, nothing is called.
    std::function<void()> refreshAimingLine;

    // ---- Driver state ----

    platform::WeakRef<BattleView> _scene;
    std::string _step{Step::IDLE};
    BubbleList _eliminateList;
    std::optional<BubbleList> _checkEliminate;
    std::optional<BubbleList> _checkDropList;
    BubbleList _fogChecker;
    BubbleList _iceChecker;
    int _dropCount = 0;
    std::vector<int> _colorTable;
    bool _isWin = false;
    int _temComCount = 0;
    int _temMo = 0;
    bool _daoju = false;
    bool isLava = false;
    std::optional<BubbleList> _revolveList;
    std::optional<BubbleList> _afterList;
    // The wand's marked bubbles; absent while no selection is shown.
    std::optional<BubbleList> _bubbleList;

  private:
    void listen(std::string_view name, std::function<void(const platform::Value&)> handler);
    // Runs fn after the delay as a timed action on the node, with the shot made current again.
    void runLater(platform::Node* node, float delay, std::shared_ptr<Shot> shot, std::function<void()> fn);
    bool standsInItsCell(const Bubble& bubble) const;
    // The start of every contact: false outside a battle; the shot's eliminate and drop counts go to 0.
    bool beginContact();
    // The effects of a landing, read from the record: the hit wave.
    void showLanding();
    // What the contact's rule step left: the close, the placed bubble's fall on a won board, or the
    // before-eliminate step after its delay.
    void finishContact(AfterContact next);
    // The legal cells around a bubble, in direction order 0 to 5.
    struct CellsAround {
        std::array<MapPos, 6> cells{};
        std::size_t count = 0;
        const MapPos* begin() const { return cells.data(); }
        const MapPos* end() const { return cells.data() + count; }
    };
    CellsAround neighbourCells(const Bubble& bubble) const;
    // A checked list opened from its kept room, and closed back into it, so the passes' lists keep
    // their room from shot to shot.
    static void openList(std::optional<BubbleList>& list, BubbleList& room);
    static void closeList(std::optional<BubbleList>& list, BubbleList& room);
    platform::Vec2 positionOf(const Bubble& bubble) const;
    void declareWin(const Target& target, bool delayed);
    void settleCombo(bool fireMode);
    void resetShotFigures();
    void buildAfterLists();
    void revolvePass(Results& results);
    void afterPass(Results& results);
    // The in-eliminate step's landing sound by the group's size, drawn and written into the record; played
    // from the record once the step's rules have run.
    void chooseHitSound(std::size_t groupSize);
    void playHitSound();
    // Shows the score labels the rule steps recorded since the last showing.
    void showScores();
    // A new landing's record, or the battle's record let go.
    void beginRecord();
    void releaseRecord();
    void addToSet(std::optional<BubbleList>& list, BubbleSet& members,
                  const platform::RefPtr<Bubble>& bubble);
    TriggerType triggerBubble(const platform::RefPtr<Bubble>& bubble, platform::Ref* effect);

    platform::RefPtr<EventProtocol> eventCenter_;
    std::vector<std::string> handles_;
    std::vector<std::function<void(const platform::Value&)>> handlers_;
    RuleServices services_;
    TriggerManager triggers_;
    std::unique_ptr<EliminateLogic> eliminateLogic_;
    std::unique_ptr<DropLogic> dropLogic_;
    std::unique_ptr<JudgeManager> judge_;
    IceController ice_;
    vineController vine_{services_};
    std::unique_ptr<GiftLogic> gift_;
    std::unique_ptr<FairyLogic> fairy_;
    HitAnimateModule hitAnimate_;
    GameData* gameData_ = nullptr;
    BulletControllerModule& launcher_;
    BoardHandle mapData_;
    std::shared_ptr<Shot> shot_ = std::make_shared<Shot>();
    ShotResults results_;
    BubbleSet checkEliminateSet_;
    BubbleSet checkDropSet_;
    // The kept room of the checked lists, of the scoring pass's queue and of the fog and ice checks.
    BubbleList checkEliminateRoom_;
    BubbleList checkDropRoom_;
    BubbleList queueRoom_;
    BubbleList checkerRoom_;
    // True while a scoring pass runs (a nested pass works on a list of its own).
    bool scoring_ = false;
    // Every bubble the battle's scoring passes have removed, so a bubble reported again (by a nested
    // pass, or after the sets were forgotten) is never scored or burst twice.
    BubbleSet burst_;
    BubbleList burstKept_;
    // Raised by every init and clear, so timed steps of an earlier battle do nothing.
    std::uint64_t generation_ = 0;
    // Cells whose change handler the wand has registered with the board (once per load).
    std::set<std::pair<int, int>> magicWatched_;
    const MapData* magicWatchedBoard_ = nullptr;
    // Gone with the driver: its timed steps, which run on the scene's nodes and may outlive it, hold it
    // weakly and do nothing then.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    bool contactsDirect_ = false;
    // Held for a call into the driver from outside (a landing, an event, a timed step, a pass asked for):
    // when the outermost one returns, its rule steps are over and the score labels they recorded show.
    class Entry {
      public:
        explicit Entry(GameController& driver) : driver_(driver), alive_(driver.alive_) { ++driver.entries_; }
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

      private:
        GameController& driver_;
        std::weak_ptr<const int> alive_;
    };
    int entries_ = 0;
    // The recorded score labels already shown.
    std::size_t scoresShown_ = 0;
};

#pragma once
// The launcher at the bottom of the battle field: the bullet loaded in it and the one waiting in the next
// slot, the colour of every new bullet (weighted by the colours on the board, or the stage's scripted
// sequence), swapping, firing, the bullets in flight, and the moves count kept in step with the bullets it
// makes and spends. One per battle (the Battle owns it), set up when the battle opens.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/Armature.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

class Bubble;
class Bullet;
class BattleView;
class MapData;
class GameData;

// The bullets in flight, keyed by their view node, in the order they were entered.
class RunningBulletTable {
  public:
    using Entry = std::pair<const platform::Node*, platform::RefPtr<Bullet>>;

    // Enters the bullet under its view; a bullet already entered keeps its place.
    void add(const platform::RefPtr<Bullet>& bullet);
    // The bullet of a view node, or null.
    Bullet* find(const platform::Node* view) const;
    // Deletes the entry of a view node; false when there was none.
    bool erase(const platform::Node* view);
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // A copy of the bullets, for walks during which entries may go; a few are held in place, so a
    // frame's walks allocate nothing.
    class Snapshot {
      public:
        const platform::RefPtr<Bullet>* begin() const {
            return more_.empty() ? inPlace_.data() : more_.data();
        }
        const platform::RefPtr<Bullet>* end() const { return begin() + size_; }
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const platform::RefPtr<Bullet>& front() const { return *begin(); }

      private:
        friend class RunningBulletTable;
        std::array<platform::RefPtr<Bullet>, 8> inPlace_;
        std::vector<platform::RefPtr<Bullet>> more_;
        std::size_t size_ = 0;
    };
    Snapshot snapshot() const;
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
};

class BulletControllerModule {
  public:
    // Colour census and weights, indexed by colour − 1 (red, yellow, blue, green, purple).
    using ColorCounts = std::array<int, 5>;
    using ColorWeights = std::array<double, 5>;
    // A bullet set aside while a prop bullet is loaded.
    struct BufferEntry {
        int type = 0;
        int color = 0;
    };
    // The neighbours of the launcher that live elsewhere in the battle: the fairy counter grows by one per
    // normal shot. Unset hooks do nothing.
    struct Hooks {
        std::function<void(int amount)> fairyChangeCount;
    };

    static constexpr float kLoadTime = 0.25f;
    static constexpr float kNextScale = 0.8f;
    static constexpr float kBackScale = 1.44f;
    static constexpr float kBackTurnTime = 6.0f;
    static constexpr float kArrowScale = 0.75f;
    static constexpr float kComeOutScale = 2.0f;
    static constexpr float kComeOutRemoveDelay = 0.05f;
    static constexpr int kTutorialStage = 4;
    static constexpr float kVolleyInterval = 0.2f;
    static constexpr float kVolleyTolerance = 1e-4f;
    // The start effects of the props that act over the battle (the ten moves, the endless props): run by
    // their triggers, which the battle installs. Unset hooks do nothing.
    struct PropHooks {
        std::function<void()> tenMoves;
        std::function<void(int propId)> endlessProp;
    };

    BulletControllerModule() = default;
    ~BulletControllerModule() = default;
    BulletControllerModule(const BulletControllerModule&) = delete;
    BulletControllerModule& operator=(const BulletControllerModule&) = delete;

    // ---- Battle lifecycle ----

    // Called when the stage's start screen has finished: resets the state, registers the listeners, takes
    // the first census of the visible rows and the stage's colour sequence, builds the launcher art and
    // plays the come-out animation, whose frame event makes the first bullets (initBullet). `container`
    // is the scene's bullet layer. The scene sets the moves count right after this call.
    void init(BattleView& scene, platform::Node& container, platform::Vec2 currentPos, platform::Vec2 nextPos,
              bool hasTopLimit);
    // The first bullets: loaded and next, shooting on, the moves listener, the pre-game prop effects
    // (not in endless mode), then g_name_event_controller_bullet_init.
    void initBullet();
    // The scene's exit: forgets the scene, the bullets and the art, removes every listener.
    void clear();

    // ---- Play ----

    // Once per frame while the scene is not paused: every running bullet steps, then _isPaused clears.
    void step(float dt);
    // Fires the loaded bullet at the angle (radians); nothing unless ready, shooting is on and a bullet
    // is loaded. The next bullet is loaded 0.25 s later, whatever the earlier shots are doing.
    void fire(double radian);
    // Swaps the loaded and the next bullet over 0.25 s; nothing unless ready, shooting is on, a next
    // bullet exists and no in-play prop is loaded or was just taken back.
    void exchangeBullet();
    void enableShoot() { _enableShoot = true; }
    void disableShoot() { _enableShoot = false; }
    // The turn driver's colour census: updates the weights, recolours waiting bullets whose colour left
    // the board, restarts the aim-hint scan and hides the swap arrow. The cleanup flag changes nothing.
    void changeColorCount(const ColorCounts& colorTable, bool cleanup = false);
    // Recolours the loaded and next bullets (when the board has colours) and the set-aside entries whose
    // colour the census no longer counts.
    void checkBulletColor();
    // The running bullet shown by a view node, or null.
    Bullet* getBulletByView(const platform::Node* view) const { return _runningBullet.find(view); }
    // Takes the bullet out of play: body out of the physics world, speed 0, view off the scene, entry gone.
    // Null does nothing.
    void removeRunningBullet(Bullet* bullet);
    void removeAllRunningBullet();
    // Handler of g_name_event_bulletController_removeBullet {bullet}: a fire ball's explosion has ended,
    // so shooting is on again; then the bullet is removed.
    void removeBullet(const platform::Value& event);
    // Handler of g_name_event_data_moves {old, value}: the warning sound at five moves left, and a new
    // bullet when the moves rise from 1 or from 0.
    void addBulletCount(const platform::Value& event);
    // Aim-hint pause count: pauses minus resumes.
    void setAssistantPause();
    void setAssistantResume();

    // ---- Props, bonus bullets, the swap arrow and the win volley ----

    // Handler of g_name_event_bulletController_changeCurrentBullet {id, isFirst, isPropTech, MainUi}: a prop
    // chosen before play takes effect (isFirst), or a prop tapped during play is loaded, taken back,
    // replaced, started (endless props) or opened (the magic wand). Refused requests change nothing.
    void changeCurrentBullet(const platform::Value& event);
    // Loads the prop bullet of the id: moves +1, the loaded bullet goes to the next slot and the next one
    // is set aside until the prop has been fired.
    void setPropBubble(int id);
    // The endless bonus stage: every bullet is of the id until finishBonusBubble.
    void startBonusBubble(int id);
    void finishBonusBubble();
    // The current and the next bullet go and two new ones are made (of the bonus id while it lasts).
    void replaceBothBullets();
    // Handler of g_name_event_bulletController_setLaunchArrowTurnAnimationState {isContinue | isStop |
    // isRestart}: shows or hides the swap arrow.
    void setLaunchArrowTurnAnimationState(const platform::Value& event);
    // The win volley: the remaining moves leave the launcher as falling balls, the two held at once, then
    // one every 0.2 s. Called by the scene once nothing falls after the win, and again when the moves rise
    // from 0 after it.
    void passEffect();
    // Opens the magic-wand panel over the HUD; installed by the battle (the panel is a HUD screen). Returns
    // the panel, or null when it could not be made.
    std::function<platform::RefPtr<platform::Node>(platform::Node* mainUi)> createMagicPanel;

    // ---- Steps the in-play props and the win volley build on ----

    // A new bullet for the launcher ("prepare") or the next slot ("wait"), placed at its slot; null when
    // the moves left do not allow one (one move for the first bullet held, two for a second).
    platform::RefPtr<Bullet> createNewBullet(const std::string& state);
    // The colour of the next bullet made: the scripted sequence, else the weighted draw, else a random
    // stage colour.
    int getRandomBulletColor();
    // Moves the next bullet into the launcher over 0.25 s, then prepareReady.
    void prepareBullet();
    // The next bullet becomes the loaded one and a new next bullet is made.
    void prepareReady();
    // Shows the launcher background in the loaded bullet's colour.
    void changeBackAni();
    // The frame name of the background for a bullet.
    static std::string_view backFrameFor(int type, int color);
    // The colour at position (digit mod colour count) + 1 of the stage colour table; 0 without a table.
    static int colorOfSequenceDigit(int digit, const MapData& mapData);
    // The colour whose weight brings r (drawn from [0, total)) to 0 or below, colours 1 to 5 in order;
    // a colour of weight 0 is never the choice. 0 when r is left above 0.
    static int pickWeighted(const ColorWeights& weights, double r);
    // The stage's scripted colour digits; empty when the stage has no row or its text has a character
    // other than 1 to 5.
    static std::vector<int> readColorSequence(int stageId);

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    void setPropHooks(PropHooks hooks) { propHooks_ = std::move(hooks); }
    // The balls falling now (the battle's); the aim hint's idle time stands still while any falls.
    std::function<int()> fallingCount;

    // ---- Fields the battle reads ----

    platform::WeakRef<BattleView> _scene;
    platform::WeakRef<platform::Node> _container;
    platform::Vec2 _currentPos;
    platform::Vec2 _nextPos;
    platform::RefPtr<Bullet> _currentBullet;
    platform::RefPtr<Bullet> _nextBullet;
    std::optional<std::vector<BufferEntry>> _bufferBullet;
    RunningBulletTable _runningBullet;
    ColorCounts _colorTable{};
    ColorWeights _ranColorTable{};
    std::vector<int> _colorSeqTable;
    int _colorSeqCount = 0;
    bool _ready = true;
    bool _enableShoot = false;
    float _nextScale = kNextScale;
    bool _isWin = false;
    bool _isPaused = false;
    bool _hasTopLimit = false;
    std::vector<std::string> _event_handler;
    platform::RefPtr<platform::Sprite> _backAni;
    std::string _backFrame;  // the background's frame name, kept so a change of bullet builds no string
    platform::RefPtr<platform::Armature> _arrowTurnAni;

    // State shared with the in-play props, the bonus stage, the aim hint and the win volley.
    bool _isUsingProp = false;
    bool _revertDaoJu = false;
    bool _isPropTech = false;
    bool _isBonus = false;
    int _bonusBulletId = 0;
    int _temAssiDelayNum = 0;
    bool _isAssistantPause = false;
    double _assistantDelay = 0;
    bool _assistantEnable = false;
    double _assistantTimer = 0;
    platform::WeakRef<Bullet> _checkBullet;
    int _winLeftBullet = 0;
    platform::RefPtr<platform::Node> _magicUI;
    platform::audio::EffectHandle _firePrepareAudio = 0;
    // The aim-hint scan: its angle, whether it has finished, and its result (none, a group, or "next").
    double _checkRadians = 0;
    bool _check = false;
    enum class CheckKind { None, List, Next };
    CheckKind _checkKind = CheckKind::None;
    std::vector<platform::WeakRef<Bubble>> _checkList;
    platform::RefPtr<platform::Armature> _spitLight;
    platform::RefPtr<platform::Armature> _spitLightBack;

  private:
    void registerListener(std::string_view name, std::function<void(const platform::Value&)> handler);
    void initBulletColor();
    void resetRandomTable();
    void playComeOut();
    // The props chosen before play: queued in the prop sequence, then each applied as a start prop.
    void useProp();
    void applyStartProp(int id);
    void applyPlayProp(int id, const platform::Value& event);
    void takeBackProp(int cur);
    void replaceProp(int cur, int id, bool propTech);
    void openMagicWand(const platform::Value& event);
    // The bar's count for a prop, less one when it would be spent from the stock now (no free use).
    void refreshPropCount(int id, bool lowered);
    bool rewardLocked(const platform::Value& event) const;
    // The looping sound of a fire ball waiting in the launcher.
    void startFirePrepare();
    void stopFirePrepare();
    void showPropBullet(const platform::RefPtr<Bullet>& bullet);
    // One bullet of the volley leaves the launcher as a falling ball.
    void throwBullet(const platform::RefPtr<Bullet>& bullet);
    // Makes the next bullet of the volley, hidden until its throw; ends the volley when none can be made.
    void volleyChain();
    // The volley's clock, on the launcher's own frames: a throw every 0.2 s.
    void volleyStep(float dt);
    // The aim-hint scan of one frame, and the hint's display.
    void assistantStep(float dt);
    void checkAssistant();
    void checkAssistantAni();
    void getReady();
    void hideBackAni();
    void hideArrow();
    void setAssistantOn();
    void setAssistantOff();
    void addEffectNode(const platform::RefPtr<platform::Node>& node, int zOrder);
    void moveToLauncher(Bullet& bullet, std::function<void()> done);
    void playSwipeSound();
    // The bubble colour at a cell of the board, 0 for an empty cell.
    int colorAt(int row, int col) const;
    bool inTutorialStage() const;
    int stageType() const;
    int stageId() const;
    GameData* gameData() const;
    MapData* mapData() const;

    Hooks hooks_;
    PropHooks propHooks_;
    platform::RefPtr<Bullet> volleyBullet_;
    double volleyTimer_ = 0;
    // Replaced by every clear (and so by every init) and gone with the launcher: timed callbacks hold it
    // weakly, so those of an earlier battle, or of a launcher that no longer exists, do nothing.
    std::shared_ptr<const int> battle_ = std::make_shared<const int>(0);
    bool bulletsMade_ = false;
};

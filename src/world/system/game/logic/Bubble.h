#pragma once
// The occupant of one board cell and the base of every bubble kind: the kind, colour and bubble-table
// values, its cell, state and flags, and the view node that holds its pictures. It gives every kind the
// same falling, bursting, score label, aim-hint blink, ice and vine overlays; a kind only adds its art and
// overrides a few hooks. A bubble's own operations never change its state or its cell: the rules do.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/constName.h"
#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/Action.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Node.h"
#include "world/system/game/logic/PotBall.h"

class BattleView;

class Bubble : public platform::Ref, public PotBall {
  public:
    struct State {
        static constexpr const char* normal = "normal";
        static constexpr const char* disappear = "disappear";
        static constexpr const char* fall = "fall";
        static constexpr const char* arrive = "arrive";
    };

    // Tag of the aim-hint blink action.
    static constexpr int kAssistantTag = 27827;
    // Z-orders inside the view.
    static constexpr int kIceZ = 1000;
    static constexpr int kIceNewZ = 1001;
    static constexpr int kBranchDropZ = 1002;
    static constexpr int kLightZ = 1010;
    static constexpr int kVineLeafZ = 2001;
    static constexpr int kPithZ = 2010;
    // Z-order of score labels in their parent view, above every bubble.
    static constexpr int kScoreZ = 10000;
    // The random push of a fall: x = kDropImpulseX × (-4..4), y = kDropImpulseY × (-3..-1).
    static constexpr float kDropImpulseX = 4000000;
    static constexpr float kDropImpulseY = 400000;

    // Drawing order of a view among the board's views by bubble type (0 for a type without one).
    static int orderOf(int type);
    // A fresh copy of the aim-hint blink: fade to 180 in 0.4 s, wait 0.2 s, back to 255 in 0.4 s.
    static platform::RefPtr<platform::Action> defaultAssistantAni();
    // A fresh copy of the self-removal: wait 0.1 s, then the node removes itself from its parent.
    static platform::RefPtr<platform::Action> iceRemoveSeq();

    // What the base bubble calls of systems beyond the board; empty hooks do nothing. The battle owns
    // them and its scene hands them to the bubbles born in it.
    struct Hooks {
        // The vine system is told that a vine core burst (vineController:delACore).
        std::function<void(Bubble&)> delACore;
        // A score label for the score-label effect (AddScoreEffect:createBubbleScore).
        std::function<platform::RefPtr<platform::Node>(int score, float scale)> createBubbleScore;
    };
    // The hooks of the battle whose scene the bubble was born in; null outside a battle.
    std::shared_ptr<const Hooks> hooks() const;
    // A vine core that really bursts tells the vine system (delACore); a core replaced silently by a vortex
    // hands its role to the bubble that replaces it and tells nothing.
    void tellCoreBurst();

    // A bubble of the base class (no kind art) with the values of the table row of (type, colour); the
    // values stay 0 when the table has no such row.
    static platform::RefPtr<Bubble> create(int type, int color);
    Bubble(int type, int color);
    ~Bubble() override;

    // The kind's class name ("Bubble" for the base).
    virtual std::string_view className() const { return "Bubble"; }

    // ---- Identity and cell ----

    int potBallId() const override { return _id; }
    const std::string& getName() const { return _name; }
    Bubble& setName(std::string name);
    int getRow() const { return _row; }
    int getColumn() const { return _col; }
    void setRow(int row) { _row = row; }
    void setColumn(int col) { _col = col; }
    int getColor() const { return _color; }
    int getId() const { return _id; }
    int getTriggerId() const { return _trigger; }
    bool getIsRoot() const { return _isroot != 0; }
    int getDropType() const { return _drop; }
    Bubble& changeState(const std::string& state);
    void pause() { _pause = true; }
    void resume() { _pause = false; }

    // ---- On the board ----

    // Keeps the scene, has it show the view on its board layer and places the view at the position.
    Bubble& born(BattleView& scene, platform::Vec2 position);
    void removeView();

    // A free-movement model: the view moves by the speed along the direction, which is scaled to length 1
    // in the sum of its absolute components. The bounding area's test gets a box of the bubble's size at
    // the next point and answers which components to reverse.
    struct Bounce {
        bool x = false;
        bool y = false;
    };
    using BoundsTest = std::function<Bounce(const platform::Rect& box)>;
    void setSpeed(double speed) { _speed = speed; }
    double getSpeed() const { return _speed; }
    void setDirector(platform::Vec2 direction) { _direction = direction; }
    void setRect(BoundsTest test) { _rect = std::move(test); }
    platform::Vec2 getMovePos() const;
    void move();

    // ---- Leaving the board (the caller has taken the bubble off its cell) ----

    // Starts falling as a physics body, pushed by the impulse and a random push; sends
    // g_name_event_scene_drop_bubble {bubble, isBubble = true, isClone}. A view without a parent gets a
    // body but no world.
    virtual void drop(std::optional<platform::Vec2> impulse = {});
    // Bursts now (no delay, or one of 0 or less) or after the delay, timed on the running scene.
    virtual void eliminate(std::optional<double> delay = {});
    // The burst itself: the body leaves the world, the view's actions stop, the burst armature plays
    // 0.08 s later and the view goes 0.05 s after that movement completes.
    virtual void _eliminate();
    // Stage-won and effect hooks; the base does nothing.
    virtual void pass() {}
    virtual void trigger() {}
    // Aim-hint blink of the kinds that take part; the base does nothing.
    virtual void playAssitant() {}
    virtual void resetAssistant() {}
    // Pause and resume the bubble's animations; the kind's own armature (kindAnimation) goes with them.
    virtual void pauseAni();
    virtual void resumeAni();
    // The animations are held paused by ice and must not be resumed by scrolling or revealing.
    bool isForcePauseAni() const { return _isfreeze; }

    // ---- Pictures ----

    void createInitAnimate();
    // Floating score label over the bubble in the parent view, now or after delay + 0.04 s.
    void showScore(int score, std::optional<double> delay, platform::Node* parentView);
    void _showScore(platform::Node* parentView, int score);
    // Runs a fresh aim-hint blink on the node (nothing without a node).
    static void playAssistantAnimate(platform::Node* node);
    // Makes the falling bubbles' report record ready when a battle binds its rules, so the first fall
    // builds none.
    static void prepareReports();
    // Ends the aim-hint blink on the node at full opacity (nothing without a node).
    void resetAssistantAnimate(platform::Node* node) const;
    void bubbleEliminateArmatureCallback(platform::Armature* armature, platform::MovementEventType type,
                                         const std::string& movementName);
    void playHitAnimation();

    // Ice overlay.
    void initWithIce();
    void turnToIce();
    void breakIce();
    void playIceAni();
    // Puts the frozen shell on the bubble, or takes it off.
    void showIceShell(bool shown);

    // Vine overlays. addPithPic: beforepos 0 for a vine's first cell, else 1 + the direction in which this
    // cell lies seen from its predecessor; afterpos one entry per successor, 1 + the direction in which
    // this cell lies seen from it; isnearcore 1 when a core is a neighbour along the vine.
    void turnToCore();
    void turnToVine();
    void addPithPic(int beforepos, const std::vector<int>& afterpos, int isnearcore);
    void turnToNormal();

    // ---- Fields ----

    std::string _name{g_name_atom_bubble};
    int _type = 0;
    int _color = 0;
    int _id = 0;
    int _isroot = 0;
    int _trigger = 0;
    int _clear = 0;
    int _drop = 0;
    std::string _picpath;
    int _row = 0;
    int _col = 0;
    std::string _state{State::normal};
    double _speed = 0;
    int _spidernum = 0;
    bool _isfreeze = false;
    bool _isfire = false;
    bool _iscore = false;
    bool _isvine = false;
    bool _ispauseani = false;
    bool _pause = false;
    bool _fly = false;
    bool _istriggered = false;
    bool _isvortexeliminate = false;
    bool _hastrigger = false;
    int _assistantTag = kAssistantTag;
    // A multi-cell bubble's filler cells; its fillers point back through `_father`.
    std::vector<platform::RefPtr<Bubble>> _sons;
    platform::WeakRef<Bubble> _father;
    platform::RefPtr<platform::Node> _view;
    platform::WeakRef<BattleView> _scene;
    platform::RefPtr<platform::Armature> _initAnimate;
    platform::RefPtr<platform::Armature> _iceAni;
    // The frozen shell that shows while the bubble is frozen, under the ice's shimmer.
    platform::RefPtr<platform::Node> _iceShell;
    platform::RefPtr<platform::Armature> _coreani;
    platform::RefPtr<platform::Armature> _vineani;
    platform::RefPtr<platform::Node> _pithview;
    // A kind's main armature and picture, and its glow sprite.
    platform::RefPtr<platform::Armature> _ani;
    platform::RefPtr<platform::Node> _image;
    platform::RefPtr<platform::Node> _light;
    // The falling body, made by drop.
    platform::RefPtr<platform::PhysicsBody> _physicsBody;
    // Magic-wand selection mark and the saved z-order; leaf-bumper copies' time; hit-test scratch values.
    platform::RefPtr<platform::Node> _mgani;
    int _zorder = 0;
    double _time = 0;
    double tempDist = 0;
    platform::Vec2 tempPos;

  protected:
    // The kind's own armature that pauses and resumes with the bubble; none for the plain bubble.
    virtual platform::Armature* kindAnimation() const { return nullptr; }
    // Makes an instance of the kind class T, then runs its own init.
    template <class T>
    static platform::RefPtr<T> createKind(int type, int color) {
        auto bubble = platform::makeRef<T>(type, color);
        bubble->init();
        return bubble;
    }
    // Reads the bubble-table row of (type, colour): id, root, trigger, clear and drop values, picture.
    void readTableRow();
    // Puts the picture `_picpath` + ".png" at scale 0.35 into the view as `_image`.
    void addPicture();
    // addPicture when the table row names a picture; nothing otherwise.
    void addTablePicture();
    // Runs fn on this bubble after the delay, as a timed action on the node, which holds the bubble until
    // then. The callable is kept in the action.
    template <typename F>
    void runLater(platform::Node& node, float delay, F&& fn) {
        platform::RefPtr<Bubble> self(this);
        node.runAction(platform::Sequence::create(
            platform::DelayTime::create(delay),
            platform::CallFunc::create([self, fn = std::forward<F>(fn)]() mutable { fn(*self); })));
    }

  private:
    // Reads the table row of (type, colour) and makes the view.
    void initFromTable();
    void playBranchDrop();

    platform::Vec2 _direction;
    BoundsTest _rect;
};

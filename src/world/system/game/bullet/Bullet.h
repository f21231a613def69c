#pragma once
// A ball that the launcher holds or has fired: its bubble-table id, type and colour, its state in the
// launcher, and its flight, computed in closed form from the time flown (SublineLogic) rather than
// simulated. The hit test reads its position and direction in this and the previous frame. The kinds
// (normal, rainbow, fire ball, lava ball) derive from it; BulletFactory picks the kind by type.
#include <string>

#include "platform/base/BlockPool.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/Sprite.h"
#include "world/atom/Atom.h"
#include "world/system/game/logic/PotBall.h"
#include "world/system/game/logic/SublineLogic.h"

class Bubble;

// A bullet is made for every shot: the kinds' memory is kept in the block pool.
class Bullet : public Atom, public PotBall, public platform::PooledMemory {
  public:
    struct State {
        static constexpr const char* running = "running";
        static constexpr const char* prepare = "prepare";
        static constexpr const char* wait = "wait";
    };

    // A bullet named "bullet" with the id and the colour of the id's bubble-table row (0 without a row),
    // and its physics body in the bullet settings. The kinds' `init` builds the view; use BulletFactory.
    explicit Bullet(int id);
    ~Bullet() override;

    // Called once by the factory: speed 0, state `wait`, a new empty view with the kind's pictures and
    // the physics body attached.
    virtual void init();

    int potBallId() const override { return _id; }

    // Enables the body on the view (the win volley throws bullets as physics balls); the body joins the
    // physics world of the view's scene when it is in none yet.
    void enablePhysicsBody();
    // Starts the flight: both wall counts 0, then startTimer. The rainbow and fire kinds first spend one
    // prop of their id unless the shot is a guided one (isPropTech).
    virtual void normalShoot(bool isPropTech = false);
    double getRunDistance() const { return _runDistance; }
    void mute(bool) override {}
    void destroy() {}
    double getSpeed() const { return _speed; }
    void setSpeed(double sp) { _speed = sp; }
    void setAccelerate(double acc) { _accelerate = acc; }
    // Timer 0, a new flight computation from the launcher position (top line 1750 only with a top
    // limit), both positions at the view's place, both directions the shot angle.
    void startTimer();
    // Stores the shot angle folded into 0..π (π added while below 0, subtracted while above π).
    void setRadian(double radian);
    double getRadian() const { return _radian; }
    // Once per frame for a running bullet: moves it while its speed is not 0, else makes `_lastPos`
    // equal `_currentPos` so that a bullet at rest no longer counts as moving.
    void step(float dt) override;
    // Advances the flight by dt; nothing while a contact is pending (`_bubble` set).
    void move(float dt);
    int getId() const { return _id; }
    // Recolours a normal bullet (colour, id and idle animation together); the prop kinds keep theirs.
    virtual void changeColor(int color);
    void setHasTopLimit(bool has) { _hasTopLimit = has; }
    // Turns the bullet into a falling ball: falling masks and tag, gravity on, enabled, restitution 0.9,
    // friction 0.05, the velocity given, speed 0, the body in the physics world of the view's scene;
    // then g_name_event_scene_drop_bubble {bubble = this}.
    void drop(platform::Vec2 velocity);
    // Saves the prop stock, refreshes the HUD slot of this bullet's prop and, while connected, reports
    // the used props to the game server.
    void updataServerProp();
    // True while the bullet moved in its last frame (`_currentPos` differs from `_lastPos`).
    bool isMoving() const { return _currentPos != _lastPos; }

    int _id = 0;
    int _type = 0;
    int _color = 0;
    std::string _state{State::wait};
    double _speed = 0;
    double _accelerate = 0;
    double _radian = 0;
    bool _hasTopLimit = false;
    double _timer = 0;
    SublineLogic _logic;
    int _reverseTimes = 0;
    int _reverseTimesY = 0;
    // Positions in the bullet's layer (playfield units) in this and the previous frame.
    platform::Vec2 _realPos;
    platform::Vec2 _preRealPos;
    // The same positions in screen coordinates: the segment the hit test checks.
    platform::Vec2 _currentPos;
    platform::Vec2 _lastPos;
    double _currentRadian = 0;
    double _lastRadian = 0;
    platform::RefPtr<platform::PhysicsBody> _physicsBody;
    int _spidernum = 0;
    double _runDistance = 0;

    // Contact state kept by the battle scene's hit test: the board bubble touched while the landing cell
    // is pending (weak: the bubble may burst meanwhile), the contact point in the bullet's layer, the
    // landing cell, and the board scroll carried between frames.
    platform::WeakRef<Bubble> _bubble;
    platform::Vec2 _pos;
    int _newRow = 0;
    int _newCol = 0;
    float _lastMapMoveY = 0;

  protected:
    // The kinds' picture: the sprite of the id's bubble-table row at the bubbles' scale, added to the view
    // (shown or hidden).
    platform::RefPtr<platform::Sprite> addTablePicture(bool visible);
    // The rainbow and fire kinds spend one prop of their id when fired, unless the shot is a guided one.
    void spendOwnProp(bool isPropTech);

  private:
    void initBody();
    // Adds the body to the physics world bound to the view or an ancestor, unless it is in one.
    void joinWorld();
};

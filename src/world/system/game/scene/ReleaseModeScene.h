#pragma once
// The battle scene of the release stage type, whose goal is to free the ghost at the centre of the board.
// The board is a wheel: its bubbles sit in a square physics box pinned at the wheel centre, every shot that
// lands pushes the box and sets it turning, and bubbles the turning carries out of the playfield leave the
// board. The win waits for both the ghost's fly-off and the last falling ball before the success shows.
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/physics/PhysicsBody.h"
#include "world/system/game/scene/BattleScene.h"

class ReleaseModeScene : public BattleScene {
  public:
    // The push of a landing shot is this many times the bullet's velocity.
    static constexpr float impulseScale = 120000;
    // The box: eight cells of each pitch and a bubble's width more, its mass and its damping per second.
    static constexpr platform::Size kBoxSize{8 * 95 + 100, 8 * 82.27f + 100};
    static constexpr float kBoxMass = 10000000;
    static constexpr float kBoxAngularDamping = 1;
    static constexpr float kAnchorMass = 400;
    // Below this angular speed (radians per second) the board counts as still.
    static constexpr float kSettledSpeed = 0.01f;
    // The bounds a bubble's centre must stay within on the board layer: the playfield limits moved inwards
    // by the bubble radius.
    static constexpr float kLeftBound = 50;
    static constexpr float kRightBound = 1030;
    static constexpr float kBottomBound = 730;
    static constexpr float kTopBound = 1720;

    static platform::RefPtr<ReleaseModeScene> create(int stageId, MapData* mapData = nullptr);
    explicit ReleaseModeScene(int stageId, MapData* mapData = nullptr);

    // The anchor, the box on the wheel node and the pin joint between them.
    void initPhysicsWorld(platform::PhysicsWorld& world) override;
    // The push of a confirmed landing (none on a black hole): an impulse of the bullet's velocity at the
    // touched bubble, which turns the pinned box; the board counts as moving until it settles.
    void bulletHitBubble(Bullet& bullet, Bubble& touched) override;
    // Keeps the ghost and the kinds that must stay upright upright, and takes off the board every bubble
    // the turning has carried past a bound (a gift chest first opens and pays its prop).
    void hitTestBubble(float dt) override;
    // The settling check: once the box turns slower than 0.01 radians per second the board is still.
    void afterBattleUpdate(float dt) override;
    bool boardTurning() const override { return _view_moving; }

    // The release win: the HUD's pause button is disabled; the ghost's last-hit mark and its fly-off run
    // beside the falls; the success follows whichever ends last, once.
    void setIsWin(bool win, bool allFallen) override;
    void passEffect() override;

    void listenOwnEvents() override;

    // The box's angular velocity in radians per second (counter-clockwise positive); 0 before the wheel
    // exists.
    float wheelSpeed() const;
    // The box body that turns the board; null before the physics world is built.
    platform::PhysicsBody* wheelBody() const { return boxBody_.get(); }
    // The pushes the wheel has had (a count the tests read).
    int pushes = 0;

    // The two halves of the win: the ghost has flown away; the falls after the win have ended.
    bool _ghostFly = false;
    bool _passEffect = false;

  private:
    void keepUpright(Bubble& bubble, float rotation, bool centre) const;
    void showSuccessOnce();

    platform::Vec2 wheelCentreWorld_;
    platform::RefPtr<platform::Node> anchorNode_;
    // The world holds the box, the anchor and their pin; they go with the battle's world.
    platform::WeakRef<platform::PhysicsBody> boxBody_;
};

#pragma once
// The fire-ball prop bullet (type 22, id 146): it never lands in the grid. Along its flight every bubble
// its path touches burns (animals and their air bubbles fall instead), and it explodes at its first wall
// rebound, at the top line, or on a bubble that stops it (a small ghost, a sleeping boss). The explosion
// has the turn driver close the shot; when its animation ends the launcher removes the ball.
#include <vector>

#include "platform/anim/Armature.h"
#include "platform/scene/Sprite.h"
#include "world/system/game/bullet/Bullet.h"

class RuleServices;

class FireBullet : public Bullet {
  public:
    static constexpr const char* kArmature = "Item_FireBall_Animation";
    static constexpr const char* kNormalMovement = "Item_FireBall_Normal_Animation";
    static constexpr const char* kFlyMovement = "Item_FireBall_Fly_Animation";
    static constexpr const char* kBombMovement = "Item_FireBall_Bomb_Animation";
    static constexpr float kFlyScale = 2;

    explicit FireBullet(int id) : Bullet(id) {}
    void init() override;
    // Spends one prop 146 unless the shot is a guided one, plays the shot sound, turns the art along the
    // shot and starts the flight.
    void normalShoot(bool isPropTech = false) override;
    // The flight step; nothing once exploded. A drawn position past the top line moves the view onto it.
    void step(float dt) override;
    // Once per frame in which the ball moved, with the board bubbles its path touched in that frame,
    // nearest to its previous position first: burns or drops them in order, explodes on a bubble that
    // stops it, at the top line or at its first rebound, and has the board's rows checked. `services`
    // reports to the turn driver.
    void eliminateBubble(const std::vector<platform::RefPtr<Bubble>>& eliminateList,
                         const RuleServices& services);
    // The explosion, at most once: the view at the explosion point, the bomb movement, the turn driver's
    // fire-ball close, and when the movement ends g_name_event_bulletController_removeBullet.
    void bulletBomb();
    // Burns or drops one bubble; true when the bubble stops the ball.
    bool trigger(Bubble& targetBubble, const RuleServices& services);

    // Explosion points in the ball's layer, on the straight path from the launcher.
    void setBombPositionOnTop();
    void setBombPositionOnSide();
    // 2r short of the bubble's screen position along the shot.
    void setBombPositionOnOtherBubble(platform::Vec2 bubblePos);
    static platform::Vec2 topBombPosition(platform::Vec2 launcher, double radian);
    static platform::Vec2 sideBombPosition(platform::Vec2 launcher, double radian);

    platform::RefPtr<platform::Sprite> _image;
    platform::RefPtr<platform::Armature> _ani;
    bool _isBombed = false;
    platform::Vec2 _bombPos;

  private:
    // The drawn position is past the top line.
    bool drawnOverTop() const;
};

#pragma once
// The fire-ball prop bullet (type 22, id 146): the row's picture, hidden, under a burning armature.
// Firing it spends one prop 146 unless the shot is a guided one; the explosion rules of its flight
// belong to the fire ball's own logic.
#include "platform/anim/Armature.h"
#include "platform/scene/Sprite.h"
#include "world/system/game/bullet/Bullet.h"

class FireBullet : public Bullet {
  public:
    static constexpr const char* kArmature = "Item_FireBall_Animation";
    static constexpr const char* kNormalMovement = "Item_FireBall_Normal_Animation";

    explicit FireBullet(int id) : Bullet(id) {}
    void init() override;
    void normalShoot(bool isPropTech = false) override;

    platform::RefPtr<platform::Sprite> _image;
    platform::RefPtr<platform::Armature> _ani;
};

#pragma once
// The rainbow-ball prop bullet (type 21, id 145): the row's picture with two rainbow armatures. Firing
// it spends one prop 145 unless the shot is a guided one.
#include "platform/anim/Armature.h"
#include "platform/scene/Sprite.h"
#include "world/system/game/bullet/Bullet.h"

class RainbowBullet : public Bullet {
  public:
    static constexpr const char* kArmature = "02_CaiHong_Animation";
    static constexpr const char* kIdleMovement = "02_CaiHongChangTai_Animation";
    static constexpr const char* kShineMovement = "02_QiuShanGuang_Animation";

    explicit RainbowBullet(int id) : Bullet(id) {}
    void init() override;
    void normalShoot(bool isPropTech = false) override;

    platform::RefPtr<platform::Sprite> _image;
    platform::RefPtr<platform::Armature> _ani1;
    platform::RefPtr<platform::Armature> _ani2;
};

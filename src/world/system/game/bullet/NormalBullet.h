#pragma once
// The coloured bullet (type 1): the picture the bubble table names for its id, a pooled ball armature
// playing its colour's idle movement over it and the shine sprite above both. The launcher recolours it when
// its colour has left the board.
#include "platform/anim/Armature.h"
#include "platform/scene/Sprite.h"
#include "world/system/game/bullet/Bullet.h"

class NormalBullet : public Bullet {
  public:
    static constexpr const char* kArmature = "02_PuTongQiu_Animation";
    static constexpr const char* kLight = "Common_effect_sunshine.png";
    static constexpr int kLightZOrder = 1010;

    // The idle movement of a colour 1..5 ("Ball_Idle_Red_Animation" ...); empty for other colours.
    static const char* idleMovement(int color);

    explicit NormalBullet(int id) : Bullet(id) {}
    // Gives the armature back to the pool, for the next bullet to take.
    ~NormalBullet() override;
    void init() override;
    // New colour, the id of the row (1, colour) with that row's picture, and that colour's idle movement.
    void changeColor(int color) override;

    platform::RefPtr<platform::Sprite> _image;
    platform::RefPtr<platform::Armature> _defaultAni;
    platform::RefPtr<platform::Sprite> _light;
};

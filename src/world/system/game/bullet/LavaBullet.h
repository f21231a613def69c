#pragma once
// The lava-ball prop bullet (type 24, id 148): the row's picture, hidden, under a node of four sprite
// frames, two of them turning. It is chosen before play, so firing it spends nothing.
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"
#include "world/system/game/bullet/Bullet.h"

class LavaBullet : public Bullet {
  public:
    explicit LavaBullet(int id) : Bullet(id) {}
    void init() override;
    // The four frames, each above the one before: bottom, the slow and the fast turning marks, top.
    static platform::RefPtr<platform::Node> createNormalAni();

    platform::RefPtr<platform::Sprite> _image;
    platform::RefPtr<platform::Node> _normalAni;
};

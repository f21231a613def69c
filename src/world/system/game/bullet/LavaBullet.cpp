/*
 * Shows the bullet as a node of stacked sprites, which init builds and adds to _view once
 * Bullet::init has run.
 */
#include "world/system/game/bullet/LavaBullet.h"

#include "platform/scene/Actions.h"

namespace {

// A sprite frame that turns a full circle, clockwise, every `seconds`, for ever.
platform::RefPtr<platform::Sprite> turningFrame(const char* name, float seconds) {
    auto sprite = platform::Sprite::createWithSpriteFrameName(name);
    sprite->runAction(platform::RepeatForever::create(platform::RotateBy::create(seconds, 360)));
    return sprite;
}

}  // namespace

void LavaBullet::init() {
    Bullet::init();
    _image = addTablePicture(false);
    _normalAni = createNormalAni();
    _view->addChild(_normalAni);
}

platform::RefPtr<platform::Node> LavaBullet::createNormalAni() {
    auto node = platform::Node::create();
    node->addChild(platform::Sprite::createWithSpriteFrameName("BombBall_normal_bottom.png"), 0);
    // One turn in 5 seconds is 72 degrees a second and in 10 seconds 36, so the lower mark gains
    // 36 degrees on the upper one each second.
    node->addChild(turningFrame("IceBall_normal_mark_02.png", 5), 1);
    node->addChild(turningFrame("IceBall_normal_mark_01.png", 10), 2);
    node->addChild(platform::Sprite::createWithSpriteFrameName("BombBall_normal_top.png"), 3);
    return node;
}

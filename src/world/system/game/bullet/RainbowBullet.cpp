/*
 * Lays two armatures from the pool, taken under one name, over the table picture, one playing the
 * idle movement and the other the shine.
 */
#include "world/system/game/bullet/RainbowBullet.h"

#include "platform/anim/ArmaturePool.h"

void RainbowBullet::init() {
    Bullet::init();
    _image = addTablePicture(true);
    _ani1 = platform::ArmaturePool::instance().get(kArmature);
    _ani1->getAnimation()->play(kIdleMovement);
    _view->addChild(_ani1);
    _ani2 = platform::ArmaturePool::instance().get(kArmature);
    _ani2->getAnimation()->play(kShineMovement);
    _view->addChild(_ani2);
}

void RainbowBullet::normalShoot(bool isPropTech) {
    spendOwnProp(isPropTech);
    Bullet::normalShoot(isPropTech);
}

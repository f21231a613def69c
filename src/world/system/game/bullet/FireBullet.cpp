#include "world/system/game/bullet/FireBullet.h"

#include "platform/anim/ArmaturePool.h"

void FireBullet::init() {
    Bullet::init();
    _image = addTablePicture(false);
    _ani = platform::ArmaturePool::instance().get(kArmature);
    _ani->getAnimation()->play(kNormalMovement);
    _view->addChild(_ani);
}

void FireBullet::normalShoot(bool isPropTech) {
    spendOwnProp(isPropTech);
    Bullet::normalShoot(isPropTech);
}

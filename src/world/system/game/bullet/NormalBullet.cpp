#include "world/system/game/bullet/NormalBullet.h"

#include <array>
#include <string>

#include "config/constName.h"
#include "platform/anim/ArmaturePool.h"
#include "world/mdata/mdataManager.h"

namespace {

constexpr std::array<const char*, 5> kIdleMovements{"Ball_Idle_Red_Animation", "Ball_Idle_Yellow_Animation",
                                                    "Ball_Idle_Blue_Animation", "Ball_Idle_Green_Animation",
                                                    "Ball_Idle_Purple_Animation"};

}  // namespace

const char* NormalBullet::idleMovement(int color) {
    if (color < 1 || color > static_cast<int>(kIdleMovements.size())) {
        return "";
    }
    return kIdleMovements[static_cast<std::size_t>(color - 1)];
}

NormalBullet::~NormalBullet() {
    if (_defaultAni) {
        platform::ArmaturePool::instance().put(_defaultAni.get());
    }
}

void NormalBullet::init() {
    // Made once: the armature pool and the sprite take the names as strings, and a bullet is made for
    // every shot.
    static const std::string armature(kArmature);
    static const std::string light(kLight);
    Bullet::init();
    // The ball's own picture of its colour, as on the board; the armature's shimmer plays over it.
    _image = addTablePicture(true);
    _defaultAni = platform::ArmaturePool::instance().get(armature);
    if (*idleMovement(_color) != '\0') {
        _defaultAni->getAnimation()->play(idleMovement(_color));
    }
    _view->addChild(_defaultAni);
    _light = platform::Sprite::create(light);
    _view->addChild(_light, kLightZOrder, g_tag_light);
}

void NormalBullet::changeColor(int color) {
    _color = color;
    if (g_mdata_Bubble != nullptr) {
        if (const auto row = g_mdata_Bubble->getByTypeAndColor(_type, color)) {
            _id = row->getId();
            if (_image) {
                _image->setTexture(row->getPicpath() + ".png");
            }
        }
    }
    if (_defaultAni && *idleMovement(color) != '\0') {
        _defaultAni->getAnimation()->play(idleMovement(color));
    }
}

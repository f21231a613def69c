/*
 * Derives a direction from the bubble's type and picks the idle, turning and falling movements by
 * it. playAni plays one turn and returns to the idle through a movement handler, while drop and
 * _eliminate add the kindart reports to the base behaviour. init must run first, since the other
 * methods use _defaultAni unchecked.
 */
#include "world/system/game/bubble/RevolveBubble.h"

#include <string>

#include "config/GameNumbers.h"
#include "world/system/game/bubble/KindArt.h"

namespace {

constexpr const char* kArmature = "02_XuanZhuanQiu_Animation";
constexpr int kAchievement = 13;

const char* idleOf(int direction) {
    return direction == 1 ? "02_XuanZhuanQiu_RightIdle_Animation" : "02_XuanZhuanQiu_LeftIdle_Animation";
}

}  // namespace

void RevolveBubble::init() {
    addTablePicture();
    // Any type other than RevolveRight ends up as 2, so the left-hand movements are the fallback.
    _direction = _type == BubbleType::RevolveRight ? 1 : 2;
    _defaultAni = kindart::armatureIn(*_view, kArmature);
    kindart::play(_defaultAni.get(), idleOf(_direction));
    _isSpined = false;
}

void RevolveBubble::playAni() {
    // The handler captures a copy of the direction, not the bubble, so it stays valid without
    // keeping the bubble alive.
    const int direction = _direction;
    _defaultAni->getAnimation()->setMovementEventCallFunc(
        [direction](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
            // The handler stays installed after the turn: should the idle itself report Complete,
            // it is started again.
            if (type == platform::MovementEventType::Complete) {
                armature->getAnimation()->play(idleOf(direction));
            }
        });
    kindart::play(_defaultAni.get(),
                  _direction == 1 ? "02_XuanZhuanQiu_RZhuan_Animation" : "02_XuanZhuanQiu_LZhuan_Animation",
                  true);
}

void RevolveBubble::drop(std::optional<platform::Vec2> impulse) {
    kindart::play(_defaultAni.get(), _direction == 1 ? "02_XuanZhuanQiu_RightDrop_Animation"
                                                     : "02_XuanZhuanQiu_LeftDrop_Animation");
    _defaultAni->getAnimation()->stop();
    kindart::book(*this, kAchievement, true);
    kindart::addGlow(*this);
    Bubble::drop(impulse);
}

void RevolveBubble::_eliminate() {
    _defaultAni->getAnimation()->stop();
    // Only the picture is hidden, not the view, before the base burst runs; the elimination is
    // reported after it.
    if (_image) {
        _image->setVisible(false);
    }
    Bubble::_eliminate();
    kindart::sendEliminated(*this);
}

/*
 * Keeps the bomb's idle in _ani and swaps it for a second armature that plays the explosion. drop
 * and _eliminate both thaw the ball and hide its idle and picture. drop then goes on to the base
 * fall, whereas _eliminate leaves the base burst out and so removes the body, plays the sound and
 * reports the elimination itself.
 */
#include "world/system/game/bubble/ScreamBubble.h"

#include "resList.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr const char* kArmature = "02_BaoZhaQiu_Animation";
constexpr const char* kExplode = "Element_BombBall_Explode_Animation";
constexpr int kExplosionZ = 5;
constexpr int kAchievement = 6;

}  // namespace

void ScreamBubble::init() {
    addTablePicture();
    _ani = kindart::armature(kArmature);
    _ani->setPosition(0, -5);
    _view->addChild(_ani);
    kindart::play(_ani.get(), "Element_BombBall_Normal_Animation");
}

void ScreamBubble::stopAnimation() {
    kindart::stopAndHide(_ani.get());
}

void ScreamBubble::drop(std::optional<platform::Vec2> impulse) {
    kindart::thaw(*this);
    stopAnimation();
    if (_image) {
        _image->setVisible(false);
    }
    Bubble::drop(impulse);
}

void ScreamBubble::_eliminate() {
    kindart::thaw(*this);
    stopAnimation();
    if (_image) {
        _image->setVisible(false);
    }
    // A fresh armature is needed because stopAnimation has just hidden _ani. It hangs on the same
    // _view, which therefore has to stay visible while its other parts are hidden.
    auto explosion = kindart::armature(kArmature);
    _view->addChild(explosion, kExplosionZ);
    kindart::removeBody(*this);
    kindart::playEnd(*this, *explosion, kExplode);
    AudioUtil.playEffect(g_name_music_element_bomb_function);
    kindart::book(*this, kAchievement);
    kindart::sendEliminated(*this);
}

void ScreamBubble::pauseAni() {
    Bubble::pauseAni();
    _ani->setScale(kindart::kPausedScale);
    _ani->getAnimation()->pause();
}

void ScreamBubble::resumeAni() {
    Bubble::resumeAni();
    // The scale returns to 1 and not to a remembered value, so any other scale given to _ani
    // before the pause is lost.
    _ani->setScale(1.0f);
    _ani->getAnimation()->resume();
}

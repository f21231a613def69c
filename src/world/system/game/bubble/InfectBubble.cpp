/*
 * Takes the worm's armature from its infection movement into its idle, and from there to a fall or
 * a burst. The completion handler set in init returns the armature to the idle, so each ending has
 * to displace it: drop clears it, and _eliminate has it replaced inside kindart::playEnd when
 * there is art.
 */
#include "world/system/game/bubble/InfectBubble.h"

#include <string>

#include "world/system/game/bubble/KindArt.h"

namespace {

constexpr const char* kArmature = "02_ChuanRanQiu_Animation";
constexpr const char* kInfection = "02_ChuanRanQiuChuFa_Animation";
constexpr const char* kIdle = "Element_Infectworm_Normal_Animation";
constexpr const char* kDrop = "Element_Infectworm_Drop_Animation";
constexpr const char* kBurst = "02_ChuanRanQiuXiaoChu_Animation";
constexpr int kAchievement = 11;

}  // namespace

void InfectBubble::init() {
    // The table picture is the worm's still look; the armature plays over it and hides while paused.
    addTablePicture();
    _ani = kindart::armatureIn(*_view, kArmature);
    // Works on the armature it is handed and captures nothing, so it neither keeps the bubble
    // alive nor depends on it.
    _ani->getAnimation()->setMovementEventCallFunc(
        [](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
            if (type == platform::MovementEventType::Complete) {
                armature->getAnimation()->stop();
                armature->getAnimation()->play(kIdle);
            }
        });
    kindart::play(_ani.get(), kInfection);
}

void InfectBubble::stopAnimation() {
    kindart::stopAndHide(_ani.get());
}

void InfectBubble::drop(std::optional<platform::Vec2> impulse) {
    kindart::thaw(*this);
    _ani->getAnimation()->stop();
    _ani->getAnimation()->setMovementEventCallFunc(nullptr);
    kindart::play(_ani.get(), kDrop);
    kindart::addGlow(*this);
    Bubble::drop(impulse);
}

void InfectBubble::_eliminate() {
    kindart::thaw(*this);
    // A bubble that has no armature yet gets one now, so that the burst has something to play on.
    if (!_ani) {
        _ani = kindart::armatureIn(*_view, kArmature);
    }
    _ani->getAnimation()->stop();
    // With the body out of its world, physics no longer moves the view while the burst plays.
    kindart::removeBody(*this);
    if (_image) {
        _image->setVisible(false);
    }
    kindart::playEnd(*this, *_ani, kBurst);
    kindart::sendEliminated(*this);
    // Counts nothing for a bubble marked _isvortexeliminate, since `always` keeps its default of
    // false.
    kindart::book(*this, kAchievement);
}

void InfectBubble::pauseAni() {
    Bubble::pauseAni();
    _ani->setVisible(false);
    _ani->getAnimation()->pause();
}

void InfectBubble::resumeAni() {
    Bubble::resumeAni();
    _ani->setVisible(true);
    _ani->getAnimation()->resume();
}

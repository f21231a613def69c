/*
 * Plays the stone's idle and fall, hides its picture when it is eliminated, and books one
 * achievement for both ends, with an extra true for the fall.
 */
#include "world/system/game/bubble/BlackBubble.h"

#include "world/system/game/bubble/KindArt.h"

namespace {

constexpr const char* kArmature = "02_HeiTieQiu_Animation";
constexpr int kAchievement = 8;

}  // namespace

void BlackBubble::init() {
    addTablePicture();
    _defaultAni = kindart::armatureIn(*_view, kArmature);
    kindart::play(_defaultAni.get(), "Stone_Idle_Animation");
    kindart::addGlow(*this, "Common_effect_sunshine_Peanut.png");
}

void BlackBubble::drop(std::optional<platform::Vec2> impulse) {
    kindart::thaw(*this);
    kindart::play(_defaultAni.get(), "Stone_Drop_Animation");
    // Without a picture name addGlow uses its default, which replaces the one named in init.
    kindart::addGlow(*this);
    Bubble::drop(impulse);
    kindart::book(*this, kAchievement, true);
}

void BlackBubble::_eliminate() {
    kindart::thaw(*this);
    if (_image) {
        _image->setVisible(false);
    }
    Bubble::_eliminate();
    kindart::sendEliminated(*this);
    kindart::book(*this, kAchievement);
}

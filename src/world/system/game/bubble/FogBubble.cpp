/*
 * Draws a cloud over a coloured ball and lets the cloud dissolve when the bubble is eliminated or
 * dropped. Elimination does the whole job itself, without the base version, and a flag keeps it to
 * one run. A drop swaps the picture for the one of the plain ball of the same colour and adds that
 * ball's falling armature before the base drop takes over.
 */
#include "world/system/game/bubble/FogBubble.h"

#include <string>

#include "platform/base/Random.h"
#include "platform/scene/Sprite.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/system/game/bubble/NormalBubble.h"

namespace {

constexpr const char* kCloud = "Element_CloudBall_Animation";
constexpr const char* kDispel = "CloudBall_Dispel_Animation";
constexpr int kAchievement = 16;

}  // namespace

void FogBubble::init() {
    addTablePicture();
    _ani = kindart::armatureIn(*_view, kCloud);
    // One of five cloud looks; a draw of 3 plays CloudBall_Normal_03_Animation.
    const int look = platform::Random::shared().nextInt(1, 5);
    kindart::play(_ani.get(), "CloudBall_Normal_0" + std::to_string(look) + "_Animation");
}

void FogBubble::_eliminate() {
    kindart::thaw(*this);
    // Body removal, the event and the achievement below must happen once per bubble, so a repeated
    // call stops here, after the thaw.
    if (_disappear) {
        return;
    }
    _disappear = true;
    _ani->getAnimation()->stop();
    kindart::removeBody(*this);
    if (_image) {
        _image->setVisible(false);
    }
    kindart::playEnd(*this, *_ani, kDispel);
    kindart::sendEliminated(*this);
    kindart::book(*this, kAchievement);
}

void FogBubble::drop(std::optional<platform::Vec2> impulse) {
    // The armature is passed both as the player and as the node to remove, so the cloud takes
    // itself away when its movement ends.
    kindart::thaw(*this);
    // The cloud lifts off the plain ball of the fog's colour, which falls with the glow.
    kindart::playThenRemove(*_ani, *_ani, kDispel, 0);
    kindart::book(*this, kAchievement, true);
    if (_image && g_mdata_Bubble != nullptr) {
        // Type 1 is the plain ball. If the table has no row for this colour, the picture already
        // on the bubble stays.
        if (const auto plain = g_mdata_Bubble->getByTypeAndColor(1, _color)) {
            _image->removeFromParent();
            _image = platform::Sprite::create(plain->getPicpath() + ".png");
            _image->setScale(0.35f);
            _view->addChild(_image, -1);
        }
    }
    _defaultAni = kindart::armature("02_PuTongQiu_Animation");
    // Order 0 puts the falling look above the new picture, which was added at -1.
    _view->addChild(_defaultAni, 0);
    kindart::play(_defaultAni.get(), std::string(NormalBubble::dropMovement(_color)));
    kindart::addGlow(*this);
    Bubble::drop(impulse);
}

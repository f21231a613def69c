/*
 * Shows a countdown on a bubble through an armature whose movement names carry the number, next to
 * a picture of the same number. A trigger plays the change movement for a counter that has already
 * been lowered, and its completion handler returns the bubble to the idle of that counter. A pause
 * has to be applied again whenever a new idle starts, because playing a movement sets the armature
 * running. Drop and elimination take the armature out of this cycle before handing over to the
 * base bubble.
 */
#include "world/system/game/bubble/ChangeVortexBubble.h"

#include "platform/scene/Sprite.h"
#include "resList.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr const char* kArmature = "Element_HoleCreate_Animation";
constexpr float kPauseCheck = 0.1f;
constexpr float kLineX = 540;
constexpr int kLineZ = 100;
constexpr int kDropPictureZ = 1009;

// The zero is part of the fixed text, so the name suits single digits: 3 gives
// HoleCreate_Normal03_Ani. The ids 151 to 158 keep the counter at 8 or below.
std::string idleOf(int counter) {
    return "HoleCreate_Normal0" + std::to_string(counter) + "_Ani";
}

void holdIfPaused(Bubble& bubble) {
    if (bubble._ispauseani && bubble._ani) {
        bubble._ani->setScale(kindart::kPausedScale);
        bubble._ani->getAnimation()->pause();
    }
}

}  // namespace

void ChangeVortexBubble::init() {
    addTablePicture();
    // Needs the id to be set before init runs; id 153 starts at 3.
    _counter = _id - kFirstId;
    initAni();
    _justbreakice = false;
    // A pause flag set shortly after creation is missed by the idle started above, so it is looked
    // at once more after 0.1 s.
    runLater(*_view, kPauseCheck, [](Bubble& bubble) { holdIfPaused(bubble); });
}

void ChangeVortexBubble::initAni() {
    _ani = kindart::armature(kArmature);
    // The handler is stored in an animation that the bubble itself holds. A strong reference would
    // close a cycle and keep both alive, so it holds a weak one and does nothing once the bubble
    // is gone.
    platform::WeakRef<ChangeVortexBubble> self(this);
    _ani->getAnimation()->setMovementEventCallFunc(
        [self](platform::Armature* armature, platform::MovementEventType type, const std::string& movement) {
            if (ChangeVortexBubble* owner = self.get()) {
                owner->onAnimationOver(armature, type, movement);
            }
        });
    kindart::play(_ani.get(), idleOf(_counter));
    _view->addChild(_ani);
}

void ChangeVortexBubble::trigger() {
    if (_counter == 0) {
        kindart::play(_ani.get(), "HoleCreate_Trigger_Ani", true);
    } else {
        // The counter is already lowered, while the movement is named after the number being left:
        // going from 3 to 2 plays HoleCreate_Convert03_Ani and then shows Bubble_countdown_2.
        kindart::play(_ani.get(), "HoleCreate_Convert0" + std::to_string(_counter + 1) + "_Ani", true);
    }
    // The picture shows the number left.
    if (_image && _counter >= 1) {
        _image->removeFromParent();
        _picpath = "Battle/Image/Bubble_countdown_" + std::to_string(_counter);
        addPicture();
    }
}

void ChangeVortexBubble::onAnimationOver(platform::Armature*, platform::MovementEventType type,
                                         const std::string&) {
    // At 0 the trigger movement is the last one, so no idle may follow it.
    if (type != platform::MovementEventType::Complete || _counter == 0) {
        return;
    }
    kindart::play(_ani.get(), idleOf(_counter));
    holdIfPaused(*this);
}

void ChangeVortexBubble::lineBlastAni() {
    if (!_audio) {
        _audio = true;
        AudioUtil.playEffect(g_name_music_element_blackhole_boom);
    }
    auto node = platform::Node::create();
    // The node has to be in the scene first, since the next line works out the height in the
    // coordinates of its parent.
    kindart::addSceneEffect(node, kLineZ, SceneLayerID.MAP_LAYER);
    node->setPosition(kLineX, kindart::positionIn(node->getParent(), *this).y);
    auto line = kindart::armatureIn(*node, kArmature);
    kindart::playThenRemove(*node, *line, "HoleCreate_LineDispel_Ani", 0);
}

void ChangeVortexBubble::drop(std::optional<platform::Vec2> impulse) {
    kindart::thaw(*this);
    // Without the handler no late completion can start an idle on the falling bubble.
    _ani->getAnimation()->setMovementEventCallFunc(nullptr);
    _ani->getAnimation()->stop();
    _view->addChild(platform::Sprite::createWithSpriteFrameName("HoleCreate_Drop_Ani.png"), kDropPictureZ);
    kindart::addGlow(*this);
    Bubble::drop(impulse);
}

void ChangeVortexBubble::_eliminate() {
    kindart::thaw(*this);
    kindart::stopAndHide(_ani.get());
    if (_image) {
        _image->setVisible(false);
    }
    Bubble::_eliminate();
}

void ChangeVortexBubble::resumeAni() {
    Bubble::resumeAni();
    _justbreakice = true;
    _ani->getAnimation()->resume();
}

/*
 * Shows a dragon by an armature on the bubble, and lets a dropped one leave as a separate copy
 * that flies along a curve in the scene while the real view is hidden. The armature file is
 * registered during init, so this kind does not depend on an earlier loading step. Elimination is
 * guarded by a flag and otherwise hides the art and runs the base version.
 */
#include "world/system/game/bubble/FireDragonBubble.h"

#include "platform/anim/ArmatureDataManager.h"
#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/system/game/bubble/KindArt.h"

namespace {

constexpr const char* kArmature = "Element_Dragon_Animation";
constexpr int kFlightZ = 1005;
constexpr float kFlight = 1.0f;

}  // namespace

void FireGragonBubble::init() {
    addTablePicture();
    _counter = 0;
    _hastrigger = false;
    _hasdel = false;
    initAni();
}

void FireGragonBubble::initAni() {
    // The one kind that registers its own armature file when it is made.
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Element_Dragon_Animation));
    _ani = kindart::armatureIn(*_view, kArmature);
    kindart::play(_ani.get(), "Dragon_Original_Ani");
}

void FireGragonBubble::drop(std::optional<platform::Vec2> impulse) {
    kindart::thaw(*this);
    // The bubble still goes through the base drop below, but unseen; the player watches the flying
    // copy made here.
    _view->setVisible(false);
    auto node = platform::Node::create();
    auto dragon = kindart::armatureIn(*node, kArmature);
    kindart::play(dragon.get(), "Dragon_Fly_Ani");
    kindart::addSceneEffect(node, kFlightZ, SceneLayerID.DISPLAY_LAYER);
    // The curve is relative to where the node stands, so the position is set before the action
    // starts, and after the node has a parent to convert into.
    node->setPosition(kindart::positionIn(node->getParent(), *this));
    node->runAction(platform::Sequence::create(
        platform::BezierBy::create(kFlight, platform::BezierConfig{{600, 100}, {1000, 200}, {1400, 400}}),
        platform::RemoveSelf::create()));
    Bubble::drop(impulse);
}

void FireGragonBubble::_eliminate() {
    if (_hasdel) {
        return;
    }
    // Set before the work begins, so a call that arrives while the elimination is still under way
    // also returns early.
    _hasdel = true;
    kindart::thaw(*this);
    kindart::stopAndHide(_ani.get());
    if (_image) {
        _image->setVisible(false);
    }
    Bubble::_eliminate();
}

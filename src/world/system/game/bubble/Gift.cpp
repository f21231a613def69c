/*
 * Sets up the chest's picture and armature and plays the movements that end it. One completion
 * handler, installed in initAni, serves the armature's movements: whichever completes schedules
 * the view's removal, and addBall relies on that instead of removing the view itself when there is
 * art.
 */
#include "world/system/game/bubble/Gift.h"

#include <string>

#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr const char* kArmature = "Common_UI_Animation";
constexpr int kArmatureZ = 10;
constexpr float kArmatureScale = 1.3f;

}  // namespace

void Gift::init() {
    addTablePicture();
    initAni();
}

void Gift::initAni() {
    _ani = kindart::armature(kArmature);
    _ani->setScale(kArmatureScale);
    _view->addChild(_ani, kArmatureZ);
    // Weak, because the view owns the armature and the armature keeps this handler; a counted
    // reference would close a cycle and keep the view alive.
    platform::WeakRef<platform::Node> view(_view.get());
    _ani->getAnimation()->setMovementEventCallFunc(
        [view](platform::Armature*, platform::MovementEventType type, const std::string&) {
            if (type != platform::MovementEventType::Complete) {
                return;
            }
            if (platform::Node* node = view.get()) {
                node->runAction(platform::Sequence::create(
                    platform::DelayTime::create(kindart::kViewRemoveDelay), platform::RemoveSelf::create()));
            }
        });
    // Looping is left to the manifest here; if this movement completed, the handler above would
    // take the view away.
    kindart::play(_ani.get(), "UI_Gift_Normal_Ani");
}

void Gift::drop(std::optional<platform::Vec2> impulse) {
    kindart::thaw(*this);
    _ani->getAnimation()->stop();
    kindart::addGlow(*this);
    Bubble::drop(impulse);
}

void Gift::_eliminate() {
    kindart::thaw(*this);
    AudioUtil.playEffect(g_name_music_element_threeextraball_function);
    kindart::sendEliminated(*this);
}

void Gift::addBall() {
    AudioUtil.playEffect(g_name_music_element_threeextraball_function);
    // Without art no movement can complete, so the handler would never run; the removal is
    // scheduled directly.
    if (_ani->isEmpty()) {
        kindart::removeViewLater(*this);
        return;
    }
    // Loop 0 makes the movement complete, which triggers the removal.
    _ani->getAnimation()->play("UI_Gift_Back_Ani", -1, 0);
}

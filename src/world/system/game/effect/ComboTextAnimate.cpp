/*
 * Runs each accepted combo event through a chain of delayed callbacks. init() subscribes
 * dealWithCombo(), which puts a new empty node at the front of _container, sends the older nodes
 * to later slots and, after a wait, calls show(). show() gives the node its armature, whose frame
 * event adds the fading pictures and then starts the take-off; the end of that movement removes
 * the node. The callbacks hold weak handles, because a node or this object can go while they wait.
 */
#include "world/system/game/effect/ComboTextAnimate.h"

#include <algorithm>

#include <fmt/format.h>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "world/system/GameEvents.h"
#include "world/system/game/logic/SceneEffect.h"

namespace {

constexpr float kRestack = 0.3f;
constexpr float kFirstWait = 0.1f;
constexpr float kShowSpeed = 2;
constexpr float kTakeOffSpeed = 2.5f;
constexpr float kTakeOffWait = 0.5f;
constexpr platform::Vec2 kArmatureAt{0, -100};
constexpr platform::Vec2 kNumberAt{-270, 10};
constexpr platform::Vec2 kWordAt{-130, 10};
constexpr float kWordScale = 1.5f;
constexpr float kPictureFade = 0.5f;
constexpr float kPicturePulse = 0.2f;

// The picture fades out over 0.5 s and pulses within the first 0.4 s of it. The pulse grows with
// the combo: for 3, grow is 1.3, so a picture at scale 1.5 swells to 1.95 and then returns to 1.5.
platform::RefPtr<platform::Sprite> pulsingPicture(const std::string& file, platform::Vec2 at, float scale,
                                                  int value) {
    platform::RefPtr<platform::Sprite> picture = platform::Sprite::create(file);
    // With the anchor in the middle of the bottom edge, the pulse spreads upward and to both sides
    // while the foot stays in place.
    picture->setAnchorPoint({0.5f, 0});
    picture->setPosition(at);
    picture->setScale(scale);
    const float grow = 1 + static_cast<float>(value) / 10;
    picture->runAction(platform::Spawn::create(
        platform::FadeOut::create(kPictureFade),
        platform::Sequence::create(platform::ScaleBy::create(kPicturePulse, grow),
                                   platform::ScaleBy::create(kPicturePulse, 1 / grow))));
    return picture;
}

}  // namespace

ComboTextAnimate::~ComboTextAnimate() {
    // The event listener captures this as a raw pointer, so it has to be removed before the object
    // goes.
    unlisten();
}

void ComboTextAnimate::init() {
    _container.clear();
    // With both widths at 1080 this gives 540 + 540 = 1080, and the number and the word, placed at
    // -270 and -130 from the container, land at x 810 and 950.
    const float x = platform::Director::instance().getVisibleSize().width / 2 + g_resolutionSize.width / 2;
    for (std::size_t i = 0; i < _positions.size(); ++i) {
        _positions[i] = {x, kSlotY[i]};
    }
    platform::ArmatureDataManager::instance().addArmatureFileInfo(kArmatureFile);
    // A set events_ marks the listener as registered, so a repeated init() adds no second one;
    // once unlisten() has reset it, init() registers again.
    if (!events_ && g_gi != nullptr && g_gi->eventCenter) {
        events_ = g_gi->eventCenter;
        handle_ = events_->addEventListener(g_name_event_data_combol, [this](const platform::Value& event) {
            dealWithCombo(static_cast<int>(event.get("value").asInt()));
        });
    }
}

void ComboTextAnimate::unlisten() {
    if (events_) {
        events_->removeEventListener(handle_);
        events_.reset();
    }
}

void ComboTextAnimate::dealWithCombo(int value) {
    // A combo of 6 or more gets no counter; ComboWordAnimate hears the same event and shows its
    // word when the combo crosses 6.
    if (value < 3 || value > 5) {
        return;
    }
    if (countersShown && !countersShown()) {
        return;
    }
    platform::RefPtr<platform::Node> container = platform::Node::create();
    sceneEffect::add(container, kZOrder, SceneLayerID.DISPLAY_LAYER);
    _container.insert(_container.begin(), container);
    float wait = kFirstWait;
    if (_container.size() > 1) {
        // A fourth counter and older ones wait in the last slot.
        for (std::size_t i = 1; i < _container.size(); ++i) {
            const platform::Vec2 slot = _positions[std::min(i, _positions.size() - 1)];
            _container[i]->runAction(platform::MoveTo::create(kRestack, slot));
        }
        // The new counter stays empty for the 0.3 s that the older ones need to move out of the
        // first slot.
        wait = kRestack;
    }
    // The callback belongs to an action of this same container, so a strong reference in it would
    // make the node keep itself alive.
    platform::WeakRef<platform::Node> held(container.get());
    container->runAction(platform::Sequence::create(
        platform::DelayTime::create(wait), platform::CallFunc::create([this, alive = alive(), held, value] {
            if (platform::Node* node = held.get(); node != nullptr && !alive.expired()) {
                show(platform::RefPtr<platform::Node>(node), value);
            }
        })));
}

void ComboTextAnimate::show(const platform::RefPtr<platform::Node>& container, int value) {
    container->setPosition(_positions[0]);
    platform::RefPtr<platform::Armature> armature = platform::ArmaturePool::instance().get(kArmature);
    armature->setPosition(kArmatureAt);
    container->addChild(armature);
    armature->getAnimation()->play(kShowUp);
    armature->getAnimation()->setSpeedScale(kShowSpeed);
    platform::WeakRef<platform::Node> held(container.get());
    platform::WeakRef<platform::Armature> played(armature.get());
    armature->getAnimation()->setFrameEventCallFunc(
        [held, played, value](platform::Bone*, const std::string& name, int, int) {
            platform::Node* node = held.get();
            if (name != kCountEvent || node == nullptr) {
                return;
            }
            node->addChild(
                pulsingPicture(fmt::format("Battle/Image/Battle_pic_{}_00.png", value), kNumberAt, 1, value));
            node->addChild(pulsingPicture(kWordPicture, kWordAt, kWordScale, value));
            // The wait is as long as the pictures' fade, so the armature takes off once they have
            // faded out.
            node->runAction(platform::Sequence::create(
                platform::DelayTime::create(kTakeOffWait), platform::CallFunc::create([played] {
                    if (platform::Armature* flying = played.get()) {
                        flying->getAnimation()->play(kTakeOff);
                        flying->getAnimation()->setSpeedScale(kTakeOffSpeed);
                    }
                })));
        });
    armature->getAnimation()->setMovementEventCallFunc(
        [this, alive = alive(), held](platform::Armature*, platform::MovementEventType type,
                                      const std::string& movement) {
            platform::Node* node = held.get();
            // The show-up movement reports its completion too; the name test keeps the node until
            // the take-off has ended.
            if (type != platform::MovementEventType::Complete || movement != kTakeOff || node == nullptr ||
                alive.expired()) {
                return;
            }
            std::erase_if(_container,
                          [node](const platform::RefPtr<platform::Node>& c) { return c.get() == node; });
            node->removeFromParent();
        });
}

/*
 * Plays the rescue of the animals and the fall of their air bubbles. An animal's drop starts the
 * rescue in the scene, barks, dispatches the rescue event and then lets the bubble itself fall.
 * The rescue is a chain: saveAni plays the save movement, flyAni takes over the same armature and
 * sends stars to the goal display, and the count movement there ends by removing its node. The
 * kinds differ through look() and a bark flag per kind.
 */
#include "world/system/game/bubble/Animals.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "config/constName.h"
#include "game.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Random.h"
#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/system/GameEvents.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/SceneEffect.h"
#include "world/utils/AudioUtil.h"
#include "world/utils/StarTrail.h"

namespace {

constexpr float kHandOverDelay = 0.05f;
// Until the battle's ruler says otherwise.
constexpr platform::Vec2 kDefaultGoalDisplay{900, 1800};

// A node added to the battle scene above the board through the effect event.
platform::RefPtr<platform::Node> sceneEffectNode() {
    auto node = platform::Node::create();
    sceneEffect::add(node, Animal::kEffectZ, SceneLayerID.SCENE);
    return node;
}

// The point in the node's parent's space (the world when it has no parent).
platform::Vec2 inParentOf(const platform::Node& node, platform::Vec2 world) {
    const platform::Node* parent = node.getParent();
    return parent != nullptr ? parent->convertToNodeSpace(world) : world;
}

platform::Vec2 goalDisplay() {
    return g_gi != nullptr && g_gi->ruler ? g_gi->ruler->getTargetDisplayPosition() : kDefaultGoalDisplay;
}

// Runs fn when the armature's movement completes, or at once when it has nothing to play.
void afterMovement(platform::Armature& armature, const std::string& movement, std::function<void()> fn) {
    // Without this an empty armature would never report a completed movement and the rescue would
    // stop halfway.
    if (armature.isEmpty()) {
        fn();
        return;
    }
    // Replaces the handler set before, which matters because saveAni and flyAni use the same
    // armature one after the other.
    armature.getAnimation()->setMovementEventCallFunc(
        [fn = std::move(fn)](platform::Armature*, platform::MovementEventType type, const std::string&) {
            if (type == platform::MovementEventType::Complete) {
                fn();
            }
        });
    armature.getAnimation()->play(movement, -1, 0);
}

int randomInt(int lo, int hi) {
    return static_cast<int>(platform::Random::shared().nextInt(lo, hi));
}

}  // namespace

const AnimalLook& Mouse::look() const {
    // The values follow the order of AnimalLook: three movements, the bark, the stars, the board
    // and save offsets, the count rise and the picture scale.
    static constexpr AnimalLook kLook{"Mode_Save_Animal_Small_Normal_Animation",
                                      "Mode_Save_Animal_Small_Save_Animation",
                                      "Mode_Save_Animal_Small_Count_Animation",
                                      "g_name_music_mode_save_bark_small",
                                      1,
                                      {0, 0},
                                      {0, 0},
                                      0,
                                      1};
    return kLook;
}

const AnimalLook& Frog::look() const {
    // The frog also covers the two cells below its own, so its picture and armature sit about 50
    // lower than its cell's centre.
    static constexpr AnimalLook kLook{"Mode_Save_Animal_Middle_Normal_Animation",
                                      "Mode_Save_Animal_Middle_Save_Animation",
                                      "Mode_Save_Animal_Middle_Count_Animation",
                                      "g_name_music_mode_save_bark_normal",
                                      3,
                                      {3, -52},
                                      {8, -50},
                                      47.5f,
                                      2};
    return kLook;
}

const AnimalLook& Owl::look() const {
    // The owl's seven cells lie evenly around its own, so it needs no offset.
    static constexpr AnimalLook kLook{"Mode_Save_Animal_Big_Normal_Animation",
                                      "Mode_Save_Animal_Big_Save_Animation",
                                      "Mode_Save_Animal_Big_Count_Animation",
                                      "g_name_music_mode_save_bark_big",
                                      5,
                                      {0, 0},
                                      {0, 0},
                                      0,
                                      3};
    return kLook;
}

void Animal::init() {
    _sons.clear();
    _istriggered = false;
    initAni();
}

void Animal::initAni() {
    addPicture();
    // Multiplies the scale the picture already has: at 0.5 an owl's picture ends at 1.5.
    _image->setScale(_image->getScaleX() * look().pictureScale);
    _image->setPosition(look().boardOffset);
    _ani = platform::ArmaturePool::instance().get(kArmature);
    _ani->setPosition(look().boardOffset);
    _view->addChild(_ani);
    _ani->getAnimation()->play(look().boardMovement);
}

void Animal::drop(std::optional<platform::Vec2> impulse) {
    // Comes before Bubble::drop, while the view still stands at its place on the board, because
    // the rescue starts from there.
    saveAni();
    // A reference to the kind's shared flag, so clearing it silences the whole kind: of two mice
    // that fall together only the first barks.
    if (bool& armed = barkArmed(); armed) {
        armed = false;
        if (const auto sound = resListValue(look().bark)) {
            AudioUtil.playEffect(*sound);
        }
    }
    gameEvents::dispatch(platform::Value::record({{"name", g_name_event_controller_subAnAnimal}}));
    Bubble::drop(impulse);
    if (_ani) {
        _ani->getAnimation()->play(kDropMovement);
    }
    // The body may be missing. Without rotation the animal stays upright while it falls.
    if (_physicsBody) {
        _physicsBody->setRotationEnable(false);
    }
}

void Animal::eliminate(std::optional<double>) {
    drop();
}

void Animal::saveAni() {
    platform::RefPtr<platform::Node> node = sceneEffectNode();
    auto ani = platform::ArmaturePool::instance().get(kArmature);
    ani->setPosition(look().saveOffset);
    node->addChild(ani);
    platform::Vec2 world = _view->getPosition();
    // The view and the effect node can have different parents, so the position goes through world
    // space.
    if (const platform::Node* parent = _view->getParent()) {
        world = parent->convertToWorldSpace(world);
    }
    const platform::Vec2 start = inParentOf(*node, world);
    node->setPosition(start);
    // Held strongly, because the board may let go of the animal before the save movement ends and
    // flyAni is still to be called on it. The node and armature are held weakly, since this
    // callback is stored in the armature itself.
    platform::RefPtr<Animal> self(this);
    platform::WeakRef<platform::Node> holder(node.get());
    platform::WeakRef<platform::Armature> armature(ani.get());
    afterMovement(*ani, look().saveMovement, [self, holder, armature, start] {
        platform::Node* at = holder.get();
        platform::RefPtr<platform::Armature> played = armature.lock();
        // The scene may have been cleared meanwhile; the rescue then ends here.
        if (at == nullptr || !played) {
            return;
        }
        played->getAnimation()->stop();
        at->runAction(platform::Sequence::create(
            platform::DelayTime::create(kHandOverDelay), platform::CallFunc::create([self, armature, start] {
                // The locked reference keeps the armature alive between leaving its old node and
                // joining the new one in flyAni.
                if (platform::RefPtr<platform::Armature> handed = armature.lock()) {
                    handed->removeFromParent();
                    self->flyAni(start, handed);
                }
            })));
    });
}

void Animal::flyAni(platform::Vec2 startPos, platform::RefPtr<platform::Armature> ani) {
    platform::RefPtr<platform::Node> node = sceneEffectNode();
    node->setPosition(startPos);
    // Stays hidden while the stars fly and shows again at the goal for the count movement.
    ani->setVisible(false);
    node->addChild(ani);
    const platform::Vec2 end = inParentOf(*node, goalDisplay());
    const double dx = end.x - startPos.x;
    const double dy = end.y - startPos.y;
    const auto dist = static_cast<float>(std::hypot(dx, dy));
    // Node rotation runs clockwise and atan2 counter-clockwise, hence the minus sign: a goal 300
    // to the right and 300 up gives -45 degrees.
    node->setRotation(static_cast<float>(-std::atan2(dy, dx) * 180 / std::numbers::pi));

    const AnimalLook& kind = look();
    // The look is captured as a copy, so the landing does not need the animal to be alive.
    starTrail::fly(*node, kind.stars, dist, [ani, end, kind](platform::Node& at) {
        ani->setVisible(true);
        // Undoes the turn towards the goal, or the count movement would play tilted. With a goal
        // at y 1800 the frog's stands at 1847.5.
        at.setRotation(0);
        at.setPosition(end.x, end.y + kind.countRise);
        platform::WeakRef<platform::Node> holder(&at);
        afterMovement(*ani, kind.countMovement, [holder] {
            if (platform::Node* done = holder.get()) {
                done->removeFromParent();
            }
        });
    });
}

void AirBubble::init() {
    _father.reset();
    _istriggered = false;
    _ani = platform::ArmaturePool::instance().get(Animal::kArmature);
    _view->addChild(_ani);
    _view->setVisible(false);
}

void AirBubble::drop(std::optional<platform::Vec2> impulse) {
    if (_ani) {
        _ani->getAnimation()->play(Animal::kDropMovement);
    }
    _view->setVisible(true);
    Bubble::drop(impulse);
    if (_physicsBody) {
        // Set after Bubble::drop, so this sideways drift with no vertical speed replaces the
        // velocity the body had until then.
        _physicsBody->setVelocity({static_cast<float>(randomInt(kDriftMin, kDriftMax)), 0});
        _physicsBody->setRotationEnable(false);
    }
}

// Elimination takes the same way as a loss of support, without an impulse.
void AirBubble::_eliminate() {
    drop();
}

/*
 * Holds the behaviour shared by bubbles: setup from the bubble table, movement, falling, bursting,
 * score labels, and the ice and vine dress. The constructor creates the view on which the other
 * methods hang their art, and born() ties the bubble to a scene, through which the battle hooks
 * are reached. Flags such as _isfreeze, _isvine and _iscore are set by the methods that change the
 * look, and they steer what later calls do. Most effects end by themselves: a movement callback or
 * a short delayed action removes their node.
 */
#include "world/system/game/logic/Bubble.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Value.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/FallingBubbleBody.h"
#include "world/system/game/logic/KeptEvent.h"
#include "world/system/game/logic/Ruler.h"

namespace {

// One record for every falling bubble's report: a large fall sends dozens in a frame.
KeptEvent dropReport(g_name_event_scene_drop_bubble);

constexpr const char* kBurstArmature = "02_PuTongQiu_Animation";
constexpr const char* kBurstMovement = "02_PuTongQiuXiaoChu_Animation";
constexpr const char* kHitMovement = "Ball_Sit_Animation";
constexpr const char* kIceArmature = "Element_FrozenBall_Ani";
constexpr const char* kIceNormal = "FrozenBall_Normal_Ani";
constexpr const char* kIceNew = "FrozenBall_New_Ani";
constexpr const char* kIceDispel = "FrozenBall_Dispel_Ani";
constexpr const char* kVineArmature = "Element_Vine_Ani";
constexpr const char* kIceShell = "FrozenBall_shell.png";
constexpr float kBurstShowDelay = 0.08f;
constexpr float kViewRemoveDelay = 0.05f;
// Added to a caller's positive delay: 0.5 s becomes 0.54 s. An undelayed score skips it.
constexpr float kScoreDelayExtra = 0.04f;
constexpr float kScoreScale = 1.1f;
constexpr float kVineBranchScale = 0.9f;

// Kinds whose main armature shrinks while they are vine branches.
bool shrinksAsVine(int type) {
    return type == 3 || type == 6 || type == 9 || type == 11 || type == 38;
}

platform::RefPtr<platform::Armature> pooled(const char* name) {
    return platform::ArmaturePool::instance().get(name);
}

// Stem angles (degrees clockwise) of the predecessor and successor sides, by 1 + direction.
constexpr std::array<float, 6> kBeforeAngles = {-120, -60, 0, 60, 120, 180};
// Successor pieces are anchored at their left end and predecessor pieces at their right end, so
// the same direction needs angles half a turn apart: direction 3 is 0 before and 180 after, and
// both pieces then reach to the left.
constexpr std::array<float, 6> kAfterAngles = {60, 120, 180, -120, -60, 0};

platform::RefPtr<platform::Sprite> stemPiece(const char* frame, platform::Vec2 anchor, float rotation, int z,
                                             platform::Node& parent) {
    auto piece = platform::Sprite::createWithSpriteFrameName(frame);
    // The anchor is also the pivot, so a piece anchored at one end swings around the centre of the
    // bubble.
    piece->setAnchorPoint(anchor);
    piece->setPosition(0, 0);
    piece->setRotation(rotation);
    parent.addChild(piece, z);
    return piece;
}

// The end of a burst movement: the armature stops and its view goes 0.05 s later.
void finishBurst(platform::Armature& armature) {
    armature.getAnimation()->stop();
    // The parent is the bubble's view, so removing it takes along everything else attached to the
    // bubble.
    if (platform::Node* view = armature.getParent()) {
        view->runAction(platform::Sequence::create(platform::DelayTime::create(kViewRemoveDelay),
                                                   platform::RemoveSelf::create()));
    }
}

// Armatures whose movement removes them (ice, branch): the removal runs once the movement completes, or
// at once when the armature has no art to play.
void removeAfterMovement(platform::Armature& armature, const std::string& movement,
                         platform::RefPtr<platform::Action> removal) {
    // An armature without art would not report a completed movement, and its node would stay on
    // the view for good.
    if (armature.isEmpty()) {
        armature.runAction(removal);
        return;
    }
    armature.getAnimation()->setMovementEventCallFunc(
        [removal, movement](platform::Armature* a, platform::MovementEventType type, const std::string& id) {
            if (type == platform::MovementEventType::Complete && id == movement) {
                // A clone is run, which leaves the captured action unused as a pattern.
                a->runAction(removal->clone());
            }
        });
}

}  // namespace

int Bubble::orderOf(int type) {
    // The result is the view's local z-order, where higher values are drawn over lower ones. Type
    // 5 gets 1, type 30 falls into the range 27 to 35 and gets 9, and a type that matches nothing,
    // such as 26, gets 0.
    switch (type) {
        case 5:
            return 1;
        case 12:
        case 13:
            return 2;
        case 1:
            return 3;
        case 2:
            return 4;
        case 4:
            return 5;
        case 8:
            return 6;
        case 11:
            return 7;
        case 9:
            return 8;
        case 10:
            return 10;
        case 3:
        case 38:
            return 12;
        case 15:
            return 14;
        case 14:
            return 15;
        default:
            break;
    }
    if (type == 6 || type == 7 || (type >= 27 && type <= 35)) {
        return 9;
    }
    if ((type >= 16 && type <= 20) || type == 39) {
        return 13;
    }
    if ((type >= 21 && type <= 25) || type == 37 || (type >= 40 && type <= 45)) {
        return 16;
    }
    return 0;
}

platform::RefPtr<platform::Action> Bubble::defaultAssistantAni() {
    // The action is built once, on first use, and each caller receives its own clone, because a
    // running action belongs to one node. One pass takes 1 second: 0.4 down to opacity 180, 0.2 of
    // rest and 0.4 back to 255.
    static const platform::RefPtr<platform::Action> prototype = [] {
        platform::RefPtr<platform::Action> blink =
            platform::Sequence::create(platform::FadeTo::create(0.4f, 180), platform::DelayTime::create(0.2f),
                                       platform::FadeTo::create(0.4f, 255));
        blink->setTag(kAssistantTag);
        return blink;
    }();
    return prototype->clone();
}

platform::RefPtr<platform::Action> Bubble::iceRemoveSeq() {
    static const platform::RefPtr<platform::Action> prototype =
        platform::Sequence::create(platform::DelayTime::create(0.1f), platform::RemoveSelf::create());
    return prototype->clone();
}

std::shared_ptr<const Bubble::Hooks> Bubble::hooks() const {
    // The scene is held weakly, so a bubble that was never born into a scene, or has outlived it,
    // has no hooks; callers must test for null.
    const BattleView* scene = _scene.get();
    return scene != nullptr ? scene->bubbleHooks() : nullptr;
}

void Bubble::tellCoreBurst() {
    // The hooks are kept in a local for the length of the call, so they cannot go away while
    // delACore runs.
    if (const auto battleHooks = hooks();
        _iscore && !_isvortexeliminate && battleHooks && battleHooks->delACore) {
        battleHooks->delACore(*this);
    }
}

platform::RefPtr<Bubble> Bubble::create(int type, int color) {
    return platform::makeRef<Bubble>(type, color);
}

Bubble::Bubble(int type, int color) : _type(type), _color(color) {
    initFromTable();
}

Bubble::~Bubble() = default;

void Bubble::readTableRow() {
    if (g_mdata_Bubble != nullptr) {
        // When the table or the matching row is absent the fields keep their values, so a bubble
        // can exist without a table entry.
        if (const auto row = g_mdata_Bubble->getByTypeAndColor(_type, _color)) {
            _id = row->getId();
            _isroot = static_cast<int>(row->getIsroot());
            _trigger = row->getTrigger();
            _clear = static_cast<int>(row->getClear());
            _drop = static_cast<int>(row->getDrop());
            _picpath = row->getPicpath();
        }
    }
}

void Bubble::initFromTable() {
    readTableRow();
    _assistantTag = kAssistantTag;
    _state = State::normal;
    _speed = 0;
    _spidernum = 0;
    // Created here for every bubble; the methods below use _view without a null test and rely on
    // this.
    _view = platform::Node::create();
    _view->setLocalZOrder(orderOf(_type));
}

Bubble& Bubble::setName(std::string name) {
    _name = std::move(name);
    return *this;
}

Bubble& Bubble::changeState(const std::string& state) {
    _state = state;
    return *this;
}

Bubble& Bubble::born(BattleView& scene, platform::Vec2 position) {
    // hooks() reads this reference, so hook calls have no effect before it is set. The position
    // given is in the coordinates of whichever layer the scene puts the view on.
    _scene = platform::WeakRef<BattleView>(&scene);
    scene.displayBubbleView(_view);
    _view->setPosition(position);
    return *this;
}

void Bubble::removeView() {
    _view->removeFromParent();
}

platform::Vec2 Bubble::getMovePos() const {
    const platform::Vec2 at = _view->getPosition();
    // The step is divided by the sum of the absolute components, not by the vector's length:
    // direction (3, 1) at speed 8 moves by (6, 2). A zero direction would divide by zero, so the
    // bubble stays where it is.
    const double sum = std::abs(_direction.x) + std::abs(_direction.y);
    if (sum == 0) {
        return at;
    }
    return {static_cast<float>(at.x + _direction.x / sum * _speed),
            static_cast<float>(at.y + _direction.y / sum * _speed)};
}

void Bubble::move() {
    if (_rect) {
        const platform::Vec2 next = getMovePos();
        const auto side = static_cast<float>(Ruler::getBubbleRadius() * 2);
        // The bounce test looks at the square the bubble would cover after the step, not at the
        // one it covers now.
        const Bounce bounce = _rect(platform::Rect{next.x - side / 2, next.y - side / 2, side, side});
        if (bounce.x) {
            _direction.x = -_direction.x;
        }
        if (bounce.y) {
            _direction.y = -_direction.y;
        }
    }
    // Computed again rather than reusing the tested position, so a flipped direction already
    // applies to this step and the bubble does not enter the wall first.
    _view->setPosition(getMovePos());
}

void Bubble::drop(std::optional<platform::Vec2> impulse) {
    const platform::Vec2 push = impulse.value_or(platform::Vec2{0, 0});
    // A bubble dropped a second time gives up its old body first; otherwise two bodies would act
    // for one view.
    if (_physicsBody) {
        _physicsBody->removeFromWorld();
        _physicsBody->detach();
    }
    _physicsBody = FallingBubbleBody::create(static_cast<float>(Ruler::getBubblePhysicsRadius()));
    // A view outside the scene tree has no world to join; its body is still created and receives
    // the impulses, but is not attached.
    if (_view->getParent() != nullptr) {
        _physicsBody->attach(_view.get());
        if (platform::PhysicsWorld* world = platform::PhysicsWorld::findFor(_view.get())) {
            world->addBody(_physicsBody);
        }
    }
    _physicsBody->applyImpulse(push);
    auto& random = platform::Random::shared();
    const auto kx = static_cast<float>(random.nextInt(-4, 4));
    // The vertical factor runs from -3 to -1 and so is never 0, while the sideways one may be.
    // This random kick comes on top of the caller's push and spreads bubbles that fall together.
    const auto ky = static_cast<float>(random.nextInt(-3, -1));
    _physicsBody->applyImpulse({kDropImpulseX * kx, kDropImpulseY * ky});

    if (g_gi != nullptr && g_gi->eventCenter) {
        dropReport.send(*g_gi->eventCenter, [this](platform::Value& e) {
            e.set("bubble", platform::RefPtr<platform::Ref>(this));
            e.set("isBubble", true);
            // Board cells count from 1, so row 0 and column 0 together mark a bubble that sits in
            // no cell.
            e.set("isClone", _row == 0 && _col == 0);
        });
    }

    // A falling branch loses its leaves and stem and sheds a twig. _isvine stays set here, unlike
    // in turnToNormal.
    if (_isvine) {
        if (_vineani) {
            _vineani->removeFromParent();
            _vineani.reset();
        }
        if (_pithview) {
            _pithview->removeFromParent();
            _pithview.reset();
        }
        playBranchDrop();
    }
}

void Bubble::prepareReports() {
    // These are the same keys that drop() fills in, here with an empty bubble; a key added in one
    // place belongs in the other too.
    dropReport.prepare([](platform::Value& e) {
        e.set("bubble", platform::RefPtr<platform::Ref>());
        e.set("isBubble", true);
        e.set("isClone", false);
    });
}

void Bubble::eliminate(std::optional<double> delay) {
    platform::Scene* running = platform::Director::instance().getRunningScene();
    // Without a running scene there is nothing to time the wait, so the burst starts at once.
    if (!delay || *delay <= 0 || running == nullptr) {
        _eliminate();
        return;
    }
    runLater(*running, static_cast<float>(*delay), [](Bubble& bubble) { bubble._eliminate(); });
}

void Bubble::_eliminate() {
    // Taken out of the world first, so the bursting bubble no longer collides or falls while its
    // animation plays.
    if (_physicsBody) {
        _physicsBody->removeFromWorld();
    }
    // Comes before the burst step is handed to this same view below, so that clearing the old
    // actions cannot touch the new one.
    _view->stopAllActions();
    if (!_initAnimate) {
        createInitAnimate();
    } else {
        _initAnimate->getAnimation()->stop();
    }
    // An animation used before may have been faded, scaled or shown; it is reset and kept hidden
    // until the 0.08 s delay is over.
    _initAnimate->setOpacity(255);
    _initAnimate->setScale(1);
    _initAnimate->setVisible(false);
    runLater(*_view, kBurstShowDelay, [](Bubble& bubble) {
        platform::Armature& burst = *bubble._initAnimate;
        burst.setVisible(true);
        // With no art there is no completion to wait for, so the view's removal is started
        // directly.
        if (burst.isEmpty()) {
            finishBurst(burst);
            return;
        }
        // The callback holds the bubble weakly: the armature does not keep its owner alive, and if
        // the owner is gone the view is still removed on completion.
        platform::WeakRef<Bubble> self(&bubble);
        burst.getAnimation()->setMovementEventCallFunc(
            [self](platform::Armature* armature, platform::MovementEventType type, const std::string& name) {
                if (Bubble* owner = self.get()) {
                    owner->bubbleEliminateArmatureCallback(armature, type, name);
                } else if (type == platform::MovementEventType::Complete) {
                    finishBurst(*armature);
                }
            });
        burst.getAnimation()->play(kBurstMovement, -1, 0);
    });
}

void Bubble::bubbleEliminateArmatureCallback(platform::Armature* armature, platform::MovementEventType type,
                                             const std::string&) {
    // Other movement events pass through here as well; reacting to them would cut the burst short.
    if (type == platform::MovementEventType::Complete && armature != nullptr) {
        finishBurst(*armature);
    }
}

void Bubble::createInitAnimate() {
    _initAnimate = pooled(kBurstArmature);
    _initAnimate->setOpacity(255);
    _view->addChild(_initAnimate);
}

void Bubble::showScore(int score, std::optional<double> delay, platform::Node* parentView) {
    if (parentView == nullptr) {
        return;
    }
    if (!delay || *delay <= 0) {
        _showScore(parentView, score);
        return;
    }
    // The parent may be destroyed during the wait, so it is held weakly and looked up again before
    // the label is added.
    platform::WeakRef<platform::Node> parent(parentView);
    runLater(*parentView, static_cast<float>(*delay) + kScoreDelayExtra, [parent, score](Bubble& bubble) {
        if (platform::Node* target = parent.get()) {
            bubble._showScore(target, score);
        }
    });
}

void Bubble::_showScore(platform::Node* parentView, int score) {
    if (parentView == nullptr) {
        return;
    }
    platform::RefPtr<platform::Node> label;
    if (const auto battleHooks = hooks(); battleHooks && battleHooks->createBubbleScore) {
        label = battleHooks->createBubbleScore(score, kScoreScale);
    }
    // Stands in when there is no hook or the hook returns nothing, at the same scale that the hook
    // is given.
    if (!label) {
        auto text = platform::Label::createWithSystemFont(std::to_string(score), "", 40);
        text->setScale(kScoreScale);
        label = text;
    }
    platform::Vec2 at = _view->getPosition();
    if (platform::Node* layer = _view->getParent()) {
        // The bubble's position is relative to its own layer; going through world space puts the
        // label over the bubble even when parentView is moved or rotated differently. Without a
        // layer the raw position is used.
        at = parentView->convertToNodeSpace(layer->convertToWorldSpace(at));
    }
    label->setPosition(at);
    parentView->addChild(label, kScoreZ);
}

void Bubble::playAssistantAnimate(platform::Node* node) {
    if (node != nullptr) {
        node->runAction(defaultAssistantAni());
    }
}

void Bubble::resetAssistantAnimate(platform::Node* node) const {
    if (node != nullptr) {
        // Stopping the blink midway would leave the node partly transparent, since it swings
        // between 180 and 255.
        node->setOpacity(255);
        node->stopActionByTag(_assistantTag);
    }
}

void Bubble::playHitAnimation() {
    platform::Node* parent = _view->getParent();
    if (parent == nullptr) {
        return;
    }
    auto flash = pooled(kBurstArmature);
    flash->setPosition(_view->getPosition());
    // The flash goes beside the view, not into it, so it does not follow later changes to the
    // view.
    parent->addChild(flash);
    if (flash->isEmpty()) {
        flash->runAction(iceRemoveSeq());
        return;
    }
    // Shared through a pointer so that copies of the callback see the same flag. The callback
    // accepts events of any type, and the first one starts the removal; later ones must not start
    // it again.
    auto removing = std::make_shared<bool>(false);
    flash->getAnimation()->setMovementEventCallFunc(
        [removing](platform::Armature* armature, platform::MovementEventType, const std::string&) {
            if (!*removing) {
                *removing = true;
                armature->runAction(iceRemoveSeq());
            }
        });
    flash->getAnimation()->play(kHitMovement, -1, 0);
}

void Bubble::showIceShell(bool shown) {
    // The old shell goes first in either case, so repeated calls with true never stack shells.
    if (_iceShell) {
        _iceShell->removeFromParent();
        _iceShell.reset();
    }
    if (shown) {
        _iceShell = platform::Sprite::createWithSpriteFrameName(kIceShell);
        _view->addChild(_iceShell, kIceZ - 1);
    }
}

void Bubble::pauseAni() {
    // The flag is set even when the kind has no animation of its own to pause.
    _ispauseani = true;
    if (platform::Armature* own = kindAnimation()) {
        own->getAnimation()->pause();
    }
}

void Bubble::resumeAni() {
    _ispauseani = false;
    if (platform::Armature* own = kindAnimation()) {
        own->getAnimation()->resume();
    }
}

// Puts a bubble under ice without the freezing movement. GiftLogic passes over bubbles with
// _isfreeze set when it picks one to replace.
void Bubble::initWithIce() {
    if (_iceAni) {
        _iceAni->removeFromParent();
    }
    showIceShell(true);
    _iceAni = pooled(kIceArmature);
    _iceAni->getAnimation()->play(kIceNormal);
    _view->addChild(_iceAni, kIceZ);
    pauseAni();
    _isfreeze = true;
}

void Bubble::turnToIce() {
    // Two armatures are used: this one plays the freezing movement and removes itself, while the
    // lasting ice in _iceAni is placed below.
    auto freezing = pooled(kIceArmature);
    freezing->getAnimation()->play(kIceNew);
    _view->addChild(freezing, kIceNewZ);
    removeAfterMovement(*freezing, kIceNew, iceRemoveSeq());

    if (_iceAni) {
        _iceAni->removeFromParent();
    }
    _iceAni = pooled(kIceArmature);
    _iceAni->getAnimation()->play(kIceNormal);
    // Started and stopped at once, so the ice has its movement loaded but stands still until
    // playIceAni.
    _iceAni->getAnimation()->stop();
    _iceAni->getAnimation()->setMovementEventCallFunc(
        [](platform::Armature* armature, platform::MovementEventType type, const std::string& name) {
            // Stops the ice after one pass, also when the movement loops, so each playIceAni call
            // gives a single shimmer.
            if (name == kIceNormal && (type == platform::MovementEventType::Complete ||
                                       type == platform::MovementEventType::LoopComplete)) {
                armature->getAnimation()->stop();
            }
        });
    _view->addChild(_iceAni, kIceZ);
    showIceShell(true);
    pauseAni();
    _isfreeze = true;
}

void Bubble::breakIce() {
    showIceShell(false);
    if (_iceAni) {
        // The armature leaves the member before the dispel movement plays, so freezing the bubble
        // again meanwhile does not remove the ice that is still breaking.
        platform::RefPtr<platform::Armature> ice = std::move(_iceAni);
        ice->getAnimation()->play(kIceDispel, -1, 0);
        removeAfterMovement(*ice, kIceDispel, iceRemoveSeq());
    }
    resumeAni();
    _isfreeze = false;
}

void Bubble::playIceAni() {
    if (_iceAni) {
        _iceAni->getAnimation()->play(kIceNormal);
    }
}

void Bubble::turnToCore() {
    _coreani = pooled(kVineArmature);
    _coreani->getAnimation()->play("Vine_Center_Normal_Ani");
    _view->addChild(_coreani, kVineLeafZ);
    // This flag makes tellCoreBurst report the bubble; turnToNormal clears it together with the
    // core's art.
    _iscore = true;
}

void Bubble::turnToVine() {
    if (shrinksAsVine(_type) && _ani) {
        _ani->setScale(kVineBranchScale);
    }
    auto& random = platform::Random::shared();
    _vineani = pooled(kVineArmature);
    // The draw picks one of three leaves, for example 2 gives "Vine_Leaf_02_Ani".
    _vineani->getAnimation()->play("Vine_Leaf_0" + std::to_string(random.nextInt(1, 3)) + "_Ani");
    // The leaf is shown in 7 of 10 cases. Otherwise _vineani exists without a parent, and the
    // bubble counts as a vine all the same.
    if (random.nextInt(1, 10) <= 7) {
        _vineani->setRotation(static_cast<float>(random.nextInt(0, 360)));
        _view->addChild(_vineani, kVineLeafZ);
    }
    _isvine = true;
}

void Bubble::addPithPic(int beforepos, const std::vector<int>& afterpos, int isnearcore) {
    // The stem is rebuilt from nothing on each call, so a changed neighbourhood leaves no old
    // pieces behind.
    if (_pithview) {
        _pithview->removeFromParent();
    }
    _pithview = platform::Node::create();
    _view->addChild(_pithview, kPithZ);

    const auto inRange = [](int pos) { return pos >= 1 && pos <= 6; };
    // Direction 0 means that no predecessor exists, and an end piece closes that side. Inside the
    // stem node, end pieces at 501 lie over the arms at 500, and the joint at 502 lies over both.
    if (beforepos == 0) {
        stemPiece("Vine_leaf_02.png", {0.5f, 0.5f}, 0, 501, *_pithview);
    } else if (inRange(beforepos)) {
        stemPiece("Vine_leaf_06.png", {1, 0.5f}, kBeforeAngles[static_cast<std::size_t>(beforepos - 1)], 500,
                  *_pithview);
    } else {
        platform::logf(platform::LogLevel::Warning, "vine stem direction {} is out of range", beforepos);
    }
    if (afterpos.empty()) {
        stemPiece("Vine_leaf_02.png", {0.5f, 0.5f}, 0, 501, *_pithview);
    }
    for (const int a : afterpos) {
        if (inRange(a)) {
            stemPiece("Vine_leaf_05.png", {0, 0.5f}, kAfterAngles[static_cast<std::size_t>(a - 1)], 500,
                      *_pithview);
        } else {
            platform::logf(platform::LogLevel::Warning, "vine stem direction {} is out of range", a);
        }
    }
    if (beforepos != 0 && !afterpos.empty()) {
        // Opposite directions differ by 3. Predecessor 3 with the single successor 6 forms a
        // straight line and needs no joint, unless isnearcore is 1; successor 5 makes a bend, and
        // two successors make a fork, so both get one.
        const bool straight = afterpos.size() == 1 && std::abs(beforepos - afterpos.front()) == 3;
        if (!straight || isnearcore == 1) {
            stemPiece("Vine_leaf_01.png", {0.5f, 0.5f}, 0, 502, *_pithview);
        }
    }
}

void Bubble::turnToNormal() {
    // Undoes turnToVine, turnToCore and addPithPic together, beginning with the scale that
    // turnToVine reduced to 0.9. Ice is left as it is.
    if (shrinksAsVine(_type) && _ani) {
        _ani->setScale(1.0f);
    }
    if (_pithview) {
        _pithview->removeFromParent();
        _pithview.reset();
    }
    if (_vineani) {
        _vineani->removeFromParent();
        _vineani.reset();
    }
    if (_coreani) {
        _coreani->removeFromParent();
        _coreani.reset();
    }
    _isvine = false;
    _iscore = false;
    playBranchDrop();
}

void Bubble::playBranchDrop() {
    auto& random = platform::Random::shared();
    auto branch = pooled(kVineArmature);
    branch->getAnimation()->play("Vine_Branch_Drop01_Ani", -1, 0);
    // In 4 of 10 cases no twig is shown; the armature is then never added and is released with the
    // local reference.
    if (random.nextInt(1, 10) <= 6) {
        branch->setRotation(static_cast<float>(random.nextInt(-30, 30)));
        _view->addChild(branch, kBranchDropZ);
        removeAfterMovement(*branch, "Vine_Branch_Drop01_Ani", platform::RemoveSelf::create());
    }
}

void Bubble::addPicture() {
    _image = platform::Sprite::create(_picpath + ".png");
    _image->setScale(0.35f);
    _view->addChild(_image);
}

void Bubble::addTablePicture() {
    // An empty path would make addPicture ask for a file named just ".png".
    if (!_picpath.empty()) {
        addPicture();
    }
}

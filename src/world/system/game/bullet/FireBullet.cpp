/*
 * Flies a ball that burns or drops bubbles on its way and ends in a single explosion. normalShoot
 * starts the flight; after that step moves the ball, and eliminateBubble handles what it touched
 * and decides whether it ends. A setBombPosition method must fill _bombPos before bulletBomb,
 * which moves the view there. _isBombed is the shared latch: once it is set, step, eliminateBubble
 * and bulletBomb return at once.
 */
#include "world/system/game/bullet/FireBullet.h"

#include <cmath>
#include <numbers>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/anim/ArmaturePool.h"
#include "resList.h"
#include "world/system/GameEvents.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/logic/Ruler.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

void FireBullet::init() {
    Bullet::init();
    _image = addTablePicture(false);
    _ani = platform::ArmaturePool::instance().get(kArmature);
    _ani->getAnimation()->play(kNormalMovement);
    _view->addChild(_ani);
}

// With _radian at pi/2 the view's rotation is 0, at pi/4 it is 45 and at 3pi/4 it is -45.
void FireBullet::normalShoot(bool isPropTech) {
    spendOwnProp(isPropTech);
    AudioUtil.playEffect(g_name_music_item_fireball_fire);
    _ani->getAnimation()->stop();
    _ani->setScale(kFlyScale);
    _ani->getAnimation()->play(kFlyMovement);
    _image->setVisible(false);
    // The art points up: a shot to the right turns it clockwise.
    _view->setRotation(static_cast<float>(90 - _radian * 180 / kPi));
    Bullet::normalShoot(isPropTech);
}

bool FireBullet::drawnOverTop() const {
    return _preRealPos.y + Ruler::getBubbleRadius() > Ruler::getTopLimit();
}

void FireBullet::step(float dt) {
    if (_isBombed) {
        return;
    }
    Bullet::step(dt);
    // The ball does not explode here: the view is held at the line until eliminateBubble, which
    // tests _preRealPos too, sets it off.
    if (_speed != 0 && drawnOverTop()) {
        setBombPositionOnTop();
        if (_view) {
            _view->setPosition(_bombPos);
        }
    }
}

// Solves the straight line for its x at one radius below the top limit. From (300, 100) with that
// height at 500, pi/4 gives x = 300 + 400 / 1 = 700.
platform::Vec2 FireBullet::topBombPosition(platform::Vec2 launcher, double radian) {
    const double y = Ruler::getTopLimit() - Ruler::getBubbleRadius();
    if (radian == kPi / 2) {
        return {launcher.x, static_cast<float>(y)};
    }
    return {static_cast<float>(launcher.x + (y - launcher.y) / std::tan(radian)), static_cast<float>(y)};
}

platform::Vec2 FireBullet::sideBombPosition(platform::Vec2 launcher, double radian) {
    const double r = Ruler::getBubbleRadius();
    if (radian < kPi / 2) {
        const double x = Ruler::getRightLimit() - r;
        return {static_cast<float>(x),
                static_cast<float>(launcher.y + std::abs((x - launcher.x) * std::tan(radian)))};
    }
    // Left of vertical the tangent is negative, so abs keeps the rise upward: from (300, 100) to x
    // = 40 at 3pi/4 it is 260, giving y = 360.
    const double x = Ruler::getLeftLimit() + r;
    return {static_cast<float>(x),
            static_cast<float>(launcher.y + std::abs((launcher.x - x) * std::tan(radian)))};
}

void FireBullet::setBombPositionOnTop() {
    _bombPos = topBombPosition(BattleGeometry::bulletBornPosition(), _radian);
}

void FireBullet::setBombPositionOnSide() {
    _bombPos = sideBombPosition(BattleGeometry::bulletBornPosition(), _radian);
}

void FireBullet::setBombPositionOnOtherBubble(platform::Vec2 bubblePos) {
    const double back = 2 * Ruler::getBubbleRadius();
    const platform::Vec2 screen{static_cast<float>(bubblePos.x - back * std::cos(_radian)),
                                static_cast<float>(bubblePos.y - back * std::sin(_radian))};
    // The view is placed in its parent's coordinates, so the screen point is converted; with no
    // view or parent it is used as it is.
    const platform::Node* layer = _view ? _view->getParent() : nullptr;
    _bombPos = layer != nullptr ? layer->convertToNodeSpace(screen) : screen;
}

void FireBullet::eliminateBubble(const std::vector<platform::RefPtr<Bubble>>& eliminateList,
                                 const RuleServices& services) {
    if (_isBombed) {
        return;
    }
    if (!eliminateList.empty()) {
        for (const platform::RefPtr<Bubble>& bubble : eliminateList) {
            // Null entries are skipped. The first bubble that stops the ball ends the loop, so
            // those farther along the path are left untouched.
            if (!bubble || !trigger(*bubble, services)) {
                continue;
            }
            gameEvents::announce(g_name_event_controller_do_eliminate_and_drop);
            const platform::Node* parent = bubble->_view ? bubble->_view->getParent() : nullptr;
            const platform::Vec2 at = bubble->_view && parent != nullptr
                                          ? parent->convertToWorldSpace(bubble->_view->getPosition())
                                          : platform::Vec2{};
            setBombPositionOnOtherBubble(at);
            bulletBomb();
            break;
        }
        gameEvents::announce(g_name_event_controller_do_eliminate_and_drop);
    }
    // _reverseTimesY at 1 with _reverseTimes at 0 counts as reaching the top, even if _preRealPos
    // is still short of the line.
    const bool topOnly = _reverseTimesY == 1 && _reverseTimes == 0;
    if (!_isBombed && (_preRealPos.y + Ruler::getBubbleRadius() >= Ruler::getTopLimit() || topOnly)) {
        setBombPositionOnTop();
        gameEvents::announce(g_name_event_controller_do_eliminate_and_drop);
        bulletBomb();
    }
    if (!_isBombed && (_reverseTimes != 0 || _reverseTimesY != 0)) {
        setBombPositionOnSide();
        gameEvents::announce(g_name_event_controller_do_eliminate_and_drop);
        bulletBomb();
    }
    gameEvents::announce(g_name_event_ui_checktotalrow);
}

bool FireBullet::trigger(Bubble& targetBubble, const RuleServices& services) {
    const int type = targetBubble._type;
    if (type == BubbleType::Ghost) {
        return true;
    }
    if ((type >= BubbleType::Mouse && type <= BubbleType::Owl) || type == BubbleType::AirBubble ||
        type == BubbleType::Morgana || type == BubbleType::FillBubble) {
        platform::RefPtr<Bubble> head(&targetBubble);
        // These two stand for the bubble in _father, so hitting one acts on the whole family;
        // without a father nothing happens and the ball flies on.
        if (type == BubbleType::AirBubble || type == BubbleType::FillBubble) {
            head = platform::RefPtr<Bubble>(targetBubble._father.get());
            if (!head) {
                return false;
            }
        }
        // A copy, so adding the head below leaves its own _sons unchanged. A head with six sons
        // makes a list of seven, and they are set to fall before the report.
        BubbleList family(head->_sons.begin(), head->_sons.end());
        if (head->_type == BubbleType::Morgana) {
            const auto* boss = dynamic_cast<const Morgana*>(head.get());
            if (boss != nullptr && boss->_issleep) {
                return true;
            }
            services.reportEliminate(nullptr, {head});
            services.reportDrop(nullptr, family);
            return false;
        }
        family.push_back(head);
        for (const platform::RefPtr<Bubble>& bubble : family) {
            bubble->changeState(Bubble::State::fall);
        }
        services.reportDrop(nullptr, family);
        return false;
    }
    targetBubble.changeState(Bubble::State::disappear);
    // Holds the bubble through the report, because its vine flag, row and column are read
    // afterwards.
    const platform::RefPtr<Bubble> burnt(&targetBubble);
    services.reportEliminate(nullptr, {burnt}, true);
    if (burnt->_isvine) {
        if (platform::RefPtr<Bubble> filler =
                services.createBubbleAt(burnt->_row, burnt->_col, BubbleId::VineFillBubble)) {
            services.turnToAVine(*filler);
        }
    }
    return false;
}

void FireBullet::bulletBomb() {
    if (_isBombed) {
        return;
    }
    _isBombed = true;
    if (_view) {
        _view->setPosition(_bombPos);
    }
    _realPos = _bombPos;
    _ani->getAnimation()->stop();
    // Weak, because the ball owns _ani and the animation keeps this callback: a strong reference
    // would form a cycle. If the ball is gone by the end, the armature is still detached and no
    // removal is announced.
    platform::WeakRef<FireBullet> self(this);
    _ani->getAnimation()->setMovementEventCallFunc(
        [self](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
            if (type != platform::MovementEventType::Complete) {
                return;
            }
            armature->getAnimation()->stop();
            armature->removeFromParent();
            if (FireBullet* ball = self.get()) {
                gameEvents::announce(
                    g_name_event_bulletController_removeBullet,
                    platform::Value::record({{"bullet", platform::RefPtr<platform::Ref>(ball)}}));
            }
        });
    _ani->getAnimation()->play(kBombMovement);
    gameEvents::announce(g_name_event_controller_fireBulletTrigger);
}

/*
 * Carries a ball through its computed flight and, when it is dropped, hands it over to the physics
 * engine. While it flies, `step` calls `move`, which asks `_logic` for the place belonging to the
 * time flown and shifts the current position and direction into the previous ones. Two coordinate
 * systems run side by side: `_realPos` in the space of the view's parent and `_currentPos` on the
 * screen. The angle must be stored before `normalShoot`, because `startTimer` copies it into both
 * directions.
 */
#include "world/system/game/bullet/Bullet.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/system/game/logic/FallingBubbleBody.h"
#include "world/system/game/logic/PropController.h"
#include "world/system/game/logic/Ruler.h"
#include "world/utils/AudioUtil.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr double kPi = std::numbers::pi;

constexpr std::array<std::string_view, 3> kWallSounds{g_name_music_affair_ball_hitwall_1,
                                                      g_name_music_affair_ball_hitwall_2,
                                                      g_name_music_affair_ball_hitwall_3};

// A view's position is relative to its parent, so the parent does the conversion and not the view
// itself. Without a view or a parent the point comes back unchanged.
platform::Vec2 toScreen(const platform::Node* view, platform::Vec2 p) {
    const platform::Node* parent = view != nullptr ? view->getParent() : nullptr;
    return parent != nullptr ? parent->convertToWorldSpace(p) : p;
}

// The bullet's view: a plain node, made for every shot, so its memory is kept in the block pool.
class BulletView final : public platform::Node, public platform::PooledMemory {};

}  // namespace

Bullet::Bullet(int id) : Atom(std::string(g_name_atom_bullet)), _id(id) {
    if (g_mdata_Bubble != nullptr) {
        if (const auto row = g_mdata_Bubble->getById(id)) {
            _color = row->getColor();
        }
    }
    _runDistance = 0;
    _spidernum = 0;
    initBody();
}

Bullet::~Bullet() = default;

// The body starts disabled and without gravity, because a normal flight is computed by `move`;
// `enablePhysicsBody` and `drop` switch it on later.
void Bullet::initBody() {
    _physicsBody = FallingBubbleBody::create(static_cast<float>(Ruler::getBubblePhysicsRadius()));
    for (const auto& shape : _physicsBody->getShapes()) {
        shape->setRestitution(1);
        shape->setFriction(0);
    }
    _physicsBody->setCategoryBitmask(static_cast<std::uint32_t>(g_bitmask_bullet.cat));
    _physicsBody->setContactTestBitmask(static_cast<std::uint32_t>(g_bitmask_bullet.con));
    _physicsBody->setCollisionBitmask(static_cast<std::uint32_t>(g_bitmask_bullet.col));
    _physicsBody->setTag(g_physics_tag_bullet);
    _physicsBody->setGravityEnable(false);
    _physicsBody->setEnabled(false);
}

void Bullet::init() {
    _speed = 0;
    _state = State::wait;
    _view = platform::makeRef<BulletView>();
    _physicsBody->attach(_view.get());
}

void Bullet::joinWorld() {
    if (_physicsBody->getWorld() != nullptr || !_view) {
        return;
    }
    // A view that is not yet below a scene with a physics world finds none here. The body then
    // stays outside, and a later call tries again.
    if (platform::PhysicsWorld* world = platform::PhysicsWorld::findFor(_view.get())) {
        world->addBody(_physicsBody);
    }
}

void Bullet::enablePhysicsBody() {
    joinWorld();
    _physicsBody->setEnabled(true);
}

void Bullet::normalShoot(bool) {
    _reverseTimes = 0;
    _reverseTimesY = 0;
    startTimer();
}

void Bullet::startTimer() {
    _timer = 0;
    const platform::Vec2 born = BattleGeometry::bulletBornPosition();
    // A fresh object clears what an earlier flight left behind. The -1 passed below stands for no
    // top line.
    _logic = SublineLogic();
    _logic.init(Ruler::getLeftLimit(), Ruler::getRightLimit(), _hasTopLimit ? Ruler::getTopLimit() : -1,
                born.x, born.y, Ruler::getBubbleRadius());
    const platform::Vec2 local = _view ? _view->getPosition() : born;
    _currentPos = toScreen(_view.get(), local);
    _realPos = local;
    _preRealPos = local;
    _lastPos = _currentPos;
    _lastRadian = _radian;
    _currentRadian = _radian;
}

// Half turns are added or taken away, so the line of the shot is kept: -0.5 becomes about 2.64 and
// 4 becomes about 0.86. Exactly 0 and exactly π stay as they are.
void Bullet::setRadian(double radian) {
    while (radian < 0) {
        radian += kPi;
    }
    while (radian > kPi) {
        radian -= kPi;
    }
    _radian = radian;
}

void Bullet::step(float dt) {
    if (_speed != 0) {
        move(dt);
    } else {
        _lastPos = _currentPos;
    }
}

void Bullet::move(float dt) {
    if (_bubble) {
        return;
    }
    // The old values are saved before anything advances, so that `_lastPos` and `_currentPos` are
    // the two ends of this frame's segment.
    _lastPos = _currentPos;
    _lastRadian = _currentRadian;
    _preRealPos = _realPos;
    _timer += dt;
    // Speed grows before the place is computed: with speed 1000, acceleration 200 and dt 0.5,
    // `imitate` gets 1100.
    _speed += dt * _accelerate;

    const SublineLogic::Result at = _logic.imitate(_speed, _timer, _radian);
    // Both counts are compared with those of the previous frame, so several rebounds within one
    // frame give a single sound.
    if (at.reverseTimes != _reverseTimes || at.reverseTimesY != _reverseTimesY) {
        const auto pick =
            platform::Random::shared().nextInt(0, static_cast<std::int64_t>(kWallSounds.size()) - 1);
        AudioUtil.playEffect(kWallSounds[static_cast<std::size_t>(pick)]);
    }
    _reverseTimes = at.reverseTimes;
    _reverseTimesY = at.reverseTimesY;

    // The result is an offset from the shooter position held in `_logic`, so that point is added
    // to get a place in the layer.
    const platform::Vec2 born{static_cast<float>(_logic.shooterX), static_cast<float>(_logic.shooterY)};
    _realPos = born + platform::Vec2{static_cast<float>(at.x), static_cast<float>(at.y)};
    if (_view) {
        // The picture is put at the previous place and so trails `_realPos` by one step. The
        // conversion below goes through the parent and does not depend on this move.
        _view->setPosition(_preRealPos);
    }
    _currentPos = toScreen(_view.get(), _realPos);
    _currentRadian = SublineLogic::directionAt(_radian, _reverseTimes, _reverseTimesY);
}

void Bullet::changeColor(int) {}

void Bullet::drop(platform::Vec2 velocity) {
    _physicsBody->setCategoryBitmask(static_cast<std::uint32_t>(g_bitmask_drop_bubble.cat));
    _physicsBody->setContactTestBitmask(static_cast<std::uint32_t>(g_bitmask_drop_bubble.con));
    _physicsBody->setCollisionBitmask(static_cast<std::uint32_t>(g_bitmask_drop_bubble.col));
    _physicsBody->setTag(g_physics_tag_drop_bubble);
    _physicsBody->setGravityEnable(true);
    _physicsBody->setEnabled(true);
    // With speed 0 the next `step` no longer computes a flight, which would otherwise compete with
    // the physics engine for the position.
    _speed = 0;
    for (const auto& shape : _physicsBody->getShapes()) {
        shape->setRestitution(FallingBubbleBody::kRestitution);
        shape->setFriction(FallingBubbleBody::kFriction);
    }
    joinWorld();
    _physicsBody->setVelocity(velocity);
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(platform::Value::record(
            {{"name", g_name_event_scene_drop_bubble}, {"bubble", platform::RefPtr<platform::Ref>(this)}}));
    }
}

void Bullet::updataServerProp() {
    std::vector<PropInfo>& stock = GAME_DATA_INFO.propInfos_t.value;
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setSavePropInfosTable(stock);
    }
    // The first record with this id ends the search. The number shown is the sum of both stocks,
    // so a `propSum` of 3 and a `localGivNum` of 2 give 5.
    for (const PropInfo& info : stock) {
        if (info.propType == _id) {
            if (g_gi != nullptr && g_gi->eventCenter) {
                g_gi->eventCenter->dispatchEvent(
                    platform::Value::record({{"name", g_name_event_ui_refreshPropUi},
                                             {"id", _id},
                                             {"num", info.propSum + info.localGivNum}}));
            }
            break;
        }
    }
    // This runs even when no record matched the id.
    PropController().submitUsedProp();
}

platform::RefPtr<platform::Sprite> Bullet::addTablePicture(bool visible) {
    constexpr float kPictureScale = 0.35f;
    // Built in a kept buffer from the table's cell read in place: a bullet is made for every shot.
    thread_local std::string picture;
    picture.clear();
    if (g_mdata_Bubble != nullptr && g_mdata_Bubble->_data) {
        if (const auto row = g_mdata_Bubble->findByIndex("id", _id)) {
            if (const std::string* path = g_mdata_Bubble->_data->value(*row, "picpath").textIf()) {
                picture = *path;
            }
            picture += ".png";
        }
    }
    auto image = platform::Sprite::create(picture);
    image->setScale(kPictureScale);
    image->setVisible(visible);
    // The view must already exist, so a kind calls this only after the base `init` has made it.
    _view->addChild(image);
    return image;
}

void Bullet::spendOwnProp(bool isPropTech) {
    if (!isPropTech) {
        PropController().useAprop(_id);
    }
}

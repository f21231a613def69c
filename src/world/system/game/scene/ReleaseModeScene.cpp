/*
 * Runs the battle whose board is a wheel that turns about a fixed centre when bubbles are hit. The
 * wheel's node rides a physics body pinned at that centre; a bullet's hit becomes an impulse on
 * the body, and the updates then watch its speed and test the turned bubbles against fixed bounds.
 * Bubbles outside the bounds leave the board data and go through the drop event, where their views
 * move off the wheel. A win shows its success only once two flags are both set, one for the falls
 * being over and one for the ghost having flown.
 */
#include "world/system/game/scene/ReleaseModeScene.h"

#include <cmath>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/audio/AudioEngine.h"
#include "platform/physics/PhysicsJointPin.h"
#include "platform/physics/PhysicsWorld.h"
#include "resList.h"
#include "world/system/GameEvents.h"
#include "world/system/game/bubble/Ghost.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/effect/CharacterAnimate.h"
#include "world/system/game/effect/HitAnimate.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/scene/BattleHud.h"
#include "world/system/game/trigger/TriggerManager.h"
#include "world/utils/AudioUtil.h"

namespace {

// Uses the view's current position, hit wave included, so a bubble handed to another parent does
// not jump. A view without a parent is taken to be in world coordinates already.
platform::Vec2 worldPositionOf(const platform::Node& view) {
    const platform::Node* parent = view.getParent();
    return parent != nullptr ? parent->convertToWorldSpace(view.getPosition()) : view.getPosition();
}

// Where a board bubble stands for the wheel's rules: its rest position, whatever the hit wave shows.
platform::Vec2 restWorldPositionOf(const platform::Node& view) {
    const platform::Vec2 rest = HitAnimateModule::restPositionOf(view);
    const platform::Node* parent = view.getParent();
    return parent != nullptr ? parent->convertToWorldSpace(rest) : rest;
}

}  // namespace

platform::RefPtr<ReleaseModeScene> ReleaseModeScene::create(int stageId, MapData* mapData) {
    return platform::makeRef<ReleaseModeScene>(stageId, mapData);
}

ReleaseModeScene::ReleaseModeScene(int stageId, MapData* mapData)
    : BattleScene(StageType::Release, stageId, mapData) {}

void ReleaseModeScene::initPhysicsWorld(platform::PhysicsWorld& world) {
    // Computed first because the anchor, the pin and the lever arm of later hits all use this one
    // point.
    wheelCentreWorld_ = _mapView->convertToWorldSpace(kWheelCentre);

    anchorNode_ = platform::Node::create();
    anchorNode_->setPosition(convertToNodeSpace(wheelCentreWorld_));
    addChild(anchorNode_);
    platform::RefPtr<platform::PhysicsBody> anchor = platform::PhysicsBody::create();
    anchor->setMass(kAnchorMass);
    anchor->setMoment(kAnchorMass);
    // The anchor stays put as a static body, so the pin leaves the box free to rotate but not to
    // travel.
    anchor->setDynamic(false);
    anchor->setCollisionBitmask(0);
    anchor->attach(anchorNode_.get());
    world.addBody(anchor);

    platform::RefPtr<platform::PhysicsBody> box = platform::PhysicsBody::createBox(kBoxSize, {1, 0, 0});
    for (const auto& shape : box->getShapes()) {
        shape->setFriction(0.2f);
        shape->setRestitution(1);
    }
    box->setRotationEnable(true);
    box->setMass(kBoxMass);
    box->setGravityEnable(false);
    // Damping wears the spin down after a push, which lets the speed fall below the threshold
    // tested in afterBattleUpdate.
    box->setAngularDamping(kBoxAngularDamping);
    box->setCollisionBitmask(0);
    box->attach(_boxView.get());
    world.addBody(box);

    if (platform::RefPtr<platform::PhysicsJointPin> pin =
            platform::PhysicsJointPin::construct(anchor.get(), box.get(), wheelCentreWorld_)) {
        world.addJoint(pin);
    }
    // Held weakly, so users must check for null and for a body no longer in a world before
    // touching it.
    boxBody_ = platform::WeakRef<platform::PhysicsBody>(box.get());
}

// Returns 0 when the body is gone or outside a world, so a wheel still marked as moving then
// counts as settled.
float ReleaseModeScene::wheelSpeed() const {
    const platform::PhysicsBody* box = boxBody_.get();
    return box != nullptr && box->getWorld() != nullptr ? box->getAngularVelocity() : 0.0f;
}

void ReleaseModeScene::bulletHitBubble(Bullet& bullet, Bubble& touched) {
    platform::PhysicsBody* box = boxBody_.get();
    if (touched._type == BubbleType::BlackHoleBubble || box == nullptr || box->getWorld() == nullptr ||
        !touched._view) {
        return;
    }
    const auto speed = static_cast<float>(bullet.getSpeed());
    // The bullet's heading is split into components: for a shot straight up the cosine is 0 and
    // the sine 1, giving (0, impulseScale * speed). A faster bullet pushes harder in proportion.
    const platform::Vec2 impulse{impulseScale * speed * static_cast<float>(std::cos(bullet._currentRadian)),
                                 impulseScale * speed * static_cast<float>(std::sin(bullet._currentRadian))};
    const platform::Vec2 at = restWorldPositionOf(*touched._view);
    // The offset from the wheel centre is the lever arm. A push whose line passes through the
    // centre gives no turn, and the same push further out turns the wheel more.
    box->applyImpulse(impulse, {at.x - wheelCentreWorld_.x, at.y - wheelCentreWorld_.y});
    ++pushes;
    AudioUtil.playEffect(g_name_music_mode_wheel_creak_short);
    // Stays set until afterBattleUpdate finds the wheel slow enough; the aiming line is told of
    // both changes through isMove.
    _view_moving = true;
    if (Subline* line = aimingLine()) {
        line->setResult("isMove", 1);
    }
}

void ReleaseModeScene::afterBattleUpdate(float) {
    // The absolute value covers both directions of spin, and testing the flag first means the line
    // is told once per stop.
    if (_view_moving && std::abs(wheelSpeed()) < kSettledSpeed) {
        _view_moving = false;
        if (Subline* line = aimingLine()) {
            line->setResult("isMove", 0);
        }
    }
}

void ReleaseModeScene::keepUpright(Bubble& bubble, float rotation, bool centre) const {
    // The centre bubble stands upright whatever its type; elsewhere only the types listed below
    // do, and the rest turn with the wheel.
    if (centre) {
        bubble._view->setRotation(-rotation);
    } else if (bubble._type == BubbleType::BatBubble || bubble._type == BubbleType::RevolveRight ||
               bubble._type == BubbleType::RevolveLeft || bubble._type == BubbleType::FireGragonBubble) {
        bubble._view->setRotation(-rotation);
        if (bubble._isvine && bubble._pithview) {
            bubble._pithview->setRotation(rotation);
        }
    }
    // The glow keeps its light from the upper left, whatever turns the bubble.
    if (bubble._light) {
        // Must come after the view's rotation is set. With the wheel at 30, an upright bubble at
        // -30 gives its light 0, while a bubble at 0 gives it -30; wheel, bubble and light add up
        // to 0 in both cases.
        bubble._light->setRotation(-rotation - bubble._view->getRotation());
    }
}

void ReleaseModeScene::hitTestBubble(float) {
    MapData* board = getMapData();
    Battle* owner = battle();
    if (board == nullptr || owner == nullptr) {
        return;
    }
    const float rotation = getMapViewRotation();
    // Cells count from 1, so 21 rows put the centre in row 11; an even count of 20 picks row 10.
    const int centreRow = (board->_total_row + 1) / 2;
    const int centreCol = (board->_total_col + 1) / 2;
    for (int row = 1; row <= board->_total_row; ++row) {
        for (int col = 1; col <= board->_total_col; ++col) {
            platform::RefPtr<Bubble> bubble = board->getDataAt(row, col);
            if (!bubble || !bubble->_view || bubble->_view->getParent() == nullptr ||
                (bubble->_type == BubbleType::BatBubble && bubble->_fly)) {
                continue;
            }
            const bool centre = row == centreRow && col == centreCol;
            keepUpright(*bubble, rotation, centre);
            if (centre) {
                continue;
            }
            // Bounds are tested in the board layer's coordinates, which do not turn with the
            // wheel. The rest position keeps a hit wave's jolt from throwing a bubble out, and a
            // bubble exactly on a bound stays.
            const platform::Vec2 at = _mapView->convertToNodeSpace(restWorldPositionOf(*bubble->_view));
            if (at.x >= kLeftBound && at.x <= kRightBound && at.y >= kBottomBound && at.y <= kTopBound) {
                continue;
            }
            // A gift chest opens and pays its prop before it leaves, as an eliminated one does.
            if (bubble->_type == BubbleType::Gift) {
                owner->driver().triggerManager().eliminate(bubble);
            }
            // The cell is emptied before the bubble is dropped, so a later pass cannot drop it
            // twice; the local reference keeps the bubble alive meanwhile.
            board->setDataAt(row, col, nullptr);
            // This type is finished by the trigger manager alone and skips the ordinary drop
            // below.
            if (bubble->_type == BubbleType::FireGragonBubble) {
                owner->driver().triggerManager().eliminate(bubble);
                continue;
            }
            bubble->_state = Bubble::State::disappear;
            bubble->eliminate();
            gameEvents::dispatch(
                platform::Value::record({{"name", g_name_event_controller_do_drop},
                                         {"eliminateList", RuleServices::listOf({bubble})}}));
        }
    }
}

void ReleaseModeScene::listenOwnEvents() {
    // A bubble that starts to fall leaves the wheel for the board layer where it stands, so the wheel's
    // turning no longer carries it.
    listen(g_name_event_scene_drop_bubble, [](BattleScene& scene, const platform::Value& event) {
        if (!event.get("isBubble").isBool() || !event.get("isBubble").asBool()) {
            return;
        }
        auto* bubble = dynamic_cast<Bubble*>(event.get("bubble").asHandle().get());
        // Accepts only views still on the wheel, so a repeated event for a bubble already moved
        // does nothing.
        if (bubble == nullptr || !bubble->_view || bubble->_view->getParent() != scene._boxView.get()) {
            return;
        }
        const platform::RefPtr<platform::Node> view = bubble->_view;
        // Position and rotation are read while the view is still on the wheel. The two rotations
        // add up: an upright bubble at -40 on a wheel at 40 arrives with 0.
        const platform::Vec2 world = worldPositionOf(*view);
        const float rotation = view->getRotation() + scene._boxView->getRotation();
        view->removeFromParent(false);
        scene._mapView->addChild(view, view->getLocalZOrder());
        view->setPosition(scene._mapView->convertToNodeSpace(world));
        view->setRotation(rotation);
    });
}

void ReleaseModeScene::setIsWin(bool win, bool allFallen) {
    // A loss is ignored here, and so is a second win.
    if (!win || state().won) {
        return;
    }
    state().won = true;
    state().volleyStarted = allFallen;
    // Only the pause button goes here (the base disables every button).
    if (BattleHud* shown = hud()) {
        shown->disableHudPauseButton();
    }
    removeSubline();
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_mode_common_pass));
    hero().winAni(true);
    logOutcome("win");

    MapData* board = getMapData();
    const int centreRow = board != nullptr ? (board->_total_row + 1) / 2 : 0;
    const int centreCol = board != nullptr ? (board->_total_col + 1) / 2 : 0;
    platform::RefPtr<Ghost> ghost;
    if (board != nullptr) {
        ghost = platform::RefPtr<Ghost>(dynamic_cast<Ghost*>(board->getDataAt(centreRow, centreCol).get()));
    }
    if (!ghost || ghost->_type != BubbleType::Ghost) {
        // No ghost to see off: the success waits for the falls alone.
        _ghostFly = true;
        return;
    }
    // With its cell empty, hitTestBubble no longer sets the ghost's rotation, so it is turned
    // upright once by hand below.
    board->setDataAt(centreRow, centreCol, nullptr);
    ghost->_view->setRotation(-getMapViewRotation());
    // The animations may outlast the scene or the ghost, so the callbacks hold both weakly and
    // check them on arrival.
    platform::WeakRef<ReleaseModeScene> self(this);
    platform::WeakRef<Ghost> seen(ghost.get());
    ghost->playFinalHitAnimate([self, seen] {
        Ghost* hit = seen.get();
        if (hit == nullptr) {
            return;
        }
        if (hit->_finalHitAnim) {
            hit->_finalHitAnim->getAnimation()->stop();
            hit->_finalHitAnim->removeFromParent();
        }
        hit->playFinalAnimate([self, seen] {
            if (Ghost* flown = seen.get()) {
                flown->_view->setVisible(false);
            }
            ReleaseModeScene* scene = self.get();
            if (scene == nullptr || scene->battle() == nullptr) {
                return;
            }
            scene->_ghostFly = true;
            scene->logOutcome("ghost flown");
            // If the falls ended first, passEffect found the ghost still flying and showed
            // nothing, so the success is shown from here.
            if (scene->_passEffect) {
                scene->showSuccessOnce();
            }
        });
    });
}

void ReleaseModeScene::passEffect() {
    if (_passEffect) {
        return;
    }
    // Recorded even while the ghost is still flying, since its last callback reads this flag.
    _passEffect = true;
    if (_ghostFly) {
        showSuccessOnce();
    }
}

void ReleaseModeScene::showSuccessOnce() {
    if (state().successShown) {
        return;
    }
    removeSubline();
    // Set before the call, so a request made while the success is being shown returns at the check
    // above.
    state().successShown = true;
    showSuccess();
}

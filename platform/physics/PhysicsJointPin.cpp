/*
 * Pins two bodies by storing the world anchor in each body's own frame, then building a Box2D
 * revolute joint from those anchors. The joint holds references to both bodies, and construct
 * refuses null ones, so later methods use them unchecked. createInWorld needs both bodies' b2body_
 * to exist first.
 */
#include "platform/physics/PhysicsJointPin.h"

#include <cmath>

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsUnits.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using namespace physics_units;

namespace {

Vec2 rotate(Vec2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

RefPtr<PhysicsJointPin> PhysicsJointPin::construct(PhysicsBody* a, PhysicsBody* b, Vec2 worldAnchor) {
    if (a == nullptr || b == nullptr || a == b) {
        return nullptr;
    }
    RefPtr<PhysicsJointPin> joint(new PhysicsJointPin());
    joint->a_ = a;
    joint->b_ = b;
    // Turning by the negative angle undoes the body's rotation: with A at (100, 50), turned 90
    // degrees counter-clockwise, anchor (100, 60) gives (0, 10), stored as (10, 0).
    joint->localA_ = rotate(worldAnchor - a->getPosition(), -a->angleRadians());
    joint->localB_ = rotate(worldAnchor - b->getPosition(), -b->angleRadians());
    joint->referenceAngle_ = b->angleRadians() - a->angleRadians();
    return joint;
}

PhysicsJointPin::~PhysicsJointPin() = default;

Vec2 PhysicsJointPin::getAnchor() const {
    return a_->getPosition() + rotate(localA_, a_->angleRadians());
}

void PhysicsJointPin::removeFromWorld() {
    if (world_) {
        world_->removeJoint(this);
    }
}

void PhysicsJointPin::createInWorld(b2World& world) {
    b2RevoluteJointDef def;
    def.bodyA = a_->b2body_;
    def.bodyB = b_->b2body_;
    def.localAnchorA = toMetres(localA_);
    def.localAnchorB = toMetres(localB_);
    def.referenceAngle = referenceAngle_;
    // Lets the pinned bodies overlap without pushing each other apart.
    def.collideConnected = false;
    joint_ = world.CreateJoint(&def);
}

void PhysicsJointPin::destroyInWorld(b2World& world) {
    if (joint_) {
        world.DestroyJoint(joint_);
        joint_ = nullptr;
    }
}

}  // namespace platform

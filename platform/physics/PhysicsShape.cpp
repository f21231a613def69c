/*
 * Keeps a shape's values in its own fields and copies changes to its Box2D fixture when it has
 * one, so values set without a fixture are not lost. While the world steps, a setter queues a call
 * to itself and returns with the field unchanged, so getters show the old value until the queue
 * runs.
 */
#include "platform/physics/PhysicsShape.h"

#include <cmath>

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsUnits.h"

namespace platform {

using namespace physics_units;

PhysicsShape::PhysicsShape(PhysicsShapeType type, const PhysicsMaterial& material)
    : type_(type), material_(material) {}

PhysicsShape::~PhysicsShape() = default;

float PhysicsShape::getArea() const {
    if (type_ == PhysicsShapeType::Circle) {
        return kPi * radius_ * radius_;
    }
    // Shoelace sum, with the modulo joining the last corner to the first. Corners (0,0), (2,0),
    // (2,2), (0,2) add 0 + 4 + 4 + 0 = 8, so the area is 4. The absolute value makes winding order
    // irrelevant.
    float twice = 0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        twice += points_[i].cross(points_[(i + 1) % points_.size()]);
    }
    return std::fabs(twice) / 2;
}

void PhysicsShape::setDensity(float density) {
    // The queued call copies this reference, which keeps the shape alive until the change is
    // applied.
    RefPtr<PhysicsShape> self(this);
    if (body_ && body_->deferWhileLocked([self, density] { self->setDensity(density); })) {
        return;
    }
    material_.density = density;
    if (fixture_) {
        fixture_->SetDensity(densityToBox2d(density));
    }
    // Box2D does not recompute a body's mass when a fixture's density changes.
    if (body_) {
        body_->refreshMass();
    }
}

void PhysicsShape::setRestitution(float restitution) {
    RefPtr<PhysicsShape> self(this);
    if (body_ && body_->deferWhileLocked([self, restitution] { self->setRestitution(restitution); })) {
        return;
    }
    material_.restitution = restitution;
    // Contacts that already exist keep the restitution they were created with.
    if (fixture_) {
        fixture_->SetRestitution(restitution);
    }
}

void PhysicsShape::setFriction(float friction) {
    RefPtr<PhysicsShape> self(this);
    if (body_ && body_->deferWhileLocked([self, friction] { self->setFriction(friction); })) {
        return;
    }
    material_.friction = friction;
    if (fixture_) {
        fixture_->SetFriction(friction);
    }
}

void PhysicsShape::setCategoryBitmask(std::uint32_t bits) {
    RefPtr<PhysicsShape> self(this);
    if (body_ && body_->deferWhileLocked([self, bits] { self->setCategoryBitmask(bits); })) {
        return;
    }
    category_ = bits;
    refilter();
}

void PhysicsShape::setCollisionBitmask(std::uint32_t bits) {
    RefPtr<PhysicsShape> self(this);
    if (body_ && body_->deferWhileLocked([self, bits] { self->setCollisionBitmask(bits); })) {
        return;
    }
    collision_ = bits;
    refilter();
}

void PhysicsShape::setContactTestBitmask(std::uint32_t bits) {
    RefPtr<PhysicsShape> self(this);
    if (body_ && body_->deferWhileLocked([self, bits] { self->setContactTestBitmask(bits); })) {
        return;
    }
    contactTest_ = bits;
    refilter();
}

// Both sides must agree: categories 1 and 2 with collision masks 1 and 3 do not collide, since 2 &
// 1 is 0.
bool PhysicsShape::collides(const PhysicsShape& a, const PhysicsShape& b) {
    return (a.category_ & b.collision_) != 0 && (b.category_ & a.collision_) != 0;
}

// One side's interest is enough, unlike collides.
bool PhysicsShape::reports(const PhysicsShape& a, const PhysicsShape& b) {
    return (a.category_ & b.contactTest_) != 0 || (b.category_ & a.contactTest_) != 0;
}

// Fills one of the caller's two objects and returns a reference to it, so that object must outlive
// the result. Only a circle applies offset_ here.
const b2Shape& PhysicsShape::box2dShape(b2CircleShape& circle, b2PolygonShape& polygon) const {
    if (type_ == PhysicsShapeType::Circle) {
        circle.m_radius = toMetres(radius_);
        circle.m_p = toMetres(offset_);
        return circle;
    }
    b2Vec2 corners[b2_maxPolygonVertices];
    const int count = static_cast<int>(points_.size());
    for (int i = 0; i < count; ++i) {
        corners[i] = toMetres(points_[static_cast<std::size_t>(i)]);
    }
    polygon.Set(corners, count);
    return polygon;
}

// Makes Box2D filter existing contacts again; otherwise touching pairs would keep the decision
// made under the old masks.
void PhysicsShape::refilter() {
    if (fixture_) {
        fixture_->Refilter();
    }
}

}  // namespace platform

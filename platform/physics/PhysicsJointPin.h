#pragma once
// A pin joint: two bodies held together at one point, free to turn about it (a wheel on its axle).
// The point is given in world pixels when the joint is made; each body keeps it in its own frame.
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

class b2Joint;
class b2World;

namespace platform {

class PhysicsBody;
class PhysicsWorld;

class PhysicsJointPin : public Ref {
  public:
    // Null when a body is missing or both are the same.
    static RefPtr<PhysicsJointPin> construct(PhysicsBody* a, PhysicsBody* b, Vec2 worldAnchor);
    ~PhysicsJointPin() override;

    PhysicsBody* getBodyA() const { return a_.get(); }
    PhysicsBody* getBodyB() const { return b_.get(); }
    PhysicsWorld* getWorld() const { return world_; }
    // The pin in world pixels as body A now has it.
    Vec2 getAnchor() const;
    void removeFromWorld();

  private:
    friend class PhysicsWorld;

    PhysicsJointPin() = default;
    void createInWorld(b2World& world);
    void destroyInWorld(b2World& world);

    RefPtr<PhysicsBody> a_;
    RefPtr<PhysicsBody> b_;
    Vec2 localA_;  // pixels in body A's frame
    Vec2 localB_;
    float referenceAngle_ = 0;
    PhysicsWorld* world_ = nullptr;
    b2Joint* joint_ = nullptr;
};

}  // namespace platform

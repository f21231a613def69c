#pragma once
// What the world reports when two shapes begin to touch, and the listener that receives it. The
// callback runs inside the step; see PhysicsWorld for what it may change.
#include <functional>

#include "platform/base/Ref.h"
#include "platform/physics/PhysicsShape.h"

namespace platform {

class PhysicsBody;
class PhysicsWorld;

// The two shapes of a beginning contact, in no particular order.
class PhysicsContact {
  public:
    PhysicsContact(PhysicsShape* a, PhysicsShape* b) : a_(a), b_(b) {}
    PhysicsShape* getShapeA() const { return a_; }
    PhysicsShape* getShapeB() const { return b_; }
    PhysicsBody* getBodyA() const { return a_->getBody(); }
    PhysicsBody* getBodyB() const { return b_->getBody(); }

  private:
    PhysicsShape* a_;
    PhysicsShape* b_;
};

// A contact-begin listener added to one world. onContactBegin is called once when a reported pair
// begins to touch (see PhysicsShape::reports); returning false lets that pair pass through each other
// until they part. Changes it makes to bodies and joints are queued and applied after the step.
class EventListenerPhysicsContact : public Ref {
  public:
    static RefPtr<EventListenerPhysicsContact> create() { return makeRef<EventListenerPhysicsContact>(); }

    std::function<bool(PhysicsContact& contact)> onContactBegin;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace platform

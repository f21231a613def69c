#pragma once
// The physics world of a scene, over Box2D, in pixels: bodies, pin joints, contact-begin listeners and
// a step that the owner calls itself each frame. Changes asked for while the world steps (from a
// contact listener) wait in a queue and are applied, in order, right after the Box2D step that raised
// them. Nodes follow their bodies after each step.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsContact.h"
#include "platform/physics/PhysicsJointPin.h"

class b2World;
class b2Contact;

namespace platform {

// The one scale inside: Box2D works in metres of this many pixels.
inline constexpr float kPhysicsPixelsPerMetre = 50.0f;

class PhysicsWorld {
  public:
    // Gravity in pixels per second squared.
    explicit PhysicsWorld(Vec2 gravity = {0, -980});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 getGravity() const { return gravity_; }
    void setGravity(Vec2 gravity);

    // A body in another world leaves it first. Bodies are kept in order of addition.
    void addBody(const RefPtr<PhysicsBody>& body);
    // Also removes the body's joints.
    void removeBody(PhysicsBody* body);
    void removeAllBodies();
    // A snapshot, in order of addition, that stays valid whatever the caller then changes.
    std::vector<RefPtr<PhysicsBody>> getAllBodies() const { return bodies_; }
    // The bodies themselves, for a walk that changes none of them.
    const std::vector<RefPtr<PhysicsBody>>& bodies() const { return bodies_; }
    std::size_t getBodyCount() const { return bodies_.size(); }
    // The first body with the tag, or null.
    PhysicsBody* getBody(int tag) const;
    // The body that the node follows, if it is in this world.
    PhysicsBody* getBodyOf(const Node* node) const;

    // Both bodies must be in this world.
    void addJoint(const RefPtr<PhysicsJointPin>& joint);
    void removeJoint(PhysicsJointPin* joint);
    std::size_t getJointCount() const { return joints_.size(); }

    // Listeners are called in order of addition; the pair collides unless one returns false. A
    // listener added during a dispatch waits for the next contact; one removed gets nothing more.
    void addContactListener(const RefPtr<EventListenerPhysicsContact>& listener);
    void removeContactListener(EventListenerPhysicsContact* listener);

    // Advances by dt in equal sub-steps of at most getMaxSubStep() seconds; a dt longer than
    // getMaxSubSteps() sub-steps is cut to that. Nodes moved by code move their bodies first; nodes
    // follow their bodies at the end.
    void step(float dt);
    // True while a step runs: changes to bodies, shapes and joints are queued.
    bool isLocked() const { return locked_; }

    // Binds the world to the root node of what it simulates (its scene), so code that holds only a node
    // (a falling bubble's view, the frame of walls) finds the world that node's bodies belong to. One node
    // per world; binding another, or null, lets the earlier one go. The binding ends with the world or the
    // node.
    void bindNode(Node* root);
    Node* getBoundNode() const { return boundNode_.get(); }
    // The world bound to the node or to its nearest bound ancestor; null when there is none.
    static PhysicsWorld* findFor(const Node* node);

    float getMaxSubStep() const { return maxSubStep_; }
    void setMaxSubStep(float seconds);
    int getMaxSubSteps() const { return maxSubSteps_; }
    void setMaxSubSteps(int count);
    // Box2D solver iterations per sub-step (velocity 8 and position 3 unless changed).
    void setIterations(int velocity, int position);

  private:
    friend class PhysicsBody;
    friend class PhysicsShape;
    friend class PhysicsJointPin;
    class Bridge;

    void defer(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
    void flushPending();
    void syncBeforeStep();
    void syncAfterStep();
    void removeJointsOf(PhysicsBody* body);
    bool isLive(const PhysicsBody& body) const;

    // Box2D callbacks, through the bridge.
    bool shouldCollide(const PhysicsShape& a, const PhysicsShape& b) const;
    void beginContact(b2Contact* contact);
    void endContact(b2Contact* contact);
    void preSolve(b2Contact* contact);

    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<b2World> world_;
    Vec2 gravity_;
    std::vector<RefPtr<PhysicsBody>> bodies_;
    // The bodies walked by a step's syncs, a copy since a sync may remove bodies; its storage is kept
    // between steps so a step allocates nothing.
    std::vector<RefPtr<PhysicsBody>> spareSnapshot_;
    std::vector<RefPtr<PhysicsBody>> takeSnapshot();
    void giveBack(std::vector<RefPtr<PhysicsBody>>&& bodies);
    std::vector<RefPtr<PhysicsJointPin>> joints_;
    std::vector<RefPtr<EventListenerPhysicsContact>> listeners_;
    // The listeners a contact's report walks, a copy since a listener may add or remove listeners; its
    // storage is kept between reports (a report nested in another takes a fresh one).
    std::vector<RefPtr<EventListenerPhysicsContact>> spareListeners_;
    std::vector<std::function<void()>> pending_;
    // Contacts that a listener refused: kept apart until they end.
    std::unordered_set<const b2Contact*> refused_;
    bool locked_ = false;
    WeakRef<Node> boundNode_;
    float maxSubStep_ = 1.0f / 120;
    int maxSubSteps_ = 8;
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
};

}  // namespace platform

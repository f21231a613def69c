/*
 * Drives a Box2D world in sub-steps and carries changes between it and the bodies, joints,
 * listeners and nodes. A step first syncs bodies from their nodes, then alternates a locked Box2D
 * step with a flush of the queue, and finally syncs the nodes from the bodies. Box2D calls back
 * through the bridge while the lock is on, so adding or removing a body or joint then queues a
 * closure that repeats the same call later. The contact callbacks share one set of refused
 * contacts, which the begin callback fills, the pre-solve callback reads and the end callback
 * clears.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/physics/PhysicsUnits.h"

namespace platform {

using namespace physics_units;

namespace {

// Relies on every fixture's user data holding the address of its PhysicsShape as an integer;
// nothing here checks it.
PhysicsShape& shapeOf(b2Fixture* fixture) {
    return *reinterpret_cast<PhysicsShape*>(fixture->GetUserData().pointer);
}

}  // namespace

// Box2D's filter and listener, handing every call to the world.
class PhysicsWorld::Bridge : public b2ContactFilter, public b2ContactListener {
  public:
    explicit Bridge(PhysicsWorld& world) : world_(world) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return world_.shouldCollide(shapeOf(a), shapeOf(b));
    }
    void BeginContact(b2Contact* contact) override { world_.beginContact(contact); }
    void EndContact(b2Contact* contact) override { world_.endContact(contact); }
    void PreSolve(b2Contact* contact, const b2Manifold*) override { world_.preSolve(contact); }

  private:
    PhysicsWorld& world_;
};

// bridge_ is declared before world_ and so is destroyed after it, which keeps the raw pointers
// given to Box2D valid as long as the world lives. The default gravity of -980 pixels becomes -980
// / 50 = -19.6 metres per second squared.
PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : bridge_(std::make_unique<Bridge>(*this)),
      world_(std::make_unique<b2World>(toMetres(gravity))),
      gravity_(gravity) {
    world_->SetContactFilter(bridge_.get());
    world_->SetContactListener(bridge_.get());
    // A body resting on one that is then disabled or moved must fall at once.
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    bindNode(nullptr);
    locked_ = false;
    pending_.clear();
    // Destroying a body makes Box2D end its touching contacts; with no listener set, those calls
    // no longer reach this half-destroyed object.
    world_->SetContactListener(nullptr);
    // Joints go before bodies, because Box2D destroys the joints attached to a body along with it.
    // Others may still hold references to these objects, so their pointers back to the world are
    // cleared too.
    for (auto& joint : joints_) {
        joint->destroyInWorld(*world_);
        joint->world_ = nullptr;
    }
    for (auto& body : bodies_) {
        body->destroyInWorld(*world_);
        body->world_ = nullptr;
        body->removalPending_ = false;
    }
    for (auto& listener : listeners_) {
        listener->world_ = nullptr;
    }
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    gravity_ = gravity;
    world_->SetGravity(toMetres(gravity));
}

void PhysicsWorld::addBody(const RefPtr<PhysicsBody>& body) {
    if (!body) {
        return;
    }
    if (locked_) {
        if (body->world_ == nullptr) {
            // Claimed now, so the body's own changes queue up behind its arrival.
            body->world_ = this;
            body->addPending_ = true;
        }
        // The closure's reference keeps the body alive until the flush. A body that belongs to
        // another world is not claimed above and stays there until then.
        defer([this, body] { addBody(body); });
        return;
    }
    // Both tests are needed: a body claimed during a step already points here but has no Box2D
    // body yet, so it must go on. A second queued add of the same body stops here.
    if (body->world_ == this && body->b2body_) {
        return;
    }
    if (body->world_ && body->world_ != this) {
        // A locked world would only queue the removal, and the body would still belong to it when
        // this world took it over.
        if (body->world_->isLocked()) {
            logLine(LogLevel::Error, "physics: a body cannot change worlds while its world steps");
            return;
        }
        body->world_->removeBody(body.get());
    }
    body->world_ = this;
    body->addPending_ = false;
    body->removalPending_ = false;
    bodies_.push_back(body);
    body->createInWorld(*world_);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (body == nullptr || body->world_ != this) {
        return;
    }
    // The list may hold the last reference, so this one keeps the body alive until the function
    // ends.
    RefPtr<PhysicsBody> hold(body);
    if (locked_) {
        // Set at once, not at the flush, so that isLive() silences the body for the remaining
        // contacts of this step.
        body->removalPending_ = true;
        defer([this, hold] { removeBody(hold.get()); });
        return;
    }
    removeJointsOf(body);
    if (body->b2body_) {
        body->destroyInWorld(*world_);
    }
    body->world_ = nullptr;
    body->addPending_ = false;
    body->removalPending_ = false;
    auto it = std::find(bodies_.begin(), bodies_.end(), hold);
    if (it != bodies_.end()) {
        bodies_.erase(it);
    }
}

void PhysicsWorld::removeAllBodies() {
    // Walks a copy, since each unlocked removal erases from bodies_.
    for (auto& body : getAllBodies()) {
        removeBody(body.get());
    }
}

PhysicsBody* PhysicsWorld::getBody(int tag) const {
    for (const auto& body : bodies_) {
        if (body->getTag() == tag) {
            return body.get();
        }
    }
    return nullptr;
}

PhysicsBody* PhysicsWorld::getBodyOf(const Node* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    for (const auto& body : bodies_) {
        if (body->getNode() == node) {
            return body.get();
        }
    }
    return nullptr;
}

void PhysicsWorld::addJoint(const RefPtr<PhysicsJointPin>& joint) {
    if (!joint) {
        return;
    }
    if (locked_) {
        // The checks below run only at the flush, so a listener may add two bodies and then their
        // joint: the queue keeps that order.
        defer([this, joint] { addJoint(joint); });
        return;
    }
    if (joint->world_ == this) {
        return;
    }
    const auto inHere = [this](const PhysicsBody* b) { return b->world_ == this && b->b2body_ != nullptr; };
    if (!inHere(joint->getBodyA()) || !inHere(joint->getBodyB())) {
        logLine(LogLevel::Error, "physics: a joint needs both of its bodies in the world");
        return;
    }
    if (joint->world_) {
        joint->world_->removeJoint(joint.get());
    }
    joint->world_ = this;
    joints_.push_back(joint);
    joint->createInWorld(*world_);
}

void PhysicsWorld::removeJoint(PhysicsJointPin* joint) {
    if (joint == nullptr || joint->world_ != this) {
        return;
    }
    RefPtr<PhysicsJointPin> hold(joint);
    if (locked_) {
        defer([this, hold] { removeJoint(hold.get()); });
        return;
    }
    joint->destroyInWorld(*world_);
    joint->world_ = nullptr;
    // Relies on world_ and the list changing together: a joint that passed the check above is in
    // the list, so the result is not compared with end().
    joints_.erase(std::find(joints_.begin(), joints_.end(), hold));
}

void PhysicsWorld::removeJointsOf(PhysicsBody* body) {
    std::vector<RefPtr<PhysicsJointPin>> snapshot = joints_;
    for (auto& joint : snapshot) {
        if (joint->getBodyA() == body || joint->getBodyB() == body) {
            removeJoint(joint.get());
        }
    }
}

void PhysicsWorld::addContactListener(const RefPtr<EventListenerPhysicsContact>& listener) {
    if (!listener || listener->world_ != nullptr) {
        return;
    }
    listener->world_ = this;
    listeners_.push_back(listener);
    spareListeners_.reserve(listeners_.size());  // here, not at a contact in the middle of play
}

// Takes effect at once even during a step, because a dispatch walks its own copy and skips
// listeners whose world_ no longer matches.
void PhysicsWorld::removeContactListener(EventListenerPhysicsContact* listener) {
    if (listener == nullptr || listener->world_ != this) {
        return;
    }
    listener->world_ = nullptr;
    listeners_.erase(
        std::find(listeners_.begin(), listeners_.end(), RefPtr<EventListenerPhysicsContact>(listener)));
}

void PhysicsWorld::setMaxSubStep(float seconds) {
    // Zero, negative and NaN values are ignored; step() divides by this length.
    if (seconds > 0) {
        maxSubStep_ = seconds;
    }
}

void PhysicsWorld::setMaxSubSteps(int count) {
    maxSubSteps_ = std::max(1, count);
}

void PhysicsWorld::setIterations(int velocity, int position) {
    velocityIterations_ = std::max(1, velocity);
    positionIterations_ = std::max(1, position);
}

void PhysicsWorld::step(float dt) {
    if (locked_) {
        logOnce(LogLevel::Error, "physics: step called from inside a step; ignored");
        return;
    }
    // Written as a negation so that NaN is turned away as well.
    if (!(dt > 0)) {
        return;
    }
    // With the defaults the cap is 8 / 120, about 0.067 s; a frame of 0.5 s advances by that much
    // and the rest is dropped.
    dt = std::min(dt, static_cast<float>(maxSubSteps_) * maxSubStep_);
    // The small allowance keeps 1/60 s at two sub-steps despite rounding.
    const int count = std::clamp(static_cast<int>(std::ceil(dt / maxSubStep_ - 1e-3f)), 1, maxSubSteps_);
    // For example, 0.02 s is 2.4 sub-steps of 1/120 s, which rounds up to 3 of about 0.0067 s
    // each.
    const float subStep = dt / static_cast<float>(count);
    syncBeforeStep();
    for (int i = 0; i < count; ++i) {
        locked_ = true;
        world_->Step(subStep, velocityIterations_, positionIterations_);
        locked_ = false;
        // Flushed inside the loop, so the next sub-step already sees the changes.
        flushPending();
    }
    syncAfterStep();
}

void PhysicsWorld::flushPending() {
    while (!pending_.empty()) {
        std::vector<std::function<void()>> batch;
        // Swapped out first, so that a call which queues another does not grow the vector being
        // walked; the outer loop picks up the new one.
        batch.swap(pending_);
        for (auto& fn : batch) {
            fn();
        }
    }
}

std::vector<RefPtr<PhysicsBody>> PhysicsWorld::takeSnapshot() {
    std::vector<RefPtr<PhysicsBody>> bodies = std::move(spareSnapshot_);
    bodies.assign(bodies_.begin(), bodies_.end());
    return bodies;
}

void PhysicsWorld::giveBack(std::vector<RefPtr<PhysicsBody>>&& bodies) {
    // Clearing drops the references, so a removed body is not kept alive until the next step,
    // while the capacity stays for reuse.
    bodies.clear();
    spareSnapshot_ = std::move(bodies);
}

void PhysicsWorld::syncBeforeStep() {
    std::vector<RefPtr<PhysicsBody>> bodies = takeSnapshot();
    for (auto& body : bodies) {
        if (body->nodeGone()) {
            // The snapshot's reference keeps the body alive for detach() after the world has
            // dropped its own.
            removeBody(body.get());
            body->detach();
        } else {
            body->syncFromNode();
        }
    }
    giveBack(std::move(bodies));
}

void PhysicsWorld::syncAfterStep() {
    std::vector<RefPtr<PhysicsBody>> bodies = takeSnapshot();
    for (auto& body : bodies) {
        body->syncToNode();
    }
    giveBack(std::move(bodies));
}

bool PhysicsWorld::isLive(const PhysicsBody& body) const {
    return !body.removalPending_ && !body.nodeGone();
}

bool PhysicsWorld::shouldCollide(const PhysicsShape& a, const PhysicsShape& b) const {
    // Pairs that only report must pass too, since Box2D creates no contact for a refused pair and
    // beginContact() would never hear of it. preSolve() then lets them through each other.
    return PhysicsShape::collides(a, b) || PhysicsShape::reports(a, b);
}

void PhysicsWorld::beginContact(b2Contact* contact) {
    PhysicsShape& a = shapeOf(contact->GetFixtureA());
    PhysicsShape& b = shapeOf(contact->GetFixtureB());
    if (!PhysicsShape::reports(a, b)) {
        return;
    }
    // A body on its way out (removed, or its node cleaned up earlier in this step) reports nothing more.
    for (PhysicsBody* body : {a.getBody(), b.getBody()}) {
        if (!isLive(*body)) {
            if (!body->removalPending_) {
                // The world is locked here, so this marks the body and queues its removal; the
                // mark keeps later contacts from queueing it again.
                removeBody(body);
            }
            return;
        }
    }
    PhysicsContact info(&a, &b);
    bool collide = true;
    std::vector<RefPtr<EventListenerPhysicsContact>> snapshot = std::move(spareListeners_);
    snapshot.assign(listeners_.begin(), listeners_.end());
    for (const auto& listener : snapshot) {
        // An earlier listener in this same dispatch may have removed this one or cleared its
        // callback.
        if (listener->world_ != this || !listener->onContactBegin) {
            continue;
        }
        // Stays true if the callback ends without an answer. One refusal is enough to part the
        // pair, but the remaining listeners are still called.
        bool answer = true;
        guardedCall([&] { answer = listener->onContactBegin(info); });
        collide = collide && answer;
    }
    snapshot.clear();
    spareListeners_ = std::move(snapshot);
    if (!collide) {
        refused_.insert(contact);
    }
}

void PhysicsWorld::endContact(b2Contact* contact) {
    // Box2D can reuse the memory of an ended contact, so an address left here could make an
    // unrelated later contact pass through.
    refused_.erase(contact);
}

void PhysicsWorld::preSolve(b2Contact* contact) {
    const PhysicsShape& a = shapeOf(contact->GetFixtureA());
    const PhysicsShape& b = shapeOf(contact->GetFixtureB());
    if (!PhysicsShape::collides(a, b) || refused_.count(contact) != 0) {
        // Reported pairs that do not collide pass through each other; Box2D re-enables every step.
        contact->SetEnabled(false);
        return;
    }
    // Replaces Box2D's own mixing, on every solve, so a changed material also affects contacts
    // already touching. Two restitutions of 0.5 give 0.25.
    contact->SetRestitution(a.getRestitution() * b.getRestitution());
    contact->SetFriction(a.getFriction() * b.getFriction());
}

namespace {

// Worlds that are bound to a node, in order of binding.
std::vector<PhysicsWorld*>& boundWorlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

}  // namespace

void PhysicsWorld::bindNode(Node* root) {
    auto& worlds = boundWorlds();
    // Removing first keeps a world from being listed twice and moves a rebound one to the end. The
    // destructor binds null, so the list never keeps a dead world.
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    boundNode_ = WeakRef<Node>(root);
    if (root != nullptr) {
        worlds.push_back(this);
    }
}

PhysicsWorld* PhysicsWorld::findFor(const Node* node) {
    // The nearest ancestor wins over the order of binding, which only decides between worlds bound
    // to the same node.
    for (const Node* at = node; at != nullptr; at = at->getParent()) {
        for (PhysicsWorld* world : boundWorlds()) {
            if (world->boundNode_.get() == at) {
                return world;
            }
        }
    }
    return nullptr;
}

}  // namespace platform

#pragma once
// A rigid body of the physics world, in pixels: its shapes, dynamic or static, masks and tag, pose,
// velocity, impulses, damping and mass. A body may carry a node: attach(node) makes the node follow the
// body after each step, and a node moved by code carries its body along before the next one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/physics/PhysicsShape.h"
#include "platform/scene/Node.h"

class b2Body;
class b2World;
struct b2MassData;

namespace platform {

class PhysicsWorld;

// Bodies come and go with every shot: their memory is kept in the block pool.
class PhysicsBody : public Ref, public PooledMemory {
  public:
    // A body without shapes, and bodies of one shape. createPolygon returns null (and logs) unless the
    // points make a convex polygon of 3 to 8 corners.
    static RefPtr<PhysicsBody> create();
    static RefPtr<PhysicsBody> createCircle(float radius, const PhysicsMaterial& material = {},
                                            Vec2 offset = {});
    static RefPtr<PhysicsBody> createBox(Size size, const PhysicsMaterial& material = {}, Vec2 offset = {});
    static RefPtr<PhysicsBody> createPolygon(const std::vector<Vec2>& points,
                                             const PhysicsMaterial& material = {}, Vec2 offset = {});
    ~PhysicsBody() override;

    // More shapes; each takes the body's current masks. addPolygon returns null for bad points.
    PhysicsShape* addCircle(float radius, const PhysicsMaterial& material = {}, Vec2 offset = {});
    PhysicsShape* addBox(Size size, const PhysicsMaterial& material = {}, Vec2 offset = {});
    PhysicsShape* addPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                             Vec2 offset = {});
    // From the block pool, as the body is: a body made in play takes a list another body let go.
    using ShapeList = std::vector<RefPtr<PhysicsShape>, BlockPoolAllocator<RefPtr<PhysicsShape>>>;
    const ShapeList& getShapes() const { return shapes_; }
    // The first shape with the tag, or null.
    PhysicsShape* getShape(int tag) const;

    // The node that follows the body (one at a time; null detaches). Attaching moves the body to the
    // node's place. The body holds the node weakly; the node's death or removal with clean-up takes the
    // body out of its world before the next step.
    void attach(Node* node);
    void detach() { attach(nullptr); }
    Node* getNode() const { return node_.get(); }

    PhysicsWorld* getWorld() const { return world_; }
    void removeFromWorld();

    // Dynamic bodies move; static ones stand where they are put and ignore velocities and impulses.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }
    // A disabled body stays in its world but neither moves nor touches anything; its node may move it.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setGravityEnable(bool enabled);
    bool isGravityEnabled() const { return gravity_; }
    // Off: the body keeps its rotation whatever hits it.
    void setRotationEnable(bool enabled);
    bool isRotationEnabled() const { return rotation_; }

    // Written into every shape; shapes added later take them too.
    void setCategoryBitmask(std::uint32_t bits);
    void setCollisionBitmask(std::uint32_t bits);
    void setContactTestBitmask(std::uint32_t bits);
    std::uint32_t getCategoryBitmask() const { return category_; }
    std::uint32_t getCollisionBitmask() const { return collision_; }
    std::uint32_t getContactTestBitmask() const { return contactTest_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // World pixels. Rotation in degrees clockwise, as nodes have it. Moving the body moves its node.
    Vec2 getPosition() const;
    void setPosition(Vec2 position);
    float getRotation() const;
    void setRotation(float degrees);

    // Pixels per second; angular velocity in radians per second, counter-clockwise positive.
    Vec2 getVelocity() const;
    void setVelocity(Vec2 velocity);
    float getAngularVelocity() const;
    void setAngularVelocity(float radiansPerSecond);
    // An impulse (mass × pixels per second) at the body's origin, or at an offset from it; both are in
    // world orientation. An offset impulse also turns the body (offset × impulse).
    void applyImpulse(Vec2 impulse) { applyImpulse(impulse, {}); }
    void applyImpulse(Vec2 impulse, Vec2 offset);
    // Per-second damping: velocity shrinks by 1 / (1 + dt × damping) each step.
    void setLinearDamping(float damping);
    float getLinearDamping() const { return linearDamping_; }
    void setAngularDamping(float damping);
    float getAngularDamping() const { return angularDamping_; }

    // Mass comes from the shapes' densities until set; setting it keeps the shapes' distribution, so the
    // moment scales with it. The moment (mass × square pixels, about the centre of mass) may be set too.
    // A value of 0 or less goes back to the shapes.
    float getMass() const;
    void setMass(float mass);
    float getMoment() const;
    void setMoment(float moment);

  private:
    friend class PhysicsShape;
    friend class PhysicsWorld;
    friend class PhysicsJointPin;
    struct MarkerToken;
    struct MassInfo {
        float mass = 0;
        Vec2 centre;  // pixels, body frame
        float moment = 0;
    };

    PhysicsBody() = default;
    PhysicsShape* adopt(RefPtr<PhysicsShape> shape);
    // Queues fn on the world while it steps; returns true if queued. The callable becomes a std::function
    // only then, so a change made outside the step allocates nothing.
    template <typename F>
    bool deferWhileLocked(F&& fn) {
        if (!worldLocked()) {
            return false;
        }
        deferOnWorld(std::function<void()>(std::forward<F>(fn)));
        return true;
    }
    bool worldLocked() const;
    void deferOnWorld(std::function<void()> fn);
    // Sets one of the body's masks and the same mask on each of its shapes (deferred while the world steps).
    void setMask(std::uint32_t PhysicsBody::*field, void (PhysicsShape::*setShape)(std::uint32_t),
                 std::uint32_t bits);
    float angleRadians() const;
    MassInfo computeMass() const;
    MassInfo shapeMass(bool unitDensity) const;
    void refreshMass();
    void createFixture(PhysicsShape& shape);

    // World side.
    void createInWorld(b2World& world);
    void destroyInWorld(b2World& world);
    void armMarker(Node* node);
    void disarmMarker();
    // The node died or was removed with clean-up.
    bool nodeGone() const;
    // Before a step: a node moved since the last sync moves the body.
    void syncFromNode();
    // After a step: the node takes the body's pose.
    void syncToNode();
    void recordNodePose();

    PhysicsWorld* world_ = nullptr;
    b2Body* b2body_ = nullptr;
    bool addPending_ = false;
    bool removalPending_ = false;
    ShapeList shapes_;

    WeakRef<Node> node_;
    bool hasNode_ = false;
    ScheduleId marker_ = 0;
    unsigned markerGeneration_ = 0;
    bool markerLost_ = false;
    bool synced_ = false;
    Vec2 syncedPosition_;
    float syncedAngle_ = 0;

    // The pose and motion while out of a world (radians counter-clockwise inside).
    Vec2 position_;
    float angle_ = 0;
    Vec2 velocity_;
    float angularVelocity_ = 0;

    bool dynamic_ = true;
    bool enabled_ = true;
    bool gravity_ = true;
    bool rotation_ = true;
    float linearDamping_ = 0;
    float angularDamping_ = 0;
    float mass_ = 0;
    float moment_ = 0;
    std::uint32_t category_ = kPhysicsAllBits;
    std::uint32_t collision_ = kPhysicsAllBits;
    std::uint32_t contactTest_ = 0;
    int tag_ = 0;
};

}  // namespace platform

#pragma once
// One shape of a physics body: a circle, a box or a convex polygon, in pixels relative to the body's
// origin, with its material, its three masks and a tag. The contact callback reports shapes, so the
// masks and the tag live here; the body's setters write them into every shape at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

class b2CircleShape;
class b2Fixture;
class b2PolygonShape;
class b2Shape;

namespace platform {

class PhysicsBody;

// Density is mass per square pixel. Where two shapes touch, their restitutions are multiplied, and so
// are their frictions: a shape with 0 makes every contact it has dead or slippery.
struct PhysicsMaterial {
    float density = 1.0f;
    float restitution = 0.5f;
    float friction = 0.5f;
};

inline constexpr std::uint32_t kPhysicsAllBits = 0xFFFFFFFFu;

enum class PhysicsShapeType { Circle, Box, Polygon };

// Shapes come and go with their bodies: their memory is kept in the block pool.
class PhysicsShape : public Ref, public PooledMemory {
  public:
    ~PhysicsShape() override;

    PhysicsShapeType getType() const { return type_; }
    // The owning body; null once the body is gone.
    PhysicsBody* getBody() const { return body_; }
    // Circle radius (0 for the others).
    float getRadius() const { return radius_; }
    // Centre of a circle or box, or the offset given to a polygon, relative to the body's origin.
    Vec2 getOffset() const { return offset_; }
    // Corners of a box or polygon relative to the body's origin (empty for a circle).
    const std::vector<Vec2>& getPoints() const { return points_; }
    // Square pixels.
    float getArea() const;

    const PhysicsMaterial& getMaterial() const { return material_; }
    float getDensity() const { return material_.density; }
    float getRestitution() const { return material_.restitution; }
    float getFriction() const { return material_.friction; }
    void setDensity(float density);
    void setRestitution(float restitution);
    void setFriction(float friction);

    // Two shapes collide when each one's category meets the other's collision mask. A contact is
    // reported when either one's category meets the other's contact-test mask, colliding or not.
    std::uint32_t getCategoryBitmask() const { return category_; }
    std::uint32_t getCollisionBitmask() const { return collision_; }
    std::uint32_t getContactTestBitmask() const { return contactTest_; }
    void setCategoryBitmask(std::uint32_t bits);
    void setCollisionBitmask(std::uint32_t bits);
    void setContactTestBitmask(std::uint32_t bits);

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The mask rules above, for a pair of shapes.
    static bool collides(const PhysicsShape& a, const PhysicsShape& b);
    static bool reports(const PhysicsShape& a, const PhysicsShape& b);

  private:
    friend class PhysicsBody;

    PhysicsShape(PhysicsShapeType type, const PhysicsMaterial& material);
    // The Box2D shape in metres, made in `circle` or `polygon` (the caller's room, so a body's fixtures and
    // mass allocate nothing for it; Box2D copies what it keeps).
    const b2Shape& box2dShape(b2CircleShape& circle, b2PolygonShape& polygon) const;
    void refilter();

    PhysicsShapeType type_;
    PhysicsMaterial material_;
    float radius_ = 0;
    Vec2 offset_;
    std::vector<Vec2> points_;
    std::uint32_t category_ = kPhysicsAllBits;
    std::uint32_t collision_ = kPhysicsAllBits;
    std::uint32_t contactTest_ = 0;
    int tag_ = 0;
    PhysicsBody* body_ = nullptr;
    b2Fixture* fixture_ = nullptr;
};

}  // namespace platform

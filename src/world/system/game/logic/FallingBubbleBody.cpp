/*
 * Builds the circle body and gives it the mass, tag and bit masks of a falling ball; when the
 * circle cannot be created, the null pointer goes back to the caller before any setter runs.
 */
#include "world/system/game/logic/FallingBubbleBody.h"

#include <cstdint>

#include "config/constName.h"

platform::RefPtr<platform::PhysicsBody> FallingBubbleBody::create(float radius) {
    auto body = platform::PhysicsBody::createCircle(radius, {1.0f, kRestitution, kFriction});
    if (!body) {
        return body;
    }
    body->setDynamic(true);
    body->setGravityEnable(true);
    // Set outright, so the mass does not vary with the radius.
    body->setMass(kMass);
    body->setTag(g_physics_tag_drop_bubble);
    body->setCategoryBitmask(static_cast<std::uint32_t>(g_bitmask_drop_bubble.cat));
    body->setCollisionBitmask(static_cast<std::uint32_t>(g_bitmask_drop_bubble.col));
    body->setContactTestBitmask(static_cast<std::uint32_t>(g_bitmask_drop_bubble.con));
    return body;
}

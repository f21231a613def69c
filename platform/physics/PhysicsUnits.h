#pragma once
// Conversions between the pixels of the physics API and Box2D's metres. Included only by the physics
// sources; the rest of the engine and the game see pixels alone.
#include <box2d/box2d.h>

#include "platform/base/Geometry.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::physics_units {

inline constexpr float kScale = kPhysicsPixelsPerMetre;

inline b2Vec2 toMetres(Vec2 p) {
    return {p.x / kScale, p.y / kScale};
}
inline float toMetres(float length) {
    return length / kScale;
}
inline Vec2 toPixels(b2Vec2 p) {
    return {p.x * kScale, p.y * kScale};
}
inline float toPixels(float length) {
    return length * kScale;
}
// Mass stays the same number on both sides, so a density per square pixel becomes one per square metre.
inline float densityToBox2d(float perSquarePixel) {
    return perSquarePixel * kScale * kScale;
}

}  // namespace platform::physics_units

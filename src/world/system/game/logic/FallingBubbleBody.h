#pragma once
// The physics body of a falling ball (a board bubble that lost its hold, or a leaf-bumper copy): a
// dynamic circle with gravity, the falling-ball tag and bit masks, by which the walls, pots, ground and
// leaf bumpers recognise it. Mass, restitution and friction are chosen here, once for every falling ball.
#include "platform/base/Ref.h"
#include "platform/physics/PhysicsBody.h"

class FallingBubbleBody {
  public:
    // Restitution and friction as a dropped bullet has them, so both kinds of ball bounce alike.
    static constexpr float kRestitution = 0.9f;
    static constexpr float kFriction = 0.05f;
    // The mass that turns the fall's random push (millions of units) into a few hundred pixels per second.
    static constexpr float kMass = 40000;

    static platform::RefPtr<platform::PhysicsBody> create(float radius);
};

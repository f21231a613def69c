/*
 * Checks what a body works out from its shapes: which outlines it accepts, its area, mass and
 * moment, and its masks, and that its motion outlasts a change of world. Most tests run a table of
 * cases, with SCOPED_TRACE naming the failing row where the table has names. Bodies are mostly
 * tested without a world; where one is added, the same values must read back, since joining a
 * world must not alter them.
 */
#include "platform/physics/PhysicsBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

// Places the corners on a circle, counter-clockwise from the x axis. The stride is how many places
// each corner jumps: five corners with stride 2 stand at 0°, 144°, 288°, 72° and 216°, which draws
// a star that crosses itself.
std::vector<Vec2> regular(int corners, float radius, int stride = 1) {
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i) {
        points.push_back(
            Vec2::forAngle(2 * kPi * static_cast<float>(i * stride) / static_cast<float>(corners)) * radius);
    }
    return points;
}

TEST(PhysicsBodyTest, PolygonsMustBeConvexWithThreeToEightCorners) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        bool accepted;
    };
    // Both windings are accepted, and so is a corner in the middle of a straight edge. The star
    // turns the same way at each corner, by 144°, so a test of turn directions alone would pass
    // it; its turns add up to 720° where a convex outline has 360°.
    const Case cases[] = {
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, true},
        {"clockwise triangle", {{0, 0}, {0, 10}, {10, 0}}, true},
        {"pot wall", {{-19.5f, 120}, {19.5f, 110}, {19.5f, -120}, {-19.5f, -120}}, true},
        {"square with a corner on an edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {"octagon", regular(8, 20), true},
        {"two points", {{0, 0}, {10, 0}}, false},
        {"all on a line", {{0, 0}, {5, 0}, {10, 0}}, false},
        {"nine corners", regular(9, 20), false},
        {"arrow", {{0, 0}, {10, 5}, {0, 10}, {3, 5}}, false},
        {"star", regular(5, 20, 2), false},
        {"corner twice", {{0, 0}, {10, 0}, {10, 0}, {0, 10}}, false},
    };
    std::vector<std::string> errors;
    // The sink writes into a local vector through a reference, so the previous sink has to be back
    // in place before this test returns.
    auto previous = setLogSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) {
            errors.emplace_back(text);
        }
    });
    for (const Case& c : cases) {
        errors.clear();
        auto body = PhysicsBody::createPolygon(c.points);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(body != nullptr, c.accepted);
        // A refused outline gives a null body and exactly one error; an accepted one logs none.
        EXPECT_EQ(errors.size(), c.accepted ? 0u : 1u);
    }
    errors.clear();
    EXPECT_FALSE(PhysicsBody::createCircle(0));
    EXPECT_FALSE(PhysicsBody::createBox({0, 10}));
    EXPECT_EQ(errors.size(), 2u);
    setLogSink(previous);
}

TEST(PhysicsBodyTest, ShapesKeepTheirGeometryInPixels) {
    auto body = PhysicsBody::createBox({40, 20}, {}, {5, 5});
    PhysicsShape* box = body->getShapes()[0].get();
    EXPECT_EQ(box->getType(), PhysicsShapeType::Box);
    EXPECT_EQ(box->getBody(), body.get());
    // The offset is built into the corners: x runs over 5 ± 20 and y over 5 ± 10,
    // counter-clockwise from the lower left.
    EXPECT_EQ(box->getPoints(), (std::vector<Vec2>{{-15, -5}, {25, -5}, {25, 15}, {-15, 15}}));
    EXPECT_FLOAT_EQ(box->getArea(), 800);
    PhysicsShape* circle = body->addCircle(10, {}, {0, 30});
    EXPECT_EQ(circle->getType(), PhysicsShapeType::Circle);
    EXPECT_EQ(circle->getOffset(), Vec2(0, 30));
    EXPECT_NEAR(circle->getArea(), 100 * kPi, 1e-3f);
    EXPECT_EQ(body->getShapes().size(), 2u);
}

TEST(PhysicsBodyTest, MassAndMomentComeFromShapesUntilSet) {
    const float circle = 400 * kPi;  // radius 20, density 1
    const float small = 100 * kPi;   // radius 10, density 1
    struct Case {
        const char* name;
        std::function<RefPtr<PhysicsBody>()> make;
        float mass, moment;
    };
    // Moments are taken about the centre of gravity, so a single circle moved 30 px aside gains
    // nothing from its offset. Two circles at ±30 have their common centre between them, and each
    // adds its mass times 30² to its own m r² / 2. A set mass rescales the moment, a set moment
    // leaves the mass alone, and setting the mass to 0 goes back to the value from the shapes.
    const Case cases[] = {
        {"circle", [] { return PhysicsBody::createCircle(20); }, circle, circle * 400 / 2},
        {"lighter circle off centre",
         [] {
             return PhysicsBody::createCircle(20, {0.5f, 0, 0}, {30, 0});
         },
         circle / 2, circle / 2 * 400 / 2},
        {"box",
         [] {
             return PhysicsBody::createBox({40, 20});
         },
         800, 800.0f * (1600 + 400) / 12},
        {"two circles apart",
         [] {
             auto b = PhysicsBody::createCircle(10, {}, {-30, 0});
             b->addCircle(10, {}, {30, 0});
             return b;
         },
         2 * small, 2 * (small * 100 / 2 + small * 900)},
        {"mass set",
         [] {
             auto b = PhysicsBody::createCircle(20);
             b->setMass(10);
             return b;
         },
         10, 10.0f * 400 / 2},
        {"mass set on a shape without density",
         [] {
             auto b = PhysicsBody::createCircle(20, {0, 0, 0});
             b->setMass(5);
             return b;
         },
         5, 5.0f * 400 / 2},
        {"moment set",
         [] {
             auto b = PhysicsBody::createBox({40, 20});
             b->setMoment(123);
             return b;
         },
         800, 123},
        {"mass set and cleared",
         [] {
             auto b = PhysicsBody::createBox({40, 20});
             b->setMass(3);
             b->setMass(0);
             return b;
         },
         800, 800.0f * (1600 + 400) / 12},
    };
    for (const Case& c : cases) {
        RefPtr<PhysicsBody> body = c.make();
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(body->getMass(), c.mass, c.mass * 1e-4f);
        EXPECT_NEAR(body->getMoment(), c.moment, c.moment * 1e-4f);
        // Joining a world must keep the computed and the set values alike.
        PhysicsWorld world;
        world.addBody(body);
        EXPECT_NEAR(body->getMass(), c.mass, c.mass * 1e-4f);
        EXPECT_NEAR(body->getMoment(), c.moment, c.moment * 1e-4f);
    }
}

TEST(PhysicsBodyTest, DensityChangeInTheWorldChangesHowAnImpulseMovesTheBody) {
    PhysicsWorld world;
    auto body = PhysicsBody::createBox({10, 10});
    world.addBody(body);
    body->getShapes()[0]->setDensity(2);
    EXPECT_FLOAT_EQ(body->getMass(), 200);
    // The area of 100 at density 2 gives mass 200, so an impulse of 400 adds 2 px/s. With the old
    // mass it would add 4.
    body->applyImpulse({400, 0});
    EXPECT_NEAR(body->getVelocity().x, 2, 1e-4f);
}

// A mask set on the body goes to the shapes it has and is handed to shapes added later. The other
// way nothing flows: a mask set on one shape changes neither its siblings nor the value the body
// returns.
TEST(PhysicsBodyTest, BodyMasksReachEveryShapeAndLaterOnes) {
    auto body = PhysicsBody::createCircle(10);
    body->setCategoryBitmask(4);
    body->setCollisionBitmask(6);
    body->setContactTestBitmask(2);
    PhysicsShape* later = body->addBox({10, 10});
    for (const auto& shape : body->getShapes()) {
        EXPECT_EQ(shape->getCategoryBitmask(), 4u);
        EXPECT_EQ(shape->getCollisionBitmask(), 6u);
        EXPECT_EQ(shape->getContactTestBitmask(), 2u);
    }
    later->setCategoryBitmask(8);
    EXPECT_EQ(body->getShapes()[0]->getCategoryBitmask(), 4u);
    EXPECT_EQ(body->getCategoryBitmask(), 4u);
}

TEST(PhysicsBodyTest, MaskRulesForAPair) {
    struct Case {
        std::uint32_t catA, colA, conA, catB, colB, conB;
        bool collides, reports;
    };
    // Colliding needs both sides to agree: in the first row 2 & 2 and 1 & 1 are both non-zero, in
    // the second B's collision mask is 0 and the pair passes through. Reporting needs just one
    // side, as rows three and four show, and does not depend on colliding. Swapping the shapes
    // must not change either answer.
    const Case cases[] = {
        {1, 2, 0, 2, 1, 0, true, false}, {1, 2, 0, 2, 0, 0, false, false}, {1, 0, 2, 2, 0, 0, false, true},
        {1, 0, 0, 2, 0, 1, false, true}, {1, 0, 4, 2, 0, 8, false, false},
    };
    for (const Case& c : cases) {
        auto a = PhysicsBody::createCircle(1);
        auto b = PhysicsBody::createCircle(1);
        a->setCategoryBitmask(c.catA);
        a->setCollisionBitmask(c.colA);
        a->setContactTestBitmask(c.conA);
        b->setCategoryBitmask(c.catB);
        b->setCollisionBitmask(c.colB);
        b->setContactTestBitmask(c.conB);
        const PhysicsShape& sa = *a->getShapes()[0];
        const PhysicsShape& sb = *b->getShapes()[0];
        EXPECT_EQ(PhysicsShape::collides(sa, sb), c.collides);
        EXPECT_EQ(PhysicsShape::collides(sb, sa), c.collides);
        EXPECT_EQ(PhysicsShape::reports(sa, sb), c.reports);
        EXPECT_EQ(PhysicsShape::reports(sb, sa), c.reports);
    }
}

TEST(PhysicsBodyTest, StateSurvivesLeavingAndRejoiningAWorld) {
    PhysicsWorld first({0, 0}), second({0, 0});
    auto body = PhysicsBody::createCircle(10);
    first.addBody(body);
    body->setVelocity({60, 0});
    body->setAngularVelocity(2);
    first.step(1.0f / 60);
    const Vec2 where = body->getPosition();
    // Adding the body to a second world takes it out of the first without a call to removeBody, so
    // it never counts in both.
    second.addBody(body);
    EXPECT_EQ(body->getWorld(), &second);
    EXPECT_EQ(first.getBodyCount(), 0u);
    EXPECT_NEAR(body->getPosition().x, where.x, 1e-4f);
    EXPECT_NEAR(body->getVelocity().x, 60, 1e-4f);
    EXPECT_NEAR(body->getAngularVelocity(), 2, 1e-5f);
    second.removeBody(body.get());
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_NEAR(body->getVelocity().x, 60, 1e-4f);
}

}  // namespace
}  // namespace platform

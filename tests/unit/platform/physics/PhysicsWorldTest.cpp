/*
 * Runs whole simulations and compares them with results worked out by hand: falling, masks,
 * bouncing, impulses, damping, joints and the cutting of long frames. Contacts reach listeners in
 * the middle of a step, while the world is locked, so changes made there wait until the step ends;
 * several tests fix what a callback sees meanwhile and what holds afterwards. Tests with a table
 * build a world for each case, so that no motion carries over. The last test plays a crowded scene
 * twice and expects the same outcome.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/ErrorGuard.h"
#include "platform/scene/Node.h"
#include "unit/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using PhysicsWorldTest = PhysicsFixture;

TEST_F(PhysicsWorldTest, FallingCircleLandsOnStaticBox) {
    addGround();
    auto ball = addBall({0, 300});
    // Half a second of free fall in 60 sub-steps of 1/120 s (semi-implicit Euler).
    run(30);
    // With the velocity updated before the position, n sub-steps cover g h² n (n + 1) / 2. For n =
    // 60 that is about 127 px, 2 px more than the 125 of the exact formula and well outside the
    // tolerance.
    const float h = 1.0f / 120;
    EXPECT_NEAR(ball->getPosition().y, 300 + kGravity * h * h * 60 * 61 / 2, 0.5f);
    EXPECT_NEAR(ball->getVelocity().y, kGravity * 0.5f, 0.5f);
    run(150);
    // The ground's top is at y 0, so a resting ball has its centre one radius above it.
    EXPECT_NEAR(ball->getPosition().y, kBallRadius, 1.0f);
    EXPECT_NEAR(ball->getPosition().x, 0, 0.01f);
    EXPECT_NEAR(ball->getVelocity().y, 0, 1.0f);
}

// One row of masks for the ball and the ground, with the expected outcome; reports counts calls of
// onContactBegin over the whole run.
struct MaskCase {
    const char* name;
    std::uint32_t ballCategory, ballCollision, ballContactTest;
    std::uint32_t groundCategory, groundCollision, groundContactTest;
    bool collides;
    int reports;
};

// GoogleTest finds this overload by the namespace of MaskCase, so it has to stay beside the
// struct. Failures then show the name of the case in place of its bytes.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsMaskTest : public PhysicsFixture, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PhysicsMaskTest, CollisionAndReportFollowTheMasks) {
    const MaskCase& c = GetParam();
    auto ground = addGround();
    ground->setCategoryBitmask(c.groundCategory);
    ground->setCollisionBitmask(c.groundCollision);
    ground->setContactTestBitmask(c.groundContactTest);
    auto ball = addBall({0, 100});
    ball->setCategoryBitmask(c.ballCategory);
    ball->setCollisionBitmask(c.ballCollision);
    ball->setContactTestBitmask(c.ballContactTest);
    int reports = 0;
    // Returning true leaves the decision to the masks, since a false would let the ball through by
    // itself.
    listen([&](PhysicsContact&) {
        ++reports;
        return true;
    });
    run(120);
    if (c.collides) {
        EXPECT_NEAR(ball->getPosition().y, kBallRadius, 1.0f);
    } else {
        // Two seconds of free fall end near y -1900, so the limit is far from both outcomes.
        EXPECT_LT(ball->getPosition().y, -500);
    }
    EXPECT_EQ(reports, c.reports);
}

// The last argument makes each name part of the test's name, so names must be unique and free of
// spaces. In ReportWithoutColliding the ball's contact mask 2 meets the ground's category 2, which
// gives one report, while its collision mask 0 lets it fall through.
INSTANTIATE_TEST_SUITE_P(
    Masks, PhysicsMaskTest,
    ::testing::Values(MaskCase{"CollideAndReport", 1, 2, 2, 2, 1, 0, true, 1},
                      MaskCase{"ReportSeenFromTheOtherSide", 1, 2, 0, 2, 1, 1, true, 1},
                      MaskCase{"CollideSilently", 1, 2, 0, 2, 1, 0, true, 0},
                      MaskCase{"ReportWithoutColliding", 1, 0, 2, 2, 1, 0, false, 1},
                      MaskCase{"OneSidedCollisionMaskIsNotEnough", 1, 2, 0, 2, 0, 0, false, 0},
                      MaskCase{"Neither", 1, 0, 0, 2, 0, 0, false, 0}),
    [](const ::testing::TestParamInfo<MaskCase>& p) { return std::string(p.param.name); });

TEST_F(PhysicsWorldTest, ShapeMasksDecidePerShape) {
    // One body, two shapes side by side: only the left one stops the ball.
    auto floor = PhysicsBody::create();
    floor->setDynamic(false);
    floor->addBox({200, 100}, {}, {-150, -50});
    // Each box is 200 px wide and centred under one of the balls, 100 px from the other box, so
    // neither ball can touch the wrong one. The mask is cleared on this shape alone, not on the
    // body.
    PhysicsShape* right = floor->addBox({200, 100}, {}, {150, -50});
    right->setCollisionBitmask(0);
    world.addBody(floor);
    auto left = addBall({-150, 100});
    auto through = addBall({150, 100});
    run(120);
    EXPECT_NEAR(left->getPosition().y, kBallRadius, 1.0f);
    EXPECT_LT(through->getPosition().y, -500);
}

TEST_F(PhysicsWorldTest, ListenersDecideWhetherAReportedPairCollides) {
    struct Case {
        std::vector<int> answers;  // 1 true, 0 false, -1 throws
        bool rests;
    };
    // One refusal is enough to let the ball through, whichever listener gives it. A listener that
    // throws counts as agreeing, so the ball rests, and its error goes to the uncaught error
    // handler without stopping the step.
    const Case cases[] = {{{1, 1}, true}, {{1, 0}, false}, {{0, 1}, false}, {{-1}, true}};
    for (const Case& c : cases) {
        PhysicsWorld w({0, kGravity});
        auto ground = makeGround(w);
        ground->setContactTestBitmask(kPhysicsAllBits);
        auto ball = makeBall(w, {0, 100});
        std::vector<int> calls(c.answers.size(), 0);
        std::vector<RefPtr<EventListenerPhysicsContact>> listeners;
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            auto l = EventListenerPhysicsContact::create();
            // Captures the counters and the case by reference and the index by value, as i has
            // changed by the time the callback runs.
            l->onContactBegin = [&calls, &c, i](PhysicsContact&) -> bool {
                ++calls[i];
                if (c.answers[i] < 0) {
                    throw std::runtime_error("listener failed");
                }
                return c.answers[i] == 1;
            };
            w.addContactListener(l);
            listeners.push_back(l);
        }
        std::string error;
        auto previous = setUncaughtErrorHandler([&](const std::string& m) { error = m; });
        for (int i = 0; i < 120; ++i) {
            w.step(kDt);
        }
        // The handler writes to a string that lives for one case, so it is replaced before that
        // string goes.
        setUncaughtErrorHandler(previous);
        SCOPED_TRACE(testing::PrintToString(c.answers));
        // A resting ball stands near y 20, and one that was let through is far below 0 after two
        // seconds.
        EXPECT_EQ(ball->getPosition().y > 0, c.rests);
        // Every listener hears the contact once, even after another refused it.
        EXPECT_EQ(calls, std::vector<int>(c.answers.size(), 1));
        EXPECT_EQ(!error.empty(), c.answers[0] < 0);
    }
}

// The first ball lands well before the second, which gives two separate dispatches. In the first
// one a listener removed before its turn is no longer called, and a listener added meanwhile has
// to wait for the next contact. That explains the counts 2, 0 and 1.
TEST_F(PhysicsWorldTest, ListenerAddedOrRemovedDuringADispatch) {
    auto ground = addGround();
    ground->setContactTestBitmask(kPhysicsAllBits);
    addBall({-100, 60});
    addBall({100, 200});
    int firstCalls = 0, secondCalls = 0, lateCalls = 0;
    // Declared ahead of the first callback, which refers to it, and filled before the world is
    // stepped, so it is set when the first contact comes.
    RefPtr<EventListenerPhysicsContact> second;
    RefPtr<EventListenerPhysicsContact> late = EventListenerPhysicsContact::create();
    late->onContactBegin = [&](PhysicsContact&) {
        ++lateCalls;
        return true;
    };
    listen([&](PhysicsContact&) {
        if (++firstCalls == 1) {
            world.removeContactListener(second.get());
            world.addContactListener(late);
        }
        return true;
    });
    second = listen([&](PhysicsContact&) {
        ++secondCalls;
        return true;
    });
    run(120);
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(lateCalls, 1);
}

// The rebound speed is the impact speed times both restitutions, and height grows with the square
// of speed. A ball of 0.5 on a ground of 1 leaves at half speed and rises to a quarter of the
// drop. With a 0 on either side the product is 0 and it stays down.
TEST_F(PhysicsWorldTest, RestitutionOfBothShapesIsMultiplied) {
    struct Case {
        float ball, ground, heightRatio, tolerance;
    };
    const Case cases[] = {
        {1, 1, 1.0f, 0.06f}, {0.5f, 1, 0.25f, 0.04f}, {1, 0.5f, 0.25f, 0.04f}, {1, 0, 0, 0.01f}};
    for (const Case& c : cases) {
        PhysicsWorld w({0, kGravity});
        makeGround(w, c.ground);
        const float drop = 200;
        auto ball = makeBall(w, {0, kBallRadius + drop}, c.ball);
        // Heights count from the first upward motion on; before that, the starting height of 200
        // px would be taken for the peak.
        bool falling = true;
        float peak = 0;
        for (int i = 0; i < 150; ++i) {
            w.step(kDt);
            const float vy = ball->getVelocity().y;
            if (falling && vy > 0) {
                falling = false;
            }
            if (!falling) {
                peak = std::max(peak, ball->getPosition().y - kBallRadius);
            }
        }
        SCOPED_TRACE(testing::Message() << c.ball << " on " << c.ground);
        EXPECT_NEAR(peak / drop, c.heightRatio, c.tolerance);
    }
}

TEST_F(PhysicsWorldTest, ImpulseAtAnOffsetSpins) {
    // A 20 px circle of mass 2: moment 0.5 * 2 * 20² = 400.
    struct Case {
        Vec2 impulse, offset;
        bool inWorld;
        Vec2 velocity;
        float spin;
    };
    // Velocity is the impulse over the mass, 100 / 2 = 50. Spin is (offset.x * impulse.y -
    // offset.y * impulse.x) / 400, so a push up at 20 px to the right gives 2000 / 400 = 5,
    // counter-clockwise, and on the left -5. The rows with inWorld false expect the same from a
    // body that has not joined a world yet.
    const Case cases[] = {
        {{0, 100}, {0, 0}, true, {0, 50}, 0},    {{0, 100}, {20, 0}, true, {0, 50}, 5},
        {{0, 100}, {-20, 0}, true, {0, 50}, -5}, {{100, 0}, {0, 20}, true, {50, 0}, -5},
        {{0, 100}, {20, 0}, false, {0, 50}, 5},  {{100, 0}, {0, -20}, false, {50, 0}, 5},
    };
    for (const Case& c : cases) {
        PhysicsWorld w({0, kGravity});
        auto ball = PhysicsBody::createCircle(kBallRadius);
        ball->setMass(2);
        // Without gravity the impulse is the sole source of motion, so one step moves the ball by
        // exactly velocity times kDt.
        ball->setGravityEnable(false);
        ball->setPosition({300, 300});
        if (c.inWorld) {
            w.addBody(ball);
        }
        ball->applyImpulse(c.impulse, c.offset);
        SCOPED_TRACE(testing::Message()
                     << "offset " << c.offset.x << "," << c.offset.y << " in world " << c.inWorld);
        EXPECT_NEAR(ball->getVelocity().x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(ball->getVelocity().y, c.velocity.y, 1e-3f);
        EXPECT_NEAR(ball->getAngularVelocity(), c.spin, 1e-4f);
        if (!c.inWorld) {
            w.addBody(ball);
        }
        // The motion carries into the world and on through the step.
        w.step(kDt);
        EXPECT_NEAR(ball->getAngularVelocity(), c.spin, 1e-4f);
        EXPECT_NEAR(ball->getPosition().x, 300 + c.velocity.x * kDt, 0.01f);
        EXPECT_NEAR(ball->getPosition().y, 300 + c.velocity.y * kDt, 0.01f);
    }
}

// A static body drops the velocity it is given and does not store it; otherwise it would shoot off
// once made dynamic.
TEST_F(PhysicsWorldTest, StaticBodiesIgnoreImpulsesAndVelocity) {
    auto ground = addGround();
    ground->applyImpulse({0, 1000});
    ground->setVelocity({50, 50});
    run(10);
    EXPECT_EQ(ground->getPosition(), Vec2(0, -50));
    EXPECT_EQ(ground->getVelocity(), Vec2(0, 0));
    // Made dynamic, it starts from rest, then falls.
    ground->setDynamic(true);
    EXPECT_EQ(ground->getVelocity(), Vec2(0, 0));
    run(10);
    // Ten steps of free fall cover about 14.6 px, from -50 to about -64.6.
    EXPECT_LT(ground->getPosition().y, -60);
}

TEST_F(PhysicsWorldTest, DampingSlowsLinearAndAngularMotion) {
    auto ball = addBall({0, 0});
    ball->setGravityEnable(false);
    ball->setVelocity({100, 0});
    ball->setAngularVelocity(2);
    ball->setLinearDamping(1);
    ball->setAngularDamping(2);
    run(60);
    // Each of 120 sub-steps scales by 1 / (1 + h c).
    EXPECT_NEAR(ball->getVelocity().x, 100 * std::pow(1 / (1 + 1.0f / 120), 120), 0.01f);
    EXPECT_NEAR(ball->getAngularVelocity(), 2 * std::pow(1 / (1 + 2.0f / 120), 120), 1e-4f);
}

TEST_F(PhysicsWorldTest, GravityOnOrOffPerBody) {
    auto floating = addBall({0, 0});
    floating->setGravityEnable(false);
    auto falling = addBall({100, 0});
    run(60);
    EXPECT_EQ(floating->getPosition(), Vec2(0, 0));
    EXPECT_LT(falling->getPosition().y, -400);
    // The ball has been still for a second; it must start to fall without any other push.
    floating->setGravityEnable(true);
    run(10);
    EXPECT_LT(floating->getPosition().y, -10);
}

TEST_F(PhysicsWorldTest, WorldGravityCanChange) {
    world.setGravity({500, 0});
    auto ball = addBall({0, 0});
    run(60);
    EXPECT_NEAR(ball->getPosition().y, 0, 1e-3f);
    // Half of 500 px/s² over one second is 250 px, a little more with sub-steps.
    EXPECT_GT(ball->getPosition().x, 200);
}

TEST_F(PhysicsWorldTest, DisabledBodiesNeitherMoveNorTouch) {
    auto ground = addGround();
    ground->setContactTestBitmask(kPhysicsAllBits);
    int reports = 0;
    listen([&](PhysicsContact&) {
        ++reports;
        return true;
    });
    auto ball = addBall({0, 100});
    ball->setEnabled(false);
    run(60);
    // A disabled body stays exactly where it was, even with gravity on.
    EXPECT_EQ(ball->getPosition(), Vec2(0, 100));

    ball->setEnabled(true);
    run(120);
    EXPECT_NEAR(ball->getPosition().y, kBallRadius, 1.0f);
    EXPECT_EQ(reports, 1);

    // A ball at rest falls as soon as what holds it is switched off, and nothing is reported.
    ground->setEnabled(false);
    run(60);
    EXPECT_LT(ball->getPosition().y, -300);
    EXPECT_EQ(reports, 1);

    // The ball has been falling for a second, so both its position and its speed are set back.
    // Landing on the ground again is a new contact, which brings the count to 2.
    ground->setEnabled(true);
    ball->setPosition({0, 100});
    ball->setVelocity({0, 0});
    run(120);
    EXPECT_NEAR(ball->getPosition().y, kBallRadius, 1.0f);
    EXPECT_EQ(reports, 2);
}

// With rotation off, the part of an impulse that would spin the ball is lost and a set angular
// velocity has no effect, while the straight part still moves it. Switching rotation back on makes
// the same offset push turn it again.
TEST_F(PhysicsWorldTest, FixedRotationIgnoresOffsetImpulses) {
    auto ball = addBall({0, 0});
    ball->setGravityEnable(false);
    ball->setRotationEnable(false);
    ball->applyImpulse({0, 1000}, {20, 0});
    ball->setAngularVelocity(3);
    run(30);
    EXPECT_EQ(ball->getAngularVelocity(), 0);
    EXPECT_EQ(ball->getRotation(), 0);
    EXPECT_GT(ball->getVelocity().y, 0);
    ball->setRotationEnable(true);
    ball->applyImpulse({0, 1000}, {20, 0});
    EXPECT_GT(ball->getAngularVelocity(), 0);
}

// The ball starts level with the anchor, 100 px away, and gravity swings it down like a pendulum.
// Its distance must stay within 1 px of 100 at each step, and the lowest point, close to -100,
// proves that it really swung.
TEST_F(PhysicsWorldTest, PinJointKeepsItsLength) {
    auto anchor = PhysicsBody::create();
    anchor->setDynamic(false);
    anchor->setPosition({0, 0});
    world.addBody(anchor);
    auto bob = addBall({100, 0});
    // The last argument is the pin's place in world coordinates, here the anchor's own position.
    auto pin = PhysicsJointPin::construct(anchor.get(), bob.get(), {0, 0});
    ASSERT_TRUE(pin);
    world.addJoint(pin);
    float lowest = 0;
    for (int i = 0; i < 120; ++i) {
        world.step(kDt);
        ASSERT_NEAR(bob->getPosition().length(), 100, 1.0f) << "step " << i;
        lowest = std::min(lowest, bob->getPosition().y);
    }
    EXPECT_LT(lowest, -95);

    // Leaving with one of its bodies takes the joint along.
    world.removeBody(anchor.get());
    EXPECT_EQ(world.getJointCount(), 0u);
    EXPECT_EQ(pin->getWorld(), nullptr);
    run(60);
    // Without the joint the ball leaves its circle of 100 px, so a greater distance shows that it
    // is truly free.
    EXPECT_GT(bob->getPosition().length(), 150);
}

TEST_F(PhysicsWorldTest, PinnedBoxTurnsAboutThePin) {
    // The board wheel: a heavy box pinned at its centre, touching nothing, turned by an offset push.
    auto anchor = PhysicsBody::create();
    anchor->setDynamic(false);
    anchor->setPosition({540, 1300});
    anchor->setCollisionBitmask(0);
    world.addBody(anchor);
    // The moment comes from the set mass: 10⁷ * (860² + 758.16²) / 12, about 1.1 * 10¹². The push
    // below has a lever of 300 px and gives about -0.085 rad/s.
    auto box = PhysicsBody::createBox({860, 758.16f}, {1, 0, 0});
    box->setPosition({540, 1300});
    box->setMass(10000000);
    // Gravity and collisions are off, so the turn comes from the push alone.
    box->setGravityEnable(false);
    box->setAngularDamping(1);
    box->setCollisionBitmask(0);
    world.addBody(box);
    world.addJoint(PhysicsJointPin::construct(anchor.get(), box.get(), {540, 1300}));
    // A push upwards on the left half turns it clockwise.
    box->applyImpulse({0, 120000.0f * 2600}, {-300, 0});
    EXPECT_LT(box->getAngularVelocity(), 0);
    run(60);
    // Rotation is in degrees and grows clockwise, against the sign of the angular velocity.
    // Damping slows the wheel to about 3° in this second.
    EXPECT_GT(box->getRotation(), 1);
    // The push alone would also send the box upwards at about 31 px/s; the pin has to hold its
    // centre.
    EXPECT_NEAR(box->getPosition().x, 540, 0.5f);
    EXPECT_NEAR(box->getPosition().y, 1300, 0.5f);
}

// Inside the callback the world still shows the state from before the changes: three bodies, the
// ball among them and the spawned one not, and no speed on the other ball. After the step the
// changes have taken effect in the order they were made.
TEST_F(PhysicsWorldTest, ChangesInsideTheCallbackWaitForTheEndOfTheStep) {
    auto ground = addGround();
    ground->setContactTestBitmask(kPhysicsAllBits);
    ground->setTag(1);
    auto node = Node::create();
    scene->addChild(node);
    auto ball = PhysicsBody::createCircle(kBallRadius);
    ball->setTag(2);
    ball->attach(node.get());
    node->setPosition({0, 60});
    world.addBody(ball);
    auto other = addBall({300, 300});
    other->setGravityEnable(false);

    RefPtr<PhysicsBody> spawned;
    int reports = 0;
    std::size_t countInside = 0;
    // Starts at a value the simulation does not produce here, so a callback that never ran cannot
    // pass for one that read zero.
    Vec2 otherVelocityInside{-1, -1};
    listen([&](PhysicsContact& contact) {
        ++reports;
        // The tag picks out the ball whether it comes as body A or as body B.
        PhysicsBody* hit = contact.getBodyA()->getTag() == 2 ? contact.getBodyA() : contact.getBodyB();
        world.removeBody(hit);
        // The same ball is now due to leave twice, once by the call above and once through its
        // node; it must go without trouble and be counted once.
        node->removeFromParent();
        spawned = PhysicsBody::createCircle(10);
        spawned->setGravityEnable(false);
        spawned->setPosition({-300, 300});
        world.addBody(spawned);
        // The mass has to be right even though the body is still waiting to join. An impulse of
        // mass times 40 then shows as a speed of 40 px/s after the step.
        spawned->applyImpulse({0, spawned->getMass() * 40});
        other->applyImpulse({other->getMass() * 30, 0});
        // The push was made before the switch-off, so the body keeps its 30 px/s, though it does
        // not move while disabled.
        other->setEnabled(false);
        countInside = world.getBodyCount();
        otherVelocityInside = other->getVelocity();
        EXPECT_TRUE(world.isLocked());
        return true;
    });
    run(60);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(countInside, 3u);
    EXPECT_EQ(otherVelocityInside, Vec2(0, 0));
    EXPECT_EQ(ball->getWorld(), nullptr);
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->getWorld(), &world);
    EXPECT_NEAR(spawned->getVelocity().y, 40, 1e-3f);
    EXPECT_GT(spawned->getPosition().y, 300);
    EXPECT_NEAR(other->getVelocity().x, 30, 1e-3f);
    EXPECT_FALSE(other->isEnabled());
    const auto bodies = world.getAllBodies();
    ASSERT_EQ(bodies.size(), 3u);
    // The list keeps the order in which bodies joined. The ball's place is closed up, and the
    // spawned body comes last.
    EXPECT_EQ(bodies[0], ground);
    EXPECT_EQ(bodies[1], other);
    EXPECT_EQ(bodies[2], spawned);
}

TEST_F(PhysicsWorldTest, ABodyRemovedInTheCallbackReportsNoFurtherContact) {
    // Two reporting grounds in the same place: both contacts begin in the same sub-step.
    for (int i = 0; i < 2; ++i) {
        addGround()->setContactTestBitmask(kPhysicsAllBits);
    }
    auto ball = addBall({0, 100});
    int reports = 0;
    listen([&](PhysicsContact& contact) {
        ++reports;
        // After this removal the ball's other contact, which began in the same sub-step, must be
        // dropped from the reports.
        world.removeBody(contact.getBodyA() == ball.get() ? contact.getBodyA() : contact.getBodyB());
        return true;
    });
    run(60);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(world.getBodyCount(), 2u);
}

TEST_F(PhysicsWorldTest, LookupsByTagAndNode) {
    auto ground = addGround();
    ground->setTag(7);
    // Tags of shapes are looked up within their body, apart from the tags of bodies in the world.
    ground->getShapes()[0]->setTag(70);
    auto node = Node::create();
    auto ball = addBall({0, 100});
    ball->attach(node.get());
    EXPECT_EQ(world.getBody(7), ground.get());
    EXPECT_EQ(world.getBody(8), nullptr);
    EXPECT_EQ(ground->getShape(70), ground->getShapes()[0].get());
    EXPECT_EQ(ground->getShape(71), nullptr);
    EXPECT_EQ(world.getBodyOf(node.get()), ball.get());
    // The scene has no body of its own, so the lookup by node gives null; unlike findFor, it does
    // not search other nodes.
    EXPECT_EQ(world.getBodyOf(scene.get()), nullptr);

    // The list is a snapshot: removing while walking it is safe.
    for (auto& body : world.getAllBodies()) {
        world.removeBody(body.get());
    }
    EXPECT_EQ(world.getBodyCount(), 0u);
    EXPECT_EQ(world.getBodyOf(node.get()), nullptr);
}

TEST_F(PhysicsWorldTest, LongFramesAreCutIntoEqualSubSteps) {
    struct Case {
        float dt;
        int smallSteps;  // of 1/120 s giving the same result
    };
    // A frame is cut into pieces of 1/120 s, but into no more than eight, so a frame of a full
    // second advances the world by 1/15 s and the rest of the time is dropped. An infinite frame
    // meets the same limit. Zero, negative and NaN frames leave the world as it was.
    const Case cases[] = {{1.0f / 60, 2}, {1.0f / 30, 4}, {1.0f, 8}, {INFINITY, 8},
                          {0, 0},         {-1, 0},        {NAN, 0}};
    for (const Case& c : cases) {
        PhysicsWorld a({0, kGravity}), b({0, kGravity});
        auto ballA = makeBall(a, {0, 0});
        auto ballB = makeBall(b, {0, 0});
        ballA->setVelocity({30, 0});
        ballB->setVelocity({30, 0});
        // One world takes the frame whole and the other in single sub-steps. Equal positions on
        // both axes show that the count and the length of the pieces agree.
        a.step(c.dt);
        for (int i = 0; i < c.smallSteps; ++i) {
            b.step(1.0f / 120);
        }
        SCOPED_TRACE(c.dt);
        EXPECT_NEAR(ballA->getPosition().y, ballB->getPosition().y, 1e-4f);
        EXPECT_NEAR(ballA->getPosition().x, ballB->getPosition().x, 1e-4f);
    }
}

// A small battle of its own: walls, pots, balls with random-looking pushes from the callback.
std::vector<Vec2> playScene() {
    // The world and its bodies are local to one call, so nothing is left over for the second run
    // to start from.
    PhysicsWorld w({0, -1800});
    for (float x : {-20.0f, 1100.0f}) {
        auto wall = PhysicsBody::createBox({40, 4000}, {1, 1, 0});
        wall->setDynamic(false);
        wall->setPosition({x, 1000});
        w.addBody(wall);
    }
    auto floor = PhysicsBody::createBox({1200, 100}, {1, 0, 0.5f});
    floor->setDynamic(false);
    floor->setPosition({540, -50});
    floor->setContactTestBitmask(kPhysicsAllBits);
    w.addBody(floor);
    for (int i = 0; i < 5; ++i) {
        auto pot =
            PhysicsBody::createPolygon({{-15, 120}, {15, 110}, {15, -120}, {-15, -120}}, {1, 0.92f, 0.2f});
        pot->setDynamic(false);
        // Pots stand at x 100, 320, 540, 760 and 980. Their outline reaches 120 px down from the
        // centre, which puts their bottom on the floor at y 0.
        pot->setPosition({100.0f + 220 * i, 120});
        w.addBody(pot);
    }
    std::vector<RefPtr<PhysicsBody>> balls;
    for (int i = 0; i < 40; ++i) {
        auto ball = PhysicsBody::createCircle(30, {1, 0.9f, 0.05f});
        // Ten balls a row and four rows, 95 px apart across and 82 px up. With a diameter of 60 px
        // none of them overlap at the start.
        ball->setPosition({80.0f + (i % 10) * 95, 800.0f + (i / 10) * 82});
        // The speed comes from the index and looks scattered but repeats in each run: ball 0 gets
        // -150, ball 1 gets -113 and ball 10 gets 70.
        ball->setVelocity({static_cast<float>((i * 37) % 300 - 150), 0});
        w.addBody(ball);
        balls.push_back(ball);
    }
    auto listener = EventListenerPhysicsContact::create();
    int n = 0;
    listener->onContactBegin = [&n](PhysicsContact& contact) {
        // The floor is static, so the dynamic one of its pair is the ball.
        PhysicsBody* body = contact.getBodyA()->isDynamic() ? contact.getBodyA() : contact.getBodyB();
        // Multiplying by the mass makes this a change of speed, -47 px/s for the first contact.
        // The counter ties each push to the order in which contacts are reported, so a different
        // order would change the whole course of the game.
        body->applyImpulse({static_cast<float>((++n * 53) % 200 - 100) * body->getMass(), 0});
        return true;
    };
    w.addContactListener(listener);
    for (int i = 0; i < 240; ++i) {
        w.step(1.0f / 60);
    }
    std::vector<Vec2> out;
    for (auto& ball : balls) {
        out.push_back(ball->getPosition());
        // Rotation and spin share one Vec2 to fit the list; they are not a point.
        out.push_back({ball->getRotation(), ball->getAngularVelocity()});
    }
    return out;
}

// In a pile of bouncing balls a tiny difference soon grows large. Equal results after 240 steps
// therefore show that neither memory addresses nor anything left from the first run steers the
// simulation.
TEST(PhysicsDeterminismTest, TwoRunsAreIdentical) {
    const std::vector<Vec2> first = playScene();
    const std::vector<Vec2> second = playScene();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace platform

/*
 * Checks the two-way tie between a body and the node it is attached to. A step carries the body's
 * motion into the node, through a parent that is turned, and a node or parent moved by code takes
 * the body to its new place. The tests also cover how long the tie lasts: removing a node with
 * clean-up, or its death, takes the body out of the world, while removal without clean-up keeps
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"
#include "unit/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

class PhysicsNodeTest : public PhysicsFixture {
  protected:
    // A parent at (100, 50) turned 90° clockwise, and a child 10 px along the parent's x axis.
    void SetUp() override {
        // The base comes first, because build() hangs the parent under the scene.
        PhysicsFixture::SetUp();
        build();
    }
    // Makes a new parent, child and body and overwrites the old members; the caller must first
    // take the old body out of the world and the old parent off the scene. Under the turned parent
    // the child's x axis points down, so its local (10, 0) lies at (100, 40) in the world, which
    // is where the body starts.
    void build() {
        parent = Node::create();
        parent->setPosition({100, 50});
        parent->setRotation(90);
        scene->addChild(parent);
        child = Node::create();
        child->setPosition({10, 0});
        parent->addChild(child);
        body = PhysicsBody::createCircle(kBallRadius);
        body->attach(child.get());
        world.addBody(body);
    }

    // A node's position is given in its parent's space, so the parent does the conversion, not the
    // child.
    Vec2 childWorldPosition() const { return parent->convertToWorldSpace(child->getPosition()); }

    RefPtr<Node> parent;
    RefPtr<Node> child;
    RefPtr<PhysicsBody> body;
};

TEST_F(PhysicsNodeTest, AttachingPlacesTheBodyWhereTheNodeIs) {
    EXPECT_NEAR(body->getPosition().x, 100, 1e-4f);
    EXPECT_NEAR(body->getPosition().y, 40, 1e-4f);
    EXPECT_NEAR(body->getRotation(), 90, 1e-4f);
    EXPECT_EQ(body->getNode(), child.get());
    EXPECT_EQ(world.getBodyOf(child.get()), body.get());
}

// In half a second the body falls about 127 px, from y 40 to about -87, and drifts 60 px to x 160.
// The child must show that in the parent's turned space, where its x is 50 minus the world y, or
// about 137.
TEST_F(PhysicsNodeTest, NodeFollowsItsBodyThroughARotatedParent) {
    body->setVelocity({120, 0});
    body->setAngularVelocity(1.5f);
    run(30);
    EXPECT_LT(body->getPosition().y, -50);
    EXPECT_GT(body->getPosition().x, 150);
    EXPECT_NEAR(childWorldPosition().x, body->getPosition().x, 1e-3f);
    EXPECT_NEAR(childWorldPosition().y, body->getPosition().y, 1e-3f);
    EXPECT_NEAR(parent->getRotation() + child->getRotation(), body->getRotation(), 1e-3f);
    // The parent's x axis points down, so falling shows as a growing x in its space.
    EXPECT_GT(child->getPosition().x, 50);
}

TEST_F(PhysicsNodeTest, ANodeMovedByCodeCarriesItsBody) {
    // After ten frames at 60 px/s the body stands at (110, 40), the child at (10, 10) in its parent.
    struct Case {
        const char* name;
        std::function<void(Node& parentNode, Node& node)> move;
        Vec2 start;  // where the body stands when the next step begins
        float rotation;
    };
    // Expected places follow from the child's local (10, 10). Moving the node to (0, 0) puts it on
    // the parent's origin at (100, 50). With the parent turned back to 0° the same local point
    // lies at (110, 60). Rotations add up: 90 from the parent and 45 from the node make 135.
    const Case cases[] = {
        {"untouched", [](Node&, Node&) {}, {110, 40}, 90},
        {"node moved",
         [](Node&, Node& n) {
             n.setPosition({0, 0});
         },
         {100, 50},
         90},
        {"parent moved",
         [](Node& p, Node&) {
             p.setPosition({300, 50});
         },
         {310, 40},
         90},
        {"node turned", [](Node&, Node& n) { n.setRotation(45); }, {110, 40}, 135},
        {"parent turned", [](Node& p, Node&) { p.setRotation(0); }, {110, 60}, 0},
    };
    // SetUp has already built one set of nodes; it goes first, so that each case begins with a
    // single body and parent.
    world.removeBody(body.get());
    parent->removeFromParent();
    for (const Case& c : cases) {
        build();
        body->setGravityEnable(false);
        body->setVelocity({60, 0});
        run(10);
        // The table's start values hold only from this position, so a wrong one ends the test
        // before the move.
        ASSERT_NEAR(child->getPosition().x, 10, 1e-3f);
        ASSERT_NEAR(child->getPosition().y, 10, 1e-3f);
        c.move(*parent, *child);
        run(1);
        SCOPED_TRACE(c.name);
        // The velocity is kept: one more frame at 60 px/s.
        EXPECT_NEAR(body->getPosition().x, c.start.x + 1, 1e-3f);
        EXPECT_NEAR(body->getPosition().y, c.start.y, 1e-3f);
        EXPECT_NEAR(body->getRotation(), c.rotation, 1e-3f);
        EXPECT_NEAR(childWorldPosition().x, body->getPosition().x, 1e-3f);
        EXPECT_NEAR(childWorldPosition().y, body->getPosition().y, 1e-3f);
        world.removeBody(body.get());
        parent->removeFromParent();
    }
}

TEST_F(PhysicsNodeTest, MovingTheBodyMovesTheNode) {
    body->setPosition({0, 0});
    body->setRotation(30);
    EXPECT_NEAR(childWorldPosition().x, 0, 1e-3f);
    EXPECT_NEAR(childWorldPosition().y, 0, 1e-3f);
    // The parent contributes 90°, so the child needs -60° for the body's 30°.
    EXPECT_NEAR(child->getRotation(), -60, 1e-3f);
    // And the node does not then count as moved by code.
    body->setGravityEnable(false);
    body->setVelocity({60, 0});
    run(1);
    EXPECT_NEAR(body->getPosition().x, 1, 1e-3f);
}

TEST_F(PhysicsNodeTest, NodeRemovalWithCleanUpRemovesTheBody) {
    struct Case {
        const char* name;
        std::function<void(RefPtr<Node>& node, Node& parentNode)> remove;
        bool bodyStays;
    };
    // In the last case the node has already left its parent, so resetting the test's reference,
    // which is passed in by reference for this purpose, destroys it.
    const Case cases[] = {
        {"removed with clean-up", [](RefPtr<Node>& n, Node&) { n->removeFromParent(true); }, false},
        {"removed without clean-up", [](RefPtr<Node>& n, Node&) { n->removeFromParent(false); }, true},
        {"parent removed with clean-up", [](RefPtr<Node>&, Node& p) { p.removeFromParent(true); }, false},
        {"dies off-scene",
         [](RefPtr<Node>& n, Node&) {
             n->removeFromParent(false);
             n.reset();
         },
         false},
    };
    for (const Case& c : cases) {
        auto holder = Node::create();
        scene->addChild(holder);
        auto node = Node::create();
        holder->addChild(node);
        auto ball = PhysicsBody::createCircle(kBallRadius);
        ball->attach(node.get());
        world.addBody(ball);
        run(1);
        c.remove(node, *holder);
        // The result is read after one more step, which gives the world the chance to let go of
        // the body.
        run(1);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ball->getWorld() == &world, c.bodyStays);
        EXPECT_EQ(ball->getNode() != nullptr, c.bodyStays);
        // Takes out the body that stayed, so that it does not reach the next case; for the others
        // it is already gone.
        world.removeBody(ball.get());
    }
}

// Clearing the callbacks scheduled on a node must not cut its body loose.
TEST_F(PhysicsNodeTest, UnschedulingANodeDoesNotLoseItsBody) {
    child->unscheduleAllCallbacks();
    run(1);
    EXPECT_EQ(body->getWorld(), &world);
    // Off the scene without clean-up, it still keeps its body; with clean-up it loses it.
    parent->removeChild(child.get(), false);
    run(1);
    EXPECT_EQ(body->getWorld(), &world);
    parent->addChild(child);
    run(1);
    child->removeFromParent(true);
    run(1);
    EXPECT_EQ(body->getWorld(), nullptr);
}

// Both grounds lie in the same place, so the ball meets them together. Removing the node during
// the first report must already withdraw the body from the second, or the count would be 2.
TEST_F(PhysicsNodeTest, ANodeRemovedInsideTheCallbackTakesItsBodyAlong) {
    // The fixture's own body would otherwise add one to the final body count.
    world.removeBody(body.get());
    for (int i = 0; i < 2; ++i) {
        addGround()->setContactTestBitmask(kPhysicsAllBits);
    }
    auto node = Node::create();
    node->setPosition({0, 100});
    scene->addChild(node);
    auto ball = PhysicsBody::createCircle(kBallRadius);
    ball->attach(node.get());
    world.addBody(ball);
    int reports = 0;
    listen([&](PhysicsContact&) {
        ++reports;
        node->removeFromParent(true);
        return true;
    });
    run(60);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ball->getWorld(), nullptr);
    EXPECT_EQ(world.getBodyCount(), 2u);
}

TEST_F(PhysicsNodeTest, DisabledBodiesFollowTheirNodes) {
    // A flying bullet: its node moves by code, its body is off until the ball drops.
    body->setEnabled(false);
    for (int i = 0; i < 5; ++i) {
        // The parent's y axis points along the world's x axis, so each move is 20 px to the left;
        // five of them bring the body from x 100 to 0 at an unchanged y of 40.
        child->setPosition(child->getPosition() + Vec2{0, -20});
        run(1);
    }
    EXPECT_NEAR(body->getPosition().x, 0, 1e-3f);
    EXPECT_NEAR(body->getPosition().y, 40, 1e-3f);
    body->setEnabled(true);
    run(1);
    EXPECT_LT(body->getPosition().y, 40);
    // The moves made while the body was off must not turn into a velocity once it is on.
    EXPECT_NEAR(body->getPosition().x, 0, 1e-3f);
}

}  // namespace
}  // namespace platform

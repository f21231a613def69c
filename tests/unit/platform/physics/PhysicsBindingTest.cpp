/*
 * Binds physics worlds to scene nodes and checks which world PhysicsWorld::findFor then returns
 * for nodes inside and outside the tree. A lookup starts at the node itself and climbs through its
 * parents to the first bound one. A binding ends when its world is bound elsewhere, given null or
 * destroyed, and also when the node dies.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"
#include "unit/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

// Finding the world of a node through the node its world is bound to.
class PhysicsBindingTest : public PhysicsFixture {};

TEST_F(PhysicsBindingTest, NodesFindTheWorldOfTheirNearestBoundAncestor) {
    auto layer = Node::create();
    auto ball = Node::create();
    scene->addChild(layer);
    layer->addChild(ball);
    EXPECT_EQ(PhysicsWorld::findFor(ball.get()), nullptr);

    world.bindNode(scene.get());
    EXPECT_EQ(world.getBoundNode(), scene.get());
    EXPECT_EQ(PhysicsWorld::findFor(ball.get()), &world);
    EXPECT_EQ(PhysicsWorld::findFor(scene.get()), &world);

    // Two bound nodes now lie on the ball's way up. The layer is met first, so the ball gets the
    // inner world, while the scene above it keeps the outer one.
    PhysicsWorld inner;
    inner.bindNode(layer.get());
    EXPECT_EQ(PhysicsWorld::findFor(ball.get()), &inner);
    EXPECT_EQ(PhysicsWorld::findFor(scene.get()), &world);

    auto loose = Node::create();
    EXPECT_EQ(PhysicsWorld::findFor(loose.get()), nullptr);
    EXPECT_EQ(PhysicsWorld::findFor(nullptr), nullptr);
}

TEST_F(PhysicsBindingTest, RebindingUnbindingAndDestructionEndTheBinding) {
    auto other = Node::create();
    world.bindNode(scene.get());
    world.bindNode(other.get());
    EXPECT_EQ(PhysicsWorld::findFor(scene.get()), nullptr);
    EXPECT_EQ(PhysicsWorld::findFor(other.get()), &world);
    world.bindNode(nullptr);
    EXPECT_EQ(PhysicsWorld::findFor(other.get()), nullptr);

    auto temporary = std::make_unique<PhysicsWorld>();
    temporary->bindNode(scene.get());
    temporary.reset();
    EXPECT_EQ(PhysicsWorld::findFor(scene.get()), nullptr);
}

TEST_F(PhysicsBindingTest, ABindingToADeadNodeFindsNothing) {
    auto node = Node::create();
    Node* raw = node.get();
    world.bindNode(raw);
    node.reset();
    // The new node may be given the dead one's memory, so a world that compared bare addresses
    // could take it for the bound node.
    auto fresh = Node::create();
    EXPECT_EQ(world.getBoundNode(), nullptr);
    EXPECT_EQ(PhysicsWorld::findFor(fresh.get()), nullptr);
}

}  // namespace
}  // namespace platform

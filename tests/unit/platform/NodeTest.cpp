/*
 * Checks the scene graph's node behaviour: child order and lookup, coordinate conversion,
 * lifecycle events, scheduled work and opacity. The tests build small trees with Node::create and
 * read the results back through the nodes' getters. Where the running scene matters, a tree is
 * attached to the fixture's scene, and frames(n) advances it when scheduled work has to run.
 * Lifecycle results are gathered by handlers that write into locals of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/scene/Node.h"

using namespace platform;

namespace {

std::vector<std::string> namesOf(const Node& parent) {
    std::vector<std::string> out;
    for (const auto& c : parent.getChildren()) {
        out.push_back(c->getName());
    }
    return out;
}

RefPtr<Node> named(const std::string& name) {
    auto n = Node::create();
    n->setName(name);
    return n;
}

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

using NodeTest = SceneFixture;

TEST_F(NodeTest, ChildrenOrderedByZThenArrival) {
    auto parent = Node::create();
    parent->addChild(named("b0"), 0);
    parent->addChild(named("a5"), 5);
    parent->addChild(named("c0"), 0);
    parent->addChild(named("m1"), -1);
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{"m1", "b0", "c0", "a5"}));

    // A new z counts as a new arrival among equals.
    parent->getChildByName("b0")->setLocalZOrder(0);
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{"m1", "c0", "b0", "a5"}));
}

TEST_F(NodeTest, FindByTagAndName) {
    auto parent = Node::create();
    auto a = named("a");
    parent->addChild(a, 0, 7);
    parent->addChild(named("b"), 0, "bee");
    EXPECT_EQ(parent->getChildByTag(7), a.get());
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    // The child "bee" was added without a tag, and asking for kInvalidTag must not find it.
    EXPECT_EQ(parent->getChildByTag(kInvalidTag), nullptr);
    ASSERT_NE(parent->getChildByName("bee"), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    // The local pointer keeps the removed node alive, so its cleared parent can still be read.
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, WorldAndNodeSpaceThroughRotatedAndScaledParents) {
    auto outer = Node::create();
    outer->setPosition(100, 200);
    outer->setRotation(90);  // clockwise
    outer->setScale(2);
    auto inner = Node::create();
    inner->setPosition(10, 0);
    inner->setScale(-1, 1);  // mirrored
    outer->addChild(inner);
    scene->addChild(outer);

    // (10, 0) in outer: scaled to (20, 0), turned clockwise to (0, -20), moved to (100, 180).
    expectNear(inner->convertToWorldSpace({0, 0}), {100, 180});
    // Mirroring flips inner's x: (1, 0) in inner is (-1, 0) in outer, i.e. (0, 2) more in the world.
    expectNear(inner->convertToWorldSpace({1, 0}), {100, 182});
    expectNear(inner->convertToNodeSpace({100, 182}), {1, 0});

    // The anchor places content around the position without changing the position.
    auto box = Node::create();
    box->setContentSize({40, 20});
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(50, 50);
    scene->addChild(box);
    // The anchor sits at (20, 10) of the 40 by 20 box, so its corner lands at (50 - 20, 50 - 10) =
    // (30, 40).
    expectNear(box->convertToWorldSpace({0, 0}), {30, 40});
    expectNear(box->convertToWorldSpaceAR({0, 0}), {50, 50});
    // The box spans x 30 to 70 and y 40 to 60, so (69, 59) is just inside and x = 71 is just
    // outside.
    EXPECT_TRUE(box->containsWorldPoint({69, 59}));
    EXPECT_FALSE(box->containsWorldPoint({71, 50}));

    // Moving the anchor in place keeps the drawing where it was.
    box->setRotation(30);
    Vec2 corner = box->convertToWorldSpace({0, 0});
    box->setAnchorPointInPlace({0, 0});
    expectNear(box->convertToWorldSpace({0, 0}), corner);
    // With the anchor now at the box's origin, the position has to become the world point where
    // that corner already was.
    expectNear(box->getPosition(), corner);
}

TEST_F(NodeTest, EnterReachesParentsFirstAndExitReachesChildrenFirst) {
    std::vector<std::string> log;
    auto watch = [&log](const RefPtr<Node>& n) {
        n->setNodeEventHandler([&log, name = n->getName()](NodeEvent e) {
            // The event's numeric value indexes this array, so the names must stay in the order of
            // NodeEvent's values.
            static const char* kinds[] = {"enter", "enterDone", "exitStart", "exit", "cleanup"};
            log.push_back(name + ":" + kinds[static_cast<int>(e)]);
        });
    };
    auto parent = named("p");
    auto child = named("c");
    watch(parent);
    watch(child);
    parent->addChild(child);
    EXPECT_TRUE(log.empty());  // nothing happens off the running scene

    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"p:enter", "c:enter", "p:enterDone", "c:enterDone"}));
    EXPECT_TRUE(child->isRunning());

    log.clear();
    parent->removeFromParent();
    // Each phase finishes for the whole subtree before the next begins. Removal without an
    // argument also cleans up, which is why the last two events appear.
    EXPECT_EQ(log, (std::vector<std::string>{"c:exitStart", "p:exitStart", "c:exit", "p:exit", "c:cleanup",
                                             "p:cleanup"}));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, RemovedWithoutCleanupKeepsItsWorkUntilReadded) {
    auto kept = Node::create();
    int calls = 0;
    kept->schedule([&](float) { ++calls; });
    scene->addChild(kept);
    frames(2);
    EXPECT_EQ(calls, 2);

    // Passing false detaches the node but leaves its scheduled callback in place, to resume once
    // the node is back on the scene.
    kept->removeFromParent(false);
    frames(3);
    EXPECT_EQ(calls, 2);  // waits off the scene

    scene->addChild(kept);
    frames(1);
    EXPECT_EQ(calls, 3);

    kept->removeFromParent(true);
    scene->addChild(kept);
    frames(2);
    EXPECT_EQ(calls, 3);  // clean-up ended it
}

TEST_F(NodeTest, RemovingAChildFromItsOwnExitHookIsSafe) {
    auto parent = Node::create();
    auto a = named("a");
    auto b = named("b");
    parent->addChild(a);
    parent->addChild(b);
    scene->addChild(parent);
    a->setNodeEventHandler([&](NodeEvent e) {
        if (e == NodeEvent::Exit) {
            // This runs while the parent is still removing a, so the child list changes inside an
            // outer removal. Both removals must complete, leaving no children.
            parent->removeChild(b.get());
        }
    });
    parent->removeChild(a.get());
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(NodeTest, CascadedOpacity) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // Without cascading, the parent's opacity has no effect on the child.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // Cascading multiplies the two: 128 * 128 / 255 is about 64.25, giving 64. It has to reach a
    // child that was attached before it was enabled.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

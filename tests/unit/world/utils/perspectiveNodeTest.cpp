// The perspective node: a grid node whose kept action lays the perspective when it runs and again each
// time the node re-enters a scene.
#include "world/utils/perspectiveNode.h"

#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

namespace {

class perspectiveNodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The director is one instance shared by the tests, so it is reset before as well as after
        // each of them. The step of 0 runs a frame without letting time pass.
        director().reset();
        scene_ = platform::Scene::create();
        director().runWithScene(scene_);
        director().stepFrame(0);
    }
    void TearDown() override { director().reset(); }
    static platform::Director& director() { return platform::Director::instance(); }

    platform::RefPtr<platform::Scene> scene_;
};

TEST_F(perspectiveNodeTest, CreateRunsTheKeptActionOnTheGridNode) {
    NodePtr<perspectiveNode> node = perspectiveNode::create(0, {10, 100}, {90, 100}, {0, 0}, {100, 0});
    ASSERT_NE(node->action(), nullptr);
    // The action already runs while the node has no parent; the grid is looked at after the node
    // has joined the scene and a frame has passed.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene_->addChild(node);
    director().stepFrame(1.0f / 60);
    ASSERT_TRUE(node->isGridActive());
    // This corner of the grid must lie on the first point given to create.
    EXPECT_EQ(node->getGrid()->vertex(0, platform::PerspectiveAction::kDefaultCells),
              platform::Vec2(10, 100));
}

TEST_F(perspectiveNodeTest, ReEnteringLaysThePerspectiveAgain) {
    NodePtr<perspectiveNode> node = perspectiveNode::create(0, {10, 100}, {90, 100}, {0, 0}, {100, 0});
    scene_->addChild(node);
    director().stepFrame(1.0f / 60);
    node->removeFromParent();
    // Clears the grid by hand, so that the check after adding the node again cannot pass on the
    // old one. No frame is stepped there: entering alone must lay it.
    node->clearGrid();
    EXPECT_FALSE(node->isGridActive());

    scene_->addChild(node);
    EXPECT_TRUE(node->isGridActive());
}

TEST_F(perspectiveNodeTest, OnlyTheEnterEventLaysTheGrid) {
    NodePtr<perspectiveNode> node = perspectiveNode::create(0, {10, 100}, {90, 100}, {0, 0}, {100, 0});
    // The node is in no scene here, so the events handed to it directly are the only cause of a
    // new grid.
    node->clearGrid();
    for (const char* event : {"exit", "cleanup", "enterTransitionFinish"}) {
        node->onNodeEvent(event);
        EXPECT_FALSE(node->isGridActive()) << event;
    }
    node->onNodeEvent("enter");
    EXPECT_TRUE(node->isGridActive());
}

}  // namespace

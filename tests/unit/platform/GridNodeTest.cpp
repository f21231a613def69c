// The grid node and the perspective action: grid vertices and their interpolation, the corners of the
// content landing on the four points, straight lines staying straight, the turn, and the grid laid
// when the action runs on a node in the running scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GridNode.h"
#include "platform/scene/PerspectiveAction.h"
#include "tests/unit/platform/SceneFixture.h"

namespace {

using platform::Grid;
using platform::GridNode;
using platform::PerspectiveAction;
using platform::Rect;
using platform::Vec2;

// The tolerance is absolute and per component, so a point may be off by 0.001 in x and in y.
// EXPECT instead of ASSERT lets a test go on to its other points after one misses.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(GridTest, VerticesSpanTheAreaAndWarpFollowsDisplacedOnes) {
    // Two columns and two rows over 100 by 200 give cells of 50 by 100, with vertex indices from 0
    // to 2 on both axes: vertex (1, 2) starts at 10 + 50, 20 + 200.
    Grid grid(2, 2, Rect(10, 20, 100, 200));
    expectNear(grid.originalVertex(0, 0), {10, 20}, "bottom-left");
    expectNear(grid.originalVertex(2, 2), {110, 220}, "top-right");
    expectNear(grid.originalVertex(1, 2), {60, 220}, "top middle");
    EXPECT_FALSE(grid.isDisplaced());
    expectNear(grid.warp({35, 70}), {35, 70}, "undisplaced warp is identity");

    grid.setVertex(1, 1, {70, 130});
    EXPECT_TRUE(grid.isDisplaced());
    expectNear(grid.warp({60, 120}), {70, 130}, "point on the moved vertex");
    // The moved vertex started at (60, 120), so its offset is (10, 10). This point is half-way
    // along both sides of its cell, which weighs the offset by 0.5 * 0.5 and adds 2.5 to x and y.
    expectNear(grid.warp({35, 70}), {37.5f, 72.5f}, "half-way inside the first cell");
    expectNear(grid.warp({500, 500}), {500, 500}, "outside the area");

    grid.setVertex(7, 7, {0, 0});  // outside the grid: ignored
    grid.reset();
    EXPECT_FALSE(grid.isDisplaced());
}

TEST(PerspectiveActionTest, CornersOfTheContentLandOnTheFourPoints) {
    const Vec2 tl{10, 90}, tr{90, 110}, bl{0, 0}, br{100, 0};
    auto action = PerspectiveAction::create(0, tl, tr, bl, br, 4);
    const Grid grid = action->makeGrid(Rect(0, 0, 100, 100));
    expectNear(grid.vertex(0, 0), bl, "bottom-left");
    expectNear(grid.vertex(4, 0), br, "bottom-right");
    expectNear(grid.vertex(4, 4), tr, "top-right");
    expectNear(grid.vertex(0, 4), tl, "top-left");
}

// A projective map sends the content's centre to the crossing of the trapezoid's diagonals. Here
// that is (50, 71.4), so the middle row lies well above 50, where a bilinear map would put it.
TEST(PerspectiveActionTest, ProjectiveMapKeepsDiagonalsStraight) {
    // A trapezoid: far edge narrower, as a plane tilted away.
    auto action = PerspectiveAction::create(0, {30, 100}, {70, 100}, {0, 0}, {100, 0}, 8);
    const Grid grid = action->makeGrid(Rect(0, 0, 100, 100));
    const Vec2 a = grid.vertex(0, 0), b = grid.vertex(8, 8);
    for (int k = 1; k < 8; ++k) {
        const Vec2 p = grid.vertex(k, k);
        // The cross product is the vertex's distance from the diagonal times the diagonal's
        // length, about 122 here, so 0.01 allows a distance of less than 0.0001.
        EXPECT_NEAR((b - a).cross(p - a), 0.0f, 1e-2f) << "diagonal vertex " << k;
    }
    // Rows bunch up towards the far edge, as perspective does; a bilinear map would space them evenly.
    EXPECT_GT(grid.vertex(0, 4).y, 50.0f);
}

TEST(PerspectiveActionTest, AngleTurnsClockwiseAboutTheCentre) {
    auto action = PerspectiveAction::create(90, {0, 100}, {100, 100}, {0, 0}, {100, 0}, 2);
    const Grid grid = action->makeGrid(Rect(0, 0, 100, 100));
    // The four points equal the content's own corners, so the turn is the sole change: with two
    // cells a side, vertex (0, 2) is the top-left corner.
    expectNear(grid.vertex(0, 2), {100, 100}, "top-left turned to top-right");
    expectNear(grid.vertex(2, 2), {100, 0}, "top-right turned to bottom-right");
}

TEST(PerspectiveActionTest, CrossedCornersFallBackToBilinear) {
    // The two top points are swapped, so the outline crosses itself. The bilinear centre is the
    // mean of the four points, (200 / 4, 200 / 4), and the corners still land exactly.
    auto action = PerspectiveAction::create(0, {100, 100}, {0, 100}, {0, 0}, {100, 0}, 2);
    const Grid grid = action->makeGrid(Rect(0, 0, 100, 100));
    expectNear(grid.vertex(1, 1), {50, 50}, "centre");
    expectNear(grid.vertex(0, 2), {100, 100}, "top-left corner");
}

class GridNodeSceneTest : public SceneFixture {};

TEST_F(GridNodeSceneTest, RunningTheActionLaysTheGridOverTheContent) {
    auto node = GridNode::create();
    node->setContentSize({200, 100});
    scene->addChild(node);
    node->runAction(PerspectiveAction::create(0, {20, 100}, {180, 100}, {0, 0}, {200, 0}));
    frames(1);
    ASSERT_NE(node->getGrid(), nullptr);
    EXPECT_TRUE(node->isGridActive());
    EXPECT_EQ(node->getGrid()->area(), Rect(0, 0, 200, 100));
    expectNear(node->getGrid()->warp({0, 100}), {20, 100}, "top-left");
    // The action is over after one frame, yet the grid it laid stays on the node.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(GridNodeSceneTest, NodeWithoutSizeMapsTheCornersBoundingBox) {
    auto node = GridNode::create();
    auto action = PerspectiveAction::create(0, {0, 50}, {80, 60}, {10, 0}, {90, 10});
    // The largest x among the points is 90 and the largest y is 60; the smallest of both is 0.
    EXPECT_EQ(action->sourceArea(*node), Rect(0, 0, 90, 60));
}

TEST_F(GridNodeSceneTest, CloneIsAFreshCopyAndOtherNodesAreLeftAlone) {
    auto action = PerspectiveAction::create(15, {0, 10}, {10, 10}, {0, 0}, {10, 0}, 3);
    action->setTag(7);
    auto copy = platform::refCast<PerspectiveAction>(action->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getAngle(), 15);
    EXPECT_EQ(copy->getTarget(), nullptr);

    auto plain = platform::Node::create();
    scene->addChild(plain);
    // A plain Node has no grid to lay; the action must still end instead of running on.
    plain->runAction(copy);
    frames(1);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace

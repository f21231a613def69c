// Grid nodes drawn offscreen: an undisplaced grid draws as a plain node, a perspective grid draws the
// children warped onto the quad of its four points, and colours and translucency survive the layer.
#include <gtest/gtest.h>

#include "platform/scene/GridNode.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/PerspectiveAction.h"
#include "unit/platform/render/RenderFixture.h"

namespace platform::render {
namespace {

using GridDrawingTest = RenderFixture;

constexpr Color4B kRed{255, 0, 0, 255};

// A grid node at (50, 50) of 100 x 100 with a red layer filling it.
RefPtr<GridNode> redSquare(Scene& scene) {
    auto node = GridNode::create();
    node->setContentSize({100, 100});
    node->setPosition(50, 50);
    node->addChild(LayerColor::create(kRed, 100, 100));
    scene.addChild(node);
    return node;
}

TEST_F(GridDrawingTest, UndisplacedGridDrawsLikeAPlainNode) {
    auto node = redSquare(*scene);
    node->setGrid(Grid(4, 4, Rect(0, 0, 100, 100)));
    const Extents e = extents(draw());
    EXPECT_EQ(e.minX, 50);
    EXPECT_EQ(e.maxX, 149);
    EXPECT_EQ(e.minY, kSize - 150);
    EXPECT_EQ(e.maxY, kSize - 51);
}

TEST_F(GridDrawingTest, PerspectiveGridDrawsTheChildrenOntoTheQuad) {
    auto node = redSquare(*scene);
    // The top edge pulled in to 30..70: a plane leaning away.
    node->runAction(PerspectiveAction::create(0, {30, 100}, {70, 100}, {0, 0}, {100, 0}));
    frames(1);
    ASSERT_TRUE(node->isGridActive());
    const Image img = draw();

    EXPECT_EQ(img.at(100, row(60)), kRed) << "bottom middle";
    EXPECT_EQ(img.at(100, row(145)), kRed) << "top middle";
    EXPECT_EQ(img.at(55, row(55)), kRed) << "bottom-left corner";
    EXPECT_EQ(img.at(60, row(145)), kBackground) << "top-left corner cut away";
    EXPECT_EQ(img.at(140, row(145)), kBackground) << "top-right corner cut away";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(GridDrawingTest, TranslucentChildrenKeepTheirShade) {
    auto node = redSquare(*scene);
    node->getChildren().front()->setOpacity(128);
    node->setGrid(Grid(2, 2, Rect(0, 0, 100, 100)));
    node->getGrid()->setVertex(2, 2, {101, 101});
    const Color4B shade = draw().at(70, row(70));
    EXPECT_NEAR(shade.r, 128, 3);
    EXPECT_EQ(shade.g, 0);
}

}  // namespace
}  // namespace platform::render

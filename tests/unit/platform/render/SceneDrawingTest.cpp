/*
 * Builds small node trees, draws them off-screen and compares the resulting pixels with worked-out
 * positions and colours. The shared path is to fill the fixture's scene, call draw() for an Image,
 * then probe single pixels or take the extents of what was drawn. Scene positions count up from
 * the bottom while image rows count down from the top, so heights go through row() or kSize minus
 * y. Tests that loop over a case table empty the scene at the start of a round, since the scene
 * lives for the whole test. The sprite frame cache and the director's design size reach beyond the
 * scene, so the tests that change them also put them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/render/ClipProvider.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/Layout.h"
#include "unit/platform/render/RenderFixture.h"

namespace platform::render {
namespace {

using SceneDrawingTest = RenderFixture;

// Full-strength, opaque colours that hue() reads back as 'r', 'g', 'b' and 'y', the letters the
// tables below compare with.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};

TEST_F(SceneDrawingTest, ColourLayerFillsItsBoxInRed) {
    auto layer = LayerColor::create(kRed, 100, 50);
    layer->setPosition(20, 30);
    scene->addChild(layer);
    Image img = draw();

    // Scene height 55 is the middle of the layer, which spans 30 to 80.
    EXPECT_EQ(img.at(70, row(55)), kRed);
    Extents e = extents(img);
    // Extents are inclusive pixel indices: a box from x 20 that is 100 wide ends at 119.
    // Vertically the top edge at 20-up height 80 becomes row kSize - 80, and the lowest row, just
    // above height 30, is kSize - 31.
    EXPECT_EQ(e.minX, 20);
    EXPECT_EQ(e.maxX, 119);
    EXPECT_EQ(e.minY, kSize - 80);
    EXPECT_EQ(e.maxY, kSize - 31);
}

TEST_F(SceneDrawingTest, OpacityColourAndVisibilityReachTheDrawing) {
    struct Case {
        const char* name;
        bool visible;
        std::uint8_t parentOpacity;
        bool cascade;
        Color3B parentColour;
        bool cascadeColour;
        Color4B expected;
    };
    // A parent's opacity or colour touches the child only when the matching cascade flag is on, so
    // opacity 0 without cascade still gives full red. With cascade, 255 * 128 / 255 leaves red at
    // 128 over the black background. Red multiplied by the tint (0, 255, 255) is black, which
    // equals the background.
    const Case cases[] = {
        {"plain", true, 255, false, Color3B::white(), false, kRed},
        {"invisible parent hides the subtree", false, 255, false, Color3B::white(), false, kBackground},
        {"parent opacity without cascade", true, 0, false, Color3B::white(), false, kRed},
        {"half opacity cascades", true, 128, true, Color3B::white(), false, {128, 0, 0, 255}},
        {"colour cascades", true, 255, false, {255, 0, 0}, true, kRed},
        {"colour tints away the red", true, 255, false, {0, 255, 255}, true, kBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        // The parent is a plain Node that draws nothing itself, so the probed pixel shows just
        // what the child inherited.
        auto parent = Node::create();
        parent->setVisible(c.visible);
        parent->setOpacity(c.parentOpacity);
        parent->setCascadeOpacityEnabled(c.cascade);
        parent->setColor(c.parentColour);
        parent->setCascadeColorEnabled(c.cascadeColour);
        scene->addChild(parent);
        parent->addChild(LayerColor::create(kRed, 50, 50));
        Color4B got = draw().at(25, row(25));
        // The margin of 2 leaves room for rounding in the blend; alpha is not compared.
        EXPECT_NEAR(got.r, c.expected.r, 2);
        EXPECT_NEAR(got.g, c.expected.g, 2);
        EXPECT_NEAR(got.b, c.expected.b, 2);
    }
}

TEST_F(SceneDrawingTest, ChildrenBelowZeroGoUnderTheParent) {
    struct Case {
        int childZ;
        Color4B expected;
    };
    // Both layers cover the same 50 by 50 box, so the visible colour tells which was drawn last. Z
    // 0 is the boundary case: such a child still goes over its parent.
    for (const Case& c : {Case{-1, kBlue}, Case{0, kRed}, Case{1, kRed}}) {
        SCOPED_TRACE(c.childZ);
        scene->removeAllChildren();
        auto parent = LayerColor::create(kBlue, 50, 50);
        scene->addChild(parent);
        parent->addChild(LayerColor::create(kRed, 50, 50), c.childZ);
        EXPECT_EQ(draw().at(25, row(25)), c.expected);
    }
}

TEST_F(SceneDrawingTest, SpriteCoversItsBoundingBoxUnderAnyTransform) {
    std::string file = writePng("solid.png", Image(40, 20, kGreen));
    struct Case {
        const char* name;
        float rotation, scaleX, scaleY;
    };
    // The turned cases have boxes larger than the picture: at 45 degrees, 40 by 20 becomes about
    // 42.4 both ways, (40 + 20) * 0.707. The negative scale checks that mirroring still yields a
    // box with its minimum below its maximum.
    const Case cases[] = {
        {"upright", 0, 1, 1},
        {"scaled", 0, 2, 1.5f},
        {"quarter turn", 90, 1, 1},
        {"turned 45 degrees", 45, 1, 1},
        {"mirrored and turned", 30, -1.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto sprite = Sprite::create(file);
        ASSERT_EQ(sprite->getContentSize(), Size(40, 20));  // the resolver reads the image size
        sprite->setPosition(100, 100);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scaleX, c.scaleY);
        scene->addChild(sprite);
        Image img = draw();

        Rect box = sprite->getBoundingBox();
        Extents e = extents(img);
        // Stops here if nothing was drawn, as the edge comparisons below would mean nothing.
        ASSERT_FALSE(e.empty());
        // The box has edges where the extents have last pixels, hence the + 1 on the maximum
        // sides. The box's top, maxY, gives the smallest row. The 1.5 pixel margin covers turned
        // edges that cut through pixels.
        EXPECT_NEAR(e.minX, box.minX(), 1.5);
        EXPECT_NEAR(e.maxX + 1, box.maxX(), 1.5);
        EXPECT_NEAR(e.minY, kSize - box.maxY(), 1.5);
        EXPECT_NEAR(e.maxY + 1, kSize - box.minY(), 1.5);
        EXPECT_EQ(img.at(100, 100), kGreen);
        if (c.rotation == 45) {
            // A turned rectangle leaves the corners of its bounding box empty.
            EXPECT_EQ(img.at(e.minX + 2, e.minY + 2), kBackground);
        }
    }
}

TEST_F(SceneDrawingTest, FlipsAndRotatedFramesShowThePictureUpright) {
    const Color4B upright[4] = {kRed, kGreen, kBlue, kYellow};  // TL, TR, BL, BR
    std::string plain = writePng("quarters.png", quarters(40, 20, upright));
    // The same picture stored turned 90 degrees clockwise: upright (u, v) at (h - 1 - v, u).
    Image turned(20, 40);
    Image source = quarters(40, 20, upright);
    for (int v = 0; v < 20; ++v) {
        for (int u = 0; u < 40; ++u) {
            // Upright top left (0, 0) goes to (19, 0), the top right of the stored image, and
            // bottom left (0, 19) goes to (0, 0): a clockwise quarter turn.
            turned.set(19 - v, u, source.at(u, v));
        }
    }
    std::string stored = writePng("quarters-rotated.png", turned);
    SpriteFrameCache::instance().addSpriteFrame("upright", SpriteFrame::make(plain, {0, 0, 40, 20}));
    // The rect keeps the upright size of 40 by 20 although the stored image is 20 by 40; the flag
    // after it says the pixels lie turned.
    SpriteFrameCache::instance().addSpriteFrame("rotated", {stored, {0, 0, 40, 20}, true, {40, 20}, {}});

    struct Case {
        const char* frame;
        bool flipX, flipY;
        const char* expected;  // hues at TL, TR, BL, BR of the drawn sprite
    };
    // A horizontal flip swaps the letters within a row, "rgby" to "gryb"; a vertical one swaps the
    // two rows, "rgby" to "byrg". The rotated frame must give the same letters as the upright one,
    // so flips apply to the picture as seen, not as stored.
    const Case cases[] = {
        {"upright", false, false, "rgby"}, {"upright", true, false, "gryb"},
        {"upright", false, true, "byrg"},  {"upright", true, true, "ybgr"},
        {"rotated", false, false, "rgby"}, {"rotated", true, false, "gryb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : ""));
        scene->removeAllChildren();
        auto sprite = Sprite::createWithSpriteFrameName(c.frame);
        sprite->setPosition(100, 100);
        sprite->setScale(2);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        scene->addChild(sprite);
        Image img = draw();
        // The sprite covers pixels 60..139 across and 80..119 down.
        std::string got{hue(img.at(70, 90)), hue(img.at(130, 90)), hue(img.at(70, 110)),
                        hue(img.at(130, 110))};
        EXPECT_EQ(got, c.expected);
    }
    // The cache is shared through instance(), so the two names would otherwise stay registered
    // after this test.
    SpriteFrameCache::instance().removeAllSpriteFrames();
}

// A node that cuts its subtree to a rectangle, as clipping widgets do.
class ClipNode : public Node, public ClipProvider {
  public:
    // The rect is handed out unchanged as world coordinates; the node's own position plays no part
    // in it. With the flag off, the rect is still there but has to be ignored.
    ClipNode(Rect rect, bool on) : rect_(rect), on_(on) {}
    bool clipsChildren() const override { return on_; }
    Rect clipRectWorld() const override { return rect_; }

  private:
    Rect rect_;
    bool on_;
};

TEST_F(SceneDrawingTest, ClippingCutsTheSubtreeToTheWorldRect) {
    struct Case {
        const char* name;
        bool on;
        std::optional<Rect> outer;
        Extents expected;
    };
    // Height 50 to 100 becomes rows kSize - 100 to kSize - 51. In the nested case the outer rect
    // spans x 75 to 175 and height 25 to 125, so against the inner 50 to 100 it moves just the
    // left edge, to 75.
    const Case cases[] = {
        {"clipped", true, std::nullopt, {50, kSize - 100, 99, kSize - 51}},
        {"not clipping", false, std::nullopt, {0, 0, kSize - 1, kSize - 1}},
        {"nested clips intersect", true, Rect{75, 25, 100, 100}, {75, kSize - 100, 99, kSize - 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        Node* parent = scene.get();
        if (c.outer) {
            auto outer = makeRef<ClipNode>(*c.outer, true);
            scene->addChild(outer);
            // The local reference ends with this block, so the raw pointer relies on the scene
            // holding the child just added.
            parent = outer.get();
        }
        auto clip = makeRef<ClipNode>(Rect{50, 50, 50, 50}, c.on);
        parent->addChild(clip);
        // The layer is as large as the whole image, so any edge inside the image comes from
        // clipping.
        clip->addChild(LayerColor::create(kRed, kSize, kSize));
        Extents e = extents(draw());
        EXPECT_EQ(e.minX, c.expected.minX);
        EXPECT_EQ(e.minY, c.expected.minY);
        EXPECT_EQ(e.maxX, c.expected.maxX);
        EXPECT_EQ(e.maxY, c.expected.maxY);
    }
    // Siblings drawn after a clipped node are not cut.
    scene->removeAllChildren();
    auto clip = makeRef<ClipNode>(Rect{50, 50, 50, 50}, true);
    scene->addChild(clip);
    auto after = LayerColor::create(kBlue, 20, 20);
    // This box, 150 to 170, lies wholly outside the clip rect and would vanish if the clip stayed
    // in force after its node.
    after->setPosition(150, 150);
    scene->addChild(after);
    EXPECT_EQ(draw().at(160, row(160)), kBlue);
}

TEST_F(SceneDrawingTest, ShapesFillWhereTheyAreDrawn) {
    const Color4F red(1, 0, 0, 1);
    struct Case {
        const char* name;
        std::function<void(DrawNode&)> draw;
        Vec2 inside, outside;
    };
    // The outside points sit where a near miss would show. (135, 135) is in the circle's bounding
    // square but 49.5 from its centre. The width given to a segment is a radius: with 8, a point 6
    // off the line is filled and one 12 off is not. Past the round end, (43, 100) is 7 away and
    // filled, while (43, 108) is 10.6 away, where a square end would still cover it. (110, 140)
    // lies in the polygon's notch, which a fill of its convex hull would paint over.
    const Case cases[] = {
        {"solid circle",
         [&](DrawNode& d) {
             d.drawSolidCircle({100, 100}, 40, 0, 32, red);
         },
         {100, 130},
         {135, 135}},
        {"dot",
         [&](DrawNode& d) {
             d.drawDot({50, 50}, 10, red);
         },
         {55, 55},
         {62, 62}},
        {"thick segment",
         [&](DrawNode& d) {
             d.drawSegment({20, 100}, {180, 100}, 8, red);
         },
         {100, 106},
         {100, 112}},
        {"segment has round ends",
         [&](DrawNode& d) {
             d.drawSegment({50, 100}, {150, 100}, 10, red);
         },
         {43, 100},
         {43, 108}},
        {"concave polygon keeps its notch",
         [&](DrawNode& d) {
             d.drawPolygon({{20, 20}, {180, 20}, {180, 180}, {120, 180}, {120, 80}, {20, 80}}, red, 0, red);
         },
         {150, 150},
         {110, 140}},
        {"rect outline leaves the inside empty",
         [&](DrawNode& d) {
             d.setLineWidth(4);
             d.drawRect({40, 40}, {160, 160}, red);
         },
         {40, 100},
         {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto shapes = DrawNode::create();
        c.draw(*shapes);
        scene->addChild(shapes);
        Image img = draw();
        EXPECT_EQ(hue(img.at(static_cast<int>(c.inside.x), row(c.inside.y))), 'r');
        EXPECT_EQ(img.at(static_cast<int>(c.outside.x), row(c.outside.y)), kBackground);
    }
}

TEST_F(SceneDrawingTest, NodeRendersToAPngOfTheAskedSize) {
    // The design size belongs to the director rather than to the scene, so the old values are kept
    // for the last line to put back.
    const Size design = director().getDesignResolutionSize();
    const ResolutionPolicy policy = director().getResolutionPolicy();
    director().setDesignResolutionSize(1080, 1920, ResolutionPolicy::ShowAll);
    auto layer = LayerColor::create(kRed, 1080, 960);  // the lower half of the design size
    scene->addChild(layer);
    std::string path = (dir / "node.png").string();
    // The output is a tenth of the design size, so the layer's 960 units fill rows 96 to 191. Row
    // 150 falls inside them and row 40 above them.
    ASSERT_TRUE(renderNodeToPng(scene.get(), path, {108, 192}));
    std::optional<Image> img = loadImage(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 108);
    EXPECT_EQ(img->height, 192);
    EXPECT_EQ(img->at(50, 150), kRed);
    EXPECT_EQ(img->at(50, 40), kBackground);

    // A missing folder is not created and a null node is refused; both are reported by the return
    // value.
    EXPECT_FALSE(renderNodeToPng(scene.get(), (dir / "no-such-dir" / "x.png").string(), {10, 10}));
    EXPECT_FALSE(renderNodeToPng(nullptr, path, {10, 10}));
    director().setDesignResolutionSize(design.width, design.height, policy);
}

// A clipping panel of the widget toolkit cuts what is drawn to the same rectangle that limits its touches.
TEST_F(SceneDrawingTest, ClippingPanelCutsItsChildren) {
    auto panel = ui::Layout::create();
    panel->setContentSize({50, 50});
    // The position is the panel's lower left corner, so its box is 50 to 100 both ways. Here the
    // cut comes from the panel's own size and position, not from a rect handed in.
    panel->setPosition(50, 50);
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    panel->addChild(LayerColor::create(kRed, kSize, kSize));
    Extents e = extents(draw());
    EXPECT_EQ(e.minX, 50);
    EXPECT_EQ(e.maxX, 99);
    EXPECT_EQ(e.minY, kSize - 100);
    EXPECT_EQ(e.maxY, kSize - 51);
}

}  // namespace
}  // namespace platform::render

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL_rect.h>

#include "platform/render/OffscreenRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Layout.h"
#include "unit/platform/render/RenderFixture.h"

namespace platform::render {
namespace {

// A target that keeps its pixels draws only what changed; the picture must stay the one a whole
// redraw gives.
class PartialRedrawTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        makeKeptTarget(kBackground);
    }

    static constexpr Color4B kQuarterColours[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};

    long long drawnArea() { return kept->renderer()->drawnArea(); }

    // The scene emptied, and a row node in it for the cases' pieces.
    Node& freshRow() {
        scene->removeAllChildren();
        auto row = Node::create();
        scene->addChild(row);
        return *row;
    }

    // Two window-format targets over the fixture's pixels: one drawn whole each frame, one that keeps its
    // pixels and draws only what changed.
    static void prepareWholeAndKept(OffscreenRenderer& whole, OffscreenRenderer& partial) {
        for (OffscreenRenderer* target : {&whole, &partial}) {
            target->setViewMapping(ViewMapping::pixels(kSize));
            target->setClearColor(kBackground);
        }
        partial.renderer()->setRetainsFrame(true);
    }

    // Two targets made ready as prepareWholeAndKept makes them, over the scene emptied but for a backdrop of
    // the picture, centred.
    void startOverBackdrop(OffscreenRenderer& whole, OffscreenRenderer& partial, const std::string& file) {
        prepareWholeAndKept(whole, partial);
        scene->removeAllChildren();
        auto backdrop = Sprite::create(file);
        backdrop->setPosition(kSize / 2, kSize / 2);
        scene->addChild(backdrop);
    }

    // How many pixels of the two pictures (of the fixture's size) differ.
    static int differingPixels(const Image& a, const Image& b) {
        int differing = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                differing += a.at(x, y) != b.at(x, y) ? 1 : 0;
            }
        }
        return differing;
    }

    // Text is drawn from copies of its pictures, whose partly clear pixels may round differently: by up to
    // 2 for each of two overlapping texts.
    static constexpr int kCopyRounding = 4;

    // The largest difference of a channel between the kept target and a whole redraw.
    int largestDifference() { return largestKeptDifference(true); }

    // The first pixel where the kept target differs from a whole redraw, or none.
    std::string firstDifference() {
        offscreen->render(scene.get());
        kept->render(scene.get());
        const Image whole = offscreen->image(), partial = kept->image();
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (whole.at(x, y) != partial.at(x, y)) {
                    auto a = whole.at(x, y), b = partial.at(x, y);
                    return "differs at " + std::to_string(x) + "," + std::to_string(y) + " whole " +
                           std::to_string(a.r) + "/" + std::to_string(a.g) + "/" + std::to_string(a.b) + "/" +
                           std::to_string(a.a) + " kept " + std::to_string(b.r) + "/" + std::to_string(b.g) +
                           "/" + std::to_string(b.b) + "/" + std::to_string(b.a);
                }
            }
        }
        return {};
    }
};

TEST_F(PartialRedrawTest, EveryChangeShowsAsAWholeRedrawWouldDrawIt) {
    struct Case {
        const char* name;
        std::function<void(std::vector<RefPtr<Node>>&)> change;
    };
    const Case cases[] = {
        {"a layer moves", [](auto& n) { n[1]->setPosition(120, 90); }},
        {"a layer changes colour",
         [](auto& n) {
             n[2]->setColor({0, 0, 255});
         }},
        {"a layer fades", [](auto& n) { n[0]->setOpacity(100); }},
        {"a layer is hidden", [](auto& n) { n[1]->setVisible(false); }},
        {"a layer is removed from the middle", [](auto& n) { n[1]->removeFromParent(); }},
        {"a layer is added under the others",
         [](auto& n) {
             auto extra = LayerColor::create({255, 255, 0, 255}, 60, 60);
             extra->setPosition(30, 30);
             n[0]->getParent()->addChild(extra, -5);
         }},
        {"two overlapping layers swap their order", [](auto& n) { n[0]->setLocalZOrder(10); }},
        {"a layer grows over another", [](auto& n) { n[2]->setScale(2.5f); }},
        {"a picture is flipped", [](auto& n) { static_cast<Sprite*>(n[3].get())->setFlippedX(true); }},
    };
    const std::string picture = writePng("quarters.png", quarters(20, 20, kQuarterColours));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        std::vector<RefPtr<Node>> nodes;
        for (int i = 0; i < 3; ++i) {
            auto layer = LayerColor::create({static_cast<std::uint8_t>(80 * (i + 1)), 40, 0, 255}, 50, 40);
            layer->setPosition(20.0f + 30 * i, 20.0f + 25 * i);
            scene->addChild(layer);
            nodes.push_back(layer);
        }
        auto sprite = Sprite::create(picture);
        sprite->setPosition(160, 160);
        scene->addChild(sprite);
        nodes.push_back(sprite);
        kept->renderer()->invalidate();
        ASSERT_EQ(firstDifference(), "");

        c.change(nodes);
        EXPECT_EQ(firstDifference(), "");
        EXPECT_GT(drawnArea(), 0);
        EXPECT_LT(drawnArea(), kSize * kSize) << "only the changed part is drawn";
    }
}

// A subtree nothing in changed is taken from the last frame as it was; changes deep in the tree, above
// it or around it must still show. The tree is drawn twice before each change, so the second frame takes
// everything from the first and the change meets nodes noted only as taken with their parents.
// On a target in a window's format, translucent shapes (dots of particles, a figure's circles) in a redrawn
// region are filled by the renderer itself; the picture must be the one SDL's whole redraw fills.
TEST_F(PartialRedrawTest, MovingTranslucentShapesOnAWindowsFormatShowAsAWholeRedrawFillsThem) {
    OffscreenRenderer whole({kSize, kSize}, false), partial({kSize, kSize}, false);
    ASSERT_TRUE(whole.isValid() && partial.isValid());
    prepareWholeAndKept(whole, partial);
    scene->removeAllChildren();
    auto backdrop = LayerColor::create({60, 140, 70, 255}, kSize, kSize);
    scene->addChild(backdrop);
    auto dots = DrawNode::create();
    scene->addChild(dots);
    auto figure = DrawNode::create();
    figure->drawSolidCircle({}, 14, 0, 24, {0.9f, 0.7f, 0.2f, 1});
    figure->drawSolidCircle({3, 4}, 6, 0, 12, {1, 1, 1, 0.5f});
    scene->addChild(figure);
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        dots->clear();
        for (int i = 0; i < 30; ++i) {
            const float x =
                static_cast<float>((i * 37 + frame * 11) % (kSize / 2)) + 0.3f * static_cast<float>(i);
            const float y = static_cast<float>((i * 53 + frame * 7) % (kSize / 2)) + 0.25f;
            dots->drawDot({x, y}, 2.0f + static_cast<float>(i % 5),
                          {static_cast<float>(i % 3) / 2, 0.5f, 1, static_cast<float>(1 + i * 8) / 255});
        }
        figure->setPosition(40.0f + 9.5f * static_cast<float>(frame),
                            60.0f + 4.25f * static_cast<float>(frame));
        figure->setOpacity(static_cast<std::uint8_t>(150 + frame * 8));
        whole.render(scene.get());
        partial.render(scene.get());
        EXPECT_EQ(differingPixels(whole.image(), partial.image()), 0);
        if (frame > 0) {
            EXPECT_LT(partial.renderer()->drawnArea(), kSize * kSize) << "only the changed part is drawn";
        }
    }
    EXPECT_GT(partial.renderer()->directWriteCount(), 0u) << "the shapes were filled by the renderer";
}

// A map's sparks: dots of a few pixels or less, lines and rectangles down to no width, moving by
// fractions of a pixel, some out past the target's edges. A shape's marked bounds must hold every pixel it
// fills (rectangles SDL fills at least a pixel wide), or its old pixels stay behind.
TEST_F(PartialRedrawTest, TinyShapesMovingByFractionsOfAPixelShowAsAWholeRedrawFillsThem) {
    OffscreenRenderer whole({kSize, kSize}, false), partial({kSize, kSize}, false);
    ASSERT_TRUE(whole.isValid() && partial.isValid());
    prepareWholeAndKept(whole, partial);
    scene->removeAllChildren();
    scene->addChild(LayerColor::create({60, 140, 70, 255}, kSize, kSize));
    auto sparks = DrawNode::create();
    scene->addChild(sparks);
    const float last = static_cast<float>(kSize);
    for (int frame = 0; frame < 24; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const float f = static_cast<float>(frame);
        sparks->clear();
        for (int i = 0; i < 60; ++i) {
            const float k = static_cast<float>(i);
            // Along the edges for the first ones, then anywhere.
            const float x = i < 12 ? (i % 2 == 0 ? -1.5f : last - 1.5f) + 0.29f * f
                                   : std::fmod(k * 17.3f + 0.37f * f, last);
            const float y =
                i < 12 ? std::fmod(k * 19.1f, last) - 0.21f * f : std::fmod(k * 23.7f + 0.23f * f, last);
            sparks->drawDot({x, y}, 0.3f + 0.05f * k, {1, 1, static_cast<float>(i % 4) / 3, 0.6f});
        }
        for (int i = 0; i < 6; ++i) {
            const float k = static_cast<float>(i), x = 20 + 30 * k + 0.3f * f, y = 50 + 0.45f * f;
            const float width = i % 3 == 0 ? 0 : 0.4f * k;
            sparks->drawSolidRect({x, y}, {x + width, y + 0.6f * k}, {1, 0.9f, 0.2f, i % 2 == 0 ? 1 : 0.5f});
            sparks->drawSolidRect({y, x}, {y + 0.6f * k, x + width}, {0.2f, 0.3f, 1, 0.7f});
            sparks->drawSegment({x, 150 + 0.2f * f}, {x + 12, 150 + 0.2f * f}, 0.2f + 0.1f * k,
                                {1, 0, 0, 0.8f});
            sparks->drawLine({x, 180 - 0.3f * f}, {x, 190 - 0.3f * f}, {1, 1, 1, 0.9f});
        }
        whole.render(scene.get());
        partial.render(scene.get());
        EXPECT_EQ(differingPixels(whole.image(), partial.image()), 0);
    }
}

// Like the title's glows: a large picture, clear but for a soft spot off its centre, turning by whole
// degrees through a full turn, growing and moving over a backdrop each frame, blended or added. Only the box
// of the spot is redrawn, not the box of the turned picture, and every frame shows as a whole redraw draws
// it, also at the quarter turns (the quad's edges along the axes) after frames drawn in the spot's box.
TEST_F(PartialRedrawTest, ATurningGlowRedrawsOnlyAroundItsVisibleTexels) {
    Image glow(80, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 30.5f, static_cast<float>(y) - 26.5f) / 10;
            if (d < 1) {
                glow.set(x, y, {255, 250, 230, static_cast<std::uint8_t>(220 * (1 - d))});
            }
        }
    }
    const std::string file = writePng("glow.png", glow);
    const std::string backdropFile = writePng("glow_backdrop.png", quarters(kSize, kSize, kQuarterColours));
    struct Case {
        const char* name;
        bool additive;
        std::uint8_t opacity;
    };
    const Case cases[] = {{"blended", false, 255}, {"added", true, 255}, {"blended, faded", false, 140}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenRenderer whole({kSize, kSize}, false), partial({kSize, kSize}, false);
        ASSERT_TRUE(whole.isValid() && partial.isValid());
        startOverBackdrop(whole, partial, backdropFile);
        auto spot = Sprite::create(file);
        spot->setBlendAdditive(c.additive);
        spot->setOpacity(c.opacity);
        scene->addChild(spot);
        for (int degrees = 0; degrees < 360; ++degrees) {
            SCOPED_TRACE("turned " + std::to_string(degrees));
            // Back and forth over the backdrop, with fractions of a pixel and of a scale step.
            const float step = static_cast<float>(degrees % 40);
            spot->setPosition(70.0f + 1.75f * step, 90.0f + 1.25f * step);
            spot->setRotation(static_cast<float>(degrees));
            spot->setScale(1.5f + 0.01f * step);
            whole.render(scene.get());
            partial.render(scene.get());
            const Image a = whole.image(), b = partial.image();
            int differing = 0, largest = 0;
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    const Color4B p = a.at(x, y), q = b.at(x, y);
                    differing += p != q ? 1 : 0;
                    largest =
                        std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                }
            }
            if (degrees % 45 == 0) {
                // A first use with an edge along an axis is blitted from SDL's layer, off by up to 2; a
                // spot left behind, cut off or turned the wrong way would be off by far more.
                ASSERT_LE(largest, 2);
            } else {
                ASSERT_EQ(differing, 0) << "off by up to " << largest;
            }
            // Past a jump back to the start, a quarter turn (a quad exactly along the axes, which SDL copies
            // as a rectangle, is marked whole) and the frames drawn whole to keep the still backdrop: the
            // turned picture's box is about 150 x 150; the spot's, about 35 x 35 at each place.
            if (degrees % 40 > 1 && degrees % 90 > 1 && partial.renderer()->drawnArea() < kSize * kSize) {
                EXPECT_LT(partial.renderer()->drawnArea(), 6000);
            }
        }
    }
}

// Like the launcher's ring: a round picture whose rim nearly meets its edges, turning in place by steps of
// a degree and a half (never a quarter turn, see above), upright or stretched along one axis, over a
// backdrop. Every frame shows as a whole redraw draws it, and only the box of its rim is redrawn: the turned
// box of its texels reaches about two fifths farther each way.
TEST_F(PartialRedrawTest, ATurningRingRedrawsOnlyInsideTheBoxOfItsRim) {
    Image ring(80, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            const float dx = static_cast<float>(x) - 39.5f, dy = static_cast<float>(y) - 39.5f;
            const float d = std::hypot(dx, dy);
            if (d >= 22 && d < 39) {
                // Coloured by its angle, so a wrong turn shows.
                const float a = std::atan2(dy, dx);
                ring.set(x, y,
                         {static_cast<std::uint8_t>(127 + 120 * std::cos(a)),
                          static_cast<std::uint8_t>(127 + 120 * std::sin(a)), 90,
                          static_cast<std::uint8_t>(d < 30 ? 255 : 160)});
            }
        }
    }
    const std::string file = writePng("ring.png", ring);
    const std::string backdropFile = writePng("ring_backdrop.png", quarters(kSize, kSize, kQuarterColours));
    struct Case {
        const char* name;
        float scaleX, scaleY;
    };
    const Case cases[] = {{"upright", 1.0f, 1.0f}, {"stretched", 1.4f, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenRenderer whole({kSize, kSize}, false), partial({kSize, kSize}, false);
        ASSERT_TRUE(whole.isValid() && partial.isValid());
        startOverBackdrop(whole, partial, backdropFile);
        auto turning = Sprite::create(file);
        turning->setPosition(101.25f, 98.5f);
        turning->setScaleX(c.scaleX);
        turning->setScaleY(c.scaleY);
        scene->addChild(turning);
        for (int step = 0; step < 240; ++step) {
            const float degrees = 3.25f + 1.5f * static_cast<float>(step);
            SCOPED_TRACE("turned " + std::to_string(degrees));
            turning->setRotation(degrees);
            whole.render(scene.get());
            partial.render(scene.get());
            ASSERT_EQ(differingPixels(whole.image(), partial.image()), 0);
            // Past the first frames and those drawn whole to keep the still backdrop: at most the box of the
            // rim's turned ellipse (its rim lies 40 texels out; a texel more), three pixels more each way.
            if (step > 2 && partial.renderer()->drawnArea() < kSize * kSize) {
                const double a = 41 * c.scaleX, b = 41 * c.scaleY, turn = degrees * kPi / 180;
                const double width = 2 * std::hypot(a * std::cos(turn), b * std::sin(turn)) + 6;
                const double height = 2 * std::hypot(a * std::sin(turn), b * std::cos(turn)) + 6;
                EXPECT_LE(partial.renderer()->drawnArea(), width * height);
            }
        }
    }
}

TEST_F(PartialRedrawTest, WhatAnOpaqueBackgroundCoversIsLeftOutAndTheRegionShowsAsSdlDrawsIt) {
    // Opaque backgrounds as a layout fills them (two, the second over the first), over shapes they hide and
    // under shapes that move: a region drawn from the last background it lies inside must show what SDL
    // draws for the whole scene. The backgrounds' edges fall inside pixels, so a region reaching past one
    // must not be drawn from it.
    OffscreenRenderer whole({kSize, kSize}, false), partial({kSize, kSize}, false);
    ASSERT_TRUE(whole.isValid() && partial.isValid());
    prepareWholeAndKept(whole, partial);
    scene->removeAllChildren();
    auto hidden = DrawNode::create();
    hidden->drawSolidCircle({100, 100}, 80, 0, 24, {0.9f, 0.1f, 0.1f, 0.6f});
    scene->addChild(hidden);
    auto lower = DrawNode::create();
    lower->drawSolidRect({10.5f, 20.25f}, {150.75f, 170.5f}, {0.3f, 0.6f, 0.3f, 1});
    scene->addChild(lower);
    auto upper = DrawNode::create();
    upper->drawSolidRect({30.5f, 0.5f}, {190.5f, 120.75f}, {0.5f, 0.8f, 0.4f, 1});
    scene->addChild(upper);
    auto dots = DrawNode::create();
    scene->addChild(dots);
    for (int frame = 0; frame < 16; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        dots->clear();
        for (int i = 0; i < 4; ++i) {
            const float x = static_cast<float>(i * 47 + 20 + frame * 2) + 0.3f;
            const float y = static_cast<float>((i * 53 + 30) % kSize + frame) + 0.6f;
            dots->drawDot({x, y}, 3.0f + static_cast<float>(i % 4),
                          {1, static_cast<float>(i % 3) / 2, 0.2f, static_cast<float>(60 + i * 30) / 255});
        }
        // Along the upper background's right edge, inside the pixel its edge falls in.
        dots->drawDot({190.0f, 40.0f + 3.0f * static_cast<float>(frame)}, 1.0f, {0.1f, 0.1f, 0.9f, 0.8f});
        if (frame == 8) {
            upper->setVisible(false);
        }
        whole.render(scene.get());
        partial.render(scene.get());
        EXPECT_EQ(differingPixels(whole.image(), partial.image()), 0);
    }
}

TEST_F(PartialRedrawTest, ChangesInsideAndAboveUnchangedSubtreesShowAsAWholeRedrawWouldDrawThem) {
    struct Tree {
        RefPtr<Node> outer, inner, fading, faded, hidden;
        RefPtr<LayerColor> deep, deepSibling, underFaded, underHidden;
        RefPtr<Sprite> picture;
    };
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
    };
    const std::string file = writePng("tree.png", quarters(16, 16, kQuarterColours));
    const Case cases[] = {
        {"a node deep under unchanged ones moves", [](Tree& t) { t.deep->setPosition(70, 10); }},
        {"the outer group moves", [](Tree& t) { t.outer->setPosition(30, 5); }},
        {"the inner group turns", [](Tree& t) { t.inner->setRotation(30); }},
        {"a group fades its subtree", [](Tree& t) { t.fading->setOpacity(90); }},
        {"a group tints its subtree",
         [](Tree& t) {
             t.fading->setCascadeColorEnabled(true);
             t.faded->setCascadeColorEnabled(true);
             t.fading->setColor({255, 128, 0});
         }},
        {"a hidden group is shown", [](Tree& t) { t.hidden->setVisible(true); }},
        {"a node under a hidden group moves, then the group is shown",
         [](Tree& t) {
             t.underHidden->setPosition(5, 5);
             t.hidden->setVisible(true);
         }},
        {"a deep node is hidden", [](Tree& t) { t.deep->setVisible(false); }},
        {"a deep node is removed", [](Tree& t) { t.deepSibling->removeFromParent(); }},
        {"a node is added deep",
         [](Tree& t) {
             auto extra = LayerColor::create({0, 255, 255, 255}, 12, 12);
             extra->setPosition(2, 30);
             t.inner->addChild(extra, -1);
         }},
        {"a node moves to another parent",
         [](Tree& t) {
             RefPtr<LayerColor> moved = t.deep;
             moved->removeFromParent();
             t.faded->addChild(moved);
         }},
        {"a picture's texture is let go", [file](Tree&) { TextureCache::instance().removeTexture(file); }},
        {"a picture deep in the tree is flipped", [](Tree& t) { t.picture->setFlippedY(true); }},
        {"a deep node is removed and another added in its place",
         [](Tree& t) {
             t.deepSibling->removeFromParent();
             auto extra = LayerColor::create({255, 0, 255, 255}, 20, 30);
             extra->setPosition(30, 25);
             t.inner->addChild(extra);
         }},
        {"two deep siblings swap their order", [](Tree& t) { t.deep->setLocalZOrder(5); }},
        {"a group moves under another parent at the same place and a node under it moves",
         [](Tree& t) {
             RefPtr<Node> moved = t.faded;
             moved->removeFromParent();
             t.outer->addChild(moved);
             moved->setPosition(90, 90);
             t.underFaded->setPositionX(5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        Tree t;
        t.outer = Node::create();
        t.outer->setPosition(10, 10);
        scene->addChild(t.outer);
        t.inner = Node::create();
        t.inner->setPosition(20, 20);
        t.outer->addChild(t.inner);
        t.deep = LayerColor::create({200, 60, 0, 255}, 30, 20);
        t.deep->setPosition(10, 10);
        t.inner->addChild(t.deep);
        t.deepSibling = LayerColor::create({60, 200, 0, 255}, 20, 30);
        t.deepSibling->setPosition(30, 25);
        t.inner->addChild(t.deepSibling);
        t.picture = Sprite::create(file);
        t.picture->setPosition(90, 40);
        t.inner->addChild(t.picture);
        t.fading = Node::create();
        t.fading->setCascadeOpacityEnabled(true);
        t.fading->setPosition(100, 100);
        scene->addChild(t.fading);
        t.faded = Node::create();
        t.faded->setCascadeOpacityEnabled(true);
        t.fading->addChild(t.faded);
        t.underFaded = LayerColor::create({0, 90, 250, 255}, 40, 40);
        t.faded->addChild(t.underFaded);
        t.hidden = Node::create();
        t.hidden->setPosition(140, 20);
        t.hidden->setVisible(false);
        scene->addChild(t.hidden);
        t.underHidden = LayerColor::create({250, 250, 250, 255}, 25, 25);
        t.hidden->addChild(t.underHidden);
        kept->renderer()->invalidate();
        ASSERT_EQ(firstDifference(), "");
        ASSERT_EQ(firstDifference(), "");
        ASSERT_EQ(drawnArea(), 0);

        c.change(t);
        EXPECT_EQ(firstDifference(), "");
        EXPECT_GT(drawnArea(), 0);
        // And the frames after it, taken from the frame the change was drawn in.
        EXPECT_EQ(firstDifference(), "");
        t.outer->setPositionY(t.outer->getPositionY() + 3);
        EXPECT_EQ(firstDifference(), "");
    }
}

// Like a board's row of bubbles: many siblings, each taken from the last frame by its place among its
// parent's children. Siblings gone, added or moved in the middle of the row must show, and the ones
// after them must not be taken for the ones before.
TEST_F(PartialRedrawTest, ChangesAmongManySiblingsShowAsAWholeRedrawWouldDrawThem) {
    struct Case {
        const char* name;
        std::function<void(Node& row, std::vector<RefPtr<LayerColor>>& cells)> change;
    };
    const Case cases[] = {
        {"one gone from the middle", [](Node&, auto& cells) { cells[11]->removeFromParent(); }},
        {"many gone in a run (more than the look ahead)",
         [](Node&, auto& cells) {
             for (int i = 3; i < 25; ++i) {
                 cells[i]->removeFromParent();
             }
         }},
        {"one gone and the next one moved",
         [](Node&, auto& cells) {
             cells[11]->removeFromParent();
             cells[12]->setPositionY(cells[12]->getPositionY() + 7);
         }},
        {"one added at the end",
         [](Node& row, auto&) {
             auto extra = LayerColor::create({0, 0, 0, 255}, 9, 9);
             extra->setPosition(5, 5);
             row.addChild(extra);
         }},
        {"one added under the others",
         [](Node& row, auto&) {
             auto extra = LayerColor::create({0, 0, 0, 255}, 30, 30);
             extra->setPosition(40, 40);
             row.addChild(extra, -1);
         }},
        {"the last one brought under the first",
         [](Node&, auto& cells) { cells.back()->setLocalZOrder(-1); }},
        {"one hidden and one shown",
         [](Node&, auto& cells) {
             cells[5]->setVisible(false);
             cells[6]->setVisible(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& row = freshRow();
        std::vector<RefPtr<LayerColor>> cells;
        for (int i = 0; i < 30; ++i) {
            auto cell = LayerColor::create(
                {static_cast<std::uint8_t>(8 * i), static_cast<std::uint8_t>(250 - 8 * i), 90, 255}, 14, 14);
            // Overlapping, so a cell taken out of order would show.
            cell->setPosition(static_cast<float>(6 * i % 180), static_cast<float>(20 + 5 * (i % 7)));
            cell->setVisible(i != 6);
            row.addChild(cell);
            cells.push_back(cell);
        }
        kept->renderer()->invalidate();
        ASSERT_EQ(firstDifference(), "");
        ASSERT_EQ(firstDifference(), "");
        c.change(row, cells);
        EXPECT_EQ(firstDifference(), "");
        EXPECT_EQ(firstDifference(), "");
        cells[0]->setPositionX(cells[0]->getPositionX() + 2);
        EXPECT_EQ(firstDifference(), "");
    }
}

// A panel that does not clip is taken from the last frame as any other node; one that clips is walked.
// Turning its clipping on or off, and changes under it and around it, must show.
TEST_F(PartialRedrawTest, PanelsClippingOrNotShowEveryChangeAsAWholeRedrawWouldDrawThem) {
    struct Panels {
        RefPtr<ui::Layout> outer, inner;
        RefPtr<LayerColor> underInner, beside;
    };
    struct Case {
        const char* name;
        std::function<void(Panels&)> change;
    };
    const Case cases[] = {
        {"the inner panel starts clipping", [](Panels& p) { p.inner->setClippingEnabled(true); }},
        {"the outer panel starts clipping", [](Panels& p) { p.outer->setClippingEnabled(true); }},
        {"the inner panel starts clipping, then stops",
         [](Panels& p) {
             p.inner->setClippingEnabled(true);
             p.inner->setClippingEnabled(false);
         }},
        {"the outer panel clips, then the inner one",
         [](Panels& p) {
             p.outer->setClippingEnabled(true);
             p.inner->setClippingEnabled(true);
         }},
        {"a node under the inner panel moves", [](Panels& p) { p.underInner->setPosition(30, 45); }},
        {"the inner panel grows",
         [](Panels& p) {
             p.inner->setContentSize({70, 60});
         }},
        {"a node beside the panels moves", [](Panels& p) { p.beside->setPositionX(150); }},
    };
    for (const bool innerClips : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (innerClips ? ", the inner panel clipping first" : ""));
            Node& row = freshRow();
            Panels p;
            p.outer = ui::Layout::create();
            p.outer->setContentSize({120, 100});
            p.outer->setPosition(20, 20);
            row.addChild(p.outer);
            p.inner = ui::Layout::create();
            p.inner->setContentSize({40, 30});
            p.inner->setPosition(30, 20);
            p.inner->setClippingEnabled(innerClips);
            p.outer->addChild(p.inner);
            // Wider than both panels, so any clip shows.
            p.underInner = LayerColor::create({200, 60, 0, 255}, 150, 20);
            p.underInner->setPosition(-40, 10);
            p.inner->addChild(p.underInner);
            auto underOuter = LayerColor::create({0, 90, 250, 255}, 160, 15);
            underOuter->setPosition(-30, 70);
            p.outer->addChild(underOuter);
            p.beside = LayerColor::create({60, 200, 0, 255}, 20, 20);
            p.beside->setPosition(170, 170);
            row.addChild(p.beside);
            kept->renderer()->invalidate();
            ASSERT_EQ(firstDifference(), "");
            ASSERT_EQ(firstDifference(), "");
            ASSERT_EQ(drawnArea(), 0);

            c.change(p);
            EXPECT_EQ(firstDifference(), "");
            EXPECT_EQ(firstDifference(), "");
            p.beside->setPositionY(p.beside->getPositionY() - 3);
            EXPECT_EQ(firstDifference(), "");
        }
    }
}

// Like a battle's board scrolling: rows of pictures far out of sight, each under a node of its own, move with
// their board frame after frame, and come into view or leave it; what comes into view must show as a whole
// redraw draws it, whether the board moves alone, with its parent turned or scaled, or with something out of
// sight changing under it.
TEST_F(PartialRedrawTest, ABoardScrollingItsRowsOutOfSightIntoViewShowsAsAWholeRedrawWouldDrawIt) {
    struct Board {
        RefPtr<Node> frame, board;  // the board under its frame
        std::vector<RefPtr<Node>> cells;
        RefPtr<ui::Layout> panel;
        RefPtr<LayerColor> block;
    };
    struct Case {
        const char* name;
        float dx, dy;  // each frame
        std::function<void(Board&, int frame)> change;
    };
    const Case cases[] = {
        {"the board scrolls down", 0, -9.3f, nullptr},
        {"the board scrolls down by fractions of a pixel", 0.1f, -1.37f, nullptr},
        {"the board scrolls up, then back down", 0, 7.9f,
         [](Board& b, int frame) {
             if (frame == 12) {
                 b.board->setPositionY(b.board->getPositionY() - 200);
             }
         }},
        {"a cell far out of sight moves into view as the board scrolls", 0, -3.1f,
         [](Board& b, int frame) {
             if (frame == 5) {
                 b.cells.back()->setPositionY(b.cells.back()->getPositionY() - 520);
             }
         }},
        {"a cell out of sight is flipped, then scrolls into view", 0, -11,
         [](Board& b, int frame) {
             if (frame == 2) {
                 static_cast<Sprite&>(*b.cells[122]->getChildren()[0]).setFlippedY(true);
             }
         }},
        {"the board's frame grows as it scrolls", 0, -6.2f,
         [](Board& b, int frame) { b.frame->setScale(1 + 0.01f * static_cast<float>(frame)); }},
        {"the board's frame turns as it scrolls", 0, -6.2f,
         [](Board& b, int frame) { b.frame->setRotation(0.5f * static_cast<float>(frame)); }},
        {"the board's frame slides sideways while it scrolls", 0, -4.4f,
         [](Board& b, int) { b.frame->setPositionX(b.frame->getPositionX() + 1.7f); }},
    };
    const std::string file = writePng("cell.png", quarters(16, 16, kQuarterColours));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& row = freshRow();
        Board b;
        // Clipping what it holds to the view, as a battle's board view does.
        auto view = ui::Layout::create();
        view->setContentSize({190, 190});
        view->setPosition(5, 5);
        view->setClippingEnabled(true);
        row.addChild(view);
        b.frame = Node::create();
        b.frame->setPosition(5, -5);
        view->addChild(b.frame);
        b.board = Node::create();
        b.frame->addChild(b.board);
        // Rows from the bottom of the view to far above its top (the view is 190 high; row 20 lies at 500).
        for (int r = 0; r < 30; ++r) {
            for (int k = 0; k < 6; ++k) {
                auto cell = Node::create();
                cell->setPosition(static_cast<float>(12 + 28 * k + (r % 2) * 14),
                                  static_cast<float>(20 + 24 * r));
                auto picture = Sprite::create(file);
                picture->setScale(1.5f);
                cell->addChild(picture);
                b.board->addChild(cell);
                b.cells.push_back(cell);
            }
        }
        // Out of sight too, each under a node of its own: a panel that clips what it holds, and a layer.
        auto group = Node::create();
        group->setPosition(60, 420);
        b.board->addChild(group);
        b.panel = ui::Layout::create();
        b.panel->setContentSize({40, 30});
        b.panel->setClippingEnabled(true);
        group->addChild(b.panel);
        auto held = LayerColor::create({200, 60, 0, 255}, 150, 20);
        held->setPosition(-40, 5);
        b.panel->addChild(held);
        group = Node::create();
        group->setPosition(120, 500);
        b.board->addChild(group);
        b.block = LayerColor::create({0, 90, 250, 255}, 30, 12);
        group->addChild(b.block);
        kept->renderer()->invalidate();
        ASSERT_EQ(firstDifference(), "");
        ASSERT_EQ(firstDifference(), "");

        for (int frame = 0; frame < 40; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            b.board->setPosition(b.board->getPositionX() + c.dx, b.board->getPositionY() + c.dy);
            if (c.change) {
                c.change(b, frame);
            }
            ASSERT_EQ(firstDifference(), "");
        }
    }
}

// A piece gone from among its siblings, or one come among them, is found again past it: the pieces after it
// are the last frame's, so only its own place is drawn, also while other pieces change all around (a
// frame of moving sparks, whose pieces match nothing of the last frame).
TEST_F(PartialRedrawTest, APieceGoneOrComeAmongManyRedrawsOnlyWhereItIs) {
    struct Case {
        const char* name;
        bool othersMove;
        std::function<void(Node& row, std::vector<RefPtr<LayerColor>>& cells)> change;
    };
    const auto goneFromTheMiddle = [](Node&, auto& cells) { cells[11]->removeFromParent(); };
    const auto comeUnderTheOthers = [](Node& row, auto&) {
        auto extra = LayerColor::create({200, 10, 10, 255}, 10, 10);
        extra->setPosition(60, 150);
        row.addChild(extra, -1);
    };
    const Case cases[] = {
        {"one gone from the middle", false, goneFromTheMiddle},
        {"one come under the others", false, comeUnderTheOthers},
        {"one gone while sparks move", true, goneFromTheMiddle},
        {"one come while sparks move", true, comeUnderTheOthers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& row = freshRow();
        std::vector<RefPtr<LayerColor>> cells;
        for (int i = 0; i < 30; ++i) {
            auto cell = LayerColor::create({static_cast<std::uint8_t>(8 * i), 120, 90, 255}, 10, 10);
            cell->setPosition(static_cast<float>(12 * (i % 10)), static_cast<float>(12 * (i / 10)));
            row.addChild(cell);
            cells.push_back(cell);
        }
        // Sparks drawn after the row, each moving every frame, to the side of the changes (regions below
        // or above a change would be joined with it).
        std::vector<RefPtr<LayerColor>> sparks;
        for (int i = 0; c.othersMove && i < 20; ++i) {
            auto spark = LayerColor::create({250, 250, static_cast<std::uint8_t>(10 * i), 255}, 2, 2);
            spark->setPosition(static_cast<float>(130 + 3 * i), 100);
            scene->addChild(spark);
            sparks.push_back(spark);
        }
        auto moveSparks = [&] {
            for (auto& spark : sparks) {
                spark->setPositionY(spark->getPositionY() + 3);
            }
        };
        kept->renderer()->invalidate();
        ASSERT_EQ(firstDifference(), "");
        moveSparks();
        ASSERT_EQ(firstDifference(), "");
        const long long sparksAlone = drawnArea();
        c.change(row, cells);
        moveSparks();
        EXPECT_EQ(firstDifference(), "");
        // The sparks' regions, and the piece's place (10 x 10) with room for a neighbour joined to it.
        EXPECT_LE(drawnArea(), sparksAlone * 2 + 2 * 10 * 10) << "only the piece's place is drawn";
    }
}

// Two targets that keep their pixels draw one scene in turn (a survey clears the marks of what changed):
// each must still show every change, also the ones the other one drew first.
TEST_F(PartialRedrawTest, TwoKeptTargetsDrawingOneSceneInTurnEachShowEveryChange) {
    auto other = std::make_unique<OffscreenRenderer>(Size{kSize, kSize});
    ASSERT_TRUE(other->isValid());
    other->setViewMapping(ViewMapping::pixels(kSize));
    other->setClearColor(kBackground);
    other->renderer()->setRetainsFrame(true);
    auto group = Node::create();
    scene->addChild(group);
    auto moving = LayerColor::create({200, 30, 30, 255}, 30, 30);
    group->addChild(moving);
    auto still = LayerColor::create({30, 30, 200, 255}, 30, 30);
    still->setPosition(100, 100);
    group->addChild(still);
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        moving->setPosition(static_cast<float>(10 * frame), static_cast<float>(5 * frame));
        // The other target draws first, so the change's marks are gone when `kept` surveys.
        other->render(scene.get());
        EXPECT_EQ(firstDifference(), "");
        offscreen->render(scene.get());
        EXPECT_EQ(other->image().pixels, offscreen->image().pixels);
    }
}

TEST_F(PartialRedrawTest, ATextLetGoWhileItsPieceIsTakenFromTheLastFrameStillDraws) {
    // Room for two texts. The third lets the oldest go during the frame that takes the first label's piece
    // (and its texture) from the last frame; the labels overlap, so that piece is drawn again.
    kept->renderer()->setTextCacheCapacity(2);
    auto first = Label::createWithSystemFont("one", "", 24);
    first->setPosition(60, 60);
    scene->addChild(first);
    auto second = Label::createWithSystemFont("two", "", 24);
    second->setPosition(70, 64);
    scene->addChild(second);
    kept->renderer()->invalidate();
    for (int frame = 0; frame < 5; ++frame) {
        if (frame == 2) {
            second->setString("three");
        }
        EXPECT_LE(largestDifference(), kCopyRounding) << "frame " << frame;
    }
}

TEST_F(PartialRedrawTest, ManySmallPiecesMovingAtOnceAreDrawnInAFewRegions) {
    // Like a screen of particles: every piece moves, each alone in its place.
    std::vector<RefPtr<Node>> dots;
    for (int i = 0; i < 90; ++i) {
        auto dot = LayerColor::create({static_cast<std::uint8_t>(40 + i * 2), 200, 90, 255}, 3, 3);
        dot->setPosition(static_cast<float>(5 + (i * 37) % (kSize - 10)),
                         static_cast<float>(5 + (i * 53) % (kSize - 10)));
        scene->addChild(dot);
        dots.push_back(dot);
    }
    kept->renderer()->invalidate();
    ASSERT_EQ(firstDifference(), "");
    for (int frame = 1; frame <= 3; ++frame) {
        for (std::size_t i = 0; i < dots.size(); ++i) {
            const Vec2 at = dots[i]->getPosition();
            dots[i]->setPosition(at.x + (i % 2 == 0 ? 2.0f : -2.0f), at.y + 1.0f);
        }
        EXPECT_EQ(firstDifference(), "") << "frame " << frame;
        EXPECT_LE(kept->renderer()->drawnRegions().size(), 6u);
    }
}

// Like the aiming line's dots and a counter: small pieces spread over the target, each moving a little, and
// a row of overlapping ones. Each change far from the others is drawn in a small region of its own, not in
// a box over the space between them, and no pixel is in two regions.
TEST_F(PartialRedrawTest, SmallChangesFarApartAreDrawnInSmallRegionsThatDoNotOverlap) {
    std::vector<RefPtr<Node>> moving;
    for (int i = 0; i < 5; ++i) {
        for (Vec2 at : {Vec2{10.0f + 40 * i, 10.0f + 38 * i}, Vec2{30.0f + 40 * i, 170.0f - 38 * i}}) {
            auto dot = LayerColor::create({230, 230, 40, 255}, 4, 4);
            dot->setPosition(at);
            scene->addChild(dot);
            moving.push_back(dot);
        }
    }
    for (int i = 0; i < 8; ++i) {
        auto link = LayerColor::create({40, static_cast<std::uint8_t>(100 + 15 * i), 230, 255}, 12, 12);
        link->setPosition(30.0f + 9 * i, 120.0f + (i % 2) * 5);
        scene->addChild(link);
    }
    kept->renderer()->invalidate();
    ASSERT_EQ(firstDifference(), "");
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (const RefPtr<Node>& dot : moving) {
            dot->setPositionX(dot->getPositionX() + 1);
        }
        EXPECT_EQ(firstDifference(), "");
        // Ten dots of 4 x 4 moved by a pixel, about 40 pixels apart: one box over two of them would be
        // about 2,000 pixels alone.
        EXPECT_LE(drawnArea(), 2000);
        const auto row = scene->getChildren();
        for (std::size_t i = moving.size(); i < row.size(); ++i) {
            row[i]->setPositionY(row[i]->getPositionY() + ((i + frame) % 2 == 0 ? 3.0f : -3.0f));
        }
        EXPECT_EQ(firstDifference(), "");
        const std::vector<SDL_Rect>& regions = kept->renderer()->drawnRegions();
        for (std::size_t a = 0; a < regions.size(); ++a) {
            for (std::size_t b = a + 1; b < regions.size(); ++b) {
                EXPECT_FALSE(SDL_HasIntersection(&regions[a], &regions[b]))
                    << "regions " << a << " and " << b;
            }
        }
    }
}

// A region an opaque picture covers is drawn from that picture up; what lies partly outside it, and what
// lies over it, must still show.
TEST_F(PartialRedrawTest, ChangesUnderAndOverAnOpaquePictureShowAsAWholeRedrawWouldDrawThem) {
    const std::string file = writePng("cover.png", quarters(60, 60, kQuarterColours));
    auto under = LayerColor::create({200, 200, 200, 255}, 20, 20);
    under->setPosition(85, 85);
    scene->addChild(under);
    auto cover = Sprite::create(file);
    cover->setPosition(100, 100);
    scene->addChild(cover);
    auto over = LayerColor::create({0, 0, 0, 120}, 10, 10);
    over->setPosition(95, 95);
    scene->addChild(over);
    kept->renderer()->invalidate();
    // Drawn a few times first, so the picture is drawn from its copy.
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(firstDifference(), "");
    }
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a layer moves under the picture", [&] { under->setPosition(90, 92); }},
        {"a layer moves out past the picture's edge", [&] { under->setPosition(60, 92); }},
        {"a layer moves back under the picture", [&] { under->setPosition(88, 88); }},
        {"a layer over the picture moves", [&] { over->setPosition(110, 104); }},
        {"a layer over the picture fades", [&] { over->setOpacity(40); }},
        {"the picture fades", [&] { cover->setOpacity(128); }},
        {"the picture shows again", [&] { cover->setOpacity(255); }},
        {"the picture moves off the layer under it", [&] { cover->setPosition(150, 150); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(firstDifference(), "");
        EXPECT_EQ(firstDifference(), "") << "the frame after";
    }
}

// A backdrop and a frame over it that stay the same for a few seconds are kept composed and regions are
// drawn from that copy; a change to them, or to what is drawn over them, must still show.
TEST_F(PartialRedrawTest, ChangesOverAndToAStillBackdropShowAsAWholeRedrawWouldDrawThem) {
    const std::string file = writePng("backdrop.png", quarters(kSize, kSize, kQuarterColours));
    auto backdrop = Sprite::create(file);
    backdrop->setPosition(kSize / 2, kSize / 2);
    scene->addChild(backdrop);
    auto frame = LayerColor::create({0, 0, 0, 100}, kSize, kSize / 2);
    scene->addChild(frame);
    auto mover = LayerColor::create({255, 255, 255, 200}, 10, 10);
    scene->addChild(mover);
    kept->renderer()->invalidate();
    auto step = [&](int n) {
        mover->setPosition(static_cast<float>(5 + n % 180), static_cast<float>(5 + (n * 3) % 180));
        return firstDifference();
    };
    int n = 0;
    // Long enough for the backdrop and the frame to be kept.
    for (; n < 150; ++n) {
        ASSERT_EQ(step(n), "") << "frame " << n;
    }
    struct Change {
        const char* name;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"the frame darkens", [&] { frame->setOpacity(180); }},
        {"the backdrop moves", [&] { backdrop->setPosition(kSize / 2 + 7, kSize / 2); }},
        {"a layer is added under the backdrop",
         [&] {
             scene->addChild(LayerColor::create({0, 0, 255, 255}, 30, 30), -1);
         }},
        {"the frame goes", [&] { frame->setVisible(false); }},
        {"the clear colour changes",
         [&] {
             kept->setClearColor({0, 90, 0, 255});
             offscreen->setClearColor({0, 90, 0, 255});
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        // The frames after it, up to and past the next bottom kept.
        for (int until = n + 130; n < until; ++n) {
            ASSERT_EQ(step(n), "") << "frame " << n;
        }
    }
}

// Balls moving over a still backdrop kept composed, blended from their copies (their clear pixels
// skipped, their opaque ones copied): every frame must show what a whole redraw shows, the ball faded,
// tinted, added or hanging over the edge too.
TEST_F(PartialRedrawTest, BallsBlendedFromTheirCopiesOverAStillBackdropShowAsAWholeRedrawWouldDrawThem) {
    const std::string backdropFile = writePng("backdrop.png", quarters(kSize, kSize, kQuarterColours));
    // Opaque inside, its edge fading out, clear outside; stripes so a misplaced pixel shows.
    Image disc(90, 90);
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 90; ++x) {
            const float r = std::hypot(static_cast<float>(x) - 44.5f, static_cast<float>(y) - 44.5f);
            const int alpha = r < 38 ? 255 : r < 44 ? static_cast<int>((44 - r) * 42) : 0;
            disc.set(x, y,
                     {static_cast<std::uint8_t>(x * 7 % 256), static_cast<std::uint8_t>(y * 5 % 256), 90,
                      static_cast<std::uint8_t>(alpha)});
        }
    }
    const std::string discFile = writePng("disc.png", disc);
    auto backdrop = Sprite::create(backdropFile);
    backdrop->setPosition(kSize / 2, kSize / 2);
    scene->addChild(backdrop);
    // A veil over the backdrop, kept composed with it.
    scene->addChild(LayerColor::create({0, 0, 0, 100}, kSize, kSize));
    auto ball = Sprite::create(discFile);
    // Turned a little, so the whole redraw blends it with the triangles' arithmetic, as its copy is.
    ball->setRotation(7);
    scene->addChild(ball);
    auto small = Sprite::create(discFile);
    small->setScale(0.4f);
    small->setRotation(-12);
    scene->addChild(small);
    kept->renderer()->invalidate();
    int n = 0;
    auto step = [&] {
        ++n;
        ball->setPosition(60.25f + static_cast<float>(n % 80), 90.5f + static_cast<float>(n % 40));
        small->setPosition(150.5f - static_cast<float>(n % 60), 40.25f);
        return firstDifference();
    };
    // Long enough for the backdrop and the veil to be kept (the first frames are drawn whole).
    while (n < 250) {
        ASSERT_EQ(step(), "") << "frame " << n;
    }
    struct Change {
        const char* name;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"the ball fades", [&] { ball->setOpacity(140); }},
        {"the ball is tinted at full opacity",
         [&] {
             ball->setOpacity(255);
             ball->setColor({200, 90, 255});
         }},
        {"the ball is added", [&] { ball->setBlendAdditive(true); }},
        {"the ball hangs over the edge",
         [&] {
             ball->setBlendAdditive(false);
             ball->setColor({255, 255, 255});
             ball->setRotation(40);
             ball->setAnchorPoint({0.2f, 0.9f});
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        for (int until = n + 5; n < until;) {
            ASSERT_EQ(step(), "") << "frame " << n;
        }
    }
}

TEST_F(PartialRedrawTest, AFrameLikeTheLastDrawsNothingAndInvalidatingDrawsAll) {
    auto layer = LayerColor::create({200, 0, 0, 255}, 50, 50);
    scene->addChild(layer);
    kept->render(scene.get());
    EXPECT_EQ(drawnArea(), kSize * kSize) << "the first frame is drawn whole";

    kept->render(scene.get());
    EXPECT_EQ(drawnArea(), 0);

    kept->renderer()->invalidate();
    kept->render(scene.get());
    EXPECT_EQ(drawnArea(), kSize * kSize);
}

TEST_F(PartialRedrawTest, ATargetThatKeepsNoPixelsIsDrawnWholeEveryFrame) {
    scene->addChild(LayerColor::create({200, 0, 0, 255}, 50, 50));
    for (int frame = 0; frame < 2; ++frame) {
        offscreen->render(scene.get());
        EXPECT_EQ(offscreen->renderer()->drawnArea(), kSize * kSize);
    }
}

}  // namespace
}  // namespace platform::render

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "unit/platform/render/RenderFixture.h"

namespace platform::render {
namespace {

// On a target that keeps its pixels, pictures drawn again come from copies of what the software
// rasteriser made of them; every frame must still show what a whole redraw by triangles shows.
class RasterCopiesTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        makeKeptTarget({30, 60, 90, 255});
    }

    // The largest difference of a colour channel between the kept target and a whole redraw.
    int largestDifference() { return largestKeptDifference(false); }

    // Moved by a fraction of a pixel from `at`, the node shows as a whole redraw shows it, from a kept copy.
    void expectMovedByAFractionAsAWholeRedraw(Node& node, Vec2 at) {
        node.setPosition(at.x + 0.3f, at.y + 0.2f);
        EXPECT_EQ(largestDifference(), 0) << "moved by a fraction";
        EXPECT_GT(kept->renderer()->rasterCopyCount(), 0u) << "a copy is kept";
    }

    // Three frames of the same scene, each drawn anew (a shape's first use, its copy's making, the copy),
    // each as a whole redraw shows it.
    void expectEachUseAsAWholeRedraw(const std::string& what) {
        for (int frame = 0; frame < 3; ++frame) {
            kept->renderer()->invalidate();
            EXPECT_EQ(largestDifference(), 0) << what << "frame " << frame;
        }
    }

    // A picture of coloured stripes, opaque or with alpha falling off to the right.
    static Image stripes(int w, int h, bool fading) {
        Image image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto alpha = static_cast<std::uint8_t>(fading ? 255 - x * 255 / (w - 1) : 255);
                image.set(x, y,
                          {static_cast<std::uint8_t>(x * 37 % 256), static_cast<std::uint8_t>(y * 53 % 256),
                           static_cast<std::uint8_t>((x + y) * 11 % 256), alpha});
            }
        }
        return image;
    }
};

TEST_F(RasterCopiesTest, PicturesDrawnAgainShowWhatTheirTrianglesShow) {
    struct Case {
        const char* name;
        bool fading;
        std::function<void(Sprite&)> pose;
    };
    const Case cases[] = {
        {"opaque, scaled down at a fraction of a pixel", false,
         [](Sprite& s) {
             s.setPosition(60.3f, 70.7f);
             s.setScale(0.48f);
         }},
        {"opaque, enlarged", false, [](Sprite& s) { s.setScale(1.7f); }},
        {"turned", false, [](Sprite& s) { s.setRotation(33); }},
        {"flipped", false, [](Sprite& s) { s.setFlippedX(true); }},
        {"hanging over the left and bottom edges", false, [](Sprite& s) { s.setPosition(-20.4f, -15.6f); }},
        // Corners left of and above the target are cut toward zero, not down.
        {"hanging over the left and top edges", false, [](Sprite& s) { s.setPosition(24.6f, 195.3f); }},
        {"tinted and faded", true,
         [](Sprite& s) {
             s.setColor({200, 120, 255});
             s.setOpacity(170);
         }},
        {"opaque and faded", false, [](Sprite& s) { s.setOpacity(90); }},
        {"additive", true, [](Sprite& s) { s.setBlendAdditive(true); }},
        {"partly clear", true, [](Sprite& s) { s.setScale(0.8f); }},
        // Written and blended with the triangles' own arithmetic, from the first frame on.
        {"turned and partly clear", true,
         [](Sprite& s) {
             s.setRotation(-21);
             s.setScale(1.3f);
         }},
    };
    const std::string opaque = writePng("opaque.png", stripes(90, 70, false));
    const std::string fading = writePng("fading.png", stripes(90, 70, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto sprite = Sprite::create(c.fading ? fading : opaque);
        sprite->setPosition(100.4f, 90.6f);
        c.pose(*sprite);
        scene->addChild(sprite);
        // The first frame rasterises, the second keeps a copy, the third draws from it.
        for (int frame = 0; frame < 3; ++frame) {
            kept->renderer()->invalidate();
            EXPECT_EQ(largestDifference(), 0) << "frame " << frame;
        }
        EXPECT_GT(kept->renderer()->rasterCopyCount(), 0u) << "a copy is kept";
    }
}

TEST_F(RasterCopiesTest, APictureMovingByWholeOrPartPixelsAndItsTwinKeepTheirOwnLook) {
    const std::string first = writePng("first.png", stripes(40, 30, false));
    Image other = stripes(40, 30, false);
    for (Color4B& p : other.pixels) {
        p = {p.b, p.r, p.g, p.a};
    }
    const std::string second = writePng("second.png", other);
    // Two pictures of the same size at the same fractions of a pixel: each copy keeps its own picture.
    auto a = Sprite::create(first);
    auto b = Sprite::create(second);
    a->setScale(0.7f);
    b->setScale(0.7f);
    scene->addChild(a);
    scene->addChild(b);
    const float steps[] = {0, 1, 2, 2.25f, 3.5f, 4, 7, 7};
    for (float step : steps) {
        SCOPED_TRACE(step);
        a->setPosition(40 + step, 50.3f + step);
        b->setPosition(120 + step, 50.3f + step);
        EXPECT_EQ(largestDifference(), 0);
    }
    EXPECT_GT(kept->renderer()->rasterCopyCount(), 0u);
}

TEST_F(RasterCopiesTest, APictureTurningEveryFrameIsWrittenStraightIntoTheTargetAsItsTrianglesShow) {
    // Each frame a new shape: written directly, a row's span at a time, never from a layer. Each case
    // turns from its own angle, so no shape comes again, and none lies along the axes.
    struct Case {
        const char* name;
        float firstAngle;
        std::function<void(Sprite&)> pose;
    };
    const Case cases[] = {
        {"blended", 7, [](Sprite&) {}},
        {"tinted and faded", 10,
         [](Sprite& s) {
             s.setColor({200, 120, 255});
             s.setOpacity(170);
         }},
        {"additive", 13, [](Sprite& s) { s.setBlendAdditive(true); }},
    };
    const std::string fading = writePng("fading.png", stripes(90, 70, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto sprite = Sprite::create(fading);
        sprite->setScale(1.6f);
        c.pose(*sprite);
        scene->addChild(sprite);
        const std::size_t before = kept->renderer()->directWriteCount();
        for (int frame = 0; frame < 12; ++frame) {
            SCOPED_TRACE(frame);
            sprite->setRotation(c.firstAngle + static_cast<float>(frame * 29));
            sprite->setPosition(90.3f + static_cast<float>(frame) * 3.7f,
                                110.6f - static_cast<float>(frame) * 2.2f);
            EXPECT_EQ(largestDifference(), 0);
        }
        EXPECT_GE(kept->renderer()->directWriteCount(), before + 12);
    }
}

TEST_F(RasterCopiesTest, ATurningRingShowsWhatItsTrianglesShowWithItsHoleAndCornersPassedOver) {
    // Like the launcher's ring: clear in its middle and past its rim. Written straight each frame, the
    // pixels over its hole and its corners are passed over, and every frame shows what a whole redraw shows.
    Image ring(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
            if (d >= 12 && d <= 28) {
                ring.set(
                    x, y,
                    {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(200 - y),
                     static_cast<std::uint8_t>(x * y % 256), static_cast<std::uint8_t>(20 + (x + y) % 200)});
            }
        }
    }
    const std::string file = writePng("ring.png", ring);
    for (const float scale : {1.4f, 0.8f}) {
        SCOPED_TRACE(scale);
        scene->removeAllChildren();
        auto sprite = Sprite::create(file);
        sprite->setScale(scale);
        scene->addChild(sprite);
        const std::size_t before = kept->renderer()->directWriteCount();
        for (int frame = 0; frame < 8; ++frame) {
            SCOPED_TRACE(frame);
            sprite->setRotation(11.0f + static_cast<float>(frame * 41));  // none along the axes
            sprite->setPosition(100.3f + static_cast<float>(frame) * 2.9f, 90.6f);
            EXPECT_EQ(largestDifference(), 0);
        }
        EXPECT_GE(kept->renderer()->directWriteCount(), before + 8);
    }
}

TEST_F(RasterCopiesTest, ATurnedSpotOfAClearPictureShowsWhatItsTrianglesShowFirstAndFromItsCopy) {
    // Like the title's glows: a large picture clear but for a soft spot off its centre. Its copy is made
    // only where the spot's texels can land, and drawn from it the spot shows as its triangles do. Turned
    // by nearly a quarter, the quad's whole-pixel corners lie on two columns and two rows while its own
    // do not: it keeps no copy and is written straight into the target each time.
    Image glow(120, 120);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 40.5f, static_cast<float>(y) - 70.5f) / 18;
            if (d < 1) {
                glow.set(x, y,
                         {static_cast<std::uint8_t>(150 + x), static_cast<std::uint8_t>(100 + y),
                          static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(230 * (1 - d))});
            }
        }
    }
    const std::string file = writePng("glow.png", glow);
    struct Case {
        const char* name;
        float rotation, scale;
        bool additive;
        std::uint8_t opacity;
        bool copied;
    };
    const Case cases[] = {
        {"turned", 33, 1.3f, false, 255, true},
        {"turned, enlarged and added", -140, 1.5f, true, 255, true},
        {"turned, shrunk and faded", 211, 0.7f, false, 150, true},
        {"turned by nearly a quarter", 89.95f, 1.2f, false, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto sprite = Sprite::create(file);
        sprite->setPosition(100.4f, 90.6f);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        sprite->setBlendAdditive(c.additive);
        sprite->setOpacity(c.opacity);
        scene->addChild(sprite);
        const std::size_t copies = kept->renderer()->rasterCopyCount();
        const std::size_t written = kept->renderer()->directWriteCount();
        // The first frame writes it straight, the second keeps a copy, the third draws from it.
        for (int frame = 0; frame < 3; ++frame) {
            kept->renderer()->invalidate();
            EXPECT_EQ(largestDifference(), 0) << "frame " << frame;
        }
        if (c.copied) {
            EXPECT_GT(kept->renderer()->rasterCopyCount(), copies) << "a copy is kept";
        } else {
            EXPECT_EQ(kept->renderer()->rasterCopyCount(), copies) << "no copy is kept";
            EXPECT_GE(kept->renderer()->directWriteCount(), written + 3) << "written straight each frame";
        }
    }
}

TEST_F(RasterCopiesTest, APictureMovedByLessThanAPixelIsNotRedrawnOnceItShowsFromItsCopy) {
    // Like the title's bobbing logo: drawn from its copy, a picture whose whole-pixel corners stay where
    // they were draws nothing, and the frame still shows what a whole redraw does. Its first use is
    // blitted from SDL's layer (off by up to 2), so it is drawn again until what shows is its copy's.
    struct Case {
        const char* name;
        bool fading;
        float scale;
    };
    const Case cases[] = {{"partly clear", true, 1}, {"opaque, halved", false, 0.5f}};
    struct Step {
        float offset;
        bool drawn;
    };
    // First use, copy kept, first drawn from it, then fractions; a whole pixel on, then fractions again.
    const Step steps[] = {{0, true},     {0.05f, true}, {0.1f, true},   {0.15f, false},
                          {0.2f, false}, {1.2f, true},  {1.22f, false}, {1.24f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto sprite =
            Sprite::create(writePng(c.fading ? "fading.png" : "opaque.png", stripes(40, 30, c.fading)));
        sprite->setScale(c.scale);
        scene->addChild(sprite);
        for (std::size_t k = 0; k < std::size(steps); ++k) {
            SCOPED_TRACE("step " + std::to_string(k));
            sprite->setPosition(100.2f + steps[k].offset, 90.2f + steps[k].offset);
            EXPECT_LE(largestDifference(), k == 0 ? 2 : 0);
            if (k > 0) {
                EXPECT_EQ(kept->renderer()->drawnArea() > 0, steps[k].drawn);
            }
        }
    }
}

TEST_F(RasterCopiesTest, AStillPicturesFirstUseIsDrawnAgainWholeWhenItNextMovesByAFraction) {
    // A still picture shows its first use (blitted from SDL's layer, off by up to 2) until something
    // changes over it; a small picture passing over a part of it makes its copy there. Moved and moved back
    // in one frame, it is surveyed again as it was, with its copy now kept; moved by a fraction of a pixel
    // after that, it is drawn again whole, as only the part passed over showed from the copy.
    auto still = Sprite::create(writePng("fading.png", stripes(40, 30, true)));
    auto passer = Sprite::create(writePng("small.png", stripes(6, 6, false)));
    still->setPosition(100.2f, 90.2f);
    passer->setPosition(85.5f, 90.5f);
    scene->addChild(still);
    scene->addChild(passer);
    EXPECT_LE(largestDifference(), 2) << "first use";
    passer->setPosition(86.5f, 90.5f);
    EXPECT_LE(largestDifference(), 2) << "passed over in part";
    still->setPosition(101.2f, 90.2f);
    still->setPosition(100.2f, 90.2f);
    EXPECT_LE(largestDifference(), 2) << "surveyed again as it was";
    still->setPosition(100.25f, 90.25f);
    EXPECT_EQ(largestDifference(), 0) << "moved by a fraction";
    EXPECT_GT(kept->renderer()->drawnArea(), 0);
}

TEST_F(RasterCopiesTest, UprightPartsOfAPictureTooLargeToReadWholeShowWhatTheirTrianglesShow) {
    // Like sprites of a large atlas drawn larger or smaller: SDL copies an upright quad scaled, and its copy
    // is made from the texels of its own rectangle alone. Each pose's frames (the first made, the second
    // kept, the third from the copy) and a move by a fraction must show as a whole redraw does.
    struct Case {
        const char* name;
        Rect part;
        float scale;
        Vec2 at;
    };
    const Case cases[] = {
        {"enlarged", {700, 820, 60, 45}, 1.7f, {100.4f, 90.6f}},
        {"made smaller", {3, 5, 150, 120}, 0.55f, {60.3f, 70.7f}},
        {"at the picture's far corner", {990, 1000, 40, 30}, 1.25f, {120, 110}},
        {"hanging over the target's edge", {400, 300, 80, 80}, 1.4f, {-10.6f, 20.2f}},
    };
    const std::string atlas = writePng("atlas.png", stripes(1030, 1030, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto sprite = Sprite::create(atlas);
        sprite->setTextureRect(c.part);
        sprite->setScale(c.scale);
        sprite->setPosition(c.at);
        scene->addChild(sprite);
        expectEachUseAsAWholeRedraw("");
        expectMovedByAFractionAsAWholeRedraw(*sprite, c.at);
    }
}

TEST_F(RasterCopiesTest, ALabelsCharactersDrawnLargerOrSmallerShowWhatTheirTrianglesShow) {
    // Like a score popping up in a character atlas: its characters are upright quads side by side, which
    // SDL copies one by one, and a label growing frame by frame is a new shape at every size. Each size's
    // frames (the first made, the second kept, the third from the copy) and a move by a fraction must show
    // as a whole redraw does.
    struct Case {
        const char* name;
        const char* text;
        bool largeAtlas;  // too large to be read whole: each character's texels are read alone
        float scale;
        Vec2 at;
    };
    const Case cases[] = {
        {"two characters enlarged", "42", false, 1.3f, {20.4f, 90.6f}},
        {"four made smaller", "2417", false, 0.45f, {60.3f, 70.7f}},
        {"one character", "7", false, 0.8f, {100, 40}},
        {"a character the atlas lacks leaves a gap", "4?2", false, 0.6f, {30.2f, 30.7f}},
        {"of an atlas too large to read whole", "905", true, 0.7f, {40.6f, 120.3f}},
        {"hanging over the target's edge", "90", false, 1.1f, {-12.6f, 20.2f}},
    };
    const std::string small = writePng("digits.png", stripes(400, 55, true));
    const std::string large = writePng("large-digits.png", stripes(1030, 1030, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto label = Label::createWithCharMap(c.largeAtlas ? large : small, 40, 55, '0');
        label->setString(c.text);
        label->setAnchorPoint({0, 0});
        label->setPosition(c.at);
        scene->addChild(label);
        for (int step = 0; step < 4; ++step) {
            label->setScale(c.scale * (1 + 0.07f * static_cast<float>(step)));
            expectEachUseAsAWholeRedraw("size " + std::to_string(step) + ", ");
        }
        expectMovedByAFractionAsAWholeRedraw(*label, c.at);
    }
}

TEST_F(RasterCopiesTest, TurnedPartsOfAPictureTooLargeToReadWholeShowWhatTheirTrianglesShow) {
    // Like a falling bubble of a large atlas, turning and shrinking: only the texels its corners span are
    // read. Held still, its first use, its copy's making and the copy; turning every frame, written straight
    // into the target. Each must show as a whole redraw does.
    struct Case {
        const char* name;
        Rect part;
        float scale;
        float angle;
    };
    const Case cases[] = {
        {"turned a little", {700, 820, 60, 45}, 1.2f, 4},
        {"turned and made smaller", {3, 5, 150, 120}, 0.55f, 33},
        {"at the picture's far corner", {990, 985, 40, 45}, 1.3f, 71},
    };
    const std::string atlas = writePng("atlas.png", stripes(1030, 1030, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto sprite = Sprite::create(atlas);
        sprite->setTextureRect(c.part);
        sprite->setScale(c.scale);
        sprite->setRotation(c.angle);
        sprite->setPosition(100.4f, 90.6f);
        scene->addChild(sprite);
        expectEachUseAsAWholeRedraw("held still, ");
        const std::size_t before = kept->renderer()->directWriteCount();
        for (int frame = 0; frame < 6; ++frame) {
            sprite->setRotation(c.angle + static_cast<float>(frame * 23 + 5));
            sprite->setPosition(100.4f + static_cast<float>(frame) * 2.3f, 90.6f);
            EXPECT_EQ(largestDifference(), 0) << "turning, frame " << frame;
        }
        EXPECT_GE(kept->renderer()->directWriteCount(), before + 6) << "written straight";
    }
}

TEST_F(RasterCopiesTest, OnlyATargetThatKeepsItsPixelsKeepsCopies) {
    scene->addChild(Sprite::create(writePng("opaque.png", stripes(20, 20, false))));
    for (int frame = 0; frame < 3; ++frame) {
        offscreen->render(scene.get());
        kept->renderer()->invalidate();
        kept->render(scene.get());
    }
    EXPECT_EQ(offscreen->renderer()->rasterCopyCount(), 0u);
    EXPECT_GT(kept->renderer()->rasterCopyCount(), 0u);
}

}  // namespace
}  // namespace platform::render

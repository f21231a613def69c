/*
 * Checks how the texture cache loads pictures, answers asynchronous requests, lets pixels go and
 * stands in for files it cannot read. Requests are queued and their callbacks run while the
 * director advances frames, so the asynchronous tests pump frames(1) until the answers arrive.
 * Several tests rewrite or cut a file on disk between steps; the colour drawn afterwards tells
 * whether the pixels came from memory, from the file or from placeholder art. The cache is one
 * shared instance, so the tests use file names of their own, and the fixture's warnings list shows
 * how often a failure was logged.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/PlaceholderArt.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "unit/platform/render/RenderFixture.h"

namespace platform::render {
namespace {

using TextureCacheTest = RenderFixture;

// logOnce remembers texts for the whole process, so each missing name is used by one case only.
std::string uniqueName(const std::string& stem) {
    // One counter serves all stems, so the number depends on the order of calls. The stem stays
    // readable in the name because words in it, such as "bubble" or "blue", choose the placeholder
    // art.
    static int counter = 0;
    return stem + "-" + std::to_string(++counter) + ".png";
}

TEST_F(TextureCacheTest, AsyncLoadsCallBackOnLaterFramesInRequestOrder) {
    TextureCache& cache = TextureCache::instance();
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        // The sizes differ, 10x20, 11x21 and 12x22, so an answer carrying the wrong picture is
        // noticed.
        files.push_back(
            writePng("async" + std::to_string(i) + ".png", Image(10 + i, 20 + i, {255, 0, 0, 255})));
    }
    const std::string missing = uniqueName("async_missing_blue_bubble");
    files.push_back(missing);
    struct Done {
        Texture texture;
        std::uint64_t frame;
    };
    std::vector<Done> done;
    const std::uint64_t requestFrame = director().getFrameCount();
    for (const std::string& file : files) {
        cache.addImageAsync(file, [&done](const Texture& t) {
            // The frame is noted while the callback runs, to be compared with the frame of the
            // request.
            done.push_back({t, director().getFrameCount()});
        });
    }
    // The first file again: already requested, still answered in its place.
    cache.addImageAsync(files[0], [&done](const Texture& t) {
        done.push_back({t, director().getFrameCount()});
    });
    // No callback may run inside addImageAsync. The count is of requests, not of distinct files:
    // three pictures, the missing one and the repeat make 5.
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(cache.pendingCount(), 5u);

    // Decodes that finish before the next frame begins are still answered in a later frame than the request.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Decoding takes an unknown time, so frames are pumped until the five answers are in. The
    // limit of 500 rounds, about a second of sleeping, turns a lost callback into a failure
    // instead of a hang.
    for (int i = 0; i < 500 && done.size() < 5; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Must hold before the entries are indexed below.
    ASSERT_EQ(done.size(), 5u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(done[i].texture.file, files[i]);
        EXPECT_EQ(done[i].texture.size, Size(10.0f + i, 20.0f + i));
        EXPECT_FALSE(done[i].texture.placeholder);
    }
    // A failed load is still answered, in its own place and under the name asked for, with the
    // placeholder flag set. It neither skips its callback nor holds up the repeat behind it.
    EXPECT_EQ(done[3].texture.file, missing);
    EXPECT_TRUE(done[3].texture.placeholder);
    EXPECT_EQ(done[4].texture.file, files[0]);
    for (const Done& d : done) {
        EXPECT_GT(d.frame, requestFrame);
    }
    EXPECT_EQ(cache.pendingCount(), 0u);
    EXPECT_TRUE(cache.hasTexture(files[1]));
}

// Once every renderer holds its texture the decoded pixels are let go; a renderer made later still gets the
// same picture, read again from the file or drawn again as placeholder art.
TEST_F(TextureCacheTest, ARendererMadeLaterDrawsTheSamePicture) {
    const std::string file = writePng(
        "later.png",
        quarters(40, 40, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}}));
    // One name has a file to read again, the other has none and must have its art drawn a second
    // time.
    for (const std::string& name : {file, uniqueName("later_missing_green_bubble")}) {
        SCOPED_TRACE(name);
        scene->removeAllChildren();
        auto sprite = Sprite::create(name);
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        // Drawing with the fixture's renderer first gives it its texture, so the renderer made
        // next comes after the pixels may have been let go.
        const Image first = draw();
        OffscreenRenderer later(Size{kSize, kSize});
        ASSERT_TRUE(later.isValid());
        later.setViewMapping(ViewMapping::pixels(kSize));
        later.setClearColor(kBackground);
        later.render(scene.get());
        const Image second = later.image();
        // The samples at 85, 95, 105 and 115 put four points in each quarter of the 40 pixel
        // picture, which spans 80 to 120. They also lie well inside the 90 pixel bubble. The
        // second check keeps two equally blank images from passing.
        for (int y = 85; y <= 115; y += 10) {
            for (int x = 85; x <= 115; x += 10) {
                EXPECT_EQ(second.at(x, y), first.at(x, y)) << x << "," << y;
                EXPECT_NE(first.at(x, y), kBackground) << x << "," << y;
            }
        }
    }
}

TEST_F(TextureCacheTest, CachedImageStillAnswersOnALaterFrame) {
    std::string file = writePng("cached.png", Image(6, 6, {0, 0, 255, 255}));
    // Loads the picture at once, so the request below finds it already in the cache.
    ASSERT_FALSE(TextureCache::instance().getTexture(file).placeholder);
    int calls = 0;
    TextureCache::instance().addImageAsync(file, [&calls](const Texture&) { ++calls; });
    // Even with the texture at hand the callback waits for a frame, so callers see one order of
    // events whether or not the file was cached. A single frame is enough, as there is nothing
    // left to decode.
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, AsyncLoadSurvivesADirectorReset) {
    std::string file = writePng("after-reset.png", Image(8, 8, {0, 255, 0, 255}));
    bool called = false;
    TextureCache::instance().addImageAsync(file, [&called](const Texture&) { called = true; });
    // A reset drops every frame hook; the next request puts the cache's hook back.
    director().reset();
    // The reset also ends the running scene, so one is started again before frames are pumped.
    director().runWithScene(scene);
    // Its empty callback does not matter: the request is made to hook the cache to the director
    // again, and the answer awaited below is that of the first request.
    TextureCache::instance().addImageAsync(file, [](const Texture&) {});
    for (int i = 0; i < 500 && !called; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(called);
}

TEST_F(TextureCacheTest, PlaceholderArtFollowsTheName) {
    struct Case {
        const char* name;
        PlaceholderKind kind;
        char centreHue;  // '?' for no check
    };
    // Letter case and a folder in front do not matter, and a colour word may be joined on, as in
    // "ballYellow". "Battle_spot_04.png" names no colour and still has a definite one, green. The
    // last two names match no kind and fall through to Missing.
    const Case cases[] = {
        {"bubble_red.png", PlaceholderKind::Bubble, 'r'},
        {"ui/Ball_Idle_Blue.png", PlaceholderKind::Bubble, 'b'},
        {"Battle_spot_04.png", PlaceholderKind::Bubble, 'g'},
        {"ballYellow.png", PlaceholderKind::Bubble, 'y'},
        {"shop_panel.png", PlaceholderKind::Panel, '?'},
        {"Common_di_2.png", PlaceholderKind::Panel, '?'},
        {"btn_red.png", PlaceholderKind::Button, 'r'},
        {"anniu_ok.png", PlaceholderKind::Button, '?'},
        {"launcher.png", PlaceholderKind::Missing, '?'},
        {"tab_2.png", PlaceholderKind::Missing, '?'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceholderStyle style = placeholderStyleFor(c.name);
        EXPECT_EQ(style.kind, c.kind);
        Image art = drawPlaceholder(style);
        EXPECT_EQ(art.width, static_cast<int>(style.size.width));
        if (c.centreHue != '?') {
            EXPECT_EQ(hue(art.at(art.width / 2, art.height / 2)), c.centreHue);
        }
        if (c.kind == PlaceholderKind::Bubble) {
            // Zero alpha in the corner lets whatever lies behind the bubble show there.
            EXPECT_EQ(art.at(0, 0).a, 0);  // round, not square
        }
        if (c.kind == PlaceholderKind::Missing) {
            // The checker changes from magenta to black within 8 pixels along the top row.
            EXPECT_EQ(art.at(0, 0), Color4B(255, 0, 255, 255));
            EXPECT_EQ(art.at(8, 0), Color4B(0, 0, 0, 255));
        }
    }
}

TEST_F(TextureCacheTest, MissingBubbleImageDrawsInItsColourAndWarnsOnce) {
    const std::string name = uniqueName("missing_bubble_purple");
    auto sprite = Sprite::create(name);
    // The size is known before anything is drawn, so a layout around a missing bubble still gets
    // usable dimensions.
    EXPECT_EQ(sprite->getContentSize(), Size(90, 90));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    Color4B centre = draw().at(100, 100);
    // Purple is tested by bounds rather than by an exact colour: strong red and blue, little
    // green.
    EXPECT_GT(centre.r, 100);
    EXPECT_GT(centre.b, 150);
    EXPECT_LT(centre.g, 100);
    // A second draw would add a second warning if failures were logged per draw.
    draw();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(name), std::string::npos);
}

TEST_F(TextureCacheTest, MissingFrameDrawsArtForTheFrameName) {
    auto sprite = Sprite::createWithSpriteFrameName(uniqueName("frame_ball_green"));
    // A missing frame name still yields a sprite, marked as such, rather than null; its art is
    // chosen from the frame name as it is for a file name.
    ASSERT_TRUE(sprite->isFrameMissing());
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    EXPECT_EQ(hue(draw().at(100, 100)), 'g');
}

TEST_F(TextureCacheTest, UnknownMissingImageIsACheckerLoggedOnce) {
    const std::string name = uniqueName("no_such_picture");
    auto sprite = Sprite::create(name);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    auto second = Sprite::create(name);
    // Two sprites with one name, drawn twice, give four chances to log the failure; one warning
    // must come of them.
    scene->addChild(second);
    draw();
    draw();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(name), std::string::npos);
    Texture t = TextureCache::instance().getTexture(name);
    EXPECT_TRUE(t.placeholder);
    // With no known word in the name the size is 64 by 64, against 90 by 90 for a bubble.
    EXPECT_EQ(t.size, Size(64, 64));
}

TEST_F(TextureCacheTest, UnreadableImageIsAPlaceholder) {
    std::string path = (dir / "broken_red_ball.png").string();
    {
        // The inner block closes the stream, so the text is on disk before the cache opens the
        // file.
        std::ofstream out(path);
        out << "not a picture";
    }
    Texture t = TextureCache::instance().getTexture(path);
    EXPECT_TRUE(t.placeholder);
    // The file exists but cannot be decoded, and is treated like a missing one: "ball" in its name
    // gives the bubble size.
    EXPECT_EQ(t.size, Size(90, 90));
    ASSERT_EQ(warnings.size(), 1u);
}

// A sprite naming a PNG is sized from the file's header; the pixels are read when it is first drawn, so a
// picture laid out but never shown costs no memory. A file whose body turns out broken then draws as
// placeholder art and is logged once.
TEST_F(TextureCacheTest, PngIsSizedFromItsHeaderAndDecodedWhenFirstDrawn) {
    const std::string later = writePng("sized_first.png", Image(30, 50, {255, 0, 0, 255}));
    auto sprite = Sprite::create(later);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 50));
    // Same size, other colour: green on screen proves that the pixels were read at the first draw,
    // not when the sprite was made.
    writePng("sized_first.png", Image(30, 50, {0, 255, 0, 255}));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    EXPECT_EQ(hue(draw().at(100, 100)), 'g');
    EXPECT_FALSE(TextureCache::instance().getTexture(later).placeholder);

    const std::string broken = writePng(uniqueName("truncated_blue_ball"), Image(40, 40, {255, 0, 0, 255}));
    // A PNG signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13 and
    // checksum 4. The width and height can thus be read, but no pixel data follows.
    std::filesystem::resize_file(broken, 33);  // the signature and the header chunk only
    auto brokenSprite = Sprite::create(broken);
    EXPECT_EQ(brokenSprite->getContentSize(), Size(40, 40));
    // Reading the size succeeds, so the damage goes unnoticed until the draw below.
    EXPECT_TRUE(warnings.empty());
    scene->removeAllChildren();
    brokenSprite->setPosition(100, 100);
    scene->addChild(brokenSprite);
    // The file was written in red and its name says blue, so a blue centre can only be placeholder
    // art.
    EXPECT_EQ(hue(draw().at(100, 100)), 'b');
    draw();
    EXPECT_TRUE(TextureCache::instance().getTexture(broken).placeholder);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(broken), std::string::npos);
}

// When a new scene comes in, a picture drawn before lets its pixels go and is read from its file when drawn
// again; one loaded ahead and not drawn yet keeps them.
TEST_F(TextureCacheTest, ANewSceneLetsGoThePicturesDrawnBefore) {
    const std::string ahead = writePng("scene_ahead.png", Image(20, 20, {255, 0, 0, 255}));
    const std::string drawn = writePng("scene_drawn.png", Image(20, 20, {255, 0, 0, 255}));
    auto place = [](platform::Node& parent, const std::string& file, float x) {
        auto sprite = Sprite::create(file);
        sprite->setPosition(x, 100);
        parent.addChild(sprite);
    };
    // Only this picture is drawn in the first scene; the other is merely loaded, by getTexture
    // below.
    place(*scene, drawn, 140);
    frames(1);
    EXPECT_EQ(hue(draw().at(140, 100)), 'r');
    ASSERT_FALSE(TextureCache::instance().getTexture(ahead).placeholder);

    auto next = Scene::create();
    director().replaceScene(next);
    // Frames have to run for the replacement to take effect before the files are changed.
    frames(2);
    // Both files turn green on disk, so red now means pixels kept in memory and green means a
    // fresh read.
    writePng("scene_ahead.png", Image(20, 20, {0, 255, 0, 255}));
    writePng("scene_drawn.png", Image(20, 20, {0, 255, 0, 255}));
    place(*next, ahead, 60);
    place(*next, drawn, 140);
    // Renders the new scene directly, as draw() serves the fixture's own scene.
    offscreen->render(next.get());
    const Image after = offscreen->image();
    EXPECT_EQ(hue(after.at(60, 100)), 'r');
    EXPECT_EQ(hue(after.at(140, 100)), 'g');
}

}  // namespace
}  // namespace platform::render

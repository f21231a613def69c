/*
 * Checks the sizes, defaults and recorded state of labels, sprites, colour layers, draw nodes and
 * sprite batches, and how atlas JSON becomes sprite frames. The tests run headless: text is
 * measured by a built-in estimate and image sizes are unknown unless a test installs a measurer or
 * resolver. Those two hooks, the log sink and the frame cache are shared by the whole process, so
 * the fixture restores them after each test. Problems such as a missing frame or a malformed atlas
 * surface as warnings, which the fixture collects and the tests count.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteBatchNode.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureInfo.h"

namespace platform {
namespace {

// Captures warnings and puts every process-wide hook back the way a fresh process has it.
class NodeKindsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Messages below or above Warning are dropped, so the counts in the tests cover warnings
        // alone. The sink captures this fixture, which is why it has to be taken out again in
        // TearDown.
        previousSink_ = setLogSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) {
                warnings_.emplace_back(text);
            }
        });
    }
    void TearDown() override {
        // Comes first so that nothing logged by the following resets reaches this fixture's list.
        setLogSink(std::move(previousSink_));
        SpriteFrameCache::instance().removeAllSpriteFrames();
        // An empty function means no resolver, the state in which the size of an image file is
        // unknown.
        TextureRegistry::setResolver({});
        // Without a measurer, labels fall back to the built-in estimate. This also drops any
        // lambda that refers to locals of a finished test.
        Label::setTextMeasurer({});
    }

    // logOnce remembers texts for the whole process, so each use needs a name of its own.
    static std::string uniqueName(const std::string& stem) {
        // Static, so the number keeps rising across tests and repeated runs in one process: "a"
        // gives "a-1.png", then "a-2.png".
        static int counter = 0;
        return stem + "-" + std::to_string(++counter) + ".png";
    }

    // Warning texts in the order logged since SetUp; gtest builds a new fixture for each test, so
    // it starts empty.
    std::vector<std::string> warnings_;
    LogSink previousSink_;
};

// Width is the count of code points times the item width, and height is the item height even for
// an empty string, hence 0 by 30 at first. Five digits at 20 give 100.
TEST_F(NodeKindsTest, CharMapLabelIsCodePointsTimesItemWidth) {
    auto label = Label::createWithCharMap("fonts/digits.png", 20, 30, '0');
    EXPECT_EQ(label->getKind(), Label::Kind::CharMap);
    EXPECT_EQ(label->getContentSize(), Size(0, 30));

    label->setString("12345");
    EXPECT_EQ(label->getContentSize(), Size(100, 30));
    // The literal is split before the last 7 because a hex escape takes in every hex digit that
    // follows; "\xA77" would be one oversized escape. Counting bytes would give 7 * 20 = 140
    // instead of 60.
    label->setString(
        "\xE7\xAD\x89\xE7\xBA\xA7"
        "7");  // 等级7: 3 code points, 7 bytes
    EXPECT_EQ(label->getStringLength(), 3u);
    EXPECT_EQ(label->getContentSize(), Size(60, 30));
    EXPECT_EQ(label->getCharMapFile(), "fonts/digits.png");
    EXPECT_EQ(label->getStartChar(), '0');
}

// Pins the estimate used without a measurer: 0.6 of the font size per code point and 1.2 of it per
// line. "abc" at 20 gives 3 * 12 = 36 by 24. Multi-byte characters are no wider than ASCII ones,
// so two of them at size 10 give 12.
TEST_F(NodeKindsTest, SystemFontLabelSizesHeadless) {
    struct Case {
        const char* text;
        float fontSize;
        // Zero on an axis leaves that axis to be measured; a non-zero width also sets where lines
        // wrap.
        Size dimensions;
        Size expected;
    };
    // In the last case, ten letters of 6 make 60, which wraps into two rows at width 30; the
    // explicit second line adds a third row, so the height is 3 * 12 = 36.
    const Case cases[] = {
        {"abc", 20, {}, {36, 24}},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 10, {}, {12, 12}},  // 你好
        {"ab\nabcd", 10, {}, {24, 24}},                  // longest line, two lines
        {"a\n", 10, {}, {6, 24}},                        // a trailing newline is a line
        {"", 10, {}, {0, 0}},
        {"abc", 10, {100, 50}, {100, 50}},      // fixed box
        {"abc", 10, {0, 50}, {18, 50}},         // fixed height only
        {"abcdefghij", 10, {30, 0}, {30, 24}},  // 60 wide wraps into two rows
        {"abcdefghij\nab", 10, {30, 0}, {30, 36}},
    };
    for (const Case& c : cases) {
        auto label = Label::createWithSystemFont(c.text, "Arial", c.fontSize, c.dimensions);
        Size size = label->getContentSize();
        // Compared with a tolerance because factors such as 0.6 have no exact binary form.
        EXPECT_NEAR(size.width, c.expected.width, 1e-3) << c.text;
        EXPECT_NEAR(size.height, c.expected.height, 1e-3) << c.text;
    }
}

// An installed measurer replaces the estimate for both system font and bitmap font labels. The
// bitmap label passes its font file as the font name and 0 as the size.
TEST_F(NodeKindsTest, LabelsAskTheInstalledMeasurer) {
    std::vector<std::string> asked;
    Label::setTextMeasurer([&](const std::string& text, const std::string& font, float size) {
        asked.push_back(fmt::format("{}|{}|{}", text, font, size));
        return Size(7, 9);
    });
    auto system = Label::createWithSystemFont("hi", "Arial", 24);
    EXPECT_EQ(system->getContentSize(), Size(7, 9));
    auto bitmap = Label::createWithBMFont("fonts/score.fnt", "42");
    EXPECT_EQ(bitmap->getContentSize(), Size(7, 9));
    // Checking just the first and last requests leaves open how often a label measures itself; the
    // ASSERT keeps front() and back() off an empty vector.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "hi|Arial|24");
    EXPECT_EQ(asked.back(), "42|fonts/score.fnt|0");

    // Fixed dimensions on both axes win over the measured 7 by 9.
    bitmap->setDimensions(50, 20);
    EXPECT_EQ(bitmap->getContentSize(), Size(50, 20));

    Label::setTextMeasurer({});
    // The text is the same as before, yet the width must become 2 * 0.6 * 24 = 28.8 and not stay
    // at the 7 obtained from the removed measurer.
    system->setString("hi");
    EXPECT_NEAR(system->getContentSize().width, 2 * 0.6f * 24, 1e-3);
}

// Sprites and labels are anchored at their centre, draw nodes and batches at the origin. These
// defaults decide where a node lands for a given position, so changing one shifts existing
// layouts.
TEST_F(NodeKindsTest, AnchorAndPlacementDefaults) {
    EXPECT_EQ(Sprite::create()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Label::create()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Label::createWithCharMap("d.png", 10, 10, '0')->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(DrawNode::create()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(SpriteBatchNode::create("b.png")->getAnchorPoint(), Vec2(0, 0));

    auto layer = LayerColor::create(Color4B(10, 20, 30, 128));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // Created without a size, a layer takes the window size.
    EXPECT_EQ(layer->getContentSize(), Director::instance().getWinSize());
    // The parentheses are needed: the preprocessor does not treat braces as grouping and would
    // split the macro's arguments at the commas.
    EXPECT_EQ(layer->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(layer->getOpacity(), 128);
    // The default layer is fully transparent, with alpha 0.
    EXPECT_EQ(LayerColor::create()->getColor4B(), Color4B(0, 0, 0, 0));

    auto panel = LayerColor::create(Color4B(0, 0, 0, 255), 300, 200);
    EXPECT_EQ(panel->getContentSize(), Size(300, 200));
    // Changing the width alone must leave the height at 200.
    panel->changeWidth(400);
    EXPECT_EQ(panel->getContentSize(), Size(400, 200));
    panel->changeWidthAndHeight(10, 20);
    EXPECT_EQ(panel->getContentSize(), Size(10, 20));
}

// Follows an atlas from JSON to frames and out again. An entry lacking "w" and "h" is skipped with
// one warning while its siblings load. The texture name is taken relative to the atlas, so
// "balls.png" in "atlas/balls.json" becomes "atlas/balls.png".
TEST_F(NodeKindsTest, AtlasJsonDefinesFrames) {
    auto& cache = SpriteFrameCache::instance();
    const char* atlas = R"({"texture": "balls.png", "frames": {
        "red.png":  {"x": 0, "y": 0, "w": 64, "h": 64},
        "blue.png": {"x": 64, "y": 0, "w": 40, "h": 30, "rotated": true, "ow": 60, "oh": 50, "ox": 5, "oy": -2},
        "bad.png":  {"x": 1, "y": 2}
    }})";
    ASSERT_TRUE(cache.addSpriteFramesWithJson(atlas, "atlas/balls.json"));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(cache.hasSpriteFrame("bad.png"));
    EXPECT_EQ(warnings_.size(), 1u);

    auto red = cache.getSpriteFrame("red.png");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->texture, "atlas/balls.png");
    EXPECT_EQ(red->rect, Rect(0, 0, 64, 64));
    // Without "ow" and "oh" the untrimmed size defaults to the frame's own width and height.
    EXPECT_EQ(red->originalSize, Size(64, 64));
    EXPECT_FALSE(red->rotated);

    auto blue = cache.getSpriteFrame("blue.png");
    ASSERT_TRUE(blue);
    EXPECT_TRUE(blue->rotated);
    // For a trimmed frame the original 60 by 50 is kept apart from the 40 by 30 rect, as sprites
    // take their content size from it.
    EXPECT_EQ(blue->originalSize, Size(60, 50));
    EXPECT_EQ(blue->offset, Vec2(5, -2));

    // A frame added from code belongs to no atlas file, so removing the atlas must leave it in
    // place; it goes by name instead.
    cache.addSpriteFrame("code.png", SpriteFrame::make("ui.png", {1, 2, 3, 4}));
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("atlas/balls.json"));
    cache.removeSpriteFramesFromFile("atlas/balls.json");
    EXPECT_FALSE(cache.hasSpriteFrame("red.png"));
    EXPECT_TRUE(cache.hasSpriteFrame("code.png"));
    cache.removeSpriteFrameByName("code.png");
    EXPECT_EQ(cache.size(), 0u);
}

// Broken syntax, a document without "frames" and a file that cannot be opened each return false,
// add no frames and log one warning, which makes three.
TEST_F(NodeKindsTest, AtlasFileErrorsLeaveTheCacheAlone) {
    auto& cache = SpriteFrameCache::instance();
    EXPECT_FALSE(cache.addSpriteFramesWithJson("{not json", "a.json"));
    EXPECT_FALSE(cache.addSpriteFramesWithJson(R"({"texture": "a.png"})", "a.json"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("/nonexistent/nodekinds/atlas.json"));
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(warnings_.size(), 3u);
}

TEST_F(NodeKindsTest, AtlasFileLoadsThroughFileUtils) {
    // The process id keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("nodekinds-" + std::to_string(::getpid()));
    // Needed before writing, since ofstream creates a file but not its parent directories.
    std::filesystem::create_directories(dir);
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the cache reads it.
    std::ofstream(dir / "hud.json") << R"({"frames": {"star.png": {"x": 2, "y": 3, "w": 16, "h": 16}}})";

    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile((dir / "hud.json").string()));
    auto star = cache.getSpriteFrame("star.png");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->texture, (dir / "hud.png").string());  // no "texture": the atlas name with .png
    std::filesystem::remove_all(dir);
}

// The content size is the untrimmed 60 by 50, while the quad covers just the trimmed pixels. The
// quad is centred in the box and then moved by the offset: x = (60 - 40) / 2 + 5 = 15 and y = (50
// - 30) / 2 - 2 = 8. Rotation in the atlas does not swap the width and height reported here.
TEST_F(NodeKindsTest, SpriteTakesItsSizeFromTheFrame) {
    SpriteFrameCache::instance().addSpriteFrame(
        "blue.png", {"balls.png", Rect(64, 0, 40, 30), true, Size(60, 50), Vec2(5, -2)});
    auto sprite = Sprite::createWithSpriteFrameName("blue.png");
    EXPECT_EQ(sprite->getTextureFile(), "balls.png");
    EXPECT_EQ(sprite->getContentSize(), Size(60, 50));
    EXPECT_EQ(sprite->getTextureRect(), Rect(64, 0, 40, 30));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getSpriteFrameName(), "blue.png");
    EXPECT_FALSE(sprite->isFrameMissing());

    // Trimmed pixels sit at their offset inside the untrimmed box; flips mirror it; resizing stretches.
    EXPECT_EQ(sprite->getQuadRect(), Rect(15, 8, 40, 30));
    // Mirroring inside the 60 wide box moves the left edge to 60 - 15 - 40 = 5; y and the quad's
    // size stay.
    sprite->setFlippedX(true);
    EXPECT_EQ(sprite->getQuadRect(), Rect(5, 8, 40, 30));
    sprite->setFlippedX(false);
    // Twice the original size on both axes doubles the quad's position as well as its size: 15, 8,
    // 40, 30 becomes 30, 16, 80, 60.
    sprite->setContentSize({120, 100});
    EXPECT_EQ(sprite->getQuadRect(), Rect(30, 16, 80, 60));
}

// A missing frame is not fatal. A sprite created from it gets the placeholder size, whereas a
// sprite that already has a size keeps it. The same name fails twice here but is logged once.
TEST_F(NodeKindsTest, MissingFrameLogsOnceAndKeepsAPlaceholder) {
    std::string name = uniqueName("nodekinds-missing");
    auto sprite = Sprite::createWithSpriteFrameName(name);
    EXPECT_TRUE(sprite->isFrameMissing());
    EXPECT_EQ(sprite->getContentSize(), Sprite::kPlaceholderSize);
    EXPECT_EQ(sprite->getTextureFile(), "");

    auto sized = Sprite::create("ball.png", Rect(0, 0, 80, 70));
    EXPECT_FALSE(sized->setSpriteFrame(name));
    EXPECT_EQ(sized->getContentSize(), Size(80, 70));  // layout stays as it was
    EXPECT_EQ(warnings_.size(), 1u);

    // Registering the frame after the failures must work: the earlier miss may not be remembered,
    // and success clears the missing flag.
    SpriteFrameCache::instance().addSpriteFrame(name, SpriteFrame::make("balls.png", {0, 0, 10, 12}));
    EXPECT_TRUE(sized->setSpriteFrame(name));
    EXPECT_FALSE(sized->isFrameMissing());
    EXPECT_EQ(sized->getContentSize(), Size(10, 12));
}

// A sprite reuses the names it already shows; each change must still show the new ones.
TEST_F(NodeKindsTest, SpriteNamesFollowEveryChange) {
    auto& cache = SpriteFrameCache::instance();
    cache.addSpriteFrame("red.png", SpriteFrame::make("balls.png", {0, 0, 10, 10}));
    cache.addSpriteFrame("green.png", SpriteFrame::make("balls.png", {10, 0, 10, 10}));
    cache.addSpriteFrame("spark.png", SpriteFrame::make("effects.png", {0, 0, 8, 8}));
    // Needs a unique name since asking for it logs through logOnce.
    const std::string missing = uniqueName("nodekinds-names");

    // One change to the sprite, with the texture file and frame name it must show right
    // afterwards.
    struct Step {
        std::function<void(Sprite&)> change;
        const char* texture;
        std::string frame;
    };
    // The order matters, as the steps run on one sprite and each starts from the state the last
    // one left. They cover repeating a frame, a new frame on the same texture, and a new texture.
    // Setting a plain texture clears the frame name; a missing frame clears the texture but keeps
    // the requested name; a frame passed as an object has no name, even though its texture is
    // shared with named ones.
    const std::vector<Step> steps{
        {[](Sprite& s) { s.setSpriteFrame("red.png"); }, "balls.png", "red.png"},
        {[](Sprite& s) { s.setSpriteFrame("red.png"); }, "balls.png", "red.png"},
        {[](Sprite& s) { s.setSpriteFrame("green.png"); }, "balls.png", "green.png"},
        {[](Sprite& s) { s.setSpriteFrame("spark.png"); }, "effects.png", "spark.png"},
        {[](Sprite& s) { s.setTexture("board.png"); }, "board.png", ""},
        {[](Sprite& s) { s.setSpriteFrame("spark.png"); }, "effects.png", "spark.png"},
        {[&](Sprite& s) { s.setSpriteFrame(missing); }, "", missing},
        {[](Sprite& s) {
             s.setSpriteFrame(SpriteFrame::make("balls.png", {0, 0, 4, 4}));
         },
         "balls.png", ""},
        {[](Sprite& s) { s.setSpriteFrame("red.png"); }, "balls.png", "red.png"},
    };
    auto sprite = Sprite::create();
    // Shows the same texture that one of the steps gives to the first sprite, so a change leaking
    // through shared names would be seen here.
    auto other = Sprite::create("board.png");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].change(*sprite);
        EXPECT_EQ(sprite->getTextureFile(), steps[i].texture) << "step " << i;
        EXPECT_EQ(sprite->getSpriteFrameName(), steps[i].frame) << "step " << i;
    }
    EXPECT_EQ(other->getTextureFile(), "board.png");  // sharing a name with another sprite changes nothing
    EXPECT_EQ(other->getSpriteFrameName(), "");
}

// The size of a file image comes from the resolver. With a known size the sprite takes it as
// content size and uses the whole texture as its rect; without one a new sprite is 0 by 0.
TEST_F(NodeKindsTest, SpriteFromFileUsesTheResolver) {
    EXPECT_EQ(Sprite::create("ball.png")->getContentSize(), Size(0, 0));  // headless: unknown

    TextureRegistry::setResolver([](const std::string& file) -> std::optional<Size> {
        if (file == "ball.png") {
            return Size(64, 32);
        }
        // Returning nullopt reports an unknown size, which is different from a known size of zero.
        return std::nullopt;
    });
    auto sprite = Sprite::create("ball.png");
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 64, 32));

    sprite->setTexture("unknown.png");  // an unknown size keeps the layout
    EXPECT_EQ(sprite->getTextureFile(), "unknown.png");
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
}

// Each draw call appends one item, so the index in getItems() is the call order. The item keeps
// what is needed to draw later: points, colours, and flags for closed and filled.
TEST_F(NodeKindsTest, DrawNodeRecordsShapesInOrder) {
    auto draw = DrawNode::create();
    const Color4F red(1, 0, 0, 1);
    const Color4F blue(0, 0, 1, 1);
    draw->drawDot({1, 2}, 3, red);
    draw->drawSegment({0, 0}, {10, 0}, 2, red);
    draw->drawRect({0, 0}, {4, 3}, blue);
    draw->drawSolidRect({1, 1}, {2, 2}, red);
    draw->drawPolygon({{0, 0}, {4, 0}, {0, 4}}, red, 1.5f, blue);
    draw->drawCircle({10, 10}, 2, 0, 4, false, blue);
    draw->drawCircle({10, 10}, 2, 0, 4, true, blue);
    draw->drawSolidCircle({0, 0}, 1, 0, 0, red);

    const auto& items = draw->getItems();
    // Guards the fixed indexes used below.
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0].kind, DrawKind::Dot);
    EXPECT_EQ(items[0].points, std::vector<Vec2>{Vec2(1, 2)});
    EXPECT_EQ(items[0].radius, 3);
    EXPECT_EQ(items[1].kind, DrawKind::Segment);
    // The radius field also carries the third argument of drawSegment.
    EXPECT_EQ(items[1].radius, 2);

    // Two opposite corners are expanded into four points in order round the edge. The closing side
    // is given by the closed flag, not by repeating the first point.
    EXPECT_EQ(items[2].points, (std::vector<Vec2>{{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    EXPECT_TRUE(items[2].closed);
    EXPECT_FALSE(items[2].filled);
    EXPECT_TRUE(items[3].filled);

    EXPECT_EQ(items[4].kind, DrawKind::Polygon);
    EXPECT_EQ(items[4].color, red);
    EXPECT_EQ(items[4].borderWidth, 1.5f);
    EXPECT_EQ(items[4].borderColor, blue);

    // Four segments from angle 0: right, top, left, bottom of the centre.
    const std::vector<Vec2> diamond = {{12, 10}, {10, 12}, {8, 10}, {10, 8}};
    ASSERT_EQ(items[5].points.size(), 4u);
    for (std::size_t i = 0; i < diamond.size(); ++i) {
        // The points come from sine and cosine, so they are compared with a tolerance.
        EXPECT_NEAR(items[5].points[i].x, diamond[i].x, 1e-4);
        EXPECT_NEAR(items[5].points[i].y, diamond[i].y, 1e-4);
    }
    EXPECT_TRUE(items[5].closed);
    // With a line to the centre the path goes round, back to the start, then in.
    ASSERT_EQ(items[6].points.size(), 6u);
    // Four segment points, the start again and the centre make six. The path already returns to
    // its start by itself, so marking it closed would add a line from the centre back to it.
    EXPECT_FALSE(items[6].closed);
    EXPECT_EQ(items[6].points.back(), Vec2(10, 10));
    EXPECT_EQ(items[7].points.size(), 3u);  // too few segments make a triangle
    EXPECT_TRUE(items[7].filled);

    draw->clear();
    EXPECT_TRUE(draw->getItems().empty());
}

// A cleared node keeps its items' storage for the next shapes; what it records then is what a fresh node
// records, with nothing left of the shapes before.
TEST_F(NodeKindsTest, AClearedDrawNodeRecordsNewShapesAsAFreshOneDoes) {
    const Color4F red(1, 0, 0, 1);
    const Color4F blue(0, 0, 1, 1);
    // Fills the first slots with values that would show if reuse left them behind: more points
    // than the later shapes need, fills, a border and a line width of 3.
    auto before = [&](DrawNode& d) {
        d.setLineWidth(3);
        d.drawPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 6}}, red, 2, blue);
        d.drawSolidRect({1, 1}, {2, 2}, red);
        d.drawCircle({10, 10}, 2, 0, 8, true, blue);
        // The line width is a setting of the node, and the second set of shapes does not set it,
        // so it is put back to 1 for both nodes to record alike.
        d.setLineWidth(1);
    };
    // Five shapes follow three, so the run covers reused slots as well as new ones. The one-point
    // dot lands where the bordered five-point polygon was.
    auto after = [&](DrawNode& d) {
        d.drawDot({1, 2}, 3, blue);
        d.drawLine({0, 0}, {5, 5}, red);
        d.drawSegment({0, 0}, {10, 0}, 2, red);
        d.drawRect({0, 0}, {4, 3}, blue);
        d.drawDot({7, 7}, 1, red);
    };
    auto reused = DrawNode::create();
    before(*reused);
    reused->clear();
    after(*reused);
    auto fresh = DrawNode::create();
    after(*fresh);

    const auto& got = reused->getItems();
    const auto& want = fresh->getItems();
    // Must stop the test on a mismatch, because the loop indexes both lists by the length of one.
    ASSERT_EQ(got.size(), want.size());
    // Compares the items field by field, so a field added to the item needs its own line here to
    // be covered by the reuse check.
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_EQ(got[i].points, want[i].points) << i;
        EXPECT_EQ(got[i].color, want[i].color) << i;
        EXPECT_EQ(got[i].radius, want[i].radius) << i;
        EXPECT_EQ(got[i].lineWidth, want[i].lineWidth) << i;
        EXPECT_EQ(got[i].closed, want[i].closed) << i;
        EXPECT_EQ(got[i].filled, want[i].filled) << i;
        EXPECT_EQ(got[i].borderWidth, want[i].borderWidth) << i;
        EXPECT_EQ(got[i].borderColor, want[i].borderColor) << i;
    }
}

// A child with another texture than the batch is reported but not rejected. The warning has to
// name that texture, and the child stays reachable by its tag 7.
TEST_F(NodeKindsTest, BatchWarnsAboutAForeignTextureButKeepsTheChild) {
    auto batch = SpriteBatchNode::create("balls.png");
    batch->addChild(Sprite::create("balls.png", Rect(0, 0, 8, 8)));
    EXPECT_TRUE(warnings_.empty());

    // A fresh name is used so that an earlier warning with the same text cannot suppress this one.
    std::string other = uniqueName("nodekinds-other");
    batch->addChild(Sprite::create(other, Rect(0, 0, 8, 8)), 1, 7);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(other), std::string::npos);
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_NE(batch->getChildByTag(7), nullptr);
}

}  // namespace
}  // namespace platform

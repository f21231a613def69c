/*
 * Draws labels offscreen and compares the visible pixels with the size and place the labels
 * report. Typically a test puts a label at a known corner with placed(), adds it to the fixture's
 * scene, draws, and reads the ink's extents or single pixels from the picture. Scene heights count
 * up from the bottom while picture rows count down, so a height y turns into row kSize - y. The
 * renderer also stands behind text measuring and keeps the text textures, which two tests probe
 * directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Fonts.h"
#include "platform/scene/Label.h"
#include "unit/platform/render/RenderFixture.h"

namespace platform::render {
namespace {

using LabelDrawingTest = RenderFixture;

// A label anchored at its bottom-left corner at (x, y).
RefPtr<Label> placed(RefPtr<Label> label, float x, float y) {
    label->setAnchorPoint({0, 0});
    label->setPosition(x, y);
    return label;
}

TEST_F(LabelDrawingTest, MeasuredSizeIsWhatIsDrawn) {
    struct Case {
        const char* name;
        const char* text;
        float size;
    };
    const Case cases[] = {
        {"latin", "Hello World", 24},
        {"cjk", "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", 24},  // 你好世界
        {"two lines", "Score\n12345", 20},
        {"small", "Lv 9", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ink is taken from the whole picture, so the previous case's label has to go first.
        scene->removeAllChildren();
        auto label = placed(Label::createWithSystemFont(c.text, "Arial", c.size), 10, 40);
        Size box = label->getContentSize();
        // Not the headless estimate: the measurer of the installed fonts answers.
        ASSERT_GT(box.width, 0);
        scene->addChild(label);
        Extents ink = extents(draw());
        ASSERT_FALSE(ink.empty());
        // The glyphs stay inside the box and fill most of its width.
        EXPECT_GE(ink.minX, 10 - 1);
        // Extents are inclusive, so the ink ends at maxX + 1; the other 1 is a pixel of tolerance.
        EXPECT_LE(ink.maxX + 1, 10 + box.width + 1);
        // Catches a box measured too wide, which the bounds above would let pass.
        EXPECT_GE(ink.width(), box.width * 0.8f);
        // The box stands 40 above the bottom: 30 high, it would take rows kSize - 70 to kSize -
        // 41.
        EXPECT_GE(ink.minY, kSize - 40 - box.height - 1);
        EXPECT_LE(ink.maxY + 1, kSize - 40 + 1);
    }
}

TEST_F(LabelDrawingTest, CjkTextUsesTheCjkFont) {
    Fonts& fonts = Fonts::instance();
    EXPECT_EQ(fonts.fileFor("Arial", "Play"), Fonts::kDefaultLatinFont);
    // The ideographs decide the font for the whole string, though it also holds a digit and Arial
    // was asked for.
    EXPECT_EQ(fonts.fileFor("Arial", "\xE7\xAD\x89\xE7\xBA\xA7 9"), Fonts::kDefaultCjkFont);  // 等级 9
    // Measured in the font it is drawn with (DejaVu has no ideographs).
    const char* ni = "\xE4\xBD\xA0";  // 你
    EXPECT_EQ(Label::measureText(ni, "", 30).width, fonts.rowWidth(ni, Fonts::kDefaultCjkFont, 30));
}

TEST_F(LabelDrawingTest, AlignmentPlacesTheTextInItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float expectedCentreX;  // of the ink, in box units from the left: 0 left, 0.5 centre, 1 right
        float expectedCentreY;  // from the top
    };
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0, 0},
        {TextHAlignment::Center, TextVAlignment::Center, 0.5f, 0.5f},
        {TextHAlignment::Right, TextVAlignment::Bottom, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        scene->removeAllChildren();
        auto label = placed(Label::createWithSystemFont("ok", "", 20, {180, 120}, c.h, c.v), 10, 40);
        scene->addChild(label);
        Extents ink = extents(draw());
        ASSERT_FALSE(ink.empty());
        const float boxLeft = 10, boxTop = kSize - 160;
        float cx = (ink.minX + ink.maxX + 1) / 2.0f, cy = (ink.minY + ink.maxY + 1) / 2.0f;
        // The ink is small next to the box; where it sits tells the alignment.
        float wantX = boxLeft + c.expectedCentreX * 180 + (0.5f - c.expectedCentreX) * ink.width();
        // Ink against an edge has its centre half its own height inside it: Top wants boxTop +
        // height / 2, Center boxTop + 60, Bottom boxTop + 120 - height / 2.
        float wantY = boxTop + c.expectedCentreY * 120 + (0.5f - c.expectedCentreY) * ink.height();
        EXPECT_NEAR(cx, wantX, 8);
        EXPECT_NEAR(cy, wantY, 12);
    }
}

TEST_F(LabelDrawingTest, FixedWidthWrapsIntoRows) {
    auto oneLine = Label::createWithSystemFont("word", "", 20);
    // The height of 0 leaves the box free to grow with its rows; only the width is fixed.
    auto label = placed(Label::createWithSystemFont("word word word word word", "", 20, {90, 0}), 10, 20);
    scene->addChild(label);
    Extents ink = extents(draw());
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.maxX + 1, 10 + 90 + 1);
    // Ink lacks the blank above the first row and below the last, so two rows fall short of this
    // and at least three are needed.
    EXPECT_GE(ink.height(), oneLine->getContentSize().height * 2);
    EXPECT_GT(label->getContentSize().height, oneLine->getContentSize().height);
}

TEST_F(LabelDrawingTest, TextTexturesAreCachedUpToTheCapacity) {
    SdlRenderer& renderer = *offscreen->renderer();
    renderer.setTextCacheCapacity(2);
    auto label = Label::createWithSystemFont("one", "", 20);
    label->setPosition(100, 100);
    scene->addChild(label);
    draw();
    // The same text drawn again must find its texture, not add a second one.
    draw();
    EXPECT_EQ(renderer.textCacheSize(), 1u);
    // The colour is applied when drawing, so recolouring needs no new texture.
    label->setTextColor({255, 0, 0, 255});
    draw();
    EXPECT_EQ(renderer.textCacheSize(), 1u);
    for (const char* text : {"two", "three", "four"}) {
        label->setString(text);
        draw();
    }
    // Four texts have been drawn by now, so the older ones must have been let go to stay at two.
    EXPECT_EQ(renderer.textCacheSize(), 2u);
}

TEST_F(LabelDrawingTest, MeasurerLastsAsLongAsTheRenderer) {
    Size drawn = Label::measureText("Hello", "", 20);
    offscreen.reset();
    // With the renderer gone the estimate answers: 5 characters of 0.6 x 20 make 60 wide, and one
    // row is 24 high.
    EXPECT_EQ(Label::measureText("Hello", "", 20), Size(5 * 0.6f * 20, 1.2f * 20));
    EXPECT_NE(drawn, Label::measureText("Hello", "", 20));
}

TEST_F(LabelDrawingTest, CharMapDrawsTheCellsOfItsAtlas) {
    // Four cells of 10 x 10 for '0'..'3', each its own colour.
    const Color4B colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    Image atlas(40, 10);
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 10; ++y) {
            atlas.set(x, y, colours[x / 10]);
        }
    }
    std::string file = writePng("digits.png", atlas);
    auto label = placed(Label::createWithCharMap(file, 10, 10, '0'), 20, 20);
    label->setString("3102");
    scene->addChild(label);
    Image img = draw();
    std::string got;
    for (int i = 0; i < 4; ++i) {
        // Samples the middle of each 10 x 10 cell: x is 25, 35, 45 and 55, at height 25.
        got += hue(img.at(25 + i * 10, kSize - 25));
    }
    // Digits count from '0', so "3102" picks cells 3, 1, 0 and 2: yellow, green, red, blue.
    EXPECT_EQ(got, "ygrb");
}

TEST_F(LabelDrawingTest, CharMapWithoutItsAtlasShowsTheText) {
    auto label = placed(Label::createWithCharMap("no-such-digits-atlas.png", 20, 30, '0'), 20, 20);
    label->setString("42");
    scene->addChild(label);
    Extents ink = extents(draw());
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.minX, 20 - 1);
    // Even without the atlas the text keeps to the width of its two cells, 2 x 20.
    EXPECT_LE(ink.maxX + 1, 20 + 40 + 1);
}

}  // namespace
}  // namespace platform::render

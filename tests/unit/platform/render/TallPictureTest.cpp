// Screen-sized pictures drawn off-screen by the software renderer: every row lands where it belongs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/scene/GridNode.h"
#include "platform/scene/Sprite.h"
#include "unit/platform/render/RenderFixture.h"

namespace platform::render {
namespace {

using TallPictureTest = RenderFixture;

constexpr Size kScreen{1080, 1920};
constexpr Color4B kClear{0, 80, 0, 255};

// Red grows from 0 at the top row to 255 at the bottom one, blue from the left column to the right one.
Image graded(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.set(x, y,
                      {static_cast<std::uint8_t>(y * 255 / (height - 1)), 0,
                       static_cast<std::uint8_t>(x * 255 / (width - 1)), 255});
        }
    }
    return image;
}

// A screen-sized backdrop centred on a phone screen, drawn off-screen at the sizes shots and windows use
// (plainly, or through a one-cell grid covering the screen): every row must show its own part of the
// picture, top to bottom, with nothing wrapped or missing.
TEST_F(TallPictureTest, BackdropRowsLandInOrderAtEveryTargetSize) {
    struct Case {
        const char* name;
        Size picture;
        Size target;
        bool throughGrid = false;
    };
    const Case cases[] = {
        {"wide backdrop, headless shot size", {1440, 1920}, {540, 960}},
        {"wide backdrop, design size", {1440, 1920}, {1080, 1920}},
        {"wide backdrop, window smaller than the design", {1440, 1920}, {518, 922}},
        {"screen backdrop, headless shot size", {1080, 1920}, {540, 960}},
        {"screen backdrop, design size", {1080, 1920}, {1080, 1920}},
        {"screen backdrop, window smaller than the design", {1080, 1920}, {518, 922}},
        {"screen backdrop through a grid, headless shot size", {1080, 1920}, {540, 960}, true},
        {"screen backdrop through a grid, design size", {1080, 1920}, {1080, 1920}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int pw = static_cast<int>(c.picture.width), ph = static_cast<int>(c.picture.height);
        const std::string file =
            writePng(std::to_string(pw) + "x" + std::to_string(ph) + ".png", graded(pw, ph));
        OffscreenRenderer target(c.target);
        ASSERT_TRUE(target.isValid());
        target.setClearColor(kClear);
        const ViewMapping mapping = ViewMapping::fit(kScreen, c.target);
        target.setViewMapping(mapping);
        scene->removeAllChildren();
        auto backdrop = Sprite::create(file);
        backdrop->setPosition(kScreen.width / 2, kScreen.height / 2);
        if (c.throughGrid) {
            auto grid = GridNode::create();
            grid->setContentSize(kScreen);
            grid->setGrid(Grid(1, 1, Rect({0, 0}, kScreen)));
            // Moved by a hair, so the grid is drawn as a grid.
            grid->getGrid()->setVertex(1, 1, {kScreen.width + 0.01f, kScreen.height + 0.01f});
            ASSERT_TRUE(grid->isGridActive());
            grid->addChild(backdrop);
            scene->addChild(grid);
        } else {
            scene->addChild(backdrop);
        }
        target.render(scene.get());
        const Image img = target.image();

        // The picture's rows on the target, and what red each should show.
        const float top = c.target.height - mapping.offset.y - kScreen.height * mapping.scaleY;
        const float shown = c.picture.height * mapping.scaleY;
        const int centre = img.width / 2;
        for (const auto& [where, y] : {std::pair{"top", static_cast<int>(std::ceil(top)) + 1},
                                       std::pair{"middle", static_cast<int>(top + shown / 2)},
                                       std::pair{"bottom", static_cast<int>(std::floor(top + shown)) - 2}}) {
            SCOPED_TRACE(where);
            const Color4B got = img.at(centre, y);
            EXPECT_EQ(got.g, 0) << "row " << y << " shows the background";
            EXPECT_NEAR(got.r, 255 * (y + 0.5f - top) / shown, 3) << "row " << y;
            EXPECT_NEAR(got.b, 127.5f, 3) << "row " << y;
        }
    }
}

}  // namespace
}  // namespace platform::render

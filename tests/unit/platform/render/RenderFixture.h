#pragma once
// A fresh director with a running scene, an offscreen target of 200 x 200 pixels (one scene unit per
// pixel, black background), captured warnings, and helpers to write test pictures and read what was drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/TextureCache.h"
#include "unit/platform/SceneFixture.h"

class RenderFixture : public SceneFixture {
  protected:
    static constexpr int kSize = 200;
    static constexpr platform::Color4B kBackground{0, 0, 0, 255};

    // Where a drawn pixel box lies; empty when nothing differs from the background.
    struct Extents {
        int minX = 0, minY = 0, maxX = -1, maxY = -1;
        bool empty() const { return maxX < minX; }
        int width() const { return maxX - minX + 1; }
        int height() const { return maxY - minY + 1; }
    };

    void SetUp() override {
        SceneFixture::SetUp();
        previousSink_ = platform::setLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Warning) {
                warnings.emplace_back(text);
            }
        });
        offscreen = std::make_unique<platform::render::OffscreenRenderer>(platform::Size{kSize, kSize});
        ASSERT_TRUE(offscreen->isValid());
        offscreen->setViewMapping(platform::render::ViewMapping::pixels(kSize));
        offscreen->setClearColor(kBackground);
        dir = std::filesystem::temp_directory_path() / ("hexpop-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }

    void TearDown() override {
        kept.reset();
        offscreen.reset();
        platform::render::TextureCache::instance().removeAllTextures();
        platform::setLogSink(std::move(previousSink_));
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        SceneFixture::TearDown();
    }

    // A second target of the same size that keeps its pixels from frame to frame (as the window's own
    // framebuffer does), cleared to `clear`; the whole-redraw target gets the same clear colour.
    void makeKeptTarget(platform::Color4B clear) {
        kept = std::make_unique<platform::render::OffscreenRenderer>(platform::Size{kSize, kSize});
        ASSERT_TRUE(kept->isValid());
        kept->setViewMapping(platform::render::ViewMapping::pixels(kSize));
        kept->setClearColor(clear);
        offscreen->setClearColor(clear);
        kept->renderer()->setRetainsFrame(true);
    }

    // Draws the running scene on the kept target and as a whole redraw; the largest difference of a colour
    // channel between them (and of alpha when `withAlpha`).
    int largestKeptDifference(bool withAlpha) {
        offscreen->render(scene.get());
        kept->render(scene.get());
        const platform::render::Image whole = offscreen->image(), partial = kept->image();
        int largest = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const platform::Color4B a = whole.at(x, y), b = partial.at(x, y);
                largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                                    withAlpha ? std::abs(a.a - b.a) : 0});
            }
        }
        return largest;
    }

    // The pixel row that shows a scene y (one unit per pixel, y down).
    static int row(float sceneY) { return kSize - 1 - static_cast<int>(sceneY); }

    // Draws the running scene and reads it back.
    platform::render::Image draw() {
        offscreen->render(scene.get());
        return offscreen->image();
    }

    // Writes a picture under the test's temporary directory; returns its absolute path.
    std::string writePng(const std::string& name, const platform::render::Image& image) {
        std::string path = (dir / name).string();
        EXPECT_TRUE(platform::render::savePng(image, path));
        return path;
    }

    // A w x h picture of four coloured quarters (top-left, top-right, bottom-left, bottom-right).
    static platform::render::Image quarters(int w, int h, const platform::Color4B (&colours)[4]) {
        platform::render::Image image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                image.set(x, y, colours[(y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)]);
            }
        }
        return image;
    }

    static Extents extents(const platform::render::Image& image, platform::Color4B background = kBackground) {
        Extents e{image.width, image.height, -1, -1};
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.at(x, y) != background) {
                    e.minX = std::min(e.minX, x);
                    e.minY = std::min(e.minY, y);
                    e.maxX = std::max(e.maxX, x);
                    e.maxY = std::max(e.maxY, y);
                }
            }
        }
        return e;
    }

    // The channel that clearly leads: 'r', 'g', 'b', 'y' (red and green), or '?' for none.
    static char hue(platform::Color4B c) {
        if (c.r > 150 && c.g > 150 && c.b < 100) {
            return 'y';
        }
        if (c.r > 150 && c.g < 100 && c.b < 100) {
            return 'r';
        }
        if (c.g > 150 && c.r < 100 && c.b < 100) {
            return 'g';
        }
        if (c.b > 150 && c.r < 100 && c.g < 100) {
            return 'b';
        }
        return '?';
    }

    std::unique_ptr<platform::render::OffscreenRenderer> offscreen;
    std::unique_ptr<platform::render::OffscreenRenderer> kept;  // made by makeKeptTarget()
    std::filesystem::path dir;
    std::vector<std::string> warnings;

  private:
    platform::LogSink previousSink_;
};

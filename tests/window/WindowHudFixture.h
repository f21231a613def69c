#pragma once
// The HUD fixture on a real window: skipped without a display, a 540 x 960 window over the 1080 x 1920
// design, and screenshots of it written and read back. A case's SetUp calls this SetUp first and returns
// when `setUp_` stays false (no display).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "tests/window/WindowShots.h"

class WindowHudFixture : public HudFixture {
  protected:
    void SetUp() override {
        if (!haveDisplay()) {
            GTEST_SKIP() << "no display: skipped";
        }
        HudFixture::SetUp();
        setUp_ = true;
    }

    void TearDown() override {
        window_.close();
        if (setUp_) {
            HudFixture::TearDown();
        }
    }

    void openWindow(const char* title) {
        ASSERT_TRUE(window_.open({title, {1080, 1920}, {540, 960}, true, false, false}));
    }

    // The window's picture, written under `name` and read back; an empty picture when that failed.
    platform::render::Image screenshot(const std::string& name) {
        const std::string path = shotPath(name);
        EXPECT_TRUE(window_.saveScreenshot(path));
        std::optional<platform::render::Image> shot = platform::render::loadImage(path);
        EXPECT_TRUE(shot);
        EXPECT_FALSE(shot && shot->empty());
        return shot ? *shot : platform::render::Image(0, 0);
    }

    platform::render::Window window_;
    bool setUp_ = false;
};

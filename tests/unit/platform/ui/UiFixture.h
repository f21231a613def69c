#pragma once
// A running scene for widget tests: layouts built from inline JSON and added to the scene, touches
// queued through the input dispatcher and delivered by stepping frames, and the log captured.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"
#include "platform/input/InputDispatcher.h"
#include "platform/ui/Helper.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/TextField.h"
#include "unit/platform/SceneFixture.h"

class UiFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        previousSink_ = platform::setLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Warning) {
                warnings.emplace_back(text);
            } else if (level == platform::LogLevel::Error) {
                errors.emplace_back(text);
            }
        });
    }
    void TearDown() override {
        if (platform::ui::TextField* field = platform::ui::TextField::getAttached()) {
            field->detachWithIME();
        }
        platform::setLogSink(std::move(previousSink_));
        SceneFixture::TearDown();
    }

    platform::InputDispatcher& input() { return director().input(); }

    // Loads the layout and puts its root into the running scene; fails the test when it does not load.
    platform::ui::LayoutFile show(std::string_view json, const std::string& file = "test.json") {
        platform::ui::LayoutFile layout = platform::ui::LayoutLoader::loadFromString(json, file);
        EXPECT_TRUE(layout.ok()) << layout.error;
        if (layout.ok()) {
            scene->addChild(layout.root);
        }
        return layout;
    }

    template <typename T = platform::ui::Widget>
    T* find(const platform::ui::LayoutFile& layout, const std::string& name) {
        T* widget = platform::ui::Helper::seekWidget<T>(layout.root.get(), name);
        EXPECT_NE(widget, nullptr) << "no " << name;
        return widget;
    }

    // One phase of touch 1 per frame.
    void press(platform::Vec2 p) {
        input().queueTouchBegan(1, p);
        frames(1);
    }
    void move(platform::Vec2 p) {
        input().queueTouchMoved(1, p);
        frames(1);
    }
    void release(platform::Vec2 p) {
        input().queueTouchEnded(1, p);
        frames(1);
    }
    void tap(platform::Vec2 p) {
        press(p);
        release(p);
    }

    std::vector<std::string> warnings;
    std::vector<std::string> errors;

  private:
    platform::LogSink previousSink_;
};

#pragma once
// A fresh director and framework scene manager for screen and scene tests: layout files written into a
// scratch folder that is the only search path, touches queued through the platform input and delivered
// by stepping frames, and the log captured (errors still reach stderr, so death tests see them).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framwork/fw.h"
#include "framwork/logger/PlainPrint.h"
#include "framwork/mvc/sceneBase.h"
#include "framwork/mvc/sceneManager.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Widget.h"

class ScreenFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        director().reset();
        fw.sceneManager = std::make_shared<sceneManager>();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / ("hexpop-screens-" + std::to_string(::getpid()) +
                                                         "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::create_directories(dir_);
        auto& files = platform::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(dir_.string());
        files.setSearchPaths({""});
        plainWasOn_ = PlainPrint::isOn();
        PlainPrint::setOn(true);
        previousSink_ = platform::setLogSink([this](platform::LogLevel level, std::string_view text) {
            lines.emplace_back(text);
            if (level == platform::LogLevel::Error) {
                std::cerr << text << '\n';
            }
        });
    }

    void TearDown() override {
        platform::setLogSink(std::move(previousSink_));
        PlainPrint::setOn(plainWasOn_);
        director().reset();
        fw.sceneManager = std::make_shared<sceneManager>();
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    static platform::Director& director() { return platform::Director::instance(); }
    static platform::InputDispatcher& input() { return director().input(); }

    void writeFile(const std::string& relative, std::string_view text) {
        const std::filesystem::path path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        platform::FileUtils::instance().purgeCache();
    }

    // A plain framework scene shown through fw.sceneManager and entered.
    NodePtr<sceneBase> showScene() {
        NodePtr<sceneBase> scene = sceneBase::create();
        fw.sceneManager->display(scene);
        frames(1);
        return scene;
    }

    // Looks files up in the shipped res/ folder of the source tree ($HEXPOP_RESOURCE_DIR when set).
    static void useShippedResources() {
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(sourceRoot().string());
        files.setSearchPaths({"res/"});
    }
    static std::filesystem::path sourceRoot() {
        if (const char* env = std::getenv("HEXPOP_RESOURCE_DIR"); env && *env) {
            return env;
        }
        // This file sits in tests/unit/framwork/mvc/.
        return std::filesystem::path(HEXPOP_SOURCE_DIR);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director().stepFrame(kDt);
        }
    }

    // The centre of the widget in scene space.
    static platform::Vec2 centreOf(const platform::ui::Widget* widget) {
        const platform::Size size = widget->getContentSize();
        return widget->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // One phase of touch 1 per frame.
    void press(const platform::ui::Widget* widget) {
        input().queueTouchBegan(1, centreOf(widget));
        frames(1);
    }
    void release(const platform::ui::Widget* widget) {
        input().queueTouchEnded(1, centreOf(widget));
        frames(1);
    }
    void tap(const platform::ui::Widget* widget) {
        press(widget);
        release(widget);
    }

    bool logged(std::string_view part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;

  private:
    std::filesystem::path dir_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
    bool plainWasOn_ = true;
    platform::LogSink previousSink_;
};

#pragma once
// A running scene at 1/60 s plus what the animation tests share: a log capture, temp files for manifests
// and particle files, and a clean armature registry and pool after each case.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Log.h"
#include "tests/support/TempDir.h"
#include "unit/platform/SceneFixture.h"

class AnimFixture : public SceneFixture {
  protected:
    struct Line {
        platform::LogLevel level;
        std::string text;
    };

    void SetUp() override {
        SceneFixture::SetUp();
        previousSink_ = platform::setLogSink([this](platform::LogLevel level, std::string_view text) {
            log_.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        SceneFixture::TearDown();
        platform::ArmatureDataManager::instance().clear();
        platform::ArmaturePool::instance().clear();
        platform::setLogSink(std::move(previousSink_));
    }

    // Writes a file under the temp dir and returns its absolute path (FileUtils takes those as they are).
    std::string writeFile(const std::string& name, const std::string& content) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // Log lines at or above `level` that contain `fragment`.
    int countLog(platform::LogLevel level, const std::string& fragment) const {
        int n = 0;
        for (const Line& line : log_) {
            if (line.level >= level && line.text.find(fragment) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }

    // logOnce remembers texts for the whole process, so names that should log need to be new each time.
    static std::string uniqueName(const std::string& stem) {
        static int counter = 0;
        return stem + "_" + std::to_string(++counter);
    }

    std::vector<Line> log_;
    testsupport::TempDir dir_{"hexpop-anim"};

  private:
    platform::LogSink previousSink_;
};

#pragma once
// The stage map of a fresh game with the goal windows over it: the game fixture's caught requests, input
// and replies, and the log kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "tests/unit/support/GameFixture.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

class GoalWindowFixture : public GameFixture {
  protected:
    void SetUp() override {
        preload_list_ui.clear();
        previousSink_ = platform::setLogSink(
            [this](platform::LogLevel, std::string_view text) { log_.emplace_back(text); });
        GameFixture::SetUp();
    }
    void TearDown() override {
        g_connetNet_sendStatus = false;
        preload_list_ui.clear();
        GameFixture::TearDown();
        platform::setLogSink(previousSink_);
    }

    int logged(std::string_view text) const {
        int n = 0;
        for (const std::string& line : log_) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> log_;
    platform::LogSink previousSink_;
};

#pragma once
// The stage map of a fresh game with the goal windows over it: the game fixture's caught requests and
// input, the log kept, and replies built as the network client delivers them.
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
#include "world/protocol/ProtocolMessage.h"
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

    // A received frame with return code `retcode` and `message` (none: a frame without a body).
    static platform::Value reply(int retcode, std::unique_ptr<google::protobuf::Message> message = nullptr) {
        platform::Value body;
        if (message) {
            body = platform::Value(
                platform::RefPtr<platform::Ref>(platform::makeRef<ProtocolMessage>(std::move(message))));
        }
        return platform::Value::record(
            {{"data", platform::Value::record({{"retcode", retcode}, {"data", body}})}});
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

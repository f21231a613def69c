#pragma once
// The stage map of a fresh game with the goal windows over it: the requests the windows send are kept
// instead of going out, the log is kept, and replies are built as the network client delivers them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "entry.h"
#include "game.h"
#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

class GoalWindowFixture : public ::testing::Test {
  protected:
    struct Sent {
        std::string key;
        platform::Value fields;
    };

    void SetUp() override {
        platform::Director::instance().reset();
        preload_list_ui.clear();
        dir_ =
            std::filesystem::temp_directory_path() /
            ("hexpop-goals-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        platform::FileUtils::instance().setWritablePath(dir_.string());
        previousSink_ = platform::setLogSink(
            [this](platform::LogLevel, std::string_view text) { log_.emplace_back(text); });
        runEntry();
        ASSERT_NE(g_gi, nullptr);
        g_gi->requestSink = [this](std::string_view key, const platform::Value& fields) {
            sent_.push_back({std::string(key), fields});
        };
    }
    void TearDown() override {
        g_connetNetStatus = false;
        g_connetNet_sendStatus = false;
        if (g_gi != nullptr) {
            g_gi->requestSink = nullptr;
        }
        preload_list_ui.clear();
        shutdownGame();
        platform::setUncaughtErrorHandler(nullptr);
        platform::Director::instance().reset();
        platform::setLogSink(previousSink_);
        std::filesystem::remove_all(dir_);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(1.0f / 60);
        }
    }
    static StageUI* openMap() {
        if (systemBase* running = g_gi->getSystem(g_gi->_last_run_system)) {
            running->stop();
        }
        g_gi->runSystem(g_name_system_stageSystem, {});
        frames(3);
        return StageUI::S_UI();
    }
    static void pressBack() {
        auto& input = platform::Director::instance().input();
        input.queueKeyPressed(platform::KeyCode::Back);
        input.queueKeyReleased(platform::KeyCode::Back);
        frames(2);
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
    // The requests sent under `key`.
    std::vector<platform::Value> sentAs(std::string_view key) const {
        std::vector<platform::Value> found;
        for (const Sent& s : sent_) {
            if (s.key == key) {
                found.push_back(s.fields);
            }
        }
        return found;
    }
    int logged(std::string_view text) const {
        int n = 0;
        for (const std::string& line : log_) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::filesystem::path dir_;
    std::vector<Sent> sent_;
    std::vector<std::string> log_;
    platform::LogSink previousSink_;
};

#pragma once
// A started game on the chapter map, for the shop's screens: taps, the back key, frames, and counts of
// the battle's pause and resume events that the pop-ups send.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "entry.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/ErrorGuard.h"
#include "platform/files/FileUtils.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/shoping/ShopBuyResultUI.h"
#include "world/utils/GAME_DATA_INFO.h"

class ShopFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Director::instance().reset();
        dir_ =
            std::filesystem::temp_directory_path() /
            ("hexpop-shop-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        platform::FileUtils::instance().setWritablePath(dir_.string());
        runEntry();
        ASSERT_NE(g_gi, nullptr);
        g_gi->runSystem(g_name_system_stageSystem, {});
        frames(3);
        map_ = StageUI::S_UI();
        ASSERT_NE(map_, nullptr);
        for (const char* name : {"scene_pause", "scene_resume"}) {
            handles_.push_back(g_gi->eventCenter->addEventListener(
                name, [this, pause = std::string(name) == "scene_pause"](const platform::Value&) {
                    (pause ? pauses_ : resumes_)++;
                }));
        }
    }
    void TearDown() override {
        for (const std::string& h : handles_) {
            g_gi->eventCenter->removeEventListener(h);
        }
        shutdownGame();
        platform::setUncaughtErrorHandler(nullptr);
        platform::Director::instance().reset();
        std::filesystem::remove_all(dir_);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(1.0f / 60);
        }
    }
    static void tapWidget(platform::ui::Widget* widget) {
        const platform::Size size = widget->getContentSize();
        const platform::Vec2 at = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        auto& input = platform::Director::instance().input();
        input.queueTouchBegan(1, at);
        frames(1);
        input.queueTouchEnded(1, at);
        frames(1);
    }
    static void pressBack() {
        auto& input = platform::Director::instance().input();
        input.queueKeyPressed(platform::KeyCode::Back);
        input.queueKeyReleased(platform::KeyCode::Back);
        frames(1);
    }
    ShopBuyResultUI* addResult(bool result, bool isStarGame, bool isPay, StageUI* endless = nullptr) {
        auto popup = ShopBuyResultUI::create(result, isStarGame, isPay, endless);
        map_->node()->addChild(popup, 0, kResultTag);
        UIUtil::runScaleInAction(popup.get());
        frames(30);
        return popup.get();
    }
    bool resultOpen() const { return map_->node()->getChildByTag(kResultTag) != nullptr; }

    static constexpr int kResultTag = 7701;
    std::filesystem::path dir_;
    StageUI* map_ = nullptr;
    std::vector<std::string> handles_;
    int pauses_ = 0;
    int resumes_ = 0;
};

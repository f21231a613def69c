/*
 * Opens the chapter map through the stage system, gives it three frames to appear and keeps it as
 * the parent for the screens under test. Listeners on the shared event centre count pauses and
 * resumes, and TearDown removes them before the game goes down. Result pop-ups are added under a
 * fixed tag, by which resultOpen finds them.
 */
#pragma once
// A started game on the chapter map, for the shop's screens: the game fixture's taps, back key, frames
// and caught requests, and counts of the battle's pause and resume events that the pop-ups send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "tests/unit/support/GameFixture.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/shoping/ShopBuyResultUI.h"
#include "world/utils/GAME_DATA_INFO.h"

class ShopFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so it has to be checked
        // here before the game is used.
        if (HasFatalFailure()) {
            return;
        }
        g_gi->runSystem(g_name_system_stageSystem, {});
        frames(3);
        map_ = StageUI::S_UI();
        ASSERT_NE(map_, nullptr);
        for (const char* name : {"scene_pause", "scene_resume"}) {
            // The listeners capture this fixture, so their handles are kept for removal in
            // TearDown.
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
        GameFixture::TearDown();
    }
    // The returned pointer is not owning: it is good while the pop-up stays on the map.
    ShopBuyResultUI* addResult(bool result, bool isStarGame, bool isPay, StageUI* endless = nullptr) {
        auto popup = ShopBuyResultUI::create(result, isStarGame, isPay, endless);
        map_->node()->addChild(popup, 0, kResultTag);
        UIUtil::runScaleInAction(popup.get());
        frames(30);
        return popup.get();
    }
    bool resultOpen() const { return map_->node()->getChildByTag(kResultTag) != nullptr; }

    static constexpr int kResultTag = 7701;
    StageUI* map_ = nullptr;
    std::vector<std::string> handles_;
    int pauses_ = 0;
    int resumes_ = 0;
};

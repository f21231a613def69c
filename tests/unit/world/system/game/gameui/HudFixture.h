#pragma once
// The stage HUD's screens on the screen services' headless director: a game object with the figures, the
// ruler, a save in a temporary directory and a request sink, the battle armatures loaded, and a recorder
// of the events the HUD and its screens send.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "tests/support/TempDir.h"
#include "tests/unit/world/utils/ScreenServicesFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

class HudFixture : public ScreenServicesFixture {
  protected:
    void SetUp() override {
        ScreenServicesFixture::SetUp();
        initGameDataInfo();
        resetGeneralConfigState();
        g_gi->gameData = std::make_unique<GameData>();
        g_gi->ruler = std::make_unique<Ruler>();
        g_gi->_ud = std::make_unique<userDefaultData>();
        ASSERT_TRUE(g_gi->_ud->open(savePath()));
        g_gi->requestSink = [this](std::string_view key, const platform::Value& fields) {
            requests.emplace_back(std::string(key), fields.clone());
        };
        SceneManager::loadBattleArmatures();
        for (std::string_view name :
             {g_name_event_ui_banPropUi, g_name_event_ui_close_pause, g_name_event_ui_startUIFinish,
              g_name_event_ui_startdrawline, g_name_event_ui_moveddrawline, g_name_event_ui_endeddrawline,
              g_name_event_bulletController_setAssistantPause,
              g_name_event_bulletController_setAssistantResume, g_name_event_ui_exchangeBall,
              g_name_event_data_energyc, g_name_event_data_starcountc}) {
            g_gi->eventCenter->addEventListener(name, [this](const platform::Value& e) {
                events.emplace_back(e.get("name").asText(), e.clone());
            });
        }
    }
    void TearDown() override {
        preload_list_ui.clear();
        g_connetNetStatus = false;
        if (g_gi != nullptr) {
            g_gi->_ud.reset();
            g_gi->requestSink = nullptr;
        }
        ScreenServicesFixture::TearDown();
        initGameDataInfo();
        resetGeneralConfigState();
    }

    std::string savePath() const { return (dir_ / "userDefault.sqlite").string(); }

    // The HUD of a shipped stage on the running scene, one frame in.
    NodePtr<GameMainUI> openHud(int stage) {
        g_gi->gameData->reset();
        g_gi->gameData->setSceneInfo(g_mdata_c_stage->getById(stage));
        NodePtr<GameMainUI> hud = GameMainUI::create(stage);
        scene()->addChild(hud);
        frames(1);
        return hud;
    }

    // The names of the recorded events, in order, and then forgets them.
    std::vector<std::string> takeEventNames() {
        std::vector<std::string> names;
        for (const auto& [name, payload] : events) {
            names.push_back(name);
        }
        events.clear();
        return names;
    }
    std::vector<platform::Value> eventsNamed(std::string_view name) const {
        std::vector<platform::Value> out;
        for (const auto& [n, payload] : events) {
            if (n == name) {
                out.push_back(payload);
            }
        }
        return out;
    }

    GameDataInfo& d = GAME_DATA_INFO;
    testsupport::TempDir dir_{"hexpop-hud"};
    std::vector<std::pair<std::string, platform::Value>> events;
    std::vector<std::pair<std::string, platform::Value>> requests;
};

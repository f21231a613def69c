#pragma once
// A game object with the shipped tables, figures, ruler and scene manager, on a fresh director, for tests
// that open battles on shipped stages; the file search paths are put back afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/mdata/mdataTables.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"

class ShippedBattleFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& files = platform::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(boardSourceRoot().string());
        files.setSearchPaths({"src", "res/", ""});
        platform::Director::instance().reset();
        tables_ = std::make_unique<mdataManager>();
        initGameDataInfo();
        g_.eventCenter = EventProtocol::create();
        g_.gameData = std::make_unique<GameData>();
        g_.ruler = std::make_unique<Ruler>();
        g_.sceneManager = std::make_unique<SceneManager>();
        g_gi = &g_;
    }
    void TearDown() override {
        platform::Director::instance().reset();
        g_gi = nullptr;
        tables_.reset();
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
    }

    // A battle on the shipped stage row, through the game's own figures and shared random generator.
    std::unique_ptr<Battle> open(int stage) {
        const std::optional<mdata::c_stage> row = g_mdata_c_stage->getById(stage);
        EXPECT_TRUE(row.has_value()) << "stage " << stage;
        if (!row) {
            return nullptr;
        }
        std::string error;
        std::unique_ptr<Battle> battle = Battle::open(
            *row,
            {*g_.gameData, g_.eventCenter, *g_.ruler, platform::Random::shared(), g_.sceneManager.get()},
            error);
        EXPECT_TRUE(battle) << "stage " << stage << ": " << error;
        return battle;
    }
    // One frame of the battle and of the director.
    static void frame(Battle& battle) {
        constexpr float kFrame = 1.0f / 60;
        battle.update(kFrame);
        platform::Director::instance().stepFrame(kFrame);
    }
    // Steps frames until the launcher can fire again (10 s of frames at most).
    static void waitToFire(Battle& battle) {
        for (int f = 0; f < 600 && !battle.canFire(); ++f) {
            frame(battle);
        }
        ASSERT_TRUE(battle.canFire());
    }

    game g_;
    std::unique_ptr<mdataManager> tables_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

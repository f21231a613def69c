// The scenes of the stage types on shipped stages, headless: the defeat chain wakes its bosses from the
// bottom up, and the save scene links and counts its animals.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/Battle.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/judge/JudgeManager.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/scene/DefeatModeScene.h"
#include "world/system/game/scene/SaveModeScene.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kMouseType = 14;
constexpr int kFrogType = 15;
constexpr int kOwlType = 16;
constexpr int kAirType = 17;

class ModeScenesTest : public ShippedBattleFixture {
  protected:
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        platform::Random::shared().setSeed(3);
    }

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
    static void frame(Battle& battle) {
        battle.update(kDt);
        platform::Director::instance().stepFrame(kDt);
    }
    static std::vector<platform::RefPtr<Bubble>> bubblesOf(const MapData& board, int type) {
        std::vector<platform::RefPtr<Bubble>> found;
        for (int row = 1; row <= board._total_row; ++row) {
            for (int col = 1; col <= board._total_col; ++col) {
                if (platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
                    bubble && bubble->_type == type) {
                    found.push_back(bubble);
                }
            }
        }
        return found;
    }
};

// ---- Defeat ----

// The sleeping bosses wake one at a time from the last found on the board (the lowest) to the first, the
// first 1.5 s after the launcher's start and each next one 1.5 s after the last was beaten; each beaten
// boss adds 1 to the progress and an air bubble falls from its cell; none wakes after the last.
TEST_F(ModeScenesTest, DefeatWakesItsBossesBottomUpOneAtATime) {
    std::unique_ptr<Battle> battle = open(75);
    ASSERT_TRUE(battle);
    auto* scene = dynamic_cast<DefeatModeScene*>(&battle->scene());
    ASSERT_NE(scene, nullptr);
    const MapData& board = battle->board();
    std::vector<MapPos> expected;
    for (const auto& bubble : bubblesOf(board, Morgana::kType)) {
        ASSERT_EQ(bubble->_id, Morgana::kSleepingId);
        EXPECT_EQ(bubble->_clear, 0) << "asleep, out of the blasts' reach";
        ASSERT_EQ(bubble->_sons.size(), 6u);
        for (const auto& son : bubble->_sons) {
            ASSERT_TRUE(son);
            EXPECT_EQ(son->_father.get(), bubble.get());
            EXPECT_EQ(son->_clear, 0);
        }
        expected.insert(expected.begin(), MapPos{bubble->_row, bubble->_col});
    }
    ASSERT_GE(expected.size(), 3u);

    int started = -1;
    g_.eventCenter->addEventListener(g_name_event_ui_startUIFinish,
                                     [&](const platform::Value&) { started = 0; });
    int frames = 0;
    for (; frames < 600 && scene->wokenOrder.empty(); ++frames) {
        if (started >= 0) {
            ++started;
        }
        frame(*battle);
    }
    ASSERT_GE(started, 0) << "the launcher started";
    EXPECT_NEAR(started, 90, 2) << "the first boss wakes 1.5 s after the launcher's start";

    for (std::size_t beaten = 0; beaten < expected.size(); ++beaten) {
        ASSERT_EQ(scene->wokenOrder.size(), beaten + 1);
        Morgana* boss = scene->_currentMorgana.get();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ((MapPos{boss->_row, boss->_col}), expected[beaten]);
        EXPECT_FALSE(boss->_issleep);
        EXPECT_GE(boss->_color, 1);
        EXPECT_LE(boss->_color, 5);
        EXPECT_NE(boss->_clear, 0) << "awake, blasts reach it";
        for (const auto& son : boss->_sons) {
            EXPECT_EQ(son->_clear, boss->_clear);
        }
        const int progress = g_.gameData->getProgress();
        const MapPos cell{boss->_row, boss->_col};
        boss->eliminate();
        EXPECT_EQ(g_.gameData->getProgress(), progress + 1);
        const platform::RefPtr<Bubble> air = board.getDataAt(cell.row, cell.col);
        ASSERT_TRUE(air);
        EXPECT_EQ(air->_type, kAirType);
        EXPECT_EQ(air->_state, Bubble::State::fall);
        g_.eventCenter->dispatchEvent(
            platform::Value::record({{"name", g_name_event_controller_createNextMorgana},
                                     {"startpos", platform::Value::record({{"x", 540}, {"y", 900}})}}));
        EXPECT_EQ(g_.gameData->getProgress(), progress + 1) << "a boss is beaten once";

        for (int f = 0; f < 85; ++f) {
            frame(*battle);
        }
        for (const auto& sleeping : bubblesOf(board, Morgana::kType)) {
            EXPECT_TRUE(static_cast<Morgana&>(*sleeping)._issleep) << "no boss is awake between two";
        }
        for (int f = 0; f < 30; ++f) {
            frame(*battle);
        }
    }
    EXPECT_EQ(scene->wokenOrder, expected);
    EXPECT_EQ(g_.gameData->getProgress(), static_cast<int>(expected.size()));
    EXPECT_TRUE(battle->driver().judgeManager().isWin());
}

// ---- Save ----

// A frog is linked to the two cells below it and an owl to its six neighbours, in direction order; every
// animal that falls, whatever its size, saves one, and the judge wins once the stage's goal is reached.
TEST_F(ModeScenesTest, SaveModeLinksItsAnimalsAndCountsEachOnce) {
    std::unique_ptr<Battle> battle = open(32);
    ASSERT_TRUE(battle);
    ASSERT_NE(dynamic_cast<SaveModeScene*>(&battle->scene()), nullptr);
    const MapData& board = battle->board();
    const auto frogs = bubblesOf(board, kFrogType);
    const auto owls = bubblesOf(board, kOwlType);
    ASSERT_FALSE(frogs.empty());
    ASSERT_FALSE(owls.empty());
    for (const auto& frog : frogs) {
        const int left = frog->_row % 2 == 1 ? frog->_col - 1 : frog->_col;
        ASSERT_EQ(frog->_sons.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(frog->_sons[i].get(), board.getDataAt(frog->_row + 1, left + i).get());
            EXPECT_EQ(frog->_sons[i]->_father.get(), frog.get());
        }
    }
    for (const auto& owl : owls) {
        ASSERT_EQ(owl->_sons.size(), 6u);
        const int flag = HexagonMapHelper::lineFlagOf(owl->_row, MapData::getRootLineFlag());
        for (int direction = HexagonMapHelper::TOP_LEFT; direction <= HexagonMapHelper::LEFT; ++direction) {
            const MapPos step = *HexagonMapHelper::getRelativeCoordinate(direction, flag);
            EXPECT_EQ(owl->_sons[static_cast<std::size_t>(direction)].get(),
                      board.getDataAt(owl->_row + step.row, owl->_col + step.col).get());
            EXPECT_EQ(owl->_sons[static_cast<std::size_t>(direction)]->_father.get(), owl.get());
        }
    }
    std::vector<platform::RefPtr<Bubble>> animals = bubblesOf(board, kMouseType);
    animals.insert(animals.end(), frogs.begin(), frogs.end());
    animals.insert(animals.end(), owls.begin(), owls.end());
    const int goal = g_.gameData->getTarget();
    ASSERT_EQ(static_cast<int>(animals.size()), goal);
    EXPECT_EQ(g_.gameData->getProgress(), 0);
    EXPECT_FALSE(battle->driver().judgeManager().isWin());
    for (std::size_t i = 0; i < animals.size(); ++i) {
        animals[i]->drop();
        EXPECT_EQ(g_.gameData->getProgress(), static_cast<int>(i) + 1) << animals[i]->className();
        EXPECT_EQ(battle->driver().judgeManager().isWin(), static_cast<int>(i) + 1 >= goal);
    }
}

}  // namespace

// The scene manager building the battle scene of each stage type on shipped stages, and the start sequence
// that the scene then runs on the frame clock: opening scroll, the HUD's start, the launcher, the first
// bullets.
#include "world/system/game/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/ClassicModeScene.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// Builds battle scenes from shipped stage rows through the scene manager and checks the scene, its
// battle and the game data that result. Each test gets its scenes from start(), which sets the
// map's selection and passes a row; tests that need the scene to run then step the director by
// this fixed time. With a fixed step, times become frame counts: 0.6 s is 36 frames. The director,
// the random source and the map's selection are reached through globals, so the fixture sets the
// seed before a test and leaves the battle after it.
constexpr float kDt = 1.0f / 60;

class SceneManagerTest : public ShippedBattleFixture {
  protected:
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        // Seeded after the base set-up, so random numbers drawn there do not shift the sequence a
        // test sees.
        platform::Random::shared().setSeed(3);
        g_.sceneManager->unloadMapTextures = [this](int chapter) { unloaded_.push_back(chapter); };
        g_.sceneManager->beginMission = [this](const std::string& name) { missions_.push_back(name); };
    }
    void TearDown() override {
        // The battle is left before the base fixture tears down, while g_ can still be used. A
        // null scene means there is nothing to leave.
        if (BattleScene* scene = g_.sceneManager->getCurrentScene()) {
            scene->leaveBattle();
        }
        ShippedBattleFixture::TearDown();
    }
    // The map's selection at `chosen`, then the scene manager builds the scene of the stage row `rowId`.
    platform::RefPtr<BattleScene> start(std::int64_t chosen, int rowId) {
        // Selection and row are separate inputs, so a case can make them disagree, such as
        // selection 24 with row 2.
        GAME_DATA_INFO.curSelStage_t.value = chosen;
        const std::optional<mdata::c_stage> row = g_mdata_c_stage->getById(rowId);
        // gtest's ASSERT macros cannot be used in a function that returns a value, so a missing
        // row records a failure and returns null; callers must check the result.
        if (!row) {
            ADD_FAILURE() << "no stage row " << rowId;
            return nullptr;
        }
        std::string error;
        platform::RefPtr<BattleScene> scene = g_.sceneManager->runGameScene(*row, &error);
        EXPECT_TRUE(scene) << "stage " << rowId << ": " << error;
        return scene;
    }

    std::vector<int> unloaded_;
    std::vector<std::string> missions_;
};

TEST_F(SceneManagerTest, EachStageTypeGetsItsSceneTheMapKeepsItsChapterAndStagesBeginAMission) {
    struct Case {
        const char* what;
        std::int64_t chosen;  // GAME_DATA_INFO.curSelStage_t
        int row;              // the stage row stored
        // Matters where it differs from the row: endless row 10001 with highest stage 24 expects
        // chapter 2, the chapter of stage 24.
        std::int64_t maxStage;
        int type;
        bool classicScene;
        std::optional<int> chapter;
        // No value means the mission callback must not run at all, as for the endless stage.
        std::optional<std::string> mission;
    };
    const std::vector<Case> cases = {
        {"classic", 1, 1, 1, 1, true, 1, "Stage_1"},
        {"classic of chapter 2", 24, 24, 24, 1, true, 2, "Stage_24"},
        {"release on the base scene", 5, 5, 5, 2, false, 1, "Stage_5"},
        {"save on the base scene", 10, 10, 10, 3, false, 1, "Stage_10"},
        {"defeat on the base scene", 15, 15, 15, 4, false, 1, "Stage_15"},
        {"endless keeps the highest stage's chapter", 10001, 10001, 24, 5, false, 2, std::nullopt},
        {"the row, not the selection, is the stage played", 0, 1, 1, 1, true, 1, "Stage_1"},
        {"a selection of another chapter", 24, 2, 2, 1, true, 1, "Stage_2"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the whole-list comparisons below prove exactly one call, or
        // none, for this scene.
        unloaded_.clear();
        missions_.clear();
        GAME_DATA_INFO.curMaxStage_t.value = c.maxStage;
        platform::RefPtr<BattleScene> scene = start(c.chosen, c.row);
        ASSERT_TRUE(scene) << c.what;
        EXPECT_EQ(g_.sceneManager->sceneType, c.type) << c.what;
        // The endless scene counts its run's stages from 0.
        const int level = c.type == StageType::Endless ? 0 : c.row;
        EXPECT_EQ(g_.sceneManager->currentStage, level) << c.what;
        EXPECT_EQ(scene->stageId(), level) << c.what;
        EXPECT_EQ(g_.sceneManager->getCurrentScene(), scene.get()) << c.what;
        // No frame is stepped in this loop, so the scene is still the director's pending one.
        EXPECT_EQ(platform::Director::instance().getNextScene(), scene.get()) << c.what << ": shown next";
        EXPECT_EQ(scene->stageType(), c.type) << c.what;
        EXPECT_EQ(dynamic_cast<ClassicModeScene*>(scene.get()) != nullptr, c.classicScene) << c.what;
        ASSERT_NE(scene->battle(), nullptr) << c.what << ": the scene owns its battle";
        EXPECT_EQ(unloaded_, c.chapter ? std::vector<int>{*c.chapter} : std::vector<int>{}) << c.what;
        EXPECT_EQ(missions_, c.mission ? std::vector<std::string>{*c.mission} : std::vector<std::string>{})
            << c.what;
    }
}

TEST_F(SceneManagerTest, ANewBattleBuiltWhileTheLastSceneShowsLeavesTheLastBattleFirst) {
    platform::RefPtr<BattleScene> first = start(1, 1);
    ASSERT_TRUE(first);
    // One step puts the first scene on show, so the second is built while the first is running.
    platform::Director::instance().stepFrame(kDt);
    ASSERT_EQ(Battle::liveCount(), 1);
    platform::RefPtr<BattleScene> second = start(2, 2);
    ASSERT_TRUE(second);
    // The test's own reference keeps the first scene alive, so it can still be asked for its
    // battle.
    EXPECT_EQ(first->battle(), nullptr);
    // The total stays at 1 because one battle went and one came; 2 would mean that the first is
    // still alive.
    EXPECT_EQ(Battle::liveCount(), 1);
    EXPECT_EQ(g_.gameData->getSceneInfo()->getId(), 2)
        << "the new stage's row survives the last one's clean-up";
    EXPECT_EQ(second->battle()->board().getTotalCol(), 11);
}

TEST_F(SceneManagerTest, TheReviveIsForwardedToTheRunningScene) {
    platform::RefPtr<BattleScene> scene = start(1, 1);
    ASSERT_TRUE(scene);
    // The lost state is set by hand, so no shots have to be played before the revive.
    g_.gameData->setMoves(0);
    scene->setIsFail();
    g_.sceneManager->continueGame(5);
    EXPECT_FALSE(scene->state().failed);
    EXPECT_EQ(g_.gameData->getMoves(), 5);
}

// The start sequence, frame by frame from the scene's entry: the opening scroll moves the board so its
// lowest row is in the window, the HUD starts 0.6 s after the scroll (announced at once without the HUD),
// the launcher then starts and the moves are set, and its first bullets follow.
TEST_F(SceneManagerTest, TheStartSequenceRunsOnTheFrameClock) {
    struct Case {
        int stage;
        bool teaching;
    };
    platform::Director& director = platform::Director::instance();
    for (const Case c : {Case{1, true}, Case{2, false}, Case{9, false}, Case{24, true}}) {
        platform::RefPtr<BattleScene> scene = start(c.stage, c.stage);
        ASSERT_TRUE(scene);
        Battle& battle = *scene->battle();
        MapData& board = battle.board();
        // Rows that do not fit the window, or 0 if the whole board fits: 12 rows with 10 displayed
        // would give 2.
        const int hidden = std::max(0, board.checkTotalRow() - board._display_row);
        const float pitch = 95 * 0.866f;
        // Two hidden rows give 0.6 + 0.2 = 0.8 s, or frame 48. The float step is slightly over
        // 1/60, so the quotient falls just short of 48 and a bare cast would give 47; hence the
        // rounding.
        const int startFrame = static_cast<int>(std::lround((0.6 + 0.1 * hidden) / kDt));
        int hudStarted = -1;
        int bulletsLoaded = -1;
        // Both listeners read this by reference, so it lives outside the loop and holds the number
        // of the step in progress when an event arrives.
        int frame = 0;
        const std::string startHandle = g_.eventCenter->addEventListener(
            g_name_event_ui_startUIFinish, [&](const platform::Value&) { hudStarted = frame; });
        const std::string bulletHandle = g_.eventCenter->addEventListener(
            g_name_event_controller_bullet_init, [&](const platform::Value&) { bulletsLoaded = frame; });
        EXPECT_EQ(g_.gameData->getMoves(), 0)
            << "stage " << c.stage << ": no moves before the launcher starts";
        // Stops at the first bullets, or after 300 frames (5 s), so a sequence that stalls fails
        // the checks below instead of hanging.
        for (frame = 1; frame <= 300 && bulletsLoaded < 0; ++frame) {
            director.stepFrame(kDt);
            // Read after the step, so the frame in which the HUD reports its start is already
            // exempt.
            if (hudStarted < 0) {
                EXPECT_FALSE(battle.canFire()) << "stage " << c.stage << " frame " << frame;
            }
        }
        // The listeners refer to locals of this pass and must go before it ends. Removal also
        // comes ahead of the ASSERT below, which could return early and skip it.
        g_.eventCenter->removeEventListener(startHandle);
        g_.eventCenter->removeEventListener(bulletHandle);
        EXPECT_NEAR(hudStarted, startFrame, 1) << "stage " << c.stage << " with " << hidden << " rows hidden";
        EXPECT_EQ(g_.gameData->getMoves(), board._bullet_count) << "stage " << c.stage;
        // Also fails if the bullets never came, since the value is then still -1.
        ASSERT_GT(bulletsLoaded, hudStarted) << "stage " << c.stage;
        EXPECT_TRUE(scene->state().firstBulletsLoaded);
        EXPECT_TRUE(battle.canFire()) << "stage " << c.stage;
        EXPECT_EQ(scene->_addOneTeach, c.teaching) << "stage " << c.stage;
        // With 2 rows hidden the map stands 1.5 rows, about 123.4 units, above the top line. The
        // condition keeps a board that fits at the top line itself; the formula alone would put it
        // half a row lower.
        const float expectedY =
            scene->_topLine + (hidden > 0 ? (static_cast<float>(hidden) - 0.5f) * pitch : 0);
        EXPECT_NEAR(scene->_mapView->getPositionY(), expectedY, 0.01) << "stage " << c.stage;
        EXPECT_FALSE(scene->_view_moving);
    }
}

// The HUD's aiming events reach the battle's aim: a start shows the line, a move turns it, the end fires.
TEST_F(SceneManagerTest, TheHudsAimingEventsAimAndFire) {
    platform::RefPtr<BattleScene> scene = start(1, 1);
    ASSERT_TRUE(scene);
    for (int f = 0; f < 300 && !scene->battle()->canFire(); ++f) {
        platform::Director::instance().stepFrame(kDt);
    }
    ASSERT_TRUE(scene->battle()->canFire());
    // Sends events through the event centre instead of calling the battle, so the listeners
    // between them are tested too.
    const auto aim = [this](std::string_view name, float x, float y) {
        g_.eventCenter->dispatchEvent(platform::Value::record(
            {{"name", std::string(name)}, {"position", platform::Value::record({{"x", x}, {"y", y}})}}));
    };
    aim(g_name_event_ui_startdrawline, 534, 800);
    EXPECT_NE(scene->battle()->aimingLine(), nullptr);
    aim(g_name_event_ui_moveddrawline, 420, 1200);
    // Ends at the point of the last move, so the shot goes where the line was last turned.
    aim(g_name_event_ui_endeddrawline, 420, 1200);
    EXPECT_EQ(scene->battle()->aimingLine(), nullptr);
    // No frame is stepped after the end event, so the one bullet fired is still under way.
    EXPECT_EQ(scene->battle()->launcher()._runningBullet.size(), 1u);
}

}  // namespace

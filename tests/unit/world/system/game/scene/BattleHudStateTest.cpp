// What the battle scene does to the HUD over it, on shipped stages run by the battle system with its HUD:
// a win disables every button for good (the aim's own enables do not give them back), a fail disables the
// pause button, the release win only the pause button, a guide level whose lesson is still to come starts
// its launcher with the settings button off, and the debug counters show when asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/ui/Widget.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/guide/Guide.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kClassicStage = 1;
constexpr int kReleaseStage = 5;
// The second guide level (its lesson swaps the bullets).
constexpr int kGuideStage = 9;

class BattleHudStateTest : public ShippedBattleFixture {
  protected:
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        platform::Random::shared().setSeed(5);
        SceneManager::loadBattleArmatures();
    }
    void TearDown() override {
        system_.stop();
        g_show_debug_text = false;
        ShippedBattleFixture::TearDown();
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(kDt);
        }
    }
    // The stage through the battle system, entered but not started: the HUD is built and strongly
    // disabled, the launcher waits for the HUD's start.
    BattleScene& run(int stage) {
        system_.stop();
        system_.run(GameSystem::startArgs(stage));
        EXPECT_NE(system_.battle(), nullptr) << "stage " << stage;
        frames(2);
        return system_.battle()->scene();
    }
    static GameMainUI& hudOf(const BattleScene& scene) {
        GameMainUI* hud = GuideStep::hudOf(scene);
        EXPECT_NE(hud, nullptr);
        return *hud;
    }
    static bool pauseEnabled(const GameMainUI& hud, const std::string& prefix = "02JM_") {
        platform::ui::Widget* pause = hud.seekWidgetByName(prefix + "SheZhibutton");
        EXPECT_NE(pause, nullptr);
        return pause != nullptr && pause->isEnabled();
    }

    GameSystem system_;
};

TEST_F(BattleHudStateTest, AWinDisablesEveryButtonAndAnAimDoesNotGiveThemBack) {
    BattleScene& scene = run(kClassicStage);
    GameMainUI& hud = hudOf(scene);
    hud.enableAllButton();
    ASSERT_TRUE(pauseEnabled(hud));
    scene.setIsWin(true, false);
    EXPECT_FALSE(pauseEnabled(hud)) << "the pause button is off during the win volley";
    EXPECT_FALSE(hud.buttonsEnabled());
    EXPECT_TRUE(hud.strongDisabled());
    // The HUD's own touch handling enables the buttons weakly after every aim.
    hud.disableAllButton(true);
    hud.enableAllButton(true);
    EXPECT_FALSE(pauseEnabled(hud)) << "a weak enable does not undo the win's disable";
    EXPECT_FALSE(hud.buttonsEnabled());
}

// The fail disables the pause button at once, while a ball still falls and the fail result waits for it.
TEST_F(BattleHudStateTest, AFailDisablesThePauseButtonWhileTheResultWaitsForTheFalls) {
    BattleScene& scene = run(kClassicStage);
    Battle& battle = *system_.battle();
    const platform::RefPtr<Bubble> ball = battle.driver().createBubbleAt(6, 6, 101);
    ASSERT_TRUE(ball);
    battle.board().setDataAt(6, 6, nullptr);
    ball->drop();
    ASSERT_GT(battle.fallingCount(), 0);
    GameMainUI& hud = hudOf(scene);
    hud.enableAllButton();
    ASSERT_TRUE(pauseEnabled(hud));
    scene.setIsFail();
    EXPECT_FALSE(scene.state().failShown) << "the result waits for the falling ball";
    EXPECT_FALSE(pauseEnabled(hud));
}

TEST_F(BattleHudStateTest, TheReleaseWinDisablesThePauseButtonOnly) {
    BattleScene& scene = run(kReleaseStage);
    ASSERT_EQ(scene.stageType(), StageType::Release);
    GameMainUI& hud = hudOf(scene);
    hud.enableAllButton();
    ASSERT_TRUE(pauseEnabled(hud));
    scene.setIsWin(true, false);
    EXPECT_FALSE(pauseEnabled(hud));
    EXPECT_FALSE(hud.strongDisabled()) << "not every button: the release scene's own win";
}

TEST_F(BattleHudStateTest, AGuideLevelWhoseLessonIsToComeStartsItsLauncherWithTheSettingsButtonOff) {
    for (const bool lessonRun : {false, true}) {
        SCOPED_TRACE(lessonRun ? "the lesson has run" : "the lesson is to come");
        initGameDataInfo();
        if (lessonRun) {
            Guide::markRun(kGuideStage);
        }
        ASSERT_EQ(Guide::isDue(kGuideStage), !lessonRun);
        BattleScene& scene = run(kGuideStage);
        GameMainUI& hud = hudOf(scene);
        hud.enableAllButton();
        ASSERT_TRUE(pauseEnabled(hud));
        scene.initBullet();
        EXPECT_EQ(pauseEnabled(hud), lessonRun);
    }
    // A stage that is no guide level leaves the button alone.
    BattleScene& scene = run(kClassicStage);
    GameMainUI& hud = hudOf(scene);
    hud.enableAllButton();
    scene.initBullet();
    EXPECT_TRUE(pauseEnabled(hud));
}

TEST_F(BattleHudStateTest, TheDebugCountersShowTheRunningTotalsWhenAskedFor) {
    {
        BattleScene& scene = run(kClassicStage);
        scene.initBullet();
        EXPECT_EQ(scene.getChildByName(BattleScene::kDebugClearName), nullptr) << "off by default";
    }
    g_show_debug_text = true;
    BattleScene& scene = run(kClassicStage);
    scene.initBullet();
    const auto text = [&](const char* name) -> std::string {
        const auto* label = dynamic_cast<const platform::Label*>(scene.getChildByName(name));
        EXPECT_NE(label, nullptr) << name;
        return label != nullptr ? label->getString() : std::string();
    };
    EXPECT_EQ(text(BattleScene::kDebugClearName), "Clear_Num:  0");
    EXPECT_EQ(text(BattleScene::kDebugDropName), "Drop_Num:  0");
    EXPECT_EQ(text(BattleScene::kDebugSumName), "SUM:  " + std::to_string(scene.state().bubblesAndShots));
    EXPECT_GT(scene.state().bubblesAndShots, 0);
    g_.gameData->chgTotalEliminateCount(3);
    g_.gameData->chgTotalDropCount(5);
    EXPECT_EQ(text(BattleScene::kDebugClearName), "Clear_Num:  3");
    EXPECT_EQ(text(BattleScene::kDebugDropName), "Drop_Num:  5");

    const float right = platform::Director::instance().getVisibleSize().width - 20;
    const struct {
        const char* name;
        float y;
    } places[] = {{BattleScene::kDebugClearName, 80},
                  {BattleScene::kDebugDropName, 40},
                  {BattleScene::kDebugSumName, 120}};
    for (const auto& place : places) {
        const platform::Node* label = scene.getChildByName(place.name);
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getPositionX(), right) << place.name;
        EXPECT_FLOAT_EQ(label->getPositionY(), place.y) << place.name;
        EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 1) << place.name << ": right-aligned";
        EXPECT_EQ(label->getLocalZOrder(), BattleScene::kDebugTextZ);
    }

    system_.stop();
    platform::Director::instance().replaceScene(platform::Scene::create());
    frames(3);
    EXPECT_FALSE(g_.eventCenter->hasEventListener(g_name_event_data_totalElimateCount))
        << "the counters' listeners go with the battle";
    EXPECT_FALSE(g_.eventCenter->hasEventListener(g_name_event_data_totalDropCount));
}

}  // namespace

// The battle's feedback on a real window: stage 1 played by the battle system, a shot caught while the
// board around its landing still shakes, and then a shot's big drop that lifts the combo to 6, with its
// word over the board and the glowing pots below. Each case keeps its screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>

#include "platform/files/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "tests/window/WindowHudFixture.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/effect/ComboHitPotAnimate.h"
#include "world/system/game/effect/ComboWordAnimate.h"
#include "world/system/game/effect/HitAnimate.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"

namespace {

using platform::render::Image;

class WindowFeedbackTest : public WindowHudFixture {
  protected:
    void SetUp() override {
        WindowHudFixture::SetUp();
        if (!setUp_) {
            return;
        }
        platform::FileUtils::instance().setSearchPaths({"src", "res/", ""});
        g_gi->sceneManager = std::make_unique<SceneManager>();
        openWindow("feedback window test");
        if (HasFatalFailure()) {
            return;
        }
        g_gi->gameData->reset();
        system_.run(GameSystem::startArgs(1));
        ASSERT_NE(system_.battle(), nullptr);
        // Stage 1 opens with its teaching panel after the start banner; the back key starts play.
        for (int f = 0; f < 900 && !system_.battle()->canFire(); ++f) {
            if (f == 200) {
                input().queueKeyPressed(platform::KeyCode::Back);
                input().queueKeyReleased(platform::KeyCode::Back);
            }
            frames(1);
        }
        ASSERT_TRUE(system_.battle()->canFire());
    }
    void TearDown() override {
        if (setUp_) {
            system_.stop();
        }
        WindowHudFixture::TearDown();
    }

    // Board bubbles whose view stands off its cell.
    int shaking() const {
        const MapData& board = system_.battle()->board();
        int count = 0;
        for (int row = 1; row <= board._total_row; ++row) {
            for (int col = 1; col <= board._total_col; ++col) {
                const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
                if (bubble && bubble->_view &&
                    bubble->_view->getPosition() != HitAnimateModule::restPositionOf(*bubble->_view)) {
                    ++count;
                }
            }
        }
        return count;
    }

    GameSystem system_;
};

TEST_F(WindowFeedbackTest, AShotShakesTheBoardAroundItsLanding) {
    Battle& battle = *system_.battle();
    const int before = battle.driver().hitAnimate().playCount();
    ASSERT_TRUE(battle.fire(100 * std::numbers::pi / 180));
    for (int f = 0; f < 300 && battle.driver().hitAnimate().playCount() == before; ++f) {
        frames(1);
    }
    ASSERT_GT(battle.driver().hitAnimate().playCount(), before) << "the shot landed";
    frames(5);
    EXPECT_GT(shaking(), 0);
    screenshot("window-hit-wave.png");
    seconds(1.5);
    EXPECT_EQ(shaking(), 0);
}

TEST_F(WindowFeedbackTest, ABigDropAtComboSixShowsItsWordsAndTheGlowingPots) {
    BattleScene& scene = system_.battle()->scene();
    ASSERT_NE(scene.comboHitPot(), nullptr);
    // The figures as a shot that drops twelve and lifts the combo from 5 to 6 sends them.
    g_gi->gameData->setCombol(5);
    frames(1);
    g_gi->gameData->setDropCount(12);
    g_gi->gameData->setCombol(6);
    g_gi->gameData->setDropCount(0);
    seconds(0.4);
    EXPECT_EQ(scene.comboWord()->_container.size(), 2u) << "Great, then Magical";
    EXPECT_TRUE(scene.comboHitPot()->glowOn());
    screenshot("window-combo-glow.png");
}

}  // namespace

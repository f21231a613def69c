// The level guides on shipped stages, run by the battle system with its HUD: which stages teach, what each
// lesson hands over, that a lesson runs once per save, and the forced touch's square (the swap at the
// touch's beginning, the aimed shot at the target cell whatever point inside the square was touched).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>

#include "config/GameNumbers.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "tests/support/TempDir.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/PropUseUI.h"
#include "world/system/game/guide/Guide.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/game/guide/GuideUI.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// One step is a sixtieth of a second, so the waits below read as time: 900 frames are 15 seconds,
// 6 * 60 are six seconds and 5 * 60 are five.
constexpr float kDt = 1.0f / 60;

class GuideTest : public ShippedBattleFixture {
  protected:
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        openSave();
    }
    void TearDown() override {
        // The battle system goes before the save it runs on. The tests also write straight into
        // the global GAME_DATA_INFO, so it is initialised again at the end or their edits would
        // reach the next test.
        system_.reset();
        g_._ud.reset();
        ShippedBattleFixture::TearDown();
        initGameDataInfo();
    }
    void openSave() {
        // Called a second time within a test, this puts a new object on the same file, so later
        // reads see what was stored on disk. The previous object is gone before open() runs.
        g_._ud = std::make_unique<userDefaultData>();
        ASSERT_TRUE(g_._ud->open((dir_ / "userDefault.sqlite").string()));
    }

    static platform::Director& director() { return platform::Director::instance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director().stepFrame(kDt);
        }
    }
    // The battle system on the stage, stepped until its first bullets are loaded (and a due guide runs).
    BattleScene& play(int stage) {
        // stop() has to come before the assignment below, because make_unique builds the new
        // system while the old one still exists. A test that has already stopped the system itself
        // makes this a second stop.
        if (system_) {
            system_->stop();
        }
        system_ = std::make_unique<GameSystem>();
        g_.gameData->reset();
        system_->run(GameSystem::startArgs(stage));
        BattleScene& scene = system_->battle()->scene();
        // Loading is spread over frames. The limit turns a battle that never loads into a failed
        // check instead of an endless loop.
        for (int f = 0; f < 900 && !scene.state().firstBulletsLoaded; ++f) {
            director().stepFrame(kDt);
        }
        // ASSERT_TRUE cannot be used here, since it returns without a value and this function
        // returns a reference.
        EXPECT_TRUE(scene.state().firstBulletsLoaded) << "stage " << stage;
        frames(1);
        return scene;
    }
    BulletControllerModule& launcher() { return system_->battle()->launcher(); }
    // Searches the direct children of the HUD node and lends out the first GuideUI. The result is
    // null both when there is no HUD and when no overlay is shown.
    GuideUI* overlay(BattleScene& scene) const {
        GameMainUI* hud = GuideStep::hudOf(scene);
        if (hud == nullptr) {
            return nullptr;
        }
        for (const auto& child : hud->node()->getChildren()) {
            if (auto* shown = dynamic_cast<GuideUI*>(child.get())) {
                return shown;
            }
        }
        return nullptr;
    }
    void touchDown(platform::Vec2 at) {
        // touchUp() uses the same touch id, 4, which makes the two calls the beginning and the end
        // of one touch.
        director().input().dispatchTouchBegan(4, at);
        frames(1);
    }
    void touchUp(platform::Vec2 at) {
        director().input().dispatchTouchEnded(4, at);
        frames(1);
    }
    std::int64_t savedEntry(int entry) const {
        // Asks the save itself for a range of one entry, passing by the table in GAME_DATA_INFO.
        // The result is looked up by entry number, not by position.
        return g_._ud->getInteger_Array(GAME_DATA_INFO.guideInBattle_level.name, entry, entry).at(entry);
    }

    // Declared before system_ and so destroyed after it: the folder outlasts the system that works
    // on the save inside.
    testsupport::TempDir dir_{"hexpop-guide"};
    std::unique_ptr<GameSystem> system_;
};

TEST_F(GuideTest, EachGuidedStageTeachesOnceAndHandsOverItsProp) {
    struct Case {
        int stage;
        int entry;         // of guideInBattle_level, 0 for a stage without a lesson
        int loadedProp;    // the bullet id loaded by the lesson, 0 for none
        bool forcedTouch;  // the board is dimmed and the HUD covered until the square is touched
        bool wandPanel;
    };
    // The cases share one save, which works because every lesson has its own entry. Stage 18 shows
    // how the flags combine: forcedTouch is false, so no overlay is expected, but wandPanel is
    // true, so the dim layer is. Stage 20 has neither and is checked through its moves.
    const Case cases[] = {
        {2, 0, 0, false, false},   {4, 1, 0, true, false},    {9, 2, 148, true, false},
        {12, 3, 145, true, false}, {14, 4, 146, true, false}, {18, 5, 0, false, true},
        {20, 6, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        BattleScene& scene = play(c.stage);
        // An assertion, because the lines below dereference the guide. For stage 2 it checks that
        // there is none, and the continue then keeps entry 0 from being used as an index.
        ASSERT_EQ(Guide::of(scene) != nullptr, c.entry != 0);
        if (c.entry == 0) {
            EXPECT_EQ(overlay(scene), nullptr);
            continue;
        }
        EXPECT_EQ(Guide::of(scene)->step(), 2);
        EXPECT_EQ(GAME_DATA_INFO.guideInBattle_level.value[c.entry], 1);
        EXPECT_EQ(savedEntry(c.entry), 1) << "the entry is saved before the lesson";
        EXPECT_EQ(overlay(scene) != nullptr, c.forcedTouch);
        EXPECT_EQ(GuideStep::dimLayer(scene) != nullptr, c.forcedTouch || c.wandPanel);
        if (c.loadedProp != 0) {
            ASSERT_TRUE(launcher()._currentBullet);
            EXPECT_EQ(launcher()._currentBullet->_id, c.loadedProp);
            EXPECT_TRUE(launcher()._isPropTech) << "the lesson's prop costs nothing";
        }
        if (c.wandPanel) {
            auto* panel = dynamic_cast<PropUseUI*>(launcher()._magicUI.get());
            ASSERT_NE(panel, nullptr);
            EXPECT_FALSE(panel->seekWidgetByName("100DJSY_QuXiaobutton")->isEnabled());
            EXPECT_NE(panel->seekWidgetByName("100DJSY_ShiYongbutton")->getChildByTag(GuideStep::kHolderTag),
                      nullptr)
                << "the finger points at Use";
        }
        if (c.stage == 20) {
            // The shots are not there yet when play() returns, so the count is taken first and
            // compared after six seconds of frames.
            const int before = g_.gameData->getMoves();
            frames(6 * 60);
            EXPECT_EQ(g_.gameData->getMoves(), before + 10) << "the ten free shots arrived";
        }

        // Played again, on the save read back: no lesson, no prop.
        system_->stop();
        openSave();
        // The first run left 1 in memory. Setting it back to 0 means that the second play can
        // learn that the lesson is done from the save alone; otherwise the checks below could pass
        // without the save being read.
        GAME_DATA_INFO.guideInBattle_level.value[c.entry] = 0;
        BattleScene& again = play(c.stage);
        // play() has replaced the system that `scene` came from, so from here on the checks use
        // `again`.
        EXPECT_EQ(Guide::of(again), nullptr);
        EXPECT_EQ(overlay(again), nullptr);
        ASSERT_TRUE(launcher()._currentBullet);
        EXPECT_EQ(launcher()._currentBullet->_type, BubbleType::NormalBubble);
        EXPECT_FALSE(launcher()._isPropTech);
    }
}

TEST_F(GuideTest, TheLavaLessonShootsAtTheTargetCellOnlyFromInsideItsSquare) {
    BattleScene& scene = play(9);
    GuideUI* shown = overlay(scene);
    ASSERT_NE(shown, nullptr);
    const GuideUI::Range square = shown->range();
    EXPECT_EQ(square.size, Guide::kTargetSide);
    const platform::Vec2 cell = Guide::of(scene)->transformate(11, 6, 1);
    EXPECT_NEAR(square.x, cell.x, 0.01);
    EXPECT_NEAR(square.y, cell.y, 0.01);

    // Outside the square: nothing fires, the lesson stays.
    const platform::Vec2 outside{square.x - 80, square.y + 90};
    touchDown(outside);
    touchUp(outside);
    EXPECT_TRUE(launcher()._runningBullet.empty());
    EXPECT_EQ(overlay(scene), shown);
    EXPECT_NE(GuideStep::dimLayer(scene), nullptr);

    // Inside, near a corner: the lava ball leaves for the cell's centre, not for the touched point.
    const platform::RefPtr<Bullet> ball = launcher()._currentBullet;
    touchDown({square.x + 70, square.y - 70});
    ASSERT_GT(ball->getSpeed(), 0) << "fired at the touch's beginning";
    EXPECT_EQ(GuideStep::dimLayer(scene), nullptr);
    GameMainUI* hud = GuideStep::hudOf(scene);
    // The cell is converted to the map panel's space, where the launcher's position is given; the
    // angle between the two means nothing in mixed spaces.
    const platform::Vec2 target = hud->getGameMapPanel()->convertToNodeSpace(cell);
    const platform::Vec2 from = launcher()._currentPos;
    EXPECT_NEAR(ball->getRadian(), std::atan2(target.y - from.y, target.x - from.x), 1e-3);
    // The release is far outside the square: once the touch has begun inside, where it ends does
    // not matter.
    touchUp({20, 20});
    EXPECT_EQ(overlay(scene), nullptr) << "lifting the finger closes the overlay";
}

TEST_F(GuideTest, TheSwapLessonSwapsAtTheTouchsBeginningEvenIfTheSwapIsRefused) {
    for (const bool canSwap : {true, false}) {
        SCOPED_TRACE(canSwap ? "the launcher can swap" : "the launcher cannot swap");
        // The first pass records the lesson as done, so entry 1, the one for stage 4, is put back
        // to 0 in the save. Without this the second pass would find no overlay.
        g_._ud->setInteger_Array(GAME_DATA_INFO.guideInBattle_level.name, {{1, 0}});
        BattleScene& scene = play(4);
        GuideUI* shown = overlay(scene);
        ASSERT_NE(shown, nullptr);
        // The back key and a touch elsewhere change nothing.
        director().input().dispatchKeyPressed(platform::KeyCode::Back);
        director().input().dispatchKeyReleased(platform::KeyCode::Back);
        frames(2);
        EXPECT_EQ(GuideStep::hudOf(scene)->node()->getChildByTag(GameMainUI::kExitDialogTag), nullptr);
        touchDown({20, 1900});
        touchUp({20, 1900});
        EXPECT_EQ(overlay(scene), shown);

        // Both bullets are held before the touch, so that the swap can be checked by identity:
        // afterwards each must sit in the other's place, or in its own if the swap was refused.
        const platform::RefPtr<Bullet> loaded = launcher()._currentBullet;
        const platform::RefPtr<Bullet> next = launcher()._nextBullet;
        if (!canSwap) {
            // Makes the launcher refuse the swap. The lesson must go on all the same, so the dim
            // layer, finger and overlay checks below do not depend on canSwap.
            launcher().disableShoot();
        }
        const GuideUI::Range square = shown->range();
        touchDown({square.x, square.y});
        EXPECT_EQ(launcher()._currentBullet == next, canSwap);
        EXPECT_EQ(launcher()._nextBullet == loaded, canSwap);
        EXPECT_EQ(GuideStep::dimLayer(scene), nullptr);
        ASSERT_NE(Guide::of(scene)->finger(), nullptr);
        EXPECT_FALSE(Guide::of(scene)->finger()->isVisible());
        EXPECT_EQ(overlay(scene), shown) << "the overlay stays until the finger is lifted";
        touchUp({square.x, square.y});
        EXPECT_EQ(overlay(scene), nullptr);
        EXPECT_EQ(launcher()._currentBullet == next, canSwap) << "lifting swaps nothing back";
    }
}

TEST_F(GuideTest, TheNewestStagesGiftFliesInOnItsFirstEntryOnlyAndIsCredited) {
    GameDataInfo& d = GAME_DATA_INFO;
    // A table of one prop, so value[0] is known to be the 145 whose count is followed below.
    d.propInfos_t.value = {PropInfo{.id = 1, .propType = 145, .propSum = 1}};
    struct Case {
        int scoredStages;  // stages 1 to n have a score: the newest is n + 1
        bool flies;
    };
    // Stage 13 gives 145: on its first entry as the newest stage, not again, and not while it is not the
    // newest.
    for (const Case c : {Case{11, false}, Case{12, true}, Case{12, false}}) {
        SCOPED_TRACE(std::to_string(c.scoredStages) + " stages scored");
        d.stageScoresInfo_t.value.clear();
        for (int stage = 1; stage <= c.scoredStages; ++stage) {
            d.stageScoresInfo_t.value.put({stage, 1000, 1});
        }
        // Read anew in each pass, because the credit from the second pass is still there in the
        // third.
        const std::int64_t before = d.propInfos_t.value[0].localGivNum;
        BattleScene& scene = play(13);
        EXPECT_EQ(overlay(scene) != nullptr, c.flies);
        // Five seconds let the flight finish and its overlay go. The passes without a gift wait as
        // long, so one that came late would be noticed.
        frames(5 * 60);
        EXPECT_EQ(overlay(scene), nullptr);
        EXPECT_EQ(d.propInfos_t.value[0].localGivNum, before + (c.flies ? 1 : 0));
    }
    EXPECT_EQ(g_._ud->getInteger_Array(d.localGivProp_t.name, 13, 13).at(13), 1)
        << "the gift's record is saved";
}

}  // namespace

// The endless tutorial on a whole game object, headless: the start panel's steps by the saved records, the
// taps that do each step for the player, and the two battle steps that hold the endless battle still.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "config/constName.h"
#include "game.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "tests/unit/support/GameFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/gameui/endlessModeUI.h"
#include "world/system/game/gameui/propUI.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/scene/EndlessModeScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/StageSy/StageEndlessSelPropUI.h"
#include "world/system/login/StageSy/StagePropPanel.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::Vec2;

// Runs the real game object instead of a recording guide. The tutorial's state is therefore set
// and checked through the saved records and achievement 24, and each step is judged by what it
// does to the panel or the battle.
class GuideStepEndlessTest : public GameFixture {
  protected:
    void SetUp() override {
        serverTimeCount = 0;
        GameFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function. Without this check
        // the lines below would go on to use a game object that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        g_gi->dataMana->initTwoAchieveTable();
        // Stage 20 is below 36, so the impact prop's slot starts out locked, which the prop step's
        // test relies on.
        d().curMaxStage_t.value = 20;
        // One ticket and no free one, so a test that sets curTicket_t to 0 has no ticket of either
        // kind.
        d().curTicket_t.value = 1;
        d().curTicket_freeNum_t.value = 0;
    }
    void TearDown() override {
        // The guide is a single shared instance that outlives the test. It is cleaned while the
        // game still stands, so that no step carries over into the next test.
        GuideStep::instance().clean();
        GameFixture::TearDown();
    }

    static GameDataInfo& d() { return GAME_DATA_INFO; }
    // Counts 60 frames to the second and rounds to the nearest whole frame: 1.5 seconds give 90
    // frames and 0.05 seconds give 3.
    static void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    static void tapAt(Vec2 at) {
        auto& input = platform::Director::instance().input();
        input.queueTouchBegan(1, at);
        frames(1);
        input.queueTouchEnded(1, at);
        frames(1);
    }
    // Takes the middle from the content size and converts it through the node itself, so the
    // result does not depend on the node's anchor point.
    static Vec2 centreOf(const platform::Node* node) {
        const platform::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // The tutorial's state lies in two places: S1 and S2 in the user defaults, and the number of
    // steps done in achievement 24. All three are set together, so that a test starts from a known
    // combination.
    static void setRecords(std::int64_t s1, std::int64_t s2, std::int64_t stepsCounted) {
        g_gi->_ud->setInteger_Value(d().endlessGuideS1, s1);
        g_gi->_ud->setInteger_Value(d().endlessGuideS2, s2);
        achieve24().num = stepsCounted;
    }
    static AchieveInfo& achieve24() {
        for (AchieveInfo& a : d().achieveInfos_t.value) {
            if (a.id == 24) {
                return a;
            }
        }
        ADD_FAILURE() << "no achievement 24";
        // The function must return a reference even when the record is missing. The failure has
        // been reported by then, and the static blank lets the test run to its end without a
        // dangling reference.
        static AchieveInfo none;
        return none;
    }
    static std::int64_t savedS1() { return g_gi->_ud->getInteger(d().endlessGuideS1); }
    static std::int64_t savedS2() { return g_gi->_ud->getInteger(d().endlessGuideS2); }

    // The map with the endless panel open on it.
    StageEndlessSelPropUI* openPanel() {
        // Sets map_ and frame_ on the way for the tests that need them later. If a stage of the
        // opening fails, the result is null, which callers check before going on.
        map_ = openMap();
        if (map_ == nullptr || map_->addChildSelEndlessUI() == nullptr) {
            return nullptr;
        }
        frames(2);
        platform::Node* node = map_->node()->getChildByTag(g_UI_tag_StageSelPropUI);
        frame_ = node != nullptr ? dynamic_cast<stageScrollFrame*>(node) : nullptr;
        return frame_ != nullptr ? dynamic_cast<StageEndlessSelPropUI*>(frame_->panel()) : nullptr;
    }
    // Runs the endless battle as the panel's start does.
    static void startRun() {
        // The system that is running, such as the map, is stopped before the battle system is run.
        if (systemBase* running = g_gi->getSystem(g_gi->_last_run_system)) {
            running->stop();
        }
        g_gi->runSystem(g_name_system_game, GameSystem::startArgs(10001));
    }
    // Waits for the battle system's endless scene to be in play.
    EndlessModeScene* waitForRun() {
        // Waits up to 600 frames, or ten seconds of game time, and then gives null, so a battle
        // that never starts fails the test and does not hang it.
        for (int i = 0; i < 600; ++i) {
            auto* scene = g_gi->sceneManager != nullptr
                              ? dynamic_cast<EndlessModeScene*>(g_gi->sceneManager->getCurrentScene())
                              : nullptr;
            // The scene can be current before play has begun, so its type alone is not enough.
            if (scene != nullptr && scene->_gameRunning) {
                return scene;
            }
            frames(1);
        }
        return nullptr;
    }
    static EndlessGuideUI* overlay() { return GuideStep::instance().guideUI(); }

    StageUI* map_ = nullptr;
    stageScrollFrame* frame_ = nullptr;
};

TEST_F(GuideStepEndlessTest, ThePanelShowsTheStepOfTheSavedRecords) {
    struct Case {
        const char* what;
        std::int64_t s1, s2, steps, tickets;
        const char* step;  // the operation the overlay calls, or none
        std::int64_t savedS1, savedS2;
    };
    // Besides the step shown, the rows check how the records are put right on opening. An S1 of 1
    // with no step counted goes back to 0, with or without a ticket, and a count of 3 sets S1 to 3
    // and S2 to 1 even if both were 0.
    const Case cases[] = {
        {"a new player: the start step", 0, 0, 0, 1, "endGuideEvent_Out_Start", 0, 0},
        {"the first run left before the stop warning: the start step again", 1, 0, 0, 1,
         "endGuideEvent_Out_Start", 0, 0},
        {"the in-battle step done: the prop step", 2, 0, 1, 1, "endGuideEvent_Out_Prop", 2, 0},
        {"the tutorial done elsewhere: nothing, ever", 0, 0, 3, 1, nullptr, 3, 1},
        {"done", 3, 1, 3, 1, nullptr, 3, 1},
        {"no ticket: the state adjusted, no step", 1, 0, 0, 0, nullptr, 0, 0},
        {"no ticket at the prop step", 2, 1, 2, 0, nullptr, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRecords(c.s1, c.s2, c.steps);
        d().curTicket_t.value = c.tickets;
        // Drops the step of the previous row, so that the overlay found below can only come from
        // this opening.
        GuideStep::instance().clean();
        StageEndlessSelPropUI* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(savedS1(), c.savedS1);
        EXPECT_EQ(savedS2(), c.savedS2);
        EndlessGuideUI* shown = overlay();
        // Compares presence with presence, so it fails both for a missing step and for one that
        // should not be there.
        ASSERT_EQ(shown != nullptr, c.step != nullptr);
        if (shown == nullptr) {
            continue;
        }
        EXPECT_EQ(shown->names().btn, c.step);
        EXPECT_EQ(shown->node()->getParent(), map_->node()) << "over the whole map";
        const bool startStep = std::string(c.step) == "endGuideEvent_Out_Start";
        const Vec2 target = startStep ? *panel->_startButtonPosW : *panel->_propPosW;
        // The rectangle is placed at once on the position the panel gives for its widget. The
        // widget itself is compared only later, after the frame has stopped sliding.
        EXPECT_EQ(centreOf(shown->rectangle()), target);
        const platform::Size frame = panel->seekWidgetByName("02WJGK_ShuLiangKuang01image")->getContentSize();
        // The start step's rectangle has the size of the button. The prop step's is twice the prop
        // frame's size in both directions.
        const platform::Size expected =
            startStep ? panel->seekWidgetByName("02WJGK_KaiShiYouXibutton")->getContentSize()
                      : platform::Size{2 * frame.width, 2 * frame.height};
        EXPECT_EQ(shown->rectangle()->getContentSize(), expected);
        EXPECT_FALSE(shown->rectangle()->isVisible()) << "not before the text box has popped in";
        // The extra 0.05 seconds are three frames of margin past the end of the pop-in.
        seconds(GuideStep::kPopInTime + 0.05);
        EXPECT_TRUE(shown->rectangle()->isVisible());
        // Once the frame has slid in, the rectangle lies on the widget it points at.
        seconds(1);
        const Vec2 seen = centreOf(
            panel->seekWidgetByName(startStep ? "02WJGK_KaiShiYouXibutton" : "02WJGK_DaoJuBeiJing01image"));
        // A tolerance of 1 is allowed here, since the widget's place is the outcome of a finished
        // movement and not the stored target.
        EXPECT_NEAR(centreOf(shown->rectangle()).x, seen.x, 1);
        EXPECT_NEAR(centreOf(shown->rectangle()).y, seen.y, 1);
        EXPECT_EQ(GuideStep::instance().guideView()->getChildrenCount(), 1u) << "the finger";
    }
}

TEST_F(GuideStepEndlessTest, TheStartStepPressesStartForThePlayerOnlyThroughItsRectangle) {
    setRecords(0, 0, 0);
    StageEndlessSelPropUI* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(overlay(), nullptr);
    // The rectangle is hidden until the text box has popped in, so the taps wait for that.
    seconds(0.5);
    // The close button, the back key and the shade do nothing while the step is shown.
    tapAt(centreOf(panel->seekWidgetByName("02WJGK_GuanBibutton")));
    platform::Director::instance().input().queueKeyReleased(platform::KeyCode::Back);
    frames(30);
    // None of the three inputs may have asked the frame to close. The step itself must still be
    // there too, or the tap on the rectangle below would prove nothing.
    EXPECT_EQ(frame_->hasStopEvent(), stageScrollFrame::kNone);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(map_->node()->getChildByTag(g_UI_tag_StageSelPropUI), frame_->node()) << "the panel stays";

    tapAt(*panel->_startButtonPosW);
    // The record is written by the tap itself, before the panel begins to leave.
    EXPECT_EQ(savedS1(), 1);
    EXPECT_FALSE(overlay()->getRoot()->isVisible()) << "hidden while Start shows pressed";
    EXPECT_TRUE(panel->seekWidgetByName("02WJGK_KaiShiYouXibutton")->isHighlighted());
    // The button is shown pressed for a moment before the start goes through, so the stop event
    // and the end of the overlay are looked for two frames later.
    frames(2);
    EXPECT_EQ(achieve24().num, 0) << "the start step counts nothing";
    EXPECT_EQ(frame_->hasStopEvent(), stageScrollFrame::kStart);
    EXPECT_EQ(overlay(), nullptr);
    // Gives the panel and the map up to 180 frames, three seconds, to hand over to the battle
    // system.
    for (int i = 0; i < 180 && g_gi->_last_run_system != g_name_system_game; ++i) {
        frames(1);
    }
    EXPECT_EQ(g_gi->_last_run_system, g_name_system_game);
}

TEST_F(GuideStepEndlessTest, APanelThatLeavesTakesItsStepWithIt) {
    setRecords(0, 0, 0);
    ASSERT_NE(openPanel(), nullptr);
    EndlessGuideUI* shown = overlay();
    ASSERT_NE(shown, nullptr);
    // Holds a reference to the node, so that its parent can still be asked for after the guide has
    // let go of the overlay.
    platform::RefPtr<platform::Node> kept(shown->node());
    // Removes the panel directly, without its close button or the start, so the step has to notice
    // the departure by itself.
    frame_->node()->removeFromParent();
    frames(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(kept->getParent(), nullptr) << "no overlay is left over the map";
}

TEST_F(GuideStepEndlessTest, ThePropStepGivesOneImpactSelectsItAndMovesOnToStart) {
    // An S1 of 2 leads to the prop step. With two steps already counted, doing this one makes
    // three.
    setRecords(2, 1, 2);
    PropInfo* impact = StagePropPanel::propRecord(GuideStep::kImpactRecord);
    ASSERT_NE(impact, nullptr);
    // With no stock and no free use beforehand, the single free use found after the tap can only
    // come from the step.
    impact->propSum = 0;
    impact->freeNum = 0;
    impact->SelStatus = 1;  // a mark left by an earlier panel: the tap must not take it back
    StageEndlessSelPropUI* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(overlay(), nullptr);
    seconds(0.5);
    tapAt(*panel->_propPosW);
    EXPECT_EQ(savedS1(), 3);
    EXPECT_EQ(achieve24().num, 3);
    EXPECT_EQ(impact->freeNum, 1) << "exactly one free use";
    EXPECT_EQ(impact->SelStatus, 1);
    EXPECT_EQ(impact->propActive, 1) << "its slot, locked below stage 36, opens for the gift";
    EXPECT_TRUE(panel->seekWidgetByName("02WJGK_DaoJuQiu01panel")->isVisible()) << "with its picture";
    EXPECT_FALSE(panel->seekWidgetByName("02WJGK_Suo01image")->isVisible());
    // The list holds the record's id exactly once, although the record was already marked as
    // selected when the panel opened.
    EXPECT_EQ(panel->selPropList(), std::vector<std::int64_t>{GuideStep::kImpactRecord});
    EndlessGuideUI* shown = overlay();
    ASSERT_NE(shown, nullptr) << "the same overlay goes on";
    EXPECT_EQ(shown->names().btn, "endGuideEvent_Out_Start");
    EXPECT_EQ(centreOf(shown->rectangle()), *panel->_startButtonPosW);
    EXPECT_EQ(shown->rectangle()->getContentSize(),
              panel->seekWidgetByName("02WJGK_KaiShiYouXibutton")->getContentSize());
    EXPECT_EQ(centreOf(GuideStep::instance().guideView()), *panel->_startButtonPosW) << "the finger follows";

    tapAt(*panel->_startButtonPosW);
    // For a new player the same tap sets S1 to 1. Here it must not overwrite the 3, or the
    // finished tutorial would begin again.
    EXPECT_EQ(savedS1(), 3) << "Start after the prop step leaves the tutorial done";
    for (int i = 0; i < 180 && g_gi->_last_run_system != g_name_system_game; ++i) {
        frames(1);
    }
    ASSERT_EQ(g_gi->_last_run_system, g_name_system_game);
    const std::vector<int>& taken = g_gi->gameData->getPropList();
    // The panel's selection holds record ids, while the battle's list holds the prop itself, which
    // is 165 for the impact prop.
    EXPECT_NE(std::find(taken.begin(), taken.end(), 165), taken.end()) << "the run takes the impact prop";
}

TEST_F(GuideStepEndlessTest, AtTheStopWarningTheReboundSlotStepHoldsTheRunAndReboundsForFree) {
    // S1 is 1 once Start has been pressed in the tutorial, which is the state in which the stop
    // warning brings up the in-battle step.
    setRecords(1, 1, 0);
    std::int64_t reboundStock = -1;
    for (const PropInfo& p : d().propInfos_t.value) {
        // Remembers the stock of prop 167 before the run, for comparison after the rebound.
        reboundStock = p.propType == 167 ? p.propSum : reboundStock;
    }
    startRun();
    EndlessModeScene* scene = waitForRun();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(overlay(), nullptr);
    const double p = Ruler::getVerticalDistanceY();
    // Moves the map by hand, so that the test need not wait for the board to come down. With 100
    // rows in all, the position would be 89.45 row heights plus 1750.
    scene->_mapView->setPositionY(static_cast<float>(scene->_total_row * p + 1750 - 10.45 * p));
    for (int i = 0; i < 120 && overlay() == nullptr; ++i) {
        frames(1);
    }
    EndlessGuideUI* shown = overlay();
    ASSERT_NE(shown, nullptr) << "shown at the stop warning";
    EXPECT_EQ(scene->_rowState, EndlessModeScene::RowState::STOP);
    EXPECT_EQ(shown->node()->getParent(), scene->_view.get());
    // The rectangle and the finger lie on the rebound button the slot shows, not on the slot's panel.
    const platform::Node* slot = nullptr;
    // The slot belongs to the endless HUD, which is one of the view's children. The button in turn
    // is the slot's child of type propUI, and its centre is the one the rectangle has to match.
    for (const auto& child : scene->_view->getChildren()) {
        if (auto* hud = dynamic_cast<endlessModeUI*>(child.get())) {
            slot = hud->seekWidgetByName("02QSJM_DaoJu00panel");
        }
    }
    ASSERT_NE(slot, nullptr);
    const platform::Node* button = nullptr;
    for (const auto& child : slot->getChildren()) {
        button = dynamic_cast<propUI*>(child.get()) != nullptr ? child.get() : button;
    }
    ASSERT_NE(button, nullptr);
    const Vec2 seen = centreOf(button);
    const Vec2 rect = centreOf(shown->rectangle());
    EXPECT_NEAR(rect.x, seen.x, 1) << "the tap rectangle on the button";
    EXPECT_NEAR(rect.y, seen.y, 1);
    EXPECT_NEAR(centreOf(GuideStep::instance().guideView()).x, seen.x, 1) << "the finger on the button";
    // The height is taken while the step is shown. If it is the same a second later, the run is
    // really standing still and not just moving slowly.
    const float held = scene->_mapView->getPositionY();
    seconds(1);
    EXPECT_FLOAT_EQ(scene->_mapView->getPositionY(), held) << "the run is held";

    const double before = scene->getDiffRow();
    // One tap must close the step, save S1 as 2, count one step and set off the rebound.
    tapAt(centreOf(shown->rectangle()));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(savedS1(), 2);
    EXPECT_EQ(achieve24().num, 1);
    seconds(1.5);
    // The rebound is an animation, so the rows are compared after 1.5 seconds. More than five rows
    // back cannot be taken for a small shift.
    EXPECT_LT(scene->getDiffRow(), before - 5) << "the board went back up";
    for (const PropInfo& prop : d().propInfos_t.value) {
        if (prop.propType == 167) {
            EXPECT_EQ(prop.propSum, reboundStock) << "the rebound was free";
        }
    }
    // Later stop warnings of the run show nothing more.
    scene->_mapView->setPositionY(static_cast<float>(scene->_total_row * p + 1750 - 10.45 * p));
    // The map stands where the first warning came up. The step stays away this time, because the
    // first tap has already moved S1 on.
    seconds(1);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(GuideStepEndlessTest, TheFirstBonusStageIsExplainedAndAnyTapGoesOn) {
    struct Case {
        const char* what;
        std::int64_t s2;
        bool shown;
    };
    // Only S2 differs between the rows, so it alone decides whether the bonus stage is explained.
    const Case cases[] = {{"the first bonus stage", 0, true}, {"a later one", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other steps are done, with S1 at 3 and two steps counted. Dismissing the explanation
        // should therefore bring the count to 3.
        setRecords(3, c.s2, 2);
        startRun();
        EndlessModeScene* scene = waitForRun();
        ASSERT_NE(scene, nullptr);
        // Enters the bonus stage directly, without playing up to it, and then waits until the
        // bonus game is running.
        scene->enterBonusStage();
        for (int i = 0; i < 600 && !scene->state().bonusGameRunning; ++i) {
            frames(1);
        }
        ASSERT_TRUE(scene->state().bonusGameRunning);
        ASSERT_EQ(overlay() != nullptr, c.shown);
        if (!c.shown) {
            seconds(1);
            // One second of frames should count nearly 1. The limit of 0.9 leaves room for a few
            // frames in which the time was not yet counted.
            EXPECT_GT(scene->_bonusTimeCount, 0.9) << "the bonus time runs at once";
            continue;
        }
        EXPECT_FALSE(overlay()->rectangle()->isVisible());
        // The step uses the ended name, which a release on the shade calls, and its rectangle
        // stays hidden.
        EXPECT_EQ(overlay()->names().ended, "endGuideEvent_IN_BonusStage");
        seconds(2);
        EXPECT_FLOAT_EQ(scene->_bonusTimeCount, 0) << "held while explained";
        // A tap anywhere ends it: there is no rectangle to aim at.
        tapAt({100, 300});
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(savedS2(), 1);
        EXPECT_EQ(achieve24().num, 3);
        seconds(1);
        // The count stood at 0 throughout the explanation, so the time gained here shows that the
        // tap has released the hold and that no bonus time was lost to reading.
        EXPECT_GT(scene->_bonusTimeCount, 0.9) << "the bonus time runs once it is dismissed";
    }
}

}  // namespace

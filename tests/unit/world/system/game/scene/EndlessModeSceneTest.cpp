// The endless scene on the shipped endless layouts, headless: a scripted run that prints what it does (row
// states and speeds per stage, the last-chance hold, the shield, a fail and a revive, stage changes, a bonus
// stage, the time stop, the rebound, the impact rush and the meteor shower, and the records in the save),
// and the figures of the scroll, the holds and the props.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/anim/Armature.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "tests/support/TempDir.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/effect/CharacterAnimate.h"
#include "world/system/game/effect/DeadlineEffect.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/rules/GameController.h"
#include "world/system/game/scene/EndlessModeScene.h"
#include "world/system/game/scene/EndlessPropTriggers.h"
#include "world/system/game/trigger/BoosterTriggers.h"
#include "world/system/game/trigger/TriggerManager.h"
#include "world/system/shoping/ShopBuyResultUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// The one time step of the tests. Battle and director both get it from frame(), so the tests run
// on simulated time and a wait in seconds is a fixed number of frames: 1.5 s is 90 of them,
// however fast the machine is.
constexpr float kDt = 1.0f / 60;
using RowState = EndlessModeScene::RowState;

// Pixels between two rows of bubbles, the unit that turns a map height into rows shown. The impact
// figures below put it near 82.27: their second row is charged 82.27 px after the first.
double pitch() {
    return Ruler::getVerticalDistanceY();
}

// Runs one endless battle at a time, frame by frame, for the tests below. They read and set the
// scene's own fields, so they can jump the board to a chosen height or finish a boss piece without
// aiming a shot.
class EndlessModeSceneTest : public ShippedBattleFixture {
  protected:
    // The base fixture goes first, because the lines after it write into the g_ it provides. The
    // fixed seed makes the random draws repeat from run to run, and the save store is a database
    // in this test's temporary directory, so records from another run cannot leak in.
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        platform::Random::shared().setSeed(11);
        g_._ud = std::make_unique<userDefaultData>();
        ASSERT_TRUE(g_._ud->open((dir_ / "userDefault.sqlite").string()));
        SceneManager::loadBattleArmatures();
    }
    // The battle goes before the save store and the base fixture, as it was opened on references
    // to the game data, the event centre, the ruler and the scene manager in g_. Resetting the
    // store here also releases it before dir_, which holds its database, is destroyed.
    void TearDown() override {
        battle_.reset();
        g_._ud.reset();
        ShippedBattleFixture::TearDown();
    }

    // Opens the endless battle with the props chosen before play.
    EndlessModeScene* open(std::vector<int> props = {}) {
        // The chosen props must be in the game data before Battle::open runs. With an empty list
        // nothing is touched, so a plain open() leaves the prop flag as it was.
        if (!props.empty()) {
            g_.gameData->setPropList(std::move(props));
            g_.gameData->setIsUsedProp(true);
        }
        // The checks in here are EXPECT because gtest's ASSERT macros can return only from a void
        // function. A failed open therefore comes back as null, which is why callers wrap the call
        // in ASSERT_TRUE.
        const std::optional<mdata::c_stage> row = g_mdata_c_stage->getById(StageId::Endless);
        EXPECT_TRUE(row.has_value());
        std::string error;
        battle_ = Battle::open(
            *row,
            {*g_.gameData, g_.eventCenter, *g_.ruler, platform::Random::shared(), g_.sceneManager.get()},
            error);
        EXPECT_TRUE(battle_) << error;
        // A plain pointer into battle_, valid only while that battle is open. Opening again or
        // resetting battle_ ends the old scene's use through it.
        scene_ = battle_ ? dynamic_cast<EndlessModeScene*>(&battle_->scene()) : nullptr;
        EXPECT_NE(scene_, nullptr);
        return scene_;
    }
    // The battle advances before the director steps, in the same order on each frame. time_ adds
    // up the steps and serves as the test's clock, both for the printed times and for measuring
    // how long a phase took.
    void frame() {
        battle_->update(kDt);
        platform::Director::instance().stepFrame(kDt);
        time_ += kDt;
    }
    // Steps frames until the condition holds (true) or the seconds run out (false).
    template <typename Condition>
    bool runUntil(Condition condition, double seconds) {
        // The condition is tested before each frame and once more after the last, so a condition
        // that already holds costs no frame. A limit of 5 s allows 301 frames; the extra one
        // absorbs a change that falls exactly on the limit.
        for (int f = 0; f < static_cast<int>(seconds * 60) + 1; ++f) {
            if (condition()) {
                return true;
            }
            frame();
        }
        return condition();
    }
    // Rounds to whole frames rather than cutting off, so that a product such as 0.1 * 60 cannot
    // lose a frame to floating-point error: 1.45 s gives 87 frames and a further 0.1 s gives 6,
    // which puts the check points on either side of frame 90.
    void runFor(double seconds) {
        for (int f = 0; f < static_cast<int>(std::lround(seconds * 60)); ++f) {
            frame();
        }
    }
    // Has the turn driver eliminate the awake boss piece, as a shot into it would.
    void eliminateAwakePiece() {
        // The asserts leave only this helper, not the test that called it. A sleeping piece is
        // refused, since the pieces are meant to be finished one at a time as they wake.
        Morgana* boss = scene_->_currentMorgana.get();
        ASSERT_NE(boss, nullptr);
        ASSERT_FALSE(boss->_issleep);
        // The first event names the bubble to eliminate and the second has the elimination and the
        // drop carried out, so their order matters. No frame is stepped between them or after
        // them; a caller can look at the board straight away.
        g_.eventCenter->dispatchEvent(platform::Value::record(
            {{"name", std::string(g_name_event_controller_bubbleEliminate)},
             {"eliminateList", RuleServices::listOf({platform::RefPtr<Bubble>(boss)})}}));
        g_.eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_controller_do_eliminate_and_drop)}}));
        // The 10 reports a settled shot, after which the rows are measured again. With 1, a mere
        // contact, the measure would stay as it was, as the test on cleared rows shows.
        scene_->checkTotalRow(10);
    }
    // Clears the stage in play by finishing its boss pieces one after another.
    void clearStage() {
        // The stage number is taken once, so the loop ends when the scene moves on to another
        // stage. Eight rounds bound it should the stage never change; a bonus stage ends it too,
        // because the stage number stays the same while one is played.
        const int stage = scene_->getStage();
        for (int guard = 0; guard < 8 && scene_->getStage() == stage && !scene_->_isBonusStage; ++guard) {
            ASSERT_TRUE(runUntil(
                [&] {
                    // Waiting for an awake piece is needed between rounds: after a piece is
                    // finished the next one sleeps for another 1.5 s, well within the 4 s allowed,
                    // and eliminateAwakePiece() refuses a sleeping one.
                    Morgana* boss = scene_->_currentMorgana.get();
                    return boss != nullptr && !boss->_issleep;
                },
                4))
                << "a piece wakes";
            print("stage " + std::to_string(stage) + ": piece at (" +
                  std::to_string(scene_->_currentMorgana.get()->_row) + ", " +
                  std::to_string(scene_->_currentMorgana.get()->_col) + ") finished, " +
                  std::to_string(scene_->_morgana.size() - 1) + " above it");
            eliminateAwakePiece();
            frame();
            // Once the last piece is gone play stops or a bonus stage begins, and no further piece
            // will wake. Without this exit the next round could wait its 4 s in vain and report a
            // failure.
            if (!scene_->_gameRunning || scene_->_isBonusStage) {
                break;
            }
        }
    }
    // Writes one line of the run's log, stamped with the simulated time. The fixed prefix lets
    // these lines be picked out of the gtest output.
    void print(const std::string& line) const {
        std::cout << "endless-run " << std::fixed;
        std::cout.precision(2);
        std::cout << time_ << " s: " << line << "\n";
    }
    std::string rows() const {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f rows shown", scene_->getDiffRow());
        return text;
    }
    // Steps frames printing every row-state change, until the condition or the seconds run out.
    template <typename Condition>
    bool watchStates(Condition condition, double seconds) {
        // Starts from the state in force, so that state itself is not printed, only the changes
        // after it. The printing rides on the condition that runUntil tests before each frame, so
        // a state that lasts a single frame is still caught.
        RowState last = scene_->_rowState;
        return runUntil(
            [&] {
                if (scene_->_rowState != last) {
                    last = scene_->_rowState;
                    char text[160];
                    // The speed printed is the stage's base speed times the factor of the new
                    // state, for example 41.8 * 0.25 = 10.45 px/s for STOP in stage 1. It is the
                    // state's nominal speed: a hold can keep the board still while the line shows
                    // a figure above zero.
                    std::snprintf(text, sizeof text, "stage %d %s at %s, %.2f px/s", scene_->getStage(),
                                  EndlessModeScene::rowStateName(last), rows().c_str(),
                                  scene_->_baseMapSpeed * EndlessModeScene::speedFactor(last));
                    print(text);
                }
                return condition();
            },
            seconds);
    }
    // Uses a prop during play by asking for its id as the current bullet. The event is dispatched
    // at once, so a time stop is already in force when this returns.
    void useProp(int id) {
        g_.eventCenter->dispatchEvent(platform::Value::record(
            {{"name", std::string(g_name_event_bulletController_changeCurrentBullet)}, {"id", id}}));
    }

    testsupport::TempDir dir_{"hexpop-endless"};
    std::unique_ptr<Battle> battle_;
    EndlessModeScene* scene_ = nullptr;
    double time_ = 0;
};

// ---- The figures ----

TEST(EndlessFigures, RowStatesFollowTheRowsShown) {
    struct Case {
        double d;
        RowState state;
        double factor;
    };
    // The bands are half open: a limit belongs to the state above it, so 3.49 rows are still EMPTY
    // and 3.5 are SAFE. The rows lie close on both sides of the limits at 3.5, 6.5 and 12.5, and
    // -1 stands for a board still above the top limit.
    const Case cases[] = {
        {-1, RowState::EMPTY, 6},     {3.49, RowState::EMPTY, 6},  {3.5, RowState::SAFE, 1},
        {6.49, RowState::SAFE, 1},    {6.5, RowState::WARN, 1},    {8.5, RowState::DANGER, 0.5},
        {10.5, RowState::STOP, 0.25}, {12, RowState::DEATH, 0.25}, {12.4, RowState::DEATH, 0.25},
        {12.5, RowState::GO_DIE, 0},  {40, RowState::GO_DIE, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndlessModeScene::rowStateFor(c.d), c.state) << c.d;
        EXPECT_DOUBLE_EQ(EndlessModeScene::speedFactor(c.state), c.factor) << c.d;
    }
    // IMPACT is checked apart because it comes from the rush and not from the number of rows
    // shown. Twenty times the base speed is 836 px/s in stage 1.
    EXPECT_DOUBLE_EQ(EndlessModeScene::speedFactor(RowState::IMPACT), 20);
}

TEST(EndlessFigures, SpeedGrowsByATenthAStageAndBandsComeRoundAgain) {
    struct Case {
        int stage;
        double safeSpeed;
        int band;
    };
    // The speed compounds: stage 2 has 41.8 * 1.1 = 45.98 and stage 11 has 41.8 * 1.1^10 = 108.42.
    // The bands run from 1 to 10 and start over, so stages 11 and 21 are in band 1 again while
    // their speed keeps growing.
    const Case cases[] = {{1, 41.8, 1}, {2, 45.98, 2}, {10, 98.56, 10}, {11, 108.42, 1}, {21, 281.2, 1}};
    for (const Case& c : cases) {
        EXPECT_NEAR(EndlessModeScene::baseMapSpeed(c.stage), c.safeSpeed, 0.01) << c.stage;
        EXPECT_EQ(EndlessModeScene::bandOf(c.stage), c.band) << c.stage;
    }
    // Stage 1 in each state: EMPTY 250.8, DANGER 20.9, STOP and DEATH 10.45.
    EXPECT_NEAR(EndlessModeScene::baseMapSpeed(1) * 6, 250.8, 0.01);
    EXPECT_NEAR(EndlessModeScene::baseMapSpeed(1) * 0.5, 20.9, 0.01);
    EXPECT_NEAR(EndlessModeScene::baseMapSpeed(1) * 0.25, 10.45, 0.01);
    // Band and number are padded to two digits, and a longer number keeps all of its digits, as
    // 102 does in the bonus name. The names have to match the shipped layouts letter for letter.
    EXPECT_EQ(EndlessModeScene::layoutName(3, 7), "Endless_03_07");
    EXPECT_EQ(EndlessModeScene::layoutName(10, 12), "Endless_10_12");
    EXPECT_EQ(EndlessModeScene::bonusLayoutName(102, 5), "Relaxed_102_05");
}

TEST(EndlessFigures, TheReboundRisesSixRowsButNeverAboveOneRowShown) {
    struct Case {
        double d;
        double rowsAfter;
    };
    // The expected rise is the smaller of six rows and what is left down to one row shown. From
    // 9.2 the full six give 3.2; from 5 only four are taken. At 0.5 the distance turns negative,
    // so the board comes down half a row to reach the same one row.
    const Case cases[] = {{9.2, 3.2}, {7, 1}, {12.4, 6.4}, {5, 1}, {1, 1}, {0.5, 1}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.d - RebindTrigger::distanceFor(c.d) / pitch(), c.rowsAfter, 1e-9) << c.d;
    }
}

TEST(EndlessFigures, TheImpactLineChargesRowsByItsApexAndEatsAlongItsCurve) {
    const double limitY = 1750 - 6 * pitch();
    struct Charge {
        double below;  // the row centre's distance below the apex height
        int rows;
    };
    // A row begins to count 30 px before its centre reaches the apex height, and a further one is
    // added per row pitch. The result is (below + 30) / pitch rounded up: -30 gives 0, -29 gives
    // 1, 100 gives 130 / 82.27 = 1.58 and so 2, and 200 gives 2.80 and so 3.
    const Charge charges[] = {{-31, 0},   {-30, 0},   {-29, 1}, {0, 1},
                              {52.27, 1}, {52.28, 2}, {100, 2}, {200, 3}};
    for (const Charge& c : charges) {
        EXPECT_EQ(ImpactTrigger::rowsToCharge(limitY - c.below, limitY), c.rows) << c.below;
    }
    // Straight below the apex a bubble is eaten once its lower edge passes the apex; 5.5 column pitches to
    // the side only two row pitches lower.
    const double r = Ruler::getBubbleRadius();
    const float side = static_cast<float>(540 + 5.5 * 95);
    // The pairs sit 0.01 px on either side of the limit. Adding the radius to limitY puts the
    // lower edge of the bubble on the line, so the first of each pair just misses it and the
    // second has just passed.
    EXPECT_FALSE(ImpactTrigger::pastLine({540, static_cast<float>(limitY + r + 0.01)}, 540, limitY));
    EXPECT_TRUE(ImpactTrigger::pastLine({540, static_cast<float>(limitY + r - 0.01)}, 540, limitY));
    EXPECT_FALSE(
        ImpactTrigger::pastLine({side, static_cast<float>(limitY + r - 2 * pitch() + 0.01)}, 540, limitY));
    EXPECT_TRUE(
        ImpactTrigger::pastLine({side, static_cast<float>(limitY + r - 2 * pitch() - 0.01)}, 540, limitY));
}

// ---- The scroll and the holds ----

TEST_F(EndlessModeSceneTest, TheFirstStageStartsAtSixAndAHalfRowsAndTurnsToWarnAtOnce) {
    ASSERT_TRUE(open());
    EXPECT_EQ(scene_->getStage(), 1);
    EXPECT_EQ(scene_->stageId(), 0);
    EXPECT_NEAR(scene_->getDiffRow(), 6.5, 1e-3);
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    // Checked again once play has started: a single frame at stage 1 speed would add 41.8 / 60 /
    // 82.27, about 0.0085 rows, well over the tolerance. So the board has not scrolled during the
    // opening.
    EXPECT_NEAR(scene_->getDiffRow(), 6.5, 1e-3);
    EXPECT_NEAR(scene_->_baseMapSpeed, 41.8, 1e-6);
    EXPECT_EQ(g_.gameData->getMoves(), EndlessModeScene::kEndlessMoves);
    frame();
    EXPECT_EQ(scene_->_rowState, RowState::WARN);
    // One second of WARN moves the board 41.8 pixels.
    const float y = scene_->_mapView->getPositionY();
    // WARN scrolls at the plain base speed, factor 1, and the map's height falls as the board
    // comes down, hence the old height minus the new one.
    runFor(1);
    EXPECT_NEAR(y - scene_->_mapView->getPositionY(), 41.8, 0.05);
    // Only the ten lowest rows showed at load; rows are revealed as they scroll in.
    const MapData& board = battle_->board();
    const int hiddenFrom = board._total_row - 10;
    ASSERT_GT(hiddenFrom, 0);
    // The cell may be empty in the layout that was drawn, so the check is made only when a bubble
    // is there. Row 1 is the top row and lies in the hidden part, because the assertion above
    // makes sure there are more than ten rows.
    if (platform::RefPtr<Bubble> top = board.getDataAt(1, 1)) {
        EXPECT_FALSE(top->_view->isVisible());
        EXPECT_TRUE(top->_ispauseani);
    }
}

TEST_F(EndlessModeSceneTest, HoldsStopTheScrollAndExtraResumesAreHarmless) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    // Holds are counted. Two stops and one resume leave one hold, so the board must stand still
    // for the whole second that follows.
    scene_->stopMoving();
    scene_->stopMoving();
    scene_->resumeMoving();
    const float y = scene_->_mapView->getPositionY();
    runFor(1);
    EXPECT_FLOAT_EQ(scene_->_mapView->getPositionY(), y) << "still held once";
    scene_->resumeMoving();
    // This resume is one too many and must not take the count below zero. At -1 the next stop
    // would only bring it back to 0, and the board would scroll on in spite of the hold.
    scene_->resumeMoving();
    EXPECT_FALSE(scene_->scrollHeld());
    scene_->stopMoving();
    EXPECT_TRUE(scene_->scrollHeld()) << "one hold after the extra resume";
    scene_->resumeMoving();
    runFor(0.5);
    EXPECT_LT(scene_->_mapView->getPositionY(), y);
}

// The multiplier's opening holds buttons, shooting and scroll while it plays; only at its end does the
// badge come and the impact rush (ordered after it, though chosen first) start, and no hold is left over.
TEST_F(EndlessModeSceneTest, TheMultiplierOpeningHoldsThePlayThenHandsOnToTheImpactRush) {
    ASSERT_TRUE(open({ImpactTrigger::kPropId, MutiScoreTrigger::kPropId}));
    const MutiScoreTrigger& multiplier = battle_->driver().triggerManager().get<MutiScoreTrigger>();
    const ImpactTrigger& impact = scene_->props().impact;
    ASSERT_TRUE(runUntil([&] { return scene_->scrollHeld(); }, 5)) << "the opening holds the scroll";
    const double heldAt = time_;
    EXPECT_FALSE(impact._isRunning);
    EXPECT_FALSE(multiplier._running) << "no badge before the opening ends";
    const float y = scene_->_mapView->getPositionY();
    runFor(0.5);
    EXPECT_TRUE(scene_->scrollHeld());
    EXPECT_GT(scene_->buttonsDisabled, 0);
    EXPECT_FALSE(battle_->launcher()._enableShoot);
    EXPECT_FLOAT_EQ(scene_->_mapView->getPositionY(), y);
    EXPECT_FALSE(impact._isRunning) << "the rush waits for the opening";

    ASSERT_TRUE(runUntil([&] { return impact._isRunning; }, 5));
    EXPECT_GE(time_ - heldAt, 0.5) << "the rush starts only after the held half second";
    EXPECT_TRUE(multiplier._running) << "the badge is shown when the next opening starts";
    // The rush has to be over before the holds are judged, since it takes a hold of its own while
    // its animation starts. After that, a hold still in force could only be one that was not given
    // back.
    ASSERT_TRUE(runUntil([&] { return !impact._isRunning; }, 20));
    runFor(0.2);
    EXPECT_FALSE(scene_->scrollHeld()) << "the opening's hold was given back";
    EXPECT_EQ(scene_->buttonsDisabled, 0);
    EXPECT_TRUE(battle_->launcher()._enableShoot);
}

TEST_F(EndlessModeSceneTest, ATimeStopUsedTwiceHoldsUntilSevenSecondsAfterTheSecondWithOneSound) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    frame();
    scene_->props().pause.trigger();
    const float y = scene_->_mapView->getPositionY();
    runFor(3);
    const auto firstSound = scene_->_pausePropAudio;
    // The second use comes 3 s into the first. The stop must now end 7 s after this point: counted
    // from the first use it would be over after 4 s, and with the rest added on it would last 11
    // s. The checks at 6.9 s and 7.1 s of unpaused time rule out both.
    scene_->props().pause.trigger();
    EXPECT_TRUE(scene_->_usePauseBall);
    // A pause menu during the time stop freezes its count.
    scene_->pauseBattle();
    // If these 2 s counted, the stop would end 5 s after the resume, before the check at 6.9 s.
    runFor(2);
    scene_->resumeBattle();
    runFor(6.9);
    EXPECT_FLOAT_EQ(scene_->_mapView->getPositionY(), y);
    EXPECT_TRUE(scene_->_usePauseBall);
    EXPECT_NE(scene_->_pausePropAudio, firstSound) << "the first sound was replaced";
    runFor(0.2);
    EXPECT_FALSE(scene_->_usePauseBall);
    EXPECT_EQ(scene_->_pausePropAudio, 0);
    EXPECT_LT(scene_->_mapView->getPositionY(), y);
}

TEST_F(EndlessModeSceneTest, TheLastChanceHoldAtDeathLastsTwoSecondsThenTheRunFails) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    // Just above DEATH, coming from STOP.
    scene_->_mapView->setPositionY(
        static_cast<float>(scene_->_total_row * pitch() + EndlessModeScene::kTopLimit - 11.99 * pitch()));
    frame();
    ASSERT_TRUE(runUntil([&] { return scene_->_rowState == RowState::DEATH; }, 3));
    EXPECT_TRUE(scene_->_stopState);
    const float y = scene_->_mapView->getPositionY();
    runFor(1.9);
    EXPECT_FLOAT_EQ(scene_->_mapView->getPositionY(), y);
    runFor(0.2);
    EXPECT_FALSE(scene_->_stopState);
    EXPECT_LT(scene_->_mapView->getPositionY(), y);
    // After the hold the board still has half a row to go, from 12 to 12.5. At 10.45 px/s these 41
    // px take about 4 s, so the limit of 60 s is ample.
    ASSERT_TRUE(runUntil([&] { return scene_->state().failed; }, 60));
    EXPECT_GE(scene_->getDiffRow(), 12.5);
    EXPECT_EQ(scene_->deadlineEffect, 3);
}

// The death line is made hidden when the scene enters, 12 rows below the top limit, and follows the row
// states as the board comes down and goes back up: hidden up to the danger state, shown from the stop line
// at speed 2, at speed 3 once the run is lost, when the hero despairs too.
TEST_F(EndlessModeSceneTest, TheDeathLineShowsFromTheStopLineAndPulsesFasterOnceTheRunIsLost) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    platform::Node* line = scene_->deathLine().container();
    ASSERT_NE(line, nullptr);
    ASSERT_NE(scene_->deathLine().armature(), nullptr);
    EXPECT_FALSE(scene_->deathLine().armature()->isEmpty());
    EXPECT_EQ(line->getParent(), scene_->getLayer(SceneLayerID.DISPLAY_LAYER));
    EXPECT_EQ(line->getLocalZOrder(), 9999);
    EXPECT_FLOAT_EQ(line->getPositionX(), 540);
    EXPECT_NEAR(line->getPositionY(), 762.76, 0.01);
    EXPECT_FALSE(line->isVisible());
    // A hero panel on the scene stands for the HUD's.
    auto panel = platform::Node::create();
    scene_->addChild(panel);
    scene_->hero().init(panel.get());

    struct Case {
        double rows;
        RowState state;
        bool shown;
        float speed;
    };
    // The order matters. The step back to 7.0 shows that the line is hidden again and can return,
    // and GO_DIE comes last because it loses the run. The speed of 0 in the hidden rows is a
    // filler that is not compared.
    const Case cases[] = {
        {9.5, RowState::DANGER, false, 0}, {11.2, RowState::STOP, true, 2}, {12.2, RowState::DEATH, true, 2},
        {7.0, RowState::WARN, false, 0},   {11.2, RowState::STOP, true, 2}, {12.8, RowState::GO_DIE, true, 3},
    };
    for (const Case& c : cases) {
        // The board is placed directly and one frame is stepped, so each case tests the change of
        // state and not the scroll that would lead to it. Even the hold that DEATH brings cannot
        // keep the next case from being set.
        scene_->_mapView->setPositionY(static_cast<float>(scene_->_total_row * pitch() +
                                                          EndlessModeScene::kTopLimit - c.rows * pitch()));
        frame();
        ASSERT_EQ(scene_->_rowState, c.state) << c.rows << " rows shown";
        EXPECT_EQ(line->isVisible(), c.shown) << c.rows << " rows shown";
        if (c.shown) {
            EXPECT_EQ(scene_->deathLine().armature()->getAnimation()->getCurrentMovementID(),
                      "Endless_Life_Ani");
            EXPECT_TRUE(scene_->deathLine().armature()->getAnimation()->isPlaying());
            EXPECT_FLOAT_EQ(scene_->deathLine().armature()->getAnimation()->getSpeedScale(), c.speed)
                << c.rows << " rows shown";
        }
    }
    ASSERT_TRUE(runUntil([&] { return scene_->state().failShown; }, 10));
    ASSERT_NE(scene_->hero().armature(), nullptr);
    EXPECT_EQ(scene_->hero().armature()->getAnimation()->getCurrentMovementID(), "Role_Fail_01_Animation");
    scene_->hero().clear();
}

TEST_F(EndlessModeSceneTest, ClearedRowsLowerTheRowsShownOnlyWhenTheShotSettles) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    MapData& board = battle_->board();
    const int lowest = board._total_row;
    const double before = scene_->getDiffRow();
    // Empties the lowest row, so the lowest bubble is now one row higher. The rows shown should
    // drop by exactly one, but not before the shot has settled.
    for (int col = 1; col <= board._total_col; ++col) {
        board.setDataAt(lowest, col, nullptr);
    }
    scene_->checkTotalRow(1);
    EXPECT_NEAR(scene_->getDiffRow(), before, 1e-6) << "a contact does not move the measure";
    scene_->checkTotalRow(10);
    EXPECT_NEAR(scene_->getDiffRow(), before - 1, 1e-3);
}

TEST_F(EndlessModeSceneTest, MoveReportsForTheHitTestIgnoreTheSlowScroll) {
    ASSERT_TRUE(open());
    // This first call only sets the base for the reports that follow. Each call compares with the
    // height at the one before: the last move is reported as -9 although the map stands 18 px
    // above where it began, so the base moved on even when 0 was returned.
    scene_->getMapMoveY();
    scene_->_mapView->setPositionY(scene_->_mapView->getPositionY() - 3);
    EXPECT_FLOAT_EQ(scene_->getMapMoveY(), 0);
    // An upward move is reported as 0 whatever its size. Downward, 3 px is left out as slow
    // scrolling and 9 px is passed on in full.
    scene_->_mapView->setPositionY(scene_->_mapView->getPositionY() + 30);
    EXPECT_FLOAT_EQ(scene_->getMapMoveY(), 0);
    scene_->_mapView->setPositionY(scene_->_mapView->getPositionY() - 9);
    EXPECT_FLOAT_EQ(scene_->getMapMoveY(), -9);
}

// ---- Goal pieces, fail and revive ----

TEST_F(EndlessModeSceneTest, BossPiecesWakeFromTheBottomUpAndTheTopOneClearsTheStage) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    // A layout with two pieces or more, in the bands that come.
    for (int tries = 0; tries < 60 && scene_->_morgana.size() < 2; ++tries) {
        ASSERT_TRUE(scene_->readMap());
    }
    ASSERT_GE(scene_->_morgana.size(), 2u);
    for (const auto& piece : scene_->_morgana) {
        ASSERT_NE(piece.boss.get(), nullptr);
        EXPECT_EQ(piece.boss.get()->_clear, 0) << "asleep, out of reach";
        EXPECT_EQ(piece.boss.get()->_sons.size(), 6u);
    }
    const int stage = scene_->getStage();
    // The stage is started again for the layout just read: start the mode, measure its rows, then
    // move the board in. The 1.5 s until the first piece wakes are counted from here.
    scene_->startMode(false);
    scene_->checkTotalRow(10);
    scene_->moveAni(std::nullopt, true);
    // The finished piece stays the last entry until the next one wakes.
    const std::vector<EndlessModeScene::Piece> pieces = scene_->_morgana;
    for (std::size_t n = pieces.size(); n >= 1; --n) {
        Morgana* lowest = pieces[n - 1].boss.get();
        ASSERT_NE(lowest, nullptr);
        // No frame passes between finishing a piece and this wait, so the count starts at the
        // elimination. 87 frames are too few and 93 are enough, which brackets the 90 frames of
        // 1.5 s.
        runFor(1.45);
        EXPECT_TRUE(lowest->_issleep) << "not before 1.5 s";
        runFor(0.1);
        ASSERT_FALSE(lowest->_issleep) << "the lowest piece left wakes 1.5 s later";
        EXPECT_EQ(scene_->_currentMorgana.get(), lowest);
        for (std::size_t above = 0; above + 1 < n; ++above) {
            EXPECT_TRUE(pieces[above].boss.get()->_issleep);
        }
        const MapPos cell = pieces[n - 1].cell;
        eliminateAwakePiece();
        EXPECT_EQ(battle_->board().getDataAt(cell.row, cell.col), nullptr) << "the air bubble fell at once";
        if (n > 1) {
            // The current level is written when a stage is recorded as cleared, as
            // saveStageRecords does below. Still 0 means that no stage was counted too early.
            EXPECT_EQ(GAME_DATA_INFO.endlessCurLevel_t.value, 0) << "not cleared while a piece is left";
        }
    }
    EXPECT_EQ(GAME_DATA_INFO.endlessCurLevel_t.value, stage) << "the top piece cleared the stage";
}

TEST_F(EndlessModeSceneTest, FailsOfferARevivePastTheFifthOnlyTheFinalResult) {
    struct Case {
        int failsBefore;
        const char* shown;
    };
    const Case cases[] = {
        {0, "result lost: revive offered"}, {4, "result lost: revive offered"}, {5, "result lost: run over"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(open());
        ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
        // The count is changed by a difference, so it lands on failsBefore whatever the case
        // before left behind. If it still stands at 1 after the first case, the second adds 3 to
        // reach 4.
        g_.gameData->chgFailCount(c.failsBefore - g_.gameData->getFailCount());
        bool offered = false;
        // The callback keeps a reference to a variable of this loop round, and so battle_ is reset
        // at the end of the round, while that variable still exists.
        scene_->resultCallBack = [&](bool win) { offered = !win; };
        scene_->setIsFail();
        EXPECT_FALSE(scene_->_gameRunning);
        // The outcome is shown some frames after the fail is set, so the callback and the timeline
        // are read only after this wait. The fail count then includes this fail: with 5 before it,
        // it is the sixth that ends the run.
        runUntil([&] { return scene_->state().failShown; }, 3);
        EXPECT_TRUE(offered);
        EXPECT_EQ(scene_->state().outcomeTimeline.back(), c.shown) << c.failsBefore;
        EXPECT_EQ(g_.gameData->getFailCount(), c.failsBefore + 1);
        battle_.reset();
    }
}

// A revive bought online: the purchase result pop-up comes up over the board and holds the battle, so the
// revived board waits under it; Continue lets it go, and the board moves to 4 rows shown and play resumes.
TEST_F(EndlessModeSceneTest, ARevivedBoardWaitsUnderThePurchaseResultUntilContinue) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    scene_->resultCallBack = [](bool) {};
    scene_->setIsFail();
    ASSERT_TRUE(runUntil([&] { return scene_->state().failShown; }, 3));
    const float failedAt = scene_->_mapView->getPositionY();
    // As the revive offer does on the server's yes: the pop-up first, then the revive.
    NodePtr<ShopBuyResultUI> result = ShopBuyResultUI::create(true);
    scene_->_view->addChild(result, 200);
    g_.sceneManager->continueGame(0);
    // Three seconds are longer than the 2.5 s the return takes, so a revive that ran on under the
    // pop-up would have moved the board and resumed play by now.
    runFor(3);
    EXPECT_FLOAT_EQ(scene_->_mapView->getPositionY(), failedAt) << "the board waits under the pop-up";
    EXPECT_FALSE(scene_->_gameRunning);
    result->btnContinue();
    // The return is timed from Continue: at 2.45 s the board is already in place but play is still
    // off, and at 2.55 s it is on. Being in place is thus not enough for a shot to be possible.
    runFor(2.45);
    EXPECT_NEAR(scene_->getDiffRow(), 4, 1e-3);
    EXPECT_FALSE(scene_->_gameRunning);
    runFor(0.1);
    EXPECT_TRUE(scene_->_gameRunning) << "play again once the board has come back";
}

TEST_F(EndlessModeSceneTest, AFailWhileBubblesFallShowsWhenTheLastLands) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    MapData& board = battle_->board();
    std::vector<platform::RefPtr<Bubble>> drop;
    // Reads the lowest row up to its own column count and keeps a counted reference to each
    // bubble, so that the bubbles outlive the emptying of their cells below.
    for (int col = 1; col <= board.getColumnNumAt(board._total_row); ++col) {
        if (platform::RefPtr<Bubble> bubble = board.getDataAt(board._total_row, col)) {
            drop.push_back(bubble);
        }
    }
    ASSERT_FALSE(drop.empty());
    for (const auto& bubble : drop) {
        board.setDataAt(bubble->_row, bubble->_col, nullptr);
        bubble->drop();
    }
    frame();
    ASSERT_GT(battle_->fallingCount(), 0);
    // The run is lost at once, but the result waits for the falling balls. Both flags are checked
    // for that reason: failed is set here, failShown only after the falling count has reached 0.
    scene_->setIsFail();
    EXPECT_TRUE(scene_->state().failed);
    EXPECT_FALSE(scene_->state().failShown) << "balls still fall";
    ASSERT_TRUE(runUntil([&] { return battle_->fallingCount() == 0; }, 10));
    frame();
    EXPECT_TRUE(scene_->state().failShown);
}

// ---- Bonus stages ----

// The bonus stage deals only its prop bullet, its 15 s stand still in a pause, and an emptied board ends it
// at once; the launcher's normal bullets come back after it.
TEST_F(EndlessModeSceneTest, ABonusStageCountsOnlyUnpausedTimeAndEndsWhenItsBoardIsEmpty) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    scene_->enterBonusStage();
    const float y = scene_->_mapView->getPositionY();
    // The change to the bonus board takes 3 s. Nothing is loaded at 2.9 s, and the load must have
    // begun by 3.1 s.
    runFor(2.9);
    EXPECT_FLOAT_EQ(scene_->_mapView->getPositionY(), y) << "the old board stands still meanwhile";
    EXPECT_FALSE(scene_->_loadingBonusMap);
    ASSERT_TRUE(runUntil([&] { return scene_->_loadingBonusMap; }, 0.2));
    EXPECT_TRUE(scene_->_layoutName.rfind("Relaxed_10", 0) == 0) << scene_->_layoutName;
    ASSERT_TRUE(runUntil([&] { return scene_->state().bonusGameRunning; }, 3));
    // An id of 0 means that this bonus layout names no bullet of its own, and there is nothing to
    // compare in that case.
    if (scene_->bonusBulletId != 0) {
        ASSERT_TRUE(battle_->launcher()._currentBullet);
        EXPECT_EQ(battle_->launcher()._currentBullet->_id, scene_->bonusBulletId);
    }
    runFor(5);
    EXPECT_FALSE(scene_->_view_moving) << "the board stands once placed";
    scene_->pauseBattle();
    // Longer than the whole 15 s of the bonus stage, so it would be over if paused time counted.
    // With 5 s played before the pause and 5 s after it, the count must stand at 10.
    runFor(20);
    EXPECT_TRUE(scene_->state().bonusGameRunning) << "paused time does not count";
    scene_->resumeBattle();
    runFor(5);
    EXPECT_NEAR(scene_->_bonusTimeCount, 10, 0.05);
    MapData& board = battle_->board();
    // About 5 s of the bonus time are left at this point, so the end seen right after
    // checkTotalRow can come only from the empty board. No frame is stepped in between.
    for (int row = 1; row <= board._total_row; ++row) {
        for (int col = 1; col <= board._total_col; ++col) {
            board.setDataAt(row, col, nullptr);
        }
    }
    scene_->checkTotalRow(10);
    EXPECT_FALSE(scene_->state().bonusGameRunning) << "an empty board ends it";
    EXPECT_FALSE(battle_->launcher()._isBonus);
    const int stage = scene_->getStage();
    ASSERT_TRUE(runUntil([&] { return scene_->getStage() == stage + 1 && scene_->_gameRunning; }, 6));
    EXPECT_FALSE(scene_->_isBonusStage);
}

// ---- Props ----

TEST_F(EndlessModeSceneTest, TheImpactRushSpendsExactlyFiftyRowsAndStopsFailingMeanwhile) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    // The rush draws its rows from this lasting prop, so the budget has to be there before
    // startEffect() runs.
    g_.gameData->setLastingProp(ImpactTrigger::kPropId, ImpactTrigger::kRows);
    ImpactTrigger& impact = scene_->props().impact;
    impact.startEffect();
    EXPECT_EQ(scene_->_rowState, RowState::IMPACT);
    EXPECT_TRUE(scene_->scrollHeld()) << "0.4 s of the rush animation first";
    runFor(0.45);
    EXPECT_FALSE(scene_->scrollHeld());
    // Far past the death line the rush goes on.
    scene_->_mapView->setPositionY(
        static_cast<float>(scene_->_total_row * pitch() + EndlessModeScene::kTopLimit - 13 * pitch()));
    // At 13 rows shown the board would be in GO_DIE and the run lost. While the rush lasts, the
    // check leaves the state at IMPACT.
    scene_->checkRowState();
    EXPECT_EQ(scene_->_rowState, RowState::IMPACT);
    EXPECT_FALSE(scene_->state().failed);
    // The frames so far may have charged rows already; the charges below start from a full budget.
    g_.gameData->setLastingProp(ImpactTrigger::kPropId, ImpactTrigger::kRows);
    struct Charge {
        int asked;
        int charged;
        std::optional<int> left;
    };
    // The charges follow one another on one budget: 50 - 0 - 2 - 47 leaves 1, so asking for 3 gets
    // only that 1. The prop is then removed rather than kept at 0, and a later request is charged
    // nothing.
    const Charge charges[] = {
        {0, 0, 50}, {2, 2, 48}, {47, 47, 1}, {3, 1, std::nullopt}, {2, 0, std::nullopt}};
    for (const Charge& c : charges) {
        EXPECT_EQ(impact.updateUseCount(c.asked), c.charged) << c.asked;
        EXPECT_EQ(g_.gameData->getLastingProp(ImpactTrigger::kPropId), c.left) << c.asked;
    }
    EXPECT_FALSE(impact._isRunning);
    // Spending the last row ends the rush and the state is worked out again at once. The board
    // still stands at 13 rows, so the fail held off until now takes effect.
    EXPECT_EQ(scene_->_rowState, RowState::GO_DIE) << "the state follows the rows shown again";
    EXPECT_TRUE(scene_->state().failed);
}

TEST_F(EndlessModeSceneTest, MeteorsPickLowBubblesOfTheStrikableKindsOnly) {
    ASSERT_TRUE(open());
    MapData& board = battle_->board();
    for (int row = 1; row <= board._total_row; ++row) {
        for (int col = 1; col <= board._total_col; ++col) {
            board.setDataAt(row, col, nullptr);
        }
    }
    // The counts are set by hand because the cells were emptied directly. Twelve rows with the
    // window starting at 0 put the five bubbles below within reach, so only their kind decides
    // which may be picked.
    board._total_row = 12;
    board._currentRow = 0;
    // Strikable: plain 101, vortex 151, dragon 162, vine filler 163; not: a boss (138), props (165, 169).
    board.createTestBubbleAt(3, 2, 101);
    board.createTestBubbleAt(5, 4, 151);
    board.createTestBubbleAt(7, 1, 138);
    board.createTestBubbleAt(7, 3, 165);
    board.createTestBubbleAt(8, 6, 169);
    MeteorTrigger& meteor = scene_->props().meteor;
    int later = 0;
    // The two strikable bubbles are not equally likely: the expected share is 2/3. Over 3000 draws
    // the share has a standard deviation of about 0.0086, so the margin of 0.03 is some 3.5 of
    // them, and the fixed seed keeps the result the same from run to run.
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        platform::RefPtr<Bubble> picked = meteor.getAChooseBubble(board);
        ASSERT_TRUE(picked);
        ASSERT_TRUE(picked->_id == 101 || picked->_id == 151) << picked->_id;
        later += picked->_id == 151 ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(later) / kDraws, 2.0 / 3, 0.03) << "the later one in search order";
    board.getDataAt(5, 4)->_isfire = true;
    EXPECT_EQ(meteor.getAChooseBubble(board)->_id, 101) << "a reserved bubble is not picked again";
    board.getDataAt(3, 2)->_isfire = true;
    EXPECT_FALSE(meteor.getAChooseBubble(board));
    // The bubble in row 3 is released again so that only the window can rule it out. With the
    // current row at 3, row 3 itself is already out of view; the one in row 5 is in view but still
    // reserved, so nothing is left to pick.
    board.getDataAt(3, 2)->_isfire = false;
    board._currentRow = 3;
    EXPECT_FALSE(meteor.getAChooseBubble(board)) << "rows above the window are out of view";
}

TEST_F(EndlessModeSceneTest, LeavingTheBattleStopsTheTimeStopAndMeteorSounds) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(runUntil([&] { return scene_->_gameRunning; }, 5));
    scene_->props().pause.trigger();
    scene_->props().meteor.trigger();
    EXPECT_TRUE(scene_->_usePauseBall);
    EXPECT_TRUE(scene_->props().meteor.running);
    platform::Director::instance().replaceScene(platform::Scene::create());
    // The director changes scenes on its next step, so one frame is needed before the old scene
    // has left. battle_ stays open meanwhile, because scene_ is still read afterwards.
    platform::Director::instance().stepFrame(kDt);
    EXPECT_EQ(scene_->_pausePropAudio, 0);
    EXPECT_EQ(scene_->props().meteor._meteorAudio, 0);
    EXPECT_EQ(scene_->props().pause._pauseani, nullptr);
}

// ---- Records ----

TEST_F(EndlessModeSceneTest, RecordsOnlyRiseAndAreStoredAtOnce) {
    struct Case {
        std::int64_t score;
        int stage;
        std::int64_t bestScore;
        std::int64_t bestStage;
    };
    GAME_DATA_INFO.endlessMaxScroe_t.value = 1000;
    GAME_DATA_INFO.endlessMaxLevel_t.value = 2;
    // Score and stage are kept apart: 1100 in stage 4 raises the best stage and leaves the score
    // at 1200, and 900 in stage 1 raises neither. The current level simply follows the last call,
    // even down to 1.
    const Case cases[] = {{1200, 3, 1200, 3}, {1100, 4, 1200, 4}, {900, 1, 1200, 4}};
    for (const Case& c : cases) {
        EndlessModeScene::saveStageRecords(c.score, c.stage);
        EXPECT_EQ(GAME_DATA_INFO.endlessMaxScroe_t.value, c.bestScore);
        EXPECT_EQ(GAME_DATA_INFO.endlessMaxLevel_t.value, c.bestStage);
        EXPECT_EQ(g_._ud->getInteger(GAME_DATA_INFO.endlessMaxScroe_t), c.bestScore) << "in the save";
        EXPECT_EQ(g_._ud->getInteger(GAME_DATA_INFO.endlessMaxLevel_t), c.bestStage);
        EXPECT_EQ(GAME_DATA_INFO.endlessCurLevel_t.value, c.stage);
    }
    // The day's records follow the same rule as the overall ones and end at the best of the three
    // calls, not at the last.
    EXPECT_EQ(g_._ud->getInteger(GAME_DATA_INFO.endlessDayMaxScore), 1200);
    EXPECT_EQ(g_._ud->getInteger(GAME_DATA_INFO.endlessDayMaxLevel), 4);
    EXPECT_EQ(g_._ud->getInteger_Array(GAME_DATA_INFO.endlessDayMaxStageS.name, 1, 1).at(1), 4);
}

// ---- The scripted run ----

TEST_F(EndlessModeSceneTest, AScriptedRunPlaysThroughItsStagesPropsFailAndRevive) {
    ASSERT_TRUE(open({ImpactTrigger::kPropId, ShieldTrigger::kPropId}));
    print("stage 1: " + scene_->_layoutName + ", " + std::to_string(scene_->_max_row) + " rows, " +
          std::to_string(scene_->_morgana.size()) + " boss pieces, " + rows());
    EXPECT_NEAR(scene_->getDiffRow(), 6.5, 1e-3);

    // The impact rush opens the run.
    ASSERT_TRUE(runUntil([&] { return scene_->props().impact._isRunning; }, 5));
    print("impact rush starts: " + rows() + ", budget " +
          std::to_string(*g_.gameData->getLastingProp(ImpactTrigger::kPropId)) + " rows");
    ASSERT_TRUE(watchStates([&] { return !scene_->props().impact._isRunning; }, 20));
    print("impact rush ends: " + std::to_string(scene_->props().impact.eaten) + " bubbles eaten, " + rows() +
          ", prop 165 " + (g_.gameData->getLastingProp(ImpactTrigger::kPropId) ? "left" : "gone"));
    EXPECT_FALSE(g_.gameData->getLastingProp(ImpactTrigger::kPropId));
    EXPECT_GT(scene_->props().impact.eaten, 0);
    EXPECT_NE(scene_->_rowState, RowState::IMPACT);
    // The shield's dome came next in the openings.
    ASSERT_TRUE(runUntil([&] { return scene_->props().shield._view != nullptr; }, 2));
    print("shield dome shown at the death line");

    // The rush eats bubbles and may already have finished stage 1, so the stage is cleared by hand
    // only if it is still in play.
    if (scene_->getStage() == 1 && scene_->_gameRunning) {
        clearStage();
    }
    ASSERT_TRUE(runUntil([&] { return scene_->getStage() == 2 && scene_->_gameRunning; }, 8));
    print("stage 2: " + scene_->_layoutName + " slides in from " + rows());
    // A later stage starts one row above the top limit and not at 6.5. At six times 45.98 px/s the
    // 4.5 rows up to SAFE take about 1.3 s.
    EXPECT_NEAR(scene_->getDiffRow(), -1, 1e-3);
    EXPECT_NEAR(scene_->_baseMapSpeed, 45.98, 0.01);
    // It slides in six times as fast until 3.5 rows show.
    frame();
    EXPECT_EQ(scene_->_rowState, RowState::EMPTY);
    ASSERT_TRUE(watchStates([&] { return scene_->_rowState == RowState::SAFE; }, 20));

    // The props of play: a time stop, a rebound and a meteor shower.
    useProp(PauseTrigger::kPropId);
    EXPECT_TRUE(scene_->_usePauseBall);
    print("time stop at " + rows());
    const double held = scene_->getDiffRow();
    runFor(6.95);
    EXPECT_NEAR(scene_->getDiffRow(), held, 1e-3);
    runFor(0.1);
    EXPECT_FALSE(scene_->_usePauseBall);
    print("time stop over after 7 s at " + rows());
    // Waiting for 8 rows makes sure that the rebound has its full six to rise: it ends at 2 or
    // more, clear of the limit of one row shown. The expected value can then be a plain
    // difference.
    ASSERT_TRUE(watchStates([&] { return scene_->getDiffRow() >= 8; }, 60));
    const double before = scene_->getDiffRow();
    useProp(RebindTrigger::kPropId);
    // The rise takes about a second. The rest of the wait may let the scroll add a trace, near
    // 0.01 rows for 0.02 s in this stage, which the tolerance covers.
    runFor(1.02);
    print("rebound from " + std::to_string(before).substr(0, 5) + " to " + rows());
    EXPECT_NEAR(scene_->getDiffRow(), before - 6, 0.05);
    useProp(MeteorTrigger::kPropId);
    ASSERT_TRUE(runUntil([&] { return !scene_->props().meteor.running; }, 3));
    for (const MapPos& cell : scene_->props().meteor.struck) {
        print("meteor struck (" + std::to_string(cell.row) + ", " + std::to_string(cell.col) + ")");
    }
    EXPECT_FALSE(scene_->props().meteor.struck.empty());
    EXPECT_EQ(scene_->buttonsDisabled, 0) << "the buttons came back";

    // The board reaches the death line: the shield saves the run once.
    ASSERT_TRUE(watchStates([&] { return scene_->props().shield._running; }, 120));
    print("shield used at " + rows());
    ASSERT_TRUE(runUntil([&] { return !scene_->props().shield._running; }, 3));
    print("after the shield: " + rows() + ", prop 166 " +
          (g_.gameData->getLastingProp(ShieldTrigger::kPropId) ? "left" : "gone"));
    // The shield puts the board back at 3.5 rows, the lower limit of SAFE, and is used up by it.
    // The same scroll down is therefore a fail the next time.
    EXPECT_NEAR(scene_->getDiffRow(), 3.5, 1e-3);
    EXPECT_EQ(scene_->props().shield._view, nullptr) << "the dome is gone";
    EXPECT_FALSE(scene_->state().failed);

    // The next death is a fail; a revive brings the board back to 4 rows shown.
    ASSERT_TRUE(watchStates([&] { return scene_->state().failShown; }, 180));
    print("fail at " + rows() + ", fail count " + std::to_string(g_.gameData->getFailCount()) + ", " +
          scene_->state().outcomeTimeline.back());
    EXPECT_EQ(g_.gameData->getFailCount(), 1);
    g_.sceneManager->continueGame(0);
    runFor(2.45);
    EXPECT_FALSE(scene_->_gameRunning);
    EXPECT_NEAR(scene_->getDiffRow(), 4, 1e-3);
    runFor(0.1);
    print("revived: " + rows() + ", play again " + (scene_->_gameRunning ? "yes" : "no"));
    EXPECT_TRUE(scene_->_gameRunning);
    EXPECT_EQ(g_.gameData->getMoves(), EndlessModeScene::kEndlessMoves);
    frame();
    EXPECT_EQ(scene_->_rowState, RowState::SAFE);

    // Clearing stage 2 brings a bonus stage, loaded three rows a frame and played for 15 s.
    clearStage();
    ASSERT_TRUE(scene_->_isBonusStage);
    ASSERT_TRUE(runUntil([&] { return scene_->_loadingBonusMap; }, 4));
    // Taken as loading begins, when the row count is known but the rows are not yet placed. The
    // loop after it counts the frames until the scene reports the load done, with 100 as a stop.
    const int bonusRows = battle_->board()._total_row;
    int loadFrames = 0;
    while (scene_->_loadingBonusMap && loadFrames < 100) {
        frame();
        ++loadFrames;
    }
    print("bonus stage " + scene_->_layoutName + ": " + std::to_string(bonusRows) + " rows placed in " +
          std::to_string(loadFrames) + " frames, bullets " + std::to_string(scene_->bonusBulletId));
    // The number of rows divided by 3 and rounded up, as the last frame may place fewer than
    // three: 20 rows take (20 + 2) / 3 = 7 frames.
    EXPECT_EQ(loadFrames, (bonusRows + 2) / 3);
    ASSERT_TRUE(runUntil([&] { return scene_->state().bonusGameRunning; }, 3));
    const double bonusStart = time_;
    // No shot is fired in this bonus stage, so its board is not emptied and the full 15 s have to
    // pass.
    ASSERT_TRUE(runUntil([&] { return !scene_->state().bonusGameRunning; }, 16));
    print("bonus stage over after " + std::to_string(time_ - bonusStart).substr(0, 5) + " s");
    EXPECT_NEAR(time_ - bonusStart, 15, 0.05);
    ASSERT_TRUE(runUntil([&] { return scene_->getStage() == 3 && scene_->_gameRunning; }, 8));
    print("stage 3: " + scene_->_layoutName + ", " + std::to_string(scene_->_baseMapSpeed).substr(0, 6) +
          " px/s in SAFE");
    EXPECT_FALSE(scene_->_isBonusStage);
    EXPECT_FALSE(battle_->launcher()._isBonus) << "normal bullets again";

    // The records of the cleared stages are in the save.
    const userDefaultData& save = *g_._ud;
    print("records: best score " + std::to_string(save.getInteger(GAME_DATA_INFO.endlessMaxScroe_t)) +
          ", best stage " + std::to_string(save.getInteger(GAME_DATA_INFO.endlessMaxLevel_t)) +
          ", today's stage " +
          std::to_string(save.getInteger_Array(GAME_DATA_INFO.endlessDayMaxStageS.name, 1, 1).at(1)));
    // Stage 3 is in play but not cleared, so the best stage on record is 2.
    EXPECT_EQ(save.getInteger(GAME_DATA_INFO.endlessMaxLevel_t), 2);
    EXPECT_EQ(save.getInteger(GAME_DATA_INFO.endlessDayMaxLevel), 2);
}

}  // namespace

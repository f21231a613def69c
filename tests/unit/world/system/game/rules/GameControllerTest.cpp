/*
 * Runs a GameController through whole shots on a small board and checks what they leave on the
 * map, in the figures and in the record of the shot. A test fills cells with start(), sends a
 * contact event with land() and then steps the director's clock, because the later steps of a shot
 * run on timed frames. Some tests put small triggers of their own into the trigger table, so that
 * the answer to a hit is known in advance. The figures and the record are reset at different
 * moments, by a shot's close or by the next landing, so the point at which a check is made
 * matters.
 */
#include "world/system/game/rules/GameController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "resList.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/bullet/FireBullet.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Subline.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/trigger/BaseTrigger.h"

namespace {

constexpr float kDt = 1.0f / 60;
// The tests below read a colour in two more ways: a bubble's _color is the id less 100 (red 1,
// blue 3), and its place in the colour table is the id less 101 (red 0, blue 2).
constexpr int kRed = 101;
constexpr int kYellow = 102;
constexpr int kBlue = 103;
constexpr int kGreen = 104;
constexpr int kPurple = 105;
constexpr int kVineFill = 163;
constexpr int kBlackHole = 114;
constexpr int kFireBall = 146;
constexpr int kLavaBubble = 148;
constexpr int kInfect = 123;
constexpr int kClassicStage = 1;
constexpr int kReleaseStage = 5;

// A kind-1 bubble that swallows every bullet that hits it, as the black hole does.
class SwallowTrigger : public BaseTrigger {
  public:
    SwallowTrigger(const RuleServices& services, BulletControllerModule& launcher)
        : BaseTrigger(services), launcher_(launcher) {}
    // The third argument is the bullet that hit. It is taken out of the launcher's running bullets
    // during the call, so the driver finds it gone when the trigger returns.
    TriggerType trigger(MapData*, const platform::RefPtr<Bubble>&, platform::Ref* effect) override {
        ++swallowed;
        launcher_.removeRunningBullet(dynamic_cast<Bullet*>(effect));
        return TriggerType::INVALID_SHOOT;
    }
    int swallowed = 0;

  private:
    BulletControllerModule& launcher_;
};

// Infect bubbles that answer from a script of results, in call order, and note the cells called.
class ScriptedTrigger : public BaseTrigger {
  public:
    ScriptedTrigger(const RuleServices& services, std::vector<TriggerType> results)
        : BaseTrigger(services), results_(std::move(results)) {}
    TriggerType trigger(MapData*, const platform::RefPtr<Bubble>& target, platform::Ref*) override {
        called.push_back({target->_row, target->_col});
        // The cell was noted just before, so called.size() is already this call's number: the
        // first call reads results_[0]. With two results in the script, the third call and later
        // ones answer NONE.
        return called.size() <= results_.size() ? results_[called.size() - 1] : TriggerType::NONE;
    }
    std::vector<MapPos> called;

  private:
    std::vector<TriggerType> results_;
};

// ---- Pure rules ----

struct ScoreCase {
    int combo;
    double times;
    int score;
};

TEST(GameControllerScore, ScorePerBubbleFollowsComboAndMultiplier) {
    // The figures fit (10 + 5 * combo) * times with the combo held between 0 and 10, rounded to
    // the nearest whole number with halves going up. Combo 4 at 1.25 gives 30 * 1.25 = 37.5, so
    // 38; combo 14 scores like 10, and -1 like 0.
    const std::vector<ScoreCase> cases = {{0, 1, 10},     {1, 1, 15},     {4, 1, 30},    {10, 1, 60},
                                          {14, 1, 60},    {0, 1.25, 13},  {1, 1.25, 19}, {4, 1.25, 38},
                                          {10, 1.25, 75}, {12, 1.25, 75}, {-1, 1, 10}};
    for (const ScoreCase& c : cases) {
        EXPECT_EQ(GameController::scoreFor(c.combo, c.times), c.score)
            << "combo " << c.combo << " x" << c.times;
    }
}

TEST(GameControllerScore, BurstsTravelOutwardsFromTheLandingCell) {
    // Up to 160 units there is no delay; beyond that the rest is divided by 800. For 480 that is
    // 320 / 800 = 0.4 seconds.
    const std::vector<std::pair<double, double>> cases = {{0, 0}, {95, 0}, {160, 0}, {480, 0.4}, {800, 0.8}};
    for (const auto& [distance, delay] : cases) {
        EXPECT_NEAR(GameController::burstDelay(distance), delay, 1e-9) << "distance " << distance;
    }
}

// ---- A battle on a small board ----

// A cell to fill before the battle starts.
struct Cell {
    int row;
    int col;
    int id;
};

class GameControllerTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        stages_ =
            std::make_unique<mdata::c_stageContainer>((boardSourceRoot() / "data/c_stage.json").string());
        // The stage table is a global pointer. The old value is kept and put back in TearDown(),
        // because this fixture owns the new table and the pointer must not outlive it.
        savedStages_ = g_mdata_c_stage;
        g_mdata_c_stage = stages_.get();
        platform::Director::instance().reset();
        events_ = EventProtocol::create();
        driver_ = std::make_unique<GameController>(events_, launcher_);
        driver_->setGameData(&figures_);
        // A fixed seed makes what the map draws from random_ repeat from run to run.
        random_.setSeed(7);
        map_.setRandom(random_);
        map_.hooks().createById = [](int id) { return BubbleFactory::createById(id); };
        map_._total_col = 11;
        figures_.reset();
        // Set after the reset so that the count stands. The win test reads these 20 moves back
        // from the stage log.
        figures_.setMoves(20);
    }
    void TearDown() override {
        // The driver goes first, while the scene, the events, the figures and the launcher it
        // works with still exist. The director is reset after that.
        driver_->clear();
        driver_.reset();
        platform::Director::instance().reset();
        g_mdata_c_stage = savedStages_;
        BoardFixture::TearDown();
    }

    // Builds and runs the scene of the stage, shows the cells and starts the driver.
    void start(const std::vector<Cell>& cells, int stageType = 1, int stageId = kClassicStage) {
        figures_.setSceneInfo(g_mdata_c_stage->getById(stageId));
        scene_ = BattleScene::create(stageType, stageId, &map_);
        scene_->setBubbleHooks(bubbleHooks_);
        scene_->initPosLogic();
        platform::Director::instance().runWithScene(scene_);
        platform::Director::instance().stepFrame(kDt);
        for (const Cell& cell : cells) {
            // A cell takes two steps: the map gets the bubble's data, then born() brings the
            // bubble into the scene at that cell's position.
            map_.createTestBubbleAt(cell.row, cell.col, cell.id);
            map_.getDataAt(cell.row, cell.col)
                ->born(*scene_, scene_->getBubblePositionAt(cell.row, cell.col));
        }
        driver_->init(*scene_);
    }
    // A bullet of the id fixed to its landing cell next to the bubble it hit, sent as the hit test does.
    platform::RefPtr<Bullet> land(int id, int row, int col, const platform::RefPtr<Bubble>& hit) {
        platform::RefPtr<Bullet> bullet = BulletFactory::createById(id);
        bullet->_newRow = row;
        bullet->_newCol = col;
        bullet->_currentRadian = std::numbers::pi / 2;
        events_->dispatchEvent(platform::Value::record({{"name", g_name_event_controller_bulletContact},
                                                        {"bullet", platform::RefPtr<platform::Ref>(bullet)},
                                                        {"bubble", platform::RefPtr<platform::Ref>(hit)}}));
        return bullet;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(kDt);
        }
    }
    // Frames until the driver is idle (at most a second).
    void settle() {
        for (int i = 0; i < 60 && driver_->_step != GameController::Step::IDLE; ++i) {
            frames(1);
        }
    }
    // Gives a null pointer for an empty cell. Keeping the result holds the bubble alive after it
    // has left the board, which the tests use to compare with the shot's record.
    platform::RefPtr<Bubble> at(int row, int col) const { return map_.getDataAt(row, col); }

    std::unique_ptr<mdata::c_stageContainer> stages_;
    const mdata::c_stageContainer* savedStages_ = nullptr;
    // Shared with the scene in start(), so a hook that a test sets afterwards still reaches the
    // bubbles.
    std::shared_ptr<Bubble::Hooks> bubbleHooks_ = std::make_shared<Bubble::Hooks>();
    platform::RefPtr<EventProtocol> events_;
    GameData figures_;
    BulletControllerModule launcher_;
    platform::Random random_;
    MapData map_;
    platform::RefPtr<BattleScene> scene_;
    // Declared after the objects it works with, so it would also be destroyed before them if it
    // were still set.
    std::unique_ptr<GameController> driver_;
};

// Row 1 of a classic board: a red pair at the left, the rest filled so the stage is not won.
std::vector<Cell> redPairRow() {
    // Two gaps are left for shots: a red at column 3 completes the red group, and a blue at column
    // 9 completes the blue one. The purple pair hangs from the greens, so bursting the reds lets
    // nothing fall.
    return {{1, 1, kRed},  {1, 2, kRed},    {1, 4, kGreen},  {1, 5, kGreen},  {1, 6, kYellow}, {1, 7, kBlue},
            {1, 8, kBlue}, {1, 10, kGreen}, {1, 11, kGreen}, {2, 4, kPurple}, {2, 5, kPurple}};
}

TEST_F(GameControllerTest, PlainShotRunsItsStepsOnTheFrameClock) {
    start(redPairRow());
    // Read before the landing, because the contact step starts inside land().
    const double contactTime = platform::Director::instance().getTotalTime();
    land(kRed, 1, 3, at(1, 2));
    EXPECT_EQ(driver_->_step, GameController::Step::CONTACT);
    ASSERT_TRUE(at(1, 3));

    // -1 means not seen yet. Each time is taken on the first frame that shows the change, so it
    // can be late by a frame but not early.
    double beforeTime = -1;
    double idleTime = -1;
    for (int i = 0; i < 30 && idleTime < 0; ++i) {
        frames(1);
        const double now = platform::Director::instance().getTotalTime() - contactTime;
        if (beforeTime < 0 && driver_->_step != GameController::Step::CONTACT) {
            beforeTime = now;
        }
        if (driver_->_step == GameController::Step::BEFORE_ELIMINATE) {
            EXPECT_TRUE(at(1, 1)) << "the group waits for the in-eliminate step";
        }
        if (driver_->_step == GameController::Step::IDLE) {
            idleTime = now;
        }
    }
    // The contact step lasts 0.13 seconds, which is 7.8 frames, so its end shows on the eighth.
    // The next wait is 0.01 seconds, shorter than a frame, hence the allowance of two frames. The
    // 1e-6 takes up rounding in the summed clock.
    EXPECT_GE(beforeTime, 0.13 - 1e-6);
    EXPECT_LT(beforeTime, 0.13 + 2 * kDt);
    EXPECT_GE(idleTime - beforeTime, 0.01 - 1e-6);
    EXPECT_LE(idleTime - beforeTime, 2 * kDt + 1e-6);

    EXPECT_FALSE(at(1, 1));
    EXPECT_FALSE(at(1, 2));
    EXPECT_FALSE(at(1, 3));
    // Three bubbles at 10 each: the burst is scored with the combo from before the shot, 0, and
    // only the close raises it to 1.
    EXPECT_EQ(figures_.getScore(), 30);
    EXPECT_EQ(figures_.getCombol(), 1);
    EXPECT_EQ(figures_.getTotalEliminateCount(), 3);
    EXPECT_EQ(figures_.getEliminateCount(), 0) << "the close resets the shot's count";
    EXPECT_FALSE(driver_->_isWin);
}

TEST_F(GameControllerTest, ShotThatMatchesNothingResetsTheCombo) {
    start(redPairRow());
    figures_.setCombol(4);
    // The yellow bubble touches only reds, so it stays on the board and the close finds nothing
    // eliminated.
    land(kYellow, 2, 1, at(1, 1));
    settle();
    EXPECT_TRUE(at(2, 1));
    EXPECT_EQ(figures_.getCombol(), 0);
    EXPECT_EQ(figures_.getScore(), 0);
}

TEST_F(GameControllerTest, CloseMakesAShownAimingLineWorkItsResultOutAgain) {
    start(redPairRow());
    platform::RefPtr<Subline> line = Subline::create(&map_, kRed, 160, scene_.get());
    // A made-up old result is planted in the line, so the checks at the end can tell that it was
    // wiped.
    line->_hitdex = 4;
    line->_isNotLegal = true;
    int refreshed = 0;
    driver_->refreshAimingLine = [&] {
        ++refreshed;
        line->cleanResult();
    };
    land(kRed, 1, 3, at(1, 2));
    EXPECT_EQ(refreshed, 0) << "not before the close";
    settle();
    EXPECT_EQ(refreshed, 1) << "once, at the close";
    EXPECT_FALSE(line->_hitdex.has_value()) << "the board changed under the cached contact";
    EXPECT_FALSE(line->_isNotLegal);
}

// One close: the figures and driver state it starts from, its mode, and the combo and lava flag it
// must leave. The gain is what the shot has collected for the combo, and bosses is the part of it
// that may be taken off again.
struct ComboCase {
    const char* name;
    int startCombo;
    int eliminated;
    int gain;
    int bosses;
    bool propShot;
    bool lava;
    GameController::CloseMode mode;
    int combo;
    bool lavaAfter;
};

TEST_F(GameControllerTest, CloseSettlesTheComboByItsRules) {
    using Mode = GameController::CloseMode;
    // A normal close adds the gain to the combo, or resets the combo if nothing was eliminated and
    // the lava flag is down. Only a prop shot in normal mode loses its bosses from the gain: 0 + 2
    // - 1 = 1 for the rainbow group, against 0 + 2 = 2 for the plain one. The fire ball keeps
    // them, 1 + 2 = 3. A drops-only close leaves the combo and the lava flag alone.
    const std::vector<ComboCase> cases = {
        {"one plain group", 2, 3, 1, 0, false, false, Mode::Normal, 3, false},
        {"nothing eliminated", 5, 0, 0, 0, false, false, Mode::Normal, 0, false},
        {"two lava balls fell", 2, 0, 1, 0, true, true, Mode::Normal, 3, false},
        {"rainbow group with a boss", 0, 4, 2, 1, true, false, Mode::Normal, 1, false},
        {"plain group with a boss", 0, 4, 2, 1, false, false, Mode::Normal, 2, false},
        {"fire ball burnt a boss", 1, 5, 2, 1, true, false, Mode::FireBall, 3, false},
        {"drops only", 3, 2, 4, 0, false, true, Mode::DropsOnly, 3, true},
    };
    start(redPairRow());
    for (const ComboCase& c : cases) {
        figures_.setCombol(c.startCombo);
        figures_.setEliminateCount(c.eliminated);
        driver_->_temComCount = c.gain;
        driver_->_temMo = c.bosses;
        driver_->_daoju = c.propShot;
        driver_->isLava = c.lava;
        // The close is called directly with its state set by hand, so no landing or timer takes
        // part and the cases can share one board.
        driver_->stepIdle(c.mode);
        EXPECT_EQ(figures_.getCombol(), c.combo) << c.name;
        EXPECT_EQ(driver_->isLava, c.lavaAfter) << c.name;
        // Only a full close clears the gain and the eliminate count. A drops-only close is left
        // out of this check, because another close is still to come for that shot.
        if (c.mode != Mode::DropsOnly) {
            EXPECT_EQ(driver_->_temComCount, 0) << c.name;
            EXPECT_EQ(figures_.getEliminateCount(), 0) << c.name;
        }
    }
}

TEST_F(GameControllerTest, SecondShotLandingWhileTheFirstResolvesKeepsItsOwnState) {
    start({{1, 1, kRed},
           {1, 2, kRed},
           {1, 4, kGreen},
           {1, 5, kGreen},
           {1, 6, kYellow},
           {1, 7, kBlue},
           {1, 8, kBlue},
           {1, 10, kGreen},
           {1, 11, kGreen}});
    struct Report {
        int color;
        platform::Vec2 createPos;
        bool createType;
    };
    std::vector<Report> reports;
    events_->addEventListener(g_name_event_controller_bubbleEliminate, [&](const platform::Value& event) {
        const BubbleList list = RuleServices::bubblesOf(event.get("eliminateList"));
        // The current shot is read inside the event, because by the end of the test the driver no
        // longer stands at the first one. The report copies the values and keeps no reference to
        // the shot.
        const auto& shot = driver_->currentShot();
        reports.push_back(
            {list.empty() ? 0 : list.front()->_color, shot->createPos, shot->createType.has_value()});
    });

    land(kRed, 1, 3, at(1, 2));
    // Three frames are 0.05 seconds, well inside the 0.13 of the contact step, so the second
    // bullet lands while the first group is still on the board.
    frames(3);
    land(kBlue, 1, 9, at(1, 8));
    // Idle alone is not enough to stop on: the driver can be idle after the first shot's close
    // while the second one's steps are still due. Both reports are waited for as well.
    for (int i = 0; i < 60 && (driver_->_step != GameController::Step::IDLE || reports.size() < 2); ++i) {
        frames(1);
    }

    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].color, 1);
    EXPECT_EQ(reports[0].createPos, scene_->getBubblePositionAt(1, 3));
    EXPECT_EQ(reports[1].color, 3);
    EXPECT_EQ(reports[1].createPos, scene_->getBubblePositionAt(1, 9))
        << "the second shot's own landing cell";
    EXPECT_TRUE(reports[1].createType) << "the first shot's close must not forget the second shot's bubble";
    for (int col : {1, 2, 3, 7, 8, 9}) {
        EXPECT_FALSE(at(1, col)) << "column " << col;
    }
    EXPECT_EQ(figures_.getCombol(), 2);
    // The first group scores at combo 0 and the second at combo 1, so the second must come after
    // the first shot's close has raised the combo.
    EXPECT_EQ(figures_.getScore(), 3 * 10 + 3 * 15);
    EXPECT_EQ(figures_.getTotalEliminateCount(), 6);
}

TEST_F(GameControllerTest, NestedEliminationPassNeverScoresOrBurstsABubbleTwice) {
    start(redPairRow());
    platform::RefPtr<Bubble> core = at(1, 2);
    platform::RefPtr<Bubble> far = at(1, 6);
    // Marked as a core, so its burst in the scoring pass calls delACore, which is where the test
    // gets control in the middle of a pass.
    core->_iscore = true;
    int coreBursts = 0;
    // A vine's last core: while the scoring pass runs, it reports more eliminations (some already
    // removed) and asks for a loop at once, and again after that loop forgot the eliminated set.
    bubbleHooks_->delACore = [&](Bubble&) {
        // Counted because the hook reports the core itself again. If a removed bubble could burst
        // twice, this hook would be entered again from within itself.
        ++coreBursts;
        RuleServices reporter(events_);
        reporter.reportEliminate(nullptr, {at(1, 1), core, far});
        events_->dispatchEvent(
            platform::Value::record({{"name", g_name_event_controller_do_eliminate_and_drop}}));
        reporter.reportEliminate(nullptr, {core, far});
        events_->dispatchEvent(
            platform::Value::record({{"name", g_name_event_controller_do_eliminate_and_drop}}));
    };
    land(kRed, 1, 3, at(1, 2));
    settle();
    EXPECT_EQ(coreBursts, 1);
    EXPECT_FALSE(at(1, 6));
    // The three reds and the yellow bubble at column 6, each counted once although core and far
    // were reported twice. The combo has not risen yet, so each scores 10.
    EXPECT_EQ(figures_.getTotalEliminateCount(), 4);
    EXPECT_EQ(figures_.getScore(), 4 * 10);
}

TEST_F(GameControllerTest, EliminationReportedDuringAPassIsRemovedAndScoredInTheNextPass) {
    start(redPairRow());
    platform::RefPtr<Bubble> core = at(1, 2);
    platform::RefPtr<Bubble> far = at(1, 6);
    core->_iscore = true;
    // Unlike the test above, the hook asks for no new loop. The report has to wait in the queue
    // until the driver makes its next pass by itself.
    bubbleHooks_->delACore = [&](Bubble&) { RuleServices(events_).reportEliminate(nullptr, {far}); };
    land(kRed, 1, 3, at(1, 2));
    settle();
    EXPECT_FALSE(at(1, 6)) << "a report made while a pass runs is not dropped with the pass's queue";
    EXPECT_TRUE(driver_->_eliminateList.empty());
    EXPECT_EQ(figures_.getTotalEliminateCount(), 4);
    EXPECT_EQ(figures_.getScore(), 4 * 10);
}

TEST_F(GameControllerTest, WinDeclaredMidShotDropsTheBoardAndEndsTheShot) {
    // The whole board hangs from the red pair: once the group bursts, the yellow and the blue
    // bubble have nothing to hold them.
    start({{1, 1, kRed}, {1, 2, kRed}, {2, 1, kYellow}, {3, 1, kBlue}});
    int bans = 0;
    events_->addEventListener(g_name_event_ui_banPropUi, [&](const platform::Value& event) {
        EXPECT_TRUE(event.get("state").asBool());
        ++bans;
    });
    EXPECT_EQ(figures_.getProgress(), 9) << "init publishes the starting progress";
    land(kRed, 1, 3, at(1, 2));
    // A fixed number of frames, not settle(): the winning shot does not return to IDLE. 20 frames
    // are 0.33 seconds, past both waits of a normal shot.
    frames(20);
    EXPECT_TRUE(driver_->_isWin);
    EXPECT_TRUE(scene_->state().won);
    EXPECT_EQ(bans, 1);
    EXPECT_EQ(driver_->_step, GameController::Step::IN_ELIMINATE) << "no later step of the winning shot runs";
    EXPECT_EQ(driver_->shotResults().verdict, ShotResults::Verdict::Won);
    EXPECT_EQ(driver_->shotResults().popped.size(), 3u) << "the group";
    EXPECT_EQ(driver_->shotResults().dropped.size(), 2u) << "the rest of the board falls";
    EXPECT_EQ(figures_.getProgress(), 11);
    EXPECT_EQ(figures_.getDropCount(), 0) << "the winning shot's drops are not booked";
    // The combo is settled although the idle step is not reached, so the win has to see to that
    // itself.
    EXPECT_EQ(figures_.getCombol(), 1);
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 11; ++col) {
            EXPECT_FALSE(at(row, col)) << row << "," << col;
        }
    }
    EXPECT_EQ(scene_->state().stageLog.get("lastball").asInt(), 20);

    // A second judgement on the empty board must not send the ban event again.
    driver_->judgeStep();
    EXPECT_EQ(bans, 1) << "the win is declared once per battle";
}

TEST_F(GameControllerTest, BulletLandingAfterTheWinOnlyFalls) {
    start({{1, 1, kRed}, {1, 2, kRed}, {1, 4, kGreen}});
    // The win is set by hand, so the landing can be tested alone. No frame passes before the first
    // check: the bubble is placed and falls within land().
    scene_->state().won = true;
    land(kBlue, 2, 4, at(1, 4));
    EXPECT_FALSE(at(2, 4)) << "the landed bubble falls at once";
    const ShotResults& shot = driver_->shotResults();
    EXPECT_EQ(shot.landing, ShotResults::Landing::Placed);
    ASSERT_EQ(shot.dropped.size(), 1u);
    EXPECT_EQ(shot.dropped.front().get(), shot.placed.get()) << "the record names the falling bubble";
    EXPECT_EQ(driver_->_step, GameController::Step::CONTACT);
    frames(20);
    EXPECT_EQ(driver_->_step, GameController::Step::CONTACT) << "no timed step follows";
}

// What the record of the last landing holds once its steps have run: the landing, the group, the bursts,
// the falls and the judge's word.
TEST_F(GameControllerTest, TheShotRecordsWhatItsStepsDid) {
    using Landing = ShotResults::Landing;
    using Verdict = ShotResults::Verdict;
    const auto has = [](const ShotResults::Bubbles& list, const platform::RefPtr<Bubble>& bubble) {
        // Compares pointers, so it asks for the very same bubble and not for one of the same
        // colour.
        return std::find(list.begin(), list.end(), bubble) != list.end();
    };

    // A red group of three whose burst lets the blue bubble below it fall.
    std::vector<Cell> cells = redPairRow();
    // Touches nothing but the red pair, so it falls as soon as the group has burst.
    cells.push_back({2, 1, kBlue});
    start(cells);
    const platform::RefPtr<Bubble> hanging = at(2, 1);
    const platform::RefPtr<Bubble> touched = at(1, 2);
    land(kRed, 1, 3, touched);
    // A reference into the driver: the same object is refilled by later landings. The bubbles to
    // compare with are therefore held separately.
    const ShotResults& shot = driver_->shotResults();
    EXPECT_EQ(shot.landing, Landing::Placed);
    EXPECT_EQ(shot.row, 1);
    EXPECT_EQ(shot.col, 3);
    EXPECT_EQ(shot.bulletId, kRed);
    EXPECT_NEAR(shot.heading, 90, 1e-9);
    EXPECT_EQ(shot.hit.get(), touched.get());
    EXPECT_EQ(shot.placed.get(), at(1, 3).get());
    EXPECT_TRUE(shot.popped.empty()) << "nothing bursts before the in-eliminate step";
    settle();
    EXPECT_EQ(shot.group.size(), 3u);
    EXPECT_EQ(shot.popped.size(), 3u);
    EXPECT_TRUE(has(shot.popped, touched));
    EXPECT_EQ(shot.dropped.size(), 1u);
    EXPECT_TRUE(has(shot.dropped, hanging));
    EXPECT_EQ(shot.verdict, Verdict::Open);

    // The next landing starts a new record: a shot that matches nothing.
    land(kYellow, 2, 5, at(1, 5));
    // Checked before another frame runs: the landing itself empties the lists, not a later step of
    // the new shot.
    EXPECT_TRUE(shot.popped.empty());
    EXPECT_TRUE(shot.dropped.empty());
    settle();
    EXPECT_TRUE(shot.group.empty());
    EXPECT_TRUE(shot.popped.empty());
}

// The landing sound and the score labels come from the record: the in-eliminate step draws the sound and
// the scoring pass writes each burst's score and delay, and they play and show once the rules that wrote
// them have run, not in the middle of a pass.
TEST_F(GameControllerTest, TheLandingSoundAndTheScoreLabelsShowFromTheRecordAfterTheRules) {
    start(redPairRow());
    std::vector<std::string> played;
    driver_->ruleServices().playEffectHook = [&](std::string_view sound) { played.emplace_back(sound); };
    const auto labels = [&] {
        int n = 0;
        for (const auto& child : scene_->boardLayer()->getChildren()) {
            // Labels are recognised by their z order on the board layer, which the test takes to
            // be theirs alone.
            n += child->getLocalZOrder() == Bubble::kScoreZ ? 1 : 0;
        }
        return n;
    };
    // A vine core in the group: the scoring pass tells the vine of it once the group is off the board.
    int labelsInThePass = -1;
    const platform::RefPtr<Bubble> core = at(1, 2);
    core->_iscore = true;
    bubbleHooks_->delACore = [&](Bubble&) { labelsInThePass = labels(); };
    land(kRed, 1, 3, core);
    settle();

    const ShotResults& shot = driver_->shotResults();
    ASSERT_EQ(shot.scores.size(), 3u);
    int atOnce = 0;
    for (std::size_t i = 0; i < shot.scores.size(); ++i) {
        EXPECT_EQ(shot.scores[i].bubble.get(), shot.popped[i].get()) << "in the pass's order";
        EXPECT_EQ(shot.scores[i].score, 10);
        atOnce += shot.scores[i].delay == 0 ? 1 : 0;
    }
    // Bubbles within 160 units of the landing cell have no delay. The touched one is the next
    // cell; the red at column 1 is two cells away and past that reach.
    EXPECT_EQ(atOnce, 2) << "the landed and the touched bubble burst at once, the far one later";
    EXPECT_EQ(labelsInThePass, 0) << "the pass only records its labels";
    EXPECT_EQ(labels(), 2) << "the labels of the bursts at once show when the step is over";
    // Ten frames are 0.167 seconds, enough for the delayed burst two cells away and short enough
    // for the first two labels to be still there.
    frames(10);
    EXPECT_EQ(labels(), 3);

    ASSERT_TRUE(shot.hitSound.starts_with("g_name_music_affair_ball_match_")) << shot.hitSound;
    // The record holds the sound's name and the hook receives its file, so the name is looked up
    // before the played sounds are counted.
    const std::optional<std::string_view> file = resListValue(shot.hitSound);
    ASSERT_TRUE(file);
    EXPECT_EQ(std::count(played.begin(), played.end(), std::string(*file)), 1) << "the recorded sound, once";
}

struct CensusCase {
    int rows;
    int firstCounted;
};

TEST_F(GameControllerTest, CensusCountsTheLowestWindowOfRows) {
    // Ten rows are counted at most, from the lowest one up. With 20 rows the count starts at 20 -
    // 9 = 11 and gives 10 of each colour; with 10 rows or fewer it starts at row 1.
    const std::vector<CensusCase> cases = {{5, 1}, {9, 1}, {10, 1}, {20, 11}};
    for (const CensusCase& c : cases) {
        std::vector<Cell> cells;
        for (int row = 1; row <= c.rows; ++row) {
            cells.push_back({row, 1, kRed});
            cells.push_back({row, 2, kBlue});
        }
        // start() runs once per case on the same map, so the old bubbles are removed and the
        // column count is set again before the next board is built.
        map_.clear();
        map_._total_col = 11;
        start(cells);
        driver_->checkBubbleCount();
        ASSERT_EQ(driver_->_colorTable.size(), 5u);
        const int counted = c.rows - c.firstCounted + 1;
        EXPECT_EQ(driver_->_colorTable[0], counted) << c.rows << " rows";
        EXPECT_EQ(driver_->_colorTable[2], counted) << c.rows << " rows";
        EXPECT_EQ(driver_->_colorTable[1], 0);
        // The driver's census must also reach the launcher, with the same five counts in the same
        // order.
        EXPECT_EQ(launcher_._colorTable, (BulletControllerModule::ColorCounts{counted, 0, counted, 0, 0}));
        driver_->clear();
    }
}

TEST_F(GameControllerTest, BubbleCreatedOnAnEmptyVineBecomesVineBound) {
    start({{1, 1, kRed}, {1, 4, kVineFill}});
    // Held before the cell is taken over, because at() returns the new bubble afterwards and the
    // old one could no longer be checked.
    platform::RefPtr<Bubble> vine = at(1, 4);
    platform::RefPtr<Bubble> created = driver_->createBubbleAt(1, 4, kYellow);
    ASSERT_TRUE(created);
    EXPECT_EQ(at(1, 4), created);
    EXPECT_TRUE(created->_isvine);
    EXPECT_TRUE(vine->_isvortexeliminate) << "the empty vine is removed silently";
    EXPECT_FALSE(vine->_view->isVisible());
    // The map's view data is keyed by the bubble's view, so the created bubble must be registered
    // there as well as in its cell.
    EXPECT_EQ(map_.getViewData().count(created->_view.get()), 1u);

    // The counterpart: on an empty cell with no vine, the same call leaves the bubble unbound.
    platform::RefPtr<Bubble> plain = driver_->createBubbleAt(1, 5, kYellow);
    EXPECT_FALSE(plain->_isvine);
}

TEST_F(GameControllerTest, LateComboChangeCountsDuringAShotAndAtOnceWhenIdle) {
    start(redPairRow());
    figures_.setCombol(2);
    events_->dispatchEvent(
        platform::Value::record({{"name", g_name_event_controller_changeCombol}, {"combo", 1}}));
    EXPECT_EQ(figures_.getCombol(), 3);

    // This shot matches nothing and would reset the combo. The event during it raises the gain and
    // the eliminate count by one each, so the close sees an elimination and goes from 3 to 4
    // instead of to 0.
    land(kYellow, 2, 1, at(1, 1));
    events_->dispatchEvent(
        platform::Value::record({{"name", g_name_event_controller_changeCombol}, {"combo", 1}}));
    EXPECT_EQ(figures_.getCombol(), 3);
    EXPECT_EQ(driver_->_temComCount, 1);
    EXPECT_EQ(figures_.getEliminateCount(), 1);
    settle();
    EXPECT_EQ(figures_.getCombol(), 4) << "the shot keeps its combo through the dragon's gain";
}

TEST_F(GameControllerTest, SwallowedBulletCreatesNoBubbleAndSpreadsNoIce) {
    std::vector<Cell> cells = redPairRow();
    cells.push_back({1, 3, kBlackHole});
    cells.push_back({1, 9, kPurple});
    start(cells);
    driver_->iceController().initAllIce(map_, {{1001, 0, 10}});
    SwallowTrigger swallow(driver_->ruleServices(), launcher_);
    // The table is looked up by the kind of the bubble hit; the black hole at column 3 is answered
    // from this slot.
    driver_->triggerManager().TypeTable[5] = &swallow;
    // Taken before the shot, so the check below asks for exactly one more hit wave, whatever was
    // played before.
    const int waves = driver_->hitAnimate().playCount();

    land(kRed, 2, 3, at(1, 3));
    EXPECT_EQ(swallow.swallowed, 1);
    EXPECT_FALSE(at(2, 3)) << "no bubble is created for a swallowed bullet";
    EXPECT_EQ(driver_->shotResults().landing, ShotResults::Landing::Swallowed);
    EXPECT_FALSE(driver_->shotResults().placed);
    EXPECT_EQ(driver_->_step, GameController::Step::IDLE) << "the shot closes at once";
    EXPECT_EQ(driver_->hitAnimate().playCount(), waves + 1);
    frames(20);
    EXPECT_FALSE(at(1, 10)->_isfreeze) << "no ice grows after a swallowed bullet";

    // The same black hole is hit again, but the count stays at 1: a fire ball does not get as far
    // as this trigger.
    land(kFireBall, 2, 2, at(1, 3));
    EXPECT_EQ(swallow.swallowed, 1) << "the fire ball is not swallowed";

    // The control for the ice: an ordinary shot on the same board does freeze the bubble at column
    // 10, so the earlier check did not pass merely because no ice could grow.
    land(kYellow, 2, 8, at(1, 8));
    frames(30);
    EXPECT_TRUE(at(1, 10)->_isfreeze) << "a shot that touched no ice lets one bubble freeze";
}

TEST_F(GameControllerTest, ReleaseShotLandingAtTheFrameEndsWithoutMatching) {
    // The size must be set before start(), since the scene is built from the map.
    map_._total_col = 17;
    map_._total_row = 17;
    start({{1, 8, kRed}, {1, 10, kRed}, {9, 9, kGreen}}, 2, kReleaseStage);
    // A red between two reds would be a group of three on a classic board. Here a landing in row 1
    // closes the shot at once, and the bubble stays where it landed.
    land(kRed, 1, 9, at(1, 8));
    EXPECT_EQ(driver_->_step, GameController::Step::IDLE);
    frames(20);
    EXPECT_TRUE(at(1, 8));
    EXPECT_TRUE(at(1, 9));
    EXPECT_EQ(figures_.getTotalEliminateCount(), 0);
}

TEST_F(GameControllerTest, LateJudgeBooksTheDropsOnlyWhileIdle) {
    start(redPairRow());
    driver_->_dropCount = 3;
    // The step is set by hand to stand for a running shot, so the same call can be compared in
    // both states without a landing.
    driver_->_step = GameController::Step::IN_ELIMINATE;
    driver_->judgeStep();
    EXPECT_EQ(driver_->_dropCount, 3) << "ignored during a shot";
    EXPECT_EQ(figures_._maxDropCount, 0);
    driver_->_step = GameController::Step::IDLE;
    driver_->judgeStep();
    EXPECT_EQ(driver_->_dropCount, 0);
    // Booking moves the driver's count into the figures, where it shows as the largest drop so
    // far, and leaves both running counts at 0.
    EXPECT_EQ(figures_._maxDropCount, 3) << "the drops were booked";
    EXPECT_EQ(figures_.getDropCount(), 0);
    EXPECT_FALSE(driver_->_isWin);
}

TEST_F(GameControllerTest, InfectNeighboursAreTriedInDirectionOrderUntilOneAnswers) {
    // Three infect bubbles lie around the landing cell (2, 2), one more than the script has
    // answers for. A driver that did not stop at CHANGE_STATE would leave a third cell in the
    // list.
    start({{1, 2, kInfect}, {1, 3, kInfect}, {2, 3, kInfect}, {1, 1, kRed}, {1, 5, kGreen}});
    ScriptedTrigger infect(driver_->ruleServices(), {TriggerType::NONE, TriggerType::CHANGE_STATE});
    driver_->triggerManager().TypeTable[9] = &infect;
    land(kYellow, 2, 2, at(1, 2));
    settle();
    EXPECT_EQ(infect.called, (std::vector<MapPos>{{1, 2}, {1, 3}}))
        << "NONE goes on, the first other result stops";
}

// The fire bubble's trigger: burns the bubble the ball hit, as the fire ball does on its way.
class BurnTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    TriggerType trigger(MapData*, const platform::RefPtr<Bubble>& fire, platform::Ref* hit) override {
        // The burnt list starts with the fire bubble itself; what was hit joins it only if it is a
        // bubble. The trigger only reports, and leaves the removal to the shot's own steps.
        BubbleList burnt{fire};
        if (auto* bubble = dynamic_cast<Bubble*>(hit)) {
            burnt.push_back(platform::RefPtr<Bubble>(bubble));
        }
        services().reportEliminate(nullptr, burnt, true);
        return TriggerType::NORMAL_ELIMINATE;
    }
};

TEST_F(GameControllerTest, FireBallShotBooksItsDropsFirstAndClosesWithItsBurst) {
    std::vector<Cell> cells = redPairRow();
    start(cells);
    driver_->iceController().initAllIce(map_, {{1001, 0, 10}});
    BurnTrigger burn(driver_->ruleServices());
    driver_->triggerManager().TypeTable[22] = &burn;
    figures_.setCombol(2);

    land(kFireBall, 2, 2, at(1, 2));
    // Long enough for the shot's timed steps to end in the drops-only close, while the fire ball's
    // own burst, sent by hand below, is still outstanding.
    frames(20);
    EXPECT_FALSE(at(1, 2)) << "the hit bubble was burnt";
    EXPECT_EQ(driver_->_step, GameController::Step::IDLE);
    EXPECT_EQ(figures_.getCombol(), 2) << "the drops-only close leaves the combo";
    // The list named two bubbles, the fire bubble and the red one it hit, but only the red one
    // counts.
    EXPECT_EQ(figures_.getEliminateCount(), 1) << "the burnt bubble waits for the fire ball's close";
    EXPECT_FALSE(at(1, 10)->_isfreeze) << "no ice grows after a fire ball";

    // Takes the part of the fire ball's burst. It closes the shot a second time, now in full: the
    // gain of 1 takes the combo from 2 to 3 and the waiting count is cleared.
    events_->dispatchEvent(platform::Value::record({{"name", g_name_event_controller_fireBulletTrigger}}));
    EXPECT_EQ(figures_.getCombol(), 3) << "the fire ball counts once in the gain";
    EXPECT_EQ(figures_.getEliminateCount(), 0);
    EXPECT_FALSE(at(1, 10)->_isfreeze);
}

// A fire bubble's trigger with nothing left to burn: the fire ball burns the bubble it hit, has it
// removed as it does on its way, and bursts.
class SpentFireTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    TriggerType trigger(MapData*, const platform::RefPtr<Bubble>& fire, platform::Ref* hit) override {
        BubbleList burnt{fire};
        if (auto* bubble = dynamic_cast<Bubble*>(hit)) {
            burnt.push_back(platform::RefPtr<Bubble>(bubble));
        }
        services().reportEliminate(nullptr, burnt, true);
        // Asks for the loop at once, from inside the trigger, so the burnt bubbles are handled
        // before the driver sees the answer. NONE then tells it that nothing more is to be
        // eliminated for this hit.
        services().dispatch(
            platform::Value::record({{"name", g_name_event_controller_do_eliminate_and_drop}}));
        return TriggerType::NONE;
    }
};

TEST_F(GameControllerTest, SpentFireBubbleExplodesTheFlyingBallAndClosesInFireBallMode) {
    // Must be loaded before the bullet is created, since the ball's animation is built from this
    // data and the test reads the name of its movement.
    ASSERT_TRUE(platform::ArmatureDataManager::instance().addArmatureFileText(
        "fireball.json", R"({"armatures": [{"name": "Item_FireBall_Animation", "size": [90, 90],
            "movements": [{"name": "Item_FireBall_Normal_Animation", "duration": 0.5, "loop": true},
                          {"name": "Item_FireBall_Fly_Animation", "duration": 0.5, "loop": true},
                          {"name": "Item_FireBall_Bomb_Animation", "duration": 0.2}]}]})"));
    start(redPairRow());
    SpentFireTrigger spent(driver_->ruleServices());
    driver_->triggerManager().TypeTable[22] = &spent;
    figures_.setCombol(2);
    int bursts = 0;
    // Listening starts before the landing. This time the test does not send the event itself: the
    // ball's own burst has to, and just once.
    events_->addEventListener(g_name_event_controller_fireBulletTrigger,
                              [&](const platform::Value&) { ++bursts; });

    platform::RefPtr<Bullet> ball = land(kFireBall, 2, 2, at(1, 2));
    // The cast gives access to the ball's animation, and the check after it shows that the factory
    // made a fire bullet from this id.
    auto* fire = dynamic_cast<FireBullet*>(ball.get());
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(at(2, 2));
    EXPECT_TRUE(at(2, 2)->_view->isVisible()) << "the fire bubble shows nothing of its own, its burst shows";
    frames(20);

    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(fire->_ani->getAnimation()->getCurrentMovementID(), "Item_FireBall_Bomb_Animation");
    EXPECT_EQ(driver_->_step, GameController::Step::IDLE);
    EXPECT_FALSE(at(1, 2)) << "the hit bubble was burnt";
    EXPECT_EQ(figures_.getCombol(), 3) << "the fire ball counts once in the gain";
    EXPECT_EQ(figures_.getEliminateCount(), 0);
    // Both are shared by the whole process. The pool is emptied first, then the data its armatures
    // were built from, so that later tests do not find this fire ball.
    platform::ArmaturePool::instance().clear();
    platform::ArmatureDataManager::instance().clear();
}

struct LavaCase {
    int lavaFalls;
    int gain;
    bool flag;
};

TEST_F(GameControllerTest, SecondLavaBubbleFallingInOnePassRaisesTheGainOnce) {
    // One falling lava bubble gives nothing, the second raises the gain to 1 and sets the flag,
    // and a third changes neither.
    for (const LavaCase& c : std::vector<LavaCase>{{1, 0, false}, {2, 1, true}, {3, 1, true}}) {
        std::vector<Cell> cells = {{1, 1, kRed}};
        for (int i = 0; i < c.lavaFalls; ++i) {
            cells.push_back({1, 3 + i, kLavaBubble});
        }
        map_.clear();
        map_._total_col = 11;
        start(cells);
        // Collected before the drop, because the cells are empty afterwards and at() would return
        // null.
        BubbleList lava;
        for (int i = 0; i < c.lavaFalls; ++i) {
            lava.push_back(at(1, 3 + i));
        }
        // No shot is needed: the report queues the bubbles through the events, and TriggerDrop()
        // then lets the queue fall in one pass.
        RuleServices(events_).reportDrop(nullptr, lava);
        driver_->TriggerDrop();
        EXPECT_EQ(driver_->_temComCount, c.gain) << c.lavaFalls << " lava bubbles";
        EXPECT_EQ(driver_->isLava, c.flag) << c.lavaFalls << " lava bubbles";
        // Every lava bubble counts as a drop, also those that add nothing to the gain.
        EXPECT_EQ(driver_->_dropCount, c.lavaFalls);
        EXPECT_FALSE(at(1, 3));
        driver_->clear();
    }
}

}  // namespace

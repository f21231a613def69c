// The launcher: colour choice by sequence and weights, recolouring, swapping, the 0.25 s re-arm on the
// frame clock with several bullets in flight, the moves count, and removal of running bullets.
#include "config/GameNumbers.h"
#include "world/system/game/bullet/BulletController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/scene/Director.h"
#include "resList.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/utils/AudioUtil.h"
#include "world/utils/GAME_DATA_INFO.h"

using platform::Director;
using platform::Value;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// One step of the 60 Hz clock: 15 steps make the 0.25 s that loading and swapping take.
constexpr float kFrame = 1.0f / 60;
// Colour numbers as bullets and bubbles carry them. The weight and count tables hold colour c at
// index c - 1.
constexpr int kRed = 1;
constexpr int kYellow = 2;
constexpr int kBlue = 3;
constexpr int kGreen = 4;
constexpr platform::Vec2 kLauncher{534, 621};
constexpr platform::Vec2 kNextSlot{655, 485};

// Counts the starts of the pre-game prop effects.
class CountingPropSequence : public PropSequence {
  public:
    void addProp(int) override {}
    void showPropEffect() override { ++shown; }
    void clear() override {}
    int shown = 0;
};

// Sets up a whole battle around the launcher: game data, events, an empty board and a recording
// audio player. The code under test reaches these through globals, so SetUp replaces them and
// TearDown puts them back; a case that skipped this would leak into the next one. Cases normally
// put bubbles, choose a sequence and only then call start, because the first bullets take their
// colours from both.
class BulletControllerTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Director::instance().reset();
        // The cases time the first bullets without the come-out animation's data: an earlier test may
        // have loaded it, and then they would wait for its frame event.
        platform::ArmaturePool::instance().clear();
        platform::ArmatureDataManager::instance().clear();
        initGameDataInfo();
        g.eventCenter = EventProtocol::create();
        g.gameData = std::make_unique<GameData>();
        // The game data gets the address of the fixture's own counter, so a case can see how often
        // the effects were started.
        g.gameData->attachPropSeqLogic(&propSequence);
        g_gi = &g;
        // Kept so that useSequence can point the global at a table of its own and TearDown can
        // undo it.
        savedSequence_ = g_mdata_c_colorsequence;
        // setPlayer hands back the former player, which TearDown installs again. The replacement
        // records names instead of playing them.
        savedPlayer_ = AudioUtil.setPlayer([this](std::string_view name) { sounds.emplace_back(name); });
        board.setRandom(random_);
        ASSERT_TRUE(board.loadMapInfo(writeLayout("Empty", LayoutCells(11, 9))));
        // Stage colours blue, red, green; the board's bubbles are put by each case.
        board._color_table = {kBlue, kRed, kGreen};
        // Must agree with the three entries of the table: sequence digits are wrapped round by
        // this count.
        board._color_count = 3;
    }
    void TearDown() override {
        // The launcher goes first, while the event centre and the clock still exist: clear ends
        // its listeners and the loads under way.
        launcher.clear();
        Director::instance().reset();
        platform::ArmaturePool::instance().clear();
        AudioUtil.setPlayer(savedPlayer_);
        // The global must leave the fixture's table before sequences_ is destroyed, or it would be
        // left pointing at freed memory.
        g_mdata_c_colorsequence = savedSequence_;
        g_gi = nullptr;
        initGameDataInfo();
        BoardFixture::TearDown();
    }

    // Puts one plain bubble of each colour in the bottom row's first cells.
    void putColors(const std::vector<int>& colors) {
        // The cells run from column 1 of row 9, one for each entry: {red, red, green} fills
        // columns 1 to 3 with ids 101, 101 and 104.
        int col = 1;
        for (int color : colors) {
            board.createTestBubbleAt(9, col++, 100 + color);
        }
    }
    // Writes a table with a single row for the given stage and makes it the global one. Call it
    // before the launcher's init, since the sequence belongs to the stage being started.
    void useSequence(int stageId, const std::string& text) {
        const auto path = root_ / "c_colorsequence.json";
        // The temporary stream closes at the end of this statement, so the text is complete on
        // disk before the container reads it.
        std::ofstream(path) << Value::list({Value::record({{"colorseq", text}, {"id", stageId}})}).dump();
        // Repeated calls write to the same path; a cached copy would give the former call's text.
        platform::FileUtils::instance().purgeCache();
        // The assignment destroys the former container, so the global has to be moved to the new
        // one straight after.
        sequences_ = std::make_unique<mdata::c_colorsequenceContainer>(path.string());
        g_mdata_c_colorsequence = sequences_.get();
    }
    // Builds and runs the scene, starts the launcher, sets the shot count and lets the first bullets come.
    void start(int moves, int stageType = 1, int stageId = 1) {
        scene = BattleScene::create(stageType, stageId, &board);
        Director::instance().runWithScene(scene);
        // This frame lets the scene get running before the launcher is attached to its bullet
        // view.
        Director::instance().stepFrame(kFrame);
        launcher.init(*scene, *scene->_bulletView, kLauncher, kNextSlot, stageType == StageType::Release);
        // The count has to be set before the next frame, because the first bullets come in that
        // frame and a count of 1 means that no next bullet is made.
        g.gameData->setMoves(moves);
        frames(1);
    }
    // Steps the director only. A case that needs the launcher's own step calls it directly or uses
    // battleFrames.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Director::instance().stepFrame(kFrame);
        }
    }
    // Frames a little past the 0.25 s of loading or swapping.
    static void loadTime() { frames(17); }
    int moves() const { return g.gameData->getMoves(); }
    int countSounds(std::string_view name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::string(name)));
    }

    // Members are destroyed in reverse order, so the launcher goes before the scene, the board and
    // the game it works with.
    game g;
    MapData board;
    platform::RefPtr<BattleScene> scene;
    BulletControllerModule launcher;
    CountingPropSequence propSequence;
    std::vector<std::string> sounds;

  private:
    const mdata::c_colorsequenceContainer* savedSequence_ = nullptr;
    std::unique_ptr<mdata::c_colorsequenceContainer> sequences_;
    AudioUtilModule::Player savedPlayer_;
};

}  // namespace

// ---- Colour sequence ----

TEST_F(BulletControllerTest, OnlyATextOfDigitsOneToFiveIsASequence) {
    struct Case {
        std::string text;
        std::vector<int> digits;
    };
    // One bad character voids the whole text: "3102" gives nothing at all, not the digits before
    // the 0. Digits above 5, letters and blanks do the same.
    const std::vector<Case> cases = {
        {"3125", {3, 1, 2, 5}}, {"3102", {}}, {"1263", {}}, {"12a", {}}, {"1 2", {}}, {"", {}},
    };
    for (const Case& c : cases) {
        useSequence(7, c.text);
        EXPECT_EQ(BulletControllerModule::readColorSequence(7), c.digits) << '"' << c.text << '"';
    }
    EXPECT_THAT(BulletControllerModule::readColorSequence(8), IsEmpty()) << "a stage without a row";
    g_mdata_c_colorsequence = nullptr;
    EXPECT_THAT(BulletControllerModule::readColorSequence(7), IsEmpty()) << "no table loaded";
}

TEST_F(BulletControllerTest, SequenceDigitsMapOntoTheStageColourTable) {
    putColors({kBlue, kRed, kGreen});
    // A digit d stands for position (d mod 3) + 1 in the table blue, red, green. So 3, 1, 2, 5
    // give positions 1, 2, 3, 3: blue, red, green, green.
    useSequence(1, "3125");
    start(20);
    // The first two were made for the launcher and the next slot; the others come as they are asked for.
    EXPECT_EQ(launcher._currentBullet->_color, kBlue);
    EXPECT_EQ(launcher._nextBullet->_color, kRed);
    EXPECT_EQ(launcher.getRandomBulletColor(), kGreen);
    EXPECT_EQ(launcher.getRandomBulletColor(), kGreen) << "digit 5 stands for position (5 mod 3) + 1";
    // The counter holds the entries still to come; the two bullets and the two calls above have
    // used all four.
    EXPECT_EQ(launcher._colorSeqCount, 0);
}

TEST_F(BulletControllerTest, ASequenceColourMissingFromTheBoardUsesUpItsEntry) {
    putColors({kBlue, kRed});
    useSequence(1, "21");  // green, then red
    // The scene is not run here, so no first bullets are made and both entries are left for the
    // direct calls below.
    scene = BattleScene::create(1, 1, &board);
    launcher.init(*scene, *scene->_bulletView, kLauncher, kNextSlot, false);
    // Green is not on the board. Its entry is used up all the same, and the colour comes from the
    // weights of blue and red; without that the sequence would stay stuck on green.
    const int first = launcher.getRandomBulletColor();
    EXPECT_TRUE(first == kBlue || first == kRed) << "the weighted choice decides: " << first;
    EXPECT_EQ(launcher._colorSeqCount, 1);
    EXPECT_EQ(launcher.getRandomBulletColor(), kRed);
}

TEST_F(BulletControllerTest, AVoidSequenceLeavesTheChoiceToTheWeights) {
    // Yellow is on the board but not among the stage colours, so two yellow bullets show that the
    // weights follow the board.
    putColors({kYellow});
    useSequence(1, "3102");
    start(20);
    EXPECT_EQ(launcher._colorSeqCount, 0);
    EXPECT_EQ(launcher._currentBullet->_color, kYellow);
    EXPECT_EQ(launcher._nextBullet->_color, kYellow);
}

// ---- Weights ----

TEST_F(BulletControllerTest, TheFirstCensusCountsTheVisibleRowsAndWeighsPresentColoursAt100) {
    putColors({kRed, kRed, kGreen});
    board.createTestBubbleAt(1, 1, 100 + kYellow);
    board._currentRow = 2;  // row 1 is above the window
    scene = BattleScene::create(1, 1, &board);
    launcher.init(*scene, *scene->_bulletView, kLauncher, kNextSlot, false);
    // The tables run red, yellow, blue, green, purple. The yellow bubble in row 1 is above the
    // window and is not counted.
    EXPECT_THAT(launcher._colorTable, ElementsAre(2, 0, 0, 1, 0));
    // Presence alone decides the first weight: two reds weigh as much as one green.
    EXPECT_THAT(launcher._ranColorTable, ElementsAre(100, 0, 0, 100, 0));
}

TEST_F(BulletControllerTest, EachShotHalvesTheWeightOfItsColour) {
    putColors({kRed, kBlue, kGreen});
    // Digit 1 stands for position 2 of the stage table, which is red, so both shots take their
    // weight from the same colour.
    useSequence(1, "1111");  // red every time
    start(20);
    launcher.fire(M_PI / 2);
    loadTime();
    launcher.fire(M_PI / 3);
    // Red goes from 100 to 50 with the first shot and to 25 with the second; blue and green keep
    // their 100.
    EXPECT_THAT(launcher._ranColorTable, ElementsAre(25, 0, 100, 100, 0));
}

TEST_F(BulletControllerTest, TheCensusKeepsWeightsZeroesGoneColoursAndGivesNewOnesTheAverage) {
    struct Case {
        const char* name;
        BulletControllerModule::ColorWeights before;
        BulletControllerModule::ColorCounts census;
        BulletControllerModule::ColorWeights after;
    };
    // Weights do not follow the counts, only presence. In the second case red returns while blue
    // weighs 100 and green 50, so it starts at (100 + 50) / 2 = 75. In the third, red falls to 0
    // and blue starts at 100.
    const std::vector<Case> cases = {
        {"kept", {25, 0, 100, 100, 0}, {1, 0, 2, 3, 0}, {25, 0, 100, 100, 0}},
        {"red comes back at the average", {0, 0, 100, 50, 0}, {2, 0, 1, 1, 0}, {75, 0, 100, 50, 0}},
        {"gone and new", {100, 0, 0, 0, 0}, {0, 0, 3, 0, 0}, {0, 0, 100, 0, 0}},
        {"empty board", {100, 50, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    scene = BattleScene::create(1, 1, &board);
    launcher.init(*scene, *scene->_bulletView, kLauncher, kNextSlot, false);
    for (const Case& c : cases) {
        // The weights are overwritten for each case, so none starts from the result of the one
        // before.
        launcher._ranColorTable = c.before;
        launcher.changeColorCount(c.census, false);
        EXPECT_EQ(launcher._ranColorTable, c.after) << c.name;
    }
}

TEST_F(BulletControllerTest, TheWeightedDrawTakesTheFirstColourWhoseWeightReachesTheDraw) {
    struct Case {
        double r;
        int color;
    };
    // The weights are added up in colour order until the sum reaches the draw: blue covers draws
    // up to 100 and green those up to 150. A draw of 100.5 passes blue and lands on green, and
    // 150.5 lies beyond the total and gives 0, no colour.
    const BulletControllerModule::ColorWeights weights{0, 0, 100, 50, 0};
    // A draw of exactly 0 must not pick red, whose weight is 0: red is not on the board.
    const std::vector<Case> cases = {{0, kBlue},      {99.5, kBlue}, {100, kBlue},
                                     {100.5, kGreen}, {150, kGreen}, {150.5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BulletControllerModule::pickWeighted(weights, c.r), c.color) << c.r;
    }
}

TEST_F(BulletControllerTest, WithoutBoardColoursBulletsTakeStageColoursAndStackedEntriesAreRecoloured) {
    // The board is empty, so the census finds nothing and the weights stay at 0; the bullets need
    // the stage table as a second source.
    start(20);
    EXPECT_THAT(launcher._ranColorTable, ElementsAre(0, 0, 0, 0, 0));
    EXPECT_THAT(board._color_table, Contains(launcher._currentBullet->_color));
    EXPECT_THAT(board._color_table, Contains(launcher._nextBullet->_color));

    const int loaded = launcher._currentBullet->_color;
    // An entry holds a type and a colour. Yellow is not a stage colour, so the first entry has to
    // change; the second is a prop with colour 0, which recolouring must leave alone.
    launcher._bufferBullet = std::vector<BulletControllerModule::BufferEntry>{{1, kYellow}, {24, 0}};
    launcher.checkBulletColor();
    EXPECT_EQ(launcher._currentBullet->_color, loaded) << "with no colour counted the loaded bullet stays";
    EXPECT_THAT(board._color_table, Contains((*launcher._bufferBullet)[0].color));
    EXPECT_EQ((*launcher._bufferBullet)[1].color, 0) << "a prop entry keeps its colour";
}

// ---- Recolouring ----

TEST_F(BulletControllerTest, ABulletWhoseColourLeftTheBoardIsRecolouredWithItsRow) {
    putColors({kRed, kBlue});
    useSequence(1, "11");  // both bullets red
    start(20);
    ASSERT_EQ(launcher._currentBullet->_color, kRed);
    ASSERT_EQ(launcher._nextBullet->_color, kRed);

    // Only blue is left in this census. It is the one colour with a weight, so the new colours are
    // certain although they are drawn.
    launcher.changeColorCount({0, 0, 4, 0, 0}, false);
    EXPECT_EQ(launcher._currentBullet->_color, kBlue);
    EXPECT_EQ(launcher._currentBullet->_id, 103) << "the id follows the colour";
    EXPECT_EQ(launcher._nextBullet->_color, kBlue);
    EXPECT_EQ(launcher._backAni->getSpriteFrameName(), "launch_background_blue.png");
    EXPECT_THAT(launcher._ranColorTable, ElementsAre(0, 0, 100, 0, 0));
}

TEST_F(BulletControllerTest, BackgroundFrameFollowsColourOrPropType) {
    struct Case {
        int type;
        int color;
        const char* frame;
    };
    // For type 1 the colour picks the frame. The other types come with colour 0, so there the type
    // decides: 21 gives white, 24 blue, and 22 and 7 red.
    const std::vector<Case> cases = {
        {1, 1, "launch_background_red.png"},    {1, 2, "launch_background_yellow.png"},
        {1, 3, "launch_background_blue.png"},   {1, 4, "launch_background_green.png"},
        {1, 5, "launch_background_purple.png"}, {21, 0, "launch_background_white.png"},
        {22, 0, "launch_background_red.png"},   {24, 0, "launch_background_blue.png"},
        {7, 0, "launch_background_red.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BulletControllerModule::backFrameFor(c.type, c.color), c.frame) << c.type << "/" << c.color;
    }
}

// ---- Shots, re-arm and moves ----

TEST_F(BulletControllerTest, TheLauncherIsReadyAgainAQuarterSecondAfterAShot) {
    putColors({kRed, kBlue});
    start(20);
    ASSERT_TRUE(launcher._ready);
    ASSERT_TRUE(launcher._enableShoot);
    // Both bullets are held here because the launcher lets go of the fired one, and the checks
    // below still read it.
    platform::RefPtr<Bullet> first = launcher._currentBullet;
    platform::RefPtr<Bullet> waiting = launcher._nextBullet;

    launcher.fire(M_PI / 2);
    EXPECT_FALSE(launcher._ready);
    EXPECT_EQ(launcher._currentBullet, nullptr);
    EXPECT_EQ(first->_state, Bullet::State::running);
    EXPECT_EQ(first->getSpeed(), 2600);
    EXPECT_EQ(moves(), 19);
    EXPECT_EQ(countSounds(g_name_music_affair_ball_launch), 1);

    launcher.fire(M_PI / 3);
    EXPECT_EQ(launcher._runningBullet.size(), 1u) << "a second shot before the bullet is loaded is refused";

    // 14 frames are 0.233 s, just short of the 0.25 s; three more make 0.283 s. The two checks
    // enclose the moment of the re-arm.
    frames(14);
    EXPECT_FALSE(launcher._ready) << "0.233 s after the shot";
    frames(3);
    EXPECT_TRUE(launcher._ready);
    // The waiting bullet itself moves up to the launcher, and a new one is made for the slot it
    // left.
    EXPECT_EQ(launcher._currentBullet, waiting);
    EXPECT_EQ(waiting->_state, Bullet::State::prepare);
    EXPECT_EQ(waiting->_view->getPosition(), kLauncher);
    EXPECT_FLOAT_EQ(waiting->_view->getScale(), 1);
    ASSERT_NE(launcher._nextBullet, nullptr);
    EXPECT_EQ(launcher._nextBullet->_view->getPosition(), kNextSlot);
    EXPECT_FLOAT_EQ(launcher._nextBullet->_view->getScale(), 0.8f);
}

TEST_F(BulletControllerTest, SeveralBulletsFlyAtOnceAndEachStepsEveryFrame) {
    putColors({kRed, kBlue});
    start(20);
    launcher.fire(M_PI / 2);
    loadTime();
    launcher.fire(M_PI / 3);
    ASSERT_EQ(launcher._runningBullet.size(), 2u);
    std::vector<Bullet*> flying;
    // Running bullets are keyed by their view, which is what getBulletByView searches by. The
    // map's order need not be the order of firing, so the checks below hold for either one.
    for (const auto& [view, bullet] : launcher._runningBullet) {
        EXPECT_EQ(view, bullet->_view.get());
        flying.push_back(bullet.get());
    }
    const double firstTimer = flying[0]->_timer;
    launcher.step(kFrame);
    EXPECT_GT(flying[0]->_timer, firstTimer);
    EXPECT_GT(flying[1]->_timer, 0);
    EXPECT_TRUE(flying[0]->isMoving());
    EXPECT_TRUE(flying[1]->isMoving());
    EXPECT_EQ(moves(), 18);
}

TEST_F(BulletControllerTest, StepClearsThePauseFlag) {
    start(20);
    // The flag stands for a paused scene. The first step after a pause has to clear it, since play
    // is going on again as soon as the launcher is stepped.
    launcher._isPaused = true;
    launcher.step(kFrame);
    EXPECT_FALSE(launcher._isPaused);
}

TEST_F(BulletControllerTest, ShootingIsRefusedWhileDisabledAndANormalShotFeedsTheFairy) {
    putColors({kRed});
    start(20);
    launcher.disableShoot();
    launcher.fire(M_PI / 2);
    EXPECT_TRUE(launcher._runningBullet.empty());
    // A refused shot must not cost a move either.
    EXPECT_EQ(moves(), 20);
    launcher.enableShoot();
    int fairy = 0;
    launcher.setHooks({.fairyChangeCount = [&](int amount) { fairy += amount; }});
    launcher.fire(M_PI / 2);
    EXPECT_EQ(launcher._runningBullet.size(), 1u);
    EXPECT_EQ(fairy, 1) << "a normal shot feeds the fairy counter";
}

TEST_F(BulletControllerTest, WithTwoMovesTheLastBulletIsLoadedAndNoNextIsMade) {
    putColors({kRed});
    // The moves count includes the loaded and the next bullet. After one shot a single move is
    // left, and the bullet moving up to the launcher takes it, so the slot stays empty.
    start(2);
    launcher.fire(M_PI / 2);
    loadTime();
    EXPECT_NE(launcher._currentBullet, nullptr);
    EXPECT_EQ(launcher._nextBullet, nullptr);
    EXPECT_EQ(moves(), 1);

    launcher.exchangeBullet();
    EXPECT_TRUE(launcher._ready) << "no next bullet: the swap is refused";

    // The last shot brings the moves to 0. There is nothing to load when the time is up, so the
    // launcher does not become ready again.
    launcher.fire(M_PI / 2);
    loadTime();
    EXPECT_EQ(launcher._currentBullet, nullptr) << "the launcher stays empty";
    EXPECT_FALSE(launcher._ready);
    EXPECT_EQ(moves(), 0);
}

TEST_F(BulletControllerTest, MovesRisingFromOneWhileReadyMakeANextBullet) {
    putColors({kRed});
    start(2);
    launcher.fire(M_PI / 2);
    loadTime();
    ASSERT_EQ(launcher._nextBullet, nullptr);
    // The new count reaches the launcher as an event at once, so the next bullet exists before any
    // frame is stepped.
    g.gameData->setMoves(2);
    ASSERT_NE(launcher._nextBullet, nullptr);
    EXPECT_EQ(launcher._nextBullet->_state, Bullet::State::wait);
    EXPECT_EQ(launcher._nextBullet->_view->getPosition(), kNextSlot);
}

TEST_F(BulletControllerTest, WithOneMoveOnlyTheLauncherIsFilled) {
    // The moves count the loaded and the next bullet: one move leaves the next slot empty, also at the
    // start, so the stage's shot count is never exceeded.
    putColors({kRed});
    start(1);
    ASSERT_NE(launcher._currentBullet, nullptr);
    EXPECT_EQ(launcher._nextBullet, nullptr);
    launcher.fire(M_PI / 2);
    loadTime();
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(launcher._currentBullet, nullptr);
    // Firing an empty launcher must do nothing; otherwise the count would fall below 0.
    launcher.fire(M_PI / 2);
    EXPECT_EQ(moves(), 0);
}

TEST_F(BulletControllerTest, MovesRisingFromZeroLoadABulletAndWarn) {
    putColors({kRed});
    start(1);
    launcher.fire(M_PI / 2);
    loadTime();
    ASSERT_EQ(moves(), 0);
    ASSERT_EQ(launcher._currentBullet, nullptr);
    // Earlier sounds are dropped so that the count below belongs to the rise from 0 alone.
    sounds.clear();

    g.gameData->setMoves(5);
    EXPECT_EQ(countSounds(g_name_music_affair_ball_5left), 1);
    // The next slot is filled at once, but the launcher itself only after the usual load time.
    ASSERT_NE(launcher._nextBullet, nullptr);
    loadTime();
    EXPECT_TRUE(launcher._ready);
    ASSERT_NE(launcher._currentBullet, nullptr);
    EXPECT_EQ(launcher._currentBullet->_view->getPosition(), kLauncher);
    EXPECT_NE(launcher._nextBullet, nullptr);
}

TEST_F(BulletControllerTest, TheLowMovesWarningPlaysWhenTheCountDropsToFive) {
    struct Case {
        int old;
        int value;
        bool warns;
    };
    // The warning belongs to the step into the range up to five: 6 to 5 and 9 to 3 warn, while 5
    // to 4 was already inside. Coming from 0 counts as entering too, so 0 to 5 warns; 0 to 6 ends
    // above the range.
    const std::vector<Case> cases = {{6, 5, true}, {9, 3, true},  {5, 4, false},
                                     {0, 5, true}, {0, 6, false}, {3, 9, false}};
    putColors({kRed});
    start(20);
    for (const Case& c : cases) {
        sounds.clear();
        // The change is passed in directly, so only the pair of numbers matters and the game's own
        // count stays as it is.
        launcher.addBulletCount(Value::record({{"old", c.old}, {"value", c.value}}));
        EXPECT_EQ(countSounds(g_name_music_affair_ball_5left), c.warns ? 1 : 0) << c.old << " -> " << c.value;
    }
}

TEST_F(BulletControllerTest, AFiredPropBulletIsBookedInTheStageLogUnlessItWasARevivalGift) {
    putColors({kRed});
    start(20);
    // Puts a lava ball in place of the loaded bullet by hand. The state must be prepare, as for a
    // normally loaded bullet, and the old view has to leave the scene. It reads the loaded bullet,
    // so the launcher must not be empty when this is called.
    auto loadLava = [this] {
        platform::RefPtr<Bullet> lava = BulletFactory::createById(148);
        lava->_state = Bullet::State::prepare;
        lava->born(*scene, kLauncher);
        launcher._currentBullet->_view->removeFromParent();
        launcher._currentBullet = lava;
    };
    auto lavaUses = [this] {
        const Value items = scene->state().stageLog.get("itemlist");
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items.at(i).get("id").asInt() == 148) {
                return items.at(i).get("num").asInt();
            }
        }
        // A value of -1 means that the log has no entry for the ball, which keeps that apart from
        // an entry with 0 uses.
        return std::int64_t{-1};
    };
    // One lava ball counts as a gift. The first shot uses up the gift and books 0 uses; the second
    // finds no gift left and books 1.
    scene->state().givenBalls[148] = 1;
    loadLava();
    launcher.fire(M_PI / 2);
    EXPECT_EQ(lavaUses(), 0);
    EXPECT_EQ(scene->state().givenBalls[148], 0);

    // The launcher is empty until the load time has passed, and loadLava needs a loaded bullet to
    // replace.
    loadTime();
    loadLava();
    launcher.fire(M_PI / 2);
    EXPECT_EQ(lavaUses(), 1);
}

// ---- Swapping ----

TEST_F(BulletControllerTest, ASwapExchangesTheBulletsOverAQuarterSecond) {
    putColors({kRed, kBlue});
    start(20);
    platform::RefPtr<Bullet> loaded = launcher._currentBullet;
    platform::RefPtr<Bullet> waiting = launcher._nextBullet;

    g.eventCenter->dispatchEvent(Value::record({{"name", g_name_event_ui_exchangeBall}}));
    // The two pointers change places at once; the quarter second is only the movement of the
    // views, and the launcher is not ready until it ends.
    EXPECT_EQ(launcher._currentBullet, waiting);
    EXPECT_EQ(launcher._nextBullet, loaded);
    EXPECT_FALSE(launcher._ready);
    // One of three swipe sounds is played, so the sum is checked and not which one it was.
    EXPECT_EQ(countSounds(g_name_music_affair_ball_swipe_1) + countSounds(g_name_music_affair_ball_swipe_2) +
                  countSounds(g_name_music_affair_ball_swipe_3),
              1);

    launcher.exchangeBullet();
    EXPECT_EQ(launcher._currentBullet, waiting) << "a swap during a swap is ignored";
    launcher.fire(M_PI / 2);
    EXPECT_TRUE(launcher._runningBullet.empty()) << "no shot during a swap";

    loadTime();
    EXPECT_TRUE(launcher._ready);
    // Position and scale go together: the bullet in the launcher is at full size and the one in
    // the next slot at 0.8.
    EXPECT_EQ(waiting->_view->getPosition(), kLauncher);
    EXPECT_FLOAT_EQ(waiting->_view->getScale(), 1);
    EXPECT_EQ(loaded->_view->getPosition(), kNextSlot);
    EXPECT_FLOAT_EQ(loaded->_view->getScale(), 0.8f);
    EXPECT_TRUE(launcher._backAni->isVisible());

    g.eventCenter->dispatchEvent(Value::record({{"name", g_name_event_bulletController_exchangeBullet}}));
    EXPECT_EQ(launcher._currentBullet, loaded) << "the tutorial's swap event swaps too";
}

TEST_F(BulletControllerTest, ASwapIsRefusedAfterAShotWhileAPropIsLoadedAndWhileDisabled) {
    putColors({kRed, kBlue});
    start(20);
    launcher.fire(M_PI / 2);
    platform::RefPtr<Bullet> waiting = launcher._nextBullet;
    launcher.exchangeBullet();
    // The launcher is empty at this point. A swap would take the waiting bullet away from the load
    // that is under way.
    EXPECT_EQ(launcher._nextBullet, waiting) << "during the 0.25 s after a shot";
    loadTime();

    struct Case {
        const char* name;
        bool usingProp;
        bool revert;
        bool enabled;
    };
    for (const Case& c : std::vector<Case>{{"prop loaded", true, false, true},
                                           {"prop taken back", false, true, true},
                                           {"shooting off", false, false, false}}) {
        // All three flags are written in each round, so exactly one reason to refuse is active and
        // nothing stays over from the round before.
        launcher._isUsingProp = c.usingProp;
        launcher._revertDaoJu = c.revert;
        launcher._enableShoot = c.enabled;
        platform::RefPtr<Bullet> loaded = launcher._currentBullet;
        launcher.exchangeBullet();
        EXPECT_EQ(launcher._currentBullet, loaded) << c.name;
        // The launcher would stop being ready if a swap had begun, so this rules out one that
        // started and was undone.
        EXPECT_TRUE(launcher._ready) << c.name;
    }
}

// ---- Removal ----

TEST_F(BulletControllerTest, RemovingARunningBulletTakesItOutOfPlay) {
    putColors({kRed});
    start(20);
    launcher.fire(M_PI / 2);
    loadTime();
    launcher.fire(M_PI / 3);
    ASSERT_EQ(launcher._runningBullet.size(), 2u);
    Bullet* first = launcher._runningBullet.begin()->second.get();
    // The map's reference ends with the removal, and the checks below still read the bullet; this
    // one keeps it alive.
    platform::RefPtr<Bullet> keep(first);
    EXPECT_EQ(launcher.getBulletByView(first->_view.get()), first);

    launcher.removeRunningBullet(first);
    EXPECT_EQ(launcher._runningBullet.size(), 1u);
    EXPECT_EQ(launcher.getBulletByView(first->_view.get()), nullptr);
    EXPECT_EQ(first->_view->getParent(), nullptr);
    EXPECT_EQ(first->getSpeed(), 0);

    // Null and a bullet that has already left the map are both accepted, so callers need not check
    // first.
    launcher.removeRunningBullet(nullptr);
    launcher.removeRunningBullet(first);
    EXPECT_EQ(launcher._runningBullet.size(), 1u) << "removing twice or removing none changes nothing";

    launcher.removeAllRunningBullet();
    EXPECT_TRUE(launcher._runningBullet.empty());
    ASSERT_NE(launcher._nextBullet, nullptr);
    EXPECT_NE(launcher._nextBullet->_view->getParent(), nullptr) << "the waiting bullet is not a running one";
}

TEST_F(BulletControllerTest, TheEndOfAFireBallsExplosionEnablesShootingAndRemovesIt) {
    putColors({kRed});
    start(20);
    // The fire ball is loaded by hand, in the state and place of a normally loaded bullet, so that
    // fire() accepts it.
    platform::RefPtr<Bullet> fire = BulletFactory::createById(146);
    fire->_state = Bullet::State::prepare;
    fire->born(*scene, kLauncher);
    launcher._currentBullet->_view->removeFromParent();
    launcher._currentBullet = fire;
    launcher._isPropTech = true;  // a reward hand-over: the shot spends a free use, not the stock
    g.gameData->setFree(true);
    // Exactly one free use is given, so isFreeProp turning false after the shot proves that this
    // use was spent.
    g.gameData->addFreeProp(146, 1);
    int fairy = 0;
    launcher.setHooks({.fairyChangeCount = [&](int amount) { fairy += amount; }});
    launcher.fire(M_PI / 2);
    EXPECT_FALSE(launcher._enableShoot) << "shooting stays off while a fire ball flies";
    EXPECT_FALSE(launcher._isPropTech);
    EXPECT_FALSE(g.gameData->isFreeProp(146));
    EXPECT_EQ(fairy, 0) << "only normal shots feed the fairy";

    // The explosion reports its end by this event, with the bullet in it. The launcher then takes
    // the ball out of the map and allows shooting again; without the event it would stay locked.
    g.eventCenter->dispatchEvent(Value::record({{"name", g_name_event_bulletController_removeBullet},
                                                {"bullet", platform::RefPtr<platform::Ref>(fire.get())}}));
    EXPECT_TRUE(launcher._enableShoot);
    EXPECT_TRUE(launcher._runningBullet.empty());
}

// ---- Lifecycle ----

TEST_F(BulletControllerTest, TheFirstBulletsComeAfterTheStartAndAnnounceThemselves) {
    putColors({kRed});
    int announced = 0;
    // The listener has to be in place before the frame in which the first bullets are made, since
    // the announcement is not repeated.
    g.eventCenter->addEventListener(g_name_event_controller_bullet_init, [&](const Value&) { ++announced; });
    scene = BattleScene::create(1, 1, &board);
    Director::instance().runWithScene(scene);
    Director::instance().stepFrame(kFrame);
    launcher.init(*scene, *scene->_bulletView, kLauncher, kNextSlot, false);
    // Right after init there is no bullet and no shooting yet. Both come with the next frame,
    // which leaves room to set the moves in between.
    EXPECT_FALSE(launcher._enableShoot);
    EXPECT_EQ(launcher._currentBullet, nullptr);
    g.gameData->setMoves(20);
    frames(1);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(launcher._enableShoot);
    ASSERT_NE(launcher._currentBullet, nullptr);
    EXPECT_EQ(launcher._currentBullet->_state, Bullet::State::prepare);
    EXPECT_EQ(launcher._currentBullet->_view->getParent(), scene->_bulletView.get());
    EXPECT_EQ(launcher._backAni->getParent(), scene->_bulletView.get()) << "placed through the effect event";
    EXPECT_EQ(countSounds(g_name_music_affair_ball_comeout), 1);
    EXPECT_EQ(propSequence.shown, 1) << "the pre-game prop effects start with the first bullets";
    EXPECT_EQ(moves(), 20) << "making the first bullets spends no move";
}

TEST_F(BulletControllerTest, EndlessModePlaysNoComeOutSoundAndHasNoSequence) {
    putColors({kRed});
    useSequence(1, "1111");
    start(99999999, StageType::Endless, 0);
    // The stage type alone makes the difference to the case above, where the same start plays the
    // come-out sound and shows the prop effects.
    EXPECT_EQ(countSounds(g_name_music_affair_ball_comeout), 0);
    EXPECT_EQ(launcher._colorSeqCount, 0);
    EXPECT_EQ(propSequence.shown, 0) << "the endless scene starts them itself";
}

TEST_F(BulletControllerTest, TheStageFourTutorialTakesColoursFromTheBoard) {
    // The loaded bullet takes the colour at (9, 3) and the next one the colour at (6, 5). The red
    // bubble at (9, 1) is a decoy: a launcher that took the first bubble of the row would show
    // red.
    board.createTestBubbleAt(9, 3, 100 + kGreen);
    board.createTestBubbleAt(6, 5, 100 + kYellow);
    board.createTestBubbleAt(9, 1, 100 + kRed);
    start(20, 1, BulletControllerModule::kTutorialStage);
    EXPECT_EQ(launcher._currentBullet->_color, kGreen);
    EXPECT_EQ(launcher._nextBullet->_color, kYellow);
}

TEST_F(BulletControllerTest, ClearEndsTheBattlesListenersAndPendingLoads) {
    putColors({kRed, kBlue});
    start(20);
    // The shot starts a load of 0.25 s, so clear is called while one is pending.
    launcher.fire(M_PI / 2);
    launcher.clear();
    EXPECT_EQ(launcher._currentBullet, nullptr);
    EXPECT_EQ(launcher._nextBullet, nullptr);
    EXPECT_TRUE(launcher._runningBullet.empty());
    EXPECT_THAT(launcher._event_handler, IsEmpty());
    EXPECT_FALSE(g.eventCenter->hasEventListener(g_name_event_ui_exchangeBall));
    EXPECT_FALSE(g.eventCenter->hasEventListener(g_name_event_data_moves));
    loadTime();
    EXPECT_EQ(launcher._currentBullet, nullptr) << "the load that was under way does nothing";
    // With the moves listener gone, a change of the count must not make bullets for a battle that
    // has ended.
    g.gameData->setMoves(5);
    EXPECT_EQ(launcher._nextBullet, nullptr);
}

TEST_F(BulletControllerTest, TheAimHintPauseCountIsBalancedByInitAndRaisedByAShot) {
    putColors({kRed});
    start(20);
    // The pause is a count and the flag follows it: back at 0 after the start, 1 after a shot and
    // 0 again after one resume event. A pause without its resume would keep the hint off for good.
    EXPECT_EQ(launcher._temAssiDelayNum, 0);
    EXPECT_FALSE(launcher._isAssistantPause);
    launcher.fire(M_PI / 2);
    EXPECT_EQ(launcher._temAssiDelayNum, 1);
    EXPECT_TRUE(launcher._isAssistantPause);
    g.eventCenter->dispatchEvent(Value::record({{"name", g_name_event_bulletController_setAssistantResume}}));
    EXPECT_EQ(launcher._temAssiDelayNum, 0);
    EXPECT_FALSE(launcher._isAssistantPause);
}

// ---- Props during play ----

namespace {

// Returns a reference into the global stock, so a case can set a count through it as well as read
// one.
PropInfo& stockOf(int propType) {
    for (PropInfo& info : GAME_DATA_INFO.propInfos_t.value) {
        if (info.propType == propType) {
            return info;
        }
    }
    // A missing record fails the test but does not end it; the first record is returned only
    // because the function must return something, so the list must not be empty.
    ADD_FAILURE() << "no stock record " << propType;
    return GAME_DATA_INFO.propInfos_t.value.front();
}

}  // namespace

// Adds the prop stock and the prop bar to the battle: three rainbow balls (145), two fire balls
// (146) and a record of the counts sent to the bar. Shown counts and real stock are kept apart,
// because a tap changes the first and only a shot the second.
class LauncherPropsTest : public BulletControllerTest {
  protected:
    void SetUp() override {
        // The base SetUp comes first: it creates the event centre and resets the stock, which
        // would wipe out the counts set below.
        BulletControllerTest::SetUp();
        refreshHandle_ =
            g.eventCenter->addEventListener(g_name_event_ui_refreshPropUi, [this](const Value& e) {
                refreshes.emplace_back(static_cast<int>(e.get("id").asInt()),
                                       static_cast<int>(e.get("num").asInt()));
            });
        stockOf(145).propSum = 3;
        stockOf(146).propSum = 2;
    }
    // Sends the tap as the event the launcher listens to. Further fields, such as isPropTech for a
    // reward, come in through extra; name and id are added here.
    void tapProp(int id, Value extra = Value::record({})) {
        extra.set("name", g_name_event_bulletController_changeCurrentBullet);
        extra.set("id", id);
        g.eventCenter->dispatchEvent(extra);
    }
    // Frames of the battle: the launcher steps first (unless the scene was paused), then the clock.
    void battleFrames(int n, bool paused = false) {
        for (int i = 0; i < n; ++i) {
            if (paused) {
                // In a paused frame the launcher is not stepped and only the flag is set, while
                // the director's clock runs on.
                launcher._isPaused = true;
            } else {
                launcher.step(kFrame);
            }
            frames(1);
        }
    }
    std::vector<std::pair<int, int>> refreshes;

  private:
    std::string refreshHandle_;
};

TEST_F(LauncherPropsTest, ARainbowTappedWithOneMoveLeftMakesANextBulletAndLocksTheSwap) {
    putColors({kRed, kBlue});
    start(1);
    const platform::RefPtr<Bullet> before = launcher._currentBullet;
    ASSERT_TRUE(before);
    ASSERT_FALSE(launcher._nextBullet);

    tapProp(145);
    // Loading a prop adds a move for it, so the single bullet that was there keeps its own move
    // and a place in the next slot.
    EXPECT_EQ(moves(), 2);
    EXPECT_EQ(launcher._currentBullet->_type, BubbleType::RainbowBubble);
    EXPECT_EQ(launcher._nextBullet, before) << "the displaced bullet waits in the next slot";
    EXPECT_THAT(refreshes, ElementsAre(std::pair{145, 2})) << "the bar shows the count as if spent";
    EXPECT_EQ(stockOf(145).propSum, 3) << "the stock is spent when the ball is fired";

    launcher.exchangeBullet();
    EXPECT_EQ(launcher._currentBullet->_type, BubbleType::RainbowBubble) << "no swap while a prop is loaded";
}

TEST_F(LauncherPropsTest, ARainbowTappedTwiceIsTakenBackAndTheBulletsReturnAfterTheLoadTime) {
    putColors({kRed, kBlue});
    start(10);
    const platform::RefPtr<Bullet> loaded = launcher._currentBullet;
    const int nextColor = launcher._nextBullet->_color;

    tapProp(145);
    ASSERT_EQ(moves(), 11);
    // The second tap on the same prop takes it back: the moves go from 11 to 10 and the shown
    // count from 2 to 3.
    tapProp(145);
    EXPECT_EQ(moves(), 10);
    EXPECT_THAT(refreshes, ElementsAre(std::pair{145, 2}, std::pair{145, 3})) << "the count comes back";
    EXPECT_FALSE(launcher._currentBullet);
    // The launcher is empty and the old bullets are on their way back. One swap is tried at once
    // and another five frames later; either could mix up the order if it were accepted.
    launcher.exchangeBullet();
    frames(5);
    launcher.exchangeBullet();  // refused during the 0.25 s
    loadTime();
    // The loaded bullet returns as the same object, while the one that was set aside is compared
    // by colour and type.
    EXPECT_EQ(launcher._currentBullet, loaded);
    ASSERT_TRUE(launcher._nextBullet);
    EXPECT_EQ(launcher._nextBullet->_color, nextColor) << "the set-aside bullet is back";
    EXPECT_EQ(launcher._nextBullet->_type, BubbleType::NormalBubble);
    EXPECT_EQ(stockOf(145).propSum, 3);
    EXPECT_TRUE(launcher._ready);
    EXPECT_FALSE(launcher._revertDaoJu);
}

TEST_F(LauncherPropsTest, AFireBallReplacesALoadedRainbowWithoutChangingTheMoves) {
    struct Case {
        const char* name;
        int fireFree;
        int fireShown;
    };
    const std::vector<Case> cases = {{"owned fire balls: shown one lower", 0, 1},
                                     {"a free use: the count is not lowered", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The battle of the round before must be ended before start builds a new one with the same
        // launcher.
        launcher.clear();
        refreshes.clear();
        stockOf(146).freeNum = c.fireFree;
        putColors({kRed, kBlue});
        start(10);
        tapProp(145);
        const platform::RefPtr<Bullet> rainbow = launcher._currentBullet;
        tapProp(146);
        // The rainbow raised the moves from 10 to 11, and the fire ball takes over that extra move
        // instead of adding another.
        EXPECT_EQ(moves(), 11);
        EXPECT_EQ(launcher._currentBullet->_type, BubbleType::FireBubble);
        EXPECT_EQ(rainbow->_view->getParent(), nullptr) << "the rainbow is gone";
        // The bar first shows the rainbow as spent, then gives it back, and then shows the fire
        // ball: 2 - 1 = 1 from the stock, or still 2 when a free use pays for it.
        EXPECT_THAT(refreshes,
                    ElementsAre(std::pair{145, 2}, std::pair{145, 3}, std::pair{146, c.fireShown}));
    }
}

TEST_F(LauncherPropsTest, AFreeRewardRainbowCannotBeTakenBackReplacedOrCoveredByTheWand) {
    putColors({kRed, kBlue});
    start(10);
    // Both the free mode and the free use are set before the tap, whose isPropTech field marks the
    // ball as a reward.
    g.gameData->setFree(true);
    g.gameData->addFreeProp(145, 1);
    tapProp(145, Value::record({{"isPropTech", true}}));
    ASSERT_EQ(launcher._currentBullet->_type, BubbleType::RainbowBubble);
    const platform::RefPtr<Bullet> rainbow = launcher._currentBullet;
    // Three attempts to get rid of the reward: taking it back, replacing it with a fire ball and
    // opening the wand. A success would lose the free use or pay for it from the stock.
    tapProp(145);
    tapProp(146);
    tapProp(147);
    EXPECT_EQ(launcher._currentBullet, rainbow);
    EXPECT_EQ(moves(), 11);
    EXPECT_TRUE(launcher._enableShoot) << "the wand did not open";

    launcher.fire(M_PI / 2);
    EXPECT_FALSE(g.gameData->isFreeProp(145)) << "the free use is spent";
    EXPECT_EQ(stockOf(145).propSum, 3) << "not the stock";
}

TEST_F(LauncherPropsTest, AFiredRainbowSpendsOneFromTheStockAndTheDisplacedBulletsComeBackInOrder) {
    putColors({kRed, kBlue});
    start(10);
    const platform::RefPtr<Bullet> loaded = launcher._currentBullet;
    const int nextColor = launcher._nextBullet->_color;
    tapProp(145);
    // The shot is the point where the stock goes from 3 to 2 and the use is counted.
    launcher.fire(M_PI / 2);
    EXPECT_EQ(stockOf(145).propSum, 2);
    EXPECT_EQ(stockOf(145).useCount, 1);
    loadTime();
    EXPECT_EQ(launcher._currentBullet, loaded);
    EXPECT_EQ(launcher._nextBullet->_color, nextColor);
    // The tap added one move and the shot spent one: 10 + 1 - 1 = 10, so using a prop costs no
    // move.
    EXPECT_EQ(moves(), 10);
}

TEST_F(LauncherPropsTest, StartPropsMarkTheFiguresAndALavaBallCanBeSwapped) {
    putColors({kRed, kBlue});
    // The chosen props must be in place before start, because they are applied together with the
    // first bullets.
    g.gameData->setIsUsedProp(true);
    g.gameData->setPropList({148, 164, 161});
    start(10);
    EXPECT_EQ(launcher._currentBullet->_type, BubbleType::LavaBubble);
    EXPECT_FALSE(launcher._isUsingProp) << "the lava ball swaps like a normal bullet";
    EXPECT_EQ(moves(), 11);
    EXPECT_DOUBLE_EQ(g.gameData->_timesForScore, 1.25);
    EXPECT_EQ(g.gameData->getLastingProp(161), 1);
    // The flag and the list are emptied once applied, so the same props cannot count again in the
    // next battle.
    EXPECT_FALSE(g.gameData->getIsUsedProp());
    EXPECT_THAT(g.gameData->getPropList(), IsEmpty());
    launcher.exchangeBullet();
    loadTime();
    EXPECT_EQ(launcher._nextBullet->_type, BubbleType::LavaBubble);
}

// ---- Win volley ----

TEST_F(LauncherPropsTest, TheWinVolleyThrowsTheTwoHeldBulletsAtOnceThenOneEveryFifthOfASecond) {
    struct Case {
        int moves;
        // Bullets thrown at once, then after each further 0.2 s.
        std::vector<int> thrown;
    };
    // With 5 moves, the loaded and the next bullet go at once and the other three follow one by
    // one: 2, 3, 4, 5. The last 5 checks that nothing more is thrown.
    const std::vector<Case> cases = {{0, {0, 0}}, {1, {1, 1}}, {5, {2, 3, 4, 5, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        launcher.clear();
        sounds.clear();
        putColors({kRed, kBlue});
        // A start with 0 moves would make no bullets, so that case starts with 1 and fires it.
        start(std::max(c.moves, 1));
        if (c.moves == 0) {
            launcher.fire(M_PI / 2);
            loadTime();
            // The fired ball is taken out of play, so that the drops counted below come from the
            // volley alone.
            launcher.removeAllRunningBullet();
        }
        ASSERT_EQ(moves(), c.moves);
        int dropped = 0;
        const std::string handle = g.eventCenter->addEventListener(g_name_event_scene_drop_bubble,
                                                                   [&dropped](const Value&) { ++dropped; });
        launcher.disableShoot();
        launcher.passEffect();
        EXPECT_EQ(launcher._winLeftBullet, c.moves);
        EXPECT_EQ(dropped, c.thrown[0]);
        for (std::size_t i = 1; i < c.thrown.size(); ++i) {
            // 18 frames are 0.3 s and 12 are 0.2 s, so the checks fall at 0.3, 0.5 and 0.7 s, well
            // away from the throws at 0.2, 0.4 and 0.6 s.
            battleFrames(i == 1 ? 18 : 12);  // halfway between the throws
            EXPECT_EQ(dropped, c.thrown[i]) << "after " << i << " × 0.2 s";
        }
        EXPECT_EQ(moves(), 0);
        EXPECT_EQ(countSounds(g_name_music_affair_ball_5left), 0) << "no low-moves warning in the volley";
        // The listener writes to a variable of this round, so it must be gone before the round
        // ends.
        g.eventCenter->removeEventListener(handle);
    }
}

TEST_F(LauncherPropsTest, PausingDuringTheVolleyDelaysTheNextThrow) {
    putColors({kRed, kBlue});
    start(4);
    int dropped = 0;
    const std::string handle = g.eventCenter->addEventListener(g_name_event_scene_drop_bubble,
                                                               [&dropped](const Value&) { ++dropped; });
    launcher.passEffect();
    ASSERT_EQ(dropped, 2);
    // Six frames are 0.1 s, half of the way to the next throw.
    battleFrames(6);
    battleFrames(30, true);  // half a second paused
    EXPECT_EQ(dropped, 2);
    // 6 + 5 = 11 frames of play are 0.183 s, still too early. Two more make 13 frames, 0.217 s,
    // and the third ball goes.
    battleFrames(5);
    EXPECT_EQ(dropped, 2) << "the paused time does not count towards the throw";
    battleFrames(2);
    EXPECT_EQ(dropped, 3) << "thrown once 0.2 s of play have passed";
    g.eventCenter->removeEventListener(handle);
}

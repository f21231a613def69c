// The animals to save, the ghost and the boss in a headless battle: an animal falls whole and counts once,
// its kind barks once per shot, the ghost's mood follows each shot, and a boss is struck, changes colour
// once per shot and is defeated once.
#include "config/GameNumbers.h"
#include "world/system/game/trigger/AnimalTriggers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/Sprite.h"
#include "tests/unit/world/system/game/trigger/SpecialShotFixture.h"
#include "world/system/game/bubble/Animals.h"
#include "world/system/game/bubble/Ghost.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/judge/JudgeManager.h"
#include "world/system/game/trigger/BoardChangeTriggers.h"

using namespace special;

namespace {

// Row 1 of every board here: a red pair at the left, a gap at (1, 3), the rest of other colours, so that
// a red shot into the gap bursts three.
std::vector<SpecialCell> topRow() {
    return {{1, 1, kRed},    {1, 2, kRed},   {1, 4, kGreen}, {1, 5, kYellow},  {1, 6, kBlue},
            {1, 7, kYellow}, {1, 8, kGreen}, {1, 9, kBlue},  {1, 10, kPurple}, {1, 11, kGreen}};
}

// Takes the first list by value and returns it extended, so calls can be nested, as in
// with(with(topRow(), kOwlFamily), ...). Cells keep their order, and a cell given in both lists is
// not merged.
std::vector<SpecialCell> with(std::vector<SpecialCell> cells, const std::vector<SpecialCell>& more) {
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

// A frog at (3, 8) on two bubbles of row 2, with its air bubbles at (4, 7) and (4, 8).
const std::vector<SpecialCell> kFrogFamily = {
    {2, 7, kGreen}, {2, 8, kYellow}, {3, 8, kFrog}, {4, 7, kAir}, {4, 8, kAir}};
// A second frog at (3, 10) with its air bubbles at (4, 9) and (4, 10).
const std::vector<SpecialCell> kSecondFrog = {
    {2, 9, kGreen}, {2, 10, kYellow}, {3, 10, kFrog}, {4, 9, kAir}, {4, 10, kAir}};
// An owl at (3, 5) in its six air bubbles; the upper two hang from row 1.
const std::vector<SpecialCell> kOwlFamily = {{3, 5, kOwl}, {2, 4, kAir}, {2, 5, kAir}, {3, 6, kAir},
                                             {4, 5, kAir}, {4, 4, kAir}, {3, 4, kAir}};

// One board and one way of freeing its animals. An empty blasted list selects the red shot;
// otherwise the listed cells go to the blast together.
struct RescueCase {
    const char* name;
    std::vector<SpecialCell> cells;
    // The cells a blast eliminates; none: a red shot into (1, 3) bursts the red pair.
    std::vector<MapPos> blasted;
    // Counts animals, not bubbles: an owl that falls with its six air bubbles is 1.
    int saved;
    // Cells that must be empty afterwards. The list need not be complete: the two-frog case names
    // four of the six family cells.
    std::vector<MapPos> gone;
    // Barks of the small, middle and big animals.
    std::array<int, 3> barks;
};

// Adds nothing to the fixture; it names the suite of the unparameterised tests for the animals and
// the ghost.
class AnimalTriggersTest : public SpecialShotFixture {};

class RescueTest : public SpecialShotFixture, public ::testing::WithParamInterface<RescueCase> {};

// Frees the animals by a real shot or by a blast, then compares the rescue count, the stage
// progress, the emptied cells and the barks with the case.
TEST_P(RescueTest, AnAnimalFallsWholeAndCountsOnce) {
    const RescueCase& c = GetParam();
    start(c.cells, 3, kSaveStage);
    if (c.blasted.empty()) {
        shoot(kRed, 1, 3, at(1, 2));
    } else {
        // The bubbles are looked up before the blast, while their cells are still filled, and
        // passed as one list. That puts two cells of one family into the same pass, where an owl
        // could otherwise be counted twice.
        BubbleList listed;
        for (const MapPos& cell : c.blasted) {
            listed.push_back(at(cell.row, cell.col));
        }
        blast(listed);
        settle();
    }
    // The fixture's own count and the stage figures must agree, so a rescue that is announced but
    // not added to the progress fails here.
    EXPECT_EQ(saved_, c.saved);
    EXPECT_EQ(figures_.getProgress(), c.saved);
    for (const MapPos& cell : c.gone) {
        EXPECT_FALSE(at(cell.row, cell.col))
            << "(" << cell.row << ", " << cell.col << ") still holds a bubble";
    }
    // All three kinds are compared, zeros included, so a bark of the wrong kind fails as well as a
    // missing or repeated one.
    EXPECT_EQ(soundCount("g_name_music_mode_save_bark_small"), c.barks[0]);
    EXPECT_EQ(soundCount("g_name_music_mode_save_bark_normal"), c.barks[1]);
    EXPECT_EQ(soundCount("g_name_music_mode_save_bark_big"), c.barks[2]);
    EXPECT_TRUE(at(1, 11)) << "the top row stays";
}

// In an odd row r, cell (r, c) touches columns c - 1 and c of the rows above and below; in an even
// row, c and c + 1. So the mouse at (2, 1) hangs from (1, 1) and (1, 2) alone. The red shot into
// (1, 3) bursts exactly those two with itself, and the mouse falls without being hit.
INSTANTIATE_TEST_SUITE_P(
    Rescues, RescueTest,
    ::testing::ValuesIn(std::vector<RescueCase>{
        {"MouseLeftHangingByTheBurst", with(topRow(), {{2, 1, kMouse}}), {}, 1, {{2, 1}}, {1, 0, 0}},
        {"EliminatedFrogTakesBothAirBubbles",
         with(topRow(), kFrogFamily),
         {{3, 8}},
         1,
         {{3, 8}, {4, 7}, {4, 8}},
         {0, 1, 0}},
        {"EliminatedAirBubbleDropsItsFrogWhole",
         with(topRow(), kFrogFamily),
         {{4, 7}},
         1,
         {{3, 8}, {4, 7}, {4, 8}},
         {0, 1, 0}},
        {"OneAirBubbleOfAnOwlDropsAllSeven",
         with(topRow(), kOwlFamily),
         {{4, 4}},
         1,
         {{3, 5}, {2, 4}, {2, 5}, {3, 6}, {4, 5}, {4, 4}, {3, 4}},
         {0, 0, 1}},
        {"TwoAirBubblesOfOneOwlSaveItOnce",
         with(topRow(), kOwlFamily),
         {{4, 4}, {3, 6}},
         1,
         {{3, 5}, {2, 4}, {2, 5}, {3, 6}, {4, 5}, {4, 4}, {3, 4}},
         {0, 0, 1}},
        {"TwoMiceAndAnOwlBarkOnceEachKind",
         with(with(topRow(), kOwlFamily), {{2, 1, kMouse}, {2, 2, kMouse}}),
         {{2, 1}, {2, 2}, {3, 5}},
         3,
         {{2, 1}, {2, 2}, {3, 5}, {4, 4}},
         {1, 0, 1}},
        {"TwoFrogsInOnePassBarkOnce",
         with(with(topRow(), kFrogFamily), kSecondFrog),
         {{3, 8}, {4, 10}},
         2,
         {{3, 8}, {4, 7}, {3, 10}, {4, 9}},
         {0, 1, 0}},
    }),
    [](const ::testing::TestParamInfo<RescueCase>& param) { return std::string(param.param.name); });

// The parameter says whether the shot is closed between the two rescues.
class BarkTest : public SpecialShotFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(BarkTest, AKindBarksAgainOnlyOnceTheShotHasClosed) {
    const bool closed = GetParam();
    // The two mice hang far apart, at the columns 1 and 9, so the first blast leaves the second
    // mouse on the board.
    start(with(topRow(), {{2, 1, kMouse}, {2, 9, kMouse}}), 3, kSaveStage);
    blast({at(2, 1)});
    if (closed) {
        // Clearing the trigger manager is what ends the shot here. The record of kinds that have
        // barked must go with it, or the second mouse would stay silent.
        driver_->triggerManager().clear();
    }
    blast({at(2, 9)});
    // Both mice count whether or not the shot was closed; only the bark is limited to one per kind
    // and shot.
    EXPECT_EQ(saved_, 2);
    EXPECT_EQ(soundCount("g_name_music_mode_save_bark_small"), closed ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(CloseBetween, BarkTest, ::testing::Bool());

class SaveJudgeTest : public SpecialShotFixture,
                      public ::testing::WithParamInterface<std::pair<int, bool>> {};

// Stage 10 is won at 3 rescues.
TEST_P(SaveJudgeTest, TheStageIsWonOnceTheRescuesReachTheTarget) {
    // The progress before the shot, and whether the one rescue of this shot wins the stage.
    const auto [before, won] = GetParam();
    start(with(topRow(), {{2, 1, kMouse}}), 3, kSaveStage);
    figures_.setProgress(before);
    // The red burst takes away (1, 1) and (1, 2), which hold the mouse at (2, 1), so this shot
    // saves exactly one animal.
    shoot(kRed, 1, 3, at(1, 2));
    EXPECT_EQ(figures_.getProgress(), before + 1);
    EXPECT_EQ(driver_->judgeManager().isWin(), won);
    // The driver keeps its own flag beside the judge's answer; after the shot both must say the
    // same.
    EXPECT_EQ(driver_->_isWin, won);
}

// With the target 3, the progress goes 0 to 1 and 1 to 2 without a win, and 2 to 3 with one. The
// step from 5 to 6 shows that passing the target wins too, not only meeting it.
INSTANTIATE_TEST_SUITE_P(ProgressBefore, SaveJudgeTest,
                         ::testing::Values(std::pair{0, false}, std::pair{1, false}, std::pair{2, true},
                                           std::pair{5, true}));

// The rescue's stars: one per mouse, five for an owl, flying at once; the flights leave no star behind.
TEST_F(AnimalTriggersTest, EachSavedAnimalFliesItsStarsToTheGoalDisplay) {
    start(with(with(topRow(), kOwlFamily), {{2, 1, kMouse}, {2, 2, kMouse}}), 3, kSaveStage);
    // No settle follows this blast: the loop below steps the frames itself, so that it can watch
    // the stars in flight.
    blast({at(2, 1), at(2, 2), at(3, 5)});
    platform::Node* layer = scene_->getLayer(SceneLayerID.SCENE);
    ASSERT_NE(layer, nullptr);
    // Counts the stars on show at this moment. The effects are the layer's children at the
    // animals' effect depth, and the stars are the sprites directly below them. Other children of
    // the layer are skipped by their depth.
    const auto starsNow = [layer] {
        int stars = 0;
        for (const auto& effect : layer->getChildren()) {
            if (effect->getLocalZOrder() != Animal::kEffectZ) {
                continue;
            }
            for (const auto& child : effect->getChildren()) {
                stars += dynamic_cast<platform::Sprite*>(child.get()) != nullptr ? 1 : 0;
            }
        }
        return stars;
    };
    // The peak over 240 single frames is kept, because the stars come and go within that time.
    // Reaching 7, from 1 + 1 + 5, needs all three animals' stars in the same frame; flights one
    // after another would peak at 5.
    int most = 0;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        most = std::max(most, starsNow());
    }
    EXPECT_EQ(most, 1 + 1 + 5);
    // After the last frame no star may remain, so the effects must have removed their sprites
    // within the 240 frames.
    EXPECT_EQ(starsNow(), 0);
}

// ---- Ghost ----

TEST_F(AnimalTriggersTest, TheGhostShowsItsMoodAndPoseAtTheEndOfEachShot) {
    struct Case {
        int progress;
        int eliminated;
        const char* movement;
        Ghost::GhostState pose;
    };
    // An eliminate count of 0 gives the JuSang movement and a count above 0 the GaoXing one. The
    // progress picks the number and the pose: 3 is still 01 and NORMAL, 4 is already 02 and
    // IKUIKU. The last case returns to 0, so the pose must also change back.
    const std::vector<Case> cases = {
        {3, 0, "02_XiaoYouLingJuSang01_Animation", Ghost::GhostState::NORMAL},
        {4, 2, "02_XiaoYouLingGaoXing02_Animation", Ghost::GhostState::IKUIKU},
        {6, 0, "02_XiaoYouLingJuSang02_Animation", Ghost::GhostState::IKUIKU},
        {0, 3, "02_XiaoYouLingGaoXing01_Animation", Ghost::GhostState::NORMAL},
    };
    start(with(topRow(), {{3, 6, kGhost}}));
    auto* ghost = dynamic_cast<Ghost*>(at(3, 6).get());
    // The cast yields null if the cell holds another kind of bubble; the assertion stops the test
    // before the pointer is used.
    ASSERT_NE(ghost, nullptr);
    // The ghost already plays this movement before a trigger has run.
    EXPECT_EQ(ghost->_ghostAni->getAnimation()->getCurrentMovementID(), "02_XiaoYouLingJuSang01_Animation");
    // The cases run in order on one ghost, so each starts from the mood and pose that the case
    // before it left.
    for (const Case& c : cases) {
        // Both figures must be in place before the trigger runs, since the mood and the pose are
        // chosen from them.
        figures_.setProgress(c.progress);
        figures_.setEliminateCount(c.eliminated);
        EXPECT_EQ(driver_->triggerManager().trigger(at(3, 6)), TriggerType::NONE);
        EXPECT_EQ(ghost->_ghostAni->getAnimation()->getCurrentMovementID(), c.movement)
            << "progress " << c.progress << ", eliminated " << c.eliminated;
        EXPECT_EQ(ghost->_ghostState, c.pose);
    }
}

TEST_F(AnimalTriggersTest, TheGhostsLastHitMarkThenItsFlightEachCallBackWhenTheyHavePlayed) {
    start(with(topRow(), {{3, 6, kGhost}}));
    auto* ghost = dynamic_cast<Ghost*>(at(3, 6).get());
    ASSERT_NE(ghost, nullptr);
    std::vector<std::string> done;
    // The flight is started from inside the mark's callback, so "flight" can only be recorded
    // after "mark". The lambdas capture locals by reference and run while the frames below are
    // stepped, when those locals still exist.
    ghost->playFinalHitAnimate([&] {
        done.push_back("mark");
        ghost->playFinalAnimate([&] { done.push_back("flight"); });
    });
    EXPECT_EQ(ghost->_finalHitAnim->getAnimation()->getCurrentMovementID(), Ghost::kFinalHit);
    // Guards against a callback made at once by the call itself instead of at the end of the
    // animation.
    EXPECT_TRUE(done.empty()) << "nothing before the mark has played";
    frames(120);
    // Comparing the whole list checks the order and also that each callback came once; both
    // animations must end within the 120 frames.
    EXPECT_EQ(done, (std::vector<std::string>{"mark", "flight"}));
    EXPECT_EQ(ghost->_ghostAni->getAnimation()->getCurrentMovementID(), Ghost::kFlyAway);
}

class GhostShotTest : public SpecialShotFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(GhostShotTest, TheGhostIsPleasedByAShotThatBurstsAndDowncastByOneThatDoesNot) {
    const bool bursts = GetParam();
    // The ghost at (2, 6) hangs from (1, 6) and (1, 7), which the burst at the left does not
    // touch, so it is still there to show its mood.
    start(with(topRow(), {{2, 6, kGhost}}));
    // Progress 0 keeps both outcomes on the 01 movements, so only the mood differs.
    figures_.setProgress(0);
    if (bursts) {
        shoot(kRed, 1, 3, at(1, 2));
    } else {
        // The cell (2, 10) touches (1, 10) and (1, 11), purple and green, so a red shot there
        // finds no partner and bursts nothing.
        shoot(kRed, 2, 10, at(1, 10));
    }
    EXPECT_EQ(dynamic_cast<Ghost*>(at(2, 6).get())->_ghostAni->getAnimation()->getCurrentMovementID(),
              bursts ? "02_XiaoYouLingGaoXing01_Animation" : "02_XiaoYouLingJuSang01_Animation");
}

INSTANTIATE_TEST_SUITE_P(Bursts, GhostShotTest, ::testing::Bool());

// ---- Boss ----

// A boss at (3, 6) in its six fillers, a ring of purple bubbles below it, on a board of three colours.
std::vector<SpecialCell> bossBoard() {
    // The fillers (2, 5) and (2, 6) hold the family to row 1. The purple bubbles hang only from
    // the fillers (4, 5) and (4, 6), so they lose their support when the family goes.
    return with(topRow(), {{3, 6, kBoss},
                           {2, 5, kBossFill},
                           {2, 6, kBossFill},
                           {3, 7, kBossFill},
                           {4, 6, kBossFill},
                           {4, 5, kBossFill},
                           {3, 5, kBossFill},
                           {5, 5, kPurple},
                           {5, 6, kPurple},
                           {5, 7, kPurple}});
}

class BossTest : public SpecialShotFixture {
  protected:
    // The defeat scene's set-up: the colour cycle, and blasts pass over the sleeping boss.
    Morgana& setUpBoss() {
        // The board's colours must be set before the cycle is built from them, and the cycle must
        // exist before a test wakes the boss. The boss itself comes from the board, so start has
        // to run before this method.
        map_._color_table = {1, 2, 3};
        Morgana::initColorTable(map_);
        auto* boss = dynamic_cast<Morgana*>(at(3, 6).get());
        boss->_clear = 0;
        // The fillers are bubbles of their own with their own clear value, so the boss's value
        // alone would not keep a blast off them.
        for (const auto& son : boss->_sons) {
            son->_clear = 0;
        }
        // Counts the calls for the next boss; the tests read a count of 1 as one defeat and 0 as
        // none.
        events_->addEventListener(g_name_event_controller_createNextMorgana,
                                  [this](const platform::Value&) { ++nextBoss_; });
        return *boss;
    }
    std::vector<MapPos> fillers() const { return {{2, 5}, {2, 6}, {3, 7}, {4, 6}, {4, 5}, {3, 5}}; }
    int nextBoss_ = 0;
};

// One strike at the boss. The blasted cells are used only when the shot is empty, and the colour
// steps are compared only for an awake boss that survives.
struct StrikeCase {
    const char* name;
    bool awake;
    // "own", "other" or "" (no shot); the shot lands at (4, 4), next to the fillers (3, 5) and (4, 5).
    std::string shot;
    std::vector<MapPos> blasted;
    bool defeated;
    int colourSteps;
};

class StrikeTest : public BossTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeTest, ABossIsStruckChangesColourOncePerShotAndIsDefeatedOnce) {
    const StrikeCase& c = GetParam();
    start(bossBoard(), 4, kDefeatStage);
    Morgana& boss = setUpBoss();
    if (c.awake) {
        boss.wake();
        EXPECT_FALSE(boss._issleep);
        // The colour position counts from 1 while the cycle is indexed from 0, so position 1 reads
        // element 0.
        EXPECT_EQ(boss._color, (*boss._colorCycle)[static_cast<std::size_t>(boss._colorPos - 1)]);
    }
    // Taken before the strike, as the expected position is worked out from it.
    const int startPos = boss._colorPos;
    if (!c.shot.empty()) {
        // A sleeping boss has no colour to match or miss, so colour 1 simply stands in.
        int colour = 1;
        if (c.awake) {
            // The other colour is the next of 1 to 3, with wrap: 1 gives 2, 2 gives 3 and 3 gives
            // 1, never the boss's own.
            colour = c.shot == "own" ? boss._color : boss._color % 3 + 1;
        }
        shoot(100 + colour, 4, 4, at(4, 5));
    } else {
        BubbleList listed;
        for (const MapPos& cell : c.blasted) {
            listed.push_back(at(cell.row, cell.col));
        }
        blast(listed);
        settle();
    }
    EXPECT_EQ(nextBoss_, c.defeated ? 1 : 0);
    EXPECT_EQ(!at(3, 6), c.defeated);
    // The hit sound belongs to a defeat by a shot. A blast that defeats the boss and a shot of the
    // wrong colour both leave the count at 0.
    EXPECT_EQ(soundCount("g_name_music_mode_boss_hit"), c.defeated && !c.shot.empty() ? 1 : 0)
        << "a defeat by a shot next to two fillers strikes once";
    // The boss may be gone from the board here, so this branch looks only at cells and does not
    // read through the boss reference.
    if (c.defeated) {
        for (const MapPos& cell : fillers()) {
            EXPECT_FALSE(at(cell.row, cell.col));
        }
        for (const MapPos& cell : std::vector<MapPos>{{5, 5}, {5, 6}, {5, 7}}) {
            EXPECT_FALSE(at(cell.row, cell.col)) << "the ring around the boss falls";
        }
        if (!c.shot.empty()) {
            EXPECT_FALSE(at(4, 4)) << "the defeating shot goes with the boss";
        }
    } else if (c.awake) {
        // The subtraction and addition of 1 turn the 1-based position into a remainder and back.
        // From position 3 one step gives (3 - 1 + 1) % 3 + 1 = 1, and from position 1 it gives 2.
        EXPECT_EQ(boss._colorPos, (startPos - 1 + c.colourSteps) % 3 + 1);
        EXPECT_EQ(boss._color, (*boss._colorCycle)[static_cast<std::size_t>(boss._colorPos - 1)]);
    } else {
        EXPECT_EQ(boss._color, Morgana::kRandomColor);
        EXPECT_TRUE(boss._issleep);
    }
    EXPECT_TRUE(at(1, 11));
}

// The shot at (4, 4) touches two fillers, and one blast lists two; in both cases the boss must
// react once. The last case shows that a blast on a filler passes over a sleeping boss, as the
// fillers' clear value is 0.
INSTANTIATE_TEST_SUITE_P(Strikes, StrikeTest,
                         ::testing::ValuesIn(std::vector<StrikeCase>{
                             {"SleepingBossIgnoresAShot", false, "other", {}, false, 0},
                             {"WrongColourNextToTwoFillersChangesTheColourOnce", true, "other", {}, false, 1},
                             {"OwnColourDefeatsTheBoss", true, "own", {}, true, 0},
                             {"BlastOnTwoFillersDefeatsTheBossOnce", true, "", {{2, 5}, {4, 6}}, true, 0},
                             {"BlastOnASleepingBosssFillerLeavesTheBoss", false, "", {{2, 5}}, false, 0},
                         }),
                         [](const ::testing::TestParamInfo<StrikeCase>& param) {
                             return std::string(param.param.name);
                         });

class DefeatJudgeTest : public BossTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

// Stage 15 is won at 3 defeated bosses; the defeat scene counts each one.
TEST_P(DefeatJudgeTest, TheStageIsWonWhenTheDefeatsReachTheTarget) {
    const auto [before, won] = GetParam();
    start(bossBoard(), 4, kDefeatStage);
    Morgana& boss = setUpBoss();
    // A second listener on the same event, beside the counting one from the set-up. It plays the
    // scene's part by adding the defeat to the progress, without which the judge would see no
    // change.
    events_->addEventListener(g_name_event_controller_createNextMorgana,
                              [this](const platform::Value&) { figures_.chgProgress(1); });
    // The boss must be awake before the shot is made, because the shot takes its colour from the
    // boss.
    boss.wake();
    figures_.setProgress(before);
    shoot(100 + boss._color, 4, 4, at(4, 5));
    EXPECT_EQ(figures_.getProgress(), before + 1);
    EXPECT_EQ(driver_->judgeManager().isWin(), won);
}

INSTANTIATE_TEST_SUITE_P(ProgressBefore, DefeatJudgeTest,
                         ::testing::Values(std::pair{0, false}, std::pair{1, false}, std::pair{2, true}));

class BossEliminatedTest : public BossTest, public ::testing::WithParamInterface<bool> {};

// The fire ball eliminates the boss itself: an awake boss takes its fillers and its ring with it and lets
// the next boss wake; a sleeping one only goes with its fillers.
TEST_P(BossEliminatedTest, ABossEliminatedItselfTakesItsFillersAndOnlyAnAwakeOneWakesTheNext) {
    const bool awake = GetParam();
    start(bossBoard(), 4, kDefeatStage);
    Morgana& boss = setUpBoss();
    int eliminated = 0;
    // Counts only the announcements that carry the boss itself, compared by address; those for
    // fillers and ring bubbles add 0.
    events_->addEventListener(g_name_event_scene_eliminate_bubble, [&](const platform::Value& e) {
        eliminated += e.get("bubble").asHandle().get() == &boss ? 1 : 0;
    });
    if (awake) {
        boss.wake();
    }
    // This handle keeps the boss alive after its cell is emptied, so the address the listener
    // compares with stays that of the boss.
    const platform::RefPtr<Bubble> held = at(3, 6);
    blast({held});
    settle();
    EXPECT_FALSE(at(3, 6));
    for (const MapPos& cell : fillers()) {
        EXPECT_FALSE(at(cell.row, cell.col));
    }
    EXPECT_EQ(nextBoss_, awake ? 1 : 0);
    // The boss is announced once, even though its fillers go in the same pass and could each lead
    // back to it.
    EXPECT_EQ(eliminated, 1);
    // The cell (1, 6) touches the fillers (2, 5) and (2, 6), so it belongs to the ring. Being in
    // the top row does not hold it up when an awake boss goes.
    EXPECT_EQ(!at(1, 6), awake)
        << "the ring, the top row beside the fillers too, falls only around an awake boss";
}

INSTANTIATE_TEST_SUITE_P(Awake, BossEliminatedTest, ::testing::Bool());

TEST_F(BossTest, ASleepingBossHasNoColourUntilItsSceneWakesIt) {
    start(bossBoard(), 4, kDefeatStage);
    Morgana& boss = setUpBoss();
    EXPECT_EQ(boss._id, BubbleId::SleepingMorgana);
    EXPECT_EQ(boss._color, Morgana::kRandomColor);
    EXPECT_TRUE(boss._issleep);
    EXPECT_EQ(boss._colorPos, 0);
    boss.initColor();
    EXPECT_EQ(boss._color, Morgana::kRandomColor) << "colour 99 keeps the boss colourless";
    EXPECT_EQ(boss._colorPos, 0);
    // With a real colour in place the same call now finds a position in the cycle, so it is the
    // colour 99 that held it back before.
    boss._color = 1;
    boss.initColor();
    EXPECT_NE(boss._colorPos, 0);
    // The two clear values are separate: the one that blasts go by stays 0, while the real one is
    // kept at 1 for later.
    EXPECT_EQ(boss._clear, 0) << "the boss still looks asleep: blasts pass over it";
    EXPECT_EQ(boss._realClear, 1);
}

TEST_F(BossTest, TheColourCycleWrapsAndTheRealClearReachesTheFillers) {
    start(bossBoard(), 4, kDefeatStage);
    Morgana& boss = setUpBoss();
    boss.wake();
    const std::vector<int>& cycle = *boss._colorCycle;
    // The size is asserted first because the checks below index the cycle up to element 2.
    ASSERT_EQ(cycle.size(), 3u);
    // Compared as sets, so the cycle must hold each of the three colours once but may hold them in
    // a different order.
    EXPECT_EQ(std::set<int>(cycle.begin(), cycle.end()), (std::set<int>{1, 2, 3}));
    // The position is set by hand for each pair, so each step is tested alone; the pair 3 to 1 is
    // the wrap.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 1}}) {
        boss._colorPos = from;
        boss.changeColor(&map_);
        EXPECT_EQ(boss._colorPos, to);
        EXPECT_EQ(boss._color, cycle[static_cast<std::size_t>(to - 1)]);
        // The id follows the colour: colour 1 gives 139 and colour 3 gives 141.
        EXPECT_EQ(boss._id, 138 + boss._color) << "the row of the new colour";
    }
    for (const bool clear : {false, true}) {
        // A marker that differs from 0 and 1: a filler that shows 7 can only have got it from the
        // boss's real clear value.
        boss._realClear = 7;
        for (const auto& son : boss._sons) {
            son->_clear = 0;
        }
        boss.setRealClear(clear);
        for (const auto& son : boss._sons) {
            EXPECT_EQ(son->_clear, clear ? 7 : 0);
        }
    }
}

// The magic wand's selection of a colour takes the awake boss of that colour too: the boss stays in its cell
// and takes one step along its own colour cycle, whatever colour the wand draws for the plain bubbles.
TEST_F(BossTest, TheWandMovesABossInItsSelectionOneStepAlongItsOwnCycle) {
    start(bossBoard(), 4, kDefeatStage);
    Morgana& boss = setUpBoss();
    boss.wake();
    const std::vector<int>& cycle = *boss._colorCycle;
    // Four steps on a cycle of three pass the wrap whatever the starting position: from 1 the boss
    // goes to 2, 3, 1 and 2.
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        const int from = boss._colorPos;
        const int next = from % static_cast<int>(cycle.size()) + 1;
        // The selection is looked up anew in each step, so it holds the bubble that is in (5, 5)
        // now, not one from an earlier step.
        const BubbleList selection{at(3, 6), at(5, 5)};
        driver_->triggerManager().get<MagicTrigger>().trigger(&map_, selection, nullptr);
        // Compares addresses: the same object must still be in the cell, not a new boss of the
        // right colour.
        EXPECT_EQ(at(3, 6).get(), &boss) << "the boss is not replaced";
        EXPECT_EQ(boss._colorPos, next);
        EXPECT_EQ(boss._color, cycle[static_cast<std::size_t>(next - 1)]);
        EXPECT_EQ(boss._id, 138 + boss._color) << "the row of its new colour";
        EXPECT_EQ(at(5, 5)->_type, 1) << "the plain bubble stays plain";
    }
}

TEST_F(BossTest, TheRingAroundABossAtTheEdgeHoldsOnlyCellsThatExistEachOnce) {
    // A boss at (2, 1) against the left wall: five fillers, every other cell of rows 1 to 4 full.
    std::vector<SpecialCell> cells;
    const std::set<MapPos> family = {{2, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 1}, {3, 2}};
    for (int row = 1; row <= 4; ++row) {
        // Odd rows have 11 cells and even rows 10.
        for (int col = 1; col <= (row % 2 == 1 ? 11 : 10); ++col) {
            const bool boss = row == 2 && col == 1;
            const int id = boss ? kBoss : (family.count({row, col}) != 0 ? kBossFill : kPurple);
            cells.push_back({row, col, id});
        }
    }
    start(cells, 4, kDefeatStage);
    const BubbleList around = MorganaAroundLogic::getMorganaAround(*at(2, 1), map_);
    std::set<MapPos> seen;
    for (const auto& bubble : around) {
        const MapPos cell{bubble->_row, bubble->_col};
        // The insertion reports false for a cell already seen. Repeats are a real risk: (3, 3),
        // for one, touches both the filler (2, 2) and the filler (3, 2).
        EXPECT_TRUE(seen.insert(cell).second) << "(" << cell.row << ", " << cell.col << ") twice";
        EXPECT_EQ(family.count(cell), 0u);
    }
    // These are the cells next to the five fillers, without the family. The filler (3, 1) would
    // also reach to (4, 0), which lies off the board and must not appear.
    EXPECT_EQ(seen, (std::set<MapPos>{{1, 3}, {2, 3}, {3, 3}, {4, 1}, {4, 2}}));
}

}  // namespace

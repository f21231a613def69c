// The black hole and the vortex bomb through the turn driver on a small classic board: a hole swallows
// shots and bursts at the third, lets some shots land and bursts in place when it loses its hold; a bomb
// counts down once per shot and, 0.8 s after running out, turns its row into black holes.
#include "config/GameNumbers.h"
#include "world/system/game/trigger/VortexTriggers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resList.h"
#include "tests/unit/world/system/game/trigger/ShotBoardFixture.h"
#include "world/system/game/bubble/BlackHoleBubble.h"
#include "world/system/game/bubble/ChangeVortexBubble.h"

namespace {

// Every board here is laid from row strings, and the tests fire shots with shoot and read back
// cells, bubble counters, sound counts and battle figures. Apart from one test, rows 1 and 2 are
// full of stones, so the hole or bomb sits in row 3 and shots land in row 4. A bubble that has to
// be checked after it leaves the board is held in a RefPtr first, because its cell is empty by
// then. The row conversion needs game time, so the tests look once right after the shot and again
// after running frames.
constexpr int kRed = 101;
constexpr int kYellow = 102;
// Seconds from a bomb running out to its row conversion, with some frames to spare.
constexpr int kBlastFrames = 60;

const std::string kStones11 = "113 113 113 113 113 113 113 113 113 113 113";
const std::string kStones10 = "113 113 113 113 113 113 113 113 113 113";

using VortexTriggersTest = ShotBoardFixture;

// ---- Black hole ----

TEST_F(VortexTriggersTest, AHoleSwallowsTwoShotsChangingItsLookAndIsDestroyedByTheThird) {
    // Three empty cells put the hole in column 4 of row 3, right above the landing cell that the
    // shots use.
    start({kStones11, kStones10, ". . . 114"});
    // Held here because the third shot empties the cell, yet the counter is still read from the
    // bubble afterwards.
    const platform::RefPtr<Bubble> hole = at(3, 4);
    for (int shot = 1; shot <= 3; ++shot) {
        // The first pair is the cell the shot would land in, the second the bubble it touches.
        shoot(kYellow, 4, 4, 3, 4);
        EXPECT_FALSE(at(4, 4)) << "shot " << shot << " landed beside the hole";
        EXPECT_EQ(static_cast<BlackHoleBubble&>(*hole)._counter, shot);
        if (shot < 3) {
            EXPECT_EQ(at(3, 4), hole) << "shot " << shot;
        }
    }
    EXPECT_FALSE(at(3, 4)) << "the third shot destroys the hole";
    EXPECT_EQ(count(g_name_music_element_blackhole_absorb), 3);
    // The three swallowed shots are not part of this count, or it would be 4.
    EXPECT_EQ(figures().getTotalEliminateCount(), 1) << "the destroyed hole counts as one bubble";
    EXPECT_EQ(figures().getScore(), 0) << "and scores nothing";
}

// One shot at one hole. The hole is written as a board token: 114 alone is a plain hole, while a
// trailing f freezes it and a trailing v puts it in a vine.
struct LandingCase {
    const char* name;
    std::string hole;
    int bulletId;
    bool swallowed;
};

// GoogleTest finds this overload by argument lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const LandingCase& c, std::ostream* os) {
    *os << c.name;
}

class HoleLandingTest : public VortexTriggersTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(HoleLandingTest, TheHoleSwallowsOnlyTheShotsItCan) {
    const LandingCase& c = GetParam();
    start({kStones11, kStones10, ". . . " + c.hole});
    const platform::RefPtr<Bubble> hole = at(3, 4);
    shoot(c.bulletId, 4, 4, 3, 4);
    // Counter and sound must agree: a shot that is not swallowed leaves both at 0. The landing
    // cell is checked for the swallowed shots alone, since what the others leave there is not this
    // test's subject.
    EXPECT_EQ(static_cast<BlackHoleBubble&>(*hole)._counter, c.swallowed ? 1 : 0);
    EXPECT_EQ(count(g_name_music_element_blackhole_absorb), c.swallowed ? 1 : 0);
    if (c.swallowed) {
        EXPECT_FALSE(at(4, 4));
    }
}

// The case names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, HoleLandingTest,
                         ::testing::Values(LandingCase{"plain", "114", kYellow, true},
                                           LandingCase{"rainbow", "114", 145, true},
                                           LandingCase{"fireBall", "114", 146, false},
                                           LandingCase{"lavaBall", "114", 148, false},
                                           LandingCase{"frozenHole", "114f", kYellow, false},
                                           LandingCase{"vineHole", "114v", kYellow, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(VortexTriggersTest, AHoleThatLosesItsHoldBurstsWhereItIsInsteadOfFalling) {
    // The red shot lands beside four reds and clears them. They were all that row 2 hung from, so
    // the hole and the blue bubble lose their hold in the same shot.
    start({"r r r r . . . . . . .", "114 b"});
    const platform::RefPtr<Bubble> hole = at(2, 1);
    const platform::RefPtr<Bubble> blue = at(2, 2);
    shoot(kRed, 1, 5, 1, 4);
    EXPECT_FALSE(at(2, 1));
    EXPECT_FALSE(at(2, 2));
    // A physics body is the sign of falling. It tells the two ways of leaving apart, since both
    // cells are empty already.
    EXPECT_TRUE(blue->_physicsBody) << "a plain bubble falls";
    EXPECT_FALSE(hole->_physicsBody) << "the hole does not";
    // The burst needs time to play before the hole's view is taken off its parent.
    frames(90);
    EXPECT_FALSE(hole->_view->getParent()) << "the hole burst and its view left";
}

// ---- Vortex bomb ----

class VortexShots : public VortexTriggersTest {
  protected:
    // One harmless shot per count: plain bubbles of changing colours along row 4, none of them matching.
    void shots(int first, int last) {
        // Colour repeats after 5 shots and column after 10: shot 1 is id 101 in column 1, shot 7
        // is id 102 in column 7. Neighbours in row 4 therefore differ in colour. With last below
        // first nothing is fired.
        for (int shot = first; shot <= last; ++shot) {
            shoot(kRed + (shot - 1) % 5, 4, 1 + (shot - 1) % 10, 3, 1 + (shot - 1) % 10);
        }
    }
};

// In the cases used, the count is the id less 150: bomb 153 goes off at its third shot.
struct CountdownCase {
    int id;
    // The shot at which the bomb goes off.
    int shots;
};

class VortexCountdownTest : public VortexShots, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(VortexCountdownTest, TheBombGoesOffAtItsCountedShotAndItsRowTurnsIntoBlackHoles) {
    const CountdownCase& c = GetParam();
    start({kStones11, kStones10, "r y b g p r y b g p " + std::to_string(c.id)});
    const platform::RefPtr<Bubble> bomb = at(3, 11);
    // Stops one shot short of the count. For bomb 151 this is shots(1, 0), which fires nothing, so
    // the frames that follow show that time alone does not set a bomb off.
    shots(1, c.shots - 1);
    frames(kBlastFrames);
    ASSERT_EQ(at(3, 11), bomb) << "gone off too early";
    EXPECT_EQ(static_cast<ChangeVortexBubble&>(*bomb)._counter, 1);
    EXPECT_EQ(typeAt(3, 1), 1);
    shots(c.shots, c.shots);
    EXPECT_EQ(typeAt(3, 1), 1) << "the conversion waits for the blast";
    frames(kBlastFrames);
    EXPECT_FALSE(at(3, 11)) << "the bomb is eliminated";
    // Column 11 is left out because the bomb's own cell ends up empty, not as a hole.
    for (int col = 1; col <= 10; ++col) {
        EXPECT_EQ(typeAt(3, col), BubbleType::BlackHoleBubble) << "col " << col;
    }
    EXPECT_EQ(count(g_name_music_element_lineblast_function), 1);
    EXPECT_EQ(figures().getScore(), 0) << "neither the bomb nor what it replaced scores";
}

INSTANTIATE_TEST_SUITE_P(Cases, VortexCountdownTest,
                         ::testing::Values(CountdownCase{151, 1}, CountdownCase{153, 3},
                                           CountdownCase{158, 8}),
                         [](const auto& param) { return "id" + std::to_string(param.param.id); });

TEST_F(VortexShots, TheRowConversionKeepsWhatCannotBecomeAHoleAndCarriesVineAndCore) {
    // Bomb, plain, flying bat, mouse, gift chest, empty vine cell (clear value 0), older hole, frozen stone,
    // other bomb, vine plain, plain vine core.
    start({kStones11, kStones10, "151 r 118y 133 159 163 114 113f 158 bv g"});
    // Marks the older hole with a count of 2, so that the 0 read later proves a fresh hole took
    // its place.
    static_cast<BlackHoleBubble&>(*at(3, 7))._counter = 2;
    const platform::RefPtr<Bubble> olderHole = at(3, 7);
    const platform::RefPtr<Bubble> plain = at(3, 2);
    // The board string lays a plain green here, so the core is given by hand before the shot.
    at(3, 11)->turnToCore();
    shoot(kYellow, 4, 1, 3, 1);
    frames(kBlastFrames);
    // By column: the bomb's cell is empty (0), columns 3 to 6 keep their own types, and the rest
    // have become black holes (5), among them the older hole, the frozen stone and the other bomb.
    const std::vector<int> expected{0, 5, 8, 14, 35, 39, 5, 5, 5, 5, 5};
    for (int col = 1; col <= 11; ++col) {
        EXPECT_EQ(typeAt(3, col), expected[static_cast<std::size_t>(col - 1)]) << "col " << col;
    }
    EXPECT_TRUE(plain->_isvortexeliminate) << "the replaced bubble left quietly";
    ASSERT_NE(at(3, 7), olderHole);
    EXPECT_EQ(static_cast<BlackHoleBubble&>(*at(3, 7))._counter, 0) << "a new hole starts empty";
    // The ice is not handed to the new hole, whereas vine and core are.
    EXPECT_FALSE(at(3, 8)->_isfreeze);
    EXPECT_TRUE(at(3, 10)->_isvine);
    EXPECT_TRUE(at(3, 11)->_iscore);
    EXPECT_EQ(figures().getScore(), 0);
}

TEST_F(VortexShots, TwoBombsRunningOutTogetherPlayOneBlastAndConvertTheRowOnce) {
    start({kStones11, kStones10, "151 r y b g p r y b g 151"});
    shots(1, 1);
    frames(kBlastFrames);
    EXPECT_EQ(count(g_name_music_element_lineblast_function), 1);
    EXPECT_FALSE(at(3, 1));
    // Column 11 held the second bomb. It is now a hole and not an empty cell, so the first bomb's
    // conversion took it along and it ran none of its own.
    for (int col = 2; col <= 11; ++col) {
        EXPECT_EQ(typeAt(3, col), BubbleType::BlackHoleBubble) << "col " << col;
    }
}

TEST_F(VortexShots, ABombThatDoesNotCountStaysAsItIs) {
    start({kStones11, kStones10, "152f r y b g p r y b g 152v"});
    // Three shots are one more than the count of 2, so a bomb that counted would be gone by now.
    shots(1, 3);
    frames(kBlastFrames);
    EXPECT_EQ(typeAt(3, 1), 28);
    EXPECT_EQ(typeAt(3, 11), 28);
    EXPECT_EQ(static_cast<ChangeVortexBubble&>(*at(3, 11))._counter, 2) << "vine bomb";
    EXPECT_EQ(count(g_name_music_element_lineblast_function), 0);
}

TEST_F(VortexShots, ABombThatThawsIsNotCountedInThatShot) {
    start({kStones11, kStones10, "r y b g p r y b g p 152"});
    const platform::RefPtr<Bubble> bomb = at(3, 11);
    // Freezes and thaws the bomb just before the shot, which is then the shot of the thaw: the
    // counter stays at 2 and drops to 1 with the next one.
    bomb->initWithIce();
    bomb->breakIce();
    shots(1, 1);
    EXPECT_EQ(static_cast<ChangeVortexBubble&>(*bomb)._counter, 2) << "the thawing shot";
    shots(2, 2);
    EXPECT_EQ(static_cast<ChangeVortexBubble&>(*bomb)._counter, 1);
}

TEST_F(VortexShots, ABombRemovedOrABattleEndedBeforeTheConversionConvertsNothing) {
    for (const bool endBattle : {false, true}) {
        SCOPED_TRACE(endBattle ? "battle ended" : "bomb removed");
        // Set up afresh in each round, because the driver and the map are cleared at the end of
        // the round before.
        driver_->attachBoardHooks(map_);
        map_._total_col = 11;
        start({kStones11, kStones10, "151 r y b g p r y b g p"});
        const platform::RefPtr<Bubble> bomb = at(3, 1);
        const platform::RefPtr<Bubble> plain = at(3, 2);
        shots(1, 1);
        if (endBattle) {
            driver_->clear();
            map_.clear();
        } else {
            // Takes the bomb out after its count has run out but before the conversion is due. The
            // event carries the removal out at once, as the cell is empty without another frame.
            driver_->ruleServices().reportEliminate(nullptr, {bomb});
            events_->dispatchEvent(
                platform::Value::record({{"name", g_name_event_controller_do_eliminate_and_drop}}));
            EXPECT_FALSE(at(3, 1));
        }
        // Runs past the time of the conversion. The plain bubble is judged by its held reference,
        // since in the ended battle its cell no longer exists to be read.
        frames(kBlastFrames);
        EXPECT_FALSE(plain->_isvortexeliminate);
        if (!endBattle) {
            EXPECT_EQ(typeAt(3, 2), 1);
        }
        driver_->clear();
        map_.clear();
    }
}

}  // namespace

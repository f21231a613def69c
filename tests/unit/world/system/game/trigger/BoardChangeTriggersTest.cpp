// The board-changing triggers: fog turning into its plain bubble (the cloud sound once per shot), the
// colour change after each shot, the three-eyes bubble sowing three bubbles, and the magic wand.
#include "world/system/game/trigger/BoardChangeTriggers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resList.h"
#include "tests/unit/world/system/game/trigger/ShotBoardFixture.h"
#include "world/system/game/bubble/ColorChangeBubble.h"
#include "world/system/game/bubble/ThreeEyesBubble.h"

namespace {

constexpr int kRed = 101;
constexpr int kBlue = 103;

// Two strings are needed because odd rows have eleven cells and even rows ten.
const std::string kStones11 = "113 113 113 113 113 113 113 113 113 113 113";
const std::string kStones10 = "113 113 113 113 113 113 113 113 113 113";

class BoardChangeTriggersTest : public ShotBoardFixture {
  protected:
    int bubbleCount() const {
        int n = 0;
        // Goes one row past _total_row so that a bubble placed just below the board's last row is
        // counted too. Column 11 is also asked for in ten-cell rows, where at() has to give
        // nothing.
        for (int row = 1; row <= map_._total_row + 1; ++row) {
            for (int col = 1; col <= 11; ++col) {
                n += at(row, col) ? 1 : 0;
            }
        }
        return n;
    }
};

// ---- Fog ----

struct FogCase {
    const char* name;
    std::string row3;
    // The shot: bubble id and landing cell, and the cell it hit.
    int id;
    int row;
    int col;
    int hitRow;
    int hitCol;
    // Cells of row 3 expected to hold a plain bubble of the fog's colour after the shot.
    std::vector<std::pair<int, int>> revealed;
    // Columns of row 3 that must still hold type 2 after the shot.
    std::vector<int> stillFog;
    // Counts no fog: in the burst case it is 3, the two reds and the shot, although a fog lifts
    // beside them.
    int eliminated;
};

void PrintTo(const FogCase& c, std::ostream* os) {
    *os << c.name;
}

class FogTest : public BoardChangeTriggersTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogTest, FogBesideTheShotOrABurstBecomesItsPlainBubbleWithOneCloudSound) {
    const FogCase& c = GetParam();
    start({kStones11, kStones10, c.row3});
    std::vector<int> colours;
    for (const auto& [row, col] : c.revealed) {
        // Read before the shot, while the cell still holds the fog; afterwards the plain bubble
        // there must show the same colour.
        colours.push_back(at(row, col)->_color);
    }
    shoot(c.id, c.row, c.col, c.hitRow, c.hitCol);
    for (std::size_t i = 0; i < c.revealed.size(); ++i) {
        const auto [row, col] = c.revealed[i];
        // Stops the test on an empty cell, because the next two checks read through the bubble.
        ASSERT_TRUE(at(row, col)) << row << "," << col;
        EXPECT_EQ(at(row, col)->_type, 1) << row << "," << col;
        EXPECT_EQ(at(row, col)->_color, colours[i]) << row << "," << col;
    }
    for (const int col : c.stillFog) {
        EXPECT_EQ(typeAt(3, col), 2) << "col " << col;
    }
    // One sound however many fogs lift, and none when no fog does.
    EXPECT_EQ(count(g_name_music_element_cloud_function), c.revealed.empty() ? 0 : 1);
    EXPECT_EQ(figures().getTotalEliminateCount(), c.eliminated)
        << "a revealed fog is neither scored nor counted";
}

// In the first two cases the shot at (4, 4) touches both (3, 4) and (3, 5) from below, so one
// landing tests two fogs at a time.
INSTANTIATE_TEST_SUITE_P(
    Cases, FogTest,
    ::testing::Values(
        FogCase{"TwoFogsBesideTheShot",
                "113 113 113 107 108 113 113 113 113 113 113",
                kBlue,
                4,
                4,
                3,
                4,
                {{3, 4}, {3, 5}},
                {},
                0},
        FogCase{"AFrozenFogOrAFogInAVineStaysFog",
                "113 113 113 107f 108v 113 113 113 113 113 113",
                kBlue,
                4,
                4,
                3,
                4,
                {},
                {4, 5},
                0},
        // A red group of three bursts at (3, 8) to (3, 10); the fog beside the group lifts.
        FogCase{
            "AFogBesideABurst", "113 113 113 113 113 113 109 r r . 113", kRed, 3, 10, 3, 9, {{3, 7}}, {}, 3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BoardChangeTriggersTest, TheCloudSoundPlaysOncePerShotAndAgainInTheNext) {
    // The shot at (4, 2) touches the fogs in columns 2 and 3, the one at (4, 9) those in columns 9
    // and 10. Four fogs and two sounds show that the limit is per shot, not per fog or per board.
    start({kStones11, kStones10, "113 107 108 113 113 113 113 113 110 111 113"});
    shoot(kBlue, 4, 2, 3, 2);
    EXPECT_EQ(typeAt(3, 2), 1);
    EXPECT_EQ(typeAt(3, 3), 1);
    EXPECT_EQ(count(g_name_music_element_cloud_function), 1);
    shoot(kBlue, 4, 9, 3, 9);
    EXPECT_EQ(typeAt(3, 9), 1);
    EXPECT_EQ(typeAt(3, 10), 1);
    EXPECT_EQ(count(g_name_music_element_cloud_function), 2);
}

// ---- Colour change ----

TEST_F(BoardChangeTriggersTest,
       AColourChangeBubbleTakesAnotherStageColourAfterEveryShotButTheOneItsIceBroke) {
    map_._color_table = {1, 2, 3};
    map_._color_count = 3;
    start({kStones11, kStones10, "113 113 113 113 113 126 127f 113 113 113 113"});
    platform::RefPtr<Bubble> changing = at(3, 6);
    platform::RefPtr<Bubble> frozen = at(3, 7);
    // Shots into free cells of row 4, green and purple by turns: never a group, never a stage colour.
    const int cols[] = {1, 2, 3, 4, 8, 9, 10, 7};
    const int ids[] = {104, 105};
    int next = 0;
    const auto shootAside = [&] {
        const int col = cols[next];
        shoot(ids[next % 2], 4, col, 3, col);
        ++next;
    };
    for (int shot = 0; shot < 6; ++shot) {
        const int before = changing->_color;
        shootAside();
        // The bubble is recoloured in place: the same object must still be in the cell, not a
        // replacement.
        ASSERT_EQ(at(3, 6), changing);
        EXPECT_NE(changing->_color, before) << "shot " << shot;
        EXPECT_TRUE(changing->_color >= 1 && changing->_color <= 3) << changing->_color;
        // Colour 1 goes with id 126 and colour 3 with id 128, so the id must move together with
        // the colour.
        EXPECT_EQ(changing->_id, 125 + changing->_color) << "the table row follows the colour";
        EXPECT_EQ(frozen->_color, 2) << "a frozen one keeps its colour";
    }
    // All ice goes, so that none spreads back.
    for (int row = 1; row <= map_._total_row; ++row) {
        for (int col = 1; col <= 11; ++col) {
            if (platform::RefPtr<Bubble> bubble = at(row, col); bubble && bubble->_isfreeze) {
                bubble->breakIce();
            }
        }
    }
    // The first shot after the ice breaks leaves colour 2 alone and only the second changes it, so
    // both shots are needed to tell a skipped turn from a bubble that never changes.
    shootAside();
    EXPECT_EQ(frozen->_color, 2) << "the shot its ice broke in is skipped";
    shootAside();
    EXPECT_NE(frozen->_color, 2);
}

TEST_F(BoardChangeTriggersTest, AColourChangeBubbleOnAOneColourStageKeepsItsColour) {
    // With a single stage colour there is no different one to take, so the bubble must stay at
    // colour 1, the one id 126 starts with.
    map_._color_table = {1};
    map_._color_count = 1;
    start({kStones11, kStones10, "113 113 113 113 113 126 113 113 113 113 113"});
    shoot(kBlue, 4, 1, 3, 1);
    EXPECT_EQ(at(3, 6)->_color, 1);
}

// ---- Three eyes ----

TEST_F(BoardChangeTriggersTest, TheThirdEyeSowsThreePlainBubblesHangingOutsideRowOneAndAwayFromGhosts) {
    map_._color_table = {1, 2, 3};
    map_._color_count = 3;
    // Row 1 has free cells in columns 5 to 8 and the ghost at (3, 2) has free cells below it, so
    // there are places the sowing could wrongly choose.
    start({"113 113 113 113 . . . . 113 113 113", kStones10, "113 137 113 113 113 116 113 113 113 113 113"});
    auto* eyes = dynamic_cast<ThreeEyesBubble*>(at(3, 6).get());
    ASSERT_NE(eyes, nullptr);
    std::vector<int> eyeNumbers;
    int before = 0;
    for (int shot = 0; shot < 3; ++shot) {
        // Overwritten on each turn, so after the loop it holds the count from just before the
        // third shot, the one that sows.
        before = bubbleCount();
        // Red, yellow and blue land side by side at (4, 8) to (4, 10), so the shots do not form a
        // group among themselves.
        shoot(101 + shot, 4, 8 + shot, 3, 8 + shot);
        eyeNumbers.push_back(eyes->_eyeNumber);
    }
    // Each shot moves the eye number on by one; the third brings it back to 0 and sows.
    EXPECT_EQ(eyeNumbers, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(bubbleCount(), before + 1 + 3) << "the shot and three new bubbles";
    EXPECT_EQ(count(g_name_music_element_threeeyes_shengqiu), 1);
    for (int col = 5; col <= 8; ++col) {
        EXPECT_FALSE(at(1, col)) << "row 1 gets none";
    }
    // These are the six neighbours of (3, 2). Empty cells pass, and so do the stones already
    // there; only a plain bubble, type 1, would be a sown one.
    for (const auto& [row, col] :
         std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {3, 1}, {3, 3}, {4, 1}, {4, 2}}) {
        if (platform::RefPtr<Bubble> near = at(row, col)) {
            EXPECT_NE(near->_type, 1) << "nothing new beside the ghost at (3, 2): " << row << "," << col;
        }
    }
}

// ---- Magic wand ----

TEST_F(BoardChangeTriggersTest, TheWandTurnsItsSelectionIntoPlainBubblesOfOneOtherBoardColour) {
    start({"r r b b 107 107 113 113 113 113 113", kStones10});
    MagicTrigger& wand = driver_->triggerManager().get<MagicTrigger>();
    // Plain red: the only other colour on the board is blue.
    wand.trigger(&map_, {at(1, 1), at(1, 2)}, nullptr);
    EXPECT_EQ(at(1, 1)->_color, 3);
    EXPECT_EQ(at(1, 2)->_color, 3);
    EXPECT_EQ(at(1, 1)->_id, kBlue);
    // Fog: replaced by plain bubbles of one colour; with no plain one in the selection its own colour
    // (red) may come again.
    const platform::RefPtr<Bubble> fog = at(1, 5);
    wand.trigger(&map_, {at(1, 5), at(1, 6)}, nullptr);
    EXPECT_EQ(typeAt(1, 5), 1);
    EXPECT_EQ(typeAt(1, 6), 1);
    EXPECT_EQ(at(1, 5)->_color, at(1, 6)->_color);
    // Holding the old fog in a RefPtr keeps it alive, so its address cannot be reused and the
    // comparison really shows a new bubble.
    EXPECT_NE(at(1, 5), fog);
    EXPECT_EQ(figures().getTotalEliminateCount(), 0) << "replaced bubbles are not counted";
}

TEST_F(BoardChangeTriggersTest, TheWandOnAVineLeavesPlainBubblesOutsideAnyVine) {
    // Three different contents in a vine are selected: a plain red, an empty vine cell and a bomb.
    // All must end as type 1.
    start({"rv 163v 115v 113 113 113 113 113 113 113 113", kStones10});
    // Set by hand so that the check below proves the core mark goes along with the vine mark.
    at(1, 1)->_iscore = true;
    MagicTrigger& wand = driver_->triggerManager().get<MagicTrigger>();
    wand.trigger(&map_, {at(1, 1), at(1, 2), at(1, 3)}, nullptr);
    for (int col = 1; col <= 3; ++col) {
        ASSERT_TRUE(at(1, col)) << col;
        EXPECT_EQ(typeAt(1, col), 1) << col;
        EXPECT_FALSE(at(1, col)->_isvine) << col;
        EXPECT_FALSE(at(1, col)->_iscore) << col;
        // Compared with the first cell because the colour itself is not fixed; what matters is
        // that the whole selection shares one.
        EXPECT_EQ(at(1, col)->_color, at(1, 1)->_color) << col;
    }
}

}  // namespace

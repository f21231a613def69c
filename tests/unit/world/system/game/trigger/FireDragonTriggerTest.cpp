// The fire dragon through the turn driver on a small classic board: set off, it burns up to three bubbles
// outside row 1, hangs itself up again twice in new free cells and flies off after its third fire.
#include "config/GameNumbers.h"
#include "world/system/game/trigger/FireDragonTrigger.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/world/system/game/trigger/ShotBoardFixture.h"
#include "world/system/game/bubble/FireDragonBubble.h"

namespace {

// The sequence lasts 1.6 s up to the flight and the re-hang flight 0.5 s more.
constexpr int kSequenceFrames = 150;

using Cell = std::pair<int, int>;

const std::string kStones11 = "113 113 113 113 113 113 113 113 113 113 113";

class FireDragonTriggerTest : public ShotBoardFixture {
  protected:
    std::vector<platform::RefPtr<Bubble>> dragons() const {
        std::vector<platform::RefPtr<Bubble>> found;
        // Includes the row below _total_row, where a re-hung dragon may be. The result runs from
        // top to bottom and left to right.
        for (int row = 1; row <= map_._total_row + 1; ++row) {
            for (int col = 1; col <= 11; ++col) {
                if (typeAt(row, col) == BubbleType::FireGragonBubble) {
                    found.push_back(at(row, col));
                }
            }
        }
        return found;
    }
    // Goes straight to the trigger manager, so a test sets a dragon off without firing a shot and
    // can check the returned type.
    TriggerType setOff(const platform::RefPtr<Bubble>& dragon) {
        return driver_->triggerManager().trigger(dragon, nullptr);
    }
};

TEST_F(FireDragonTriggerTest, TheDragonRehangsTwiceThenFliesOffAfterItsThirdFire) {
    start({kStones11, "162 . . . . . . . . .", kStones11});
    platform::RefPtr<Bubble> dragon = at(2, 1);
    for (int fire = 1; fire <= 3; ++fire) {
        SCOPED_TRACE("fire " + std::to_string(fire));
        ASSERT_EQ(setOff(dragon), TriggerType::CHANGE_STATE);
        // The spent dragon keeps its old _row and _col, so they can still be used to look at the
        // cell it left.
        EXPECT_FALSE(at(dragon->_row, dragon->_col) == dragon) << "it leaves its cell at once";
        EXPECT_EQ(setOff(dragon), TriggerType::NONE) << "set off once";
        // 150 frames are 2.5 s at 60 a second, enough for the 2.1 s that the sequence and the
        // re-hang flight take together.
        frames(kSequenceFrames);
        const auto hung = dragons();
        if (fire < 3) {
            ASSERT_EQ(hung.size(), 1u) << "re-hung";
            EXPECT_NE(hung.front(), dragon) << "as a new dragon";
            EXPECT_GT(hung.front()->_row, 1);
            // The count of fires is carried over to the new dragon: 1 after the first fire and 2
            // after the second, which is how the third one knows to leave.
            EXPECT_EQ(static_cast<FireGragonBubble&>(*hung.front())._counter, fire);
            EXPECT_EQ(hung.front()->_ani->getOpacity(), fire == 2 ? 150 : 255)
                << "the second re-hang is faded";
            // The next round has to set off the new dragon, since the old one answers NONE from
            // now on.
            dragon = hung.front();
        } else {
            EXPECT_TRUE(hung.empty()) << "flown off";
        }
    }
}

struct BurnCase {
    const char* name;
    std::string row2;
    // Cells that must be empty after the fire, as row and column.
    std::vector<Cell> burned;
    // Cells that must still hold a bubble; those in row 1 show that its stones are no target even
    // when nothing else is there to burn.
    std::vector<Cell> spared;
    // Eliminated bubbles counted, the dragon included (a countdown bomb is not counted).
    int counted;
};

void PrintTo(const BurnCase& c, std::ostream* os) {
    *os << c.name;
}

class DragonBurnTest : public FireDragonTriggerTest, public ::testing::WithParamInterface<BurnCase> {};

TEST_P(DragonBurnTest, TheFlamesBurnTheQualifyingBubblesAndTheDragonCountsAsOneEliminated) {
    const BurnCase& c = GetParam();
    start({kStones11, c.row2});
    ASSERT_EQ(setOff(at(2, 1)), TriggerType::CHANGE_STATE);
    frames(kSequenceFrames);
    for (const auto& [row, col] : c.burned) {
        EXPECT_FALSE(at(row, col)) << row << "," << col;
    }
    for (const auto& [row, col] : c.spared) {
        EXPECT_TRUE(at(row, col)) << row << "," << col;
    }
    // With two plain bubbles burned the count is 2 + 1 = 3. In the mixed case only the frozen
    // stone adds to the dragon, giving 2, and with nothing to burn the dragon alone gives 1.
    EXPECT_EQ(figures().getTotalEliminateCount(), c.counted);
    EXPECT_EQ(dragons().size(), 1u) << "it re-hangs whatever it burned";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragonBurnTest,
    ::testing::Values(
        BurnCase{"twoEligible", "162 . . r . . . b . .", {{2, 4}, {2, 8}}, {{1, 1}, {1, 6}, {1, 11}}, 3},
        // A frozen stone, a bat in flight and a countdown bomb: the bat is passed over.
        BurnCase{"kinds", "162 . . 113f . . 120y . 151 .", {{2, 4}, {2, 9}}, {{2, 7}}, 2},
        BurnCase{"noneEligible", "162 . . . . . . . . .", {}, {{1, 1}, {1, 11}}, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FireDragonTriggerTest, AFrozenOrVineDragonIsNotSetOffByAShotButAnEliminatedVineDragonIs) {
    start({kStones11, "162f . . . 162v . . . . ."});
    // trigger() refuses both the frozen and the vine dragon, while eliminate() below accepts the
    // vine one, so the two entry points must not be treated as the same.
    EXPECT_EQ(setOff(at(2, 1)), TriggerType::NONE);
    EXPECT_EQ(setOff(at(2, 5)), TriggerType::NONE);
    // Kept in a RefPtr because the second eliminate() needs the same dragon after the first has
    // set it off.
    const platform::RefPtr<Bubble> vine = at(2, 5);
    EXPECT_EQ(driver_->triggerManager().eliminate(vine, nullptr), TriggerType::CHANGE_STATE);
    EXPECT_TRUE(vine->_hastrigger);
    EXPECT_EQ(driver_->triggerManager().eliminate(vine, nullptr), TriggerType::NONE);
}

TEST_F(FireDragonTriggerTest, AFlameThatReachesAnotherDragonSetsItOff) {
    start({kStones11, "162 . . . . . . . . 162"});
    const platform::RefPtr<Bubble> other = at(2, 10);
    // Only the other dragon qualifies outside row 1.
    ASSERT_EQ(setOff(at(2, 1)), TriggerType::CHANGE_STATE);
    // The first wait lets the flame reach the other dragon and start it; the second gives that
    // dragon time for its own sequence and re-hang.
    frames(kSequenceFrames);
    EXPECT_TRUE(other->_hastrigger);
    // Compares the object, so the check holds even if a newly hung dragon takes this cell.
    EXPECT_FALSE(at(2, 10) == other);
    frames(kSequenceFrames);
    EXPECT_EQ(dragons().size(), 2u) << "both re-hang";
}

}  // namespace

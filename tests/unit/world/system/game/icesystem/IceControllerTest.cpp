/*
 * Checks how ice is laid out and how it spreads on a small hand-built board. Each test places
 * bubbles in the map, lets initAllIce() freeze the listed cells, then calls oneTurnToIce() once
 * per simulated turn and counts the frozen bubbles. The controller's flags carry state from one
 * turn to the next, so the order of the calls matters.
 */
#include "world/system/game/icesystem/IceController.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Random.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/logic/MapData.h"

namespace {

constexpr int kRed = 101;
constexpr int kGhost = 137;

class IceControllerTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        random_.setSeed(3);
        map_.setRandom(random_);
        map_.hooks().createById = [](int id) { return BubbleFactory::createById(id); };
        // frozenCount() scans up to this column.
        map_._total_col = 11;
    }
    int frozenCount() const {
        int n = 0;
        for (int row = 1; row <= map_._total_row; ++row) {
            for (int col = 1; col <= map_._total_col; ++col) {
                platform::RefPtr<Bubble> bubble = map_.getDataAt(row, col);
                n += bubble && bubble->_isfreeze ? 1 : 0;
            }
        }
        return n;
    }

    platform::Random random_;
    MapData map_;
    IceController ice_;
};

TEST_F(IceControllerTest, LayoutIceFreezesItsCellsAndSwitchesSpreadingOn) {
    map_.createTestBubbleAt(1, 1, kRed);
    map_.createTestBubbleAt(1, 2, kRed);
    // Entries count rows and columns from 0 and the map from 1: {1001, 0, 0} freezes (1, 1), while
    // {1001, 4, 4} means the empty cell (5, 5).
    ice_.initAllIce(map_, {{1001, 0, 0}, {1001, 4, 4}});
    EXPECT_EQ(ice_._hasice, 1);
    EXPECT_TRUE(map_.getDataAt(1, 1)->_isfreeze);
    EXPECT_EQ(frozenCount(), 1) << "an entry over an empty cell is skipped";

    // An empty layout clears the flag but thaws nothing, so the count stays at 1.
    ice_.initAllIce(map_, {});
    EXPECT_EQ(ice_._hasice, 0);
    ice_.oneTurnToIce();
    EXPECT_EQ(frozenCount(), 1) << "a layout without ice never freezes anything";
}

TEST_F(IceControllerTest, OneTurnFreezesOneNeighbourUnlessIceWasTouched) {
    for (int col = 1; col <= 4; ++col) {
        map_.createTestBubbleAt(1, col, kRed);
    }
    ice_.initAllIce(map_, {{1001, 0, 0}});
    ice_._isadd = 0;
    ice_.oneTurnToIce();
    EXPECT_EQ(frozenCount(), 1);

    // Lava wins over _isadd: the turn only clears _uselava, and the next call spreads without
    // _isadd being set again.
    ice_._isadd = 1;
    ice_._uselava = 1;
    ice_.oneTurnToIce();
    EXPECT_EQ(frozenCount(), 1) << "the lava ball used up this turn";
    EXPECT_EQ(ice_._uselava, 0);

    ice_.oneTurnToIce();
    EXPECT_EQ(frozenCount(), 2);
    EXPECT_TRUE(map_.getDataAt(1, 2)->_isfreeze) << "the only neighbour of the frozen bubble";
}

TEST_F(IceControllerTest, NeitherGhostsNorBubblesAboveTheWindowTakePart) {
    map_.createTestBubbleAt(1, 1, kRed);
    map_.createTestBubbleAt(1, 2, kGhost);
    ice_.initAllIce(map_, {{1001, 0, 0}});
    ice_.oneTurnToIce();
    EXPECT_EQ(frozenCount(), 1) << "a ghost never freezes";

    map_.createTestBubbleAt(2, 1, kRed);
    // Moves row 1 out of the window. The red bubble at (2, 1) is there as a neighbour that could
    // freeze.
    map_._currentRow = 1;
    ice_.oneTurnToIce();
    EXPECT_EQ(frozenCount(), 1) << "frozen bubbles above the window spread nothing";
}

}  // namespace

// A push spread over the board from a cell.
#include "world/system/game/logic/ImpulseLogic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/system/game/logic/MapData.h"

namespace {

class ImpulseLogicTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        board.setRandom(random_);
        // A failed ASSERT in SetUp makes googletest skip the test body, so no test runs on a board
        // that did not load.
        ASSERT_TRUE(board.loadMapInfo(writeLayout("Empty", LayoutCells(11, 12))));
        // Binds the logic to the board. The logic is declared after the board and so is destroyed
        // before it.
        impulses.getInstance(board);
    }

    MapData board;
    ImpulseLogic impulses;
};

}  // namespace

TEST_F(ImpulseLogicTest, AWeakPushReachesOnlyTheSixNeighboursAlongTheirDirections) {
    // The push arrives at full strength, 1e6, on the six neighbours and goes no further: (4, 6),
    // two rows up, gets nothing.
    impulses.applyImpulseAt(6, 6, 1'000'000.0);
    board.getHelper().forEachNeighboor(6, 6, [&](int r, int c, int direction) {
        const platform::Vec2 got = impulses.getImpulseAt(r, c);
        const platform::Vec2 unit = HexagonMapHelper::directionScale[static_cast<std::size_t>(direction)];
        EXPECT_NEAR(got.x, unit.x * 1e6, 1);
        EXPECT_NEAR(got.y, unit.y * 1e6, 1);
    });
    EXPECT_EQ(impulses.getImpulseAt(4, 6), platform::Vec2{});
    EXPECT_EQ(impulses.getImpulseAt(6, 6), platform::Vec2{});
}

TEST_F(ImpulseLogicTest, TheDefaultPushSpreadsOneRingFurtherAndCancelsAtItsSource) {
    impulses.applyImpulseAt(6, 6);
    EXPECT_GT(impulses.getImpulseAt(4, 6).length(), 1e5) << "two steps away";
    EXPECT_EQ(impulses.getImpulseAt(3, 6), platform::Vec2{}) << "three steps away the push is spent";
    // Opposite pushes of about 1e7 cancel except for rounding. Floats of that size are a whole 1
    // apart, hence a bound of 10 instead of an exact zero.
    EXPECT_LT(impulses.getImpulseAt(6, 6).length(), 10.0f) << "the pushes back from all sides cancel";
    const platform::Vec2 right = impulses.getImpulseAt(6, 7);
    EXPECT_GT(right.x, 1e7 * 0.9);
}

TEST_F(ImpulseLogicTest, CellsOffTheBoardGatherNothingAndClearForgets) {
    impulses.applyImpulseAt(1, 1);
    // (0, 1) borders (1, 1) in the neighbour walk but lies above the board.
    EXPECT_EQ(impulses.getImpulseAt(0, 1), platform::Vec2{});
    EXPECT_GT(impulses.getImpulseAt(1, 2).length(), 0);
    impulses.clear();
    EXPECT_EQ(impulses.getImpulseAt(1, 2), platform::Vec2{});
    impulses.applyImpulseAt(1, 1);
    EXPECT_EQ(impulses.getImpulseAt(1, 2), platform::Vec2{})
        << "a cleared logic has no board until bound again";
}

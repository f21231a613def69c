// Ice in a headless battle: one new frozen bubble at the end of each shot that left the ice alone, none
// after a shot that melted ice by a burst beside it, dropped a frozen bubble or used the lava ball.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/world/system/game/trigger/SpecialShotFixture.h"

using namespace special;

namespace {

// Row 1: a red pair at the left, a gap at (1, 3), other colours to the right.
std::vector<SpecialCell> iceBoard() {
    return {{1, 1, kRed},   {1, 2, kRed},  {1, 4, kGreen},   {1, 5, kYellow}, {1, 6, kBlue},  {1, 7, kYellow},
            {1, 8, kGreen}, {1, 9, kBlue}, {1, 10, kPurple}, {1, 11, kGreen}, {2, 1, kGreen}, {3, 1, kBlue}};
}

enum class Shot {
    // A red shot into (1, 3): the red pair bursts, and (2, 1) and (3, 1) below it fall.
    Pair,
    // A red shot that matches nothing and touches no ice.
    Miss,
};

struct IceCase {
    const char* name;
    std::vector<MapPos> frozen;
    // The lava ball picked a frozen bubble during the first shot.
    bool lava;
    std::vector<Shot> shots;
    // Frozen bubbles on the board after each shot.
    std::vector<int> frozenAfter;
};

class IceSpreadTest : public SpecialShotFixture, public ::testing::WithParamInterface<IceCase> {
  protected:
    int frozenCount() const {
        int count = 0;
        for (int row = 1; row <= map_._total_row; ++row) {
            for (int col = 1; col <= map_._total_col; ++col) {
                const platform::RefPtr<Bubble> bubble = at(row, col);
                count += bubble && bubble->_isfreeze ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_P(IceSpreadTest, IceSpreadsOncePerShotThatLeftItAlone) {
    const IceCase& c = GetParam();
    start(iceBoard());
    std::vector<MapProperty> ice;
    for (const MapPos& cell : c.frozen) {
        ice.push_back({1001, cell.row - 1, cell.col - 1});
    }
    driver_->iceController().initAllIce(map_, ice);
    ASSERT_EQ(frozenCount(), static_cast<int>(c.frozen.size()));
    const std::vector<std::pair<MapPos, MapPos>> misses = {{{2, 6}, {1, 6}}, {{2, 5}, {1, 5}}};
    std::size_t missed = 0;
    for (std::size_t i = 0; i < c.shots.size(); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i + 1));
        if (i == 0 && c.lava) {
            driver_->ruleServices().setLavaIce();
        }
        if (c.shots[i] == Shot::Pair) {
            shoot(kRed, 1, 3, at(1, 2));
        } else {
            const auto& [cell, hit] = misses[missed++];
            shoot(kRed, cell.row, cell.col, at(hit.row, hit.col));
            ASSERT_TRUE(at(cell.row, cell.col)) << "the miss stays on the board";
        }
        EXPECT_EQ(frozenCount(), c.frozenAfter[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, IceSpreadTest,
    ::testing::ValuesIn(std::vector<IceCase>{
        {"AShotAwayFromTheIceFreezesOneBubble", {{1, 9}}, false, {Shot::Pair}, {2}},
        {"EachShotFreezesOneMore", {{1, 9}}, false, {Shot::Miss, Shot::Miss}, {2, 3}},
        {"ABurstBesideTheIceMeltsItAndFreezesNothing", {{1, 4}, {1, 9}}, false, {Shot::Pair}, {1}},
        {"ADroppedFrozenBubbleFreezesNothing", {{3, 1}, {1, 9}}, false, {Shot::Pair}, {1}},
        {"TheLavaBallUsesUpTheShotsTurn", {{1, 9}}, true, {Shot::Miss, Shot::Miss}, {1, 2}},
        {"LavaOnAShotThatMeltedIceStopsTheNextSpread",
         {{1, 4}, {1, 9}},
         true,
         {Shot::Pair, Shot::Miss, Shot::Miss},
         {1, 1, 2}},
    }),
    [](const ::testing::TestParamInfo<IceCase>& param) { return std::string(param.param.name); });

}  // namespace

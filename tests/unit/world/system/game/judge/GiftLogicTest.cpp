// The gift chest: the day's gift rule with its chance per battle, the claiming of a gift, and where the
// chest stands.
#include "config/GameNumbers.h"
#include "world/system/game/judge/GiftLogic.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/unit/world/system/game/judge/RuleBoard.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// 2026-12-27 10:00:00 on the device's clock.
platform::WallTime today() {
    platform::WallTime now;
    now.year = 2026;
    now.month = 12;
    now.day = 27;
    now.hour = 10;
    // The calendar fields and the epoch value must name the same moment, since the day's start is
    // worked out from both; change them together.
    now.epochSeconds = 1798365600;
    return now;
}
// Ten full hours back, 36000 seconds, which holds because minutes and seconds are left at their
// defaults.
constexpr std::int64_t kMidnight = 1798365600 - 10 * 3600;

// The gift rule reads and writes the global GAME_DATA_INFO, so the fixture fills it before each
// test and resets it afterwards; otherwise claims would leak into later tests.
class GiftLogicTest : public RuleBoardTest {
  protected:
    void SetUp() override {
        RuleBoardTest::SetUp();
        initGameDataInfo();
        GameDataInfo& d = GAME_DATA_INFO;
        // Slots count from 1 and the list from 0: slots 3 to 5 are entries 2 to 4.
        for (int slot = 3; slot <= 5; ++slot) {
            d.propInfos_t.value[static_cast<std::size_t>(slot - 1)].propActive = 1;
        }
        d.firstlogintime_t.value = kMidnight + 3600;
        d.gametimes_t.value = 0;
        // Each entry is a bubble id and its claimed flag. Id 0 is an empty place and 145 is
        // already claimed, so 146 at index 2 is the first gift to be had, then 147.
        d.giftInfos_t.value = {{0, 0}, {145, 1}, {146, 0}, {147, 0}, {0, 0}};
        gift.setCreateBubbleAt([this](int row, int col, int id) {
            board.createTestBubbleAt(row, col, id);
            return board.getDataAt(row, col);
        });
    }
    void TearDown() override {
        initGameDataInfo();
        RuleBoardTest::TearDown();
    }

    GiftLogic gift;
};

}  // namespace

TEST(GiftDate, TheListCountsOnTheDeviceDayItArrived) {
    // The day includes its first second and excludes the next midnight: 86399 seconds after
    // midnight still counts, 86400 does not.
    const std::vector<std::pair<std::int64_t, bool>> stamps{
        {kMidnight - 1, false}, {kMidnight, true}, {kMidnight + 86399, true}, {kMidnight + 86400, false}};
    for (const auto& [stamp, dated] : stamps) {
        EXPECT_EQ(GiftLogic::isGiftDated(stamp, today()), dated) << stamp - kMidnight << " s after midnight";
    }
}

TEST_F(GiftLogicTest, AChestComesWithTwoInTenTimesTheBattlesPlaceInTheCycleOfFive) {
    // The HUD stores the battle's count after the board is laid, so the rule counts this battle itself.
    const std::vector<std::pair<std::int64_t, int>> cycle{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}};
    for (const auto& [stored, place] : cycle) {
        GAME_DATA_INFO.gametimes_t.value = stored;
        EXPECT_EQ(GiftLogic::battleInCycle(), place) << "stored " << stored;
        for (int draw = 0; draw < 40; ++draw) {
            // A success claims a gift. Without this reset, two successes would use up 146 and 147
            // and the later draws would come out empty whatever the chance.
            GAME_DATA_INFO.giftInfos_t.value[2].isget = 0;
            // The copy yields the same next number as the original, so the outcome of each call is
            // known beforehand. This ties the rule to a draw from 1 to 10: at place 3, numbers up
            // to 6 bring a chest.
            platform::Random mirror = random;
            const bool expected = mirror.nextInt(1, 10) <= 2 * place;
            EXPECT_EQ(GiftLogic::dailyGift(random, today()).has_value(), expected) << "place " << place;
        }
    }
}

TEST_F(GiftLogicTest, NoChestWithoutTheDaysListOrTheOpenSlotsOrAnUnclaimedGift) {
    // Place 5 gives 10 chances in 10, so an empty answer below comes from the condition under test
    // and not from the draw.
    GAME_DATA_INFO.gametimes_t.value = 4;  // the fifth battle always has one
    EXPECT_EQ(GiftLogic::dailyGift(random, today()), 146) << "the first unclaimed gift";
    EXPECT_EQ(GAME_DATA_INFO.giftInfos_t.value[2].isget, 1) << "claimed";
    EXPECT_EQ(GiftLogic::dailyGift(random, today()), 147);
    EXPECT_EQ(GiftLogic::dailyGift(random, today()), std::nullopt) << "all claimed or empty";

    // The 147 is unclaimed again and the login stamp later restored, so that one condition at a
    // time stands in the way.
    GAME_DATA_INFO.giftInfos_t.value[3].isget = 0;
    GAME_DATA_INFO.firstlogintime_t.value = kMidnight - 3600;
    EXPECT_EQ(GiftLogic::dailyGift(random, today()), std::nullopt) << "yesterday's list";
    GAME_DATA_INFO.firstlogintime_t.value = kMidnight + 3600;
    GAME_DATA_INFO.propInfos_t.value[3].propActive = 0;
    EXPECT_EQ(GiftLogic::dailyGift(random, today()), std::nullopt) << "a prop slot still locked";
}

TEST_F(GiftLogicTest, EndlessBattlesNeverAskForAChest) {
    int asked = 0;
    // The source replaces the daily rule and counts its calls: the endless mode must not even ask,
    // as asking for the day's gift would claim it.
    gift.setGiftSource([&]() -> std::optional<int> {
        ++asked;
        return 146;
    });
    draw({"r r r"});
    gift.initGift(board, 5);
    EXPECT_EQ(asked, 0);
    gift.initGift(board, 1);
    EXPECT_EQ(asked, 1);
}

TEST_F(GiftLogicTest, TheChestReplacesAPlainBubbleLowOnTheBoardAndStandsOutsideTheVine) {
    // Twelve rows: the bottom nine (4 to 12) hold no plain unfrozen bubble, row 2 holds one in a vine.
    std::vector<std::string> rows{"r", "b 112 112", "112"};
    for (int r = 4; r <= 12; ++r) {
        rows.push_back(r % 2 == 0 ? "rf 112" : "112 112");
    }
    draw(rows);
    board.getDataAt(2, 1)->_isvine = true;
    // Rows 4 to 12 are the bottom nine. The search then moves up past row 3, which holds just a
    // 112, to the b at (2, 1); the r in row 1 is higher and is not reached.
    board._total_row = 12;
    int givenTo = 0;
    gift.setChestGift([&](Bubble&, int id) { givenTo = id; });
    ASSERT_TRUE(gift.newAGift(board, 1, 147));
    const platform::RefPtr<Bubble> chest = board.getDataAt(2, 1);
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->_id, BubbleId::Gift) << "the lowest row above the bottom nine with a candidate";
    EXPECT_FALSE(chest->_isvine);
    EXPECT_EQ(givenTo, 147);

    MapData& release = board;
    // The chest has taken the place of the b, so freezing the type 1 bubbles left in the top three
    // rows leaves no plain unfrozen bubble on the board.
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 11; ++c) {
            if (auto b = release.getDataAt(r, c); b && b->_type == 1) {
                b->_isfreeze = true;
            }
        }
    }
    EXPECT_FALSE(gift.newAGift(board, 2, 145)) << "a release board without a plain unfrozen bubble";
}

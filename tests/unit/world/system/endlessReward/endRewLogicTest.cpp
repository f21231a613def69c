// The endless rewards' slots over the shipped daily box table (boxes at endless stages 3, 6, 10, 15 and
// 20): slot states, the server's pushes, the daily reset at the expiry time and the availability flag.
#include <gtest/gtest.h>

#include "tests/unit/world/system/login/LoginFixture.h"
#include "world/system/endlessReward/endRewLogic.h"

namespace {

using E = endRewLogic;
// A fixed server time; expiries are written as offsets from it, so the tests do not depend on the
// real clock.
constexpr std::int64_t kNow = 1'700'000'000;

class EndRewLogicTest : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        // The reset compares the expiry with this clock, so a test moves to another day by writing
        // it.
        serverTimeCount = kNow;
        g.eventCenter->addEventListener(g_name_event_endlessReward_refreshUI,
                                        [this](const platform::Value&) { ++refreshes; });
    }
    void slots(const std::map<std::int64_t, std::int64_t>& values) {
        save().setInteger_Array_ud(GAME_DATA_INFO.endlessRewardS_t, values);
    }
    // The value a restart would read back.
    std::int64_t saved(ArrayRecord& r, std::int64_t i) {
        // Works on a copy with its values cleared: what comes back can only be from the save, and
        // the live record is not touched.
        ArrayRecord copy = r;
        copy.value.clear();
        save().getInteger_Array_ud(copy, i, i);
        return copy.value[i];
    }
    // Indexing adds a zero entry for a missing key, so this cannot tell an absent slot from an
    // empty one.
    std::int64_t slot(std::int64_t i) { return GAME_DATA_INFO.endlessRewardS_t.value[i]; }

    int refreshes = 0;
};

TEST_F(EndRewLogicTest, SlotStatesFollowTheirValuesAndTodaysBestStage) {
    // Best stage 6 reaches boxes 1 and 2, which need 3 and 6, but not box 3, which needs 10. The
    // expiry lies an hour ahead so that no reset disturbs the loop. Slot 0 follows other rules: -1
    // is taken, 0 is nothing to claim, and a positive level is claimable.
    E::getDayMaxStageS(6, kNow + 3600);
    const struct {
        int id;
        std::int64_t value;
        E::State state;
    } cases[] = {
        {0, -1, E::Completed},   {0, 0, E::NotCompleted}, {0, 3, E::Available},
        {1, 0, E::Available},    {1, 2, E::Completed},    {2, 0, E::Available},
        {3, 0, E::NotCompleted}, {3, 1, E::NotCompleted}, {6, 0, E::NotCompleted},
    };
    for (const auto& c : cases) {
        GAME_DATA_INFO.endlessRewardS_t.value[c.id] = c.value;
        EXPECT_EQ(E::getState(c.id), c.state) << "slot " << c.id << " value " << c.value;
    }
}

TEST_F(EndRewLogicTest, TheDayResetsAtTheFirstLookAfterItsExpiry) {
    E::getDayMaxStageS(12, 0);
    slots({{1, 1}, {2, 1}, {0, 2}});
    serverTimeCount = kNow + 10 * 86400;
    EXPECT_EQ(E::getState(1), E::Completed) << "an expiry of 0 never resets";

    E::getDayMaxStageS(12, kNow + 10 * 86400 + 60);
    // The clock stood 60 s before the expiry; 61 s more puts it one second past.
    serverTimeCount += 61;
    // This look performs the reset, so it has to come before the saved values are read.
    EXPECT_EQ(E::getState(1), E::NotCompleted);
    for (std::int64_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(saved(GAME_DATA_INFO.endlessRewardS_t, i), 0) << "box " << i;
    }
    EXPECT_EQ(saved(GAME_DATA_INFO.endlessDayMaxStageS, 1), 0);
    // The expiry goes back to 0 as well, the value that never resets, so later looks do not clear
    // again until the next push.
    EXPECT_EQ(saved(GAME_DATA_INFO.endlessDayMaxStageS, 2), 0);
    EXPECT_EQ(slot(0), 2) << "the weekly reward is not daily";
}

TEST_F(EndRewLogicTest, TheDailyBestStagePushClearsClaimsOnlyForANewDay) {
    const std::int64_t expiry = kNow + 3600;
    E::getDayMaxStageS(4, expiry);
    E::getDayRewardDate({{1, 1}});
    // The same expiry means the same day, so the claim stays, and so it does when the best stage
    // rises to 9 below.
    E::getDayMaxStageS(4, expiry);
    EXPECT_EQ(slot(1), 1);
    E::getDayMaxStageS(9, expiry);
    EXPECT_EQ(slot(1), 1);
    EXPECT_EQ(saved(GAME_DATA_INFO.endlessDayMaxStageS, 1), 9);

    E::getDayRewardDate({{1, 1}, {2, 1}});
    // A different expiry marks a new day and clears the claims, even though the pushed best stage
    // is 0.
    E::getDayMaxStageS(0, expiry + 86400);
    EXPECT_EQ(slot(1), 0);
    EXPECT_EQ(slot(2), 0);
    EXPECT_EQ(saved(GAME_DATA_INFO.endlessDayMaxStageS, 2), expiry + 86400);
}

TEST_F(EndRewLogicTest, ClaimPushesSetOnlyTheNamedBoxesAndAnnounceAvailability) {
    E::getDayMaxStageS(20, kNow + 3600);
    slots({{3, 1}});
    // Box 2 keeps the pushed 4 as it is, box 3 is not named and keeps its 1, and 6 matches no box
    // and is dropped.
    E::getDayRewardDate({{1, 1}, {2, 4}, {6, 9}});
    EXPECT_EQ(slot(1), 1);
    EXPECT_EQ(slot(2), 4);
    EXPECT_EQ(slot(3), 1);
    // Uses count because slot(6) would itself create the entry.
    EXPECT_EQ(GAME_DATA_INFO.endlessRewardS_t.value.count(6), 0u);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(GAME_DATA_INFO.endlessRewardS_t.hasAvailable, 1) << "boxes 4 and 5 are reached";

    E::getDayRewardDate({{4, 1}, {5, 1}});
    EXPECT_EQ(GAME_DATA_INFO.endlessRewardS_t.hasAvailable, 0);
    // The five boxes are claimed by now, so the flag can only come from the weekly level 3 put in
    // slot 0.
    E::getNativeRewardDate(17, 3);
    EXPECT_EQ(GAME_DATA_INFO.endlessRewardS_t.hasAvailable, 1);
    EXPECT_EQ(save().getInteger(GAME_DATA_INFO.endlessNativeRank), 17);
    EXPECT_EQ(saved(GAME_DATA_INFO.endlessRewardS_t, 0), 3);
    EXPECT_EQ(refreshes, 3);

    // Stores its mark without announcing it: the count stays at the three refreshes from two daily
    // pushes and one weekly push.
    E::setBeforeRewardDate(true);
    EXPECT_EQ(save().getInteger(GAME_DATA_INFO.endlessBeforeRewards), 1);
    EXPECT_EQ(refreshes, 3);
}

}  // namespace

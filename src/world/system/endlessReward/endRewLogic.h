#pragma once
// The endless rewards' state: slot 0 the weekly national reward, slots 1 to 5 the daily boxes, kept in
// GAME_DATA_INFO.endlessRewardS_t; the day's best endless stage and its expiry time in
// endlessDayMaxStageS. The daily part resets at the first look after the expiry time; the stage map
// lights its endless reward button from hasAvailable.
#include <cstdint>
#include <vector>

class endRewLogic {
  public:
    static constexpr int MinRewardLevel = 0;
    static constexpr int MaxRewardLevel = 5;
    enum State : int { NotCompleted = 1, Available = 2, Completed = 3 };

    struct DayClaim {
        std::int64_t level = 0;
        std::int64_t count = 0;
    };

    static State getState(int id);
    // Recomputes the availability flag and announces it (endlessReward_refreshUI).
    static bool hasAvailable();
    // Today's claim counts from the server; boxes not named keep their values.
    static void getDayRewardDate(const std::vector<DayClaim>& claims);
    // Today's best stage and the day's expiry from the server; a new expiry clears the daily claims.
    static void getDayMaxStageS(std::int64_t maxStage, std::int64_t expiryTime);
    static void getNativeRewardDate(std::int64_t rank, std::int64_t rewardS);
    static void setBeforeRewardDate(bool isHave);
    static void clearDayRewardDate();
    // Stores `value` in slot `id` and saves it: 1 a daily box claimed, -1 the weekly reward claimed.
    static void setRewardState(int id, std::int64_t value);
    static void clearDayMaxStageDate();
};

#pragma once
// The newcomer task's calendar (g_gi.freshmanTaskLogic): seven calendar days from midnight to midnight at
// UTC+8 whatever the phone's time zone, the day states, the countdown to the next midnight and the
// mapping of days to task ids. It keeps no state: it reads serverTimeCount, the stored start time, the
// task's memory flags and the stage records.
#include <cstdint>

struct FreshManTaskDayView {
    std::int64_t isactived = 0;
    std::int64_t iscompleted = 0;
    std::int64_t isawarded = 0;
};

struct FreshManCountDown {
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    bool operator==(const FreshManCountDown&) const = default;
};

class freshManTaskLogic {
  public:
    // The number of daily tasks; day 8 is the final gift.
    static constexpr int totalTask = 7;
    static constexpr std::int64_t taskTime = 86400;
    static constexpr std::int64_t totalTime = totalTask * taskTime;
    // Cleared stages needed before the task starts.
    static constexpr int startLevel = 2;
    // How many times the final gift is claimed.
    static constexpr int rewardNum = 2;
    static constexpr std::int64_t timeZone = 8;
    static constexpr std::int64_t dayOffset = (24 - timeZone) * 3600;

    enum Type : int {
        FreshManTask_KAIQI = 1,
        FreshManTask_KAIQINEXT = 2,
        FreshManTask_WEIKAIQI = 3,
        FreshManTask_YIWANGCHENG = 4,
        FreshManTask_CHONGQI = 5,
    };

    // The start of the calendar day holding server time t (16:00 UTC).
    static std::int64_t dayStart(std::int64_t t);
    static std::int64_t getTodayStartTime();
    static std::int64_t getTodayEndTime();
    static std::int64_t getTotalEndTime();
    // Today's day number counted from the start, 1 to totalTask.
    static int getTodayTask();
    static std::int64_t getTaskEndTime(std::int64_t startTime);
    static int getTaskState(const FreshManTaskDayView& day);
    static bool isAvailable(const FreshManTaskDayView& day);
    // The time left until todayEndTime; once it has passed, a refresh of the task data runs first and the
    // countdown is 23:59:59 while the task still runs, else 0:00:00.
    static FreshManCountDown getCountDown();
    static bool needStartTask(std::int64_t time);
    static int DayToTaskid(int day);
    static int TaskidToDay(int id);
};

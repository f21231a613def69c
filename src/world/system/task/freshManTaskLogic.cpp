/*
 * Derives day bounds, today's number, day states and the countdown from server time and the stored
 * task data. The bounds computed here all go through dayStart(), so they share one grid of days,
 * and floorDiv() keeps that grid right for times before the offset. getCountDown() alone acts
 * beyond its result: it may dispatch a refresh, whose listeners change the data it then reads.
 */
#include "world/system/task/freshManTaskLogic.h"

#include <algorithm>
#include <string>

#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// C++ division truncates toward zero; this rounds down. For -57600 / 86400 the quotient is 0 with
// a remainder, so the result is -1 and dayStart(0) is -28800 rather than 57600, which would lie
// after t.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t freshManTaskLogic::dayStart(std::int64_t t) {
    return dayOffset + floorDiv(t - dayOffset, taskTime) * taskTime;
}

std::int64_t freshManTaskLogic::getTodayStartTime() {
    return dayStart(serverTimeCount);
}

std::int64_t freshManTaskLogic::getTodayEndTime() {
    return dayStart(serverTimeCount) + taskTime;
}

std::int64_t freshManTaskLogic::getTotalEndTime() {
    return dayStart(GAME_DATA_INFO.freshManTaskStartTime.value) + totalTime;
}

int freshManTaskLogic::getTodayTask() {
    // Counted from the midnight before the start, so a start at 23:59 already reaches day 2 one
    // minute later.
    const std::int64_t day =
        floorDiv(serverTimeCount - dayStart(GAME_DATA_INFO.freshManTaskStartTime.value), taskTime) + 1;
    return static_cast<int>(std::clamp<std::int64_t>(day, 1, totalTask));
}

std::int64_t freshManTaskLogic::getTaskEndTime(std::int64_t startTime) {
    return dayStart(startTime) + taskTime;
}

int freshManTaskLogic::getTaskState(const FreshManTaskDayView& day) {
    if (day.isactived == 0 && day.isawarded == 0) {
        return FreshManTask_CHONGQI;
    }
    if (day.isawarded == 1) {
        return FreshManTask_YIWANGCHENG;
    }
    // A completed day not yet awarded also ends here; isAvailable() tells it from one still in
    // progress.
    return FreshManTask_KAIQI;
}

bool freshManTaskLogic::isAvailable(const FreshManTaskDayView& day) {
    return day.isactived == 1 && day.iscompleted == 1 && day.isawarded == 0;
}

FreshManCountDown freshManTaskLogic::getCountDown() {
    const auto& flags = GAME_DATA_INFO.freshManTasksList_t.value;
    const std::int64_t rest = flags.todayEndTime - serverTimeCount;
    if (rest >= 0) {
        const std::int64_t hour = rest / 3600;
        return {hour, (rest - hour * 3600) / 60, rest % 60};
    }
    // The calendar day has ended since the last refresh: the task data rolls over inside this call.
    if (g_gi != nullptr && g_gi->eventCenter != nullptr) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_freshmanTask_refreshAllData)}}));
    }
    return GAME_DATA_INFO.freshManTasksList_t.value.taskIsRunning ? FreshManCountDown{23, 59, 59}
                                                                  : FreshManCountDown{0, 0, 0};
}

bool freshManTaskLogic::needStartTask(std::int64_t time) {
    return time == 0 && GAME_DATA_INFO.stageScoresInfo_t.value.size() >= static_cast<std::size_t>(startLevel);
}

int freshManTaskLogic::DayToTaskid(int day) {
    return day == totalTask + 1 ? beginner_present_ID : day + 100;
}

int freshManTaskLogic::TaskidToDay(int id) {
    return id == beginner_present_ID ? totalTask + 1 : id - 100;
}

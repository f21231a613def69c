/*
 * Turns epoch seconds into calendar fields with integer arithmetic alone, and keeps the
 * process-wide wall and monotonic clocks in two function-local slots. The system wall clock goes
 * through the same conversion as a fixed offset does. The slots have no lock, so a clock must not
 * be replaced while another thread reads one.
 */
#include "platform/base/Clock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

// Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    // Counts from 0000-03-01 instead, so a leap day is the last day of its year. Day 0 becomes
    // 719468, which ends as 1970-01-01.
    z += 719468;
    // An era is 400 years, 146097 days. The subtraction makes the division round down below zero:
    // z = -1 gives era -1 and doe 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365: for day 0, doe 135080 gives year 369 of era
    // 4 and doy 306.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Rounds towards minus infinity, where plain division rounds towards zero: second -1 falls on day
// -1, at 23:59:59. b must not be 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The real clocks live for the program; the slots hold them without owning, so the first reading of a
// clock (which can come in the middle of play) allocates nothing.
std::shared_ptr<const WallClock> systemWallClock() {
    static const SystemWallClock clock;
    return std::shared_ptr<const WallClock>(std::shared_ptr<void>(), &clock);
}

std::shared_ptr<const MonotonicClock> steadyMonotonicClock() {
    static const SteadyMonotonicClock clock;
    return std::shared_ptr<const MonotonicClock>(std::shared_ptr<void>(), &clock);
}

std::shared_ptr<const WallClock>& wallSlot() {
    static std::shared_ptr<const WallClock> clock = systemWallClock();
    return clock;
}

std::shared_ptr<const MonotonicClock>& monotonicSlot() {
    static std::shared_ptr<const MonotonicClock> clock = steadyMonotonicClock();
    return clock;
}

}  // namespace

WallTime wallTimeFromEpoch(std::int64_t epochSeconds, std::int64_t utcOffsetSeconds) {
    const std::int64_t local = epochSeconds + utcOffsetSeconds;
    const std::int64_t days = floorDiv(local, 86400);
    const std::int64_t secs = local - days * 86400;
    WallTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs % 3600 / 60);
    t.second = static_cast<int>(secs % 60);
    // 1970-01-01 was a Thursday (weekday 5 with Sunday = 1).
    t.weekday = static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
    t.epochSeconds = epochSeconds;
    return t;
}

WallTime SystemWallClock::now() const {
    std::time_t raw = std::time(nullptr);
    std::tm local{};
    localtime_r(&raw, &local);
    // tm_gmtoff is the offset in force at that moment, daylight saving included.
    return wallTimeFromEpoch(static_cast<std::int64_t>(raw), static_cast<std::int64_t>(local.tm_gmtoff));
}

double SteadyMonotonicClock::seconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

RealFrameClock::RealFrameClock(double nominal, double maxDelta) : nominal_(nominal), maxDelta_(maxDelta) {}

double RealFrameClock::nextDelta() {
    double now = clock_.seconds();
    // A negative last_ means no reading has been taken yet.
    if (last_ < 0) {
        last_ = now;
        return nominal_;
    }
    double dt = now - last_;
    last_ = now;
    if (dt < 0) {
        dt = 0;
    }
    // Time past the cap is dropped, since last_ has already moved on: a 2 s stall gives 0.25 by
    // default.
    return dt > maxDelta_ ? maxDelta_ : dt;
}

const WallClock& Clocks::wall() {
    return *wallSlot();
}
const MonotonicClock& Clocks::monotonic() {
    return *monotonicSlot();
}

std::shared_ptr<const WallClock> Clocks::setWall(std::shared_ptr<const WallClock> clock) {
    // This copy keeps the old clock alive for the caller to put back.
    auto previous = wallSlot();
    wallSlot() = clock ? std::move(clock) : systemWallClock();
    return previous;
}

std::shared_ptr<const MonotonicClock> Clocks::setMonotonic(std::shared_ptr<const MonotonicClock> clock) {
    auto previous = monotonicSlot();
    monotonicSlot() = clock ? std::move(clock) : steadyMonotonicClock();
    return previous;
}

}  // namespace platform

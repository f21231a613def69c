/*
 * Checks date, which holds a time in milliseconds, on differences, ticking and its text form,
 * using fixed values.
 */
#include "framwork/utils/date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace {

struct DiffCase {
    std::int64_t own;
    std::int64_t other;
    std::pair<double, double> expected;
};

TEST(DateTest, DiffTimeSplitsTheSecondsTowardsZero) {
    // The result is other minus own, split into whole seconds and a rest with the same sign: from
    // 4000 to 1500 is -2500 ms, giving -2 and -0.5, where rounding down would give -3 and 0.5.
    const DiffCase cases[] = {
        {1500, 4000, {2, 0.5}}, {1500, 1500, {0, 0}}, {4000, 1500, {-2, -0.5}},
        {0, 999, {0, 0.999}},   {0, 60000, {60, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        const auto [whole, fraction] = date(c.own).diffTime(c.other);
        EXPECT_DOUBLE_EQ(whole, c.expected.first);
        EXPECT_NEAR(fraction, c.expected.second, 1e-12);
        EXPECT_EQ(date(c.own).diffTime(date(c.other)), date(c.own).diffTime(c.other));
    }
}

TEST(DateTest, TickAddsOneSecond) {
    date d(1500);
    d.tick();
    EXPECT_EQ(d.toLong(), 2500);
}

// Renders in UTC so the text is the same on every machine.
TEST(DateTest, ToStringRendersTheLocalCalendarFields) {
    const char* tz = std::getenv("TZ");
    // Copies the value, since the pointer from getenv may not survive the setenv below.
    const std::optional<std::string> previous = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "UTC0", 1);
    tzset();
    const std::string text = date(1709374530999).toString();
    if (previous) {
        setenv("TZ", previous->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    // The 999 ms are dropped. Months and days count from 1: Saturday is 7, and 2 March of a leap
    // year is day 31 + 29 + 2 = 62.
    EXPECT_EQ(text, "{year:2024, month:3, day:2, hour:10, min:15, sec:30, wday:7, yday:62, isdst:false, }");
}

}  // namespace

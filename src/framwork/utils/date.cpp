/*
 * Computes time differences in seconds and renders the stored milliseconds as local calendar
 * fields.
 */
#include "framwork/utils/date.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

std::pair<double, double> date::diffTime(std::int64_t time) const {
    double whole = 0;
    // Both parts take the sign of the difference: -1500 ms gives -1 and -0.5.
    const double fraction = std::modf(static_cast<double>(time - _time) / 1000.0, &whole);
    return {whole, fraction};
}

std::string date::toString() const {
    const auto seconds = static_cast<std::time_t>(_time / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months, weekdays and year days from 0, hence the
    // additions.
    return fmt::format("{{year:{}, month:{}, day:{}, hour:{}, min:{}, sec:{}, wday:{}, yday:{}, isdst:{}, }}",
                       local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec, local.tm_wday + 1, local.tm_yday + 1, local.tm_isdst > 0);
}

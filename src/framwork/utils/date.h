#pragma once
// A point in time in milliseconds, with the difference to another time in seconds and a calendar
// rendering for diagnostics.
#include <cstdint>
#include <string>
#include <utility>

class date {
  public:
    explicit date(std::int64_t time) : _time(time) {}

    // (time - own time) / 1000, split into its whole part (towards zero) and its fractional part.
    std::pair<double, double> diffTime(std::int64_t time) const;
    std::pair<double, double> diffTime(const date& time) const { return diffTime(time._time); }

    // Placeholders for day comparisons: they answer nothing.
    void isSameDay(std::int64_t) const {}
    void isSameWDay(std::int64_t) const {}

    // One second later.
    void tick() { _time += 1000; }

    // The local calendar fields of the whole seconds, as
    // "{year:Y, month:M, day:D, hour:h, min:m, sec:s, wday:w, yday:d, isdst:false, }" (wday 1 = Sunday).
    std::string toString() const;

    std::int64_t toLong() const { return _time; }

  private:
    std::int64_t _time;
};

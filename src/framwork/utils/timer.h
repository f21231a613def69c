#pragma once
// The coarse tick service of the game: one engine schedule ticks it about once a second, and on each tick
// it counts down its entries and calls those that are due. Interval entries count ticks; clock-pattern
// entries are called on every tick at which the wall clock matches their pattern.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/scene/Node.h"

class timer {
  public:
    // Called with the seconds the engine reports since the previous tick.
    using Handler = std::function<void(float dt)>;

    // The clock fields in the order pattern fields are kept: weekday first, seconds last.
    static constexpr std::array<std::string_view, 6> key = {"wday", "mon", "mday", "hour", "min", "sec"};

    timer() = default;
    timer(const timer&) = delete;
    timer& operator=(const timer&) = delete;
    // Cancels the engine schedule, which would otherwise call into a dead service.
    ~timer();

    // Calls `handler` every `interval` ticks, first after `interval` + `delay` ticks, `times` times
    // (-1: for ever; 0 or another negative count: once). Returns the entry's handle.
    int addTimer(Handler handler, double interval, double times = -1, double delay = 0);

    // Calls `handler` on every tick at which the wall clock matches `fmt`: up to six blank-separated
    // fields, written second, minute, hour, day of month, month, weekday; each "*" or "s-e" with an
    // optional "/p". Fewer fields are matched from the weekday backwards. std::nullopt is a missing
    // pattern and stops on an assertion, as do a field of another form, a step of 0 and a seventh field.
    int addFormatTimer(Handler handler, std::optional<std::string_view> fmt, double times = -1);

    // Removes the entry; a handle without an entry changes nothing. Handles are never handed out again.
    void removeTimer(int handle);

    // Ticks once a second from the engine's global scheduler, unless already scheduled.
    timer& start();
    // Cancels the schedule. The entries stay and go on counting after the next start.
    timer& stop();

    // One tick. Entries are visited in the order they were added; an entry added during the tick is
    // first visited in the next one, one removed before its turn is skipped. An exception thrown by a
    // handler leaves the tick at once: the entries after it wait for the next tick.
    void _tick(float dt);

  private:
    // A pattern field: the wildcard, or the range s..e with an optional step p.
    struct Matcher {
        bool any = true;
        int s = 0;
        int e = 0;
        std::optional<int> p;
    };
    struct Entry {
        Handler handler;
        double times = -1;
        double interval = 0;
        double nxt_interval = 0;
        std::optional<std::vector<Matcher>> fmt;  // engaged for a clock-pattern entry, weekday first
    };

    static Matcher parseField(std::string_view field, std::string_view pattern);
    static bool matches(const std::vector<Matcher>& fmt);
    int add(std::shared_ptr<Entry> entry);
    void countDown(int handle, Entry& entry);

    int _handle_new = 0;
    std::map<int, std::shared_ptr<Entry>> _tick_handler_container;
    std::optional<platform::ScheduleId> _sc;
};

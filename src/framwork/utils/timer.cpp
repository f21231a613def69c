/*
 * Runs handlers from a single scheduler callback, _tick. addTimer makes entries that count ticks
 * down, addFormatTimer makes entries compared with the wall clock, and both are stored by add
 * under a new handle. Each tick visits the entries present when it began, and countDown drops
 * those whose runs are used up. start and stop only switch the ticking: entries may be added
 * before start and are still there after stop.
 */
#include "framwork/utils/timer.h"

#include <charconv>
#include <utility>

#include "framwork/utils/assert.h"
#include "framwork/utils/helper.h"
#include "platform/scene/Director.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// End of the run of digits that starts at `pos` (pos itself when there is none).
std::size_t digitsEnd(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
    }
    return pos;
}

std::optional<int> toInt(std::string_view digits) {
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be a number that fits an int; "99999999999" gives nothing, which
    // parseField turns into a failed assertion.
    if (ec != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// The index follows the stored order of the matchers, weekday first and second last, the reverse
// of how a pattern is written.
int fieldValue(const ClockReading& now, std::size_t index) {
    switch (index) {
        case 0:
            return now.wday;
        case 1:
            return now.mon;
        case 2:
            return now.mday;
        case 3:
            return now.hour;
        case 4:
            return now.min;
        default:
            return now.sec;
    }
}

}  // namespace

timer::~timer() {
    // The scheduled callback captures this, so it must be gone before the object is.
    stop();
}

int timer::addTimer(Handler handler, double interval, double times, double delay) {
    fwAssert(static_cast<bool>(handler), "timer:addTimer handler must not be nil");
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    entry->times = times;
    entry->interval = interval;
    // The delay lengthens the first wait only, since _tick later reloads the plain interval.
    // Interval 3 with delay 2 runs on ticks 5, 8, 11 and so on.
    entry->nxt_interval = interval + delay;
    return add(std::move(entry));
}

int timer::addFormatTimer(Handler handler, std::optional<std::string_view> fmt, double times) {
    fwAssert(fmt.has_value(), "timer:addFormatTimer _fmt must not be nil");
    fwAssert(static_cast<bool>(handler), "timer:addFormatTimer handler must not be nil");
    const std::vector<std::string> fields = string::split(*fmt, " ");
    fwAssert(fields.size() <= key.size(), "timer:addFormatTimer more than six fields in \"{}\"", *fmt);
    std::vector<Matcher> matchers;
    matchers.reserve(fields.size());
    // Written second first, kept weekday first.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        // In a six-field pattern such as "0-0 30-30 * * * *" the first field ends up last, as the
        // second, and the next one as the minute, so it matches at half past each hour.
        matchers.push_back(parseField(*it, *fmt));
    }
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    entry->times = times;
    // Having a fmt is what makes _tick treat the entry as a clock pattern; the interval fields
    // then play no part.
    entry->fmt = std::move(matchers);
    return add(std::move(entry));
}

// A single value has to be written as a range: "5-5" is accepted, while "5" has no dash and fails
// the assertion at the end. "10-50/20" gives s 10, e 50 and p 20.
timer::Matcher timer::parseField(std::string_view field, std::string_view pattern) {
    if (field == "*") {
        return Matcher{};
    }
    // The first "digits-digits", optionally followed by "/" and digits, anywhere in the field.
    for (std::size_t start = 0; start < field.size(); ++start) {
        const std::size_t sEnd = digitsEnd(field, start);
        if (sEnd == start || sEnd >= field.size() || field[sEnd] != '-') {
            continue;
        }
        const std::size_t eEnd = digitsEnd(field, sEnd + 1);
        if (eEnd == sEnd + 1) {
            continue;
        }
        Matcher m;
        m.any = false;
        const auto s = toInt(field.substr(start, sEnd - start));
        const auto e = toInt(field.substr(sEnd + 1, eEnd - sEnd - 1));
        fwAssert(s && e, "timer:addFormatTimer bad field \"{}\" in \"{}\"", field, pattern);
        m.s = *s;
        m.e = *e;
        if (eEnd < field.size() && field[eEnd] == '/') {
            const std::size_t pEnd = digitsEnd(field, eEnd + 1);
            // A slash without digits behind it is ignored, so "0-30/" means the same as "0-30".
            if (pEnd > eEnd + 1) {
                m.p = toInt(field.substr(eEnd + 1, pEnd - eEnd - 1));
                fwAssert(m.p.has_value(), "timer:addFormatTimer bad field \"{}\" in \"{}\"", field, pattern);
                // matches uses the step as a divisor, so 0 must not get through.
                fwAssert(*m.p != 0, "timer:addFormatTimer step 0 in field \"{}\" of \"{}\"", field, pattern);
            }
        }
        return m;
    }
    fwAssert(false, "timer:addFormatTimer bad field \"{}\" in \"{}\"", field, pattern);
    // Not reached, as fwAssert aborts on false; the function still has to return a value.
    return Matcher{};
}

bool timer::matches(const std::vector<Matcher>& fmt) {
    // Read once for all fields, so a pattern is never tested against two different moments. An
    // empty matcher list passes at any time.
    const ClockReading now = helper::getTime();
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        const Matcher& m = fmt[i];
        if (m.any) {
            continue;
        }
        const int value = fieldValue(now, i);
        // Both ends belong to the range.
        if (value < m.s || value > m.e) {
            return false;
        }
        // On the weekday the step names the one day; elsewhere it is a divisor.
        if (m.p && (i == 0 ? value != *m.p : value % *m.p != 0)) {
            // The divisor applies to the clock value itself, not to its distance from s:
            // "10-50/20" passes at 20 and 40, not at 10, 30 or 50. As a weekday field, "1-7/4"
            // passes on day 4 alone.
            return false;
        }
    }
    return true;
}

int timer::add(std::shared_ptr<Entry> entry) {
    // Handles count up and removal does not give them back, so a handle kept from a removed timer
    // does not reach a newer one.
    const int handle = _handle_new + 1;
    _tick_handler_container[handle] = std::move(entry);
    _handle_new = handle;
    return handle;
}

void timer::removeTimer(int handle) {
    // A handle that is no longer there changes nothing, so countDown may remove an entry its
    // handler has already removed.
    _tick_handler_container.erase(handle);
}

timer& timer::start() {
    auto& scheduler = platform::Director::instance().scheduler();
    // Calling start again while the callback is scheduled adds no second one, which would make the
    // timers run twice as fast. If the scheduler has dropped it, a new one is made.
    if (!_sc || !scheduler.isScheduled(*_sc)) {
        _sc = scheduler.schedule([this](float dt) { _tick(dt); }, nullptr, 1.0f);
    }
    return *this;
}

timer& timer::stop() {
    if (_sc) {
        platform::Director::instance().scheduler().unschedule(*_sc);
        _sc.reset();
    }
    return *this;
}

void timer::countDown(int handle, Entry& entry) {
    // -1 means no limit. Otherwise times is the number of runs: 3 goes to 2, then 1, and the third
    // run removes the entry. This is called after the handler, so a count of 0 still gives one
    // run.
    if (entry.times == -1) {
        return;
    }
    if (entry.times <= 1) {
        removeTimer(handle);
    } else {
        entry.times -= 1;
    }
}

void timer::_tick(float dt) {
    // Handlers may add or remove timers, which would upset a direct walk over the container. With
    // the handles copied first, a timer added during this tick has its first turn on the next.
    std::vector<int> handles;
    handles.reserve(_tick_handler_container.size());
    for (const auto& [handle, entry] : _tick_handler_container) {
        handles.push_back(handle);
    }
    for (const int handle : handles) {
        const auto it = _tick_handler_container.find(handle);
        // An earlier handler in this tick has removed the entry.
        if (it == _tick_handler_container.end()) {
            continue;
        }
        // Held here: the handler may remove its own entry while it runs.
        const std::shared_ptr<Entry> entry = it->second;
        if (entry->fmt) {
            if (matches(*entry->fmt)) {
                // The handler gets the dt of this tick, not the time since its own last run.
                entry->handler(dt);
                countDown(handle, *entry);
            }
        } else if (entry->nxt_interval <= 1) {
            entry->handler(dt);
            // Reloaded in full, with no remainder carried over, so fractions round up to whole
            // ticks: an interval of 2.5 goes 2.5, 1.5, 0.5 and runs on every third tick. An
            // interval of 1 or less runs on each tick.
            entry->nxt_interval = entry->interval;
            countDown(handle, *entry);
        } else {
            entry->nxt_interval -= 1;
        }
    }
}

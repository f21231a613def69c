/*
 * Measures each frame from the clock reading kept by the previous call, sleeps off any unused time
 * and returns the capped difference.
 */
#include "platform/scene/PacedFrameClock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace platform {

PacedFrameClock::PacedFrameClock(double frame, double maxDelta, const MonotonicClock* monotonic, Sleep sleep)
    : frame_(frame), maxDelta_(maxDelta), monotonic_(monotonic), sleep_(std::move(sleep)) {
    if (!sleep_) {
        sleep_ = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    }
}

double PacedFrameClock::nextDelta() {
    const MonotonicClock& clock = monotonic_ != nullptr ? *monotonic_ : Clocks::monotonic();
    double now = clock.seconds();
    if (last_ < 0) {
        last_ = now;
        return frame_;
    }
    // A frame that finished early waits out the rest of its length.
    if (now - last_ < frame_) {
        sleep_(frame_ - (now - last_));
        // Read again because a sleep can overrun, and dt must cover the time truly spent.
        now = clock.seconds();
    }
    double dt = now - last_;
    last_ = now;
    // last_ has already moved on, so time above the cap is dropped, not carried over.
    return dt > maxDelta_ ? maxDelta_ : dt;
}

}  // namespace platform

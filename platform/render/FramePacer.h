#pragma once
// When the window's next frame is due, on a clock of microseconds, where the screen's refresh does not pace
// it (Xvfb, software drivers) and on frames that draw nothing. Frames are due 60 times a second, each a
// frame after the last one was due rather than after it was taken: the waits are whole milliseconds and
// wake late, and a tick counted from each wake would run the window faster or slower than the screen.
#include <cstdint>

namespace platform::render {

class FramePacer {
  public:
    static constexpr std::uint64_t kPerSecond = 60;

    // Microseconds from `now` until the next tick is due (0: it is due, or no tick was taken yet).
    std::uint64_t waitFrom(std::uint64_t now) const {
        if (!started_) {
            return 0;
        }
        const std::uint64_t due = dueAfter(count_);
        return now < due ? due - now : 0;
    }

    // A tick taken at `now` once the wait for it ended (or there was none): it counts as the one that was
    // due. One a whole frame or more late starts the count again from `now`, so a stall is not followed by
    // a burst of frames.
    void ticked(std::uint64_t now) {
        if (!started_ || now >= dueAfter(count_ + 1)) {
            restart(now);
            return;
        }
        ++count_;
    }

    // A tick taken at `now` off the count: input woke the wait early, or the screen's refresh paced the
    // frame. The next one is due a frame after it.
    void restart(std::uint64_t now) {
        started_ = true;
        base_ = now;
        count_ = 0;
    }

    void reset() { started_ = false; }

  private:
    // When tick `n` + 1 of the count is due; exact on average, as each is worked out from the first.
    std::uint64_t dueAfter(std::uint64_t n) const { return base_ + (n + 1) * 1'000'000 / kPerSecond; }

    bool started_ = false;
    std::uint64_t base_ = 0;
    std::uint64_t count_ = 0;
};

}  // namespace platform::render

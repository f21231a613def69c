#pragma once
// A frame clock for headless runs that talk to servers: each frame waits until its share of wall time
// has passed, so time-outs counted in frame time mean what they say in real seconds. It gives the real
// time since the previous frame, capped like the window's clock so a stall does not leap the game ahead.
#include <functional>

#include "platform/base/Clock.h"

namespace platform {

class PacedFrameClock final : public FrameClock {
  public:
    using Sleep = std::function<void(double seconds)>;

    // `monotonic` and `sleep` default to the process clock and a thread sleep; tests hand their own.
    explicit PacedFrameClock(double frame = 1.0 / 60, double maxDelta = 0.25,
                             const MonotonicClock* monotonic = nullptr, Sleep sleep = {});
    double nextDelta() override;

  private:
    double frame_;
    double maxDelta_;
    const MonotonicClock* monotonic_;
    Sleep sleep_;
    double last_ = -1;
};

}  // namespace platform

#pragma once
// The clocks the engine and the game read, each behind an interface that tests replace:
// the wall clock (calendar reading), the monotonic clock (elapsed seconds) and the frame clock
// (the dt the director steps each frame by).
#include <cstdint>
#include <memory>

namespace platform {

// A calendar reading of the local wall clock. weekday: 1 = Sunday ... 7 = Saturday.
struct WallTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, weekday = 5;
    std::int64_t epochSeconds = 0;  // seconds since 1970-01-01 UTC
};

// Breaks epoch seconds into a calendar reading at a fixed offset from UTC (seconds east).
WallTime wallTimeFromEpoch(std::int64_t epochSeconds, std::int64_t utcOffsetSeconds = 0);

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual WallTime now() const = 0;
};

class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    // Seconds since an arbitrary fixed start; never goes back.
    virtual double seconds() const = 0;
};

// Gives the director the length of each frame.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    // Seconds since the previous call (the first call gives the nominal frame length).
    virtual double nextDelta() = 0;
};

// The system's local time.
class SystemWallClock final : public WallClock {
  public:
    WallTime now() const override;
};

class SteadyMonotonicClock final : public MonotonicClock {
  public:
    double seconds() const override;
};

// A wall clock that tests set and advance by hand.
class ManualWallClock final : public WallClock {
  public:
    explicit ManualWallClock(std::int64_t epochSeconds = 0, std::int64_t utcOffsetSeconds = 0)
        : epoch_(epochSeconds), offset_(utcOffsetSeconds) {}
    WallTime now() const override { return wallTimeFromEpoch(epoch_, offset_); }
    void set(std::int64_t epochSeconds) { epoch_ = epochSeconds; }
    void advance(std::int64_t seconds) { epoch_ += seconds; }

  private:
    std::int64_t epoch_;
    std::int64_t offset_;
};

class ManualMonotonicClock final : public MonotonicClock {
  public:
    double seconds() const override { return t_; }
    void advance(double s) { t_ += s; }

  private:
    double t_ = 0;
};

// Real frame times measured on a monotonic clock, capped so a stall does not leap the game ahead.
class RealFrameClock final : public FrameClock {
  public:
    explicit RealFrameClock(double nominal = 1.0 / 60, double maxDelta = 0.25);
    double nextDelta() override;

  private:
    double nominal_;
    double maxDelta_;
    double last_ = -1;
    SteadyMonotonicClock clock_;
};

// The same dt every frame: headless runs replay identically.
class FixedFrameClock final : public FrameClock {
  public:
    explicit FixedFrameClock(double dt = 1.0 / 60) : dt_(dt) {}
    double nextDelta() override { return dt_; }
    void setDelta(double dt) { dt_ = dt; }

  private:
    double dt_;
};

// The process-wide wall and monotonic clocks; tests install their own and restore them after.
class Clocks {
  public:
    static const WallClock& wall();
    static const MonotonicClock& monotonic();
    // Installs a clock; null restores the system clock. Returns the previous one.
    static std::shared_ptr<const WallClock> setWall(std::shared_ptr<const WallClock> clock);
    static std::shared_ptr<const MonotonicClock> setMonotonic(std::shared_ptr<const MonotonicClock> clock);
};

}  // namespace platform

#pragma once
// The game's one seedable random generator. Its own integer and real mappings (not the standard
// library's distributions) keep a seeded sequence identical on every build, so battles replay.
#include <cstdint>

namespace platform {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }

    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    std::uint64_t nextU64();
    // A real in [0, 1).
    double nextDouble();
    // An integer in [lo, hi], both included; lo when hi < lo.
    std::int64_t nextInt(std::int64_t lo, std::int64_t hi);
    // Script-style: random(m) is an integer in [1, m].
    std::int64_t nextInt(std::int64_t m) { return nextInt(1, m); }

    // The process-wide generator of the game (seeded from the clock at start, fixed in tests).
    static Random& shared();

  private:
    std::uint64_t seed_ = 0;
    std::uint64_t s_[4] = {};
};

}  // namespace platform

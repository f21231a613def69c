/*
 * Turns one 64-bit seed into a repeatable stream of integers and reals. nextDouble and nextInt
 * both draw from nextU64, which advances the state, so the order and number of draws decide every
 * later result.
 */
#include "platform/base/Random.h"

namespace platform {
namespace {

std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::setSeed(std::uint64_t seed) {
    seed_ = seed;
    // Spreads the seed over all four words; a state of all zeros would yield only zeros.
    std::uint64_t x = seed;
    for (auto& s : s_) {
        s = splitMix(x);
    }
}

// xoshiro256** by Blackman and Vigna.
std::uint64_t Random::nextU64() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double Random::nextDouble() {
    return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}

std::int64_t Random::nextInt(std::int64_t lo, std::int64_t hi) {
    // Returns without a draw, so the stream does not move.
    if (hi <= lo) {
        return lo;
    }
    // Unsigned arithmetic cannot overflow: -2 to 3 gives 6, and a remainder of 5 wraps back to 3.
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    if (span == 0) {  // the whole 64-bit range
        return static_cast<std::int64_t>(nextU64());
    }
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = nextU64();
    } while (r >= limit);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + r % span);
}

Random& Random::shared() {
    static Random generator;
    return generator;
}

}  // namespace platform

#pragma once
// The stage tools' own seeded generator: xoshiro256** seeded through splitmix64, with integer and
// real mappings of its own, so a seed gives the same stage set on every compiler and library.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace stagegen {

// Deterministic generator of the stage tools; copied state gives the same draws.
class Rng {
  public:
    explicit Rng(std::uint64_t seed = 1) {
        for (auto& word : s_) {
            seed += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t next() {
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

    // An integer in [lo, hi], both included (lo when hi < lo), by rejection: no modulo bias.
    int uniform(int lo, int hi) {
        if (hi <= lo) {
            return lo;
        }
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        std::uint64_t value = next();
        while (value >= limit) {
            value = next();
        }
        return lo + static_cast<int>(value % span);
    }

    // A real in [0, 1).
    double real() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    bool chance(double p) { return real() < p; }

    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
            std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(uniform(0, i))]);
        }
    }

    // An index drawn with the given non-negative weights; -1 when they sum to 0.
    int weighted(const std::vector<double>& weights) {
        double total = 0;
        for (double w : weights) {
            total += w;
        }
        if (total <= 0) {
            return -1;
        }
        double r = real() * total;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            r -= weights[i];
            if (r < 0 && weights[i] > 0) {
                return static_cast<int>(i);
            }
        }
        for (std::size_t i = weights.size(); i > 0; --i) {
            if (weights[i - 1] > 0) {
                return static_cast<int>(i - 1);
            }
        }
        return -1;
    }

  private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4] = {};
};

// FNV-1a over a text: turns a layout name into a seed that does not depend on generation order.
inline std::uint64_t hashName(std::string_view text, std::uint64_t basis = 0xCBF29CE484222325ULL) {
    std::uint64_t h = basis;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ULL;
    }
    return h;
}

}  // namespace stagegen

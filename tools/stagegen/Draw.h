#pragma once
// The stage tools' draws on the game's seeded generator (platform::Random): whole numbers in a range,
// chances, shuffles and weighted picks, and the seed of a layout name, so a seed gives the same stage
// set on every compiler and library.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Random.h"

namespace stagegen {

// An integer in [lo, hi], both included (lo when hi < lo).
inline int uniform(platform::Random& random, int lo, int hi) {
    return static_cast<int>(random.nextInt(lo, hi));
}

inline bool chance(platform::Random& random, double p) {
    return random.nextDouble() < p;
}

template <typename T>
void shuffle(platform::Random& random, std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
        std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(uniform(random, 0, i))]);
    }
}

// An index drawn with the given non-negative weights; -1 when they sum to 0.
inline int weighted(platform::Random& random, const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights) {
        total += w;
    }
    if (total <= 0) {
        return -1;
    }
    double r = random.nextDouble() * total;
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

#pragma once

#include <cstdint>

#include "platform/render/Image.h"

// A hash of a picture's pixels (FNV-1a over their channels), so two builds can be shown to draw the same
// frames.
inline std::uint64_t frameHash(const platform::render::Image& image) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const platform::Color4B& p : image.pixels) {
        for (std::uint8_t channel : {p.r, p.g, p.b, p.a}) {
            hash = (hash ^ channel) * 1099511628211ull;
        }
    }
    return hash;
}

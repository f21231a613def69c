// What blending a kept copy costs: a board's ball (a 46 x 46 disc, opaque inside, its edge fading out,
// clear corners) blended untinted 120 times onto a 518 x 922 target without alpha (as the window's), as a
// redrawn board blends its balls from their copies: argument 0 texel by texel, 1 through the picture's runs
// (clear ones skipped, opaque ones copied), as copies are blended. The counter `ns_per_pixel` is per pixel
// of the picture's square.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/render/TriangleSpans.h"

namespace {

constexpr int kTargetWidth = 518, kTargetHeight = 922;
constexpr int kBall = 46, kBalls = 120;

std::vector<std::uint32_t> ball() {
    std::vector<std::uint32_t> pixels(kBall * kBall);
    const float centre = (kBall - 1) / 2.0f;
    for (int y = 0; y < kBall; ++y) {
        for (int x = 0; x < kBall; ++x) {
            const float r = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
            const std::uint32_t alpha = r < 20 ? 255 : r < 23 ? static_cast<std::uint32_t>((23 - r) * 85) : 0;
            pixels[static_cast<std::size_t>(y * kBall + x)] = alpha << 24 |
                                                              static_cast<std::uint32_t>(x * 5) << 16 |
                                                              static_cast<std::uint32_t>(y * 5) << 8 | 90;
        }
    }
    return pixels;
}

void BM_BallsBlended(benchmark::State& state) {
    const bool throughRuns = state.range(0) != 0;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 40, 60, 90));
    const std::vector<std::uint32_t> pixels = ball();
    const platform::render::TexelSource source{pixels.data(), kBall, kBall, kBall, SDL_PIXELFORMAT_ARGB8888};
    const platform::render::TexelRuns runs = platform::render::runsOf(source);
    const SDL_Rect clip{0, 0, kTargetWidth, kTargetHeight};
    for (auto _ : state) {
        for (int i = 0; i < kBalls; ++i) {
            const SDL_Point at{(i % 11) * kBall, (i / 11) * kBall + 60};
            platform::render::blendPicture(target, clip, source, at, {255, 255, 255, 255},
                                           SDL_BLENDMODE_BLEND, throughRuns ? &runs : nullptr);
        }
        benchmark::DoNotOptimize(target->pixels);
    }
    state.counters["ns_per_pixel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBalls * kBall * kBall,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_BallsBlended)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

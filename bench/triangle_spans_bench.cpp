// What a turned, enlarged picture costs on the software renderer's path: a 200 x 200 glow (a radial
// falloff of alpha, clear corners) at twice its size, turned by a new angle each iteration, drawn onto a
// 518 x 922 target without alpha (as the window's) by SDL's own triangles, by SDL's triangles into a layer
// then blitted (how a first-seen shape was drawn before), and written a row's span at a time. The counter
// `ns_per_pixel` is per pixel of the picture's drawn square. Written so too: the launcher's turning ring, a
// part of a large sheet, translucent and drawn smaller (BM_WrittenFromASheet), also after a sleep. The dots:
// 200 translucent dots of the chapter map's sizes (12-cornered outlines, radius 3 to 9 pixels), filled as one
// outline each and as their ten triangles, and 200 of the smallest (radius 0.3 to 2.4); `ns_per_dot` per dot.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/render/TriangleSpans.h"

namespace {

constexpr int kTargetWidth = 518, kTargetHeight = 922;
constexpr int kPicture = 200;
constexpr float kScale = 2;

struct Stage {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    std::vector<std::uint32_t> pixels = glow();
    SDL_Texture* texture = nullptr;
    SDL_Texture* layer = nullptr;

    Stage() {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kPicture,
                                    kPicture);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kPicture * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const int side = static_cast<int>(kPicture * kScale * 1.5f);
        layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, side, side);
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 40, 60, 90));
    }
    ~Stage() {
        SDL_DestroyTexture(layer);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }

    static std::vector<std::uint32_t> glow() {
        std::vector<std::uint32_t> out(kPicture * kPicture);
        for (int y = 0; y < kPicture; ++y) {
            for (int x = 0; x < kPicture; ++x) {
                const float dx = static_cast<float>(x) - kPicture / 2.0f,
                            dy = static_cast<float>(y) - kPicture / 2.0f;
                const float fall = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy) / (kPicture / 2.0f));
                const auto alpha = static_cast<std::uint32_t>(255 * fall * fall);
                out[static_cast<std::size_t>(y * kPicture + x)] = (alpha << 24) | 0x40d0ffu;
            }
        }
        return out;
    }

    // The picture's two triangles at the frame's angle, about the target's middle (or a layer's).
    std::vector<SDL_Vertex> quad(int frame, float cx, float cy, float scale = kScale) const {
        const float r = static_cast<float>(frame % 360 * 7 + 3) * 3.14159265f / 180, c = std::cos(r),
                    s = std::sin(r);
        const float h = kPicture * scale / 2;
        auto at = [&](float x, float y, float u, float v) {
            return SDL_Vertex{{cx + x * c - y * s, cy + x * s + y * c}, {255, 255, 255, 255}, {u, v}};
        };
        return {at(-h, -h, 0, 0), at(h, -h, 1, 0), at(-h, h, 0, 1), at(h, h, 1, 1)};
    }
};

const int kIndices[] = {0, 1, 2, 2, 1, 3};

void setPixels(benchmark::State& state, float scale = kScale) {
    const double pixels = static_cast<double>(kPicture * scale) * (kPicture * scale);
    state.counters["ns_per_pixel"] = benchmark::Counter(
        pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SdlTriangles(benchmark::State& state) {
    Stage stage;
    int frame = 0;
    for (auto _ : state) {
        const std::vector<SDL_Vertex> v =
            stage.quad(frame++, kTargetWidth / 2.0f + 0.3f, kTargetHeight / 2.0f + 0.6f);
        SDL_RenderGeometry(stage.renderer, stage.texture, v.data(), 4, kIndices, 6);
        SDL_RenderFlush(stage.renderer);
    }
    setPixels(state);
}
BENCHMARK(BM_SdlTriangles);

void BM_SdlTrianglesThroughALayer(benchmark::State& state) {
    Stage stage;
    int frame = 0;
    int side = 0;
    SDL_QueryTexture(stage.layer, nullptr, nullptr, &side, nullptr);
    const SDL_Rect whole{0, 0, side, side};
    for (auto _ : state) {
        const std::vector<SDL_Vertex> v = stage.quad(frame++, side / 2.0f, side / 2.0f);
        SDL_SetRenderTarget(stage.renderer, stage.layer);
        SDL_SetRenderDrawBlendMode(stage.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(stage.renderer, 0, 0, 0, 0);
        SDL_RenderFillRect(stage.renderer, &whole);
        SDL_SetTextureBlendMode(stage.texture, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(stage.renderer, stage.texture, v.data(), 4, kIndices, 6);
        SDL_SetTextureBlendMode(stage.texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(stage.renderer, nullptr);
        const SDL_Rect to{kTargetWidth / 2 - side / 2, kTargetHeight / 2 - side / 2, side, side};
        SDL_RenderCopy(stage.renderer, stage.layer, &whole, &to);
        SDL_RenderFlush(stage.renderer);
    }
    setPixels(state);
}
BENCHMARK(BM_SdlTrianglesThroughALayer);

void BM_WrittenInSpans(benchmark::State& state) {
    Stage stage;
    // The picture's pixels are kept in the order of the target's channels, as the renderer reads them.
    std::vector<std::uint32_t> ordered(stage.pixels.size());
    SDL_ConvertPixels(kPicture, kPicture, SDL_PIXELFORMAT_ABGR8888, stage.pixels.data(), kPicture * 4,
                      SDL_PIXELFORMAT_ARGB8888, ordered.data(), kPicture * 4);
    const platform::render::TexelSource source{ordered.data(), kPicture, kPicture, kPicture,
                                               SDL_PIXELFORMAT_ARGB8888};
    const SDL_Rect clip{0, 0, kTargetWidth, kTargetHeight};
    const float scale = static_cast<float>(state.range(0)) / 100;
    int frame = 0;
    for (auto _ : state) {
        const std::vector<SDL_Vertex> v =
            stage.quad(frame++, kTargetWidth / 2.0f + 0.3f, kTargetHeight / 2.0f + 0.6f, scale);
        benchmark::DoNotOptimize(platform::render::drawTriangles(
            stage.target, clip, source, SDL_BLENDMODE_BLEND, v.data(), 4, kIndices, 6));
    }
    setPixels(state, scale);
}
// At twice its size (a title's glow) and a little smaller (a battle's turning star): texel steps below
// one texel a pixel and near one, whose carries fall irregularly.
BENCHMARK(BM_WrittenInSpans)->Arg(200)->Arg(87);

// The launcher's turning ring: a 120 x 120 part of a 1,024 x 326 sheet (a translucent ring, its alpha
// rising to 220 and falling off outward, a clear middle and clear corners, as the battle's art has it) drawn
// 90 pixels across, turned by a new angle each iteration.
void BM_WrittenFromASheet(benchmark::State& state) {
    Stage stage;
    constexpr int kSheetWidth = 1024, kSheetHeight = 326, kRing = 120, kLeft = 834, kTop = 2;
    std::vector<std::uint32_t> sheet(static_cast<std::size_t>(kSheetWidth) * kSheetHeight, 0);
    for (int y = 0; y < kRing; ++y) {
        for (int x = 0; x < kRing; ++x) {
            const float dx = static_cast<float>(x) - kRing / 2.0f, dy = static_cast<float>(y) - kRing / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float rise = (r - 24) / 13, fall = (60 - r) / 20;
            const std::uint32_t alpha =
                r < 24 || r > 60 ? 0
                                 : static_cast<std::uint32_t>(4 + 216 * std::min(1.0f, std::min(rise, fall)));
            sheet[static_cast<std::size_t>(y + kTop) * kSheetWidth + kLeft + x] = (alpha << 24) | 0x40d0ffu;
        }
    }
    const platform::render::TexelSource source{sheet.data(), kSheetWidth, kSheetHeight, kSheetWidth,
                                               SDL_PIXELFORMAT_ARGB8888};
    const SDL_Rect clip{0, 0, kTargetWidth, kTargetHeight};
    constexpr float kSide = 90;
    const float u0 = static_cast<float>(kLeft) / kSheetWidth,
                u1 = static_cast<float>(kLeft + kRing) / kSheetWidth;
    const float v0 = static_cast<float>(kTop) / kSheetHeight,
                v1 = static_cast<float>(kTop + kRing) / kSheetHeight;
    // With a second argument of 1, the ring's round is given: its middle and corners are passed over.
    const platform::render::ClearRound round =
        platform::render::clearRoundOf(source, {kLeft - 1, kTop - 1, kRing + 2, kRing + 2});
    const platform::render::ClearRound* given = state.range(1) != 0 ? &round : nullptr;
    int frame = 0;
    for (auto _ : state) {
        if (state.range(0) != 0) {
            state.PauseTiming();
            SDL_Delay(15);
            state.ResumeTiming();
        }
        const float turn = static_cast<float>(frame++ % 360 * 7 + 3) * 3.14159265f / 180;
        const float c = std::cos(turn), s = std::sin(turn), h = kSide / 2;
        const float cx = kTargetWidth / 2.0f + 0.3f, cy = kTargetHeight / 2.0f + 0.6f;
        auto at = [&](float x, float y, float u, float v) {
            return SDL_Vertex{{cx + x * c - y * s, cy + x * s + y * c}, {255, 255, 255, 255}, {u, v}};
        };
        const SDL_Vertex v[4] = {at(-h, -h, u0, v0), at(h, -h, u1, v0), at(-h, h, u0, v1), at(h, h, u1, v1)};
        benchmark::DoNotOptimize(platform::render::drawTriangles(
            stage.target, clip, source, SDL_BLENDMODE_BLEND, v, 4, kIndices, 6, nullptr, given));
    }
    state.counters["ns_per_pixel"] =
        benchmark::Counter(static_cast<double>(kSide) * kSide * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// With a first argument of 1: the thread sleeps 15 ms before each drawing, as the game's does between frames.
// The drawing then takes two to three times as long; in the window it takes what this case shows.
BENCHMARK(BM_WrittenFromASheet)->Args({0, 0})->Args({0, 1});
BENCHMARK(BM_WrittenFromASheet)->Args({1, 0})->Args({1, 1})->Iterations(300);

// The dots' outlines at fractions of a pixel, a fan from each one's first corner, in one colour: radius 3 to
// 9 pixels, or with `small` 0.3 to 2.4 (the sparks of a chapter map far off, a few pixels across).
std::vector<SDL_Vertex> dots(int frame, bool small) {
    std::vector<SDL_Vertex> out;
    for (int d = 0; d < 200; ++d) {
        const float cx =
            20.5f + static_cast<float>((d * 37 + frame * 3) % 480) + 0.3f * static_cast<float>(d % 3);
        const float cy = 20.25f + static_cast<float>((d * 53 + frame * 5) % 880);
        const float radius = small ? 0.3f + 0.3f * static_cast<float>(d % 8) : 3 + static_cast<float>(d % 7);
        for (int i = 0; i < 12; ++i) {
            const float a = 2 * 3.14159265f * static_cast<float>(i) / 12;
            out.push_back({{cx + radius * std::cos(a), cy + radius * std::sin(a)}, {250, 240, 160, 180}, {}});
        }
    }
    return out;
}

// Each dot's ten triangles as the renderer makes them (`fan`), or the same triangles with their corners
// in another order, which are filled triangle by triangle (a box of a few pixels, pixel by pixel).
void fillDots(benchmark::State& state, bool fan, bool small = false) {
    Stage stage;
    std::vector<int> indices;
    for (int i = 1; i + 1 < 12; ++i) {
        if (fan) {
            indices.insert(indices.end(), {0, i, i + 1});
        } else {
            indices.insert(indices.end(), {i, i + 1, 0});
        }
    }
    const SDL_Rect clip{0, 0, kTargetWidth, kTargetHeight};
    // Made beforehand: building the outlines is not what is measured.
    std::vector<std::vector<SDL_Vertex>> frames;
    for (int f = 0; f < 16; ++f) {
        frames.push_back(dots(f, small));
    }
    std::size_t frame = 0;
    for (auto _ : state) {
        const std::vector<SDL_Vertex>& v = frames[frame++ % frames.size()];
        for (std::size_t d = 0; d < v.size(); d += 12) {
            benchmark::DoNotOptimize(platform::render::fillTriangles(stage.target, clip, SDL_BLENDMODE_BLEND,
                                                                     v.data() + d, 12, indices.data(),
                                                                     static_cast<int>(indices.size())));
        }
    }
    state.counters["ns_per_dot"] = benchmark::Counter(
        200 * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_DotsAsTriangles(benchmark::State& state) {
    fillDots(state, false);
}
BENCHMARK(BM_DotsAsTriangles);
void BM_DotsAsOutlines(benchmark::State& state) {
    fillDots(state, true);
}
BENCHMARK(BM_DotsAsOutlines);
void BM_SmallDotsAsOutlines(benchmark::State& state) {
    fillDots(state, true, true);
}
BENCHMARK(BM_SmallDotsAsOutlines);

}  // namespace

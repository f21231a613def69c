#include "platform/render/TriangleSpans.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace platform::render {
namespace {

// Triangles written by drawTriangles must show exactly what SDL's software renderer draws for them: the
// same pixels inside, the same texels, the same blended colours, byte for byte, in every format pair.
class TriangleSpansTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 61, kHeight = 47;
    static constexpr int kTexWidth = 17, kTexHeight = 13;

    struct Pose {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    // A picture of varied colours: clear, opaque and partly clear texels, in the texture's format.
    static std::vector<std::uint32_t> picture(Uint32 format) {
        std::vector<std::uint32_t> pixels(kTexWidth * kTexHeight);
        const SDL_PixelFormat* f = SDL_AllocFormat(format);
        for (int y = 0; y < kTexHeight; ++y) {
            for (int x = 0; x < kTexWidth; ++x) {
                const int k = y * kTexWidth + x;
                const Uint8 alpha = k % 5 == 0 ? 0 : k % 3 == 0 ? 255 : static_cast<Uint8>(k * 41 % 256);
                pixels[static_cast<std::size_t>(k)] =
                    SDL_MapRGBA(f, static_cast<Uint8>(x * 15), static_cast<Uint8>(y * 19),
                                static_cast<Uint8>(k * 23 % 256), alpha);
            }
        }
        SDL_FreeFormat(const_cast<SDL_PixelFormat*>(f));
        return pixels;
    }

    // A target of the format with a varied background (and varied alpha where it has alpha).
    static SDL_Surface* background(Uint32 format) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
        for (int y = 0; y < kHeight; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < kWidth; ++x) {
                row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(255 - y * 5),
                                     static_cast<Uint8>((x * y) % 256), static_cast<Uint8>(x * 7 + y));
            }
        }
        return s;
    }

    // Draws the pose both ways and tells where the two targets first differ; empty when they agree.
    // `written` tells whether drawTriangles took it. Through a copy, the triangles are first written
    // white and unblended into a clear picture, which is then blended onto the target (as a kept copy is).
    static std::string compare(Uint32 textureFormat, Uint32 targetFormat, SDL_BlendMode blend,
                               const Pose& pose, const SDL_Rect* clip, bool& written,
                               bool throughCopy = false) {
        const std::vector<std::uint32_t> pixels = picture(textureFormat);
        SDL_Surface* bySdl = background(targetFormat);
        SDL_Surface* byUs = background(targetFormat);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl);
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STATIC, kTexWidth, kTexHeight);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kTexWidth * 4);
        SDL_SetTextureBlendMode(texture, blend);
        SDL_RenderSetClipRect(renderer, clip);
        SDL_RenderGeometry(renderer, texture, pose.vertices.data(), static_cast<int>(pose.vertices.size()),
                           pose.indices.data(), static_cast<int>(pose.indices.size()));
        SDL_RenderFlush(renderer);

        const TexelSource source{pixels.data(), kTexWidth, kTexHeight, kTexWidth, textureFormat};
        SDL_Rect cut{0, 0, kWidth, kHeight};
        if (clip != nullptr) {
            SDL_IntersectRect(clip, &cut, &cut);
        }
        if (throughCopy) {
            Pose white = pose;
            for (SDL_Vertex& v : white.vertices) {
                v.color = kWhite;
            }
            std::vector<std::uint32_t> copied(kWidth * kHeight, 0);
            SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormatFrom(copied.data(), kWidth, kHeight, 32,
                                                                   kWidth * 4, textureFormat);
            written = drawTriangles(copy, {0, 0, kWidth, kHeight}, source, SDL_BLENDMODE_NONE,
                                    white.vertices.data(), static_cast<int>(white.vertices.size()),
                                    white.indices.data(), static_cast<int>(white.indices.size())) &&
                      blendPicture(byUs, cut, {copied.data(), kWidth, kHeight, kWidth, textureFormat}, {0, 0},
                                   pose.vertices[0].color, blend);
            SDL_FreeSurface(copy);
        } else {
            written = drawTriangles(byUs, cut, source, blend, pose.vertices.data(),
                                    static_cast<int>(pose.vertices.size()), pose.indices.data(),
                                    static_cast<int>(pose.indices.size()));
        }
        std::string difference;
        for (int y = 0; y < kHeight && difference.empty() && written; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t a = 0, b = 0;
                std::memcpy(&a, static_cast<std::uint8_t*>(bySdl->pixels) + y * bySdl->pitch + x * 4, 4);
                std::memcpy(&b, static_cast<std::uint8_t*>(byUs->pixels) + y * byUs->pitch + x * 4, 4);
                if (targetFormat == SDL_PIXELFORMAT_RGB888) {
                    a &= 0xffffff;
                    b &= 0xffffff;
                }
                if (a != b) {
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d): SDL %08x, written %08x", x, y, a, b);
                    difference = text;
                    break;
                }
            }
        }
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(bySdl);
        SDL_FreeSurface(byUs);
        return difference;
    }

    // A picture whose every texel is its own: its place in the low bytes, an alpha that is never clear.
    static std::vector<std::uint32_t> numberedTexels(int width, int height) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = (0x01000000u * (1 + i % 250)) | static_cast<std::uint32_t>(i);
        }
        return pixels;
    }

    // What SDL's software renderer draws of the triangles into a clear layer of `side` x `side` pixels,
    // unblended, from `pixels`, a picture of width x height ABGR8888 texels.
    static SDL_Surface* drawnBySdl(const std::vector<std::uint32_t>& pixels, int width, int height,
                                   const SDL_Vertex* corners, int cornerCount, const int* indices,
                                   int indexCount, int side) {
        SDL_Surface* layer = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(layer);
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, texture, corners, cornerCount, indices, indexCount);
        SDL_RenderFlush(renderer);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        return layer;
    }

    // A picture's rectangle turned by `degrees` about (cx, cy), `uv` its part of the picture.
    static Pose quad(float cx, float cy, float halfWidth, float halfHeight, float degrees, SDL_Color colour,
                     SDL_FRect uv = {0, 0, 1, 1}) {
        const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
        auto at = [&](float x, float y, float u, float v) {
            return SDL_Vertex{{cx + x * c - y * s, cy + x * s + y * c}, colour, {u, v}};
        };
        return {{at(-halfWidth, -halfHeight, uv.x, uv.y), at(halfWidth, -halfHeight, uv.x + uv.w, uv.y),
                 at(-halfWidth, halfHeight, uv.x, uv.y + uv.h),
                 at(halfWidth, halfHeight, uv.x + uv.w, uv.y + uv.h)},
                {0, 1, 2, 2, 1, 3}};
    }

    static constexpr SDL_Color kWhite{255, 255, 255, 255};
    static constexpr Uint32 kTextureFormats[] = {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888};
    static constexpr Uint32 kTargetFormats[] = {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888,
                                                SDL_PIXELFORMAT_ARGB8888};
    static constexpr SDL_BlendMode kBlends[] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_NONE};

    // Runs the pose in every format pair and blend, and through a copy where `copied` (poses whose
    // triangles do not overlap: where they overlap, drawing blends twice and a copy keeps one texel); every
    // one must be written and match.
    static void expectSame(const Pose& pose, const SDL_Rect* clip = nullptr, bool copied = true) {
        for (Uint32 textureFormat : kTextureFormats) {
            for (Uint32 targetFormat : kTargetFormats) {
                for (SDL_BlendMode blend : kBlends) {
                    for (bool throughCopy : {false, true}) {
                        if (throughCopy && (blend == SDL_BLENDMODE_NONE || !copied)) {
                            continue;
                        }
                        SCOPED_TRACE(std::string(SDL_GetPixelFormatName(textureFormat)) + " onto " +
                                     SDL_GetPixelFormatName(targetFormat) +
                                     (blend == SDL_BLENDMODE_ADD    ? ", added"
                                      : blend == SDL_BLENDMODE_NONE ? ", replacing"
                                                                    : ", blended") +
                                     (throughCopy ? ", through a copy" : ""));
                        bool written = false;
                        EXPECT_EQ(
                            compare(textureFormat, targetFormat, blend, pose, clip, written, throughCopy),
                            "");
                        EXPECT_TRUE(written);
                    }
                }
            }
        }
    }

    // Calls `body` for each pose in every blend and target format, with the case named in the trace.
    static void forEachBlendAndTarget(const std::vector<Pose>& poses,
                                      const std::function<void(const Pose&, SDL_BlendMode, Uint32)>& body) {
        for (std::size_t n = 0; n < poses.size(); ++n) {
            for (SDL_BlendMode blend : kBlends) {
                for (Uint32 targetFormat : kTargetFormats) {
                    SCOPED_TRACE(std::to_string(n) + " onto " + SDL_GetPixelFormatName(targetFormat) +
                                 (blend == SDL_BLENDMODE_ADD    ? ", added"
                                  : blend == SDL_BLENDMODE_NONE ? ", replacing"
                                                                : ", blended"));
                    body(poses[n], blend, targetFormat);
                }
            }
        }
    }
};

TEST_F(TriangleSpansTest, TurnedAndScaledPicturesMatchSdlsTriangles) {
    struct Case {
        const char* name;
        Pose pose;
    };
    const SDL_Rect clip{9, 7, 33, 25};
    const Case cases[] = {
        {"turned a little, enlarged", quad(30.3f, 22.6f, 20.2f, 14.9f, 7, kWhite)},
        {"turned far, shrunk", quad(31.5f, 24.25f, 6.1f, 4.4f, 143, kWhite)},
        {"much enlarged (texels repeat)", quad(29.9f, 23.1f, 40.7f, 33.3f, 31, kWhite)},
        {"tinted and faded", quad(30.7f, 21.2f, 17.3f, 12.8f, 250, {200, 90, 255, 170})},
        {"nearly clear", quad(28.2f, 25.6f, 15, 15, 66, {255, 255, 255, 3})},
        {"part of the picture", quad(30.1f, 23.9f, 18.4f, 11.7f, 321, kWhite, {0.25f, 0.1f, 0.5f, 0.6f})},
        {"mirrored", quad(30.6f, 23.3f, -16.6f, 12.2f, 12, kWhite)},
        {"hanging past every edge", quad(30.5f, 23.5f, 45.3f, 36.1f, 20, kWhite)},
        {"left of and above the target", quad(-3.7f, -2.2f, 12.4f, 9.9f, 41, kWhite)},
        {"a sliver", quad(30.2f, 23.8f, 25.5f, 0.8f, 3, kWhite)},
        {"one pixel", quad(30.6f, 23.4f, 0.6f, 0.7f, 45, kWhite)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSame(c.pose);
        SCOPED_TRACE("clipped");
        expectSame(c.pose, &clip);
    }
}

TEST_F(TriangleSpansTest, TrianglesOfAnyWindingAndCornersMatchSdlsTriangles) {
    // Loose triangles, either winding, fractional corners anywhere on and off the target, texels anywhere.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-15, kWidth + 15), y(-15, kHeight + 15), uv(0, 1);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE(n);
        const SDL_Color colour{static_cast<Uint8>(channel(random)), static_cast<Uint8>(channel(random)),
                               static_cast<Uint8>(channel(random)), static_cast<Uint8>(channel(random))};
        Pose pose;
        for (int k = 0; k < 6; ++k) {
            pose.vertices.push_back({{x(random), y(random)}, colour, {uv(random), uv(random)}});
            pose.indices.push_back(k);
        }
        expectSame(pose, nullptr, false);
    }
}

TEST_F(TriangleSpansTest, PixelsOutsideTheShownTexelsAreLeftAsWithoutThem) {
    // A picture clear but for a box of texels: drawn with that box given, only the pixels whose texels lie
    // in it are worked out, and the target must come out as it does without the box.
    const SDL_Rect box{6, 4, 5, 5};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-15, kWidth + 15), y(-15, kHeight + 15), uv(0, 1);
    std::vector<Pose> poses = {quad(30.3f, 22.6f, 20.2f, 14.9f, 7, kWhite),
                               quad(31.5f, 24.25f, 26.1f, 19.4f, 143, {200, 90, 255, 170}),
                               quad(29.9f, 23.1f, 40.7f, 33.3f, 268, kWhite),
                               quad(30.6f, 23.3f, -16.6f, 12.2f, 93, kWhite),
                               quad(30.1f, 23.9f, 18.4f, 11.7f, 321, kWhite, {0.25f, 0.1f, 0.5f, 0.6f})};
    for (int n = 0; n < 20; ++n) {
        Pose pose;
        for (int k = 0; k < 6; ++k) {
            pose.vertices.push_back({{x(random), y(random)}, kWhite, {uv(random), uv(random)}});
            pose.indices.push_back(k);
        }
        poses.push_back(pose);
    }
    const SDL_Rect empty{box.x, box.y, 0, 0};
    forEachBlendAndTarget(poses, [&](const Pose& pose, SDL_BlendMode blend, Uint32 targetFormat) {
        std::vector<std::uint32_t> pixels = picture(SDL_PIXELFORMAT_ABGR8888);
        for (int ty = 0; ty < kTexHeight; ++ty) {
            for (int tx = 0; tx < kTexWidth; ++tx) {
                const SDL_Point at{tx, ty};
                if (!SDL_PointInRect(&at, &box)) {
                    pixels[static_cast<std::size_t>(ty * kTexWidth + tx)] &= 0x00ffffffu;
                }
            }
        }
        const TexelSource source{pixels.data(), kTexWidth, kTexHeight, kTexWidth, SDL_PIXELFORMAT_ABGR8888};
        auto draw = [&](const SDL_Rect* shown, SDL_Surface* target) {
            return drawTriangles(target, {0, 0, kWidth, kHeight}, source, blend, pose.vertices.data(),
                                 static_cast<int>(pose.vertices.size()), pose.indices.data(),
                                 static_cast<int>(pose.indices.size()), shown);
        };
        SDL_Surface* whole = background(targetFormat);
        SDL_Surface* narrowed = background(targetFormat);
        const bool drawn = draw(nullptr, whole);
        EXPECT_EQ(draw(&box, narrowed), drawn);
        const std::size_t bytes = static_cast<std::size_t>(whole->pitch) * kHeight;
        EXPECT_EQ(std::memcmp(whole->pixels, narrowed->pixels, bytes), 0);
        // Nothing shown: a blend leaves the target as it was; a copy still replaces.
        SDL_Surface* none = background(targetFormat);
        SDL_Surface* untouched = background(targetFormat);
        EXPECT_EQ(draw(&empty, none), drawn);
        EXPECT_EQ(
            std::memcmp(none->pixels, blend == SDL_BLENDMODE_NONE ? whole->pixels : untouched->pixels, bytes),
            0);
        for (SDL_Surface* s : {whole, narrowed, none, untouched}) {
            SDL_FreeSurface(s);
        }
    });
}

TEST_F(TriangleSpansTest, PixelsOverARingsHoleAndPastItsRimAreLeftAsWithoutThem) {
    // A ring: texels not clear only between two distances from the picture's middle. Drawn turned, grown
    // and shrunk with its round given, the pixels over its hole and past its rim are passed over, and the
    // target must come out as it does without the round.
    constexpr int kSide = 33;
    std::vector<std::uint32_t> pixels(kSide * kSide);
    for (int ty = 0; ty < kSide; ++ty) {
        for (int tx = 0; tx < kSide; ++tx) {
            const double d = std::hypot(tx + 0.5 - kSide / 2.0, ty + 0.5 - kSide / 2.0);
            const auto k = static_cast<std::uint32_t>(ty * kSide + tx);
            const std::uint32_t alpha = d >= 6 && d <= 14 ? 1 + k * 37 % 255 : 0;
            pixels[k] = alpha << 24 | (k * 2654435761u & 0xffffffu);
        }
    }
    const TexelSource source{pixels.data(), kSide, kSide, kSide, SDL_PIXELFORMAT_ABGR8888};
    const ClearRound round = clearRoundOf(source, {0, 0, kSide, kSide});
    ASSERT_GT(round.inner, 4);
    ASSERT_LT(round.outer, 16);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> centre(5, 55), half(3, 40), turn(0, 360);
    std::vector<Pose> poses = {quad(30.5f, 23.5f, 20, 20, 17, kWhite),
                               quad(30.3f, 22.6f, 22.2f, 22.2f, 33, kWhite),
                               quad(29.9f, 23.1f, 40.7f, 33.3f, 268, {200, 90, 255, 170}),
                               quad(30.1f, 23.9f, 9.4f, 9.4f, 121, kWhite)};
    for (int n = 0; n < 40; ++n) {
        const float side = half(random);
        poses.push_back(quad(centre(random), centre(random) * 0.8f, side, side * 0.9f, turn(random), kWhite));
    }
    // A hole two texels wider than the round's loses the pixels over the ring's inner edge: the round is what
    // is passed over.
    ClearRound wider = round;
    wider.inner += 2;
    forEachBlendAndTarget(poses, [&](const Pose& pose, SDL_BlendMode blend, Uint32 targetFormat) {
        auto draw = [&](const ClearRound* given, SDL_Surface* target) {
            return drawTriangles(target, {0, 0, kWidth, kHeight}, source, blend, pose.vertices.data(),
                                 static_cast<int>(pose.vertices.size()), pose.indices.data(),
                                 static_cast<int>(pose.indices.size()), nullptr, given);
        };
        SDL_Surface* whole = background(targetFormat);
        SDL_Surface* rounded = background(targetFormat);
        ASSERT_TRUE(draw(nullptr, whole));
        ASSERT_TRUE(draw(&round, rounded));
        const std::size_t bytes = static_cast<std::size_t>(whole->pitch) * kHeight;
        EXPECT_EQ(std::memcmp(whole->pixels, rounded->pixels, bytes), 0);
        if (&pose == &poses.front() && blend == SDL_BLENDMODE_BLEND) {
            SDL_Surface* lost = background(targetFormat);
            ASSERT_TRUE(draw(&wider, lost));
            EXPECT_NE(std::memcmp(whole->pixels, lost->pixels, bytes), 0);
            SDL_FreeSurface(lost);
        }
        SDL_FreeSurface(whole);
        SDL_FreeSurface(rounded);
    });
}

TEST_F(TriangleSpansTest, ARoundHoldsEveryTexelThatIsNotClear) {
    // One texel not clear in a clear 10 x 10 box about (5, 5): its square's nearest and farthest points.
    const struct {
        int x, y;
        double inner, outer;
    } cases[] = {
        {5, 5, 0, std::sqrt(2.0)},                           // at the middle: no hole
        {8, 5, 3, std::hypot(4.0, 1.0)},                     // to the right
        {1, 2, std::hypot(3.0, 2.0), std::hypot(4.0, 3.0)},  // up and to the left
        {9, 9, std::hypot(4.0, 4.0), std::hypot(5.0, 5.0)},  // the far corner
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> pixels(10 * 10, 0x00ffffffu);
        pixels[static_cast<std::size_t>(c.y * 10 + c.x)] = 0x01000000u;
        const ClearRound round =
            clearRoundOf({pixels.data(), 10, 10, 10, SDL_PIXELFORMAT_ABGR8888}, {0, 0, 10, 10});
        EXPECT_DOUBLE_EQ(round.x, 5);
        EXPECT_DOUBLE_EQ(round.y, 5);
        EXPECT_DOUBLE_EQ(round.inner, c.inner) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(round.outer, c.outer) << c.x << ", " << c.y;
    }
    // Only the box's texels count, and a part's texels are read where the part holds them.
    std::vector<std::uint32_t> pixels(10 * 10, 0x01000000u);
    pixels[0] = 0;
    const ClearRound inside =
        clearRoundOf({pixels.data(), 10, 10, 10, SDL_PIXELFORMAT_ABGR8888}, {4, 4, 2, 2});
    EXPECT_DOUBLE_EQ(inside.inner, 0);
    EXPECT_DOUBLE_EQ(inside.outer, std::sqrt(2.0));
    // A part holding the whole picture's texels (20, 20) to (23, 23), the first at (3, 3) of its rows.
    std::vector<std::uint32_t> held(10 * 10, 0x00ffffffu);
    held[static_cast<std::size_t>(3 * 10 + 3 + 2 * 10 + 1)] = 0x01000000u;  // the whole picture's (21, 22)
    TexelSource part{held.data() + 3 * 10 + 3, 40, 40, 10, SDL_PIXELFORMAT_ABGR8888};
    part.part = {20, 20, 4, 4};
    const ClearRound ofPart = clearRoundOf(part, {20, 20, 4, 4});
    EXPECT_DOUBLE_EQ(ofPart.inner, 0);  // the texel (21, 22) holds the middle (22, 22)'s left edge
    EXPECT_DOUBLE_EQ(ofPart.outer, std::hypot(1.0, 1.0));
    // All clear: nothing lies anywhere.
    std::vector<std::uint32_t> clear(4 * 4, 0x00ffffffu);
    EXPECT_DOUBLE_EQ(clearRoundOf({clear.data(), 4, 4, 4, SDL_PIXELFORMAT_ABGR8888}, {0, 0, 4, 4}).outer, 0);
}

TEST_F(TriangleSpansTest, UprightCopiesTakeTheTexelsSdlPicks) {
    // SDL draws an upright quad as a scaled copy, not as triangles: drawn larger or smaller into a clear
    // layer, unblended, from its texels alone, each pixel must take the texel SDL's software renderer gives
    // it.
    constexpr int kPicWidth = 97, kPicHeight = 83, kLayer = 220;
    const std::vector<std::uint32_t> pixels = numberedTexels(kPicWidth, kPicHeight);
    const int lattice[6] = {0, 1, 2, 2, 1, 3};
    std::mt19937 random(5);
    std::uniform_int_distribution<int> side(1, 200), place(0, 15);
    std::uniform_real_distribution<float> start(0, 0.8f), part(0.002f, 1);
    for (int n = 0; n < 300; ++n) {
        const int x = place(random), y = place(random), w = side(random), h = side(random);
        const float u0 = start(random), v0 = start(random);
        const float u1 = u0 + part(random) * (1 - u0), v1 = v0 + part(random) * (1 - v0);
        const SDL_Vertex corners[4] = {
            {{static_cast<float>(x), static_cast<float>(y)}, kWhite, {u0, v0}},
            {{static_cast<float>(x + w), static_cast<float>(y)}, kWhite, {u1, v0}},
            {{static_cast<float>(x), static_cast<float>(y + h)}, kWhite, {u0, v1}},
            {{static_cast<float>(x + w), static_cast<float>(y + h)}, kWhite, {u1, v1}}};
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " from texels " +
                     std::to_string(u0 * kPicWidth) + ", " + std::to_string(v0 * kPicHeight));
        SDL_Surface* bySdl = drawnBySdl(pixels, kPicWidth, kPicHeight, corners, 4, lattice, 6, kLayer);
        UprightCopy copy;
        ASSERT_TRUE(uprightCopyOf(corners, 4, lattice, 6, kPicWidth, kPicHeight, copy));
        const SDL_Rect box{x, y, w, h};
        EXPECT_TRUE(SDL_RectEquals(&copy.box, &box));
        // The copy's texels alone, as a cutout of the picture holds them.
        std::vector<std::uint32_t> cutout;
        for (int row = copy.texels.y; row < copy.texels.y + copy.texels.h; ++row) {
            const auto* from = pixels.data() + row * kPicWidth + copy.texels.x;
            cutout.insert(cutout.end(), from, from + copy.texels.w);
        }
        const TexelSource texels{cutout.data(), copy.texels.w, copy.texels.h, copy.texels.w,
                                 SDL_PIXELFORMAT_ABGR8888};
        SDL_Surface* byUs = SDL_CreateRGBSurfaceWithFormat(0, kLayer, kLayer, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_TRUE(writeUpright(byUs, {0, 0, kLayer, kLayer}, texels, copy.box));
        const std::size_t bytes = static_cast<std::size_t>(byUs->pitch) * kLayer;
        EXPECT_EQ(std::memcmp(bySdl->pixels, byUs->pixels, bytes), 0);
        // Cut to a clip, only the pixels inside it are written.
        const SDL_Rect clip{x + w / 3, y + h / 4, w / 2 + 1, h / 2 + 1};
        SDL_Surface* clipped =
            SDL_CreateRGBSurfaceWithFormat(0, kLayer, kLayer, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_TRUE(writeUpright(clipped, clip, texels, copy.box));
        for (int py = 0; py < kLayer; ++py) {
            for (int px = 0; px < kLayer; ++px) {
                const SDL_Point at{px, py};
                const auto* got = static_cast<const std::uint32_t*>(clipped->pixels) + py * kLayer + px;
                const auto* whole = static_cast<const std::uint32_t*>(bySdl->pixels) + py * kLayer + px;
                ASSERT_EQ(*got, SDL_PointInRect(&at, &clip) ? *whole : 0u) << px << ", " << py;
            }
        }
        for (SDL_Surface* surface : {bySdl, byUs, clipped}) {
            SDL_FreeSurface(surface);
        }
    }
    // Other shapes are left to the triangles or to SDL.
    const SDL_Vertex upright[4] = {{{2, 3}, kWhite, {0.1f, 0.2f}},
                                   {{40, 3}, kWhite, {0.6f, 0.2f}},
                                   {{2, 30}, kWhite, {0.1f, 0.7f}},
                                   {{40, 30}, kWhite, {0.6f, 0.7f}}};
    const int fan[6] = {0, 1, 3, 0, 3, 2};
    SDL_Vertex mirrored[4], halfPixel[4], turned[4], pastTheEdge[4];
    std::copy(std::begin(upright), std::end(upright), mirrored);
    std::swap(mirrored[0].tex_coord, mirrored[1].tex_coord);
    std::swap(mirrored[2].tex_coord, mirrored[3].tex_coord);
    std::copy(std::begin(upright), std::end(upright), halfPixel);
    halfPixel[1].position.x = halfPixel[3].position.x = 40.5f;
    std::copy(std::begin(upright), std::end(upright), turned);
    turned[1].position.y = 5;
    std::copy(std::begin(upright), std::end(upright), pastTheEdge);
    pastTheEdge[1].tex_coord.x = pastTheEdge[3].tex_coord.x = 1.2f;
    struct Refused {
        const char* name;
        const SDL_Vertex* corners;
        const int* indices;
    };
    for (const Refused& c :
         {Refused{"mirrored", mirrored, lattice}, Refused{"corners between pixels", halfPixel, lattice},
          Refused{"not upright", turned, lattice}, Refused{"fanned", upright, fan},
          Refused{"texels past the picture", pastTheEdge, lattice}}) {
        SCOPED_TRACE(c.name);
        UprightCopy copy;
        EXPECT_FALSE(uprightCopyOf(c.corners, 4, c.indices, 6, kPicWidth, kPicHeight, copy));
    }
    // A layer of another channel order is left as it is.
    const TexelSource texels{pixels.data(), 10, 10, kPicWidth, SDL_PIXELFORMAT_ABGR8888};
    SDL_Surface* layer = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(writeUpright(layer, {0, 0, 64, 64}, texels, {2, 3, 38, 27}));
    const auto* written = static_cast<const std::uint32_t*>(layer->pixels);
    EXPECT_TRUE(std::all_of(written, written + 64 * 64, [](std::uint32_t p) { return p == 0; }));
    SDL_FreeSurface(layer);
}

TEST_F(TriangleSpansTest, APartOfAPictureGivesWhatTheWholeGivesAndOnlyItsOwnTexelsAreRead) {
    // A turned sprite of a picture too large to read whole is written from the texels its corners span
    // alone. Drawn so, it must show what the whole picture gives; a part that misses a corner's texel is
    // refused before anything is written (the triangles would read past it).
    const std::vector<std::uint32_t> pixels = picture(SDL_PIXELFORMAT_ABGR8888);
    const TexelSource whole{pixels.data(), kTexWidth, kTexHeight, kTexWidth, SDL_PIXELFORMAT_ABGR8888};
    struct Case {
        const char* name;
        Pose pose;
    };
    const Case cases[] = {
        {"turned a little", quad(30, 22, 12, 9, 4, kWhite, {0.2f, 0.15f, 0.5f, 0.6f})},
        {"turned and enlarged", quad(29, 24, 20, 15, 37, kWhite, {0.1f, 0.3f, 0.4f, 0.5f})},
        {"at the picture's far corner, tinted",
         quad(31, 23, 9, 8, 71, {200, 150, 90, 180}, {0.6f, 0.5f, 0.4f, 0.5f})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SDL_Vertex>& v = c.pose.vertices;
        const int n = static_cast<int>(v.size()), count = static_cast<int>(c.pose.indices.size());
        // The corners' texels and one more on each side, as the renderer reads a part.
        int x0 = kTexWidth, y0 = kTexHeight, x1 = 0, y1 = 0;
        for (const SDL_Vertex& corner : v) {
            const int tx = static_cast<int>(corner.tex_coord.x * kTexWidth);
            const int ty = static_cast<int>(corner.tex_coord.y * kTexHeight);
            x0 = std::min(x0, tx - 1);
            y0 = std::min(y0, ty - 1);
            x1 = std::max(x1, tx + 2);
            y1 = std::max(y1, ty + 2);
        }
        const SDL_Rect box{std::max(x0, 0), std::max(y0, 0), std::min(x1, kTexWidth) - std::max(x0, 0),
                           std::min(y1, kTexHeight) - std::max(y0, 0)};
        std::vector<std::uint32_t> cut;
        for (int row = box.y; row < box.y + box.h; ++row) {
            cut.insert(cut.end(), pixels.begin() + row * kTexWidth + box.x,
                       pixels.begin() + row * kTexWidth + box.x + box.w);
        }
        TexelSource part{cut.data(), kTexWidth, kTexHeight, box.w, SDL_PIXELFORMAT_ABGR8888, box};
        for (SDL_BlendMode blend : kBlends) {
            SDL_Surface* fromWhole = background(SDL_PIXELFORMAT_RGB888);
            SDL_Surface* fromPart = background(SDL_PIXELFORMAT_RGB888);
            const SDL_Rect all{0, 0, kWidth, kHeight};
            ASSERT_TRUE(
                drawTriangles(fromWhole, all, whole, blend, v.data(), n, c.pose.indices.data(), count));
            ASSERT_TRUE(drawTriangles(fromPart, all, part, blend, v.data(), n, c.pose.indices.data(), count));
            EXPECT_EQ(std::memcmp(fromWhole->pixels, fromPart->pixels,
                                  static_cast<std::size_t>(fromPart->pitch) * kHeight),
                      0);
            SDL_FreeSurface(fromWhole);
            SDL_FreeSurface(fromPart);
        }
        // A texel short of the corners' on the right and at the bottom (whose largest is taken one less).
        SDL_Surface* target = background(SDL_PIXELFORMAT_RGB888);
        SDL_Surface* untouched = background(SDL_PIXELFORMAT_RGB888);
        TexelSource short_ = part;
        short_.part.w -= 3;
        short_.part.h -= 3;
        EXPECT_FALSE(drawTriangles(target, {0, 0, kWidth, kHeight}, short_, SDL_BLENDMODE_BLEND, v.data(), n,
                                   c.pose.indices.data(), count));
        EXPECT_EQ(
            std::memcmp(target->pixels, untouched->pixels, static_cast<std::size_t>(target->pitch) * kHeight),
            0);
        // The writers of upright copies and of copies take pictures whole only.
        EXPECT_FALSE(writeUpright(target, {0, 0, kWidth, kHeight}, part, {2, 3, 10, 10}));
        EXPECT_FALSE(
            blendPicture(target, {0, 0, kWidth, kHeight}, part, {0, 0}, kWhite, SDL_BLENDMODE_BLEND));
        SDL_FreeSurface(target);
        SDL_FreeSurface(untouched);
    }
}

TEST_F(TriangleSpansTest, UprightQuadsOneAfterAnotherAreCopiedAsSdlCopiesEachOfThem) {
    // A label's characters: quads one after the other in one call, each upright and drawn larger or smaller.
    // SDL copies each as it copies one quad, in their order: written one by one into a clear layer,
    // unblended, each pixel must be what SDL gives it, also where quads overlap.
    constexpr int kPicWidth = 97, kPicHeight = 83, kLayer = 160;
    const std::vector<std::uint32_t> pixels = numberedTexels(kPicWidth, kPicHeight);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> count(2, 5), side(1, 70), place(0, 80);
    std::uniform_real_distribution<float> start(0, 0.8f), part(0.002f, 1);
    for (int n = 0; n < 100; ++n) {
        std::vector<SDL_Vertex> corners;
        std::vector<int> indices;
        const int quads = count(random);
        for (int q = 0; q < quads; ++q) {
            const auto x = static_cast<float>(place(random)), y = static_cast<float>(place(random));
            const auto w = static_cast<float>(side(random)), h = static_cast<float>(side(random));
            const float u0 = start(random), v0 = start(random);
            const float u1 = u0 + part(random) * (1 - u0), v1 = v0 + part(random) * (1 - v0);
            const int base = static_cast<int>(corners.size());
            corners.insert(corners.end(), {{{x, y}, kWhite, {u0, v0}},
                                           {{x + w, y}, kWhite, {u1, v0}},
                                           {{x, y + h}, kWhite, {u0, v1}},
                                           {{x + w, y + h}, kWhite, {u1, v1}}});
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
        }
        SCOPED_TRACE("case " + std::to_string(n) + ", " + std::to_string(quads) + " quads");
        SDL_Surface* bySdl =
            drawnBySdl(pixels, kPicWidth, kPicHeight, corners.data(), static_cast<int>(corners.size()),
                       indices.data(), static_cast<int>(indices.size()), kLayer);
        std::vector<UprightCopy> copies;
        ASSERT_TRUE(uprightCopiesOf(corners.data(), static_cast<int>(corners.size()), indices.data(),
                                    static_cast<int>(indices.size()), kPicWidth, kPicHeight, copies));
        ASSERT_EQ(copies.size(), static_cast<std::size_t>(quads));
        SDL_Surface* byUs = SDL_CreateRGBSurfaceWithFormat(0, kLayer, kLayer, 32, SDL_PIXELFORMAT_ABGR8888);
        for (const UprightCopy& copy : copies) {
            const TexelSource texels{pixels.data() + copy.texels.y * kPicWidth + copy.texels.x, copy.texels.w,
                                     copy.texels.h, kPicWidth, SDL_PIXELFORMAT_ABGR8888};
            ASSERT_TRUE(writeUpright(byUs, {0, 0, kLayer, kLayer}, texels, copy.box));
        }
        EXPECT_EQ(std::memcmp(bySdl->pixels, byUs->pixels, static_cast<std::size_t>(byUs->pitch) * kLayer),
                  0);
        SDL_FreeSurface(bySdl);
        SDL_FreeSurface(byUs);
    }
    // Anything else is left to SDL: a lattice whose cells share corners, a quad whose indices do not start at
    // its first corner, a quad not upright among upright ones, triangles that are not whole quads.
    const SDL_Vertex row[6] = {{{2, 3}, kWhite, {0.1f, 0.2f}},   {{20, 3}, kWhite, {0.3f, 0.2f}},
                               {{40, 3}, kWhite, {0.6f, 0.2f}},  {{2, 30}, kWhite, {0.1f, 0.7f}},
                               {{20, 30}, kWhite, {0.3f, 0.7f}}, {{40, 30}, kWhite, {0.6f, 0.7f}}};
    const int shared[12] = {0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5};
    SDL_Vertex two[8] = {row[0], row[1], row[3], row[4], row[1], row[2], row[4], row[5]};
    const int twoQuads[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    const int shifted[12] = {0, 1, 2, 2, 1, 3, 5, 6, 7, 7, 6, 4};
    SDL_Vertex oneTurned[8];
    std::copy(std::begin(two), std::end(two), oneTurned);
    oneTurned[5].position.y = 5;
    struct Refused {
        const char* name;
        const SDL_Vertex* corners;
        int cornerCount;
        const int* indices;
        int indexCount;
    };
    for (const Refused& c : {Refused{"cells sharing corners", row, 6, shared, 12},
                             Refused{"indices not from the first corner", two, 8, shifted, 12},
                             Refused{"one quad not upright", oneTurned, 8, twoQuads, 12},
                             Refused{"a quad and a half", two, 8, twoQuads, 9},
                             Refused{"corners past the vertices", two, 7, twoQuads, 12}}) {
        SCOPED_TRACE(c.name);
        std::vector<UprightCopy> copies;
        EXPECT_FALSE(uprightCopiesOf(c.corners, c.cornerCount, c.indices, c.indexCount, kPicWidth, kPicHeight,
                                     copies));
        EXPECT_TRUE(copies.empty());
    }
}

TEST_F(TriangleSpansTest, WhatSdlDrawsAnotherWayIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        Pose pose;
    };
    Pose twoColours = quad(30, 20, 10, 8, 30, kWhite);
    twoColours.vertices[3].color = {255, 0, 0, 255};
    Pose outOfPicture = quad(30, 20, 10, 8, 30, kWhite);
    outOfPicture.vertices[1].tex_coord.x = 1.5f;
    const Case cases[] = {
        // SDL copies a rectangle of two triangles as a scaled picture, with its own texel picks.
        {"along the axes", quad(30.5f, 20.5f, 10.2f, 8.3f, 0, kWhite)},
        {"corners of two colours", twoColours},
        {"texture coordinates past the picture", outOfPicture},
        // Every corner on the picture's right edge: SDL would read the texels past it.
        {"a picture of no width", quad(30, 20, 10, 8, 30, kWhite, {1, 0, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> pixels = picture(SDL_PIXELFORMAT_ABGR8888);
        const TexelSource source{pixels.data(), kTexWidth, kTexHeight, kTexWidth, SDL_PIXELFORMAT_ABGR8888};
        SDL_Surface* target = background(SDL_PIXELFORMAT_ABGR8888);
        SDL_Surface* untouched = background(SDL_PIXELFORMAT_ABGR8888);
        EXPECT_FALSE(drawTriangles(target, {0, 0, kWidth, kHeight}, source, SDL_BLENDMODE_BLEND,
                                   c.pose.vertices.data(), static_cast<int>(c.pose.vertices.size()),
                                   c.pose.indices.data(), static_cast<int>(c.pose.indices.size())));
        EXPECT_EQ(
            std::memcmp(target->pixels, untouched->pixels, static_cast<std::size_t>(target->pitch) * kHeight),
            0);
        SDL_FreeSurface(target);
        SDL_FreeSurface(untouched);
    }
}

// Shapes of one colour filled by fillTriangles must show what SDL's software renderer fills for them on a
// window's framebuffer (XRGB8888): the same pixels, the same blended colours.
TEST_F(TriangleSpansTest, ShapesOfOneColourMatchSdlsFills) {
    // A fan about the centre, as a dot is drawn: its first spoke lies along the x axis.
    auto fan = [](float cx, float cy, float radius, int segments, SDL_Color colour) {
        Pose pose;
        pose.vertices.push_back({{cx, cy}, colour, {}});
        for (int i = 0; i < segments; ++i) {
            const float angle = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
            pose.vertices.push_back(
                {{cx + radius * std::cos(angle), cy + radius * std::sin(angle)}, colour, {}});
        }
        for (int i = 0; i < segments; ++i) {
            pose.indices.insert(pose.indices.end(), {0, 1 + i, 1 + (i + 1) % segments});
        }
        return pose;
    };
    // A dot as the renderer fills it: its outline's corners, a fan from the first (filled as one outline
    // where its whole-pixel corners make a convex one).
    auto dot = [](float cx, float cy, float radius, int segments) {
        Pose pose;
        for (int i = 0; i < segments; ++i) {
            const float angle = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
            pose.vertices.push_back({{cx + radius * std::cos(angle), cy + radius * std::sin(angle)}, {}, {}});
        }
        for (int i = 1; i + 1 < segments; ++i) {
            pose.indices.insert(pose.indices.end(), {0, i, i + 1});
        }
        return pose;
    };
    // A colour layer's rectangle as drawn upright: from the bottom left, counter-clockwise on the screen,
    // a fan from the first corner. SDL fills it as two triangles, not as a rectangle.
    auto layer = [](float x0, float y0, float x1, float y1) {
        return Pose{{{{x0, y1}, {}, {}}, {{x1, y1}, {}, {}}, {{x1, y0}, {}, {}}, {{x0, y0}, {}, {}}},
                    {0, 1, 2, 0, 2, 3}};
    };
    std::mt19937 random(46);
    std::uniform_real_distribution<float> place(-5, 66);
    std::vector<Pose> poses = {
        fan(30.3f, 20.7f, 12.4f, 10, {}), fan(5.5f, 44, 9, 10, {}),     fan(30, 20, 3.2f, 10, {}),
        quad(30, 20, 14, 9, 33, {}),      layer(0, 0, 61, 47),          layer(-3.5f, 2.25f, 40.7f, 46.9f),
        layer(12.2f, 8.8f, 13.1f, 30.4f), layer(5, 20.5f, 55.5f, 21.2f)};
    for (int i = 0; i < 40; ++i) {
        Pose loose;
        for (int k = 0; k < 6; ++k) {
            loose.vertices.push_back({{place(random), place(random) * 0.7f}, {}, {}});
        }
        loose.indices = {0, 1, 2, 3, 4, 5, 0, 2, 4};
        poses.push_back(loose);
    }
    std::mt19937 dots(12);
    std::uniform_real_distribution<float> radius(0.4f, 24);
    for (int i = 0; i < 60; ++i) {
        const float x = place(dots), y = place(dots) * 0.7f;
        poses.push_back(dot(x, y, radius(dots), i % 5 == 4 ? 20 : 12));
    }
    // The smallest dots (a map's sparks far off): their whole-pixel outlines are mostly not convex, and
    // often flat or folded over themselves, so pixels may be blended twice or not at all.
    std::uniform_real_distribution<float> tiny(0.2f, 3);
    for (int i = 0; i < 80; ++i) {
        const float x = place(dots), y = place(dots) * 0.7f, r = tiny(dots);
        poses.push_back(dot(x, y, r, 12));
        // The same whole-pixel outline elsewhere (and cut by the clip another way), filled from its kept
        // mask when masks are kept.
        if (i % 4 == 0) {
            poses.push_back(dot(x + 9, y - 4, r, 12));
        }
    }
    // A dot's corners whose triangles leave a fan's order only in the last one: filled as its triangles,
    // not as the outline.
    for (const float r : {2.5f, 9.0f}) {
        Pose pose = dot(30.4f, 20.6f, r, 12);
        pose.indices[pose.indices.size() - 3] = 1;
        poses.push_back(pose);
    }
    std::mt19937 sizes(7);
    for (int i = 0; i < 12; ++i) {
        const float x = place(sizes), y = place(sizes) * 0.7f;
        poses.push_back(
            layer(x, y, x + std::abs(place(sizes)) * 0.5f + 0.3f, y + std::abs(place(sizes)) * 0.4f + 0.3f));
    }
    const SDL_Color colours[] = {{200, 90, 30, 1},   {10, 250, 128, 77}, {255, 255, 255, 128}, {0, 0, 0, 200},
                                 {90, 180, 45, 254}, {12, 34, 56, 255},  {70, 70, 70, 0}};
    const SDL_Rect clip{7, 5, 40, 33};
    // Whether the renderer would vouch for the pose's checks (a fan from its first corner, in reach, none
    // of its triangles half of a rectangle): such poses are filled vouched for too.
    auto vouchable = [](const Pose& pose) {
        const int n = static_cast<int>(pose.vertices.size());
        for (int i = 1; i + 1 < n; ++i) {
            const auto t = pose.indices.begin() + 3 * (i - 1);
            if (pose.indices.size() != static_cast<std::size_t>(3 * (n - 2)) || t[0] != 0 || t[1] != i ||
                t[2] != i + 1) {
                return false;
            }
        }
        const FanFacts facts = factsOfFan(pose.vertices.data(), n);
        return n >= 3 && facts.inReach && !facts.halfOfARectangle;
    };
    // Filled as they come, and with masks kept from all the fills before (small outlines are then filled
    // from the mask made at their first fill).
    FillMasks kept;
    int vouched = 0;
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888}) {
        for (std::size_t p = 0; p < poses.size(); ++p) {
            for (const SDL_Color& colour : colours) {
                for (const SDL_Rect* cut : {static_cast<const SDL_Rect*>(nullptr), &clip}) {
                    for (int way = 0; way < 3; ++way) {
                        // Without masks, with the masks kept, and with them vouched for.
                        FillMasks* masks = way == 0 ? nullptr : &kept;
                        const bool checkedFan = way == 2;
                        if (checkedFan && !vouchable(poses[p])) {
                            continue;
                        }
                        vouched += checkedFan ? 1 : 0;
                        SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " pose " +
                                     std::to_string(p) + " alpha " + std::to_string(colour.a) +
                                     (cut ? " clipped" : "") + (masks ? " masks kept" : "") +
                                     (checkedFan ? " vouched for" : ""));
                        Pose pose = poses[p];
                        for (SDL_Vertex& v : pose.vertices) {
                            v.color = colour;
                        }
                        SDL_Surface* bySdl = background(format);
                        SDL_Surface* byUs = background(format);
                        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl);
                        SDL_RenderSetClipRect(renderer, cut);
                        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                        SDL_RenderGeometry(renderer, nullptr, pose.vertices.data(),
                                           static_cast<int>(pose.vertices.size()), pose.indices.data(),
                                           static_cast<int>(pose.indices.size()));
                        SDL_RenderFlush(renderer);
                        SDL_Rect area{0, 0, kWidth, kHeight};
                        if (cut != nullptr) {
                            SDL_IntersectRect(cut, &area, &area);
                        }
                        const bool written =
                            fillTriangles(byUs, area, SDL_BLENDMODE_BLEND, pose.vertices.data(),
                                          static_cast<int>(pose.vertices.size()), pose.indices.data(),
                                          static_cast<int>(pose.indices.size()), masks, checkedFan);
                        EXPECT_TRUE(written);
                        // The byte no channel uses never shows.
                        int differing = 0;
                        for (int y = 0; y < kHeight && written; ++y) {
                            for (int x = 0; x < kWidth; ++x) {
                                std::uint32_t a = 0, b = 0;
                                std::memcpy(
                                    &a, static_cast<std::uint8_t*>(bySdl->pixels) + y * bySdl->pitch + x * 4,
                                    4);
                                std::memcpy(
                                    &b, static_cast<std::uint8_t*>(byUs->pixels) + y * byUs->pitch + x * 4,
                                    4);
                                differing += (a & 0xffffff) != (b & 0xffffff) ? 1 : 0;
                            }
                        }
                        EXPECT_EQ(differing, 0);
                        SDL_DestroyRenderer(renderer);
                        SDL_FreeSurface(bySdl);
                        SDL_FreeSurface(byUs);
                    }
                }
            }
        }
    }
    // The small dots' outlines were kept, and the dots were filled vouched for too.
    EXPECT_GT(kept.size(), 40u);
    EXPECT_GT(vouched, 100);
}

TEST_F(TriangleSpansTest, ALayoutsRectangleSdlFillsWholeMatchesSdlsFillWhenOpaque) {
    // A layout's background as the renderer cuts it: corners from the bottom left counter-clockwise on the
    // screen, the ear at the last corner first. SDL fills it as one rectangle.
    auto cut = [](float x0, float y0, float x1, float y1, SDL_Color colour) {
        return Pose{
            {{{x0, y1}, colour, {}}, {{x1, y1}, colour, {}}, {{x1, y0}, colour, {}}, {{x0, y0}, colour, {}}},
            {3, 0, 1, 1, 2, 3}};
    };
    struct Case {
        float x0, y0, x1, y1;
    };
    const Case cases[] = {
        {0, 0, 61, 47},
        {0, -0.164f, 61, 47.164f},
        {-3.5f, 2.25f, 40.7f, 46.9f},
        {12.2f, 8.8f, 13.1f, 30.4f},
        {5, 20.5f, 55.5f, 21.2f},
        {-9.5f, -7.25f, -0.5f, 3.75f},
        {30.9f, 10.1f, 31.2f, 10.4f},
        {40, 30, 90, 80},
    };
    const SDL_Rect clip{7, 5, 40, 33};
    int replacing = 0;
    for (const Case& c : cases) {
        for (const SDL_Color colour : {SDL_Color{120, 200, 110, 255}, SDL_Color{10, 250, 128, 77}}) {
            for (const SDL_Rect* within : {static_cast<const SDL_Rect*>(nullptr), &clip}) {
                SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + " to " +
                             std::to_string(c.x1) + "," + std::to_string(c.y1) + " alpha " +
                             std::to_string(colour.a) + (within ? " clipped" : ""));
                const Pose pose = cut(c.x0, c.y0, c.x1, c.y1, colour);
                SDL_Surface* bySdl = background(SDL_PIXELFORMAT_RGB888);
                SDL_Surface* byUs = background(SDL_PIXELFORMAT_RGB888);
                SDL_Surface* before = background(SDL_PIXELFORMAT_RGB888);
                SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl);
                SDL_RenderSetClipRect(renderer, within);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer, nullptr, pose.vertices.data(), 4, pose.indices.data(), 6);
                SDL_RenderFlush(renderer);
                SDL_Rect area{0, 0, kWidth, kHeight};
                if (within != nullptr) {
                    SDL_IntersectRect(within, &area, &area);
                }
                const bool written = fillTriangles(byUs, area, SDL_BLENDMODE_BLEND, pose.vertices.data(), 4,
                                                   pose.indices.data(), 6);
                // Opaque, it is written byte for byte as SDL writes it; translucent, SDL blends its rectangle
                // with arithmetic of its own, so it is left to SDL.
                EXPECT_EQ(written, colour.a == 255);
                // Where it says the fill replaces every pixel of an area, SDL set every pixel there to the
                // colour: areas from the inside out past the rectangle's edges.
                if (within == nullptr && colour.a == 255) {
                    for (int grow = -3; grow <= 1; ++grow) {
                        const SDL_Rect probe{static_cast<int>(c.x0) - grow, static_cast<int>(c.y0) - grow,
                                             static_cast<int>(c.x1 - c.x0) + 2 * grow,
                                             static_cast<int>(c.y1 - c.y0) + 2 * grow};
                        SDL_Rect inside;
                        if (!SDL_IntersectRect(&probe, &area, &inside) ||
                            !fillReplacesAll(SDL_BLENDMODE_BLEND, pose.vertices.data(), 4,
                                             pose.indices.data(), 6, inside)) {
                            continue;
                        }
                        ++replacing;
                        for (int y = inside.y; y < inside.y + inside.h; ++y) {
                            for (int x = inside.x; x < inside.x + inside.w; ++x) {
                                std::uint32_t p = 0;
                                std::memcpy(
                                    &p, static_cast<std::uint8_t*>(bySdl->pixels) + y * bySdl->pitch + x * 4,
                                    4);
                                ASSERT_EQ(p & 0xffffff, 0x78c86eu)
                                    << "at " << x << "," << y << " grown " << grow;
                            }
                        }
                    }
                }
                const SDL_Surface* expected = written ? bySdl : before;
                EXPECT_EQ(std::memcmp(expected->pixels, byUs->pixels,
                                      static_cast<std::size_t>(byUs->pitch) * kHeight),
                          0);
                SDL_DestroyRenderer(renderer);
                SDL_FreeSurface(bySdl);
                SDL_FreeSurface(byUs);
                SDL_FreeSurface(before);
            }
        }
    }
    EXPECT_GT(replacing, 0) << "some areas are replaced";
}

TEST_F(TriangleSpansTest, FillsSdlMakesAnotherWayAreRefusedAndLeftAlone) {
    const SDL_Color grey{90, 90, 90, 128};
    Pose other = quad(30, 20, 10, 8, 30, grey);
    Pose twoColours = other;
    twoColours.vertices[2].color = {255, 0, 0, 128};
    // Outlines fanned from their first corner, as the renderer gives them, with one triangle that has an edge
    // along each axis: through its first two edges, or through its last two, in the first triangle or a later
    // one.
    auto fanOf = [&](std::vector<SDL_FPoint> corners) {
        Pose pose;
        for (const SDL_FPoint& p : corners) {
            pose.vertices.push_back({p, grey, {0, 0}});
        }
        for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
            pose.indices.insert(pose.indices.end(), {0, i, i + 1});
        }
        return pose;
    };
    const Pose cornerFirst = fanOf({{30.5f, 20.5f}, {40.5f, 20.5f}, {40.5f, 12.3f}, {33.1f, 10.2f}});
    const Pose cornerLast = fanOf({{30.5f, 20.5f}, {36.2f, 14.1f}, {40.5f, 12.3f}, {40.5f, 20.5f}});
    const Pose laterRow = fanOf({{30.5f, 20.5f}, {35.2f, 14.1f}, {40.5f, 20.5f}, {40.5f, 26.8f}});
    const Pose laterColumn = fanOf({{30.5f, 20.5f}, {36.1f, 25.2f}, {30.5f, 30.5f}, {24.2f, 30.5f}});
    struct Case {
        const char* name;
        Pose pose;
        SDL_BlendMode blend;
        Uint32 format;
    };
    const Case cases[] = {
        // SDL fills a rectangle of two triangles as a rectangle, with its own blend.
        {"a rectangle along the axes", quad(30.5f, 20.5f, 10.2f, 8.3f, 0, grey), SDL_BLENDMODE_BLEND,
         SDL_PIXELFORMAT_RGB888},
        {"a fan's triangle along both axes by its first edges", cornerFirst, SDL_BLENDMODE_BLEND,
         SDL_PIXELFORMAT_RGB888},
        {"a fan's triangle along both axes by its last edges", cornerLast, SDL_BLENDMODE_BLEND,
         SDL_PIXELFORMAT_RGB888},
        {"a later triangle of a fan along both axes, its first edge a row", laterRow, SDL_BLENDMODE_BLEND,
         SDL_PIXELFORMAT_RGB888},
        {"a later triangle of a fan along both axes, its first edge a column", laterColumn,
         SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_RGB888},
        {"corners of two colours", twoColours, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_RGB888},
        {"added", other, SDL_BLENDMODE_ADD, SDL_PIXELFORMAT_RGB888},
        {"a target with alpha", other, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_ARGB8888},
        // Blitted from SDL's intermediate surface by another routine, with its own rounding.
        {"a target in another channel order", other, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_BGR888},
    };
    // The renderer vouches for none of the fans: it asks factsOfFan, which finds each half of a rectangle.
    for (const Pose* fan : {&cornerFirst, &cornerLast, &laterRow, &laterColumn}) {
        const FanFacts facts = factsOfFan(fan->vertices.data(), static_cast<int>(fan->vertices.size()));
        EXPECT_TRUE(facts.halfOfARectangle);
        EXPECT_TRUE(facts.inReach);
    }
    // Nor for one with a corner out of the fills' reach or not a number, in any place of the outline.
    for (const float far : {kFillReach, -kFillReach, std::numeric_limits<float>::quiet_NaN()}) {
        for (std::size_t at = 0; at < 4; ++at) {
            std::vector<SDL_FPoint> corners = {
                {30.5f, 20.5f}, {36.2f, 14.1f}, {41.7f, 12.3f}, {33.1f, 25.7f}};
            corners[at].y = far;
            const Pose fan = fanOf(corners);
            EXPECT_FALSE(factsOfFan(fan.vertices.data(), 4).inReach) << far << " at " << at;
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* target = background(c.format);
        SDL_Surface* untouched = background(c.format);
        EXPECT_FALSE(fillTriangles(target, {0, 0, kWidth, kHeight}, c.blend, c.pose.vertices.data(),
                                   static_cast<int>(c.pose.vertices.size()), c.pose.indices.data(),
                                   static_cast<int>(c.pose.indices.size())));
        EXPECT_EQ(
            std::memcmp(target->pixels, untouched->pixels, static_cast<std::size_t>(target->pitch) * kHeight),
            0);
        SDL_FreeSurface(target);
        SDL_FreeSurface(untouched);
    }
}

// What the survey reads of a fan's corners in one pass is what reading them a triangle at a time finds: on
// fans whose corners often share an x or a y (any two of them, first and last included), with corners that
// are not numbers or lie at the fills' reach anywhere among them.
TEST(FanFactsTest, OnePassOverTheCornersFindsWhatEachTriangleAndCornerTells) {
    std::mt19937 random(11);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float places[] = {-3.5f, 0, 2, 2.25f, 7, 7.5f, 12, nan, kFillReach, -kFillReach, 4095.5f};
    std::uniform_int_distribution<int> common(0, 6), any(0, 10), sizes(1, 20), rare(0, 40);
    for (int round = 0; round < 4000; ++round) {
        const int n = sizes(random);
        std::vector<SDL_Vertex> fan(static_cast<std::size_t>(n));
        for (SDL_Vertex& v : fan) {
            // Mostly a few places, so corners share them; now and then any, or something far or not a number.
            v.position = {places[rare(random) == 0 ? any(random) : common(random)],
                          places[rare(random) == 0 ? any(random) : common(random)]};
        }
        FanFacts want{fan[0].position.x,
                      fan[0].position.x,
                      fan[0].position.y,
                      fan[0].position.y,
                      inFillReach(fan[0].position),
                      false};
        for (int i = 1; i < n; ++i) {
            const SDL_FPoint p = fan[static_cast<std::size_t>(i)].position;
            want.left = std::min(want.left, p.x);
            want.right = std::max(want.right, p.x);
            want.top = std::min(want.top, p.y);
            want.bottom = std::max(want.bottom, p.y);
            want.inReach = want.inReach && inFillReach(p);
        }
        want.halfOfARectangle = fanHasHalfOfARectangle(fan.data(), n);
        const FanFacts got = factsOfFan(fan.data(), n);
        SCOPED_TRACE("round " + std::to_string(round));
        auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        EXPECT_TRUE(same(got.left, want.left) && same(got.right, want.right) && same(got.top, want.top) &&
                    same(got.bottom, want.bottom));
        EXPECT_EQ(got.inReach, want.inReach);
        EXPECT_EQ(got.halfOfARectangle, want.halfOfARectangle);
    }
}

// A picture blended through its runs (clear ones skipped, opaque ones copied) writes the pixels it writes
// without them, which the tests above hold to SDL's: in every format pair, blend and tint, with the clip and
// the target's edges cutting into runs.
TEST_F(TriangleSpansTest, PicturesBlendedThroughTheirRunsWriteWhatTheyWriteWithout) {
    constexpr int kPictureWidth = 45, kPictureHeight = 9;
    // Rows of long clear and opaque runs between mixed texels, each row laid out its own way.
    auto runsPicture = [](Uint32 format) {
        std::vector<std::uint32_t> pixels(kPictureWidth * kPictureHeight);
        const SDL_PixelFormat* f = SDL_AllocFormat(format);
        for (int y = 0; y < kPictureHeight; ++y) {
            for (int x = 0; x < kPictureWidth; ++x) {
                const int band = (x + y * 5) % 30;
                const Uint8 alpha = band < 10 ? 0 : band < 22 ? 255 : static_cast<Uint8>(20 + band * 7);
                pixels[static_cast<std::size_t>(y * kPictureWidth + x)] =
                    SDL_MapRGBA(f, static_cast<Uint8>(x * 5), static_cast<Uint8>(200 - y * 9),
                                static_cast<Uint8>(x * y % 256), alpha);
            }
        }
        SDL_FreeFormat(const_cast<SDL_PixelFormat*>(f));
        return pixels;
    };
    struct Case {
        const char* name;
        SDL_Point at;
        SDL_Rect clip;
        SDL_Color colour;
    };
    const Case cases[] = {
        {"whole, untinted", {3, 4}, {0, 0, kWidth, kHeight}, kWhite},
        {"clipped inside runs", {3, 4}, {9, 6, 23, 5}, kWhite},
        {"over the left and top edges", {-13, -3}, {0, 0, kWidth, kHeight}, kWhite},
        {"over the right edge", {40, 30}, {0, 0, kWidth, kHeight}, kWhite},
        {"tinted at full opacity", {5, 2}, {0, 0, kWidth, kHeight}, {200, 100, 30, 255}},
        {"faded", {5, 2}, {7, 0, 30, kHeight}, {255, 255, 255, 140}},
    };
    for (const Case& c : cases) {
        for (Uint32 textureFormat : kTextureFormats) {
            for (Uint32 targetFormat : kTargetFormats) {
                for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
                    SCOPED_TRACE(std::string(c.name) + ", " + SDL_GetPixelFormatName(textureFormat) +
                                 " onto " + SDL_GetPixelFormatName(targetFormat) +
                                 (blend == SDL_BLENDMODE_ADD ? ", added" : ", blended"));
                    const std::vector<std::uint32_t> pixels = runsPicture(textureFormat);
                    const TexelSource source{pixels.data(), kPictureWidth, kPictureHeight, kPictureWidth,
                                             textureFormat};
                    const TexelRuns runs = runsOf(source);
                    ASSERT_EQ(runs.rows.size(), static_cast<std::size_t>(kPictureHeight) + 1);
                    SDL_Surface* without = background(targetFormat);
                    SDL_Surface* through = background(targetFormat);
                    ASSERT_TRUE(blendPicture(without, c.clip, source, c.at, c.colour, blend));
                    ASSERT_TRUE(blendPicture(through, c.clip, source, c.at, c.colour, blend, &runs));
                    int differing = 0;
                    for (int y = 0; y < kHeight; ++y) {
                        differing +=
                            std::memcmp(static_cast<std::uint8_t*>(without->pixels) + y * without->pitch,
                                        static_cast<std::uint8_t*>(through->pixels) + y * through->pitch,
                                        static_cast<std::size_t>(kWidth) * 4) != 0;
                    }
                    EXPECT_EQ(differing, 0) << "rows differ";
                    SDL_FreeSurface(without);
                    SDL_FreeSurface(through);
                }
            }
        }
    }
    // The runs tell every texel's kind rightly: clear and opaque runs hold only such texels.
    const std::vector<std::uint32_t> pixels = runsPicture(SDL_PIXELFORMAT_ARGB8888);
    const TexelRuns runs =
        runsOf({pixels.data(), kPictureWidth, kPictureHeight, kPictureWidth, SDL_PIXELFORMAT_ARGB8888});
    int clear = 0, opaque = 0;
    for (int y = 0; y < kPictureHeight; ++y) {
        int x = 0;
        for (std::uint32_t k = runs.rows[y]; k < runs.rows[y + 1]; ++k) {
            const TexelRuns::Run& run = runs.runs[k];
            ASSERT_EQ(run.x, x) << "row " << y << ": the runs follow each other";
            for (int i = run.x; i < run.x + run.length; ++i) {
                const std::uint32_t alpha = pixels[static_cast<std::size_t>(y * kPictureWidth + i)] >> 24;
                if (run.kind == TexelRuns::Kind::Clear) {
                    ASSERT_EQ(alpha, 0u) << "row " << y << ", texel " << i;
                } else if (run.kind == TexelRuns::Kind::Opaque) {
                    ASSERT_EQ(alpha, 255u) << "row " << y << ", texel " << i;
                }
            }
            clear += run.kind == TexelRuns::Kind::Clear;
            opaque += run.kind == TexelRuns::Kind::Opaque;
            x += run.length;
        }
        EXPECT_EQ(x, kPictureWidth) << "row " << y << ": the runs reach across";
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(opaque, 0);
}

}  // namespace
}  // namespace platform::render

#include "platform/render/TriangleSpans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/base/FetchAhead.h"
#include "platform/render/Rects.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::render {
namespace {

// The rasteriser's corners are in half pixels, so a pixel's centre is a whole number.
constexpr int kFixedBits = 1;
// The most pixels a box of triangles may span to be filled by testing each of its pixels.
constexpr int kSmallPixels = 64;

// Left unset when declared (every use sets it): an outline's corners are worked out for every dot of a
// frame.
struct Point {
    int x, y;
};

// The cross product (b - a) x (c - a), as the rasteriser computes it (32 bits).
int cross(const Point& a, const Point& b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool isTopLeft(const Point& a, const Point& b, bool clockwise) {
    if (clockwise) {
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    }
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) {
        --q;
    }
    return q;
}

// A texel coordinate stepped along a row: value = q * area + r with 0 <= r < area, cut toward zero as
// the rasteriser divides (the value is never negative inside the triangle). Inside a row every part fits
// 32 bits: q is a texel coordinate, r and the steps' remainders are below the area.
struct Stepper {
    int q = 0, r = 0, dq = 0, dr = 0, area = 1;

    void start(std::int64_t value, std::int64_t step, int a) {
        area = a;
        const std::int64_t wholeValue = floorDiv(value, a), wholeStep = floorDiv(step, a);
        q = static_cast<int>(wholeValue);
        r = static_cast<int>(value - wholeValue * a);
        dq = static_cast<int>(wholeStep);
        dr = static_cast<int>(step - wholeStep * a);
    }
    // The carry added as 0 or 1, not branched on: a turned picture's carries fall irregularly, and a
    // branch on them took a third more time a pixel (bench/triangle_spans_bench, the turning ring).
    void next() {
        r += dr;
        const int carry = r >= area ? 1 : 0;
        q += dq + carry;
        r -= area & -carry;
    }
};

// A channel layout of a 32-bit format with 8-bit channels.
struct Layout {
    int r = 0, g = 0, b = 0, a = 0;
    bool alpha = false;
};

bool layoutOf(const SDL_PixelFormat& f, Layout& out) {
    if (f.BytesPerPixel != 4 || f.Rloss != 0 || f.Gloss != 0 || f.Bloss != 0 ||
        (f.Amask != 0 && f.Aloss != 0)) {
        return false;
    }
    out = {f.Rshift, f.Gshift, f.Bshift, f.Ashift, f.Amask != 0};
    return true;
}

bool layoutOf(Uint32 format, Layout& out) {
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) {
        return false;
    }
    out = format == SDL_PIXELFORMAT_ARGB8888 ? Layout{16, 8, 0, 24, true} : Layout{0, 8, 16, 24, true};
    return true;
}

// x / 255 cut toward zero, for x up to 255 * 255; and the same for two such values in the 16-bit halves.
inline unsigned div255(unsigned x) {
    return (x + 1 + (x >> 8)) >> 8;
}
inline std::uint32_t div255Pair(std::uint32_t x) {
    return ((x + 0x00010001u + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// One pixel blended as SDL's slow blitter does, for any pair of layouts, in BLEND, ADD or NONE.
struct AnyLayout {
    Layout src, dst;
    SDL_Color m;
    SDL_BlendMode mode;

    // A clear texel leaves the pixel as it is when blended.
    bool clear(std::uint32_t texel) const {
        return mode != SDL_BLENDMODE_NONE && ((texel >> src.a) & 0xff) == 0;
    }
    std::uint32_t operator()(std::uint32_t texel, std::uint32_t under) const {
        unsigned sr = (texel >> src.r) & 0xff, sg = (texel >> src.g) & 0xff, sb = (texel >> src.b) & 0xff;
        unsigned sa = (texel >> src.a) & 0xff;
        sr = sr * m.r / 255;
        sg = sg * m.g / 255;
        sb = sb * m.b / 255;
        sa = sa * m.a / 255;
        if (sa < 255 && mode != SDL_BLENDMODE_NONE) {
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
        }
        unsigned dr = (under >> dst.r) & 0xff, dg = (under >> dst.g) & 0xff, db = (under >> dst.b) & 0xff;
        unsigned da = dst.alpha ? (under >> dst.a) & 0xff : 255;
        if (mode == SDL_BLENDMODE_NONE) {
            dr = sr;
            dg = sg;
            db = sb;
            da = sa;
        } else if (mode == SDL_BLENDMODE_ADD) {
            dr = std::min(255u, sr + dr);
            dg = std::min(255u, sg + dg);
            db = std::min(255u, sb + db);
        } else {
            const unsigned keep = 255 - sa;
            dr = sr + keep * dr / 255;
            dg = sg + keep * dg / 255;
            db = sb + keep * db / 255;
            da = sa + keep * da / 255;
        }
        std::uint32_t out = (dr << dst.r) | (dg << dst.g) | (db << dst.b);
        if (dst.alpha) {
            out |= da << dst.a;
        }
        return out;
    }
};

// The same arithmetic where the picture has its colours where the target has them (green in the second
// byte, alpha in the top one): the two outer channels are worked on together in the halves of one word.
template <bool kAdd, bool kTargetAlpha>
struct SameLayout {
    unsigned low = 255, high = 255, green = 255, alpha = 255;  // modulation of the channels
    bool tinted = false;

    static bool clear(std::uint32_t texel) { return (texel >> 24) == 0; }
    std::uint32_t operator()(std::uint32_t texel, std::uint32_t under) const {
        unsigned sa = texel >> 24;
        std::uint32_t outer = texel & 0x00ff00ffu;
        unsigned g = (texel >> 8) & 0xff;
        if (tinted) {
            outer = div255((outer & 0xff) * low) | div255((outer >> 16) * high) << 16;
            g = div255(g * green);
            sa = div255(sa * alpha);
        }
        if (sa < 255) {
            outer = div255Pair(outer * sa);
            g = div255(g * sa);
        }
        if constexpr (kAdd) {
            // Each half holds at most 510: its ninth bit tells it is over and fills it to 255.
            std::uint32_t sum = outer + (under & 0x00ff00ffu);
            const std::uint32_t over = sum & 0x01000100u;
            sum = (sum | (over - (over >> 8))) & 0x00ff00ffu;
            const unsigned gs = std::min(255u, g + ((under >> 8) & 0xff));
            return sum | gs << 8 | (kTargetAlpha ? under & 0xff000000u : 0);
        } else {
            if (sa == 255) {
                return outer | g << 8 | (kTargetAlpha ? 0xff000000u : 0);
            }
            const unsigned keep = 255 - sa;
            std::uint32_t out = (outer + div255Pair((under & 0x00ff00ffu) * keep)) |
                                (g + div255(((under >> 8) & 0xff) * keep)) << 8;
            if constexpr (kTargetAlpha) {
                out |= (sa + div255((under >> 24) * keep)) << 24;
            }
            return out;
        }
    }
};

// Texels copied as they are (NONE, untinted) where the picture's layout is the target's.
template <bool kTargetAlpha>
struct Copied {
    static bool clear(std::uint32_t) { return false; }
    std::uint32_t operator()(std::uint32_t texel, std::uint32_t) const {
        return kTargetAlpha ? texel : texel & 0x00ffffffu;
    }
};

#if defined(__SSE2__)
// Four pixels at a time, the same arithmetic on 16-bit lanes: SameLayout's blends with the outer channels
// and green and alpha each in a lane.
template <bool kAdd, bool kTargetAlpha>
struct SameLayoutFour : SameLayout<kAdd, kTargetAlpha> {
    using SameLayout<kAdd, kTargetAlpha>::tinted;
    using SameLayout<kAdd, kTargetAlpha>::low;
    using SameLayout<kAdd, kTargetAlpha>::high;
    using SameLayout<kAdd, kTargetAlpha>::green;
    using SameLayout<kAdd, kTargetAlpha>::alpha;

    static __m128i div255(__m128i x) {
        const __m128i one = _mm_set1_epi16(1);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    }
    // The texels of two pixels (16-bit lanes) modulated and multiplied by their alpha, as SDL does.
    __m128i source(__m128i s, __m128i modulation) const {
        if (tinted) {
            s = div255(_mm_mullo_epi16(s, modulation));
        }
        // Alpha stays: it is multiplied by 255.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
        const __m128i factor = _mm_or_si128(_mm_andnot_si128(alphaLanes(), a), alphaLanes255());
        return div255(_mm_mullo_epi16(s, factor));
    }
    static __m128i alphaLanes() { return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0); }
    static __m128i alphaLanes255() { return _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0); }

    // Built from registers, not stored and loaded again (a wide load of narrow stores stalls).
    void four(std::uint32_t t0, std::uint32_t t1, std::uint32_t t2, std::uint32_t t3,
              std::uint32_t* out) const {
        fourOf(_mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1),
                             static_cast<int>(t0)),
               out);
    }
    // Four texels next to each other in memory, loaded at once.
    void fourAt(const std::uint32_t* in, std::uint32_t* out) const {
        fourOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), out);
    }
    [[gnu::always_inline]] void fourOf(__m128i t, std::uint32_t* out) const {
        const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphas = _mm_and_si128(t, alphaBytes);
        // All four clear: nothing changes.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xffff) {
            return;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        const __m128i targetAlpha = kTargetAlpha ? _mm_set1_epi32(-1) : _mm_set1_epi32(0x00ffffff);
        if (!kAdd && !tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaBytes)) == 0xffff) {
            // All four opaque: they replace what is under them.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(t, targetAlpha));
            return;
        }
        const __m128i modulation =
            _mm_set_epi16(static_cast<short>(alpha), static_cast<short>(high), static_cast<short>(green),
                          static_cast<short>(low), static_cast<short>(alpha), static_cast<short>(high),
                          static_cast<short>(green), static_cast<short>(low));
        const __m128i sLow = source(_mm_unpacklo_epi8(t, zero), modulation);
        const __m128i sHigh = source(_mm_unpackhi_epi8(t, zero), modulation);
        __m128i result;
        if constexpr (kAdd) {
            // The colours added and held at 255; the target's alpha stays.
            const __m128i sum = _mm_adds_epu8(_mm_packus_epi16(sLow, sHigh), _mm_andnot_si128(alphaBytes, d));
            result = _mm_or_si128(_mm_andnot_si128(alphaBytes, sum), _mm_and_si128(d, alphaBytes));
        } else {
            // A target without alpha counts as opaque.
            const __m128i under = kTargetAlpha ? d : _mm_or_si128(d, alphaBytes);
            const __m128i full = _mm_set1_epi16(255);
            auto blendHalf = [&](__m128i src, __m128i dst) {
                const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xff), 0xff);
                return _mm_add_epi16(src, div255(_mm_mullo_epi16(dst, _mm_sub_epi16(full, a))));
            };
            result = _mm_packus_epi16(blendHalf(sLow, _mm_unpacklo_epi8(under, zero)),
                                      blendHalf(sHigh, _mm_unpackhi_epi8(under, zero)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(result, targetAlpha));
    }
};
#endif

struct Triangle {
    Point d[3];  // half pixels
    Point s[3];  // texels
};

// The triangle of indices[i..i+2] as the rasteriser takes it.
Triangle triangleAt(const SDL_Vertex* vertices, const int* indices, int i, const TexelSource& source) {
    Triangle t;
    for (int k = 0; k < 3; ++k) {
        const SDL_Vertex& v = vertices[indices[i + k]];
        t.d[k] = {static_cast<int>(v.position.x) * (1 << kFixedBits),
                  static_cast<int>(v.position.y) * (1 << kFixedBits)};
        t.s[k] = {static_cast<int>(v.tex_coord.x * static_cast<float>(source.width)),
                  static_cast<int>(v.tex_coord.y * static_cast<float>(source.height))};
    }
    // The largest texel coordinate of the triangle is taken one less: it is reached, not passed.
    const int sx0 = std::min({t.s[0].x, t.s[1].x, t.s[2].x}), sx1 = std::max({t.s[0].x, t.s[1].x, t.s[2].x});
    const int sy0 = std::min({t.s[0].y, t.s[1].y, t.s[2].y}), sy1 = std::max({t.s[0].y, t.s[1].y, t.s[2].y});
    for (Point& p : t.s) {
        if (sx1 > sx0 && p.x == sx1) {
            --p.x;
        }
        if (sy1 > sy0 && p.y == sy1) {
            --p.y;
        }
    }
    return t;
}

// The pixels of a row, offsets 0 to `last` from its first, whose texel coordinate (value + k * step, in
// units of `area`, cut down to whole texels as Stepper does) lies from `low` to `high` texels: `first` and
// `last` narrowed to them (first > last when none).
void narrowToTexels(std::int64_t value, std::int64_t step, std::int64_t area, int low, int high, int& first,
                    int& last) {
    const std::int64_t lo = low * area - value, hi = (static_cast<std::int64_t>(high) + 1) * area - 1 - value;
    std::int64_t from = 0, to = last;
    if (step == 0) {
        if (lo > 0 || hi < 0) {
            to = -1;
        }
    } else if (step > 0) {
        from = -floorDiv(-lo, step);
        to = floorDiv(hi, step);
    } else {
        from = -floorDiv(hi, -step);
        to = floorDiv(lo, step);
    }
    first =
        static_cast<int>(std::max<std::int64_t>(first, std::min<std::int64_t>(from, std::int64_t{last} + 1)));
    last = static_cast<int>(std::min<std::int64_t>(last, std::max<std::int64_t>(to, -1)));
}

// The pixels of a row, offsets `first` to `last` from its first, whose texel coordinates (u + k * du,
// v + k * dv from the round's place) may lie between the round's distances, less a texel: `first` and
// `last` narrowed to them, and the offsets of the hole's pixels between them (`holeFirst` > `holeLast` when
// none). A pixel left out lies a texel or more past the round, so a small error in the roots leaves out
// none whose texel is not clear.
void narrowToRound(double u, double v, double du, double dv, const ClearRound& round, int& first, int& last,
                   int& holeFirst, int& holeLast) {
    holeFirst = 0;
    holeLast = -1;
    const double a = du * du + dv * dv, b = u * du + v * dv, c = u * u + v * v;
    if (!(a > 1e-12)) {
        return;  // the row's texels barely move: nothing worth leaving out
    }
    // Distances from the place, squared: a k^2 + 2 b k + c.
    auto roots = [&](double distance, double& low, double& high) {
        const double d = b * b - a * (c - distance * distance);
        if (d < 0) {
            return false;
        }
        const double root = std::sqrt(d);
        low = (-b - root) / a;
        high = (-b + root) / a;
        return true;
    };
    double low = 0, high = 0;
    if (std::isfinite(round.outer)) {
        if (!roots(round.outer + 1, low, high)) {
            last = first - 1;  // the whole row past the rim
            return;
        }
        if (low > first) {
            first = static_cast<int>(std::min<double>(std::ceil(low), last + 1.0));
        }
        if (high < last) {
            last = static_cast<int>(std::max<double>(std::floor(high), first - 1.0));
        }
    }
    if (round.inner > 1 && first <= last && roots(round.inner - 1, low, high)) {
        holeFirst = static_cast<int>(std::max<double>(std::floor(low) + 1, first));
        holeLast = static_cast<int>(std::min<double>(std::ceil(high) - 1, last));
    }
}

// Draws one triangle; its corners and texels are checked to be in reach already. `shown`, when given, holds
// every texel the triangle reads that is not clear, and the blend leaves a pixel under a clear texel as it
// is: only the pixels whose texels lie in it are blended. `round`, when given, is a round of those texels:
// the pixels whose texels lie in its hole or past its rim are passed over.
template <typename Blend>
void drawTriangle(SDL_Surface* target, const SDL_Rect& clip, const TexelSource& source, const Blend& blend,
                  const Triangle& t, const SDL_Rect* shown, const ClearRound* round) {
    const Point &d0 = t.d[0], &d1 = t.d[1], &d2 = t.d[2];
    int area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) {
        return;
    }
    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    SDL_Rect box{minX >> kFixedBits, minY >> kFixedBits, (maxX - minX) >> kFixedBits,
                 (maxY - minY) >> kFixedBits};
    SDL_Rect cut;
    if (!intersectRects(box, clip, cut)) {
        return;
    }
    const bool clockwise = area > 0;
    area = std::abs(area);
    const int sign = clockwise ? 1 : -1;
    // Edge functions: their steps along a row and down a column, and their values at the first pixel's
    // centre.
    const int stepX[3] = {sign * ((d1.y - d2.y) << kFixedBits), sign * ((d2.y - d0.y) << kFixedBits),
                          sign * ((d0.y - d1.y) << kFixedBits)};
    const int stepY[3] = {sign * ((d2.x - d1.x) << kFixedBits), sign * ((d0.x - d2.x) << kFixedBits),
                          sign * ((d1.x - d0.x) << kFixedBits)};
    const int px = (cut.x << kFixedBits) + (1 << kFixedBits) / 2,
              py = (cut.y << kFixedBits) + (1 << kFixedBits) / 2;
    int row[3] = {sign * cross(d1, d2, px, py), sign * cross(d2, d0, px, py), sign * cross(d0, d1, px, py)};
    // A pixel on an edge that is not a top or left one is outside.
    const int least[3] = {isTopLeft(d1, d2, clockwise) ? 0 : 1, isTopLeft(d2, d0, clockwise) ? 0 : 1,
                          isTopLeft(d0, d1, clockwise) ? 0 : 1};
    // Every texel the triangle reads lies between its corners' texels. Narrowing a row costs about what
    // blending ten pixels does, so rows are narrowed only where the shown box leaves out a quarter or more
    // of those texels (a glow's clear rim is left to the blend, which passes clear texels quickly).
    if (shown != nullptr) {
        const int sx0 = std::min({t.s[0].x, t.s[1].x, t.s[2].x}),
                  sx1 = std::max({t.s[0].x, t.s[1].x, t.s[2].x});
        const int sy0 = std::min({t.s[0].y, t.s[1].y, t.s[2].y}),
                  sy1 = std::max({t.s[0].y, t.s[1].y, t.s[2].y});
        const int x0 = std::max(shown->x, sx0), x1 = std::min(shown->x + shown->w - 1, sx1);
        const int y0 = std::max(shown->y, sy0), y1 = std::min(shown->y + shown->h - 1, sy1);
        const std::int64_t spanned = std::int64_t{sx1 - sx0 + 1} * (sy1 - sy0 + 1);
        const std::int64_t inside = x1 < x0 || y1 < y0 ? 0 : std::int64_t{x1 - x0 + 1} * (y1 - y0 + 1);
        if (4 * inside > 3 * spanned) {
            shown = nullptr;
        }
    }
    const Point& s2 = t.s[2];
    const std::int64_t s20x = t.s[0].x - s2.x, s21x = t.s[1].x - s2.x;
    const std::int64_t s20y = t.s[0].y - s2.y, s21y = t.s[1].y - s2.y;
    // The rasteriser keeps s2 * area in 32 bits (refused beforehand when it would not fit).
    const std::int64_t baseX = static_cast<std::int64_t>(s2.x) * area,
                       baseY = static_cast<std::int64_t>(s2.y) * area;
    const std::int64_t texStepX = stepX[0] * s20x + stepX[1] * s21x;
    const std::int64_t texStepY = stepX[0] * s20y + stepX[1] * s21y;

    auto* base = static_cast<std::uint8_t*>(target->pixels);
    for (int y = 0; y < cut.h; ++y) {
        // The pixels of the row inside all three edges: w + x * step >= least.
        int from = 0, to = cut.w - 1;
        for (int e = 0; e < 3 && from <= to; ++e) {
            const std::int64_t need = static_cast<std::int64_t>(least[e]) - row[e];
            if (stepX[e] > 0) {
                from = static_cast<int>(std::max<std::int64_t>(from, -floorDiv(-need, stepX[e])));
            } else if (stepX[e] < 0) {
                to = static_cast<int>(std::min<std::int64_t>(to, floorDiv(-need, -stepX[e])));
            } else if (need > 0) {
                to = -1;
            }
        }
        if (from <= to && shown != nullptr) {
            const std::int64_t w0 = row[0] + static_cast<std::int64_t>(from) * stepX[0];
            const std::int64_t w1 = row[1] + static_cast<std::int64_t>(from) * stepX[1];
            int first = 0, last = to - from;
            narrowToTexels(w0 * s20x + w1 * s21x + baseX, texStepX, area, shown->x, shown->x + shown->w - 1,
                           first, last);
            narrowToTexels(w0 * s20y + w1 * s21y + baseY, texStepY, area, shown->y, shown->y + shown->h - 1,
                           first, last);
            to = from + last;
            from += first;
        }
        // The pixels first..last of the row, blended.
        auto span = [&](int first, int last) {
            const std::int64_t w0 = row[0] + static_cast<std::int64_t>(first) * stepX[0];
            const std::int64_t w1 = row[1] + static_cast<std::int64_t>(first) * stepX[1];
            Stepper u, v;
            u.start(w0 * s20x + w1 * s21x + baseX, texStepX, area);
            v.start(w0 * s20y + w1 * s21y + baseY, texStepY, area);
            // From the picture's texels to the part held.
            u.q -= source.part.x;
            v.q -= source.part.y;
            auto* out = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(cut.y + y) *
                                                                    target->pitch) +
                        cut.x;
            const std::uint32_t* texels = source.pixels;
            const std::ptrdiff_t pitch = source.pitch;
            int x = first;
            if constexpr (requires(std::uint32_t t, std::uint32_t * p) { blend.four(t, t, t, t, p); }) {
                auto next = [&] {
                    const std::uint32_t texel = texels[v.q * pitch + u.q];
                    u.next();
                    v.next();
                    return texel;
                };
                for (; x + 3 <= last; x += 4) {
                    const std::uint32_t t0 = next(), t1 = next(), t2 = next(), t3 = next();
                    blend.four(t0, t1, t2, t3, out + x);
                }
            }
            for (; x <= last; ++x) {
                const std::uint32_t texel = texels[v.q * pitch + u.q];
                // A clear texel leaves the pixel as it is, in both blends.
                if (!blend.clear(texel)) {
                    out[x] = blend(texel, out[x]);
                }
                u.next();
                v.next();
            }
        };
        if (from <= to && round != nullptr) {
            const std::int64_t w0 = row[0] + static_cast<std::int64_t>(from) * stepX[0];
            const std::int64_t w1 = row[1] + static_cast<std::int64_t>(from) * stepX[1];
            const double whole = static_cast<double>(area);
            int first = 0, last = to - from, holeFirst = 0, holeLast = -1;
            narrowToRound(static_cast<double>(w0 * s20x + w1 * s21x + baseX) / whole - round->x,
                          static_cast<double>(w0 * s20y + w1 * s21y + baseY) / whole - round->y,
                          static_cast<double>(texStepX) / whole, static_cast<double>(texStepY) / whole,
                          *round, first, last, holeFirst, holeLast);
            if (first <= last && holeFirst <= holeLast) {
                span(from + first, from + holeFirst - 1);
                span(from + holeLast + 1, from + last);
            } else if (first <= last) {
                span(from + first, from + last);
            }
        } else if (from <= to) {
            span(from, to);
        }
        for (int e = 0; e < 3; ++e) {
            row[e] += stepY[e];
        }
    }
}

// Whether the picture has its colours where the target has them (green in the second byte, alpha in the
// top one).
bool sameLayout(const Layout& src, const Layout& dst) {
    return src.r == dst.r && src.g == 8 && dst.g == 8 && src.b == dst.b && src.a == 24 &&
           (!dst.alpha || dst.a == 24);
}

// Calls draw with the pixel blend for the layouts, colour and blend mode: the fast ones where the picture's
// layout is the target's.
template <typename Draw>
bool withBlend(const Layout& src, const Layout& dst, const SDL_Color& colour, SDL_BlendMode blend,
               Draw&& draw) {
    const bool add = blend == SDL_BLENDMODE_ADD;
    const bool tinted = colour.r != 255 || colour.g != 255 || colour.b != 255 || colour.a != 255;
    if (!sameLayout(src, dst) || (blend == SDL_BLENDMODE_NONE && tinted)) {
        draw(AnyLayout{src, dst, colour, blend});
        return true;
    }
    if (blend == SDL_BLENDMODE_NONE) {
        dst.alpha ? draw(Copied<true>{}) : draw(Copied<false>{});
        return true;
    }
    auto fast = [&](auto op) {
        op.low = src.r == 0 ? colour.r : colour.b;
        op.high = src.r == 0 ? colour.b : colour.r;
        op.green = colour.g;
        op.alpha = colour.a;
        op.tinted = tinted;
        draw(op);
    };
#if defined(__SSE2__)
    if (add) {
        dst.alpha ? fast(SameLayoutFour<true, true>{}) : fast(SameLayoutFour<true, false>{});
    } else {
        dst.alpha ? fast(SameLayoutFour<false, true>{}) : fast(SameLayoutFour<false, false>{});
    }
#else
    if (add) {
        dst.alpha ? fast(SameLayout<true, true>{}) : fast(SameLayout<true, false>{});
    } else {
        dst.alpha ? fast(SameLayout<false, true>{}) : fast(SameLayout<false, false>{});
    }
#endif
    return true;
}

}  // namespace

namespace {

// Whether SDL 2.26 takes the triangles for one upright rectangle and fills it whole, and the pixels it fills:
// a layout's background as the renderer cuts it, corners from the bottom left counter-clockwise on the
// screen, the ear at the last corner first, then the rest. The rectangle starts at its top-left corner cut
// toward zero; its width and height are cut toward zero (at least 1).
bool wholeRectangle(const SDL_Vertex* v, int vertexCount, const int* indices, int indexCount, SDL_Rect& box) {
    if (vertexCount != 4 || indexCount != 6 || indices[0] != 3 || indices[1] != 0 || indices[2] != 1 ||
        indices[3] != 1 || indices[4] != 2 || indices[5] != 3 || v[0].position.y != v[1].position.y ||
        v[1].position.x != v[2].position.x || v[2].position.y != v[3].position.y ||
        v[3].position.x != v[0].position.x || !(v[1].position.x > v[0].position.x) ||
        !(v[0].position.y > v[3].position.y)) {
        return false;
    }
    const SDL_FPoint topLeft = v[3].position;
    box = {static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
           std::max(static_cast<int>(v[1].position.x - topLeft.x), 1),
           std::max(static_cast<int>(v[0].position.y - topLeft.y), 1)};
    return true;
}

}  // namespace

bool fillReplacesAll(SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount, const SDL_Rect& area) {
    SDL_Rect box;
    if (blend != SDL_BLENDMODE_BLEND || vertexCount <= 0 ||
        !wholeRectangle(vertices, vertexCount, indices, indexCount, box)) {
        return false;
    }
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_Color& c = vertices[i].color;
        const SDL_Color& first = vertices[0].color;
        if (c.a != 255 || c.r != first.r || c.g != first.g || c.b != first.b ||
            !inFillReach(vertices[i].position)) {
            return false;
        }
    }
    return area.x >= box.x && area.y >= box.y && area.x + area.w <= box.x + box.w &&
           area.y + area.h <= box.y + box.h;
}

namespace {

// True when every corner has the first corner's colour and lies near the target (a corner that is not a
// number fails too), with texture coordinates inside the picture when `textured`.
bool oneColourNearCorners(const SDL_Vertex* vertices, int vertexCount, bool textured) {
    // Colours compared as one word each.
    std::uint32_t colour = 0;
    std::memcpy(&colour, &vertices[0].color, sizeof colour);
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_Vertex& v = vertices[i];
        std::uint32_t c = 0;
        std::memcpy(&c, &v.color, sizeof c);
        if (c != colour) {
            return false;
        }
        if (!inFillReach(v.position)) {
            return false;
        }
        if (textured &&
            !(v.tex_coord.x >= 0 && v.tex_coord.x <= 1 && v.tex_coord.y >= 0 && v.tex_coord.y <= 1)) {
            return false;
        }
    }
    return true;
}

// The rows of 32-bit pixels the fills write: a surface's, or a mask's counts.
struct Rows {
    std::uint8_t* base;
    int pitch;  // bytes

    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch);
    }
};

// A fan of triangles (0, i, i + 1) over all the corners, as a dot's outline is drawn, whose whole-pixel
// corners make one convex outline going round once: its triangles then cover each pixel of the outline
// once (pixel centres lie half a pixel off the corners, so a centre lies on at most one edge, and an edge
// two triangles share is a top or left one for exactly one of them), so it is filled a row's span at a
// time between its two edges that cross the row, each pixel blended once, as the triangles would.
// False when the corners are not such an outline.
// `d`: the whole-pixel corners (half pixels), with room for two more.
template <typename Op>
bool fillConvexFan(const Rows& target, const SDL_Rect& clip, const Op& op, Point* d, int vertexCount,
                   const int* indices, int indexCount) {
    if (vertexCount < 4 || indexCount != 3 * (vertexCount - 2)) {
        return false;
    }
    for (int i = 1; i + 1 < vertexCount; ++i) {
        const int* t = indices + 3 * (i - 1);
        if (t[0] != 0 || t[1] != i || t[2] != i + 1) {
            return false;
        }
    }
    // The first two corners again after the last, so each edge and turn reads its next corners in place.
    d[vertexCount] = d[0];
    d[vertexCount + 1] = d[1];
    // Every turn and every triangle of the fan one way (or flat), and the edges going down and up only
    // once each: convex, round once.
    int area = 0, turns = 0, reversals = 0, lastDown = 0;
    for (int i = 0; i < vertexCount; ++i) {
        const Point &a = d[i], &b = d[i + 1], &c = d[i + 2];
        const int turn = cross(a, b, c.x, c.y);
        if (turn != 0) {
            if (turns != 0 && (turn > 0) != (turns > 0)) {
                return false;
            }
            turns = turn > 0 ? 1 : -1;
        }
        if (i >= 1 && i + 1 < vertexCount) {
            const int part = cross(d[0], d[i], d[i + 1].x, d[i + 1].y);
            if (part != 0 && area != 0 && (part > 0) != (area > 0)) {
                return false;
            }
            area += part;
        }
        if (b.y != a.y) {
            const int down = b.y > a.y ? 1 : -1;
            reversals += lastDown != 0 && down != lastDown ? 1 : 0;
            lastDown = down;
        }
    }
    if (area == 0 || turns == 0 || (turns > 0) != (area > 0)) {
        return false;
    }
    // The cyclic count: the last edge against the first.
    for (int i = 0; i < vertexCount; ++i) {
        const Point &a = d[i], &b = d[i + 1];
        if (b.y != a.y) {
            reversals += (b.y > a.y ? 1 : -1) != lastDown ? 1 : 0;
            break;
        }
    }
    if (reversals != 2) {
        return false;
    }
    const bool clockwise = area > 0;
    const int sign = clockwise ? 1 : -1;
    int minX = d[0].x, maxX = d[0].x, minY = d[0].y, maxY = d[0].y;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, d[i].x);
        maxX = std::max(maxX, d[i].x);
        minY = std::min(minY, d[i].y);
        maxY = std::max(maxY, d[i].y);
    }
    const SDL_Rect box{minX >> kFixedBits, minY >> kFixedBits, (maxX - minX) >> kFixedBits,
                       (maxY - minY) >> kFixedBits};
    SDL_Rect cut;
    if (!intersectRects(box, clip, cut)) {
        return true;
    }
    const int px = (cut.x << kFixedBits) + (1 << kFixedBits) / 2;
    for (int y = 0; y < cut.h; ++y) {
        const int py = ((cut.y + y) << kFixedBits) + (1 << kFixedBits) / 2;
        int from = 0, to = cut.w - 1;
        for (int e = 0; e < vertexCount && from <= to; ++e) {
            const Point &a = d[e], &b = d[e + 1];
            // Only the edges across the row bound it (the others' sides hold the whole outline).
            if (!((a.y < py && py < b.y) || (b.y < py && py < a.y))) {
                continue;
            }
            const int stepX = sign * ((a.y - b.y) << kFixedBits);
            const std::int64_t need =
                static_cast<std::int64_t>(isTopLeft(a, b, clockwise) ? 0 : 1) - sign * cross(a, b, px, py);
            if (stepX > 0) {
                from = static_cast<int>(std::max<std::int64_t>(from, -floorDiv(-need, stepX)));
            } else {
                to = static_cast<int>(std::min<std::int64_t>(to, floorDiv(-need, -stepX)));
            }
        }
        if (from <= to) {
            std::uint32_t* out = target.row(cut.y + y) + cut.x;
            for (int x = from; x <= to; ++x) {
                out[x] = op(0xffffffffu, out[x]);
            }
        }
    }
    return true;
}

// Triangles whose whole-pixel corners all lie within a few pixels (the smallest dots, whose outlines are
// seldom convex once cut to whole pixels, so fillConvexFan refuses them): each pixel of that box is
// tested against each triangle as the rasteriser tests it (its centre inside all three edges, the top-left
// rule on them, a flat triangle drawing nothing), then blended once for every triangle holding it, as the
// triangles drawn in turn blend it; without setting up each triangle's rows. False when the box is larger.
// `corners`: the whole-pixel corners (half pixels); `box`: the pixels they span.
template <typename Op>
bool fillSmall(const Rows& target, const SDL_Rect& clip, const Op& op, const Point* corners,
               const SDL_Rect& box, const int* indices, int indexCount) {
    constexpr int kMostTriangles = 255;
    if (indexCount / 3 > kMostTriangles || box.w * box.h > kSmallPixels) {
        return false;
    }
    SDL_Rect cut;
    if (!intersectRects(box, clip, cut)) {
        return true;
    }
    std::uint8_t times[kSmallPixels] = {};
    for (int i = 0; i < indexCount; i += 3) {
        const Point d[3] = {corners[indices[i]], corners[indices[i + 1]], corners[indices[i + 2]]};
        const int area = cross(d[0], d[1], d[2].x, d[2].y);
        if (area == 0) {
            continue;
        }
        // Its own pixels' box, in the shared one.
        const int x0 = std::max(std::min({d[0].x, d[1].x, d[2].x}) >> kFixedBits, cut.x) - cut.x;
        const int x1 = std::min(std::max({d[0].x, d[1].x, d[2].x}) >> kFixedBits, cut.x + cut.w) - cut.x;
        const int y0 = std::max(std::min({d[0].y, d[1].y, d[2].y}) >> kFixedBits, cut.y) - cut.y;
        const int y1 = std::min(std::max({d[0].y, d[1].y, d[2].y}) >> kFixedBits, cut.y + cut.h) - cut.y;
        const bool clockwise = area > 0;
        const int sign = clockwise ? 1 : -1;
        // Each edge as sign * cross = a * px + b * py + c, held when at least `least`.
        int a[3], b[3], c[3], least[3];
        const Point* ends[3][2] = {{&d[1], &d[2]}, {&d[2], &d[0]}, {&d[0], &d[1]}};
        for (int e = 0; e < 3; ++e) {
            const Point &p = *ends[e][0], &q = *ends[e][1];
            a[e] = -sign * (q.y - p.y);
            b[e] = sign * (q.x - p.x);
            c[e] = -a[e] * p.x - b[e] * p.y;
            least[e] = isTopLeft(p, q, clockwise) ? 0 : 1;
        }
        for (int y = y0; y < y1; ++y) {
            const int py = ((cut.y + y) << kFixedBits) + (1 << kFixedBits) / 2;
            for (int x = x0; x < x1; ++x) {
                const int px = ((cut.x + x) << kFixedBits) + (1 << kFixedBits) / 2;
                const bool inside = a[0] * px + b[0] * py + c[0] >= least[0] &&
                                    a[1] * px + b[1] * py + c[1] >= least[1] &&
                                    a[2] * px + b[2] * py + c[2] >= least[2];
                times[y * cut.w + x] += inside ? 1 : 0;
            }
        }
    }
    for (int y = 0; y < cut.h; ++y) {
        std::uint32_t* out = target.row(cut.y + y) + cut.x;
        for (int x = 0; x < cut.w; ++x) {
            for (int n = times[y * cut.w + x]; n > 0; --n) {
                out[x] = op(0xffffffffu, out[x]);
            }
        }
    }
    return true;
}

// The most corners and the largest box of the outlines FillMasks keeps.
constexpr int kMaskCorners = 16;
constexpr int kMaskSide = 16;

// An outline's whole-pixel corners from its first one (each a byte: a kept outline spans at most
// kMaskSide pixels), and their count: what its mask is kept by. The corners of two outlines lie alike from
// their first ones just when they lie alike from their boxes' top-lefts.
struct MaskKey {
    std::array<std::uint8_t, 2 * kMaskCorners> places{};
    int count = 0;
};

std::uint64_t hashOf(const MaskKey& key) {
    std::uint64_t h = static_cast<std::uint64_t>(key.count);
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(key.count); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, key.places.data() + i, 8);
        h = (h ^ word) * 0x9e3779b97f4a7c15u;
        h ^= h >> 32;
    }
    // Murmur's finish, so every bit of the key reaches the low bits the slots are picked by.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdu;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53u;
    h ^= h >> 33;
    return h;
}

// A kept mask in the table's bytes, all of it together (a map's frame meets hundreds of masks, each read
// from memory other programs have used since the last frame): the corner count, the key's places, whether
// fillConvexFan or fillSmall fills the outline (if not, it is filled as before), the box's width and height,
// then how many times each pixel of the box is blended, row by row.
struct MaskView {
    const std::uint8_t* at = nullptr;  // none

    int count() const { return at[0]; }
    bool usable() const { return at[1 + 2 * count()] != 0; }
    int width() const { return at[2 + 2 * count()]; }
    int height() const { return at[3 + 2 * count()]; }
    const std::uint8_t* times() const { return at + 4 + 2 * count(); }
    bool holds(const MaskKey& key) const {
        return count() == key.count &&
               std::memcmp(at + 1, key.places.data(), 2 * static_cast<std::size_t>(key.count)) == 0;
    }
};

}  // namespace

// Open slots (twice the most masks, a power of two), each the high half of a mask's hash and one more than
// the place of its bytes (0: free).
struct FillMasks::Table {
    static constexpr std::size_t kSlots = 2 * FillMasks::kMost;
    std::vector<std::uint64_t> slots = std::vector<std::uint64_t>(kSlots);
    std::vector<std::uint8_t> bytes;
    std::size_t count = 0;

    void clear() {
        std::fill(slots.begin(), slots.end(), 0);
        bytes.clear();
        count = 0;
    }
};

FanFacts factsOfFan(const SDL_Vertex* vertices, int vertexCount) {
    const SDL_FPoint a = vertices[0].position;
    FanFacts facts{a.x, a.x, a.y, a.y, false, false};
#if defined(__SSE2__)
    // A corner at a time in the two low lanes. minps and maxps keep their second operand where either is
    // not a number, as std::min and std::max keep their first. Each corner's two bits (its x, then its y, the
    // same as the first corner's, or as the corner before it): a triangle (a, b, c) is half of a rectangle
    // when some pair of its corners shares an x and some pair a y, both bits of b's, c's and b-to-c's.
    auto load = [vertices](int i) {
        return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&vertices[i].position));
    };
    const __m128 first = load(0);
    __m128 low = first, high = first, notNumbers = _mm_cmpunord_ps(first, first);
    __m128 before = first;
    int sharedBefore = 0;
    int half = 0;  // 1 once a triangle's bits are all 3 (3 + 1 is the only sum that reaches 4)
    for (int i = 1; i < vertexCount; ++i) {
        const __m128 c = load(i);
        low = _mm_min_ps(c, low);
        high = _mm_max_ps(c, high);
        notNumbers = _mm_or_ps(notNumbers, _mm_cmpunord_ps(c, c));
        const int shared = _mm_movemask_ps(_mm_cmpeq_ps(c, first)) & 3;
        const int sharedWithBefore = _mm_movemask_ps(_mm_cmpeq_ps(c, before)) & 3;
        // The second corner ends no triangle: its bits are its pair with the first twice, all 3 only where it
        // is the first corner again, and then the first triangle (if any) is half of a rectangle too.
        half |= ((sharedBefore | shared | sharedWithBefore) + 1) >> 2;
        sharedBefore = shared;
        before = c;
    }
    alignas(16) float lows[4], highs[4];
    _mm_store_ps(lows, low);
    _mm_store_ps(highs, high);
    facts.left = lows[0];
    facts.top = lows[1];
    facts.right = highs[0];
    facts.bottom = highs[1];
    const bool numbers = (_mm_movemask_ps(notNumbers) & 3) == 0;
    facts.halfOfARectangle = half != 0 && vertexCount > 2;
#else
    bool numbers = (a.x == a.x) & (a.y == a.y);
    for (int i = 1; i < vertexCount; ++i) {
        const SDL_FPoint b = vertices[i].position;
        facts.left = std::min(facts.left, b.x);
        facts.right = std::max(facts.right, b.x);
        facts.top = std::min(facts.top, b.y);
        facts.bottom = std::max(facts.bottom, b.y);
        numbers &= (b.x == b.x) & (b.y == b.y);
        if (i + 1 < vertexCount) {
            facts.halfOfARectangle |= halfOfARectangle(a, b, vertices[i + 1].position);
        }
    }
#endif
    // In reach when every corner is a number and their box is in reach.
    facts.inReach = numbers & (facts.left > -kFillReach) & (facts.right < kFillReach) &
                    (facts.top > -kFillReach) & (facts.bottom < kFillReach);
    return facts;
}

FillMasks::FillMasks() : table_(std::make_unique<Table>()) {}
FillMasks::~FillMasks() = default;

std::size_t FillMasks::size() const {
    return table_->count;
}

void FillMasks::warm() const {
    const Table& table = *table_;
    if (table.count == 0) {
        return;
    }
    fetchAhead(table.slots.data(), table.slots.size() * sizeof(table.slots[0]));
    fetchAhead(table.bytes.data(), table.bytes.size());
}

namespace {

// Whether the triangles are a fan from the first corner, each the first, the next and the one after it (0 1
// 2, 0 2 3, ...), over all the corners: how the renderer gives an outline.
bool isFan(const int* indices, int indexCount, int vertexCount) {
    if (vertexCount < 3 || indexCount != 3 * (vertexCount - 2)) {
        return false;
    }
    if (vertexCount <= kFanCorners) {
        return std::memcmp(indices, kFanIndices.data(), sizeof(int) * static_cast<std::size_t>(indexCount)) ==
               0;
    }
    for (int i = 1; i + 1 < vertexCount; ++i) {
        const int* t = indices + 3 * (i - 1);
        if ((t[0] != 0) | (t[1] != i) | (t[2] != i + 1)) {
            return false;
        }
    }
    return true;
}

// The mask of a small fan (see FillMasks), made the first time it is met; none when the outline is not such
// a fan or is too large (a view of nothing). `key`: its places, worked out with `corners` (whole-pixel
// corners, in half pixels); `box`: the pixels they span.
MaskView maskOf(FillMasks& masks, const MaskKey& key, const Point* corners, int vertexCount,
                const SDL_Rect& box, const int* indices, int indexCount, bool fan) {
    if (!fan || vertexCount > kMaskCorners || box.w > kMaskSide || box.h > kMaskSide) {
        return {};
    }
    FillMasks::Table& table = masks.table();
    constexpr std::size_t kWrap = FillMasks::Table::kSlots - 1;
    constexpr std::uint64_t kPlace = 0xffffffffu;
    const std::uint64_t hash = hashOf(key);
    const std::uint64_t tag = hash & ~kPlace;
    std::size_t slot = hash & kWrap;
    for (; table.slots[slot] != 0; slot = (slot + 1) & kWrap) {
        const std::uint64_t held = table.slots[slot];
        if ((held & ~kPlace) == tag) {
            const MaskView view{table.bytes.data() + (held & kPlace) - 1};
            if (view.holds(key)) {
                return view;
            }
        }
    }
    if (table.count >= FillMasks::kMost) {
        table.clear();
        slot = hash & kWrap;
    }
    // Filled once where the box's top-left is the origin, counting each pixel's blends.
    Point moved[kMaskCorners + 2];
    for (int i = 0; i < vertexCount; ++i) {
        moved[i] = {corners[i].x - (box.x << kFixedBits), corners[i].y - (box.y << kFixedBits)};
    }
    std::array<std::uint32_t, kMaskSide * kMaskSide> counts{};
    const Rows rows{reinterpret_cast<std::uint8_t*>(counts.data()), kMaskSide * 4};
    struct Count {
        static bool clear(std::uint32_t) { return false; }
        std::uint32_t operator()(std::uint32_t, std::uint32_t under) const { return under + 1; }
    };
    const SDL_Rect origin{0, 0, box.w, box.h};
    const bool usable = fillConvexFan(rows, origin, Count{}, moved, vertexCount, indices, indexCount) ||
                        fillSmall(rows, origin, Count{}, moved, origin, indices, indexCount);
    const std::size_t at = table.bytes.size();
    table.bytes.push_back(static_cast<std::uint8_t>(vertexCount));
    table.bytes.insert(table.bytes.end(), key.places.begin(), key.places.begin() + 2 * vertexCount);
    table.bytes.push_back(usable ? 1 : 0);
    table.bytes.push_back(static_cast<std::uint8_t>(usable ? box.w : 0));
    table.bytes.push_back(static_cast<std::uint8_t>(usable ? box.h : 0));
    for (int y = 0; usable && y < box.h; ++y) {
        for (int x = 0; x < box.w; ++x) {
            table.bytes.push_back(
                static_cast<std::uint8_t>(counts[static_cast<std::size_t>(y * kMaskSide + x)]));
        }
    }
    table.slots[slot] = tag | (at + 1);
    ++table.count;
    return MaskView{table.bytes.data() + at};
}

// Blends each pixel of the mask placed at the box's top-left, inside the clip, as many times as it says.
template <typename Op>
void fillMask(const Rows& target, const SDL_Rect& clip, const Op& op, const MaskView& mask,
              const SDL_Rect& box) {
    const SDL_Rect placed{box.x, box.y, mask.width(), mask.height()};
    SDL_Rect cut;
    if (!intersectRects(placed, clip, cut)) {
        return;
    }
    const std::uint8_t* all = mask.times();
    for (int y = cut.y; y < cut.y + cut.h; ++y) {
        std::uint32_t* out = target.row(y);
        const std::uint8_t* times = all + static_cast<std::ptrdiff_t>(y - box.y) * placed.w - box.x;
        for (int x = cut.x; x < cut.x + cut.w; ++x) {
            if (int n = times[x]; n > 0) {
                std::uint32_t pixel = out[x];
                for (; n > 0; --n) {
                    pixel = op(0xffffffffu, pixel);
                }
                out[x] = pixel;
            }
        }
    }
}

}  // namespace

bool fillTriangles(SDL_Surface* target, const SDL_Rect& clip, SDL_BlendMode blend, const SDL_Vertex* vertices,
                   int vertexCount, const int* indices, int indexCount, FillMasks* masks, bool checkedFan) {
    Layout dst;
    if (blend != SDL_BLENDMODE_BLEND || target == nullptr || target->pixels == nullptr ||
        !layoutOf(*target->format, dst) || dst.alpha || dst.r != 16 || dst.g != 8 || dst.b != 0 ||
        vertexCount <= 0 || indexCount <= 0 || indexCount % 3 != 0) {
        return false;
    }
    if (!checkedFan && !oneColourNearCorners(vertices, vertexCount, false)) {
        return false;
    }
    const SDL_Color colour = vertices[0].color;
    // An opaque rectangle SDL fills whole: each pixel set to the colour itself.
    if (SDL_Rect box; colour.a == 255 && wholeRectangle(vertices, vertexCount, indices, indexCount, box)) {
        SDL_Rect shown;
        if (intersectRects(box, clip, shown)) {
            const std::uint32_t value =
                std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | std::uint32_t{colour.b};
            for (int y = shown.y; y < shown.y + shown.h; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * target->pitch);
                std::fill(row + shown.x, row + shown.x + shown.w, value);
            }
        }
        return true;
    }
    // A colour layer's upright rectangle, corners from the bottom left counter-clockwise on the screen and
    // fanned from the first, SDL 2.26 does not take for a rectangle: it fills its two triangles as any.
    const bool layerRectangle = vertexCount == 4 && indexCount == 6 && indices[0] == 0 && indices[1] == 1 &&
                                indices[2] == 2 && indices[3] == 0 && indices[4] == 2 && indices[5] == 3 &&
                                vertices[0].position.y == vertices[1].position.y &&
                                vertices[1].position.x == vertices[2].position.x &&
                                vertices[2].position.y == vertices[3].position.y &&
                                vertices[3].position.x == vertices[0].position.x &&
                                vertices[1].position.x > vertices[0].position.x &&
                                vertices[0].position.y > vertices[3].position.y;
    // An edge along each axis may make a triangle half of a rectangle SDL fills instead.
    const bool fan = checkedFan || isFan(indices, indexCount, vertexCount);
    if (fan && !layerRectangle) {
        if (!checkedFan && fanHasHalfOfARectangle(vertices, vertexCount)) {
            return false;
        }
    } else {
        const auto count = static_cast<unsigned>(vertexCount);
        for (int i = 0; i < indexCount; i += 3) {
            const int* t = indices + i;
            if (static_cast<unsigned>(t[0]) >= count || static_cast<unsigned>(t[1]) >= count ||
                static_cast<unsigned>(t[2]) >= count) {
                return false;
            }
            if (!layerRectangle &&
                halfOfARectangle(vertices[t[0]].position, vertices[t[1]].position, vertices[t[2]].position)) {
                return false;
            }
        }
    }
    if (colour.a == 0) {
        return true;
    }
    if (clip.w <= 0 || clip.h <= 0) {
        return true;
    }
    const std::uint32_t white = 0xffffffffu;
    const TexelSource one{&white, 1, 1, 1, SDL_PIXELFORMAT_ARGB8888};
    // The whole-pixel corners, worked out once for the outline and the small fills.
    constexpr int kMostCorners = 128;
    Point corners[kMostCorners + 2];
    SDL_Rect box{};
    MaskKey key;
    if (vertexCount <= kMostCorners) {
        int minX = std::numeric_limits<int>::max(), minY = minX, maxX = std::numeric_limits<int>::min(),
            maxY = maxX;
        const int firstX = static_cast<int>(vertices[0].position.x),
                  firstY = static_cast<int>(vertices[0].position.y);
        key.count = vertexCount;
        for (int i = 0; i < vertexCount; ++i) {
            const int x = static_cast<int>(vertices[i].position.x),
                      y = static_cast<int>(vertices[i].position.y);
            corners[i] = {x * (1 << kFixedBits), y * (1 << kFixedBits)};
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            if (i < kMaskCorners) {
                key.places[static_cast<std::size_t>(2 * i)] = static_cast<std::uint8_t>(x - firstX);
                key.places[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::uint8_t>(y - firstY);
            }
        }
        box = {minX, minY, maxX - minX, maxY - minY};
    }
    const Rows rows{static_cast<std::uint8_t*>(target->pixels), target->pitch};
    const MaskView mask = masks != nullptr && vertexCount <= kMostCorners
                              ? maskOf(*masks, key, corners, vertexCount, box, indices, indexCount, fan)
                              : MaskView{};
    auto fill = [&](const auto& op) {
        if (mask.at != nullptr && mask.usable()) {
            fillMask(rows, clip, op, mask, box);
            return;
        }
        if (vertexCount <= kMostCorners &&
            (fillConvexFan(rows, clip, op, corners, vertexCount, indices, indexCount) ||
             fillSmall(rows, clip, op, corners, box, indices, indexCount))) {
            return;
        }
        for (int i = 0; i < indexCount; i += 3) {
            drawTriangle(target, clip, one, op, triangleAt(vertices, indices, i, one), nullptr, nullptr);
        }
    };
    if (colour.a == 255) {
        // Opaque: the colour replaces what is under it (the unused byte too).
        struct Opaque {
            std::uint32_t value;
            static bool clear(std::uint32_t) { return false; }
            std::uint32_t operator()(std::uint32_t, std::uint32_t) const { return value; }
        };
        const unsigned used = (0xffu << dst.r) | (0xffu << dst.g) | (0xffu << dst.b);
        const std::uint32_t spare = ~used;
        fill(Opaque{std::uint32_t{colour.r} << dst.r | std::uint32_t{colour.g} << dst.g |
                    std::uint32_t{colour.b} << dst.b | spare});
        return true;
    }
    // The colour blended as the software renderer's fill blends it: through an intermediate surface with
    // alpha, blitted onto a target without alpha, each channel d * (255 - a) / 256 + s * a / 256 (the
    // unused byte at 24 as if the colour's were 255). Two channels to a multiply: a channel times at most
    // 255 stays inside its 16 bits, and the two cut parts of a channel add to at most 254.
    struct PackedFill {
        std::uint32_t keep, added;
        static bool clear(std::uint32_t) { return false; }
        std::uint32_t operator()(std::uint32_t, std::uint32_t under) const {
            const std::uint32_t low = (((under & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
            const std::uint32_t high = ((under >> 8) & 0x00ff00ffu) * keep & 0xff00ff00u;
            return (low | high) + added;
        }
    };
    const unsigned a = colour.a;
    fill(PackedFill{255 - a, ((255 * a) >> 8) << 24 | ((colour.r * a) >> 8) << 16 |
                                 ((colour.g * a) >> 8) << 8 | (colour.b * a) >> 8});
    return true;
}

ClearRound clearRoundOf(const TexelSource& source, const SDL_Rect& box) {
    ClearRound round;
    round.x = box.x + box.w / 2.0;
    round.y = box.y + box.h / 2.0;
    const SDL_Rect held =
        rectIsEmpty(source.part) ? SDL_Rect{0, 0, source.width, source.height} : source.part;
    SDL_Rect inside;
    if (source.pixels == nullptr || !intersectRects(box, held, inside)) {
        return round;
    }
    // Each texel not clear is its square [x, x + 1) x [y, y + 1): its nearest and farthest points from the
    // place bound the hole and the rim.
    double nearest = std::numeric_limits<double>::infinity(), farthest = 0;
    for (int y = inside.y; y < inside.y + inside.h; ++y) {
        const std::uint32_t* row =
            source.pixels + static_cast<std::ptrdiff_t>(y - held.y) * source.pitch - held.x;
        const double top = y - round.y, bottom = y + 1 - round.y;
        const double nearY = top > 0 ? top : (bottom < 0 ? -bottom : 0);
        const double farY = std::max(std::abs(top), std::abs(bottom));
        for (int x = inside.x; x < inside.x + inside.w; ++x) {
            if ((row[x] >> 24) == 0) {
                continue;
            }
            const double left = x - round.x, right = x + 1 - round.x;
            const double nearX = left > 0 ? left : (right < 0 ? -right : 0);
            const double farX = std::max(std::abs(left), std::abs(right));
            nearest = std::min(nearest, nearX * nearX + nearY * nearY);
            farthest = std::max(farthest, farX * farX + farY * farY);
        }
    }
    if (std::isinf(nearest)) {
        round.outer = 0;  // all clear
        return round;
    }
    round.inner = std::sqrt(nearest);
    round.outer = std::sqrt(farthest);
    return round;
}

bool canWriteTriangles(const TexelSource& source, const SDL_Surface* target, SDL_BlendMode blend) {
    Layout src, dst;
    return source.pixels != nullptr && source.width > 0 && source.height > 0 && target != nullptr &&
           target->pixels != nullptr && layoutOf(source.format, src) && layoutOf(*target->format, dst) &&
           (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD || blend == SDL_BLENDMODE_NONE);
}

bool drawTriangles(SDL_Surface* target, const SDL_Rect& clip, const TexelSource& source, SDL_BlendMode blend,
                   const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   const SDL_Rect* shown, const ClearRound* round) {
    Layout src, dst;
    if (!canWriteTriangles(source, target, blend) || !layoutOf(source.format, src) ||
        !layoutOf(*target->format, dst) || vertexCount <= 0 || indexCount <= 0 || indexCount % 3 != 0) {
        return false;
    }
    if (!oneColourNearCorners(vertices, vertexCount, true)) {
        return false;
    }
    const SDL_Color colour = vertices[0].color;
    // Every triangle checked before any is drawn, so a refusal leaves the target as it was.
    for (int i = 0; i < indexCount; i += 3) {
        Point d[3];
        int s2x = 0, s2y = 0;
        for (int k = 0; k < 3; ++k) {
            const int index = indices[i + k];
            if (index < 0 || index >= vertexCount) {
                return false;
            }
            const SDL_Vertex& v = vertices[index];
            d[k] = {static_cast<int>(v.position.x), static_cast<int>(v.position.y)};
            s2x = static_cast<int>(v.tex_coord.x * static_cast<float>(source.width));
            s2y = static_cast<int>(v.tex_coord.y * static_cast<float>(source.height));
        }
        for (int k = 0; k < 3; ++k) {
            const SDL_FPoint a = vertices[indices[i + k]].position,
                             b = vertices[indices[i + (k + 1) % 3]].position;
            // An edge along an axis may make the triangle half of a rectangle SDL copies instead.
            if (a.x == b.x || a.y == b.y) {
                return false;
            }
        }
        const std::int64_t doubled =
            std::abs(static_cast<std::int64_t>(d[1].x - d[0].x) * (d[2].y - d[0].y) -
                     static_cast<std::int64_t>(d[1].y - d[0].y) * (d[2].x - d[0].x)) *
            (1 << (2 * kFixedBits));
        if (doubled * (std::max({s2x, s2y}) + 1) > std::numeric_limits<int>::max()) {
            return false;
        }
        // Texels past the picture (all corners on its far edge) SDL would read from beyond it. Every texel a
        // triangle reads lies between its corners' texels, so those must lie in the part held.
        const Triangle t = triangleAt(vertices, indices, i, source);
        const SDL_Rect& part = source.part;
        for (const Point& p : t.s) {
            if (p.x >= source.width || p.y >= source.height ||
                (!rectIsEmpty(part) &&
                 (p.x < part.x || p.x >= part.x + part.w || p.y < part.y || p.y >= part.y + part.h))) {
                return false;
            }
        }
    }
    // Copied texels replace the pixels, clear ones too.
    if (blend == SDL_BLENDMODE_NONE) {
        shown = nullptr;
        round = nullptr;
    } else if (shown != nullptr && (shown->w <= 0 || shown->h <= 0)) {
        return true;
    }
    auto drawAll = [&](const auto& op) {
        for (int i = 0; i < indexCount; i += 3) {
            drawTriangle(target, clip, source, op, triangleAt(vertices, indices, i, source), shown, round);
        }
    };
    return withBlend(src, dst, colour, blend, drawAll);
}

bool uprightCopyOf(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, int width,
                   int height, UprightCopy& out) {
    constexpr int kLattice[6] = {0, 1, 2, 2, 1, 3};
    if (vertexCount != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kLattice) || width <= 0 ||
        height <= 0) {
        return false;
    }
    const SDL_Vertex &tl = vertices[0], &tr = vertices[1], &bl = vertices[2], &br = vertices[3];
    const auto whole = [](float f) { return f >= 0 && f < kFillReach && f == std::floor(f); };
    if (!whole(tl.position.x) || !whole(tl.position.y) || !whole(br.position.x) || !whole(br.position.y) ||
        tr.position.x != br.position.x || tr.position.y != tl.position.y || bl.position.x != tl.position.x ||
        bl.position.y != br.position.y || br.position.x <= tl.position.x || br.position.y <= tl.position.y ||
        tr.tex_coord.x != br.tex_coord.x || bl.tex_coord.x != tl.tex_coord.x ||
        tr.tex_coord.y != tl.tex_coord.y || bl.tex_coord.y != br.tex_coord.y) {
        return false;
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float u0 = tl.tex_coord.x * w, u1 = br.tex_coord.x * w;
    const float v0 = tl.tex_coord.y * h, v1 = br.tex_coord.y * h;
    // Not mirrored, and inside the picture (written so that coordinates that are not numbers fail).
    if (!(u0 >= 0 && u0 < u1 && u1 <= w && v0 >= 0 && v0 < v1 && v1 <= h)) {
        return false;
    }
    const int sx = static_cast<int>(u0), sy = static_cast<int>(v0);
    int ex = static_cast<int>(u1), ey = static_cast<int>(v1);
    ex -= ex > sx ? 1 : 0;
    ey -= ey > sy ? 1 : 0;
    if (ex >= width || ey >= height) {
        return false;
    }
    const int x0 = static_cast<int>(tl.position.x), y0 = static_cast<int>(tl.position.y);
    out.texels = {sx, sy, ex - sx + 1, ey - sy + 1};
    out.box = {x0, y0, static_cast<int>(br.position.x) - x0, static_cast<int>(br.position.y) - y0};
    return true;
}

bool uprightCopiesOf(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                     int width, int height, std::vector<UprightCopy>& out) {
    out.clear();
    if (indexCount <= 0 || indexCount % 6 != 0) {
        return false;
    }
    for (int i = 0; i < indexCount; i += 6) {
        const int first = indices[i];
        int quad[6];
        for (int k = 0; k < 6; ++k) {
            quad[k] = indices[i + k] - first;
        }
        if (first < 0 || first > vertexCount - 4 ||
            !uprightCopyOf(vertices + first, 4, quad, 6, width, height, out.emplace_back())) {
            out.clear();
            return false;
        }
    }
    return true;
}

bool writeUpright(SDL_Surface* layer, const SDL_Rect& clip, const TexelSource& texels, const SDL_Rect& box) {
    Layout src, dst;
    if (layer == nullptr || layer->pixels == nullptr || texels.pixels == nullptr || texels.width <= 0 ||
        texels.height <= 0 || !rectIsEmpty(texels.part) || box.w <= 0 || box.h <= 0 ||
        !layoutOf(texels.format, src) || !layoutOf(*layer->format, dst) || !dst.alpha ||
        !sameLayout(src, dst)) {
        return false;
    }
    const SDL_Rect bounds{0, 0, layer->w, layer->h};
    SDL_Rect inside, cut;
    if (!intersectRects(clip, bounds, inside) || !intersectRects(box, inside, cut)) {
        return true;
    }
    const std::int64_t spanX = texels.width - 1, spanY = texels.height - 1;
    for (int y = cut.y; y < cut.y + cut.h; ++y) {
        const std::int64_t row = (2 * std::int64_t{y - box.y} + 1) * spanY / (2 * std::int64_t{box.h});
        const std::uint32_t* from = texels.pixels + static_cast<std::ptrdiff_t>(row) * texels.pitch;
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(layer->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * layer->pitch);
        // The column's quotient stepped along the row instead of divided at every pixel.
        const std::int64_t across = 2 * std::int64_t{box.w},
                           first = (2 * std::int64_t{cut.x - box.x} + 1) * spanX;
        const std::int64_t stepWhole = 2 * spanX / across, stepPart = 2 * spanX % across;
        std::int64_t column = first / across, part = first % across;
        for (int x = cut.x; x < cut.x + cut.w; ++x) {
            out[x] = from[column];
            column += stepWhole;
            part += stepPart;
            if (part >= across) {
                ++column;
                part -= across;
            }
        }
    }
    return true;
}

namespace {

// n texels written as they are, but for the bits of `kept` (a target without alpha leaves its top byte 0).
void copyTexels(const std::uint32_t* in, std::uint32_t* out, int n, std::uint32_t kept) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(static_cast<int>(kept));
    for (; x + 7 < n; x += 8) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(first, mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_and_si128(second, mask));
    }
#endif
    for (; x < n; ++x) {
        out[x] = in[x] & kept;
    }
}

}  // namespace

TexelRuns runsOf(const TexelSource& source) {
    // Clear or opaque runs shorter than this cost more as runs of their own than blended with the mixed
    // texels around them.
    constexpr int kShortest = 8;
    using Kind = TexelRuns::Kind;
    TexelRuns made;
    made.rows.reserve(static_cast<std::size_t>(source.height) + 1);
    auto kindOf = [](std::uint32_t texel) {
        const std::uint32_t alpha = texel >> 24;
        return alpha == 0 ? Kind::Clear : alpha == 255 ? Kind::Opaque : Kind::Mixed;
    };
    for (int y = 0; y < source.height; ++y) {
        made.rows.push_back(static_cast<std::uint32_t>(made.runs.size()));
        const std::uint32_t* row = source.pixels + static_cast<std::ptrdiff_t>(y) * source.pitch;
        for (int x = 0; x < source.width;) {
            Kind kind = kindOf(row[x]);
            int end = x + 1;
            while (end < source.width && kindOf(row[end]) == kind) {
                ++end;
            }
            if (end - x < kShortest) {
                kind = Kind::Mixed;
            }
            const std::size_t first = made.rows.back();
            if (kind == Kind::Mixed && made.runs.size() > first && made.runs.back().kind == Kind::Mixed) {
                made.runs.back().length += end - x;
            } else {
                made.runs.push_back({x, end - x, kind});
            }
            x = end;
        }
    }
    made.rows.push_back(static_cast<std::uint32_t>(made.runs.size()));
    return made;
}

bool blendPicture(SDL_Surface* target, const SDL_Rect& clip, const TexelSource& source, SDL_Point at,
                  const SDL_Color& colour, SDL_BlendMode blend, const TexelRuns* runs) {
    Layout src, dst;
    if (!canWriteTriangles(source, target, blend) || !rectIsEmpty(source.part) ||
        !layoutOf(source.format, src) || !layoutOf(*target->format, dst)) {
        return false;
    }
    const SDL_Rect whole{at.x, at.y, source.width, source.height};
    SDL_Rect cut;
    if (!intersectRects(whole, clip, cut)) {
        return true;
    }
    if (runs != nullptr && runs->rows.size() != static_cast<std::size_t>(source.height) + 1) {
        runs = nullptr;
    }
    // Opaque texels blended at full strength, untinted, in the target's own layout are the pixels written.
    const bool tinted = colour.r != 255 || colour.g != 255 || colour.b != 255 || colour.a != 255;
    const bool copyOpaque = blend == SDL_BLENDMODE_BLEND && !tinted && sameLayout(src, dst);
    const std::uint32_t kept = dst.alpha ? 0xffffffffu : 0x00ffffffu;
    // Blends n texels onto n pixels.
    auto span = [](const auto& op, const std::uint32_t* in, std::uint32_t* out, int n) {
        int x = 0;
        if constexpr (requires(const std::uint32_t* t, std::uint32_t* p) { op.fourAt(t, p); }) {
            for (; x + 3 < n; x += 4) {
                op.fourAt(in + x, out + x);
            }
        }
        for (; x < n; ++x) {
            if (!op.clear(in[x])) {
                out[x] = op(in[x], out[x]);
            }
        }
    };
    auto rows = [&](const auto& op) {
        // The picture's columns drawn.
        const int from = cut.x - at.x, to = from + cut.w;
        for (int y = cut.y; y < cut.y + cut.h; ++y) {
            const std::uint32_t* in =
                source.pixels + static_cast<std::ptrdiff_t>(y - at.y) * source.pitch + from;
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * target->pitch) +
                        cut.x;
            if (runs == nullptr) {
                span(op, in, out, cut.w);
                continue;
            }
            const std::size_t row = static_cast<std::size_t>(y - at.y);
            for (std::uint32_t k = runs->rows[row]; k < runs->rows[row + 1]; ++k) {
                const TexelRuns::Run& run = runs->runs[k];
                const int a = std::max(run.x, from), b = std::min(run.x + run.length, to);
                if (run.x >= to) {
                    break;
                }
                if (a >= b || (run.kind == TexelRuns::Kind::Clear && blend != SDL_BLENDMODE_NONE)) {
                    continue;
                }
                if (run.kind == TexelRuns::Kind::Opaque && copyOpaque) {
                    copyTexels(in + (a - from), out + (a - from), b - a, kept);
                    continue;
                }
                span(op, in + (a - from), out + (a - from), b - a);
            }
        }
    };
    return withBlend(src, dst, colour, blend, rows);
}

}  // namespace platform::render

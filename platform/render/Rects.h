#pragma once
// Private to the render module: SDL 2.26's rectangle intersection and union, worked out inline with the same
// results. The survey and the fills ask them several times for every dot of a frame (a map's hundreds of
// sparks), and a call into SDL's library costs more than the sums. `out` may be either input, as in SDL.
// SDL is included by its folder, so the render tests can compare with SDL's own.
#include <SDL2/SDL.h>

#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::render {

inline bool rectIsEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// SDL_HasIntersection.
inline bool rectsMeet(const SDL_Rect& a, const SDL_Rect& b) {
    if (rectIsEmpty(a) || rectIsEmpty(b)) {
        return false;
    }
    const int left = a.x > b.x ? a.x : b.x, right = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w;
    const int top = a.y > b.y ? a.y : b.y, bottom = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
    return right > left && bottom > top;
}

// SDL_IntersectRect: false when the overlap is empty. With an empty input only `out`'s size is set (to 0).
inline bool intersectRects(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    if (rectIsEmpty(a) || rectIsEmpty(b)) {
        out.w = 0;
        out.h = 0;
        return false;
    }
    const int left = a.x > b.x ? a.x : b.x, right = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w;
    const int top = a.y > b.y ? a.y : b.y, bottom = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
    out = {left, top, right - left, bottom - top};
    return !rectIsEmpty(out);
}

// SDL_UnionRect: an empty input gives the other; both empty give all zeros.
inline void uniteRects(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    if (rectIsEmpty(a)) {
        out = rectIsEmpty(b) ? SDL_Rect{0, 0, 0, 0} : b;
        return;
    }
    if (rectIsEmpty(b)) {
        out = a;
        return;
    }
    const int left = a.x < b.x ? a.x : b.x, right = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
    const int top = a.y < b.y ? a.y : b.y, bottom = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
    out = {left, top, right - left, bottom - top};
}

// Many rectangles' edges, each edge of four rectangles side by side, for finding those that reach into an
// area: the renderer's pieces met by each of a frame's regions, one pass a region over a thousand pieces.
class RectLanes {
  public:
    // The rectangles given, in their order; a rectangle with no width or height still reaches into an area
    // its edge lies inside (see meeting).
    void assign(std::size_t count, const auto& rectAt) {
        const std::size_t lanes = (count + 3) / 4 * 4;
        for (std::vector<int>* edge : {&left_, &top_, &right_, &bottom_}) {
            edge->resize(lanes);
        }
        for (std::size_t k = 0; k < count; ++k) {
            const SDL_Rect& r = rectAt(k);
            left_[k] = r.x;
            top_[k] = r.y;
            right_[k] = r.x + r.w;
            bottom_[k] = r.y + r.h;
        }
        // The lanes past the last rectangle reach into no area.
        for (std::size_t k = count; k < lanes; ++k) {
            left_[k] = top_[k] = std::numeric_limits<int>::max();
            right_[k] = bottom_[k] = std::numeric_limits<int>::min();
        }
        count_ = count;
    }

    // Appends to `out`, in order, the numbers of the rectangles whose left and top edges lie before the
    // area's right and bottom ones and whose right and bottom edges lie past its left and top ones.
    void meeting(const SDL_Rect& area, std::vector<std::uint32_t>& out) const {
        const int right = area.x + area.w, bottom = area.y + area.h;
#if defined(__SSE2__)
        const __m128i areaLeft = _mm_set1_epi32(area.x), areaTop = _mm_set1_epi32(area.y);
        const __m128i areaRight = _mm_set1_epi32(right), areaBottom = _mm_set1_epi32(bottom);
        auto lanes = [](const std::vector<int>& edge, std::size_t k) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(edge.data() + k));
        };
        for (std::size_t k = 0; k < left_.size(); k += 4) {
            const __m128i meets = _mm_and_si128(_mm_and_si128(_mm_cmplt_epi32(lanes(left_, k), areaRight),
                                                              _mm_cmpgt_epi32(lanes(right_, k), areaLeft)),
                                                _mm_and_si128(_mm_cmplt_epi32(lanes(top_, k), areaBottom),
                                                              _mm_cmpgt_epi32(lanes(bottom_, k), areaTop)));
            for (int bits = _mm_movemask_ps(_mm_castsi128_ps(meets)); bits != 0; bits &= bits - 1) {
                out.push_back(static_cast<std::uint32_t>(k) +
                              static_cast<std::uint32_t>(__builtin_ctz(bits)));
            }
        }
#else
        for (std::size_t k = 0; k < count_; ++k) {
            if (left_[k] < right && area.x < right_[k] && top_[k] < bottom && area.y < bottom_[k]) {
                out.push_back(static_cast<std::uint32_t>(k));
            }
        }
#endif
    }

    std::size_t size() const {
        return count_;
    }

  private:
    std::vector<int> left_, top_, right_, bottom_;
    std::size_t count_ = 0;
};

}  // namespace platform::render

#pragma once
// Private to the render module: SDL 2.26's rectangle intersection and union, worked out inline with the same
// results. The survey and the fills ask them several times for every dot of a frame (a map's hundreds of
// sparks), and a call into SDL's library costs more than the sums. `out` may be either input, as in SDL.
// SDL is included by its folder, so the render tests can compare with SDL's own.
#include <SDL2/SDL.h>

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

}  // namespace platform::render

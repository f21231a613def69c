#include "platform/render/Rects.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::render {
namespace {

std::string text(const SDL_Rect& r) {
    return fmt::format("{{{}, {}, {}, {}}}", r.x, r.y, r.w, r.h);
}

bool same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Rectangles overlapping, touching, apart, nested, empty or of negative size.
const std::vector<SDL_Rect> kRects = {
    {0, 0, 10, 10},  {5, 5, 10, 10}, {10, 0, 5, 5},    {0, 10, 5, 5}, {2, 2, 3, 3},
    {-4, -6, 8, 20}, {20, 20, 1, 1}, {3, 3, 0, 5},     {3, 3, 5, 0},  {1, 1, -2, 4},
    {7, -3, 4, -1},  {9, 9, 1, 1},   {-10, 4, 30, 2},  {0, 0, 0, 0},  {4, 0, 2, 40},
    {-1, -1, 1, 1},  {6, 6, 100, 1}, {11, 11, 12, 13}, {0, 5, 10, 1},
};

// The renderer's own intersection and union stand in for SDL's on every frame's pieces and regions, so they
// must answer as SDL does for every pair: overlapping, touching, apart, nested, empty or of negative size,
// and with the result written over either input.
TEST(RectsTest, AnswerAsSdlDoesForEveryPair) {
    const std::vector<SDL_Rect>& rects = kRects;
    // Ours start from what SDL's results started from, as SDL leaves a result's place alone at times.
    const SDL_Rect start{77, 88, 99, 111};
    for (const SDL_Rect& a : rects) {
        for (const SDL_Rect& b : rects) {
            const std::string pair = fmt::format("{} and {}", text(a), text(b));
            EXPECT_EQ(rectsMeet(a, b), SDL_HasIntersection(&a, &b) == SDL_TRUE) << pair;

            SDL_Rect sdl = start, ours = start;
            const bool sdlMet = SDL_IntersectRect(&a, &b, &sdl) == SDL_TRUE;
            EXPECT_EQ(intersectRects(a, b, ours), sdlMet) << pair;
            EXPECT_TRUE(same(ours, sdl)) << pair << ": " << text(ours) << " against SDL's " << text(sdl);

            sdl = start;
            ours = start;
            SDL_UnionRect(&a, &b, &sdl);
            uniteRects(a, b, ours);
            EXPECT_TRUE(same(ours, sdl)) << pair << ": " << text(ours) << " against SDL's " << text(sdl);

            // Written over the first input, then over the second.
            SDL_Rect sdlA = a, oursA = a;
            EXPECT_EQ(intersectRects(oursA, b, oursA), SDL_IntersectRect(&sdlA, &b, &sdlA) == SDL_TRUE)
                << pair;
            EXPECT_TRUE(same(oursA, sdlA)) << pair;
            SDL_Rect sdlB = b, oursB = b;
            uniteRects(a, oursB, oursB);
            SDL_UnionRect(&a, &sdlB, &sdlB);
            EXPECT_TRUE(same(oursB, sdlB)) << pair;
        }
    }
}

// The renderer finds a region's pieces four at a time: it must find each piece the plain test finds, in
// order, for any count of pieces (the last lanes of four left over), pieces of no size, far out or touching
// the area's edges.
TEST(RectsTest, TheRectanglesMeetingAnAreaAreFoundAsOneAtATimeFindsThem) {
    // Besides the pairs' rectangles: one of no size on the areas' corner, one far out both ways.
    std::vector<SDL_Rect> rects = kRects;
    rects.insert(rects.end(), {{10, 10, 0, 0}, {-(1 << 20), 0, 2 << 20, 3}});
    const std::vector<SDL_Rect> areas = {{0, 0, 10, 10}, {5, 5, 1, 1}, {10, 10, 5, 5}, {-5, -5, 4, 4},
                                         {3, 0, 1, 50},  {0, 0, 0, 0}, {2, 2, 9, 9}};
    RectLanes lanes;
    for (std::size_t count = 0; count <= rects.size(); ++count) {
        lanes.assign(count, [&](std::size_t k) -> const SDL_Rect& { return rects[k]; });
        EXPECT_EQ(lanes.size(), count);
        for (const SDL_Rect& area : areas) {
            std::vector<std::uint32_t> want, got = {99};
            for (std::size_t k = 0; k < count; ++k) {
                const SDL_Rect& r = rects[k];
                if (r.x < area.x + area.w && area.x < r.x + r.w && r.y < area.y + area.h &&
                    area.y < r.y + r.h) {
                    want.push_back(static_cast<std::uint32_t>(k));
                }
            }
            want.insert(want.begin(), 99);  // appended after what was there
            lanes.meeting(area, got);
            EXPECT_EQ(got, want) << count << " rectangles, the area " << text(area);
        }
    }
}

}  // namespace
}  // namespace platform::render

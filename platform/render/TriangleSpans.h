#pragma once
// Private to the render module: textured triangles written straight into a surface, pixel for pixel as
// SDL 2.26's software renderer draws them, but a row's span at a time instead of testing every pixel of
// the bounding box and dividing twice per pixel for its texel.
//
// What the software renderer does with a triangle: its corners are cut to whole pixels toward zero and
// its texture coordinates to whole texels toward zero (u times the width); a pixel is inside when its
// centre is (the top-left rule on edges); its texel is the corners' texels weighted by the pixel centre's
// barycentric coordinates, cut toward zero, the largest texel coordinate of the triangle taken one less.
// The colour is modulated as (c * m) / 255, and blended as SDL's slow blitter blends: the source
// multiplied by its alpha, then BLEND: s + (255 - a) * d / 255, ADD: s + d held at 255; NONE takes the
// modulated texel as it is. A target without alpha gets 0 in its unused byte where it is written.
// SDL is included by its folder, so the render tests (built without SDL's include folder) can compare
// with SDL's own triangles.
#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace platform::render {

// The pixels of a picture: 32 bits a pixel with 8-bit channels and alpha (ARGB8888 or ABGR8888).
struct TexelSource {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // in pixels
    Uint32 format = 0;
    // Where only a part of the picture is held (a picture too large to read whole): the texels `pixels`
    // holds, its first one their top-left, with width and height the whole picture's. Empty: all of it.
    // Only drawTriangles takes a part; the other writers refuse one.
    SDL_Rect part{};
};

// A place in a picture's texels and two distances from it: every texel that is not clear lies wholly
// between them (a ring's hole, and what lies past its rim, are clear). Inner 0 and outer infinite: nothing
// is known.
struct ClearRound {
    double x = 0, y = 0;
    double inner = 0, outer = std::numeric_limits<double>::infinity();
};

// The round of the texels of `box` (inside the picture) about the box's middle.
ClearRound clearRoundOf(const TexelSource& source, const SDL_Rect& box);

// Whether textured triangles in this form can be written by drawTriangles: a blend of BLEND, ADD or NONE, one
// colour for all corners, a picture and a target of 32 bits a pixel with 8-bit channels, the picture with
// alpha. The triangles' own shape is checked by drawTriangles.
bool canWriteTriangles(const TexelSource& source, const SDL_Surface* target, SDL_BlendMode blend);

// Writes the triangles (three indices each) into `target` inside `clip` (already cut to the target),
// with the corners' colour and the blend, as the software renderer would at a scale of 1 and no viewport
// offset. False, with nothing written, when a triangle is one the software renderer would draw another
// way: as a rectangle copy (edges along the axes), or one whose texel products overflow its 32 bits.
// A source holding a part of its picture is refused, too, where a triangle's corners' texels lie past it.
// `shown`, when given, is a box of the picture's texels holding every texel the triangles read that is not
// clear: in BLEND and ADD, which leave a pixel under a clear texel as it is, only the pixels whose texels lie
// in it are worked out (a glow's faint middle in a large clear picture), with the same result. `round`,
// when given, is such a round of those texels: in BLEND and ADD the pixels whose texels lie in its hole or
// past its rim are passed over (a turning ring's middle and corners).
bool drawTriangles(SDL_Surface* target, const SDL_Rect& clip, const TexelSource& source, SDL_BlendMode blend,
                   const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   const SDL_Rect* shown = nullptr, const ClearRound* round = nullptr);

// The indices of a fan from the first corner over kFanCorners corners (0 1 2, 0 2 3, ...), how the renderer
// gives an outline; a fan of fewer corners is its start.
inline constexpr int kFanCorners = 128;
inline constexpr std::array<int, 3 * (kFanCorners - 2)> kFanIndices = [] {
    std::array<int, 3 * (kFanCorners - 2)> fan{};
    for (int i = 1; i + 1 < kFanCorners; ++i) {
        fan[static_cast<std::size_t>(3 * (i - 1))] = 0;
        fan[static_cast<std::size_t>(3 * (i - 1) + 1)] = i;
        fan[static_cast<std::size_t>(3 * (i - 1) + 2)] = i + 1;
    }
    return fan;
}();

// Whether a triangle has an edge along each axis, which SDL may fill as half of a rectangle.
inline bool halfOfARectangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
    const bool alongX = (a.y == b.y) | (b.y == c.y) | (c.y == a.y);
    const bool alongY = (a.x == b.x) | (b.x == c.x) | (c.x == a.x);
    return alongX & alongY;
}

// Whether a triangle of a fan from the first corner (0 1 2, 0 2 3, ... over all the corners, how the renderer
// gives an outline) is half of a rectangle. Its triangles are read from the corners in place.
inline bool fanHasHalfOfARectangle(const SDL_Vertex* vertices, int vertexCount) {
    const SDL_FPoint a = vertices[0].position;
    for (int i = 1; i + 1 < vertexCount; ++i) {
        if (halfOfARectangle(a, vertices[i].position, vertices[i + 1].position)) {
            return true;
        }
    }
    return false;
}

// How far from the target's origin, in pixels along each axis, the corners of triangles the fills write
// may lie; triangles with a corner farther out (or not a number) are left to SDL. Within it the products of
// corners stay inside 32 bits, and the doubled area (at most 2^28 half pixels squared) keeps a row's
// steppers inside 32 bits.
inline constexpr float kFillReach = 1 << 12;

// Whether a corner lies within kFillReach (one that is not a number does not).
inline bool inFillReach(SDL_FPoint p) {
    return (p.x > -kFillReach) & (p.x < kFillReach) & (p.y > -kFillReach) & (p.y < kFillReach);
}

// What one pass over an outline's corners, fanned from the first (0 1 2, 0 2 3, ... as the renderer gives
// an outline), tells of it: the box of its corners (each side taken as std::min and std::max take it, corner
// by corner from the first), whether every corner lies within kFillReach (a corner that is not a number does
// not), and whether a triangle is half of a rectangle (fanHasHalfOfARectangle). The survey asks it of
// every dot of a frame, so its bounds and its fill's checks read the corners once.
struct FanFacts {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool inReach = false;
    bool halfOfARectangle = false;
};

FanFacts factsOfFan(const SDL_Vertex* vertices, int vertexCount);

// An upright picture rectangle drawn larger or smaller, which SDL's software renderer copies as a scaled
// rectangle, not as triangles: the two triangles of a quad's lattice (corners top-left, top-right,
// bottom-left, bottom-right; indices 0 1 2 2 1 3) at whole pixels, the picture not mirrored.
struct UprightCopy {
    SDL_Rect texels{};  // the picture's texels it reads
    SDL_Rect box{};     // the pixels it covers
};

// Whether the triangles are an upright copy of a picture of `width` x `height` texels, and which (`out`).
// The texels run from the corners' texel columns and rows (u times the width, cut toward zero), the larger
// taken one less, as for triangles.
bool uprightCopyOf(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, int width,
                   int height, UprightCopy& out);

// Whether the triangles are quads one after the other, each an upright copy as uprightCopyOf takes it (a
// label's characters: each quad's indices 0 1 2 2 1 3 from its first corner), and which (`out`, in their
// order). SDL copies each of them as it copies one.
bool uprightCopiesOf(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                     int width, int height, std::vector<UprightCopy>& out);

// Writes the copy `box` into `layer` inside `clip`, unblended and untinted, as SDL draws it into a clear
// layer. `texels` holds the copy's texels, its first one their top-left, in the layer's format: pixel (x, y)
// of the w x h box takes its texel (2x + 1)(tw - 1) / 2w, (2y + 1)(th - 1) / 2h, cut toward zero.
// False, with nothing written, when the formats differ.
bool writeUpright(SDL_Surface* layer, const SDL_Rect& clip, const TexelSource& texels, const SDL_Rect& box);

// Writes untextured triangles of one colour, blended (BLEND), into an XRGB8888 target (RGB888, a window's
// framebuffer; other formats are blitted by other routines of SDL's) inside `clip`, as
// the software renderer fills them: the same pixels inside, each blended as its intermediate surface is
// blitted (d * (255 - a) / 256 + s * a / 256, both cut toward zero; a clear colour leaves the pixel, an
// opaque one replaces it). False, with nothing written, for triangles SDL would fill another way (half of a
// rectangle along the axes; a colour layer's upright rectangle, corners from the bottom left fanned from the
// first, SDL fills as two triangles, so it is written) or that lie too far out, another blend, or a target
// with alpha.
// `masks`, when given, keeps the pixels small outlines cover (see FillMasks), so one met again is not
// worked out again. `checkedFan`: the caller vouches that the triangles are a fan from the first corner over
// all the corners, every corner of one colour, and that factsOfFan found them in reach and none half of a
// rectangle; none of that is checked again.
class FillMasks;
bool fillTriangles(SDL_Surface* target, const SDL_Rect& clip, SDL_BlendMode blend, const SDL_Vertex* vertices,
                   int vertexCount, const int* indices, int indexCount, FillMasks* masks = nullptr,
                   bool checkedFan = false);

// The pixels small outlines of one colour cover (a dot's fan of triangles from its first corner, its
// whole-pixel corners within 16 pixels), and how many of their triangles cover each, kept by the corners'
// places from the outline's top-left: whole pixels are filled the same wherever they lie, and a map's
// sparks come in a few hundred such outlines, each met thousands of times a second. At most kMost kept;
// all go when another comes.
class FillMasks {
  public:
    static constexpr std::size_t kMost = 2048;
    FillMasks();
    ~FillMasks();
    FillMasks(const FillMasks&) = delete;
    FillMasks& operator=(const FillMasks&) = delete;
    std::size_t size() const;
    // Asks for the memory of every kept mask at once, without waiting for it: a frame meets hundreds of
    // them, and between frames other programs have used the caches, so each lookup would otherwise wait
    // for main memory in turn. A frame calls it well before its fills.
    void warm() const;

    struct Table;
    Table& table() { return *table_; }

  private:
    std::unique_ptr<Table> table_;
};

// Whether fillTriangles, given the triangles with this blend, sets every pixel of `area` to their colour
// whatever lies under it: an opaque rectangle SDL fills whole, covering the area.
bool fillReplacesAll(SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount, const SDL_Rect& area);

// A picture's rows cut into runs of texels, left to right: all clear, all opaque, or mixed (any texels;
// short runs of clear or opaque ones are taken into their mixed neighbours). Made once for a picture
// blended again and again, so blending it skips what is clear and copies what is opaque.
struct TexelRuns {
    enum class Kind : std::uint8_t { Clear, Opaque, Mixed };
    struct Run {
        int x = 0, length = 0;
        Kind kind = Kind::Mixed;
    };
    std::vector<Run> runs;
    // Row y's runs are runs[rows[y]] up to runs[rows[y + 1]]; one more entry than the picture has rows.
    std::vector<std::uint32_t> rows;

    std::size_t bytes() const { return runs.size() * sizeof(Run) + rows.size() * sizeof(std::uint32_t); }
};

// The runs of the picture's rows (alpha in the top byte of each texel).
TexelRuns runsOf(const TexelSource& source);

// Writes the picture unscaled with its top-left pixel at `at`, inside `clip`, with the colour and blend,
// pixel for pixel as drawTriangles would write those texels. `runs`, when given, are the picture's own
// (runsOf), and only tell where the work can be skipped or done as a copy.
bool blendPicture(SDL_Surface* target, const SDL_Rect& clip, const TexelSource& source, SDL_Point at,
                  const SDL_Color& colour, SDL_BlendMode blend, const TexelRuns* runs = nullptr);

}  // namespace platform::render

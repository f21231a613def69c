#pragma once
// Private to the render module: textured triangles drawn by SDL's software renderer, kept as the pixels
// they rasterise to, so drawing them again is an unscaled copy instead of a walk of every pixel through
// the triangle rasteriser (the software renderer's slowest path, and nearly every picture is drawn scaled).
//
// SDL 2.26 rasterises a triangle from its corners cut to whole pixels (toward zero) and picks the same
// texels wherever those whole-pixel corners lie, moved as a whole. So triangles with the same texture,
// texture coordinates and whole-pixel corners relative to their top-left one (a "shape") rasterise to the
// same texels at any place, and a copy of them, taken once with the colour left out, is blitted with the
// colour, opacity and blend the triangles had. A copy whose pixels are all opaque is blitted without
// blending where it is drawn at full opacity.
//
// A shape seen for the first time (a picture turning or changing size every frame makes a new one each
// frame) is written straight into the target's surface by TriangleSpans, which draws the same pixels as
// the rasteriser a row's span at a time, where it can: the target is the surface itself (not a layer),
// and the triangles are not halves of a rectangle SDL would copy instead. Where it can, TriangleSpans
// also makes the pixels of a copy, instead of the rasteriser and a read back from a layer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/SdlSupport.h"
#include "platform/render/TriangleSpans.h"

namespace platform::render {

class RasterCopies {
  public:
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{16} << 20;

    // A piece's shape: a key of its texture and whole-pixel triangles (0: it cannot be drawn from a
    // copy), and the colour of its corners.
    struct Shape {
        std::uint64_t key = 0;
        SDL_Color colour{};
    };

    // Copies are made for `target` and must not outlive it. Opaque copies take `solidFormat` when it is a
    // format without alpha (the target's own, so blitting them is a plain copy of rows); 0 keeps them in
    // their picture's format. `surface` is what a software renderer made on a surface draws into (null:
    // the window's surface, when the renderer draws into a window).
    explicit RasterCopies(SDL_Renderer* target, Uint32 solidFormat = 0, SDL_Surface* surface = nullptr);
    // The pixel format of the window the renderer draws into; 0 without a window.
    static Uint32 windowFormat(SDL_Renderer* target);
    RasterCopies(const RasterCopies&) = delete;
    RasterCopies& operator=(const RasterCopies&) = delete;

    // The shape of textured triangles; key 0 when their corners differ in colour or lie too far out.
    // `textureId` tells the texture from every other one, also from one made later at the same address.
    Shape shapeOf(std::uintptr_t textureId, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                  int indexCount);

    // Draws the triangles through their shape, with the colour and blend given, into the current clip, and
    // returns true: the first time rasterised white into a layer and blitted from it, from the second on
    // from the copy kept then. False when they must be drawn as triangles (a blend other than BLEND or
    // ADD, a shape too large, another shape with the same key).
    bool draw(const Shape& shape, std::uintptr_t textureId, SDL_Texture* texture, SDL_BlendMode blend,
              const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

    // Whether draw, given these triangles with this blend now, draws them from a copy of their shape kept
    // already: their pixels are then the copy's, placed at `origin` (their whole-pixel top-left corner),
    // whatever fractions of a pixel their corners have.
    bool drawsFromCopy(const Shape& shape, std::uintptr_t textureId, SDL_BlendMode blend,
                       const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       SDL_Point& origin);

    // Counts this frame as a use of the shape's copy, as drawing from it would.
    void touchCopy(const Shape& shape);

    // Fills untextured triangles of one colour straight into the target's surface, as the software
    // renderer would (see fillTriangles), inside `area` (target pixels); false when they must be drawn by
    // SDL. The renderer's clip is neither read nor set: a screen of small dots fills hundreds a frame.
    bool fill(const SDL_Rect& area, SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount,
              const int* indices, int indexCount);
    // The same into `surface`, oneToOneSurface()'s, taken once for fills one after another with nothing
    // drawn by the renderer between them (null: false). `checkedFan` as fillTriangles takes it.
    bool fill(SDL_Surface* surface, const SDL_Rect& area, SDL_BlendMode blend, const SDL_Vertex* vertices,
              int vertexCount, const int* indices, int indexCount, bool checkedFan = false);

    // Whether filling the untextured triangles (as fill would, with the blend given) replaces every pixel of
    // `area`: an opaque rectangle covering it.
    static bool fillReplacesAll(SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount, const SDL_Rect& area);

    // Whether drawing the triangles (as draw would, with the blend given) replaces every pixel of `area`:
    // they have a copy whose pixels are all opaque, drawn at full opacity, covering the area.
    bool replacesAll(const Shape& shape, std::uintptr_t textureId, SDL_BlendMode blend,
                     const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                     const SDL_Rect& area);

    // The smallest rectangle holding every texel of `texels` (a rectangle of the picture, in texels) whose
    // alpha is not 0: what blending the picture can change lies there. Empty when every texel is clear;
    // nullopt while the picture has not been read for writing its triangles directly (see sourceOf).
    // Worked out once per picture and rectangle.
    // `round`, when given, is set to the rectangle's round about its middle (see ClearRound), worked out with
    // it; null where there is none, and where the round leaves out next to nothing of the rectangle. It
    // holds until the next call.
    std::optional<SDL_Rect> visibleTexels(std::uintptr_t textureId, const SDL_Rect& texels,
                                          const ClearRound** round = nullptr);

    // Ends a frame: copies and first uses not seen for a while are let go, and the least recently used
    // copies beyond the budget.
    void endFrame();
    void clear();
    // The target's surface when its pixels are the surface's one to one (no viewport offset or scale),
    // with what the renderer was asked before flushed to it; null otherwise.
    SDL_Surface* oneToOneSurface();
    // The surface drawing lands in now, with what was asked before drawn, and the renderer's clip on it
    // (empty when nothing shows); null when the target's pixels are not the surface's one to one.
    SDL_Surface* writableSurface(SDL_Rect& clip);

    void setBudget(std::size_t bytes);
    std::size_t size() const { return copies_.size(); }
    // Pieces written straight into the target's surface so far.
    std::size_t directWrites() const { return directWrites_; }
    // Asks for the fills' kept masks ahead of a frame's fills (see FillMasks::warm).
    void warmFills() const { fillMasks_.warm(); }
    std::size_t bytes() const { return bytes_; }

  private:
    struct Corner {
        int x = 0, y = 0;  // whole pixels from the shape's top-left corner
        float u = 0, v = 0;
        bool operator==(const Corner&) const = default;
    };
    // Mixed: some pixels let what is under them show. Opaque: none does, blitted without blending at full
    // opacity. Solid: opaque, in the target's format without alpha, so only drawn where it replaces.
    enum class Opacity { Mixed, Opaque, Solid };
    struct Copy {
        std::uintptr_t textureId = 0;
        std::vector<Corner> corners;
        std::vector<int> indices;
        sdl::TexturePtr pixels;  // null: nothing of the shape shows
        SDL_Rect box{};          // where the pixels lie from the shape's corner
        Opacity opaque = Opacity::Mixed;
        // The pixels again in the surface's channel order (empty: blitted by SDL only).
        std::vector<std::uint32_t> own;
        Uint32 ownFormat = 0;
        TexelRuns runs;  // of own
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    // A picture's own pixels, read once for writing its triangles directly.
    struct Source {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        Uint32 format = 0;
        std::uint64_t lastUse = 0;
    };
    // Texels of a picture read alone.
    struct Cutout {
        std::uintptr_t textureId = 0;
        SDL_Rect texels{};
        Source source;  // no pixels: they cannot be read
    };
    struct Sighting {
        int uses = 0;  // negative: a copy cannot be made
        std::uint64_t lastUse = 0;
    };

    // The copy of the shape (its corners in corners_); null when there is none or another shape has the key.
    Copy* findCopy(const Shape& shape, std::uintptr_t textureId, const int* indices, int indexCount);
    // Whether the copy is of the triangles whose corners are in corners_ (not another shape of its key).
    bool sameShape(const Copy& copy, std::uintptr_t textureId, const int* indices, int indexCount) const;
    // The corners of the triangles relative to their whole-pixel top-left corner, into corners_.
    bool cornersOf(const SDL_Vertex* vertices, int vertexCount, SDL_Point& origin);
    // Whether the quad's whole-pixel corners (corners_) lie on two columns and two rows while its own do
    // not (see draw).
    bool turnedByNearlyAQuarter(const SDL_Vertex* vertices, int vertexCount) const;
    // The box of corners_ from the origin; false when it is too large to copy.
    bool shapeSize(SDL_Rect& size) const;
    // corners_ as white vertices, into flat_.
    void flatCorners();
    // The triangles of corners_ rasterised, white and unblended, into the top-left `size` of scratch_.
    bool rasterise(SDL_Texture* texture, const int* indices, int indexCount, SDL_Rect& size);
    // The `size` that rasterise drew, read from scratch_ into pixels_ in its `format`.
    bool readScratch(const SDL_Rect& size, Uint32& format);
    // The same pixels as rasterise and readScratch give, written by TriangleSpans into pixels_ in the
    // surface's channel order (toPictureOrder turns them into the picture's `format`, which this sets);
    // false when TriangleSpans cannot draw them. Only `reach` of pixels_ is written (the shape is clear
    // outside it, see visibleReach).
    bool spanRaster(std::uintptr_t textureId, SDL_Texture* texture, const int* indices, int indexCount,
                    SDL_Rect& size, SDL_Rect& reach, Uint32& format);
    // The `reach` of pixels_ (`size`) that spanRaster wrote, from the surface's channel order into `format`.
    bool toPictureOrder(const SDL_Rect& size, const SDL_Rect& reach, Uint32 format);
    // The part of the shape's box `size` (corners_ from their top-left one) where its pixels can be other
    // than clear: each triangle's image of the picture's visible texels (see visibleTexels), three texels
    // and two pixels wider for the texel picks, cut to the triangle's box. All of `size` when those
    // texels are not known.
    SDL_Rect visibleReach(std::uintptr_t textureId, const Source& source, const int* indices, int indexCount,
                          const SDL_Rect& size);
    // pixels_ (`size`, in `format`) kept as the copy of the shape (solid when it is opaque and allowed);
    // the shape's pixels outside `reach` are clear, and those of pixels_ there are not read.
    Copy* keep(std::uint64_t key, std::uintptr_t textureId, const int* indices, int indexCount,
               const SDL_Rect& size, const SDL_Rect& reach, bool solidAllowed, Uint32 format);
    // The box of pixels_ (`size` wide) inside `reach` whose pixels are not clear (empty when all are), and
    // whether all of those are opaque.
    SDL_Rect shownBox(const SDL_Rect& size, const SDL_Rect& reach, bool& opaque) const;
    // Whether an opaque copy of a picture in `format` is kept solid, in the target's own format.
    bool solidCopyFor(Uint32 format) const;
    // pixels_ as spanRaster left them, blended into the target's surface as their copy would be blitted
    // (not kept solid, blended by blendPicture); false, with nothing drawn, where it would be drawn
    // otherwise.
    bool blendScratch(SDL_Color colour, SDL_BlendMode blend, SDL_Point origin, const SDL_Rect& size,
                      const SDL_Rect& reach, Uint32 format);
    // Rasterises the shape, keeps it and blits the copy. `once`: a first use, whose copy would be let go at
    // once; it is blended straight from the rasterised pixels where its copy would be blended so, and no
    // copy is made.
    bool drawFresh(const Shape& shape, std::uintptr_t textureId, SDL_Texture* texture, SDL_BlendMode blend,
                   SDL_Point origin, const int* indices, int indexCount, bool solidAllowed,
                   bool once = false);
    // Writes the triangles straight into the target's surface; false when they must be drawn otherwise.
    bool writeDirect(std::uintptr_t textureId, SDL_Texture* texture, SDL_BlendMode blend,
                     const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    // The surface drawing lands in now; null while drawing into a layer or when it is not known.
    SDL_Surface* currentSurface();
    // The format pictures are read in for writing into the surface.
    static Uint32 orderFor(const SDL_Surface& surface);
    // The picture's pixels in the format `order` (ARGB8888 or ABGR8888), read through a layer the first
    // time; null when they cannot be read.
    const Source* sourceOf(std::uintptr_t textureId, SDL_Texture* texture, Uint32 order);
    // The texels `texels` of the picture in the format `order`: part of the picture read already, else read
    // alone the first time (a sprite of an atlas too large to read whole), a cutout; nullopt when they
    // cannot be read.
    std::optional<TexelSource> cutoutOf(std::uintptr_t textureId, SDL_Texture* texture, Uint32 order,
                                        const SDL_Rect& texels);
    // The texels the triangles of these corners can read, of a picture that cannot be read whole (a turned
    // sprite of a large atlas): the box of the corners' texels and one more on each side, as a cutout held
    // as a part of the picture; nullopt when it cannot be read or the corners lie past the picture.
    std::optional<TexelSource> partOf(std::uintptr_t textureId, SDL_Texture* texture, Uint32 order,
                                      const SDL_Vertex* vertices, int vertexCount);
    // The texture's `texels`, copied unblended and unmodulated into the layer (so they are its pixels), read
    // in the format `order` into `pixels`.
    bool readTexels(SDL_Texture* texture, Uint32 format, const SDL_Rect& texels, Uint32 order,
                    std::vector<std::uint32_t>& pixels);
    // A layer of the format at least this large, in scratch_.
    bool ensureScratch(Uint32 format, int width, int height);
    // Draws the copy at the shape's origin: blended into the surface directly where it can, else by SDL.
    void blitCopy(const Copy& copy, SDL_Color colour, SDL_BlendMode blend, SDL_Point origin);
    void blit(SDL_Texture* pixels, const SDL_Rect* from, bool opaque, SDL_Color colour, SDL_BlendMode blend,
              const SDL_Rect& to);
    void evictOverBudget();
    // Lets go of the least recently used cutouts until `bytes` more fit in their bound.
    void makeRoomForCutout(std::size_t bytes);

    SDL_Renderer* target_;
    std::unordered_map<std::uint64_t, Copy> copies_;
    std::unordered_map<std::uint64_t, Sighting> sightings_;
    std::unordered_map<std::uintptr_t, Source> sources_;
    struct VisibleTexels {
        std::uintptr_t textureId = 0;
        SDL_Rect texels{};
        std::optional<SDL_Rect> visible;
        std::optional<ClearRound> round;  // where it leaves out a part of the rectangle
    };
    // By texture and rectangle (hashed; the entry holds both to tell a collision).
    std::unordered_map<std::uint64_t, VisibleTexels> visibleTexels_;
    std::size_t sourceBytes_ = 0;
    // By picture and rectangle (hashed; the entry holds both to tell a collision).
    std::unordered_map<std::uint64_t, Cutout> cutouts_;
    std::size_t cutoutBytes_ = 0;
    SDL_Surface* surface_ = nullptr;
    std::size_t directWrites_ = 0;
    // The small outlines filled so far (a map's sparks).
    FillMasks fillMasks_;
    sdl::TexturePtr scratch_;  // where shapes are rasterised, grown to the largest one
    Uint32 targetFormat_ = 0;  // what opaque copies take, 0: their picture's format
    std::size_t bytes_ = 0;
    std::size_t budget_ = kDefaultBudgetBytes;
    std::uint64_t frame_ = 1;
    // Working space kept from shape to shape.
    std::vector<Corner> corners_;
    std::vector<SDL_Vertex> flat_;
    std::vector<UprightCopy> uprights_;
    std::vector<std::uint32_t> pixels_, converted_;
};

}  // namespace platform::render

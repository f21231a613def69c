#include "platform/render/RasterCopies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/render/Rects.h"
#include "platform/render/TriangleSpans.h"
#include "platform/render/WordPrint.h"

namespace platform::render {
namespace {

// Frames a copy is kept without being drawn, and a first use waits for its second.
constexpr std::uint64_t kIdleFrames = 900;
constexpr std::uint64_t kSightingFrames = 120;
// How often (in frames) the idle ones are looked for.
constexpr std::uint64_t kSweepFrames = 60;
// Corners beyond this many pixels from the target are left to the rasteriser (and cut to whole pixels
// safely).
constexpr float kFar = 1 << 20;
// A shape larger than this many times the target (a picture blown up far past the screen) is left to the
// rasteriser, so the layer and the copies stay near the target's size.
constexpr long long kMostTargets = 2;
constexpr int kRefused = std::numeric_limits<int>::min() / 2;
// Pictures larger than this many pixels are not read for writing directly (their triangles are
// rasterised as before), nor more pictures once those read hold this many bytes.
constexpr long long kMostSourcePixels = 1 << 20;
constexpr std::size_t kMostSourceBytes = std::size_t{8} << 20;

// Pictures' rectangles whose visible texels are kept.
constexpr std::size_t kMostVisibleTexels = 4096;
// Rectangles of pictures read alone (sprites of an atlas too large to read whole): their bytes at most, and
// the pixels of one.
constexpr std::size_t kMostCutoutBytes = std::size_t{4} << 20;
constexpr long long kMostCutoutPixels = 1 << 18;

// The box of the corners' texel coordinates in a picture of width x height (u times the width, v times the
// height); none when a corner's lies past the picture (written so that corners that are not numbers fail).
struct TexelBox {
    float u0, v0, u1, v1;
};
std::optional<TexelBox> cornersTexels(const SDL_Vertex* vertices, int vertexCount, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    TexelBox box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                 -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (int i = 0; i < vertexCount; ++i) {
        box.u0 = std::min(box.u0, vertices[i].tex_coord.x * w);
        box.u1 = std::max(box.u1, vertices[i].tex_coord.x * w);
        box.v0 = std::min(box.v0, vertices[i].tex_coord.y * h);
        box.v1 = std::max(box.v1, vertices[i].tex_coord.y * h);
    }
    if (!(box.u0 >= 0 && box.v0 >= 0 && box.u1 <= w && box.v1 <= h)) {
        return std::nullopt;
    }
    return box;
}

// Whether four values are two pairs of equal values, one pair apart from the other.
template <typename T>
bool twoPairs(const T (&c)[4]) {
    int mate = 0;
    for (int i = 1; i < 4; ++i) {
        if (c[i] == c[0]) {
            if (mate != 0) {
                return false;
            }
            mate = i;
        }
    }
    if (mate == 0) {
        return false;
    }
    const int a = mate == 1 ? 2 : 1, b = 6 - mate - a;
    return c[a] == c[b];
}

bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A key of a picture and a rectangle of its texels.
std::uint64_t rectKey(std::uintptr_t textureId, const SDL_Rect& r) {
    return (static_cast<std::uint64_t>(textureId) * 0x9E3779B97F4A7C15ull) ^
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.x)) |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.y)) << 16 |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.w)) << 32 |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.h)) << 48);
}

}  // namespace

RasterCopies::RasterCopies(SDL_Renderer* target, Uint32 solidFormat, SDL_Surface* surface)
    : target_(target), surface_(surface), targetFormat_(solidFormat) {}

Uint32 RasterCopies::windowFormat(SDL_Renderer* target) {
    if (SDL_Window* window = SDL_RenderGetWindow(target)) {
        if (const SDL_Surface* surface = SDL_GetWindowSurface(window)) {
            return surface->format->format;
        }
    }
    return 0;
}

bool RasterCopies::cornersOf(const SDL_Vertex* vertices, int vertexCount, SDL_Point& origin) {
    corners_.clear();
    int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_FPoint p = vertices[i].position;
        // Written so that a corner that is not a number fails too.
        if (!(p.x > -kFar && p.x < kFar && p.y > -kFar && p.y < kFar)) {
            return false;
        }
        // Cut toward zero, as the rasteriser cuts them.
        const Corner corner{static_cast<int>(p.x), static_cast<int>(p.y), vertices[i].tex_coord.x,
                            vertices[i].tex_coord.y};
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
        corners_.push_back(corner);
    }
    for (Corner& corner : corners_) {
        corner.x -= left;
        corner.y -= top;
    }
    origin = {left, top};
    return !corners_.empty();
}

RasterCopies::Shape RasterCopies::shapeOf(std::uintptr_t textureId, const SDL_Vertex* vertices,
                                          int vertexCount, const int* indices, int indexCount) {
    Shape shape;
    if (textureId == 0 || vertexCount <= 0 || indexCount <= 0) {
        return shape;
    }
    shape.colour = vertices[0].color;
    for (int i = 1; i < vertexCount; ++i) {
        if (!sameColour(vertices[i].color, shape.colour)) {
            return shape;
        }
    }
    SDL_Point origin;
    if (!cornersOf(vertices, vertexCount, origin)) {
        return shape;
    }
    // Corners are plain words (two whole pixels, two texture coordinates), so they are printed as bytes.
    static_assert(sizeof(Corner) == 16);
    WordPrint print;
    print.add(textureId);
    print.addBytes(corners_.data(), sizeof(Corner) * corners_.size());
    print.addBytes(indices, sizeof(int) * static_cast<std::size_t>(indexCount));
    const std::uint64_t h = print.value();
    shape.key = h == 0 ? 1 : h;
    return shape;
}

bool RasterCopies::drawsFromCopy(const Shape& shape, std::uintptr_t textureId, SDL_BlendMode blend,
                                 const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                 int indexCount, SDL_Point& origin) {
    // As draw decides.
    if (shape.key == 0 || (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) ||
        !cornersOf(vertices, vertexCount, origin) || turnedByNearlyAQuarter(vertices, vertexCount)) {
        return false;
    }
    const Copy* found = findCopy(shape, textureId, indices, indexCount);
    const bool replaces = shape.colour.a == 255 && blend == SDL_BLENDMODE_BLEND;
    if (found == nullptr || (found->pixels && found->opaque == Opacity::Solid && !replaces)) {
        return false;
    }
    return true;
}

void RasterCopies::touchCopy(const Shape& shape) {
    if (auto it = copies_.find(shape.key); it != copies_.end()) {
        it->second.lastUse = frame_;
    }
}

bool RasterCopies::turnedByNearlyAQuarter(const SDL_Vertex* vertices, int vertexCount) const {
    if (vertexCount != 4 || corners_.size() != 4) {
        return false;
    }
    const int wholeX[4] = {corners_[0].x, corners_[1].x, corners_[2].x, corners_[3].x};
    const int wholeY[4] = {corners_[0].y, corners_[1].y, corners_[2].y, corners_[3].y};
    const float x[4] = {vertices[0].position.x, vertices[1].position.x, vertices[2].position.x,
                        vertices[3].position.x};
    const float y[4] = {vertices[0].position.y, vertices[1].position.y, vertices[2].position.y,
                        vertices[3].position.y};
    return twoPairs(wholeX) && twoPairs(wholeY) && !(twoPairs(x) && twoPairs(y));
}

bool RasterCopies::draw(const Shape& shape, std::uintptr_t textureId, SDL_Texture* texture,
                        SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount) {
    if (shape.key == 0 || texture == nullptr ||
        (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD)) {
        return false;
    }
    SDL_Point origin;
    if (!cornersOf(vertices, vertexCount, origin)) {
        return false;
    }
    // Four corners on two columns and two rows SDL copies as a rectangle, laying the picture upright or
    // mirrored over it. A quad turned by nearly a quarter has its whole-pixel corners so while its own
    // corners are not: SDL draws it as triangles, turned, but its copy would be rasterised as a
    // rectangle, unturned. Such quads are drawn as triangles: written straight into the target where
    // they can be, as its other first uses are, else by SDL.
    if (turnedByNearlyAQuarter(vertices, vertexCount)) {
        return writeDirect(textureId, texture, blend, vertices, vertexCount, indices, indexCount);
    }
    if (auto it = copies_.find(shape.key); it != copies_.end()) {
        Copy& found = it->second;
        if (!sameShape(found, textureId, indices, indexCount)) {
            return false;  // another shape with the same key: drawn as triangles
        }
        found.lastUse = frame_;
        const bool replaces = shape.colour.a == 255 && blend == SDL_BLENDMODE_BLEND;
        if (!found.pixels || found.opaque != Opacity::Solid || replaces) {
            if (found.pixels) {
                blitCopy(found, shape.colour, blend, origin);
            }
            return true;
        }
        // A solid copy has no alpha to blend with: made again with its alpha, for this and later uses.
        bytes_ -= found.bytes;
        copies_.erase(it);
        return drawFresh(shape, textureId, texture, blend, origin, indices, indexCount, false);
    }
    Sighting& seen = sightings_[shape.key];
    seen.lastUse = frame_;
    if (seen.uses < 0) {
        return false;
    }
    if (++seen.uses < 2) {
        // A first use: written straight into the target, else drawn from a copy made as the second use
        // makes it, which is let go at once (kept only when it comes again). Blitted by SDL from the layer
        // it is rasterised into, a picture with partly clear pixels came out up to two levels apart from
        // its triangles and from its later uses (SDL's blit rounds its blend otherwise), so a piece drawn
        // in two regions of one frame could show a seam.
        if (writeDirect(textureId, texture, blend, vertices, vertexCount, indices, indexCount)) {
            return true;
        }
        if (!drawFresh(shape, textureId, texture, blend, origin, indices, indexCount, true, true)) {
            seen.uses = kRefused;
            return false;
        }
        if (auto made = copies_.find(shape.key); made != copies_.end()) {
            bytes_ -= made->second.bytes;
            copies_.erase(made);
        }
        return true;
    }
    sightings_.erase(shape.key);
    if (!drawFresh(shape, textureId, texture, blend, origin, indices, indexCount, true)) {
        sightings_[shape.key] = {kRefused, frame_};
        return false;
    }
    return true;
}

RasterCopies::Copy* RasterCopies::findCopy(const Shape& shape, std::uintptr_t textureId, const int* indices,
                                           int indexCount) {
    auto it = copies_.find(shape.key);
    if (it == copies_.end()) {
        return nullptr;
    }
    return sameShape(it->second, textureId, indices, indexCount) ? &it->second : nullptr;
}

bool RasterCopies::sameShape(const Copy& copy, std::uintptr_t textureId, const int* indices,
                             int indexCount) const {
    return copy.textureId == textureId && copy.corners == corners_ &&
           copy.indices.size() == static_cast<std::size_t>(indexCount) &&
           std::equal(copy.indices.begin(), copy.indices.end(), indices);
}

bool RasterCopies::replacesAll(const Shape& shape, std::uintptr_t textureId, SDL_BlendMode blend,
                               const SDL_Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, const SDL_Rect& area) {
    SDL_Point origin;
    if (shape.key == 0 || blend != SDL_BLENDMODE_BLEND || shape.colour.a != 255 ||
        !cornersOf(vertices, vertexCount, origin)) {
        return false;
    }
    const Copy* copy = findCopy(shape, textureId, indices, indexCount);
    if (copy == nullptr || !copy->pixels || copy->opaque == Opacity::Mixed) {
        return false;
    }
    const SDL_Rect box{origin.x + copy->box.x, origin.y + copy->box.y, copy->box.w, copy->box.h};
    return area.x >= box.x && area.y >= box.y && area.x + area.w <= box.x + box.w &&
           area.y + area.h <= box.y + box.h;
}

bool RasterCopies::drawFresh(const Shape& shape, std::uintptr_t textureId, SDL_Texture* texture,
                             SDL_BlendMode blend, SDL_Point origin, const int* indices, int indexCount,
                             bool solidAllowed, bool once) {
    SDL_Rect size, reach;
    Uint32 format = 0;
    bool made = spanRaster(textureId, texture, indices, indexCount, size, reach, format);
    if (made && once && blendScratch(shape.colour, blend, origin, size, reach, format)) {
        return true;
    }
    made = made && toPictureOrder(size, reach, format);
    if (!made) {
        made = rasterise(texture, indices, indexCount, size) && readScratch(size, format);
        reach = size;
    }
    Copy* copy =
        made ? keep(shape.key, textureId, indices, indexCount, size, reach, solidAllowed, format) : nullptr;
    if (copy == nullptr) {
        return false;
    }
    copy->lastUse = frame_;
    if (copy->pixels) {
        blitCopy(*copy, shape.colour, blend, origin);
    }
    return true;
}

bool RasterCopies::blendScratch(SDL_Color colour, SDL_BlendMode blend, SDL_Point origin, const SDL_Rect& size,
                                const SDL_Rect& reach, Uint32 format) {
    bool opaque = true;
    const SDL_Rect box = shownBox(size, reach, opaque);
    if (box.w <= 0) {
        return true;  // all clear: its copy would hold no pixels
    }
    if (opaque && solidCopyFor(format)) {
        return false;
    }
    SDL_Rect clip;
    SDL_Surface* surface = writableSurface(clip);
    if (surface == nullptr || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) {
        return false;
    }
    const TexelSource texels{pixels_.data() + static_cast<std::ptrdiff_t>(box.y) * size.w + box.x, box.w,
                             box.h, size.w, orderFor(*surface)};
    const bool drawn =
        blendPicture(surface, clip, texels, {origin.x + box.x, origin.y + box.y}, colour, blend);
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    return drawn;
}

void RasterCopies::blitCopy(const Copy& copy, SDL_Color colour, SDL_BlendMode blend, SDL_Point origin) {
    const SDL_Rect to{origin.x + copy.box.x, origin.y + copy.box.y, copy.box.w, copy.box.h};
    if (!copy.own.empty()) {
        SDL_Rect clip;
        SDL_Surface* surface = writableSurface(clip);
        if (surface != nullptr && orderFor(*surface) == copy.ownFormat &&
            (!SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0)) {
            const TexelSource texels{copy.own.data(), copy.box.w, copy.box.h, copy.box.w, copy.ownFormat};
            const bool drawn = blendPicture(surface, clip, texels, {to.x, to.y}, colour, blend, &copy.runs);
            if (SDL_MUSTLOCK(surface)) {
                SDL_UnlockSurface(surface);
            }
            if (drawn) {
                return;
            }
        }
    }
    blit(copy.pixels.get(), nullptr, copy.opaque != Opacity::Mixed, colour, blend, to);
}

void RasterCopies::blit(SDL_Texture* pixels, const SDL_Rect* from, bool opaque, SDL_Color colour,
                        SDL_BlendMode blend, const SDL_Rect& to) {
    SDL_SetTextureColorMod(pixels, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(pixels, colour.a);
    // Opaque pixels blended at full opacity replace what is under them.
    SDL_SetTextureBlendMode(
        pixels, opaque && colour.a == 255 && blend == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : blend);
    SDL_RenderCopy(target_, pixels, from, &to);
}

Uint32 RasterCopies::orderFor(const SDL_Surface& surface) {
    // Pictures are read with their colours where the target has them, which TriangleSpans blends fastest.
    return surface.format->Rshift == 16 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888;
}

SDL_Surface* RasterCopies::currentSurface() {
    if (SDL_GetRenderTarget(target_) != nullptr) {
        return nullptr;
    }
    if (surface_ != nullptr) {
        return surface_;
    }
    SDL_Window* window = SDL_RenderGetWindow(target_);
    return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
}

bool RasterCopies::ensureScratch(Uint32 format, int width, int height) {
    int scratchWidth = 0, scratchHeight = 0;
    Uint32 scratchFormat = 0;
    if (!scratch_ ||
        SDL_QueryTexture(scratch_.get(), &scratchFormat, nullptr, &scratchWidth, &scratchHeight) != 0 ||
        scratchFormat != format || scratchWidth < width || scratchHeight < height) {
        scratch_.reset(SDL_CreateTexture(target_, format, SDL_TEXTUREACCESS_TARGET,
                                         std::max(width, scratchWidth), std::max(height, scratchHeight)));
        if (!scratch_) {
            return false;
        }
        SDL_SetTextureBlendMode(scratch_.get(), SDL_BLENDMODE_BLEND);
    }
    return true;
}

const RasterCopies::Source* RasterCopies::sourceOf(std::uintptr_t textureId, SDL_Texture* texture,
                                                   Uint32 order) {
    if (auto it = sources_.find(textureId); it != sources_.end() && it->second.format == order) {
        it->second.lastUse = frame_;
        return it->second.pixels.empty() ? nullptr : &it->second;
    }
    // Read once (also when it cannot be: an empty entry remembers that).
    Source& source = sources_[textureId];
    sourceBytes_ -= source.pixels.size() * 4;
    source = {{}, 0, 0, order, frame_};
    int width = 0, height = 0;
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &width, &height) != 0 || width <= 0 || height <= 0 ||
        static_cast<long long>(width) * height > kMostSourcePixels ||
        sourceBytes_ + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 >
            kMostSourceBytes ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888)) {
        return nullptr;
    }
    std::vector<std::uint32_t> pixels;
    if (!readTexels(texture, format, {0, 0, width, height}, order, pixels)) {
        return nullptr;
    }
    source = {std::move(pixels), width, height, order, frame_};
    sourceBytes_ += source.pixels.size() * 4;
    return &source;
}

bool RasterCopies::readTexels(SDL_Texture* texture, Uint32 format, const SDL_Rect& texels, Uint32 order,
                              std::vector<std::uint32_t>& pixels) {
    if (!ensureScratch(format, texels.w, texels.h)) {
        return false;
    }
    // Texels copied unblended and unmodulated into a layer of the picture's own format are its pixels.
    SDL_Texture* previous = SDL_GetRenderTarget(target_);
    if (SDL_SetRenderTarget(target_, scratch_.get()) != 0) {
        return false;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Rect area{0, 0, texels.w, texels.h};
    pixels.resize(static_cast<std::size_t>(texels.w) * static_cast<std::size_t>(texels.h));
    const bool read = SDL_RenderCopy(target_, texture, &texels, &area) == 0 &&
                      SDL_RenderReadPixels(target_, &area, order, pixels.data(), texels.w * 4) == 0;
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetRenderTarget(target_, previous);
    return read;
}

std::optional<TexelSource> RasterCopies::cutoutOf(std::uintptr_t textureId, SDL_Texture* texture,
                                                  Uint32 order, const SDL_Rect& texels) {
    if (auto it = sources_.find(textureId);
        it != sources_.end() && it->second.format == order && !it->second.pixels.empty()) {
        Source& whole = it->second;
        whole.lastUse = frame_;
        return TexelSource{
            whole.pixels.data() + static_cast<std::ptrdiff_t>(texels.y) * whole.width + texels.x, texels.w,
            texels.h, whole.width, order};
    }
    const std::uint64_t key = rectKey(textureId, texels);
    if (auto it = cutouts_.find(key); it != cutouts_.end() && it->second.textureId == textureId &&
                                      SDL_RectEquals(&it->second.texels, &texels) &&
                                      it->second.source.format == order) {
        Source& cut = it->second.source;
        cut.lastUse = frame_;
        if (cut.pixels.empty()) {
            return std::nullopt;
        }
        return TexelSource{cut.pixels.data(), cut.width, cut.height, cut.width, order};
    }
    Uint32 format = 0;
    const std::size_t bytes = static_cast<std::size_t>(texels.w) * static_cast<std::size_t>(texels.h) * 4;
    if (static_cast<long long>(texels.w) * texels.h > kMostCutoutPixels ||
        SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888)) {
        return std::nullopt;
    }
    makeRoomForCutout(bytes);
    if (auto it = cutouts_.find(key); it != cutouts_.end()) {
        cutoutBytes_ -= it->second.source.pixels.size() * 4;
        cutouts_.erase(it);
    }
    // Remembered also when it cannot be read, so it is not tried every frame.
    Cutout& made = cutouts_[key];
    made = {textureId, texels, {{}, texels.w, texels.h, order, frame_}};
    if (!readTexels(texture, format, texels, order, made.source.pixels)) {
        made.source.pixels.clear();
        return std::nullopt;
    }
    cutoutBytes_ += bytes;
    return TexelSource{made.source.pixels.data(), texels.w, texels.h, texels.w, order};
}

std::optional<TexelSource> RasterCopies::partOf(std::uintptr_t textureId, SDL_Texture* texture, Uint32 order,
                                                const SDL_Vertex* vertices, int vertexCount) {
    int width = 0, height = 0;
    if (vertexCount <= 0 || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0 || width <= 0 ||
        height <= 0) {
        return std::nullopt;
    }
    const std::optional<TexelBox> spanned = cornersTexels(vertices, vertexCount, width, height);
    if (!spanned) {
        return std::nullopt;
    }
    const int x0 = std::max(0, static_cast<int>(spanned->u0) - 1);
    const int y0 = std::max(0, static_cast<int>(spanned->v0) - 1);
    const int x1 = std::min(width, static_cast<int>(spanned->u1) + 2);
    const int y1 = std::min(height, static_cast<int>(spanned->v1) + 2);
    const SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
    std::optional<TexelSource> part = cutoutOf(textureId, texture, order, box);
    if (part) {
        part->width = width;
        part->height = height;
        part->part = box;
    }
    return part;
}

void RasterCopies::makeRoomForCutout(std::size_t bytes) {
    while (cutoutBytes_ + bytes > kMostCutoutBytes && !cutouts_.empty()) {
        auto oldest = cutouts_.begin();
        for (auto it = cutouts_.begin(); it != cutouts_.end(); ++it) {
            if (it->second.source.lastUse < oldest->second.source.lastUse) {
                oldest = it;
            }
        }
        cutoutBytes_ -= oldest->second.source.pixels.size() * 4;
        cutouts_.erase(oldest);
    }
}

std::optional<SDL_Rect> RasterCopies::visibleTexels(std::uintptr_t textureId, const SDL_Rect& texels,
                                                    const ClearRound** round) {
    if (round != nullptr) {
        *round = nullptr;
    }
    const std::uint64_t key = rectKey(textureId, texels);
    if (auto it = visibleTexels_.find(key); it != visibleTexels_.end() && it->second.textureId == textureId &&
                                            SDL_RectEquals(&it->second.texels, &texels)) {
        if (round != nullptr && it->second.round) {
            *round = &*it->second.round;
        }
        return it->second.visible;
    }
    // Only pictures read already, for writing their triangles directly (those turning or changing size):
    // reading every picture drawn would fill the budget of pictures read with still backdrops. Asked again
    // until one is read.
    auto read = sources_.find(textureId);
    if (read == sources_.end() || read->second.pixels.empty()) {
        return std::nullopt;
    }
    const Source* source = &read->second;
    // Pictures and their rectangles are few (sprite frames); a bound keeps a scene of ever-new ones small.
    if (visibleTexels_.size() >= kMostVisibleTexels) {
        visibleTexels_.clear();
    }
    VisibleTexels& entry = visibleTexels_[key];
    entry = {textureId, texels, std::nullopt, std::nullopt};
    SDL_Rect inside;
    const SDL_Rect whole{0, 0, source->width, source->height};
    if (!intersectRects(texels, whole, inside)) {
        return entry.visible;
    }
    int x0 = inside.x + inside.w, y0 = inside.y + inside.h, x1 = inside.x - 1, y1 = inside.y - 1;
    for (int y = inside.y; y < inside.y + inside.h; ++y) {
        const std::uint32_t* row = source->pixels.data() + static_cast<std::ptrdiff_t>(y) * source->width;
        for (int x = inside.x; x < inside.x + inside.w; ++x) {
            if ((row[x] >> 24) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    entry.visible = x1 < x0 ? SDL_Rect{inside.x, inside.y, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    // A round is worth its rows' sums where its hole, or what lies past its rim, is more than two texels
    // across (a turning ring's middle and corners).
    if (x1 < x0) {
        return entry.visible;  // all clear: nothing is drawn
    }
    const ClearRound found = clearRoundOf(
        TexelSource{source->pixels.data(), source->width, source->height, source->width, source->format},
        inside);
    if (found.inner > 2 || found.outer + 2 < std::hypot(inside.w, inside.h) / 2) {
        entry.round = found;
        if (round != nullptr) {
            *round = &*entry.round;
        }
    }
    return entry.visible;
}

SDL_Surface* RasterCopies::oneToOneSurface() {
    // Only where the target's pixels are the surface's, one to one.
    SDL_Rect viewport;
    SDL_RenderGetViewport(target_, &viewport);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(target_, &scaleX, &scaleY);
    if (viewport.x != 0 || viewport.y != 0 || scaleX != 1 || scaleY != 1) {
        return nullptr;
    }
    // What was asked of the renderer before lands first (and a window's renderer takes its surface anew
    // after a resize).
    SDL_RenderFlush(target_);
    return currentSurface();
}

SDL_Surface* RasterCopies::writableSurface(SDL_Rect& clip) {
    SDL_Surface* surface = oneToOneSurface();
    if (surface == nullptr) {
        return nullptr;
    }
    // The target's clip as the renderer sets it on the surface: inside the surface.
    clip = {0, 0, surface->w, surface->h};
    if (SDL_RenderIsClipEnabled(target_)) {
        SDL_Rect set;
        SDL_RenderGetClipRect(target_, &set);
        if (!intersectRects(set, clip, clip)) {
            clip = {0, 0, 0, 0};
        }
    }
    return surface;
}

bool RasterCopies::writeDirect(std::uintptr_t textureId, SDL_Texture* texture, SDL_BlendMode blend,
                               const SDL_Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) {
    SDL_Rect clip;
    SDL_Surface* surface = writableSurface(clip);
    if (surface == nullptr) {
        return false;
    }
    const Uint32 order = orderFor(*surface);
    const Source* source = sourceOf(textureId, texture, order);
    std::optional<TexelSource> held;
    if (source != nullptr) {
        held =
            TexelSource{source->pixels.data(), source->width, source->height, source->width, source->format};
    } else {
        held = partOf(textureId, texture, order, vertices, vertexCount);
    }
    if (!held || !canWriteTriangles(*held, surface, blend)) {
        return false;
    }
    const TexelSource& texels = *held;
    if (clip.w <= 0 || clip.h <= 0) {
        return true;  // nothing of it shows
    }
    // Reading the picture may have drawn into a layer: that lands before too.
    SDL_RenderFlush(target_);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return false;
    }
    // The picture's texels that are not clear, among those its corners span (a texel past them on each side,
    // for the rasteriser's picks): a turning glow's picture is mostly clear, and its pixels there stay.
    std::optional<SDL_Rect> shown;
    const ClearRound* round = nullptr;
    // Corners that are not numbers or lie far out leave every pixel to the rasteriser.
    if (const std::optional<TexelBox> spanned =
            cornersTexels(vertices, vertexCount, texels.width, texels.height)) {
        const int tx = static_cast<int>(spanned->u0) - 1, ty = static_cast<int>(spanned->v0) - 1;
        const SDL_Rect box{tx, ty, static_cast<int>(spanned->u1) + 2 - tx,
                           static_cast<int>(spanned->v1) + 2 - ty};
        shown = visibleTexels(textureId, box, &round);
    }
    const bool drawn = drawTriangles(surface, clip, texels, blend, vertices, vertexCount, indices, indexCount,
                                     shown ? &*shown : nullptr, round);
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    directWrites_ += drawn ? 1 : 0;
    return drawn;
}

bool RasterCopies::fill(const SDL_Rect& area, SDL_BlendMode blend, const SDL_Vertex* vertices,
                        int vertexCount, const int* indices, int indexCount) {
    return fill(oneToOneSurface(), area, blend, vertices, vertexCount, indices, indexCount);
}

bool RasterCopies::fill(SDL_Surface* surface, const SDL_Rect& area, SDL_BlendMode blend,
                        const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                        bool checkedFan) {
    if (surface == nullptr) {
        return false;
    }
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect clip;
    if (!intersectRects(area, whole, clip)) {
        clip = {0, 0, 0, 0};
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return false;
    }
    const bool drawn = fillTriangles(surface, clip, blend, vertices, vertexCount, indices, indexCount,
                                     &fillMasks_, checkedFan);
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    directWrites_ += drawn ? 1 : 0;
    return drawn;
}

bool RasterCopies::fillReplacesAll(SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount, const SDL_Rect& area) {
    return render::fillReplacesAll(blend, vertices, vertexCount, indices, indexCount, area);
}

bool RasterCopies::shapeSize(SDL_Rect& size) const {
    int right = 0, bottom = 0;
    for (const Corner& c : corners_) {
        right = std::max(right, c.x);
        bottom = std::max(bottom, c.y);
    }
    size = {0, 0, right + 1, bottom + 1};
    int targetWidth = 0, targetHeight = 0;
    SDL_GetRendererOutputSize(target_, &targetWidth, &targetHeight);
    return static_cast<long long>(size.w) * size.h <=
           kMostTargets * std::max(targetWidth, 1) * std::max(targetHeight, 1);
}

void RasterCopies::flatCorners() {
    flat_.clear();
    for (const Corner& c : corners_) {
        flat_.push_back(
            {{static_cast<float>(c.x), static_cast<float>(c.y)}, {255, 255, 255, 255}, {c.u, c.v}});
    }
}

SDL_Rect RasterCopies::visibleReach(std::uintptr_t textureId, const Source& source, const int* indices,
                                    int indexCount, const SDL_Rect& size) {
    const float width = static_cast<float>(source.width), height = static_cast<float>(source.height);
    float u0 = std::numeric_limits<float>::max(), v0 = u0, u1 = -u0, v1 = -u0;
    for (const Corner& c : corners_) {
        u0 = std::min(u0, c.u * width);
        u1 = std::max(u1, c.u * width);
        v0 = std::min(v0, c.v * height);
        v1 = std::max(v1, c.v * height);
    }
    const int tx = static_cast<int>(std::floor(u0)), ty = static_cast<int>(std::floor(v0));
    const SDL_Rect texels{tx, ty, static_cast<int>(std::ceil(u1)) - tx, static_cast<int>(std::ceil(v1)) - ty};
    const std::optional<SDL_Rect> visible = visibleTexels(textureId, texels);
    if (!visible) {
        return size;
    }
    if (visible->w <= 0 || visible->h <= 0) {
        return {0, 0, 0, 0};
    }
    // A pixel's texel is its triangle's texel corners (cut to whole texels, the largest one less) weighted
    // at its centre, so it lies less than three texels from where the corners' own coordinates put it.
    constexpr float kTexels = 3, kPixels = 2;
    const float vx0 = static_cast<float>(visible->x) - kTexels,
                vy0 = static_cast<float>(visible->y) - kTexels;
    const float vx1 = static_cast<float>(visible->x + visible->w) + kTexels;
    const float vy1 = static_cast<float>(visible->y + visible->h) + kTexels;
    SDL_Rect reach{0, 0, 0, 0};
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const Corner* c[3];
        for (int k = 0; k < 3; ++k) {
            const int index = indices[i + k];
            if (index < 0 || static_cast<std::size_t>(index) >= corners_.size()) {
                return size;
            }
            c[k] = &corners_[static_cast<std::size_t>(index)];
        }
        const int left = std::min({c[0]->x, c[1]->x, c[2]->x}), top = std::min({c[0]->y, c[1]->y, c[2]->y});
        SDL_Rect box{left, top, std::max({c[0]->x, c[1]->x, c[2]->x}) - left + 1,
                     std::max({c[0]->y, c[1]->y, c[2]->y}) - top + 1};
        // The triangle's texels to its pixels: p = p0 + M (t - t0).
        const float t0x = c[0]->u * width, t0y = c[0]->v * height;
        const float a = c[1]->u * width - t0x, b = c[2]->u * width - t0x;
        const float e = c[1]->v * height - t0y, f = c[2]->v * height - t0y;
        const float det = a * f - b * e;
        if (std::abs(det) > 1e-3f) {
            const float ia = f / det, ib = -b / det, ic = -e / det, id = a / det;
            const float px1 = static_cast<float>(c[1]->x - c[0]->x),
                        px2 = static_cast<float>(c[2]->x - c[0]->x);
            const float py1 = static_cast<float>(c[1]->y - c[0]->y),
                        py2 = static_cast<float>(c[2]->y - c[0]->y);
            const float m00 = px1 * ia + px2 * ic, m01 = px1 * ib + px2 * id;
            const float m10 = py1 * ia + py2 * ic, m11 = py1 * ib + py2 * id;
            float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
            for (const float tu : {vx0, vx1}) {
                for (const float tv : {vy0, vy1}) {
                    const float x = static_cast<float>(c[0]->x) + m00 * (tu - t0x) + m01 * (tv - t0y);
                    const float y = static_cast<float>(c[0]->y) + m10 * (tu - t0x) + m11 * (tv - t0y);
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
            // Written so that a map that is not a number keeps the triangle's box.
            if (x0 > -kFar && x1 < kFar && y0 > -kFar && y1 < kFar) {
                const int l = static_cast<int>(std::floor(x0 - kPixels)),
                          t = static_cast<int>(std::floor(y0 - kPixels));
                const SDL_Rect image{l, t, static_cast<int>(std::ceil(x1 + kPixels)) - l + 1,
                                     static_cast<int>(std::ceil(y1 + kPixels)) - t + 1};
                if (!intersectRects(box, image, box)) {
                    continue;
                }
            }
        }
        if (reach.w <= 0 || reach.h <= 0) {
            reach = box;
        } else {
            uniteRects(reach, box, reach);
        }
    }
    SDL_Rect cut{0, 0, 0, 0};
    return intersectRects(reach, size, cut) ? cut : SDL_Rect{0, 0, 0, 0};
}

bool RasterCopies::spanRaster(std::uintptr_t textureId, SDL_Texture* texture, const int* indices,
                              int indexCount, SDL_Rect& size, SDL_Rect& reach, Uint32& format) {
    SDL_Surface* surface = currentSurface();
    int width = 0, height = 0;
    if (surface == nullptr || !shapeSize(size) ||
        SDL_QueryTexture(texture, &format, nullptr, &width, &height) != 0 ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888)) {
        return false;
    }
    const Uint32 order = orderFor(*surface);
    // What the rasteriser leaves in a clear layer: the texels as they are, white, unblended. Only where
    // texels that are not clear can land: elsewhere it leaves the layer clear (a turning glow's picture is
    // mostly clear around its spot).
    flatCorners();
    const bool isUpright = uprightCopiesOf(flat_.data(), static_cast<int>(flat_.size()), indices, indexCount,
                                           width, height, uprights_);
    std::optional<TexelSource> texels;
    if (isUpright) {
        // Only their own texels are read: sprites of an atlas too large to read whole. Each quad's are
        // read as it is written (below); the reach is the boxes' inside the shape.
        reach = {0, 0, 0, 0};
        for (const UprightCopy& upright : uprights_) {
            SDL_Rect part;
            if (intersectRects(upright.box, size, part)) {
                uniteRects(reach, part, reach);
            }
        }
    } else if (const Source* source = sourceOf(textureId, texture, order)) {
        texels = TexelSource{source->pixels.data(), source->width, source->height, source->width, order};
        reach = visibleReach(textureId, *source, indices, indexCount, size);
    } else if ((texels = partOf(textureId, texture, order, flat_.data(), static_cast<int>(flat_.size())))) {
        reach = size;
    }
    if (!isUpright && !texels) {
        return false;
    }
    // Only the reach is read afterwards (the kept box lies in it), so only it is cleared first.
    pixels_.resize(static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h));
    for (int y = reach.y; y < reach.y + reach.h; ++y) {
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * size.w + reach.x, reach.w, 0u);
    }
    const sdl::SurfacePtr layer(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), size.w, size.h, 32, size.w * 4, order));
    if (!layer) {
        return false;
    }
    if (isUpright) {
        // In their order, as SDL copies them one after the other (unblended, the later over the earlier).
        for (const UprightCopy& upright : uprights_) {
            texels = cutoutOf(textureId, texture, order, upright.texels);
            if (!texels || !writeUpright(layer.get(), reach, *texels, upright.box)) {
                return false;
            }
        }
    } else if (!drawTriangles(layer.get(), reach, *texels, SDL_BLENDMODE_NONE, flat_.data(),
                              static_cast<int>(flat_.size()), indices, indexCount)) {
        return false;
    }
    return true;
}

bool RasterCopies::toPictureOrder(const SDL_Rect& size, const SDL_Rect& reach, Uint32 format) {
    // Kept in the picture's own format, as a rasterised copy is.
    const SDL_Surface* surface = currentSurface();
    if (surface == nullptr) {
        return false;
    }
    const Uint32 order = orderFor(*surface);
    if (order != format) {
        converted_.resize(pixels_.size());
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(reach.y) * size.w + reach.x;
        if (reach.w > 0 && reach.h > 0 &&
            SDL_ConvertPixels(reach.w, reach.h, order, pixels_.data() + first, size.w * 4, format,
                              converted_.data() + first, size.w * 4) != 0) {
            return false;
        }
        std::swap(pixels_, converted_);
    }
    return true;
}

bool RasterCopies::readScratch(const SDL_Rect& size, Uint32& format) {
    SDL_QueryTexture(scratch_.get(), &format, nullptr, nullptr, nullptr);
    pixels_.resize(static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h));
    SDL_Texture* previous = SDL_GetRenderTarget(target_);
    if (SDL_SetRenderTarget(target_, scratch_.get()) != 0) {
        return false;
    }
    const bool read = SDL_RenderReadPixels(target_, &size, format, pixels_.data(), size.w * 4) == 0;
    SDL_SetRenderTarget(target_, previous);
    return read;
}

bool RasterCopies::rasterise(SDL_Texture* texture, const int* indices, int indexCount, SDL_Rect& size) {
    Uint32 format = 0;
    if (!shapeSize(size) || SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888)) {
        return false;
    }
    // The layer has the texture's format, so the rasteriser copies texels as they are (its fast path).
    if (!ensureScratch(format, size.w, size.h)) {
        return false;
    }
    // The triangles at their whole-pixel corners, white, their texels written as they are.
    flatCorners();
    SDL_Texture* previous = SDL_GetRenderTarget(target_);
    if (SDL_SetRenderTarget(target_, scratch_.get()) != 0) {
        return false;
    }
    SDL_BlendMode textureBlend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &textureBlend);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 0);
    SDL_RenderFillRect(target_, &size);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const bool drawn = SDL_RenderGeometry(target_, texture, flat_.data(), static_cast<int>(flat_.size()),
                                          indices, indexCount) == 0;
    SDL_SetTextureBlendMode(texture, textureBlend);
    SDL_SetRenderTarget(target_, previous);
    return drawn;
}

SDL_Rect RasterCopies::shownBox(const SDL_Rect& size, const SDL_Rect& reach, bool& opaque) const {
    // Alpha is the top byte in both formats taken; outside the reach every pixel is clear.
    const int width = size.w;
    int x0 = width, y0 = size.h, x1 = -1, y1 = -1;
    for (int y = reach.y; y < reach.y + reach.h; ++y) {
        const std::uint32_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = reach.x; x < reach.x + reach.w; ++x) {
            if ((row[x] >> 24) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    opaque = true;
    if (x1 < 0) {
        return {reach.x, reach.y, 0, 0};
    }
    for (int y = y0; y <= y1 && opaque; ++y) {
        const std::uint32_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width;
        opaque = std::all_of(row + x0, row + x1 + 1, [](std::uint32_t p) { return (p >> 24) == 255; });
    }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool RasterCopies::solidCopyFor(Uint32 format) const {
    return targetFormat_ != 0 && targetFormat_ != format && !SDL_ISPIXELFORMAT_ALPHA(targetFormat_) &&
           SDL_BYTESPERPIXEL(targetFormat_) == 4;
}

RasterCopies::Copy* RasterCopies::keep(std::uint64_t key, std::uintptr_t textureId, const int* indices,
                                       int indexCount, const SDL_Rect& size, const SDL_Rect& reach,
                                       bool solidAllowed, Uint32 format) {
    // Only the box of pixels that are not clear is kept: a clear pixel leaves what is under it.
    const int width = size.w;
    bool opaque = true;
    const SDL_Rect shown = shownBox(size, reach, opaque);
    Copy copy;
    copy.textureId = textureId;
    copy.corners = corners_;
    copy.indices.assign(indices, indices + indexCount);
    if (shown.w > 0) {
        copy.box = shown;
        copy.opaque = opaque ? Opacity::Opaque : Opacity::Mixed;
        const std::uint32_t* first = pixels_.data() + static_cast<std::ptrdiff_t>(shown.y) * width + shown.x;
        int pitch = width * 4;
        Uint32 copyFormat = format;
        if (opaque && solidAllowed && solidCopyFor(format)) {
            converted_.resize(static_cast<std::size_t>(copy.box.w) * static_cast<std::size_t>(copy.box.h));
            if (SDL_ConvertPixels(copy.box.w, copy.box.h, format, first, pitch, targetFormat_,
                                  converted_.data(), copy.box.w * 4) == 0) {
                copyFormat = targetFormat_;
                copy.opaque = Opacity::Solid;
                first = converted_.data();
                pitch = copy.box.w * 4;
            }
        }
        copy.pixels.reset(
            SDL_CreateTexture(target_, copyFormat, SDL_TEXTUREACCESS_STATIC, copy.box.w, copy.box.h));
        if (!copy.pixels || SDL_UpdateTexture(copy.pixels.get(), nullptr, first, pitch) != 0) {
            return nullptr;
        }
        copy.bytes = static_cast<std::size_t>(copy.box.w) * static_cast<std::size_t>(copy.box.h) * 4;
        // Blended copies are also kept in the surface's channel order, to be blended into it directly with
        // the triangles' arithmetic (SDL's own blit of them rounds differently).
        if (const SDL_Surface* surface = currentSurface();
            surface != nullptr && copy.opaque != Opacity::Solid) {
            copy.ownFormat = orderFor(*surface);
            copy.own.resize(static_cast<std::size_t>(copy.box.w) * static_cast<std::size_t>(copy.box.h));
            if (SDL_ConvertPixels(copy.box.w, copy.box.h, copyFormat, first, pitch, copy.ownFormat,
                                  copy.own.data(), copy.box.w * 4) == 0) {
                copy.bytes *= 2;
                // Its runs stay outside the budget: a few bytes a row beside four a pixel.
                copy.runs = runsOf({copy.own.data(), copy.box.w, copy.box.h, copy.box.w, copy.ownFormat});
            } else {
                copy.own.clear();
            }
        }
    }
    copy.bytes += sizeof(Copy) + copy.corners.size() * sizeof(Corner) + copy.indices.size() * sizeof(int);
    bytes_ += copy.bytes;
    Copy& kept = copies_[key] = std::move(copy);
    return &kept;
}

void RasterCopies::endFrame() {
    if (frame_ % kSweepFrames == 0) {
        for (auto it = sightings_.begin(); it != sightings_.end();) {
            it = it->second.lastUse + kSightingFrames < frame_ ? sightings_.erase(it) : std::next(it);
        }
        for (auto it = sources_.begin(); it != sources_.end();) {
            if (it->second.lastUse + kIdleFrames < frame_) {
                sourceBytes_ -= it->second.pixels.size() * 4;
                it = sources_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = cutouts_.begin(); it != cutouts_.end();) {
            if (it->second.source.lastUse + kIdleFrames < frame_) {
                cutoutBytes_ -= it->second.source.pixels.size() * 4;
                it = cutouts_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = copies_.begin(); it != copies_.end();) {
            if (it->second.lastUse + kIdleFrames < frame_) {
                bytes_ -= it->second.bytes;
                it = copies_.erase(it);
            } else {
                ++it;
            }
        }
    }
    evictOverBudget();
    ++frame_;
}

void RasterCopies::evictOverBudget() {
    while (bytes_ > budget_ && !copies_.empty()) {
        auto oldest = copies_.begin();
        for (auto it = copies_.begin(); it != copies_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) {
                oldest = it;
            }
        }
        bytes_ -= oldest->second.bytes;
        copies_.erase(oldest);
    }
}

void RasterCopies::clear() {
    copies_.clear();
    scratch_.reset();
    sightings_.clear();
    sources_.clear();
    sourceBytes_ = 0;
    cutouts_.clear();
    cutoutBytes_ = 0;
    bytes_ = 0;
}

void RasterCopies::setBudget(std::size_t bytes) {
    budget_ = bytes;
    evictOverBudget();
}

}  // namespace platform::render

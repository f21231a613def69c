/*
 * Draws scenes or single nodes into an SDL surface in memory and reads the pixels back. A software
 * renderer is bound to the surface and an SdlRenderer draws through it. Each drawing call sets the
 * view mapping, draws and then flushes, so the pixels have landed before they are read. When the
 * target cannot be made, renderer_ stays null, and drawing does nothing while reads give clear or
 * empty results.
 */
#include "platform/render/OffscreenRenderer.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/render/SdlSupport.h"

namespace platform::render {

struct OffscreenRenderer::Target {
    sdl::SurfacePtr surface;
    SDL_Renderer* renderer = nullptr;

    // The body runs before the members are destroyed, so the renderer goes before the surface it
    // draws into.
    ~Target() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
    }
};

// Sizes are rounded to the nearest pixel: 99.5 gives 100, while 0.4 gives 0 and leaves the target
// invalid.
OffscreenRenderer::OffscreenRenderer(Size size, bool withAlpha)
    : target_(std::make_unique<Target>()),
      width_(static_cast<int>(std::lround(size.width))),
      height_(static_cast<int>(std::lround(size.height))) {
    if (width_ <= 0 || height_ <= 0) {
        logf(LogLevel::Warning, "offscreen target of {}x{} pixels is empty", width_, height_);
        return;
    }
    target_->surface.reset(SDL_CreateRGBSurfaceWithFormat(
        0, width_, height_, 32,
        withAlpha ? static_cast<Uint32>(sdl::kPixelFormat) : static_cast<Uint32>(SDL_PIXELFORMAT_RGB888)));
    if (target_->surface) {
        target_->renderer = SDL_CreateSoftwareRenderer(target_->surface.get());
    }
    // Also reached when the surface could not be made, since the renderer is then still null.
    if (!target_->renderer) {
        logf(LogLevel::Warning, "cannot make an offscreen renderer: {}", SDL_GetError());
        return;
    }
    // Gets plain pointers; target_ stays the owner and must outlive it.
    renderer_ = std::make_unique<SdlRenderer>(target_->renderer, target_->surface.get());
}

OffscreenRenderer::~OffscreenRenderer() {
    // The SDL renderer goes after the scene renderer that draws with it.
    renderer_.reset();
    target_.reset();
}

// Needs a non-null renderer_, which both callers check first. The mapping is set before each
// drawing, so a new window size or setViewMapping takes effect on the next one.
void OffscreenRenderer::prepare() {
    Size target{static_cast<float>(width_), static_cast<float>(height_)};
    renderer_->setViewMapping(mapping_ ? *mapping_
                                       : ViewMapping::fit(Director::instance().getWinSize(), target));
}

void OffscreenRenderer::render(Scene* scene) {
    if (!renderer_) {
        return;
    }
    prepare();
    renderer_->render(scene);
    // SDL batches draw calls; the surface holds the pixels only once they are flushed.
    SDL_RenderFlush(target_->renderer);
}

void OffscreenRenderer::draw(Node* node) {
    if (!renderer_) {
        return;
    }
    prepare();
    renderer_->clear();
    renderer_->drawTree(node);
    SDL_RenderFlush(target_->renderer);
}

void OffscreenRenderer::setClearColor(Color4B color) {
    if (renderer_) {
        renderer_->setClearColor(color);
    }
}

Color4B OffscreenRenderer::pixel(int x, int y) const {
    SDL_Surface* s = target_->surface.get();
    // The surface may be null when the target failed, so it is touched only past this check.
    if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {0, 0, 0, 0};
    }
    // The software renderer draws straight into the surface.
    SDL_LockSurface(s);
    const auto* p =
        static_cast<const unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4;
    Color4B c{p[0], p[1], p[2], p[3]};
    SDL_UnlockSurface(s);
    return c;
}

Image OffscreenRenderer::image() const {
    return renderer_ ? sdl::imageFromSurface(target_->surface.get()) : Image{};
}

bool OffscreenRenderer::savePng(const std::string& path) const {
    if (!renderer_) {
        logf(LogLevel::Warning, "cannot save {}: no offscreen target", path);
        return false;
    }
    // Qualified because the member of the same name hides the free function.
    return render::savePng(image(), path);
}

bool renderNodeToPng(Node* node, const std::string& path, Size size) {
    if (!node) {
        logf(LogLevel::Warning, "cannot render {}: no node", path);
        return false;
    }
    OffscreenRenderer offscreen(size);
    // The constructor has already logged why, so nothing is logged here.
    if (!offscreen.isValid()) {
        return false;
    }
    offscreen.draw(node);
    return offscreen.savePng(path);
}

}  // namespace platform::render

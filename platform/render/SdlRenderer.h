#pragma once
// Draws the scene graph through an SDL2 renderer (a window's or an offscreen software one): sprites,
// labels, colour layers and vector shapes in drawing order, cut by nodes that clip. While it lives it
// installs the label measurer and the texture size resolver, so the sizes the game lays out with are
// the sizes it draws.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/TextureInfo.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;

namespace platform {
class Node;
}

namespace platform::render {

// How scene space (y up) lands on the target's pixels (y down).
struct ViewMapping {
    float scaleX = 1, scaleY = 1;  // pixels per scene unit
    Vec2 offset;                   // pixels from the target's bottom-left corner to the scene origin
    float targetHeight = 0;        // the target's height in pixels

    AffineTransform toPixels() const { return {scaleX, 0, 0, -scaleY, offset.x, targetHeight - offset.y}; }

    // The director's design-resolution mapping onto its frame (the window).
    static ViewMapping fromDirector();
    // The whole scene size shown inside the target, centred, keeping its aspect.
    static ViewMapping fit(Size scene, Size target);
    // One scene unit per pixel, origin at the bottom-left corner.
    static ViewMapping pixels(float targetHeight) { return {1, 1, {}, targetHeight}; }
};

class SdlRenderer : public Renderer {
  public:
    static constexpr std::size_t kDefaultTextCacheCapacity = 256;

    // Draws into `target`, which must outlive this object. `surface` is what a software renderer made on a
    // surface draws into (it must outlive this object too), so pictures may be written into it directly; a
    // window's renderer finds its window's surface itself.
    explicit SdlRenderer(SDL_Renderer* target, SDL_Surface* surface = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the target and draws the scene; the owner presents the frame. On a target that keeps its
    // pixels (see setRetainsFrame) it draws only the regions where the frame differs from the last one.
    void render(Scene* scene) override;
    // For targets that keep their pixels from one frame to the next (a window's own framebuffer in
    // memory): render() then draws only what changed. Off by default. `windowFormat`: the SDL pixel format
    // of a window's framebuffer given as the renderer's surface (0: the window the renderer draws into,
    // if any, is asked); opaque copies are kept in it.
    void setRetainsFrame(bool retains, std::uint32_t windowFormat = 0);
    // The next render draws the whole target (its pixels were lost or shown elsewhere).
    void invalidate();
    // Where the last render drew, in target pixels: the whole target, some regions, or none.
    const std::vector<SDL_Rect>& drawnRegions() const;
    // How many pixels the last render drew (its regions do not overlap).
    long long drawnArea() const;
    // Pictures kept as drawn by the software rasteriser, to be drawn again by copying (a target that keeps
    // its pixels only).
    std::size_t rasterCopyCount() const;
    // Pictures written straight into the target's surface so far, a row's span at a time (a target that
    // keeps its pixels only).
    std::size_t directWriteCount() const;
    void clear();
    // Draws the node and its subtree where the scene would show it (its ancestors' transforms apply,
    // their visibility does not).
    void drawTree(Node* node);

    // A fixed mapping, or none to follow the director.
    void setViewMapping(std::optional<ViewMapping> mapping);
    ViewMapping viewMapping() const;
    void setClearColor(Color4B color);

    // Rendered text is kept as textures, least recently used dropped first beyond the capacity.
    void setTextCacheCapacity(std::size_t capacity);
    std::size_t textCacheSize() const;

    SDL_Renderer* sdlRenderer() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Label::TextMeasurer previousMeasurer_;
    TextureRegistry::Resolver previousResolver_;
};

}  // namespace platform::render

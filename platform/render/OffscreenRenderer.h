#pragma once
// Renders into a picture in memory with SDL's software renderer: no display, window or GPU needed, so
// tests and tools draw scenes headless and read the pixels back.
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/render/Image.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Director.h"

namespace platform::render {

class OffscreenRenderer : public Renderer {
  public:
    // A target of width x height pixels; isValid() tells whether SDL could make it. Without alpha it is
    // in the format of a window's framebuffer (XRGB8888), which some pictures are drawn into otherwise.
    explicit OffscreenRenderer(Size size, bool withAlpha = true);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool isValid() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Clears and draws the scene (a Renderer, so the director can drive it headless).
    void render(Scene* scene) override;
    // Clears and draws the node's subtree where the scene would show it.
    void draw(Node* node);
    // By default the director's window size is fitted into the target; tests often want pixels().
    void setViewMapping(std::optional<ViewMapping> mapping) { mapping_ = mapping; }
    void setClearColor(Color4B color);

    Color4B pixel(int x, int y) const;
    Image image() const;
    bool savePng(const std::string& path) const;

    SdlRenderer* renderer() { return renderer_.get(); }

  private:
    void prepare();

    struct Target;
    std::unique_ptr<Target> target_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::optional<ViewMapping> mapping_;
    int width_ = 0;
    int height_ = 0;
};

// Draws the node (and its subtree) as the scene shows it, the director's window size fitted into an image of
// `size` pixels, and writes a PNG. False, with a logged line, when it cannot.
bool renderNodeToPng(Node* node, const std::string& path, Size size);

}  // namespace platform::render

#pragma once
// The one store of decoded images and their GPU textures. Files are found through FileUtils and decoded
// with SDL2_image, at once or on a worker thread; a file that does not exist gets generated placeholder
// art. Each renderer (window, offscreen) makes its own texture from an image; once all attached renderers
// have theirs the decoded pixels are let go, and read again if another renderer needs them. A sprite that
// only names a PNG gets its size from the file's header; the file is decoded when it is first drawn.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/scene/TextureInfo.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::render {

// What the cache knows of one image.
struct Texture {
    std::string file;
    Size size;                 // pixels; the placeholder's size when the file is missing
    bool placeholder = false;  // generated art stands in for a missing or unreadable file
};

class TextureCache {
  public:
    // Called on the main thread, in a frame's input phase, once the image is ready.
    using LoadCallback = std::function<void(const Texture& texture)>;

    static TextureCache& instance();
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The image of `file`, decoded now if it is not cached yet. A missing file gets placeholder art (named
    // bubbles, panels and buttons look the part; anything else is a checker, logged once per name). An
    // empty name gives an empty Texture.
    Texture getTexture(const std::string& file);
    bool hasTexture(const std::string& file) const;

    // Decodes on a worker thread; the callback runs on a later frame, in request order, after the textures
    // of the attached renderers exist. Never calls back from inside this call.
    void addImageAsync(const std::string& file, LoadCallback callback);
    // Requests whose callbacks have not run yet.
    std::size_t pendingCount() const;
    // Runs the callbacks of the finished requests at the head of the queue (the frame hook calls it; tools
    // without frames may call it themselves). Requests made meanwhile wait for the next call.
    void deliverFinished();

    // Drops the image and its textures; sprites still naming it load it again when drawn.
    void removeTexture(const std::string& file);
    void removeAllTextures();
    std::size_t size() const;

    // Makes sprites size themselves from the images (and placeholders). Returns the previous resolver.
    static TextureRegistry::Resolver installSizeResolver();

    // Renderer side. A renderer attaches itself so async loads make its textures, and forgets itself
    // before it is destroyed. sdlTexture gives the texture of `file` for that renderer (created on first
    // use; placeholder art when the file is missing), and points `info` (when given) at what the cache
    // knows of the image, valid until the cache forgets it; null only when SDL cannot make the texture.
    void attachRenderer(SDL_Renderer* renderer);
    void forgetRenderer(SDL_Renderer* renderer);
    SDL_Texture* sdlTexture(const std::string& file, SDL_Renderer* renderer, const Texture** info = nullptr);
    // Moves on whenever a texture is let go or replaced, or what is known of a picture changes, so a
    // renderer that keeps what it drew from one frame to the next knows when to look again.
    std::uint64_t generation() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::render

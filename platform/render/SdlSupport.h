#pragma once
// Private to the render module's sources: SDL headers and the small owning wrappers they share. Public
// headers of the module only forward-declare SDL types, so users of the platform never see SDL.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/scene/TextAlignment.h"

namespace platform::render::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// Every surface the module keeps is RGBA32 (bytes R, G, B, A in memory), so pixels read the same way
// whatever the file's format was.
inline constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGBA32;

// Converts to RGBA32; null (SDL error set) on failure. The input is left alone.
SurfacePtr toRgba32(SDL_Surface* surface);
// Reads a picture file as RGBA32; null (SDL error set) when it cannot be read. The file's own decoding is let
// go before this returns, so a large picture is held twice at most while a texture is made of it.
SurfacePtr loadRgba32(const std::string& path);
SurfacePtr surfaceFromImage(const Image& image);
Image imageFromSurface(SDL_Surface* surface);

// A texture of the surface for the renderer, alpha-blended and linearly filtered; null on failure.
TexturePtr textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);

SDL_Color toSdl(Color4B color);

// False when the window is on an X server without direct rendering (Xvfb, a remote display), where a GL
// rasterises on the processor. Asked of the X server, so no GL library is loaded to find out; true where
// it cannot tell.
bool rendersDirect(SDL_Window* window);

// Where the window is on an X server: once the connection to it is lost (the server ended, the link
// broke), `lost` is called, then the process ends with status 1, as Xlib cannot go on without its
// display. An empty `lost` stops the calling (the window closed). Nothing elsewhere.
void watchDisplayLoss(SDL_Window* window, std::function<void()> lost);

class SharedFramebuffer;

// Waits up to `timeoutMs` milliseconds for input to the window on an X server: 1 once something is queued
// or arrives from the server (it stays to be pumped), 0 when the time runs out, -1 where the window is not on
// X (wait through SDL instead). SDL's own wait reads the connection some twenty times a wait to find
// nothing; this polls it once.
int waitForInput(SDL_Window* window, int timeoutMs, SharedFramebuffer* shared);

// A window's framebuffer in memory shared with its X server. A frame's regions are sent without waiting for
// the server to read them (SDL's own framebuffer waits a round trip every frame); the surface is drawn again
// only once the server has said it read them. Made only where the window is on an X server that shares
// memory with this process, in the layout of 32-bit pixels with red, green and blue in bytes 2, 1 and 0.
class SharedFramebuffer {
  public:
    // Null where it cannot be made (then SDL's framebuffer is used).
    static std::unique_ptr<SharedFramebuffer> create(SDL_Window* window, int width, int height);
    ~SharedFramebuffer();
    SharedFramebuffer(const SharedFramebuffer&) = delete;
    SharedFramebuffer& operator=(const SharedFramebuffer&) = delete;

    SDL_Surface* surface() const;
    // Sends the regions to the window.
    void show(const SDL_Rect* rects, int count);
    // Whether the server has said it read what was last shown.
    bool shownRead() const;
    // Whether nothing has been asked of the server since the last regions were sent (and flushed): then a
    // flush would send nothing.
    bool sentAll() const;
    // Returns once the server has read what was last shown: at once when it has said so, else after a
    // round trip.
    void waitUntilRead();
    // True for the server's word that it read regions (then noted), false for any other event.
    bool noteEvent(const SDL_SysWMmsg& message);
    // The same for an XEvent.
    bool noteXEvent(const void* xevent);
    // Takes the server's words that it read a frame off the head of Xlib's queue (noted), reading nothing;
    // false when something else is queued.
    bool takeQueuedWords();
    // Reads what the server has sent, then takes its words as takeQueuedWords does: true when nothing else
    // waits (then SDL's pump would find nothing to hand on).
    bool nothingElseSent();

  private:
    SharedFramebuffer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// White text rows (from Fonts::layoutRows) stacked at the font's line skip, each aligned inside the widest
// row; RGBA32 with the glyph coverage in alpha. Null when nothing shows or the font cannot be opened.
SurfacePtr renderTextBlock(std::span<const std::string> rows, const std::string& file, int pixels,
                           TextHAlignment alignment);

}  // namespace platform::render::sdl

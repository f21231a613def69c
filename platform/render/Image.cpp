/*
 * Moves pictures between files, the in-memory Image and SDL's surfaces and textures. Loading
 * decodes a file to a surface and copies its rows out as RGBA32; saving builds a surface from the
 * Image and hands that to SDL2_image. The sdl helpers return owning pointers that are null on
 * failure and log nothing, while loadImage and savePng do the logging.
 */
#include "platform/render/Image.h"

#include "platform/base/Log.h"
#include "platform/render/SdlSupport.h"

namespace platform::render {

// Pixels are read and written as RGBA32 bytes straight into the vector.
static_assert(sizeof(Color4B) == 4);

// Negative sizes become 0. The pixel count is taken from the clamped members, which are declared
// before the vector and so are set first.
Image::Image(int w, int h, Color4B fill)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(static_cast<std::size_t>(width) * height, fill) {}

Color4B Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    // Widened before multiplying, so a large picture does not overflow int. In a picture 4 wide,
    // (1, 2) is element 2 * 4 + 1 = 9.
    return pixels[static_cast<std::size_t>(y) * width + x];
}

// Writes outside the picture are dropped, so drawing code need not clip.
void Image::set(int x, int y, Color4B color) {
    if (x >= 0 && y >= 0 && x < width && y < height) {
        pixels[static_cast<std::size_t>(y) * width + x] = color;
    }
}

std::optional<Image> loadImage(const std::string& path) {
    sdl::SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) {
        logf(LogLevel::Warning, "cannot read image {}: {}", path, IMG_GetError());
        return std::nullopt;
    }
    return sdl::imageFromSurface(surface.get());
}

bool savePng(const Image& image, const std::string& path) {
    if (image.empty()) {
        logf(LogLevel::Warning, "cannot save an empty image to {}", path);
        return false;
    }
    sdl::SurfacePtr surface = sdl::surfaceFromImage(image);
    // IMG_GetError is SDL's own error text, so one message serves a surface that could not be made
    // as well as a failed write.
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        logf(LogLevel::Warning, "cannot save PNG {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

namespace sdl {

SurfacePtr toRgba32(SDL_Surface* surface) {
    if (!surface) {
        return nullptr;
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface, kPixelFormat, 0));
}

SurfacePtr loadRgba32(const std::string& path) {
    // The decoded surface is freed on return; the conversion gives a new surface even when the
    // format already matches.
    SurfacePtr decoded(IMG_Load(path.c_str()));
    return toRgba32(decoded.get());
}

SurfacePtr surfaceFromImage(const Image& image) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, kPixelFormat));
    if (!surface) {
        return nullptr;
    }
    SDL_LockSurface(surface.get());
    // Read after the lock, as a surface that needs locking has valid pixels only while locked.
    auto* base = static_cast<unsigned char*>(surface->pixels);
    for (int y = 0; y < image.height; ++y) {
        // SDL may pad rows, so each row starts from the pitch rather than from width * 4.
        unsigned char* row = base + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < image.width; ++x) {
            Color4B c = image.at(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    SDL_UnlockSurface(surface.get());
    return surface;
}

Image imageFromSurface(SDL_Surface* surface) {
    if (!surface) {
        return {};
    }
    // Owns the converted surface until the copy is done, so it is declared outside the branch; the
    // caller's surface is never freed here.
    SurfacePtr converted;
    if (surface->format->format != kPixelFormat) {
        converted = toRgba32(surface);
        if (!converted) {
            return {};
        }
        surface = converted.get();
    }
    Image image(surface->w, surface->h);
    SDL_LockSurface(surface);
    const auto* base = static_cast<const unsigned char*>(surface->pixels);
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = base + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < image.width; ++x) {
            image.pixels[static_cast<std::size_t>(y) * image.width + x] = {row[x * 4], row[x * 4 + 1],
                                                                           row[x * 4 + 2], row[x * 4 + 3]};
        }
    }
    SDL_UnlockSurface(surface);
    return image;
}

TexturePtr textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!renderer || !surface) {
        return nullptr;
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
    if (texture) {
        // Set explicitly, as a new texture otherwise takes its blend mode from the surface and its
        // scaling from a hint.
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    return texture;
}

SDL_Color toSdl(Color4B color) {
    return {color.r, color.g, color.b, color.a};
}

}  // namespace sdl
}  // namespace platform::render

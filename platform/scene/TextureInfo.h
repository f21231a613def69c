#pragma once
// What the node side knows about a texture: its file name and, once something can tell, its pixel size.
// Image decoding lives in the render module; it installs a resolver here so sprites can size themselves.
#include <functional>
#include <optional>
#include <string>

#include "platform/base/Geometry.h"

namespace platform {

// A texture as named by a sprite; `size` is 0x0 while nothing resolves the file.
struct TextureInfo {
    std::string file;
    Size size;
    bool known = false;
};

// The process-wide hook that answers "how big is this texture file?". Headless (no resolver, or the
// resolver returns nothing) every texture is of unknown size.
class TextureRegistry {
  public:
    using Resolver = std::function<std::optional<Size>(const std::string& file)>;

    // Installs the resolver; an empty function restores the headless default. Returns the previous one.
    static Resolver setResolver(Resolver resolver);
    static std::optional<Size> resolveSize(const std::string& file);
    static TextureInfo info(const std::string& file);
};

}  // namespace platform

#pragma once
// An RGBA picture in memory, rows top-down. Placeholder art is drawn into one, screenshots and the
// offscreen renderer read back into one, and tests inspect them. Files go through SDL2_image.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace platform::render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color4B> pixels;  // row-major, top row first

    Image() = default;
    Image(int w, int h, Color4B fill = {0, 0, 0, 0});

    bool empty() const { return width <= 0 || height <= 0; }
    // Transparent black outside the picture.
    Color4B at(int x, int y) const;
    void set(int x, int y, Color4B color);
};

// Reads any format SDL2_image knows; logs and returns nothing when the file cannot be read.
std::optional<Image> loadImage(const std::string& path);
// Writes a PNG; logs and returns false on failure.
bool savePng(const Image& image, const std::string& path);

}  // namespace platform::render

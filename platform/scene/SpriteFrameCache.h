#pragma once
// Named regions of texture atlases, so sprites can be made from a frame name instead of a file. Frames
// come from code or from the game's JSON atlas files; one cache serves the whole process.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/base/Geometry.h"

namespace platform {

// One frame: where it sits in which texture. `rect` has the frame's upright size; when `rotated` the
// pixels are stored turned 90 degrees clockwise, so they cover rect.size with width and height swapped.
// `originalSize` is the untrimmed size (the sprite's content size); `offset` moves the trimmed pixels
// from the centre of the untrimmed box (y up).
struct SpriteFrame {
    std::string texture;
    Rect rect;
    bool rotated = false;
    Size originalSize;
    Vec2 offset;

    // A frame of the whole rect, untrimmed.
    static SpriteFrame make(std::string texture, Rect rect) {
        return {std::move(texture), rect, false, rect.size, {}};
    }
};

class SpriteFrameCache {
  public:
    static SpriteFrameCache& instance();
    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Adds or replaces a frame. A frame with an empty original size takes the rect's size.
    void addSpriteFrame(const std::string& name, SpriteFrame frame);

    // Loads an atlas through FileUtils:
    //   {"texture": "balls.png",
    //    "frames": {"red.png": {"x": 0, "y": 0, "w": 64, "h": 64,
    //                           "rotated": false, "ow": 66, "oh": 66, "ox": 0, "oy": 0}}}
    // x, y, w, h are required (pixels, origin top-left of the texture); the rest are optional. The texture
    // is taken relative to the atlas file's directory; without "texture" it is the atlas name with .png.
    // Returns false (and logs) when the file is missing or is not such an atlas; bad frames are skipped.
    bool addSpriteFramesWithFile(const std::string& atlasFile);
    // The same from text already read; `atlasFile` names the source for the texture path and removal.
    bool addSpriteFramesWithJson(const std::string& json, const std::string& atlasFile);
    bool isSpriteFramesWithFileLoaded(const std::string& atlasFile) const;

    std::optional<SpriteFrame> getSpriteFrame(const std::string& name) const;
    // The cached frame itself, or null; valid until frames are removed.
    const SpriteFrame* findSpriteFrame(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    std::size_t size() const { return frames_.size(); }

    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames that came from this atlas file.
    void removeSpriteFramesFromFile(const std::string& atlasFile);
    // Drops the frames that live in this texture.
    void removeSpriteFramesFromTexture(const std::string& texture);
    void removeAllSpriteFrames();

  private:
    struct Entry {
        SpriteFrame frame;
        std::string atlas;  // "" when added by code
    };
    std::unordered_map<std::string, Entry> frames_;
};

}  // namespace platform

#pragma once
// A textured quad: a whole texture file, a rect of one, or a named atlas frame, with flips and an
// additive-blend flag. The node keeps what the renderer needs to draw it and sizes itself from the
// frame or the texture resolver, so the game lays out the same with or without a window.
#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/SpriteFrameCache.h"

namespace platform {

// Pictures are made all through play (bullets, bursts, pop-ups): their memory, and that of the kinds built
// on them, is kept in the block pool.
class Sprite : public Node, public PooledMemory {
  public:
    // The content size a sprite takes when its frame is missing and it had no size yet.
    static constexpr Size kPlaceholderSize{32, 32};

    // An empty sprite (no texture, 0x0).
    static RefPtr<Sprite> create();
    // The whole texture; the size comes from TextureRegistry (0x0 while unknown).
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithSpriteFrame(const SpriteFrame& frame);
    // A frame of SpriteFrameCache; a missing name logs once and yields a placeholder-sized sprite.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);
    Sprite();

    // Shows the whole texture: content size and rect from the resolver. While the size is unknown the
    // content size stays as it is (0x0 for a new sprite) and the rect covers it.
    void setTexture(const std::string& file);
    // "" when the sprite shows nothing (new, or its frame was missing).
    const std::string& getTextureFile() const { return *texture_; }

    // An upright, untrimmed rect of the current texture; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    // A rect stored rotated or trimmed; the content size becomes `untrimmedSize`.
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    // Shows a frame of SpriteFrameCache. A missing name logs once, clears the texture and keeps the
    // content size (kPlaceholderSize if it was 0x0); returns false then.
    bool setSpriteFrame(const std::string& name);
    void setSpriteFrame(const SpriteFrame& frame);
    // The frame name last set (also when it was missing); "" after setTexture or a frame given by value.
    const std::string& getSpriteFrameName() const { return *frameName_; }
    // True while the sprite stands in for a missing frame.
    bool isFrameMissing() const { return frameMissing_; }
    // What the sprite shows, as a frame.
    SpriteFrame getSpriteFrame() const { return {*texture_, rect_, rotated_, untrimmed_, offset_}; }

    // Where the texture rect is drawn in node space (bottom-left origin): trimmed frames sit at their
    // offset inside the untrimmed box, flips mirror the offset, and a content size set by the caller
    // stretches the whole box.
    Rect getQuadRect() const;

    void setFlippedX(bool flipped) {
        flippedX_ = flipped;
        markChanged();
    }
    void setFlippedY(bool flipped) {
        flippedY_ = flipped;
        markChanged();
    }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // Additive blending (glows, sparks) instead of normal alpha blending.
    void setBlendAdditive(bool additive) {
        additive_ = additive;
        markChanged();
    }
    bool isBlendAdditive() const { return additive_; }

  private:
    void showMissingFrame(const std::string& name);

    // Kept names (platform/base/KeptName.h): a sprite made in play copies no name.
    const std::string* texture_;
    Rect rect_;
    bool rotated_ = false;
    Size untrimmed_;
    Vec2 offset_;
    const std::string* frameName_;
    bool frameMissing_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool additive_ = false;
};

}  // namespace platform

/*
 * Turns a texture file, a rect or an atlas frame into the state a quad is drawn from. The setters
 * meet in the three-argument setTextureRect, which also sets the content size and clears the
 * offset, so whatever it clears must be set after it. Names are held as pointers to kept strings
 * and compared first, which saves lookups when they repeat. getQuadRect combines this state into
 * the drawn box.
 */
#include "platform/scene/Sprite.h"

#include <iterator>
#include <string_view>

#include "platform/base/KeptName.h"
#include "platform/base/Log.h"
#include "platform/scene/TextureInfo.h"

namespace platform {

RefPtr<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = makeRef<Sprite>();
    sprite->setTexture(file);
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    auto sprite = makeRef<Sprite>();
    // Set directly rather than through setTexture(), which would ask the resolver for a size that
    // the given rect already settles.
    sprite->texture_ = keptName(file);
    sprite->setTextureRect(rect);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(const SpriteFrame& frame) {
    auto sprite = makeRef<Sprite>();
    sprite->setSpriteFrame(frame);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto sprite = makeRef<Sprite>();
    sprite->setSpriteFrame(name);
    return sprite;
}

// texture_ is declared before frameName_, so it is ready to be copied here. Both pointers are
// dereferenced without a check and must never be null.
Sprite::Sprite() : texture_(keptName({})), frameName_(texture_) {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setTexture(const std::string& file) {
    if (*texture_ != file) {
        texture_ = keptName(file);
    }
    frameName_ = keptName({});
    frameMissing_ = false;
    markChanged();
    Size size = TextureRegistry::resolveSize(file).value_or(getContentSize());
    setTextureRect(Rect({}, size));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    untrimmed_ = untrimmedSize;
    offset_ = {};
    markChanged();
    setContentSize(untrimmedSize);
}

bool Sprite::setSpriteFrame(const std::string& name) {
    // The cached frame is read in place: armatures change frames every step.
    const SpriteFrame* frame = SpriteFrameCache::instance().findSpriteFrame(name);
    if (!frame) {
        showMissingFrame(name);
        return false;
    }
    // The call below resets frameName_ to the empty name, so the pointer is chosen beforehand and
    // put back afterwards.
    const std::string* kept = *frameName_ == name ? frameName_ : keptName(name);
    setSpriteFrame(*frame);
    frameName_ = kept;
    return true;
}

void Sprite::setSpriteFrame(const SpriteFrame& frame) {
    // Armatures change frames every step, mostly within one atlas.
    if (*texture_ != frame.texture) {
        texture_ = keptName(frame.texture);
    }
    frameName_ = keptName({});
    frameMissing_ = false;
    Size untrimmed = frame.originalSize == Size{} ? frame.rect.size : frame.originalSize;
    setTextureRect(frame.rect, frame.rotated, untrimmed);
    // Has to follow setTextureRect(), which zeroes the offset.
    offset_ = frame.offset;
    markChanged();
}

void Sprite::showMissingFrame(const std::string& name) {
    // Written on the stack: a frame that stays missing is asked for again and again.
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), "sprite frame '{}' not found", name);
    logOnce(LogLevel::Warning, std::string_view(line.data(), line.size()));
    Size size = getContentSize() == Size{} ? kPlaceholderSize : getContentSize();
    texture_ = keptName({});
    setTextureRect(Rect({}, size));
    frameName_ = keptName(name);
    frameMissing_ = true;
}

// Centres the trimmed rect in the untrimmed box, shifts it by the offset, then scales to the
// content size. For a 64x60 rect in a 66x66 box with offset (1, 2) and content 132x66, the scale
// is 2 by 1 and the result is (4, 5, 128, 60); flipped in x, the left edge moves to 0.
Rect Sprite::getQuadRect() const {
    Size content = getContentSize();
    // An empty box would mean dividing by zero below, so the quad fills the content size instead.
    if (untrimmed_.width <= 0 || untrimmed_.height <= 0) {
        return Rect({}, content);
    }
    float sx = content.width / untrimmed_.width;
    float sy = content.height / untrimmed_.height;
    float ox = (untrimmed_.width - rect_.size.width) / 2 + (flippedX_ ? -offset_.x : offset_.x);
    float oy = (untrimmed_.height - rect_.size.height) / 2 + (flippedY_ ? -offset_.y : offset_.y);
    return {ox * sx, oy * sy, rect_.size.width * sx, rect_.size.height * sy};
}

}  // namespace platform

/*
 * Draws a panel's background, works out its clip rectangle and places its widget children. The
 * colour setters store their value and call updateColorNode(), which removes or redraws the whole
 * colour drawing from the stored fields. A size change goes through onSizeChanged(), which
 * stretches the image again, redraws the colour and runs doLayout(). Placement keeps no state
 * between runs, so doLayout() can be repeated whenever children, size or type change.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// A gradient is drawn as this many bands of interpolated colour.
constexpr int kGradientBands = 16;

// Rectangles that don't overlap give a zero size, not a negative one: spans 0 to 10 and 20 to 30
// give x 20, width 0.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX());
    float y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX());
    float y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The subtraction is done in int, so a falling channel works too: 200 to 100 at t 0.25 gives 175.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

// A child's box (content size times scale) in the parent's space, ignoring rotation.
Size boxSize(const Node& node) {
    // A negative scale mirrors the child but it still takes up room, hence the absolute values.
    Size s = node.getContentSize();
    return {s.width * std::fabs(node.getScaleX()), s.height * std::fabs(node.getScaleY())};
}

}  // namespace

Layout::Layout() {
    setAnchorPoint({0, 0});
}

void Layout::setBackGroundImage(const std::string& file) {
    backgroundImage_ = file;
    if (file.empty()) {
        if (backgroundSprite_) {
            removeRenderer(backgroundSprite_.get());
            backgroundSprite_.reset();
        }
        return;
    }
    if (!backgroundSprite_) {
        backgroundSprite_ = Sprite::create();
        addRenderer(backgroundSprite_, kImageZ);
    }
    showImage(*backgroundSprite_, file);
    // Fits the sprite to the panel again after every image change, not just when the sprite is
    // first made.
    onSizeChanged();
}

void Layout::setBackGroundColorType(BackgroundColorType type) {
    colorType_ = type;
    updateColorNode();
}

void Layout::setBackGroundColor(Color3B color) {
    color_ = color;
    updateColorNode();
}

void Layout::setBackGroundColor(Color3B start, Color3B end) {
    color_ = start;
    endColor_ = end;
    updateColorNode();
}

void Layout::setBackGroundColorOpacity(std::uint8_t opacity) {
    colorOpacity_ = opacity;
    updateColorNode();
}

void Layout::setBackGroundColorVector(Vec2 vector) {
    colorVector_ = vector;
    updateColorNode();
}

void Layout::updateColorNode() {
    if (colorType_ == BackgroundColorType::None) {
        if (colorNode_) {
            removeRenderer(colorNode_.get());
            colorNode_.reset();
        }
        return;
    }
    if (!colorNode_) {
        colorNode_ = DrawNode::create();
        addRenderer(colorNode_, kBackgroundZ);
    }
    // The node is kept between updates, so the old shapes must go before new ones are drawn.
    colorNode_->clear();
    Size size = getContentSize();
    auto color = [&](Color3B c) { return Color4F(Color4B(c, colorOpacity_)); };
    if (colorType_ == BackgroundColorType::Solid) {
        colorNode_->drawSolidRect({0, 0}, {size.width, size.height}, color(color_));
        return;
    }
    // Bands across the main axis of the vector, from the side the vector starts on.
    bool vertical = std::fabs(colorVector_.y) >= std::fabs(colorVector_.x);
    bool towardsNegative = vertical ? colorVector_.y < 0 : colorVector_.x < 0;
    float length = vertical ? size.height : size.width;
    for (int i = 0; i < kGradientBands; ++i) {
        // Sampled at the middle of the band, so the outer bands come near the two colours without
        // being exactly them: t runs from 0.03125 to 0.96875.
        float t = (i + 0.5f) / kGradientBands;
        Color3B c{mix(color_.r, endColor_.r, t), mix(color_.g, endColor_.g, t),
                  mix(color_.b, endColor_.b, t)};
        float a = length * i / kGradientBands;
        float b = length * (i + 1) / kGradientBands;
        // With the default vector (0, -1) and a height of 160, band 0 turns from 0..10 into
        // 160..150, so the start colour lies at the top.
        if (towardsNegative) {
            a = length - a;
            b = length - b;
        }
        if (vertical) {
            colorNode_->drawSolidRect({0, a}, {size.width, b}, color(c));
        } else {
            colorNode_->drawSolidRect({a, 0}, {b, size.height}, color(c));
        }
    }
}

Rect Layout::getClippingRect() const {
    Rect rect = getNodeToWorldTransform().applyToRect(Rect({}, getContentSize()));
    // The walk goes on to the top of the tree, since each clipping ancestor can cut the rectangle
    // further.
    for (const Node* n = getParent(); n != nullptr; n = n->getParent()) {
        const auto* layout = dynamic_cast<const Layout*>(n);
        if (layout != nullptr && layout->isClippingEnabled()) {
            rect = intersect(
                rect, layout->getNodeToWorldTransform().applyToRect(Rect({}, layout->getContentSize())));
        }
    }
    return rect;
}

void Layout::setLayoutType(LayoutType type) {
    layoutType_ = type;
    doLayout();
}

void Layout::doLayout() {
    if (layoutType_ == LayoutType::Absolute) {
        return;
    }
    Size size = getContentSize();
    float cursor = layoutType_ == LayoutType::Vertical ? size.height : 0;
    for (const RefPtr<Node>& child : getChildren()) {
        // Plain nodes among the children keep their position and take no room.
        if (dynamic_cast<Widget*>(child.get()) == nullptr) {
            continue;
        }
        Size box = boxSize(*child);
        Vec2 anchor = child->getAnchorPoint();
        if (layoutType_ == LayoutType::Vertical) {
            // The anchor term puts the box, not the anchor point, against the cursor. In a panel
            // 100 high, a 40 by 20 child anchored at (0.5, 0.5) goes to (20, 90), and the cursor
            // drops to 80.
            child->setPosition(anchor.x * box.width, cursor - box.height + anchor.y * box.height);
            cursor -= box.height;
        } else {
            child->setPosition(cursor + anchor.x * box.width,
                               size.height - box.height + anchor.y * box.height);
            cursor += box.width;
        }
    }
}

void Layout::onEnter() {
    Widget::onEnter();
    doLayout();
}

void Layout::onSizeChanged() {
    if (backgroundSprite_) {
        Size size = getContentSize();
        backgroundSprite_->setContentSize(size);
        backgroundSprite_->setPosition(size.width / 2, size.height / 2);
    }
    // The colour shapes are drawn with the size's numbers in them, so they don't follow a resize
    // by themselves.
    updateColorNode();
    doLayout();
}

void Layout::onContentChildAdded(Node*) {
    doLayout();
}

void Layout::onContentChildRemoved(Node*) {
    doLayout();
}

}  // namespace platform::ui

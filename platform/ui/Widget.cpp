/*
 * Claims touches through a listener bound to the widget, follows them with the highlight, and
 * turns the release into a click or a cancel by that highlight. Each touch step offers the event
 * to the widget ancestors as well as to the widget's own listener. Child calls go to the host
 * widget, while the renderers a widget draws itself sit in the same node tree but are filtered out
 * of what callers see. Callbacks may remove the widget, so the touch steps hold a reference to it
 * until they finish.
 */
#include "platform/ui/Widget.h"

#include <algorithm>
#include <array>

#include "platform/base/ErrorGuard.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureInfo.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Timeline.h"

namespace platform::ui {

namespace {

// In the order of WidgetKind: both lookups convert between index and kind with a plain cast, so a
// new kind must go in at the same place in both.
constexpr std::array<std::string_view, kWidgetKindCount> kKindNames = {
    "Widget",   "TextField",  "TextBMFont", "TextAtlas", "Text",     "Slider", "ScrollView", "RichText",
    "PageView", "LoadingBar", "ListView",   "ImageView", "CheckBox", "Button", "Layout",
};

}  // namespace

std::string_view widgetKindName(WidgetKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

// The match is exact, including case.
std::optional<WidgetKind> widgetKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) {
            return static_cast<WidgetKind>(i);
        }
    }
    return std::nullopt;
}

Widget::Widget() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Widget::~Widget() {
    unbindListener();
}

// ---- touch state ----

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (enabled) {
        bindListener();
    } else {
        unbindListener();
    }
}

void Widget::bindListener() {
    // A listener that is still registered is kept; one the dispatcher has dropped is replaced by a
    // new one.
    if (listener_ && listener_->isRegistered()) {
        return;
    }
    // The callbacks hold a plain pointer: the dispatcher drops the listener when this node dies.
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch& t, TouchEvent& e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch& t, TouchEvent& e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch& t, TouchEvent& e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch& t, TouchEvent& e) { onTouchCancelled(t, e); };
    Director::instance().input().addTouchListener(listener_, this);
}

void Widget::unbindListener() {
    if (listener_) {
        // Removed from the dispatcher first, while the pointer is still held.
        Director::instance().input().removeListener(listener_.get());
        listener_.reset();
    }
}

void Widget::onEnter() {
    Node::onEnter();
    // A clean-up (or a director reset) drops the listener; a widget that comes back binds a new one.
    if (touchEnabled_ && !(listener_ && listener_->isRegistered())) {
        listener_.reset();
        bindListener();
    }
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && highlighted_) {
        // Goes through the setter so that the kind also switches its image back.
        setHighlighted(false);
    }
}

void Widget::setBright(bool bright) {
    // The hook runs on a real change only, so setting the same value again costs no relayout.
    if (bright_ != bright) {
        bright_ = bright;
        onLookChanged();
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        onLookChanged();
    }
}

WidgetLook Widget::getLook() const {
    // Not bright wins over highlighted: a greyed widget never looks pressed.
    if (!bright_) {
        return WidgetLook::Disabled;
    }
    return highlighted_ ? WidgetLook::Pressed : WidgetLook::Normal;
}

void Widget::setSwallowTouches(bool swallow) {
    // Kept as well as passed on, because a listener bound later takes its setting from here.
    swallow_ = swallow;
    if (listener_) {
        listener_->setSwallowTouches(swallow);
    }
}

// ---- hit tests ----

bool Widget::hitTest(Vec2 worldPoint) const {
    return containsWorldPoint(worldPoint);
}

bool Widget::isVisibleInTree() const {
    for (const Node* n = this; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Widget::isClippingParentContainsPoint(Vec2 worldPoint) const {
    // Starts at the parent: a layout's own clipping does not count for touches on the layout
    // itself.
    for (const Node* n = getParent(); n != nullptr; n = n->getParent()) {
        const auto* layout = dynamic_cast<const Layout*>(n);
        if (layout != nullptr && layout->isClippingEnabled() && !layout->containsWorldPoint(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Widget::canTouchAt(Vec2 worldPoint) const {
    return hitTest(worldPoint) && isVisibleInTree() && isClippingParentContainsPoint(worldPoint);
}

Widget* Widget::getWidgetParent() const {
    return dynamic_cast<Widget*>(getParent());
}

// ---- touch steps ----

bool Widget::onTouchBegan(Touch& touch, TouchEvent&) {
    if (!touchEnabled_ || !enabled_) {
        return false;
    }
    Vec2 p = touch.getLocation();
    if (!canTouchAt(p)) {
        return false;
    }
    RefPtr<Widget> keep(this);
    touchBegan_ = p;
    // Set too, so the move position is meaningful before the first move arrives.
    touchMoved_ = p;
    setHighlighted(true);
    // Ancestors hear of the touch before this widget's own listener does.
    propagateTouchEvent(TouchEventType::Began, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch& touch, TouchEvent&) {
    RefPtr<Widget> keep(this);
    touchMoved_ = touch.getLocation();
    // Leaving the widget drops the highlight and coming back restores it, so the state at the last
    // move decides how the release counts.
    setHighlighted(canTouchAt(touchMoved_));
    propagateTouchEvent(TouchEventType::Moved, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch& touch, TouchEvent&) {
    RefPtr<Widget> keep(this);
    touchEnded_ = touch.getLocation();
    propagateTouchEvent(TouchEventType::Ended, this, touch);
    // Read after the ancestors have had the event, so one that clears the highlight on Ended turns
    // the release into a cancel. The end position itself is not tested again.
    bool inside = highlighted_;
    // Cleared before the listeners run, so they see the widget in its normal look.
    setHighlighted(false);
    if (inside) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch& touch, TouchEvent&) {
    RefPtr<Widget> keep(this);
    touchEnded_ = touch.getLocation();
    setHighlighted(false);
    propagateTouchEvent(TouchEventType::Canceled, this, touch);
    cancelUpEvent();
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) {
    propagateTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch& touch) {
    // Being asked at every level, a widget that does not propagate also stops the events of its
    // descendants. The sender stays the widget that was touched.
    if (!propagate_) {
        return;
    }
    if (Widget* parent = getWidgetParent()) {
        // An ancestor's handling may remove the parent from the tree.
        RefPtr<Widget> keep(parent);
        parent->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::emitTouch(TouchEventType type) {
    if (touchListener_) {
        TouchEventCallback callback = touchListener_;  // the listener may replace itself
        guardedCall([&] { callback(this, type); });
    }
}

void Widget::pushDownEvent() {
    emitTouch(TouchEventType::Began);
}

void Widget::moveEvent() {
    emitTouch(TouchEventType::Moved);
}

void Widget::releaseUpEvent() {
    emitTouch(TouchEventType::Ended);
    // Looked up after the touch listener ran, so a click listener set or cleared there counts for
    // this release.
    if (clickListener_) {
        ClickEventCallback callback = clickListener_;
        guardedCall([&] { callback(this); });
    }
}

void Widget::cancelUpEvent() {
    emitTouch(TouchEventType::Canceled);
}

void Widget::dispatchEvent(int eventType) {
    if (eventListener_) {
        // Takes its own reference, so it does not depend on being called from within a touch step.
        RefPtr<Widget> keep(this);
        WidgetEventCallback callback = eventListener_;
        guardedCall([&] { callback(this, eventType); });
    }
}

// ---- children ----

void Widget::addChild(const RefPtr<Node>& child) {
    addChild(child, child ? child->getLocalZOrder() : 0);
}

void Widget::addChild(const RefPtr<Node>& child, int localZ) {
    // When the host is another widget, its own addChild runs the hook there first, and then the
    // hook runs here as well; removeChild does the same.
    Widget* host = childHost();
    if (host != this) {
        host->addChild(child, localZ);
    } else {
        Node::addChild(child, localZ);
    }
    onContentChildAdded(child.get());
}

void Widget::addChild(const RefPtr<Node>& child, int localZ, int tag) {
    if (child) {
        // Set before the child is added, so the hook already sees it.
        child->setTag(tag);
    }
    addChild(child, localZ);
}

void Widget::addChild(const RefPtr<Node>& child, int localZ, const std::string& name) {
    if (child) {
        child->setName(name);
    }
    addChild(child, localZ);
}

void Widget::removeChild(Node* child, bool cleanup) {
    // Renderers can't be removed this way; removeRenderer is the way to drop one.
    if (child == nullptr || isRenderer(child)) {
        return;
    }
    // Keeps the child alive for the hook after the tree has let go of it.
    RefPtr<Node> keep(child);
    Widget* host = childHost();
    if (host != this) {
        host->removeChild(child, cleanup);
    } else {
        Node::removeChild(child, cleanup);
    }
    onContentChildRemoved(child);
}

void Widget::removeChildByTag(int tag, bool cleanup) {
    // No match gives null, which removeChild ignores.
    removeChild(getChildByTag(tag), cleanup);
}

void Widget::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Widget::removeAllChildren(bool cleanup) {
    // Iterates over the copy getChildren returns, so removing from the tree does not disturb the
    // loop, and each child goes through the hook.
    for (const RefPtr<Node>& child : getChildren()) {
        removeChild(child.get(), cleanup);
    }
}

std::vector<RefPtr<Node>> Widget::getChildren() const {
    const Widget* host = childHostConst();
    if (host != this) {
        return host->getChildren();
    }
    std::vector<RefPtr<Node>> result;
    for (const RefPtr<Node>& child : Node::getChildren()) {
        if (!isRenderer(child.get())) {
            result.push_back(child);
        }
    }
    return result;
}

std::size_t Widget::getChildrenCount() const {
    const Widget* host = childHostConst();
    if (host != this) {
        return host->getChildrenCount();
    }
    // Right only while every entry in renderers_ is a child of this node: 5 nodes with 2 renderers
    // give 3.
    return Node::getChildrenCount() - renderers_.size();
}

Node* Widget::getChildByTag(int tag) const {
    for (const RefPtr<Node>& child : getChildren()) {
        if (child->getTag() == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Widget::getChildByName(const std::string& name) const {
    for (const RefPtr<Node>& child : getChildren()) {
        if (child->getName() == name) {
            return child.get();
        }
    }
    return nullptr;
}

void Widget::addRenderer(const RefPtr<Node>& renderer, int localZ) {
    renderers_.push_back(renderer.get());
    // Node's version is called directly, so the renderer is neither sent to the host nor reported
    // as content.
    Node::addChild(renderer, localZ);
}

void Widget::removeRenderer(Node* renderer) {
    auto it = std::find(renderers_.begin(), renderers_.end(), renderer);
    if (it != renderers_.end()) {
        // Erased first, because the list holds plain pointers and the removal may destroy the
        // renderer.
        renderers_.erase(it);
        Node::removeChild(renderer, true);
    }
}

bool Widget::isRenderer(const Node* node) const {
    return std::find(renderers_.begin(), renderers_.end(), node) != renderers_.end();
}

// ---- misc ----

void Widget::setTimeline(RefPtr<Timeline> timeline) {
    timeline_ = std::move(timeline);
}

void Widget::setContentSize(Size size) {
    // From now on adaptSizeToImage leaves the size alone, until adapting is switched on again.
    adaptToImage_ = false;
    resize(size);
}

void Widget::resize(Size size) {
    // Node's setter, since this class's override would switch adapting off.
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::adaptSizeToImage(const std::string& file) {
    // Either branch ends in onSizeChanged exactly once: resize calls it itself.
    std::optional<Size> size = adaptToImage_ ? imageSize(file) : std::nullopt;
    if (size) {
        resize(*size);
    } else {
        onSizeChanged();
    }
}

void Widget::showImageShare(Sprite& sprite, const SpriteFrame& whole, float share, bool fromRight,
                            Size shown) {
    share = std::clamp(share, 0.0f, 1.0f);
    Rect rect = whole.rect;
    if (rect.size.width <= 0 || rect.size.height <= 0) {
        rect.size = shown;  // size unknown: cut in node units
    }
    if (whole.rotated) {
        // Rotated atlas frames are squeezed rather than cut.
        sprite.setSpriteFrame(whole);
    } else {
        float width = rect.size.width * share;
        // With a rect at x 100 that is 80 wide, a share of 0.25 from the right cuts 20 starting at
        // x 160; from the left it starts at 100.
        sprite.setTextureRect({rect.origin.x + (fromRight ? rect.size.width - width : 0), rect.origin.y,
                               width, rect.size.height});
    }
    // Anchored at the side it is cut from, so that edge stays put as the share changes. The
    // position is left to the caller.
    sprite.setAnchorPoint({fromRight ? 1.0f : 0.0f, 0.5f});
    sprite.setContentSize({shown.width * share, shown.height});
}

void Widget::showImage(Sprite& sprite, const std::string& file) {
    if (file.empty()) {
        sprite.setTexture("");
        return;
    }
    if (SpriteFrameCache::instance().hasSpriteFrame(file)) {
        sprite.setSpriteFrame(file);
    } else {
        sprite.setTexture(file);
    }
}

std::optional<Size> Widget::imageSize(const std::string& file) {
    if (file.empty()) {
        return std::nullopt;
    }
    // Asks the atlas first, like showImage, so the size belongs to the picture that is shown.
    if (auto frame = SpriteFrameCache::instance().getSpriteFrame(file)) {
        return frame->originalSize;
    }
    return TextureRegistry::resolveSize(file);
}

}  // namespace platform::ui

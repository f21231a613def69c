/*
 * Scrolling comes down to moving inner_ inside the view. Jumps, auto-scroll steps and drags end in
 * moveInnerTo(), which sets the position and reports events, while size changes set the position
 * directly and report nothing. Touches come in through the view's own handlers or through
 * interceptTouchEvent(), and both share handlePress(), handleMove() and handleRelease(). At most
 * one auto-scroll is scheduled at a time, known by autoScrollId_: a press, a jump or a new
 * auto-scroll stops it first. A release past an end starts one to spring back.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/ErrorGuard.h"

namespace platform::ui {

namespace {

// Slack for comparing a position with an end, so that float rounding doesn't hide an arrival: with
// the low end at -300, -299.995 counts as there.
constexpr float kEdgeEpsilon = 0.01f;

// Past an end, a drag moves the content half as far, and no further than half the view.
float pull(float current, float delta, float lo, float hi, float limit) {
    float next = current + delta;
    if (next < lo || next > hi) {
        // The whole step is halved, not just the part past the end. With hi 0 and limit 50, a
        // delta of 30 moves 0 to 15; from 45 it gives 60, which is cut to 50. A step back is
        // halved too while it would still end outside.
        next = current + delta * 0.5f;
    }
    return std::clamp(next, lo - limit, hi + limit);
}

}  // namespace

ScrollView::ScrollView() {
    inner_ = Layout::create();
    // With the anchor at the lower left, the position is that corner's offset in the view, which
    // minPosition() relies on.
    inner_->setAnchorPoint({0, 0});
    addRenderer(inner_, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
}

void ScrollView::setDirection(ScrollDirection direction) {
    direction_ = direction;
}

bool ScrollView::scrollsVertically() const {
    return direction_ == ScrollDirection::Vertical || direction_ == ScrollDirection::Both;
}

bool ScrollView::scrollsHorizontally() const {
    return direction_ == ScrollDirection::Horizontal || direction_ == ScrollDirection::Both;
}

// A view 200 high with content 500 high gives -300. The min() with 0 keeps the low end from rising
// above the high one when the content is smaller than the view, as std::clamp() needs in
// clampPosition().
Vec2 ScrollView::minPosition() const {
    Size view = getContentSize();
    Size inner = inner_->getContentSize();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampPosition(Vec2 position) const {
    Vec2 lo = minPosition();
    return {std::clamp(position.x, lo.x, 0.0f), std::clamp(position.y, lo.y, 0.0f)};
}

void ScrollView::setInnerContainerSize(Size size) {
    Size view = getContentSize();
    Size old = inner_->getContentSize();
    Size next{std::max(size.width, view.width), std::max(size.height, view.height)};
    Vec2 position = inner_->getPosition();
    // y places the bottom edge, so growing content must move down to hold its top edge: from 500
    // to 800 high, a position of -300 becomes -600.
    position.y += old.height - next.height;
    // The size goes in before the clamp, because clampPosition() works out the ends from the inner
    // size.
    inner_->setContentSize(next);
    inner_->setPosition(clampPosition(position));
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    Size view = getContentSize();
    Size inner = inner_->getContentSize();
    Size next{std::max(inner.width, view.width), std::max(inner.height, view.height)};
    // The content keeps its distance from the view's top edge.
    Vec2 position = inner_->getPosition();
    // getContentSize() already gives the new view size here, so the old height comes from
    // viewSize_, which may be updated only after this line. A view growing from 200 to 260 over
    // content 500 high moves -300 to -240, still showing the top.
    position.y += (view.height - viewSize_.height) + (inner.height - next.height);
    viewSize_ = view;
    inner_->setContentSize(next);
    inner_->setPosition(clampPosition(position));
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
    // A running auto-scroll would overwrite the new position on its next step.
    stopAutoScroll();
    moveInnerTo(clampPosition(position));
}

void ScrollView::moveInnerTo(Vec2 position) {
    Vec2 old = inner_->getPosition();
    // Without movement there are no events, not even Scrolling.
    if (position == old) {
        return;
    }
    // Listeners run below and may drop the last outside reference to this view, which later lines
    // still use.
    RefPtr<ScrollView> keep(this);
    inner_->setPosition(position);
    emitScrollEvent(ScrollViewEventType::Scrolling);
    Vec2 lo = minPosition();
    // An end is reported on arrival only: the move must start short of it and finish at or past
    // it. Dragging further out, or springing back to the end from beyond, doesn't report it again.
    auto reached = [](float was, float now, auto atEnd) { return atEnd(now) && !atEnd(was); };
    auto atTop = [&](float y) { return y <= lo.y + kEdgeEpsilon; };
    auto atBottom = [&](float y) { return y >= -kEdgeEpsilon; };
    auto atLeft = [&](float x) { return x >= -kEdgeEpsilon; };
    auto atRight = [&](float x) { return x <= lo.x + kEdgeEpsilon; };
    if (scrollsVertically()) {
        if (reached(old.y, position.y, atTop)) {
            emitScrollEvent(ScrollViewEventType::ScrollToTop);
        }
        if (reached(old.y, position.y, atBottom)) {
            emitScrollEvent(ScrollViewEventType::ScrollToBottom);
        }
    }
    if (scrollsHorizontally()) {
        if (reached(old.x, position.x, atLeft)) {
            emitScrollEvent(ScrollViewEventType::ScrollToLeft);
        }
        if (reached(old.x, position.x, atRight)) {
            emitScrollEvent(ScrollViewEventType::ScrollToRight);
        }
    }
}

void ScrollView::emitScrollEvent(ScrollViewEventType type) {
    if (scrollListener_) {
        // The listener is called through a copy, so it can replace scrollListener_ while it runs.
        WidgetEventCallback callback = scrollListener_;
        guardedCall([&] { callback(this, static_cast<int>(type)); });
    }
    // Views of another kind report scroll events to scrollListener_ alone.
    if (getKind() == WidgetKind::ScrollView) {
        dispatchEvent(static_cast<int>(type));
    }
}

// ---- jumps and auto-scrolls ----

Vec2 ScrollView::percentPosition(Vec2 percent) const {
    Vec2 lo = minPosition();
    float px = std::clamp(percent.x, 0.0f, 100.0f) / 100.0f;
    float py = std::clamp(percent.y, 0.0f, 100.0f) / 100.0f;
    // Percent counts down from the top while y rises towards the bottom end, hence 1 - py. With a
    // low end of -300, 25 % gives -225 and 100 % gives 0.
    return {lo.x * px, lo.y * (1 - py)};
}

// Jumps and timed scrolls work whatever direction_ is; it limits drags and the reporting of ends.
void ScrollView::jumpToTop() {
    setInnerContainerPosition({getInnerContainerPosition().x, minPosition().y});
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition({getInnerContainerPosition().x, 0});
}

void ScrollView::jumpToLeft() {
    setInnerContainerPosition({0, getInnerContainerPosition().y});
}

void ScrollView::jumpToRight() {
    setInnerContainerPosition({minPosition().x, getInnerContainerPosition().y});
}

void ScrollView::jumpToPercentVertical(float percent) {
    setInnerContainerPosition({getInnerContainerPosition().x, percentPosition({0, percent}).y});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    setInnerContainerPosition({percentPosition({percent, 0}).x, getInnerContainerPosition().y});
}

void ScrollView::jumpToPercentBothDirection(Vec2 percent) {
    setInnerContainerPosition(percentPosition(percent));
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    startAutoScroll({getInnerContainerPosition().x, minPosition().y}, time, attenuated);
}

void ScrollView::scrollToBottom(float time, bool attenuated) {
    startAutoScroll({getInnerContainerPosition().x, 0}, time, attenuated);
}

void ScrollView::scrollToLeft(float time, bool attenuated) {
    startAutoScroll({0, getInnerContainerPosition().y}, time, attenuated);
}

void ScrollView::scrollToRight(float time, bool attenuated) {
    startAutoScroll({minPosition().x, getInnerContainerPosition().y}, time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    startAutoScroll({getInnerContainerPosition().x, percentPosition({0, percent}).y}, time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    startAutoScroll({percentPosition({percent, 0}).x, getInnerContainerPosition().y}, time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(Vec2 percent, float time, bool attenuated) {
    startAutoScroll(percentPosition(percent), time, attenuated);
}

// The reverse of percentPosition(): -225 with a low end of -300 gives 25. During a bounce the
// result can leave 0 to 100: a position of 30 gives 110.
float ScrollView::getScrolledPercentVertical() const {
    float lo = minPosition().y;
    return lo < 0 ? (1 - getInnerContainerPosition().y / lo) * 100 : 0;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float lo = minPosition().x;
    return lo < 0 ? getInnerContainerPosition().x / lo * 100 : 0;
}

void ScrollView::startAutoScroll(Vec2 destination, float time, bool attenuated) {
    stopAutoScroll();
    // Moving at once also keeps a zero time out of the division in stepAutoScroll().
    if (time <= 0) {
        moveInnerTo(destination);
        onAutoScrollEnded();
        return;
    }
    autoStart_ = getInnerContainerPosition();
    autoEnd_ = destination;
    autoTime_ = time;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
    autoScrollId_ = schedule([this](float dt) { stepAutoScroll(dt); });
}

void ScrollView::stepAutoScroll(float dt) {
    autoElapsed_ += dt;
    // The small addition lets a sum of frame times that rounding left just short of autoTime_
    // count as the end, instead of costing one more frame.
    float t = static_cast<float>(std::min(1.0, autoElapsed_ / autoTime_ + 1e-6));
    if (t >= 1) {
        t = 1;
    }
    // Attenuated moves follow a cubic curve: at half the time, 1 - 0.125 puts the content 87.5 %
    // of the way.
    float eased = autoAttenuated_ ? 1 - std::pow(1 - t, 3.0f) : t;
    // The last step takes autoEnd_ itself, so the content lands on the end without rounding from
    // the interpolation.
    Vec2 position = t >= 1 ? autoEnd_ : Vec2::lerp(autoStart_, autoEnd_, eased);
    RefPtr<ScrollView> keep(this);
    // Stopped before the move, so that listeners find isAutoScrolling() false and an auto-scroll
    // they start isn't cancelled by the end of this one.
    if (t >= 1) {
        stopAutoScroll();
    }
    moveInnerTo(position);
    if (t >= 1) {
        onAutoScrollEnded();
    }
}

void ScrollView::stopAutoScroll() {
    if (autoScrollId_ != 0) {
        unschedule(autoScrollId_);
        autoScrollId_ = 0;
    }
}

void ScrollView::cleanup() {
    stopAutoScroll();
    // Once these are cleared, a later Moved or Ended of an intercepted touch does nothing until a
    // new Began.
    intercepting_ = false;
    dragging_ = false;
    Layout::cleanup();
}

// ---- dragging ----

void ScrollView::handlePress() {
    // This can halt a spring-back while the content is past an end; handleRelease() then finds it
    // out of range and starts the spring again.
    stopAutoScroll();
}

void ScrollView::handleMove(Vec2 delta) {
    Vec2 position = getInnerContainerPosition();
    Vec2 lo = minPosition();
    Size view = getContentSize();
    Vec2 next = position;
    // Content that fits the view along a direction has nothing to scroll there: a drag leaves it in
    // place, bounce or not.
    if (scrollsHorizontally() && lo.x < 0) {
        next.x = bounce_ ? pull(position.x, delta.x, lo.x, 0, view.width / 2)
                         : std::clamp(position.x + delta.x, lo.x, 0.0f);
    }
    if (scrollsVertically() && lo.y < 0) {
        next.y = bounce_ ? pull(position.y, delta.y, lo.y, 0, view.height / 2)
                         : std::clamp(position.y + delta.y, lo.y, 0.0f);
    }
    moveInnerTo(next);
}

void ScrollView::handleRelease() {
    Vec2 position = getInnerContainerPosition();
    Vec2 target = clampPosition(position);
    // Content within its ends needs no spring and reports no bounce.
    if (target == position) {
        return;
    }
    RefPtr<ScrollView> keep(this);
    // Past the top means lower than the low end: with that end at -300, a release at -340 reports
    // BounceTop and springs back by 40. One release can report a bounce on both axes.
    if (position.y < target.y) {
        emitScrollEvent(ScrollViewEventType::BounceTop);
    } else if (position.y > target.y) {
        emitScrollEvent(ScrollViewEventType::BounceBottom);
    }
    if (position.x > target.x) {
        emitScrollEvent(ScrollViewEventType::BounceLeft);
    } else if (position.x < target.x) {
        emitScrollEvent(ScrollViewEventType::BounceRight);
    }
    startAutoScroll(target, kBounceTime, true);
}

bool ScrollView::onTouchBegan(Touch& touch, TouchEvent& event) {
    // A touch the base class turns down must not stop a running auto-scroll.
    if (!Layout::onTouchBegan(touch, event)) {
        return false;
    }
    handlePress();
    return true;
}

void ScrollView::onTouchMoved(Touch& touch, TouchEvent& event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchMoved(touch, event);
    handleMove(touch.getDelta());
}

void ScrollView::onTouchEnded(Touch& touch, TouchEvent& event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchEnded(touch, event);
    handleRelease();
}

void ScrollView::onTouchCancelled(Touch& touch, TouchEvent& event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchCancelled(touch, event);
    handleRelease();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) {
    if (!isTouchEnabled() || !isEnabled()) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
        case TouchEventType::Began:
            intercepting_ = true;
            dragging_ = false;
            handlePress();
            break;
        case TouchEventType::Moved: {
            if (!intercepting_) {
                break;
            }
            // Measured from the start of the touch, so that slow drags add up, and only along
            // directions that scroll. With vertical scrolling, a move of (25, 4) leaves the touch
            // to the widget, while (3, 12) starts a drag.
            Vec2 moved = touch.getLocation() - touch.getStartLocation();
            float along = std::max(scrollsHorizontally() ? std::fabs(moved.x) : 0.0f,
                                   scrollsVertically() ? std::fabs(moved.y) : 0.0f);
            if (!dragging_ && along > kDragThreshold) {
                dragging_ = true;
            }
            if (dragging_) {
                // The widget loses its highlight once the view scrolls with its touch. Only the
                // latest delta is applied, so the distance covered before the threshold isn't made
                // up.
                sender->setHighlighted(false);
                handleMove(touch.getDelta());
            }
            break;
        }
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            if (intercepting_) {
                // The flags are cleared first because handleRelease() can run listeners. It is
                // called even without a drag, since the press may have stopped a spring-back.
                intercepting_ = false;
                dragging_ = false;
                handleRelease();
            }
            break;
    }
}

}  // namespace platform::ui

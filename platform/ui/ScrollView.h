#pragma once
// A clipping panel whose children live in an inner container that the player drags. The container is
// at least as large as the view; its position runs from (view - inner) (the right or top end shown)
// to 0 (the left or bottom end shown). Drags are clamped to those ends, or pulled past them at half
// speed and sprung back on release when bouncing is on. Moves report scroll-view events.
#include "platform/ui/Layout.h"

namespace platform::ui {

enum class ScrollDirection { None, Vertical, Horizontal, Both };

class ScrollView : public Layout {
  public:
    // Seconds a bounce takes to spring back.
    static constexpr float kBounceTime = 0.3f;
    // A drag that began on a widget inside becomes a scroll once it has moved this far (scene units).
    static constexpr float kDragThreshold = 10.0f;

    static RefPtr<ScrollView> create() { return makeRef<ScrollView>(); }
    ScrollView();

    WidgetKind getKind() const override { return WidgetKind::ScrollView; }

    virtual void setDirection(ScrollDirection direction);
    ScrollDirection getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }

    Layout* getInnerContainer() const { return inner_.get(); }
    // Each side is at least the view's; the top edge of the content stays where it was.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const { return inner_->getContentSize(); }
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }
    // Moves the content (clamped to the ends) and reports it like a scroll.
    void setInnerContainerPosition(Vec2 position);

    // Immediate moves to an end or a share of the way: 0 % is the top (vertical) or the left
    // (horizontal), 100 % the bottom or the right.
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(Vec2 percent);
    // The same, moving over `time` seconds of frame time; attenuated moves slow down towards the end.
    void scrollToTop(float time, bool attenuated = true);
    void scrollToBottom(float time, bool attenuated = true);
    void scrollToLeft(float time, bool attenuated = true);
    void scrollToRight(float time, bool attenuated = true);
    void scrollToPercentVertical(float percent, float time, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated = true);
    void scrollToPercentBothDirection(Vec2 percent, float time, bool attenuated = true);
    bool isAutoScrolling() const { return autoScrollId_ != 0; }
    void stopAutoScroll();
    // Where the content stands, as the percents above (0 when there is nothing to scroll).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    // Scroll-view events whatever the kind (list and page views report their own family through
    // addEventListener, and scroll events here).
    void addScrollViewEventListener(WidgetEventCallback callback) { scrollListener_ = std::move(callback); }

    void cleanup() override;

  protected:
    bool onTouchBegan(Touch& touch, TouchEvent& event) override;
    void onTouchMoved(Touch& touch, TouchEvent& event) override;
    void onTouchEnded(Touch& touch, TouchEvent& event) override;
    void onTouchCancelled(Touch& touch, TouchEvent& event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) override;
    void onSizeChanged() override;
    Widget* childHost() override { return inner_.get(); }

    // Drag steps, from the view's own touch or one taken over from a widget inside.
    virtual void handlePress();
    virtual void handleMove(Vec2 delta);
    virtual void handleRelease();
    // Moves the content to `destination` over `time` (at once when time <= 0).
    void startAutoScroll(Vec2 destination, float time, bool attenuated);
    // The content arrived where an auto-scroll was taking it.
    virtual void onAutoScrollEnded() {}
    virtual void emitScrollEvent(ScrollViewEventType type);

    // The lowest container position on each axis (the highest is 0).
    Vec2 minPosition() const;
    Vec2 clampPosition(Vec2 position) const;
    bool scrollsVertically() const;
    bool scrollsHorizontally() const;
    // Puts the container there and reports Scrolling and the ends it reached.
    void moveInnerTo(Vec2 position);

  private:
    void stepAutoScroll(float dt);
    Vec2 percentPosition(Vec2 percent) const;

    RefPtr<Layout> inner_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool bounce_ = false;
    Size viewSize_;
    WidgetEventCallback scrollListener_;

    // Taking over a touch that began on a widget inside.
    bool intercepting_ = false;
    bool dragging_ = false;

    ScheduleId autoScrollId_ = 0;
    Vec2 autoStart_, autoEnd_;
    float autoTime_ = 0;
    double autoElapsed_ = 0;
    bool autoAttenuated_ = false;
};

}  // namespace platform::ui

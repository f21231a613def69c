#pragma once
// The endless tutorial's overlay: a shaded layer over the whole screen with a text box and one clickable
// rectangle. It takes every touch and the back key, so nothing beneath it is reached, and reports by
// calling the operations that its names name on the guide object that made it. It never closes itself:
// the operation it calls, or its creator, closes it with stop().
#include <string>
#include <utility>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Geometry.h"

class EndlessGuideUI;

// The clickable rectangle: its centre (world coordinates) and its size.
struct EndlessGuideRange {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// The operations an overlay calls; an empty name calls nothing.
struct EndlessGuideNames {
    std::string btn;    // a click released on the rectangle
    std::string start;  // a touch beginning on the overlay outside the rectangle
    std::string ended;  // a touch ending on the overlay outside the rectangle

    static EndlessGuideNames onButton(std::string name) { return {std::move(name), {}, {}}; }
    static EndlessGuideNames onEnded(std::string name) { return {{}, {}, std::move(name)}; }
};

// What an overlay reports to. callGuideOperation runs the operation named `name` with the overlay and a
// world point (the rectangle's centre for `btn`, the touch point for `start` and `ended`); it may close
// the overlay. False when the object has no operation of that name.
class EndlessGuideTarget {
  public:
    virtual ~EndlessGuideTarget() = default;
    virtual bool callGuideOperation(const std::string& name, EndlessGuideUI& overlay, platform::Vec2 at) = 0;
};

class EndlessGuideUI : public uiBase {
  public:
    // The overlay for `guide` (which must outlive it), with the rectangle's size from `range`, the
    // operation names, the text (empty: no text box) and the rectangle disabled when `disableButton`.
    // The caller adds it to a parent and places the rectangle.
    static NodePtr<EndlessGuideUI> create(EndlessGuideTarget* guide, EndlessGuideRange range,
                                          EndlessGuideNames names, std::string text, bool disableButton);

    // New rectangle and names; the rectangle takes the new size and keeps its place.
    void resetEvent(EndlessGuideRange range, EndlessGuideNames names);
    // Touches are still taken while disabled, but no operation is called.
    void enableTouch() { touchDisabled_ = false; }
    void disableTouch() { touchDisabled_ = true; }
    bool touchDisabled() const { return touchDisabled_; }
    // Shows or hides the whole overlay.
    void visibleGuideUI(bool show);

    const EndlessGuideRange& range() const { return range_; }
    const EndlessGuideNames& names() const { return names_; }
    platform::ui::Widget* rectangle() const;
    platform::ui::Widget* textBox() const;

    void onEnter() override;

  private:
    void build();
    void call(const std::string& name, platform::Vec2 at);

    EndlessGuideTarget* guide_ = nullptr;
    EndlessGuideRange range_;
    EndlessGuideNames names_;
    std::string text_;
    bool disableButton_ = false;
    bool touchDisabled_ = false;
    bool built_ = false;
};

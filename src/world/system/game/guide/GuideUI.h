#pragma once
// The tutorial's blocking overlay: a shaded layer over the whole visible screen that takes every touch and
// the back key, with one touch square. A touch that begins strictly inside the square arms it and is
// announced under the `start` event name (with the square's centre); its release, wherever it lands, is
// announced under the `ended` name (with the release point) and closes the overlay. A square of size 0
// never arms: the overlay is then a plain input blocker that its creator closes. The step that creates it
// adds its own animations (a tapping finger, a flying prop) to the inner panel.
#include <cstdint>
#include <string>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Geometry.h"

class GuideUI : public uiBase {
  public:
    // The touch square: centre in world coordinates and side.
    struct Range {
        float x = 0;
        float y = 0;
        float size = 0;
    };
    // The event-center names of the two announcements; an empty name announces nothing.
    struct EventNames {
        std::string start;
        std::string ended;
    };

    static NodePtr<GuideUI> create(Range range, EventNames names);

    // Whether a touch beginning at the world point arms the square: strictly inside on all four sides.
    bool contains(platform::Vec2 worldPoint) const;
    bool armed() const { return armed_; }
    const Range& range() const { return range_; }
    // The shade's opacity (0 removes it); the layout gives the default.
    void setShadeOpacity(std::uint8_t opacity);
    // The panel the creator adds its animation holders to.
    platform::ui::Widget* innerPanel() const;
    // The root widget that takes the touches.
    platform::ui::Widget* shade() const;

    // The root is spread over the visible screen, the touch and back-key handling installed.
    void onEnter() override;

  private:
    void touchBegan(platform::Vec2 at);
    void touchEnded(platform::Vec2 at);
    void announce(const std::string& name, platform::Vec2 at) const;

    Range range_;
    float left_ = 0;
    float right_ = 0;
    float bottom_ = 0;
    float top_ = 0;
    EventNames names_;
    bool armed_ = false;
    bool installed_ = false;
};

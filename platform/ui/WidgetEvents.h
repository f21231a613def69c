#pragma once
// The event kinds widgets deliver, one family per widget kind. Listeners of a kind's family get the
// event as an int (the enum's value), so one callback type serves every family; the values below are
// fixed and documented in docs/layout-format.md.
#include <functional>

namespace platform {
class Ref;
}  // namespace platform

namespace platform::ui {

class Widget;

// Touch family: every widget. A release outside the widget (or a drag taken over by a scroll view)
// ends in Canceled instead of Ended.
enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };

// Check boxes: a click toggles the box and reports its new state.
enum class CheckBoxEventType { Selected = 0, Unselected = 1 };

// Sliders: a touch or drag that changes the percent.
enum class SliderEventType { PercentChanged = 0 };

// Scroll views: the content reached an end, moved, or springs back from beyond an end.
enum class ScrollViewEventType {
    ScrollToTop = 0,
    ScrollToBottom = 1,
    ScrollToLeft = 2,
    ScrollToRight = 3,
    Scrolling = 4,
    BounceTop = 5,
    BounceBottom = 6,
    BounceLeft = 7,
    BounceRight = 8,
};

// Page views: a drag released onto another page.
enum class PageViewEventType { Turning = 0 };

// List views: a touch began on an item, and that touch ended.
enum class ListViewEventType { OnSelectedItemStart = 0, OnSelectedItemEnd = 1 };

// Text fields: the input method (keyboard) opened or closed on the field, text typed or deleted.
enum class TextFieldEventType { AttachWithIme = 0, DetachWithIme = 1, InsertText = 2, DeleteBackward = 3 };

using TouchEventCallback = std::function<void(Widget* sender, TouchEventType type)>;
using ClickEventCallback = std::function<void(Widget* sender)>;
// The kind's own family; `eventType` is the value of that family's enum.
using WidgetEventCallback = std::function<void(Ref* sender, int eventType)>;

}  // namespace platform::ui

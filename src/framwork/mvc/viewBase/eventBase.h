#pragma once
// The small event objects that screens hand to uiBase::regEvent. Each carries one handler and the one
// widget event kind it reacts to; the screen offers every event of a widget to all objects registered on
// it, so handlers of different kinds (selected and unselected on one check box) share the widget's
// single engine callback.
#include <functional>

#include "platform/base/Value.h"
#include "platform/ui/WidgetEvents.h"

// The event families; each widget kind delivers one of them (see uiBase's widget table).
enum class WidgetEventFamily { Touch, CheckBox, ScrollView, PageView, Slider, TextField, ListView };

// One widget event kind: the family and the value of that family's engine enum. Kinds of different
// families never compare equal, so an event object registered on a widget of another family stays
// silent.
struct WidgetEventKind {
    WidgetEventFamily family = WidgetEventFamily::Touch;
    int type = 0;

    friend constexpr bool operator==(const WidgetEventKind&, const WidgetEventKind&) = default;

    static constexpr WidgetEventKind of(platform::ui::TouchEventType t) {
        return {WidgetEventFamily::Touch, static_cast<int>(t)};
    }
    static constexpr WidgetEventKind of(platform::ui::CheckBoxEventType t) {
        return {WidgetEventFamily::CheckBox, static_cast<int>(t)};
    }
    static constexpr WidgetEventKind of(platform::ui::ScrollViewEventType t) {
        return {WidgetEventFamily::ScrollView, static_cast<int>(t)};
    }
    static constexpr WidgetEventKind of(platform::ui::PageViewEventType t) {
        return {WidgetEventFamily::PageView, static_cast<int>(t)};
    }
    static constexpr WidgetEventKind of(platform::ui::SliderEventType t) {
        return {WidgetEventFamily::Slider, static_cast<int>(t)};
    }
    static constexpr WidgetEventKind of(platform::ui::TextFieldEventType t) {
        return {WidgetEventFamily::TextField, static_cast<int>(t)};
    }
    static constexpr WidgetEventKind of(platform::ui::ListViewEventType t) {
        return {WidgetEventFamily::ListView, static_cast<int>(t)};
    }
};

// The common base of the 22 event classes (ccClick, ccSelect, ...). An object keeps no state between
// events, so one object may serve several widgets.
class eventBase {
  public:
    // The handler: (widget, kind), or (obj, widget, kind) when made with a first argument.
    using Callback = std::function<void(platform::ui::Widget* widget, WidgetEventKind kind)>;
    using ObjCallback =
        std::function<void(const platform::Value& obj, platform::ui::Widget* widget, WidgetEventKind kind)>;

    virtual ~eventBase() = default;

    // Called by the screen's widget callback for every event of the widget: runs the handler
    // synchronously when `kind` is this object's kind, and ignores every other kind.
    void onEvent(platform::ui::Widget* widget, WidgetEventKind kind) const;
    WidgetEventKind getEventType() const { return _eventType; }

  protected:
    // A missing handler stops on "call back function can't be nil".
    eventBase(WidgetEventKind type, Callback handler);
    // `obj` goes first to the handler unless it is nil or false, which count as absent (the handler
    // then gets nil in its place); 0 and the empty text are passed as given.
    eventBase(WidgetEventKind type, ObjCallback handler, platform::Value obj);

    Callback callback;
    ObjCallback objCallback;
    platform::Value obj;
    WidgetEventKind _eventType;
};

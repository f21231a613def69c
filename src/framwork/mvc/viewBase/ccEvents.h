#pragma once
// The 22 widget event classes, one per widget event kind a screen may listen for, and their short
// names (fwEvent::click is ccClick). ccClick and ccEnded react to the same kind, and so do ccDown and
// ccBegin; both classes of each pair exist because screens use both names.
#include <memory>
#include <string_view>
#include <utility>

#include "framwork/mvc/viewBase/eventBase.h"

// X(short key, class, kind)
#define FW_WIDGET_EVENT_CLASSES(X)                                                                           \
    X(click, ccClick, WidgetEventKind::of(platform::ui::TouchEventType::Ended))                              \
    X(down, ccDown, WidgetEventKind::of(platform::ui::TouchEventType::Began))                                \
    X(begin, ccBegin, WidgetEventKind::of(platform::ui::TouchEventType::Began))                              \
    X(moved, ccMoved, WidgetEventKind::of(platform::ui::TouchEventType::Moved))                              \
    X(ended, ccEnded, WidgetEventKind::of(platform::ui::TouchEventType::Ended))                              \
    X(select, ccSelect, WidgetEventKind::of(platform::ui::CheckBoxEventType::Selected))                      \
    X(unselect, ccUnselect, WidgetEventKind::of(platform::ui::CheckBoxEventType::Unselected))                \
    X(scrollToTop, ccScrollToTop, WidgetEventKind::of(platform::ui::ScrollViewEventType::ScrollToTop))       \
    X(scrollToBottom, ccScrollToBottom,                                                                      \
      WidgetEventKind::of(platform::ui::ScrollViewEventType::ScrollToBottom))                                \
    X(scrollToLeft, ccScrollToLeft, WidgetEventKind::of(platform::ui::ScrollViewEventType::ScrollToLeft))    \
    X(scrollToRight, ccScrollToRight, WidgetEventKind::of(platform::ui::ScrollViewEventType::ScrollToRight)) \
    X(scrolling, ccScrolling, WidgetEventKind::of(platform::ui::ScrollViewEventType::Scrolling))             \
    X(scrollBounceTop, ccScrollBounceTop, WidgetEventKind::of(platform::ui::ScrollViewEventType::BounceTop)) \
    X(scrollBounceBottom, ccScrollBounceBottom,                                                              \
      WidgetEventKind::of(platform::ui::ScrollViewEventType::BounceBottom))                                  \
    X(scrollBounceLeft, ccScrollBounceLeft,                                                                  \
      WidgetEventKind::of(platform::ui::ScrollViewEventType::BounceLeft))                                    \
    X(scrollBounceRight, ccScrollBounceRight,                                                                \
      WidgetEventKind::of(platform::ui::ScrollViewEventType::BounceRight))                                   \
    X(pageTurning, ccPageTurning, WidgetEventKind::of(platform::ui::PageViewEventType::Turning))             \
    X(sliderChanged, ccSliderChanged, WidgetEventKind::of(platform::ui::SliderEventType::PercentChanged))    \
    X(textFieldAttach, ccTextFieldAttachWithIME,                                                             \
      WidgetEventKind::of(platform::ui::TextFieldEventType::AttachWithIme))                                  \
    X(textFieldDetach, ccTextFieldDetachWithIME,                                                             \
      WidgetEventKind::of(platform::ui::TextFieldEventType::DetachWithIme))                                  \
    X(textFieldInsert, ccTextFieldInsertText,                                                                \
      WidgetEventKind::of(platform::ui::TextFieldEventType::InsertText))                                     \
    X(textFieldDelete, ccTextFieldDeleteBackWard,                                                            \
      WidgetEventKind::of(platform::ui::TextFieldEventType::DeleteBackward))

// Each class: an event object reacting to its one kind. Made with a handler, optionally with a first
// argument for it; a missing handler stops on "call back function can't be nil".
#define FW_DEFINE_WIDGET_EVENT_CLASS(key, cls, kind)                                     \
    class cls final : public eventBase {                                                 \
      public:                                                                            \
        static constexpr WidgetEventKind kKind = kind;                                   \
        explicit cls(Callback handler) : eventBase(kKind, std::move(handler)) {}         \
        cls(ObjCallback handler, platform::Value firstArgument)                          \
            : eventBase(kKind, std::move(handler), std::move(firstArgument)) {}          \
        static std::shared_ptr<cls> create(Callback handler) {                           \
            return std::make_shared<cls>(std::move(handler));                            \
        }                                                                                \
        static std::shared_ptr<cls> create(ObjCallback handler, platform::Value first) { \
            return std::make_shared<cls>(std::move(handler), std::move(first));          \
        }                                                                                \
    };
FW_WIDGET_EVENT_CLASSES(FW_DEFINE_WIDGET_EVENT_CLASS)
#undef FW_DEFINE_WIDGET_EVENT_CLASS

// The classes under their short keys, as the framework registry lists them.
namespace fwEvent {
#define FW_WIDGET_EVENT_ALIAS(key, cls, kind) using key = ::cls;
FW_WIDGET_EVENT_CLASSES(FW_WIDGET_EVENT_ALIAS)
#undef FW_WIDGET_EVENT_ALIAS

// A new object of the class under `key` with the handler; null for a key that names no class.
std::shared_ptr<eventBase> create(std::string_view key, eventBase::Callback handler);
}  // namespace fwEvent

// The widget event classes: each reacts to exactly the one event kind it is named for, the short keys
// name the same classes, a handler is required, and the optional first argument follows script truth.
#include "framwork/mvc/viewBase/ccEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/Widget.h"

namespace {

using platform::Value;
using platform::ui::CheckBoxEventType;
using platform::ui::PageViewEventType;
using platform::ui::ScrollViewEventType;
using platform::ui::SliderEventType;
using platform::ui::TextFieldEventType;
using platform::ui::TouchEventType;
using platform::ui::Widget;
using ::testing::ElementsAre;

// These are checked when the test is compiled, so a short key that names a different class breaks
// the build.
static_assert(std::is_same_v<fwEvent::click, ccClick>);
static_assert(std::is_same_v<fwEvent::textFieldDelete, ccTextFieldDeleteBackWard>);
// Both classes react to the Ended touch, so behaviour alone would not show it if one were merely
// another name for the other.
static_assert(!std::is_same_v<ccClick, ccEnded>, "both classes of a pair exist");

// Every kind any family delivers.
std::vector<WidgetEventKind> allKinds() {
    // The list comes to 23 kinds: 8 from the first loop, 4 from the second, 9 from the third and 2
    // single ones. An enumerator added to a family has to be added here too, or no class is tested
    // against it.
    std::vector<WidgetEventKind> kinds;
    // Two families share each number on purpose. A class that compared only the number and not the
    // family would react more than once.
    for (int t = 0; t <= 3; ++t) {
        kinds.push_back(WidgetEventKind::of(static_cast<TouchEventType>(t)));
        kinds.push_back(WidgetEventKind::of(static_cast<TextFieldEventType>(t)));
    }
    for (int t = 0; t <= 1; ++t) {
        kinds.push_back(WidgetEventKind::of(static_cast<CheckBoxEventType>(t)));
        // No key in the table below stands for a list-view kind, so these must leave every object
        // silent.
        kinds.push_back(WidgetEventKind::of(static_cast<platform::ui::ListViewEventType>(t)));
    }
    for (int t = 0; t <= 8; ++t) {
        kinds.push_back(WidgetEventKind::of(static_cast<ScrollViewEventType>(t)));
    }
    kinds.push_back(WidgetEventKind::of(PageViewEventType::Turning));
    kinds.push_back(WidgetEventKind::of(SliderEventType::PercentChanged));
    return kinds;
}

}  // namespace

TEST(ccEventsTest, EachShortKeyMakesTheClassOfItsOneKind) {
    struct Case {
        const char* key;
        WidgetEventKind kind;
    };
    // Two pairs of keys share a kind: "click" and "ended" take Ended, "down" and "begin" take
    // Began.
    const Case cases[] = {
        {"click", WidgetEventKind::of(TouchEventType::Ended)},
        {"down", WidgetEventKind::of(TouchEventType::Began)},
        {"begin", WidgetEventKind::of(TouchEventType::Began)},
        {"moved", WidgetEventKind::of(TouchEventType::Moved)},
        {"ended", WidgetEventKind::of(TouchEventType::Ended)},
        {"select", WidgetEventKind::of(CheckBoxEventType::Selected)},
        {"unselect", WidgetEventKind::of(CheckBoxEventType::Unselected)},
        {"scrollToTop", WidgetEventKind::of(ScrollViewEventType::ScrollToTop)},
        {"scrollToBottom", WidgetEventKind::of(ScrollViewEventType::ScrollToBottom)},
        {"scrollToLeft", WidgetEventKind::of(ScrollViewEventType::ScrollToLeft)},
        {"scrollToRight", WidgetEventKind::of(ScrollViewEventType::ScrollToRight)},
        {"scrolling", WidgetEventKind::of(ScrollViewEventType::Scrolling)},
        {"scrollBounceTop", WidgetEventKind::of(ScrollViewEventType::BounceTop)},
        {"scrollBounceBottom", WidgetEventKind::of(ScrollViewEventType::BounceBottom)},
        {"scrollBounceLeft", WidgetEventKind::of(ScrollViewEventType::BounceLeft)},
        {"scrollBounceRight", WidgetEventKind::of(ScrollViewEventType::BounceRight)},
        {"pageTurning", WidgetEventKind::of(PageViewEventType::Turning)},
        {"sliderChanged", WidgetEventKind::of(SliderEventType::PercentChanged)},
        {"textFieldAttach", WidgetEventKind::of(TextFieldEventType::AttachWithIme)},
        {"textFieldDetach", WidgetEventKind::of(TextFieldEventType::DetachWithIme)},
        {"textFieldInsert", WidgetEventKind::of(TextFieldEventType::InsertText)},
        {"textFieldDelete", WidgetEventKind::of(TextFieldEventType::DeleteBackward)},
    };
    for (const Case& c : cases) {
        int calls = 0;
        std::shared_ptr<eventBase> object =
            fwEvent::create(c.key, [&](Widget*, WidgetEventKind) { ++calls; });
        // An unknown key gives null, so a row with a wrong key must end the test here, before the
        // object is used.
        ASSERT_NE(object, nullptr) << c.key;
        EXPECT_EQ(object->getEventType(), c.kind) << c.key;
        // Each object is offered the whole list. A count of 0 would mean it misses its own kind,
        // and more than 1 that it also takes a foreign one.
        for (const WidgetEventKind& kind : allKinds()) {
            // Events are passed on without a widget, so the handlers in this test must not use
            // theirs.
            object->onEvent(nullptr, kind);
        }
        EXPECT_EQ(calls, 1) << c.key << " reacts to exactly one kind";
    }
    // A key that names no class gives null and does not stop the game, so the caller has to check
    // the result.
    EXPECT_EQ(fwEvent::create("tap", [](Widget*, WidgetEventKind) {}), nullptr);
}

TEST(ccEventsTest, TheFirstArgumentFollowsScriptTruth) {
    struct Case {
        const char* what;
        Value obj;
        Value received;
    };
    // Only false and nil count as absent and arrive as nil. Zero and empty text are real values
    // and must reach the handler unchanged, which a plain C++ truth test on 0 would get wrong.
    const Case cases[] = {
        {"zero", 0, 0},
        {"empty text", "", ""},
        {"a row index", 3, 3},
        {"false counts as absent", false, Value()},
        {"nil counts as absent", Value(), Value()},
    };
    for (const Case& c : cases) {
        std::vector<Value> got;
        // A handler with a leading Value parameter receives the object given as the constructor's
        // second argument.
        ccClick object([&](const Value& obj, Widget*, WidgetEventKind) { got.push_back(obj); }, c.obj);
        object.onEvent(nullptr, WidgetEventKind::of(TouchEventType::Ended));
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0], c.received) << c.what;
        // The type is compared as well, so a value that merely compares equal after a conversion
        // does not pass.
        EXPECT_EQ(got[0].type(), c.received.type()) << c.what;
    }
}

TEST(ccEventsTest, HandlerGetsTheWidgetAndKind) {
    std::vector<std::string> got;
    auto widget = platform::ui::Widget::create();
    widget->setName("09CS_QueDingbutton");
    ccBegin object([&](Widget* w, WidgetEventKind kind) {
        got.push_back(w->getName() + " " + std::to_string(kind.type));
    });
    // Ended comes first and must be ignored. Only Began gets through, and the 0 in the expected
    // text is that event's type number.
    object.onEvent(widget.get(), WidgetEventKind::of(TouchEventType::Ended));
    object.onEvent(widget.get(), WidgetEventKind::of(TouchEventType::Began));
    EXPECT_THAT(got, ElementsAre("09CS_QueDingbutton 0"));
}

TEST(ccEventsTest, AHandlerIsRequired) {
    EXPECT_DEATH(ccClick(nullptr), "call back function can't be nil");
    // The empty callback is given its type so that the constructor taking an extra object is
    // chosen, which has to make the same check.
    EXPECT_DEATH(ccSelect(ccSelect::ObjCallback{}, Value(1)), "call back function can't be nil");
    // The check also holds when the class is picked by key: a known key with no handler stops the
    // game, while an unknown key just gives null.
    EXPECT_DEATH(fwEvent::create("scrolling", nullptr), "call back function can't be nil");
}

// The widget kinds as built from a layout, widget lookup, the children a widget shows the game, and
// what each kind does with touches and content: check boxes, sliders, bars, texts, text fields,
// panels and rich text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "unit/platform/ui/UiFixture.h"

namespace {

using platform::Node;
using platform::Rect;
using platform::RefPtr;
using platform::Size;
using platform::Vec2;
using platform::ui::Helper;
using platform::ui::Widget;
using platform::ui::WidgetKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One widget of every kind.
constexpr const char* kAllKinds = R"({
  "version": 1,
  "designSize": {"width": 1080, "height": 1920},
  "root": {"name": "root", "kind": "Layout", "size": [1080, 1920], "children": [
    {"name": "widget", "kind": "Widget"},
    {"name": "field", "kind": "TextField", "placeholder": "name"},
    {"name": "bmfont", "kind": "TextBMFont", "fontFile": "fonts/score.fnt", "text": "12"},
    {"name": "atlas", "kind": "TextAtlas", "text": "345",
     "charMap": {"file": "digits.png", "itemWidth": 20, "itemHeight": 30, "startChar": "0"}},
    {"name": "text", "kind": "Text", "text": "hello"},
    {"name": "slider", "kind": "Slider", "size": [200, 20]},
    {"name": "scroll", "kind": "ScrollView", "size": [100, 100]},
    {"name": "rich", "kind": "RichText"},
    {"name": "pages", "kind": "PageView", "size": [100, 100]},
    {"name": "bar", "kind": "LoadingBar", "image": "bar.png", "size": [200, 20], "percent": 40},
    {"name": "list", "kind": "ListView", "size": [100, 100]},
    {"name": "image", "kind": "ImageView", "image": "pic.png"},
    {"name": "box", "kind": "CheckBox", "normal": "box.png", "tick": "tick.png", "selected": true},
    {"name": "button", "kind": "Button", "normal": "b.png", "text": "OK"},
    {"name": "panel", "kind": "Layout"}
  ]}
})";

// One widget of the all-kinds layout with its expected defaults. The name is both the widget's
// name in that JSON and the name of the generated test.
struct KindCase {
    const char* name;
    WidgetKind kind;
    const char* kindName;
    // Whether the kind takes touches without being told to. No widget in that layout sets
    // "touchEnabled", so the value read is the kind's own default.
    bool touchByDefault;
};

class UiKindTest : public UiFixture, public ::testing::WithParamInterface<KindCase> {};

// Each row loads the whole layout again and looks at one widget, so a failure names the kind
// concerned.
TEST_P(UiKindTest, EachKindIsBuiltWithItsDefaults) {
    platform::ui::LayoutFile layout = show(kAllKinds);
    // Fatal, because the lookup below needs a root.
    ASSERT_TRUE(layout.ok());
    Widget* w = Helper::seekWidgetByName(layout.root.get(), GetParam().name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getKind(), GetParam().kind);
    // Checks the mapping between kinds and names in both directions, so a kind added to one of
    // them alone is noticed.
    EXPECT_EQ(platform::ui::widgetKindName(w->getKind()), GetParam().kindName);
    EXPECT_EQ(platform::ui::widgetKindFromName(GetParam().kindName), GetParam().kind);
    EXPECT_EQ(w->isTouchEnabled(), GetParam().touchByDefault);
    EXPECT_EQ(layout.designSize, Size(1080, 1920));
    // No warnings means that each key used in the layout is known to the kind it stands on.
    EXPECT_THAT(warnings, IsEmpty());
}

// The kinds that react to the finger by themselves are touchable: fields, sliders, scroll, page
// and list views, check boxes and buttons. Texts, images, bars and plain panels are not, so they
// let touches through by default. A new kind needs a row here and a widget in the layout above.
INSTANTIATE_TEST_SUITE_P(AllKinds, UiKindTest,
                         ::testing::Values(KindCase{"widget", WidgetKind::Widget, "Widget", false},
                                           KindCase{"field", WidgetKind::TextField, "TextField", true},
                                           KindCase{"bmfont", WidgetKind::TextBMFont, "TextBMFont", false},
                                           KindCase{"atlas", WidgetKind::TextAtlas, "TextAtlas", false},
                                           KindCase{"text", WidgetKind::Text, "Text", false},
                                           KindCase{"slider", WidgetKind::Slider, "Slider", true},
                                           KindCase{"scroll", WidgetKind::ScrollView, "ScrollView", true},
                                           KindCase{"rich", WidgetKind::RichText, "RichText", false},
                                           KindCase{"pages", WidgetKind::PageView, "PageView", true},
                                           KindCase{"bar", WidgetKind::LoadingBar, "LoadingBar", false},
                                           KindCase{"list", WidgetKind::ListView, "ListView", true},
                                           KindCase{"image", WidgetKind::ImageView, "ImageView", false},
                                           KindCase{"box", WidgetKind::CheckBox, "CheckBox", true},
                                           KindCase{"button", WidgetKind::Button, "Button", true},
                                           KindCase{"panel", WidgetKind::Layout, "Layout", false}),
                         [](const ::testing::TestParamInfo<KindCase>& p) {
                             return std::string(p.param.name);
                         });

class UiWidgetKindsTest : public UiFixture {};

// Checks keys that belong to one kind by reading them back through that kind's own getters. The
// typed lookup also proves that the object has the right class, not just the right kind value.
TEST_F(UiWidgetKindsTest, KindSpecificKeysReachTheWidgets) {
    platform::ui::LayoutFile layout = show(kAllKinds);
    EXPECT_EQ(find<platform::ui::TextAtlas>(layout, "atlas")->getStringValue(), "345");
    // Three characters of 20 x 30 each, from the item size in "charMap".
    EXPECT_EQ(find<platform::ui::TextAtlas>(layout, "atlas")->getContentSize(), Size(60, 30));
    EXPECT_EQ(find<platform::ui::TextBMFont>(layout, "bmfont")->getFntFile(), "fonts/score.fnt");
    EXPECT_EQ(find<platform::ui::TextField>(layout, "field")->getPlaceHolder(), "name");
    EXPECT_FLOAT_EQ(find<platform::ui::LoadingBar>(layout, "bar")->getPercent(), 40);
    EXPECT_EQ(find<platform::ui::ImageView>(layout, "image")->getTextureFile(), "pic.png");
    EXPECT_TRUE(find<platform::ui::CheckBox>(layout, "box")->isSelected());
    EXPECT_EQ(find<platform::ui::Button>(layout, "button")->getTitleText(), "OK");
    EXPECT_EQ(find<platform::ui::Text>(layout, "text")->getString(), "hello");
}

// ---- lookup ----

TEST_F(UiWidgetKindsTest, SeekFindsTheWholeSubtreeDepthFirst) {
    // Two widgets share the name "twin" at different depths and have different tags, so the test
    // can tell which of them a search returned.
    platform::ui::LayoutFile layout = show(R"({"version": 1, "root":
      {"name": "root", "kind": "Layout", "tag": 1, "children": [
        {"name": "a", "kind": "Layout", "tag": 2, "children": [
          {"name": "twin", "kind": "Text", "tag": 3, "text": "deep"}]},
        {"name": "twin", "kind": "Text", "tag": 4, "text": "shallow"},
        {"name": "scroll", "kind": "ScrollView", "size": [50, 50], "children": [
          {"name": "inScroll", "kind": "Button", "tag": 5}]}
      ]}})");
    Widget* root = layout.root.get();
    // The search includes the widget it starts from.
    EXPECT_EQ(Helper::seekWidgetByName(root, "root"), root);
    // Depth first: the twin under "a" comes before its shallower namesake.
    EXPECT_EQ(Helper::seekWidget<platform::ui::Text>(root, "twin")->getString(), "deep");
    Widget* inScroll = Helper::seekWidgetByName(root, "inScroll");
    ASSERT_NE(inScroll, nullptr);
    // A child given to a scroll view in the JSON hangs under the inner container, one level deeper
    // than it is written. The lookup has to go through that level.
    EXPECT_EQ(inScroll->getParent(), find<platform::ui::ScrollView>(layout, "scroll")->getInnerContainer());
    EXPECT_EQ(Helper::seekWidgetByTag(root, 5), inScroll);
    // The second twin cannot be reached by its name, but its tag still finds it.
    EXPECT_EQ(Helper::seekWidgetByTag(root, 4)->getName(), "twin");
    EXPECT_EQ(Helper::seekWidgetByName(root, "missing"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 99), nullptr);
    // The name exists but belongs to a Text, so asking for a Button gives null rather than a
    // pointer of the wrong type.
    EXPECT_EQ(Helper::seekWidget<platform::ui::Button>(root, "twin"), nullptr);
}

// ---- children ----

TEST_F(UiWidgetKindsTest, TheImagesAWidgetDrawsAreNotAmongItsChildren) {
    // The background image and colour are nodes attached to the panel. The child functions must
    // hide them, or code that walks or clears the children would count or delete the panel's own
    // drawing.
    RefPtr<platform::ui::Layout> panel = platform::ui::Layout::create();
    panel->setBackGroundImage("bg.png");
    panel->setBackGroundColorType(platform::ui::BackgroundColorType::Solid);
    RefPtr<Node> child = Node::create();
    // Order 0 and tag 7; the tag is used to find the child below.
    panel->addChild(child, 0, 7);
    EXPECT_EQ(panel->getChildrenCount(), 1u);
    EXPECT_THAT(panel->getChildren(), ElementsAre(child));
    EXPECT_EQ(panel->getChildByTag(7), child.get());
    // Takes away the child that was added from outside and leaves the panel's own renderers alone.
    panel->removeAllChildren();
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    // The background stays.
    ASSERT_NE(panel->getBackGroundImageRenderer(), nullptr);
    EXPECT_EQ(panel->getBackGroundImageRenderer()->getParent(), panel.get());
    EXPECT_NE(panel->getBackGroundColorRenderer(), nullptr);

    RefPtr<platform::ui::Button> button = platform::ui::Button::create("a.png");
    // The same rule for a button: the sprite for its image is not counted.
    EXPECT_EQ(button->getChildrenCount(), 0u);
}

// Callers add, find, count and remove children on the scroll view itself, and the calls are passed
// on to the inner container, which is the real parent.
TEST_F(UiWidgetKindsTest, AScrollViewKeepsItsChildrenInItsInnerContainer) {
    RefPtr<platform::ui::ScrollView> scroll = platform::ui::ScrollView::create();
    RefPtr<Node> child = Node::create();
    scroll->addChild(child, 3, "c");
    EXPECT_EQ(child->getParent(), scroll->getInnerContainer());
    EXPECT_EQ(scroll->getChildByName("c"), child.get());
    EXPECT_EQ(scroll->getChildrenCount(), 1u);
    scroll->removeChild(child.get());
    // The local RefPtr keeps the child alive after its removal, so its parent can still be read.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(scroll->getChildrenCount(), 0u);
}

// ---- check boxes ----

class UiCheckBoxTest : public UiFixture {
  protected:
    // The box covers 75 to 125 on both axes. Its state changes and the end of its touches go into
    // one list, so the tests can see which comes first.
    void SetUp() override {
        UiFixture::SetUp();
        layout = show(R"({"version": 1, "root": {"name": "root", "kind": "Layout", "size": [400, 400],
          "children": [{"name": "box", "kind": "CheckBox", "position": [100, 100], "size": [50, 50],
                        "normal": "box.png", "tick": "tick.png"}]}})");
        box = find<platform::ui::CheckBox>(layout, "box");
        box->addEventListener([this](platform::Ref* sender, int type) {
            EXPECT_EQ(sender, box);
            events.push_back(type == static_cast<int>(platform::ui::CheckBoxEventType::Selected)
                                 ? "selected"
                                 : "unselected");
        });
        // Records the state at the moment of the touch end, which shows whether the toggle has
        // already happened.
        box->addTouchEventListener([this](Widget*, platform::ui::TouchEventType type) {
            if (type == platform::ui::TouchEventType::Ended) {
                events.push_back(box->isSelected() ? "ended:on" : "ended:off");
            }
        });
    }
    platform::ui::LayoutFile layout;
    platform::ui::CheckBox* box = nullptr;
    std::vector<std::string> events;
};

TEST_F(UiCheckBoxTest, AClickTogglesTheBoxAndReportsTheNewState) {
    tap({100, 100});
    EXPECT_TRUE(box->isSelected());
    // The tick shown is the front cross while the box is selected, and null while it is not.
    EXPECT_EQ(box->getShownCross(), box->getFrontCrossRenderer());
    tap({100, 100});
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(box->getShownCross(), nullptr);
    // The touch listener sees the state before the toggle.
    EXPECT_THAT(events, ElementsAre("ended:off", "selected", "ended:on", "unselected"));
}

// Three things that must stay silent: setting the state by code, in either direction, and a touch
// that starts on the box but is released away from it. The last one does not toggle the box
// either.
TEST_F(UiCheckBoxTest, SettingTheStateByCodeOrReleasingOutsideReportsNothing) {
    box->setSelected(true);
    box->setSelected(false);
    press({100, 100});
    move({300, 300});
    release({300, 300});
    EXPECT_FALSE(box->isSelected());
    EXPECT_THAT(events, IsEmpty());
}

// With touch off the tap is not taken, so a selected box stays selected. Code can still set the
// state, as the first line does before touch is switched off.
TEST_F(UiCheckBoxTest, AnUntouchableBoxCannotBeUnselected) {
    box->setSelected(true);
    box->setTouchEnabled(false);
    tap({100, 100});
    EXPECT_TRUE(box->isSelected());
    EXPECT_THAT(events, IsEmpty());
}

// ---- sliders and bars ----

class UiSliderTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Spans x 100..300 at y 100.
        layout = show(R"({"version": 1, "root": {"name": "root", "kind": "Layout", "size": [400, 400],
          "children": [{"name": "slider", "kind": "Slider", "position": [200, 100], "size": [200, 20],
                        "image": "bar.png", "progressImage": "fill.png", "normal": "ball.png"}]}})");
        slider = find<platform::ui::Slider>(layout, "slider");
        // Records the percent as read during the event, which proves that the new value is stored
        // before listeners are called.
        slider->addEventListener([this](platform::Ref*, int type) {
            EXPECT_EQ(type, static_cast<int>(platform::ui::SliderEventType::PercentChanged));
            seen.push_back(slider->getPercent());
        });
    }
    platform::ui::LayoutFile layout;
    platform::ui::Slider* slider = nullptr;
    std::vector<float> seen;
};

// The percent is the finger's place along the bar: x 150 is 50 of 200 units, or 25, and x 250 is
// 75. The press alone already sets a value. Moving up or down by a few units has no influence.
TEST_F(UiSliderTest, ADragMovesThePercentAlongTheBar) {
    press({150, 100});
    move({250, 105});
    move({400, 100});  // past the end: the drag goes on, the percent stops at 100
    move({400, 130});  // no change, no event
    release({400, 130});
    EXPECT_THAT(seen, ElementsAre(25.0f, 75.0f, 100.0f));
    EXPECT_FLOAT_EQ(slider->getPercent(), 100);
    // The ball is placed in the slider's own coordinates, where the right end is 200, not in those
    // of the scene, where it is 300.
    EXPECT_FLOAT_EQ(slider->getBallRenderer()->getPositionX(), 200);
    EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getContentSize().width, 200);
}

// Values outside 0 to 100 are held at the nearer end. At 30 percent both the ball and the filled
// part stand at 0.3 x 200 = 60.
TEST_F(UiSliderTest, SettingThePercentClampsAndReportsNothing) {
    slider->setPercent(150);
    EXPECT_FLOAT_EQ(slider->getPercent(), 100);
    slider->setPercent(-5);
    EXPECT_FLOAT_EQ(slider->getPercent(), 0);
    slider->setPercent(30);
    EXPECT_FLOAT_EQ(slider->getBallRenderer()->getPositionX(), 60);
    EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getContentSize().width, 60);
    EXPECT_THAT(seen, IsEmpty());
}

// The bar is 20 high around y 100, so a touch at y 200 misses it although its x is within the bar.
TEST_F(UiSliderTest, ATouchAboveTheBarIsNotTaken) {
    press({150, 200});
    release({150, 200});
    EXPECT_THAT(seen, IsEmpty());
}

// The bar is cropped, not squeezed: the width drawn and the width of the texture rect shrink
// together, so the image keeps its proportions.
TEST_F(UiWidgetKindsTest, ALoadingBarShowsItsShareFromItsSide) {
    RefPtr<platform::ui::LoadingBar> bar = platform::ui::LoadingBar::create("bar.png", 25);
    bar->setContentSize({200, 20});
    platform::Sprite* fill = bar->getBarRenderer();
    // 25 percent of 200 is 50.
    EXPECT_FLOAT_EQ(fill->getContentSize().width, 50);
    EXPECT_EQ(fill->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(fill->getPosition(), Vec2(0, 10));
    EXPECT_EQ(fill->getTextureRect(), Rect(0, 0, 50, 20));
    // From the right, the fill is anchored at its right edge and put at x 200. The texture rect
    // then has to start at 200 - 50 = 150, so that the right end of the image is shown and not its
    // left end.
    bar->setDirection(platform::ui::LoadingBarDirection::Right);
    EXPECT_EQ(fill->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_EQ(fill->getPosition(), Vec2(200, 10));
    EXPECT_EQ(fill->getTextureRect(), Rect(150, 0, 50, 20));
    // More than 100 is held at 100, which fills the whole width.
    bar->setPercent(140);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    EXPECT_FLOAT_EQ(fill->getContentSize().width, 200);
}

// ---- texts ----

TEST_F(UiWidgetKindsTest, ATextFollowsItsTextUntilItsAreaIsSet) {
    // Headless measure: 0.6 x size per character, 1.2 x size per line.
    RefPtr<platform::ui::Text> text = platform::ui::Text::create("abcd", "", 10);
    // Four characters x 6 = 24 wide and one line of 12 high.
    EXPECT_EQ(text->getContentSize(), Size(24, 12));
    text->setString("abcdefgh");
    EXPECT_EQ(text->getContentSize(), Size(48, 12));
    // Setting the size of a text sets its area. From here on the size is fixed and the label is
    // centred in it, at (50, 25).
    text->setContentSize({100, 50});
    EXPECT_EQ(text->getTextAreaSize(), Size(100, 50));
    EXPECT_EQ(text->getContentSize(), Size(100, 50));
    EXPECT_EQ(text->getLabelRenderer()->getPosition(), Vec2(50, 25));
    // A much shorter text no longer changes the size, because the area is set.
    text->setString("x");
    EXPECT_EQ(text->getContentSize(), Size(100, 50));
    // An empty area switches back to following the text: one character, 6 x 12.
    text->setTextAreaSize({});
    EXPECT_EQ(text->getContentSize(), Size(6, 12));
    EXPECT_EQ(text->getStringLength(), 1u);
}

// ---- text fields ----

class UiTextFieldTest : public UiFixture {
  protected:
    // Two fields, so that passing the input from one to the other can be tested. The first is
    // limited to five characters, and the events of both go into one list with the field's name in
    // front.
    void SetUp() override {
        UiFixture::SetUp();
        layout = show(R"({"version": 1, "root": {"name": "root", "kind": "Layout", "size": [400, 400],
          "children": [
            {"name": "name", "kind": "TextField", "position": [100, 100], "size": [120, 40],
             "placeholder": "your name", "maxLength": 5},
            {"name": "other", "kind": "TextField", "position": [300, 300], "size": [80, 40]}]}})");
        field = find<platform::ui::TextField>(layout, "name");
        other = find<platform::ui::TextField>(layout, "other");
        for (platform::ui::TextField* f : {field, other}) {
            // Copied into the callback, because this variable is gone after the loop step while
            // the callback stays in use.
            std::string name = f->getName();
            f->addEventListener([this, name](platform::Ref*, int type) {
                // The event type is used as an index, so the names must keep the order of the type
                // values, 0 to 3.
                static const char* kNames[] = {"attach", "detach", "insert", "delete"};
                events.push_back(name + ":" + kNames[type]);
            });
        }
    }
    platform::ui::LayoutFile layout;
    platform::ui::TextField* field = nullptr;
    platform::ui::TextField* other = nullptr;
    std::vector<std::string> events;
};

TEST_F(UiTextFieldTest, AClickAttachesTheFieldAndTypingGoesIntoIt) {
    // The attached field is state shared by the whole process. The fixture's tear-down detaches
    // it, so each test starts with none.
    EXPECT_EQ(platform::ui::TextField::getAttached(), nullptr);
    tap({100, 100});
    ASSERT_EQ(platform::ui::TextField::getAttached(), field);
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_TRUE(field->insertText("ab"));
    // Returns whether a character was removed, and reports a delete event if so.
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->getString(), "a");
    tap({100, 100});  // already attached: no second event
    EXPECT_THAT(events, ElementsAre("name:attach", "name:insert", "name:delete"));
}

// The text before, what is typed and the text after, for the field with a limit of five
// characters.
struct InsertCase {
    const char* name;
    const char* before;
    const char* typed;
    const char* after;
    // Stands for two things that must agree: the return value of insertText() and whether an
    // insert event is sent.
    bool reported;
};

class UiTextFieldInsertTest : public UiTextFieldTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(UiTextFieldInsertTest, InsertedTextIsCutToTheMaximumLength) {
    // Setting the text by code sends no event, so whatever is found in the list comes from the
    // insertion.
    field->setString(GetParam().before);
    EXPECT_EQ(field->insertText(GetParam().typed), GetParam().reported);
    EXPECT_EQ(field->getString(), GetParam().after);
    if (GetParam().reported) {
        EXPECT_THAT(events, ElementsAre("name:insert"));
    } else {
        EXPECT_THAT(events, IsEmpty());
    }
}

// "abc" and "defg" make seven characters and are cut to "abcde", which still counts as an
// insertion. If nothing can be added, because the field is full or the typed text is empty, the
// result is false and no event follows. In "CountsCharacters" two letters and four more are cut to
// five, which are ten bytes.
INSTANTIATE_TEST_SUITE_P(
    Inserts, UiTextFieldInsertTest,
    ::testing::Values(InsertCase{"Fits", "ab", "cd", "abcd", true},
                      InsertCase{"CutAtTheLimit", "abc", "defg", "abcde", true},
                      InsertCase{"Full", "abcde", "f", "abcde", false},
                      InsertCase{"Empty", "ab", "", "ab", false},
                      // Characters, not bytes: five two-byte letters fit.
                      InsertCase{"CountsCharacters", "\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                                 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true},
                      InsertCase{"ChineseText", "", "\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xBD\xA0\xE5\xA5\xBD",
                                 true}),
    [](const ::testing::TestParamInfo<InsertCase>& p) { return std::string(p.param.name); });

// The last character takes three bytes in UTF-8, and all three have to go at once, or a broken
// sequence would remain. Deleting from an empty field returns false and sends no event.
TEST_F(UiTextFieldTest, DeleteBackwardRemovesOneCharacter) {
    field->setString("a\xE4\xBD\xA0");
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->getString(), "a");
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_FALSE(field->deleteBackward());
    EXPECT_THAT(events, ElementsAre("name:delete", "name:delete"));
}

// The part before the break is inserted and reported, then the field is detached, and the part
// after the break is dropped.
TEST_F(UiTextFieldTest, ALineBreakEndsTheTyping) {
    field->attachWithIME();
    field->insertText("ab\ncd");
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_THAT(events, ElementsAre("name:attach", "name:insert", "name:detach"));
}

// Attaching a second field first detaches the current one, so "name:detach" comes before
// "other:attach" and there are never two attached fields.
TEST_F(UiTextFieldTest, OnlyOneFieldIsAttachedAtATime) {
    tap({100, 100});
    tap({300, 300});
    EXPECT_EQ(platform::ui::TextField::getAttached(), other);
    // A press elsewhere closes the input method; a press on the field keeps it.
    platform::ui::TextField::notifyTouchBeganAnywhere({300, 300});
    EXPECT_EQ(platform::ui::TextField::getAttached(), other);
    // This point is outside both fields, so the attached field lets go and reports it.
    platform::ui::TextField::notifyTouchBeganAnywhere({10, 10});
    EXPECT_EQ(platform::ui::TextField::getAttached(), nullptr);
    EXPECT_THAT(events, ElementsAre("name:attach", "name:detach", "other:attach", "other:detach"));
}

// Leaving the scene clears the attached field, so no pointer to a field that is off the screen
// remains. No detach event is sent in this case.
TEST_F(UiTextFieldTest, AFieldLeavingTheScreenLetsGoSilently) {
    field->attachWithIME();
    layout.root->removeFromParent();
    EXPECT_EQ(platform::ui::TextField::getAttached(), nullptr);
    EXPECT_THAT(events, ElementsAre("name:attach"));
}

TEST_F(UiTextFieldTest, ThePlaceholderShowsWhileEmptyAndPasswordsShowBullets) {
    // The label holds what is drawn, while the field's own string holds what was entered. The test
    // follows both.
    platform::Label* label = field->getLabelRenderer();
    EXPECT_EQ(label->getString(), "your name");
    // The placeholder has its own colour, and the label switches to the text colour as soon as
    // there is text.
    EXPECT_EQ(label->getTextColor(), field->getPlaceHolderColor());
    field->setString("abc");
    EXPECT_EQ(label->getString(), "abc");
    EXPECT_EQ(label->getTextColor(), field->getTextColor());
    field->setPasswordEnabled(true);
    // One sign per character is drawn, and the real text stays readable through getString().
    EXPECT_EQ(label->getString(), "***");
    EXPECT_EQ(field->getString(), "abc");
    // The limit applies to text set by code as well as to typed text.
    field->setString("abcdefgh");  // cut to the maximum length
    EXPECT_EQ(field->getString(), "abcde");
    EXPECT_THAT(events, IsEmpty());
}

// ---- panels ----

struct PlacementCase {
    const char* name;
    platform::ui::LayoutType type;
    // The expected positions of the two children, in the order in which they are added. They are
    // positions of the anchor points, not of the corners.
    Vec2 first, second;
};

class UiPanelPlacementTest : public UiFixture, public ::testing::WithParamInterface<PlacementCase> {};

// The two children have different anchors on purpose: the panel lines up their edges, so the
// position it sets has to take the anchor into account.
TEST_P(UiPanelPlacementTest, PlacesWidgetChildrenInAColumnOrARow) {
    RefPtr<platform::ui::Layout> panel = platform::ui::Layout::create();
    panel->setContentSize({200, 100});
    RefPtr<Widget> a = Widget::create();
    a->setContentSize({40, 20});  // anchor (0.5, 0.5)
    RefPtr<platform::ui::Layout> b = platform::ui::Layout::create();
    b->setContentSize({60, 30});  // anchor (0, 0)
    panel->addChild(a);
    panel->addChild(b);
    // Set after the children were added, so changing the type has to place the existing children
    // at once, without a frame.
    panel->setLayoutType(GetParam().type);
    EXPECT_EQ(a->getPosition(), GetParam().first);
    EXPECT_EQ(b->getPosition(), GetParam().second);
}

// The column starts at the top, y 100. The first child covers 80 to 100 with its centre at (20,
// 90), and the second covers 50 to 80 with its corner at (0, 50). In the row the second child
// starts at x 40, and its top stays at 100, so its corner is at y 70.
INSTANTIATE_TEST_SUITE_P(
    Types, UiPanelPlacementTest,
    ::testing::Values(PlacementCase{"Vertical", platform::ui::LayoutType::Vertical, {20, 90}, {0, 50}},
                      PlacementCase{"Horizontal", platform::ui::LayoutType::Horizontal, {20, 90}, {40, 70}}),
    [](const ::testing::TestParamInfo<PlacementCase>& p) { return std::string(p.param.name); });

TEST_F(UiWidgetKindsTest, TheClippingRectIsInWorldSpaceAndCutByClippingAncestors) {
    RefPtr<platform::ui::Layout> outer = platform::ui::Layout::create();
    outer->setContentSize({100, 100});
    // Panels are anchored at their bottom-left corner, so this is also the corner of the rect
    // expected below.
    outer->setPosition(50, 50);
    outer->setClippingEnabled(true);
    RefPtr<platform::ui::Layout> inner = platform::ui::Layout::create();
    inner->setContentSize({100, 40});
    inner->setPosition(60, 10);
    // Scaling shrinks the inner panel to 50 x 20 in the world, so a clipping rect built from the
    // plain content size would be too large.
    inner->setScale(0.5f);
    inner->setClippingEnabled(true);
    outer->addChild(inner);
    scene->addChild(outer);
    EXPECT_EQ(outer->getClippingRect(), Rect(50, 50, 100, 100));
    // Inner spans x 110..160 in the world, cut at the outer's right edge (150).
    EXPECT_EQ(inner->getClippingRect(), Rect(110, 60, 40, 20));
}

TEST_F(UiWidgetKindsTest, ABackgroundColourIsDrawnOverThePanel) {
    RefPtr<platform::ui::Layout> panel = platform::ui::Layout::create();
    panel->setContentSize({100, 50});
    panel->setBackGroundColor({10, 20, 30});
    panel->setBackGroundColorOpacity(128);
    // The colour and opacity were set before there was anything to draw them with. Choosing the
    // type creates the renderer, which must pick up both.
    panel->setBackGroundColorType(platform::ui::BackgroundColorType::Solid);
    ASSERT_NE(panel->getBackGroundColorRenderer(), nullptr);
    const auto& items = panel->getBackGroundColorRenderer()->getItems();
    // A solid background is one shape covering the panel.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].color.toColor4B(), platform::Color4B(10, 20, 30, 128));
    // The third point is the corner opposite the origin, which shows that the shape reaches the
    // full 100 x 50.
    EXPECT_EQ(items[0].points[2], Vec2(100, 50));
    panel->setBackGroundColor({0, 0, 0}, {255, 255, 255});
    panel->setBackGroundColorType(platform::ui::BackgroundColorType::Gradient);
    const auto& bands = panel->getBackGroundColorRenderer()->getItems();
    // A gradient is drawn as a row of bands with one colour each, so there are several shapes
    // instead of one.
    ASSERT_GT(bands.size(), 2u);
    // Straight down by default: dark at the top, light at the bottom.
    EXPECT_LT(bands.front().color.r, bands.back().color.r);
    // The first band begins at the panel's top edge, y 50, which fixes the direction: the bands
    // are listed from the top down.
    EXPECT_FLOAT_EQ(bands.front().points[0].y, 50);
    // Without a background the renderer is removed altogether, not just hidden.
    panel->setBackGroundColorType(platform::ui::BackgroundColorType::None);
    EXPECT_EQ(panel->getBackGroundColorRenderer(), nullptr);
}

// ---- rich text ----

TEST_F(UiWidgetKindsTest, RichTextWrapsAtItsWidth) {
    using platform::ui::RichElement;
    // The text measures are those used for Text: 0.6 x size wide per character and 1.2 x size high
    // per line.
    RefPtr<platform::ui::RichText> rich = platform::ui::RichText::create();
    rich->pushBackElement(RichElement::makeText(1, {255, 0, 0}, 255, "abcdefg", "", 10));  // 6 per character
    rich->pushBackElement(RichElement::makeNewline(2));
    rich->pushBackElement(RichElement::makeText(3, {0, 255, 0}, 255, "hi", "", 20));
    // With no width set nothing wraps, so the widest line counts: seven characters x 6 = 42,
    // against 2 x 12 = 24 for "hi".
    EXPECT_FLOAT_EQ(rich->getContentSize().width, 42);
    // Each line takes the height of its own font size: 12 for size 10 and 24 for size 20.
    EXPECT_FLOAT_EQ(rich->getContentSize().height, 12 + 24);
    // A width of 30 holds five characters of 6, so the first text breaks after "abcde", in the
    // middle of the word. The height of 0 is not kept; it follows from the lines.
    rich->setContentSize({30, 0});
    // "abcde" / "fg" / "hi" (the last line 24 high).
    const auto& segments = rich->getSegmentRenderers();
    // The line break has no segment of its own: three pieces of text give three segments.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(static_cast<platform::Label*>(segments[0].get())->getString(), "abcde");
    EXPECT_EQ(static_cast<platform::Label*>(segments[1].get())->getString(), "fg");
    EXPECT_EQ(rich->getContentSize(), Size(30, 12 + 12 + 24));
    // Lines are placed from the top of the 48 units: the first is at 48 - 12 = 36 and the last at
    // 0.
    EXPECT_EQ(segments[0]->getPosition(), Vec2(0, 36));
    EXPECT_EQ(segments[2]->getPosition(), Vec2(0, 0));
    // The segments are the widget's own drawing and, like the images of other widgets, are not
    // counted as children.
    EXPECT_EQ(rich->getChildrenCount(), 0u);
}

}  // namespace

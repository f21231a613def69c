// Scroll views (drags clamped to the ends, scroll events, jumps, timed scrolls, bounces, drags taken
// over from buttons inside), list views (item layout, selection) and page views (turning by drag).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageView.h"
#include "platform/ui/ScrollView.h"
#include "unit/platform/ui/UiFixture.h"

namespace {

using platform::RefPtr;
using platform::Size;
using platform::Vec2;
using platform::ui::ListView;
using platform::ui::ListViewGravity;
using platform::ui::PageView;
using platform::ui::ScrollView;
using platform::ui::ScrollViewEventType;
using platform::ui::TouchEventType;
using platform::ui::Widget;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The event type is used directly as an index, so the names must stay in the order of the
// ScrollViewEventType values, 0 to 8.
std::string scrollEventName(int type) {
    static const char* kNames[] = {"top",       "bottom",       "left",       "right",      "scrolling",
                                   "bounceTop", "bounceBottom", "bounceLeft", "bounceRight"};
    return kNames[type];
}

// A 100 x 100 view at the origin over 300 units of content; the button sits near the content's top,
// so it shows at x 10..90, y 40..80 while the top is shown.
constexpr const char* kScrollLayout = R"({"version": 1, "root":
  {"name": "root", "kind": "Layout", "size": [400, 400], "children": [
    {"name": "scroll", "kind": "ScrollView", "size": [100, 100], "innerSize": [100, 300], "children": [
      {"name": "top", "kind": "Button", "position": [50, 260], "size": [80, 40]},
      {"name": "low", "kind": "Button", "position": [50, 50], "size": [80, 40]}]}]}})";

// Scroll events and the events of the "top" button go into one list, so the tests can check their
// order relative to each other and not just that they occurred.
class UiScrollViewTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        layout = show(kScrollLayout);
        scroll = find<ScrollView>(layout, "scroll");
        scroll->addEventListener(
            [this](platform::Ref*, int type) { events.push_back(scrollEventName(type)); });
        button = find(layout, "top");
        button->addTouchEventListener([this](Widget*, TouchEventType type) {
            static const char* kNames[] = {"began", "moved", "ended", "canceled"};
            events.push_back(std::string("button:") + kNames[static_cast<int>(type)]);
        });
        button->addClickEventListener([this](Widget*) { events.push_back("button:click"); });
    }
    // The offset of the content inside the view. With 300 units of content in a view of 100 it
    // runs from -200, where the top shows, to 0, where the bottom shows.
    float y() const { return scroll->getInnerContainerPosition().y; }

    platform::ui::LayoutFile layout;
    ScrollView* scroll = nullptr;
    Widget* button = nullptr;
    std::vector<std::string> events;
};

TEST_F(UiScrollViewTest, TheContentStartsWithItsTopShown) {
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(100, 300));
    // View height minus content height: 100 - 300 = -200.
    EXPECT_FLOAT_EQ(y(), -200);
    EXPECT_FLOAT_EQ(scroll->getScrolledPercentVertical(), 0);
    EXPECT_TRUE(scroll->isClippingEnabled());
}

// One drag with its expected result. At least one move is required, because the release happens at
// the last of them.
struct DragCase {
    const char* name;
    std::vector<float> moves;  // vertical finger positions after the press at y 20
    // The content offset after the release, as returned by y().
    float endY;
    std::vector<std::string> events;
};

class UiScrollDragTest : public UiScrollViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(UiScrollDragTest, ADragMovesTheContentWithinItsEnds) {
    // The buttons reach from x 10 to 90, so at x 95 the view gets the touch itself and no button
    // events mix with the scroll events.
    press({95, 20});  // on the view, beside the buttons
    for (float to : GetParam().moves) {
        move({95, to});
    }
    release({95, GetParam().moves.back()});
    EXPECT_FLOAT_EQ(y(), GetParam().endY);
    EXPECT_THAT(events, ElementsAreArray(GetParam().events));
}

// The offset starts at -200 and follows the finger. "Up" moves 30, giving -170. "UpToTheBottomEnd"
// would go on by 450 to 280 and is held at 0, where "bottom" follows "scrolling".
// "UpAndBackToTheTop" goes to -120, then 90 back, held at -200. A move that changes nothing, such
// as 500 to 600 at the end, reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Drags, UiScrollDragTest,
    ::testing::Values(DragCase{"Up", {50}, -170, {"scrolling"}},
                      DragCase{"UpToTheBottomEnd", {50, 500}, 0, {"scrolling", "scrolling", "bottom"}},
                      DragCase{"PastTheBottomEndStopsThere", {500, 600}, 0, {"scrolling", "bottom"}},
                      DragCase{"DownAtTheTopDoesNothing", {-50}, -200, {}},
                      DragCase{"UpAndBackToTheTop", {100, 10}, -200, {"scrolling", "scrolling", "top"}}),
    [](const ::testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

// Percent 0 is the top and 100 the bottom, so 25 gives -200 + 0.25 x 200 = -150. Jumps report
// events as drags do: "scrolling" when the content moved, then the name of the end if it was
// reached.
TEST_F(UiScrollViewTest, JumpsGoToAnEndOrAShareAtOnce) {
    scroll->jumpToBottom();
    EXPECT_FLOAT_EQ(y(), 0);
    scroll->jumpToPercentVertical(25);
    EXPECT_FLOAT_EQ(y(), -150);
    EXPECT_FLOAT_EQ(scroll->getScrolledPercentVertical(), 25);
    scroll->jumpToPercentVertical(250);  // kept within 0 to 100
    EXPECT_FLOAT_EQ(y(), 0);
    scroll->jumpToTop();
    EXPECT_FLOAT_EQ(y(), -200);
    // The content is as wide as the view, so this adds no event to the list below.
    scroll->jumpToRight();  // no horizontal room: nothing moves
    EXPECT_THAT(events,
                ElementsAre("scrolling", "bottom", "scrolling", "scrolling", "bottom", "scrolling", "top"));
}

// 200 units in 0.5 s are covered evenly over 30 frames. Unlike a timeline animation, the scroll
// spends no frame at time 0: the first frame already moves the content, and the thirtieth arrives.
TEST_F(UiScrollViewTest, ATimedScrollMovesOverFrameTimeAndEndsOnItsTarget) {
    scroll->scrollToBottom(0.5f, false);
    EXPECT_TRUE(scroll->isAutoScrolling());
    frames(15);
    EXPECT_NEAR(y(), -100, 0.01);
    frames(14);
    // One frame before the end the content must still be short of the target, which rules out an
    // early arrival.
    EXPECT_LT(y(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FALSE(scroll->isAutoScrolling());
    // The end is reported after the last "scrolling", and each of the 30 frames reported one of
    // those.
    EXPECT_EQ(events.back(), "bottom");
    EXPECT_EQ(std::count(events.begin(), events.end(), "scrolling"), 30);
}

TEST_F(UiScrollViewTest, APressStopsATimedScroll) {
    scroll->scrollToPercentVertical(100, 1.0f);
    frames(5);
    // Read before the press. press() itself steps a frame, so the frame that delivers the touch
    // must not scroll any further either.
    float stopped = y();
    press({95, 20});
    frames(10);
    EXPECT_FLOAT_EQ(y(), stopped);
    EXPECT_FALSE(scroll->isAutoScrolling());
}

TEST_F(UiScrollViewTest, WithBounceADragPastAnEndSpringsBack) {
    scroll->setBounceEnabled(true);
    press({95, 20});
    // Past an end the content follows the finger at half speed: 40 units of drag give 20 of
    // travel, from -200 to -220.
    move({95, -20});  // 40 down past the top end: half of it shows
    EXPECT_FLOAT_EQ(y(), -220);
    release({95, -20});
    // It springs back over the bounce time, from the frame of the release on.
    EXPECT_THAT(events, ElementsAre("scrolling", "bounceTop", "scrolling"));
    // The release already stepped the first frame of the way back. With these 16 and the one
    // below, it takes 18 frames, or 0.3 s.
    frames(16);
    EXPECT_TRUE(scroll->isAutoScrolling());
    frames(1);
    EXPECT_FLOAT_EQ(y(), -200);
    EXPECT_FALSE(scroll->isAutoScrolling());
}

// Content no taller than the view has nothing to scroll: with bounce on, a drag either way leaves it in
// place and reports nothing.
TEST_F(UiScrollViewTest, WithBounceContentThatFitsTheViewStaysUnderADrag) {
    scroll->setBounceEnabled(true);
    scroll->setInnerContainerSize({100, 100});
    // With content of the same height as the view, both ends are at offset 0.
    scroll->jumpToTop();
    // Resizing and jumping may report events of their own; the final check is about the drags
    // alone.
    events.clear();
    // One drag of 60 down and one of 60 up, so both ends are tried.
    for (float to : {-40.f, 80.f}) {
        press({95, 20});
        move({95, to});
        EXPECT_FLOAT_EQ(y(), 0) << to;
        release({95, to});
        // Longer than the 18 frames a spring back takes, so a late movement would be caught too.
        frames(20);
        EXPECT_FLOAT_EQ(y(), 0) << to;
    }
    EXPECT_THAT(events, IsEmpty());
}

// The press lands on the button, which shows at y 40 to 80, and the view has to take the touch
// over once the finger has gone far enough.
TEST_F(UiScrollViewTest, ADragThatBeganOnAButtonScrollsAndCancelsTheButton) {
    press({50, 60});
    move({50, 65});  // within the threshold: the button keeps the touch
    EXPECT_FLOAT_EQ(y(), -200);
    EXPECT_TRUE(button->isHighlighted());
    // The step counts from the previous move, not from the press: 85 - 65 = 20 gives -180. The 5
    // units moved within the threshold are not made up for, so the content does not jump at the
    // takeover.
    move({50, 85});  // past it: the view takes over from this move on
    EXPECT_FLOAT_EQ(y(), -180);
    move({50, 95});
    EXPECT_FLOAT_EQ(y(), -170);
    EXPECT_FALSE(button->isHighlighted());
    release({50, 95});
    // In a move that scrolls, the view reports before the button does. The button goes on getting
    // moves after the takeover, but its touch finishes with "canceled" instead of "ended", so no
    // click follows.
    EXPECT_THAT(events, ElementsAre("button:began", "button:moved", "scrolling", "button:moved", "scrolling",
                                    "button:moved", "button:canceled"));
}

// The finger moves about 2.8 units, which stays within the threshold: the content does not move,
// and the click comes after "ended".
TEST_F(UiScrollViewTest, ASmallWobbleOnAButtonIsStillAClick) {
    press({50, 60});
    move({52, 62});
    release({52, 62});
    EXPECT_THAT(events, ElementsAre("button:began", "button:moved", "button:ended", "button:click"));
    EXPECT_FLOAT_EQ(y(), -200);
}

// The button is at y 50 in the content. At offset -200 that is y -150, below the view, and at
// offset 0 it is y 50, inside it.
TEST_F(UiScrollViewTest, AButtonScrolledOutOfTheViewTakesNoTouch) {
    Widget* low = find(layout, "low");  // shown at y -170..-130 while the top is shown
    std::vector<std::string> lowEvents;
    low->addClickEventListener([&](Widget*) { lowEvents.push_back("click"); });
    // The tap hits the place where the button really is, so what keeps the click away is that this
    // part of the content lies outside the view.
    tap({50, -150});
    EXPECT_THAT(lowEvents, IsEmpty());
    scroll->jumpToBottom();
    tap({50, 50});
    EXPECT_THAT(lowEvents, ElementsAre("click"));
}

// Resizing keeps the distance between the content's top and the view's top. At offset -100 the top
// is at -100 + 300 = 200, so a height of 400 needs the offset 200 - 400 = -200.
TEST_F(UiScrollViewTest, TheContentKeepsItsTopWhenItsSizeChanges) {
    scroll->jumpToPercentVertical(50);  // y -100: content top 100 above the view's top
    scroll->setInnerContainerSize({100, 400});
    EXPECT_FLOAT_EQ(y(), -200);
    scroll->setInnerContainerSize({50, 50});  // never smaller than the view
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(100, 100));
    EXPECT_FLOAT_EQ(y(), 0);
}

// ---- list views ----

class UiListViewTest : public UiFixture {
  protected:
    // Items of the given sizes (panels, anchored at their bottom-left corners).
    RefPtr<ListView> listOf(std::vector<Size> sizes, float margin) {
        // The list is not added to the scene, so the returned RefPtr is what keeps it alive. The
        // tests read sizes and positions without stepping a frame, so the list has to be laid out
        // by then.
        RefPtr<ListView> list = ListView::create();
        list->setContentSize({100, 100});
        list->setItemsMargin(margin);
        for (Size s : sizes) {
            RefPtr<platform::ui::Layout> item = platform::ui::Layout::create();
            item->setContentSize(s);
            list->pushBackCustomItem(item);
        }
        return list;
    }
};

// A gravity and the expected position of each item's bottom-left corner, in item order.
struct GravityCase {
    const char* name;
    ListViewGravity gravity;
    std::vector<Vec2> positions;
};

class UiListGravityTest : public UiListViewTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(UiListGravityTest, ItemsStackFromTheTopWithTheirMargin) {
    RefPtr<ListView> list = listOf({{60, 30}, {100, 50}, {80, 40}}, 10);
    list->setGravity(GetParam().gravity);
    // The heights plus two margins: 30 + 50 + 40 + 2 x 10 = 140. There is no margin before the
    // first item or after the last. The width stays that of the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 140));
    std::vector<Vec2> positions;
    for (const auto& item : list->getItems()) {
        positions.push_back(item->getPosition());
    }
    EXPECT_THAT(positions, ElementsAreArray(GetParam().positions));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -40);  // the first item shows
}

// Items stack down from y 140: 140 - 30 = 110, then 110 - 10 - 50 = 50, then 50 - 10 - 40 = 0.
// Gravity changes x alone: the item 60 wide is at (100 - 60) / 2 = 20 centred, at 0 on the left
// and at 40 on the right.
INSTANTIATE_TEST_SUITE_P(
    Gravities, UiListGravityTest,
    ::testing::Values(GravityCase{"Center", ListViewGravity::Center, {{20, 110}, {0, 50}, {10, 0}}},
                      GravityCase{"Left", ListViewGravity::Left, {{0, 110}, {0, 50}, {0, 0}}},
                      GravityCase{"Right", ListViewGravity::Right, {{40, 110}, {0, 50}, {20, 0}}},
                      // A vertical list has no top or bottom placement.
                      GravityCase{"TopCentres", ListViewGravity::Top, {{20, 110}, {0, 50}, {10, 0}}}),
    [](const ::testing::TestParamInfo<GravityCase>& p) { return std::string(p.param.name); });

TEST_F(UiListViewTest, AHorizontalListLinesItemsUpFromTheLeft) {
    RefPtr<ListView> list = listOf({{30, 60}, {50, 100}}, 5);
    // Direction and gravity are set after the items were added, so both have to lay out the
    // existing items again. The second item then starts at 30 + 5 = 35.
    list->setDirection(platform::ui::ScrollDirection::Horizontal);
    list->setGravity(ListViewGravity::Bottom);
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 100));  // 85 wide: the view's width
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(35, 0));
}

TEST_F(UiListViewTest, ItemsComeAndGo) {
    RefPtr<ListView> list = listOf({{100, 60}, {100, 60}}, 0);
    RefPtr<Widget> middle = platform::ui::Layout::create();
    middle->setContentSize({100, 20});
    // Inserted between two items of height 60, the new one gets index 1 and y 140 - 60 - 20 = 60.
    list->insertCustomItem(middle, 1);
    EXPECT_EQ(list->getIndex(middle.get()), 1);
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 140));
    EXPECT_EQ(middle->getPosition(), Vec2(0, 60));
    list->removeItem(0);
    EXPECT_EQ(list->getIndex(middle.get()), 0);
    EXPECT_EQ(list->getItems().size(), 2u);
    // An index past the end gives null instead of failing.
    EXPECT_EQ(list->getItem(5), nullptr);
    middle->removeFromParent();  // behind the list's back
    // The item was taken out of the tree without the list being told. Refreshing compares the
    // items with the real children and drops the one that is gone.
    list->refreshView();
    EXPECT_EQ(list->getItems().size(), 1u);
    list->removeAllItems();
    EXPECT_THAT(list->getItems(), IsEmpty());
    // An empty list falls back to the size of the view, the smallest size its content may have.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 100));
    EXPECT_EQ(list->getChildrenCount(), 0u);
}

TEST_F(UiListViewTest, ALayoutsChildrenBecomeItsItems) {
    platform::ui::LayoutFile layout = show(R"({"version": 1, "root":
      {"name": "list", "kind": "ListView", "size": [100, 100], "itemsMargin": 5, "gravity": "left",
       "children": [{"name": "a", "kind": "Layout", "size": [50, 40]},
                    {"name": "b", "kind": "Layout", "size": [50, 40],
                     "children": [{"name": "go", "kind": "Button", "position": [25, 20], "size": [50, 40]}]}]}})");
    auto* list = find<ListView>(layout, "list");
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "b");
    // The items and the margin need 85 of 100 units and still start at the top: "a" begins at 100
    // - 40 = 60 and "b" at 60 - 5 - 40 = 15.
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 15));

    std::vector<std::string> events;
    list->addEventListener([&](platform::Ref*, int type) {
        // The index is read inside the callback, so it must already be the new one when the start
        // event arrives.
        events.push_back((type == 0 ? "start:" : "end:") + std::to_string(list->getCurSelectedIndex()));
    });
    find(layout, "go")->addClickEventListener([&](Widget*) { events.push_back("click"); });
    tap({25, 35});  // the button inside item b
    tap({25, 80});  // item a, which takes no touch itself
    // The list notices a press on a button inside an item as well as one on a bare item. Its start
    // and end both come before the button's click.
    EXPECT_THAT(events, ElementsAre("start:1", "end:1", "click", "start:0", "end:0"));
}

// ---- page views ----

class UiPageViewTest : public UiFixture {
  protected:
    // The pages have no size in the JSON, since the page view is expected to give them its own.
    // Here the page view is also the root of the layout.
    void SetUp() override {
        UiFixture::SetUp();
        layout = show(R"({"version": 1, "root": {"name": "pages", "kind": "PageView", "size": [100, 100],
          "children": [{"name": "p0", "kind": "Layout"}, {"name": "p1", "kind": "Layout"},
                       {"name": "p2", "kind": "Layout"}]}})");
        pages = find<PageView>(layout, "pages");
        pages->addEventListener([this](platform::Ref*, int type) {
            // Page views are expected to report turns and nothing else, so any other type fails at
            // the moment it arrives.
            EXPECT_EQ(type, static_cast<int>(platform::ui::PageViewEventType::Turning));
            turns.push_back(pages->getCurrentPageIndex());
        });
    }
    platform::ui::LayoutFile layout;
    PageView* pages = nullptr;
    std::vector<long> turns;
};

TEST_F(UiPageViewTest, PagesLieSideBySideAtTheViewsSize) {
    ASSERT_EQ(pages->getPages().size(), 3u);
    EXPECT_EQ(pages->getPage(2)->getContentSize(), Size(100, 100));
    // Pages lie side by side at multiples of the view's width: page 2 starts at 2 x 100.
    EXPECT_EQ(pages->getPage(2)->getPosition(), Vec2(200, 0));
    EXPECT_EQ(pages->getInnerContainerSize(), Size(300, 100));
}

// Moving 40 of the 100 units turns the page; moving 10 does not.
TEST_F(UiPageViewTest, AFarDragTurnsThePageAndAShortOneSpringsBack) {
    press({80, 50});
    move({40, 50});
    release({40, 50});
    // The turn is reported in the frame of the release, while the page is still sliding. The
    // frames that follow let it settle at -100.
    EXPECT_THAT(turns, ElementsAre(1));
    frames(20);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -100);

    press({50, 50});
    move({40, 50});
    release({40, 50});
    frames(20);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -100);
    // Springing back to the same page is not a turn, so the list is unchanged.
    EXPECT_THAT(turns, ElementsAre(1));

    press({20, 50});
    move({90, 50});
    release({90, 50});
    // A drag to the right goes back, so page 0 is reported as the second turn.
    EXPECT_THAT(turns, ElementsAre(1, 0));
}

TEST_F(UiPageViewTest, TurningByCodeReportsNothing) {
    // The current index changes at once, while the content takes some frames to arrive.
    pages->scrollToPage(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    frames(20);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -200);
    // There is no page 7, so the last page, 2, stays current.
    pages->setCurrentPageIndex(7);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    // Removing the current last page makes the one before it current and moves the content there
    // without any frames in between.
    pages->removePageAtIndex(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -100);
    EXPECT_THAT(turns, IsEmpty());
}

}  // namespace

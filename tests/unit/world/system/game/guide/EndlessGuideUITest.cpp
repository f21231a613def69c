// The endless tutorial's overlay on the headless director: which touches call which named operation of its
// guide object, that it takes every touch and the back key from what lies beneath, and its re-targeting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/EventListener.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "tests/unit/world/utils/ScreenServicesFixture.h"
#include "world/system/game/guide/EndlessGuideUI.h"

namespace {

using platform::Vec2;

// Writes down every operation called, and may close the overlay as a step would.
class RecordingGuide final : public EndlessGuideTarget {
  public:
    // Keeps the point beside the name, so a test can check which operation ran and also what
    // position it was given.
    struct Call {
        std::string name;
        Vec2 at;
    };
    // Returning false stands for a guide that has no such operation. Such a call is not written
    // down, so a test sees it as an empty list.
    bool callGuideOperation(const std::string& name, EndlessGuideUI& overlay, Vec2 at) override {
        if (name == "unknown") {
            return false;
        }
        calls.push_back({name, at});
        // The call is recorded before the overlay is stopped, and the stop happens while the
        // overlay is still handling the touch that led here.
        if (closes) {
            overlay.stop();
        }
        return true;
    }
    // Drops the points and keeps the call order, so that a table row can state its expectation as
    // a plain list of names.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            out.push_back(c.name);
        }
        return out;
    }
    std::vector<Call> calls;
    bool closes = false;
};

// Puts a counting node under the overlay. A count of zero therefore means the overlay took the
// input, not that nobody was listening.
class EndlessGuideUITest : public ScreenServicesFixture {
  protected:
    // A touch listener on a node under the overlay, counting what reaches it.
    void SetUp() override {
        ScreenServicesFixture::SetUp();
        beneath_ = platform::Node::create();
        // The order of 0 puts this node below the overlay, which show() adds at 999.
        scene()->addChild(beneath_, 0);
        auto touches = platform::TouchListener::create();
        // Counts touches begun, so a whole tap adds one. Returning true claims the touch, as a
        // real button beneath would.
        touches->onTouchBegan = [this](platform::Touch&, platform::TouchEvent&) {
            ++touchesBeneath;
            return true;
        };
        input().addTouchListener(touches, beneath_.get());
        auto keys = platform::KeyListener::create();
        // Counts releases, not presses, so a queued release of the key is enough to add one.
        keys->onKeyReleased = [this](platform::KeyCode, platform::KeyEvent&) { ++keysBeneath; };
        input().addKeyListener(keys, beneath_.get());
    }

    // The overlay on the scene with its rectangle centred on `centre`.
    NodePtr<EndlessGuideUI> show(EndlessGuideRange range, EndlessGuideNames names,
                                 std::string text = "Tap here", bool disabled = false) {
        // The range's x and y are the rectangle's centre in world coordinates. The overlay does
        // not place the rectangle itself, so the creator's part is played here: the point is
        // converted into the space of the rectangle's parent, after the overlay has joined the
        // scene.
        NodePtr<EndlessGuideUI> overlay =
            EndlessGuideUI::create(&guide, range, std::move(names), text, disabled);
        scene()->addChild(overlay, 999);
        platform::ui::Widget* rect = overlay->rectangle();
        rect->setPosition(rect->getParent()->convertToNodeSpace({range.x, range.y}));
        frames(1);
        return overlay;
    }
    // A touch down at one point, moved to the other and released there.
    void tap(Vec2 down, Vec2 up) {
        // Each event gets a frame of its own, so that down, move and release are handled one after
        // the other. The shared touch id 1 makes them one touch.
        input().queueTouchBegan(1, down);
        frames(1);
        input().queueTouchMoved(1, up);
        frames(1);
        input().queueTouchEnded(1, up);
        frames(1);
    }

    RecordingGuide guide;
    platform::RefPtr<platform::Node> beneath_;
    int touchesBeneath = 0;
    int keysBeneath = 0;
};

TEST_F(EndlessGuideUITest, TouchesCallTheNamedOperationsAndNothingBeneathGetsThem) {
    // Centred on (540, 600), it covers x from 440 to 640 and y from 550 to 650. So (560, 620) lies
    // inside it, while (100, 1500) and (120, 1400) lie on the shade.
    const EndlessGuideRange rect{540, 600, 200, 100};
    struct Case {
        const char* what;
        EndlessGuideRange range;
        EndlessGuideNames names;
        bool disabled;
        Vec2 down;
        Vec2 up;
        std::vector<std::string> called;
    };
    // An empty name means that no operation is called for that kind of touch. The rows where
    // nothing is called still expect the touch to be taken from the node beneath.
    const std::vector<Case> cases = {
        {"a tap on the rectangle calls btn", rect, {"btn", "", ""}, false, {540, 600}, {560, 620}, {"btn"}},
        {"a touch begun outside and released on the rectangle does nothing",
         rect,
         {"btn", "", ""},
         false,
         {100, 1500},
         {540, 600},
         {}},
        {"a touch begun on the rectangle and released outside it does nothing",
         rect,
         {"btn", "", ""},
         false,
         {540, 600},
         {100, 1500},
         {}},
        {"a touch on the shade calls start and ended",
         rect,
         {"btn", "start", "ended"},
         false,
         {100, 1500},
         {120, 1400},
         {"start", "ended"}},
        {"the rectangle's tap does not reach the shade's names",
         rect,
         {"btn", "start", "ended"},
         false,
         {540, 600},
         {540, 600},
         {"btn"}},
        {"a disabled rectangle takes no tap", rect, {"btn", "", ""}, true, {540, 600}, {540, 600}, {}},
        {"0 x 0 with only ended: a release anywhere calls it",
         {0, 0, 0, 0},
         {"", "", "ended"},
         false,
         {540, 600},
         {900, 100},
         {"ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The guide and the counter are shared by the rows, so what the previous row left must go
        // before the next overlay is shown.
        guide.calls.clear();
        touchesBeneath = 0;
        NodePtr<EndlessGuideUI> overlay = show(c.range, c.names, "Tap here", c.disabled);
        tap(c.down, c.up);
        EXPECT_EQ(guide.names(), c.called);
        EXPECT_EQ(touchesBeneath, 0);
        EXPECT_NE(overlay->getParent(), nullptr) << "the overlay never closes itself";
        // Takes this row's overlay off the scene. Left there, it would compete with the next row's
        // overlay for the touches.
        overlay->stop();
        frames(1);
    }
}

TEST_F(EndlessGuideUITest, OperationsReceiveTheRectanglesCentreOrTheTouchPoint) {
    NodePtr<EndlessGuideUI> overlay = show({540, 600, 200, 100}, {"btn", "start", "ended"});
    // Both points lie within 440 to 640 by 550 to 650, so this tap calls btn. The next tap stays
    // outside and adds two calls, start at the point of touch and ended at the point of release,
    // which makes three.
    tap({600, 630}, {610, 640});
    tap({100, 1500}, {130, 1300});
    // A fatal check, since the lines below index the list.
    ASSERT_EQ(guide.calls.size(), 3u);
    EXPECT_EQ(guide.calls[0].at, Vec2(540, 600)) << "btn gets the rectangle, not the touch";
    EXPECT_EQ(guide.calls[1].at, Vec2(100, 1500));
    EXPECT_EQ(guide.calls[2].at, Vec2(130, 1300));
}

TEST_F(EndlessGuideUITest, AfterDisableTouchTouchesAreTakenButCallNothing) {
    // With both btn and ended named, each of the two taps below would call something if touches
    // were enabled.
    NodePtr<EndlessGuideUI> overlay = show({540, 600, 200, 100}, {"btn", "", "ended"});
    overlay->disableTouch();
    tap({540, 600}, {540, 600});
    tap({100, 1500}, {100, 1500});
    EXPECT_TRUE(guide.calls.empty());
    EXPECT_EQ(touchesBeneath, 0);
    overlay->enableTouch();
    tap({540, 600}, {540, 600});
    // One btn in the list also shows that the two taps made while disabled were not kept and
    // delivered later.
    EXPECT_EQ(guide.names(), std::vector<std::string>{"btn"});
}

TEST_F(EndlessGuideUITest, TheBackKeyStopsAtTheOverlay) {
    NodePtr<EndlessGuideUI> overlay = show({540, 600, 200, 100}, {"btn", "", ""});
    input().queueKeyPressed(platform::KeyCode::Back);
    input().queueKeyReleased(platform::KeyCode::Back);
    frames(1);
    EXPECT_EQ(keysBeneath, 0);
    EXPECT_TRUE(guide.calls.empty());
    overlay->stop();
    frames(1);
    // A release alone suffices, since that is what the node beneath counts. A count of exactly 1
    // shows that the earlier release was swallowed and not merely delayed.
    input().queueKeyReleased(platform::KeyCode::Back);
    frames(1);
    EXPECT_EQ(keysBeneath, 1) << "closed, it lets the key through";
}

TEST_F(EndlessGuideUITest, AnOperationMayCloseTheOverlayFromItsOwnTouch) {
    // Makes the recording guide stop the overlay from within the btn call, so the overlay is
    // removed while its own touch handler is running.
    guide.closes = true;
    NodePtr<EndlessGuideUI> overlay = show({540, 600, 200, 100}, {"btn", "", ""});
    tap({540, 600}, {540, 600});
    EXPECT_EQ(guide.names(), std::vector<std::string>{"btn"});
    EXPECT_EQ(overlay->getParent(), nullptr);
    tap({540, 600}, {540, 600});
    // The count covers both taps: the first was taken by the overlay, although it closed on it,
    // and only the second came through.
    EXPECT_EQ(touchesBeneath, 1) << "once closed, touches reach what lay beneath";
}

TEST_F(EndlessGuideUITest, ResetEventResizesTheRectangleInPlaceAndTakesTheNewNames) {
    NodePtr<EndlessGuideUI> overlay = show({540, 600, 200, 100}, {"first", "", ""});
    platform::ui::Widget* rect = overlay->rectangle();
    const Vec2 before = rect->getPosition();
    // The new centre (300, 1000) is stored in range() but not applied to the widget, whose
    // position must stay as it was. Only the size and the names take effect at once.
    overlay->resetEvent({300, 1000, 400, 300}, {"second", "", ""});
    EXPECT_EQ(rect->getPosition(), before) << "the creator moves it";
    EXPECT_EQ(rect->getContentSize().width, 400);
    EXPECT_EQ(rect->getContentSize().height, 300);
    EXPECT_EQ(overlay->range().x, 300);
    // Still centred on (540, 600) but now 400 by 300, the rectangle covers x from 340 to 740. At x
    // = 700 the tap would have missed the old right edge at 640.
    tap({700, 600}, {700, 600});  // inside the grown rectangle only
    EXPECT_EQ(guide.names(), std::vector<std::string>{"second"});
}

TEST_F(EndlessGuideUITest, TheTextBoxShowsTheTextOrHidesWithoutOne) {
    NodePtr<EndlessGuideUI> withText = show({540, 600, 200, 100}, {"btn", "", ""}, "Tap Start");
    EXPECT_TRUE(withText->textBox()->isVisible());
    EXPECT_EQ(withText->seekWidgetByName<platform::ui::TextBase>("02WJYD_WenZitext")->getString(),
              "Tap Start");
    // Its centre stands half its height below three quarters of the screen's height.
    const platform::ui::Widget* box = withText->textBox();
    const float visibleHeight = director().getVisibleSize().height;
    // The box's position is in its parent's space, so it goes through the parent to world
    // coordinates before it is compared with the screen's height.
    const float centreY = box->getParent()->convertToWorldSpace(box->getPosition()).y;
    EXPECT_FLOAT_EQ(centreY, 0.75f * visibleHeight - box->getContentSize().height / 2);
    withText->stop();
    NodePtr<EndlessGuideUI> without = show({540, 600, 200, 100}, {"btn", "", ""}, "");
    EXPECT_FALSE(without->textBox()->isVisible());
}

TEST_F(EndlessGuideUITest, HiddenTheOverlayShowsNothingAndAnUnknownNameCallsNothing) {
    // This is the one name for which the recording guide returns false. The overlay has to bear
    // that and stay open.
    NodePtr<EndlessGuideUI> overlay = show({540, 600, 200, 100}, {"unknown", "", ""});
    tap({540, 600}, {540, 600});
    EXPECT_TRUE(guide.calls.empty()) << "a name the guide lacks is logged and skipped";
    EXPECT_NE(overlay->getParent(), nullptr);
    // Hiding works on the root's visibility. The overlay is not closed by it and can be shown
    // again.
    overlay->visibleGuideUI(false);
    EXPECT_FALSE(overlay->getRoot()->isVisible());
    overlay->visibleGuideUI(true);
    EXPECT_TRUE(overlay->getRoot()->isVisible());
}

}  // namespace

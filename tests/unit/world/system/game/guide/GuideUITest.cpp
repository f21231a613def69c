// The tutorial's blocking overlay: the strict touch square, what the two announcements carry, when the
// overlay closes itself, and that nothing beneath it receives a touch or the back key.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "platform/input/EventListener.h"
#include "platform/ui/Layout.h"
#include "tests/unit/world/utils/ScreenServicesFixture.h"
#include "world/system/game/guide/GuideUI.h"

namespace {

using platform::Vec2;

constexpr const char* kStart = "test_guideStart";
constexpr const char* kEnded = "test_guideEnded";

// Puts two witnesses around the overlay: `heard` collects the events it announces, while the
// counters record touches and back keys that got past it to the node beneath.
class GuideUITest : public ScreenServicesFixture {
  protected:
    void SetUp() override {
        ScreenServicesFixture::SetUp();
        for (const char* name : {kStart, kEnded}) {
            g_gi->eventCenter->addEventListener(name, [this](const platform::Value& e) {
                const platform::Value pos = e.get("pos");
                // The name is taken from the event's own data, not from the name subscribed to, so
                // the data is checked too. Coordinates are rounded to whole numbers, giving text
                // such as "test_guideStart (500,800)".
                heard.push_back(fmt::format("{} ({:.0f},{:.0f})", e.get("name").asText(),
                                            pos.get("x").asNumber(), pos.get("y").asNumber()));
            });
        }
        // What lies beneath the overlay: a swallowing touch listener and a back-key listener.
        below = platform::Node::create();
        // Order 0 lies under the 10 used by show(), so the overlay is offered a touch first.
        scene()->addChild(below, 0);
        auto touches = platform::TouchListener::create();
        touches->onTouchBegan = [this](platform::Touch&, platform::TouchEvent&) {
            ++touchesBelow;
            return true;
        };
        input().addTouchListener(touches, below.get());
        auto keys = platform::KeyListener::create();
        keys->onKeyReleased = [this](platform::KeyCode, platform::KeyEvent&) { ++keysBelow; };
        input().addKeyListener(keys, below.get());
    }

    // The frame after adding lets the overlay settle in the scene before a test touches it.
    NodePtr<GuideUI> show(GuideUI::Range range, GuideUI::EventNames names) {
        NodePtr<GuideUI> overlay = GuideUI::create(range, std::move(names));
        scene()->addChild(overlay, 10);
        frames(1);
        return overlay;
    }
    void touch(Vec2 from, Vec2 to) {
        input().dispatchTouchBegan(1, from);
        input().dispatchTouchEnded(1, to);
        frames(1);
    }
    // A closed overlay has left its parent. The caller's NodePtr keeps the object alive, so it can
    // still be asked after it has removed itself.
    static bool shown(const NodePtr<GuideUI>& overlay) { return overlay->getParent() != nullptr; }

    platform::RefPtr<platform::Node> below;
    int touchesBelow = 0;
    int keysBelow = 0;
    std::vector<std::string> heard;
};

// One touch from beginning to end, the events expected from it in order, and whether it takes the
// overlay away.
struct TouchCase {
    const char* what;
    Vec2 from;
    Vec2 to;
    std::vector<std::string> heard;
    bool closes;
};

TEST_F(GuideUITest, OnlyATouchBeginningStrictlyInsideTheSquareCompletesTheStep) {
    // The square: centre (500, 800), side 150, so x in (425, 575) and y in (725, 875).
    const std::vector<TouchCase> cases = {
        {"begins outside, released inside", {300, 800}, {500, 800}, {}, false},
        {"begins inside, released far outside",
         {510, 790},
         {20, 1800},
         {"test_guideStart (500,800)", "test_guideEnded (20,1800)"},
         true},
        {"begins near the edge: start carries the centre",
         {574, 726},
         {574, 726},
         {"test_guideStart (500,800)", "test_guideEnded (574,726)"},
         true},
        {"on the left border", {425, 800}, {500, 800}, {}, false},
        {"on the right border", {575, 800}, {500, 800}, {}, false},
        {"on the bottom border", {500, 725}, {500, 800}, {}, false},
        {"on the top border", {500, 875}, {500, 800}, {}, false},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        NodePtr<GuideUI> overlay = show({500, 800, 150}, {kStart, kEnded});
        touch(c.from, c.to);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(shown(overlay), !c.closes);
        // Holds for all cases: a touch that missed never armed the square, and the release of one
        // that hit has disarmed it.
        EXPECT_FALSE(overlay->armed());
        // An overlay that did not close would still be blocking when the next case shows its own,
        // so it is stopped by hand.
        if (shown(overlay)) {
            overlay->stop();
        }
    }
    // Counted over all the cases, including the touches that missed the square: a miss is
    // swallowed too.
    EXPECT_EQ(touchesBelow, 0);
}

TEST_F(GuideUITest, AnArmedSquareClosesAlsoWithoutNamesAndAnnouncesOnlyTheNamedEvent) {
    NodePtr<GuideUI> onlyStart = show({500, 800, 150}, {kStart, ""});
    touch({500, 800}, {500, 800});
    EXPECT_EQ(heard, (std::vector<std::string>{"test_guideStart (500,800)"}));
    EXPECT_FALSE(shown(onlyStart));

    // The first overlay's announcement has to go, or the check for silence below would find it.
    heard.clear();
    NodePtr<GuideUI> unnamed = show({500, 800, 150}, {});
    touch({500, 800}, {100, 100});
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(shown(unnamed));
}

TEST_F(GuideUITest, ASizeZeroSquareIsAPlainBlockerThatNeverClosesByItself) {
    // With side 0 both borders fall on the centre, and no x is strictly between 500 and 500. So
    // even the touch at exactly (500, 800) is outside and cannot arm the square.
    NodePtr<GuideUI> overlay = show({500, 800, 0}, {kStart, kEnded});
    for (Vec2 at : {Vec2{500, 800}, Vec2{10, 10}, Vec2{1000, 1900}}) {
        touch(at, at);
    }
    pressBack();
    frames(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(shown(overlay));
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_EQ(keysBelow, 0);

    // With the overlay gone, the same touch and key reach the node below. This proves that the
    // listeners there work, and that the zeros above were the overlay's doing.
    overlay->stop();
    touch({10, 10}, {10, 10});
    pressBack();
    EXPECT_EQ(touchesBelow, 1);
    EXPECT_EQ(keysBelow, 1);
}

TEST_F(GuideUITest, TheShadeCoversTheVisibleScreenAndItsOpacityCanBeCleared) {
    NodePtr<GuideUI> overlay = show({0, 0, 0}, {});
    const platform::Size visible = director().getVisibleSize();
    const platform::Vec2 origin = director().getVisibleOrigin();
    // The points lie one unit inside two opposite corners. They are counted from the visible
    // origin, which need not be (0, 0).
    EXPECT_TRUE(overlay->shade()->canTouchAt(origin + Vec2{1, 1}));
    EXPECT_TRUE(overlay->shade()->canTouchAt(origin + Vec2{visible.width - 1, visible.height - 1}));
    overlay->setShadeOpacity(0);
    // The opacity is read from a Layout, so the shade's node must really be one.
    auto* root = dynamic_cast<platform::ui::Layout*>(overlay->shade());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getBackGroundColorOpacity(), 0);
}

}  // namespace

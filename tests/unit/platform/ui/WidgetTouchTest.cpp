// Touches on widgets through the input dispatcher: began/moved/ended/canceled and clicks, what keeps a
// touch from beginning (hidden ancestors, clipping parents, disabled widgets), swallowing, the pressed
// look, and listeners that remove their widget.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/ErrorGuard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "unit/platform/ui/UiFixture.h"

namespace {

using platform::Vec2;
using platform::ui::Button;
using platform::ui::Layout;
using platform::ui::TouchEventType;
using platform::ui::Widget;
using platform::ui::WidgetLook;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// "ok" covers x 60..140, y 80..120; "inner" covers 230..270 on both axes, inside "holder" (200..300).
constexpr const char* kLayout = R"({
  "version": 1,
  "root": {"name": "root", "kind": "Layout", "size": [400, 400], "children": [
    {"name": "ok", "kind": "Button", "position": [100, 100], "size": [80, 40]},
    {"name": "holder", "kind": "Layout", "position": [200, 200], "size": [100, 100], "children": [
      {"name": "inner", "kind": "Button", "position": [50, 50], "size": [40, 40]}
    ]}
  ]}
})";

const char* typeName(TouchEventType type) {
    switch (type) {
        case TouchEventType::Began:
            return "began";
        case TouchEventType::Moved:
            return "moved";
        case TouchEventType::Ended:
            return "ended";
        case TouchEventType::Canceled:
            return "canceled";
    }
    return "?";
}

class UiWidgetTouchTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        layout = show(kLayout);
        ok = find(layout, "ok");
        inner = find(layout, "inner");
        holder = find<Layout>(layout, "holder");
    }

    // Logs "name:event" for the widget's touch events and "name:click" for its clicks.
    void record(Widget* widget) {
        std::string name = widget->getName();
        widget->addTouchEventListener(
            [this, name](Widget*, TouchEventType type) { log.push_back(name + ":" + typeName(type)); });
        widget->addClickEventListener([this, name](Widget*) { log.push_back(name + ":click"); });
    }

  public:
    platform::ui::LayoutFile layout;
    Widget* ok = nullptr;
    Widget* inner = nullptr;
    Layout* holder = nullptr;
    std::vector<std::string> log;
};

struct Step {
    char phase;  // 'b'egan, 'm'oved, 'e'nded
    Vec2 point;
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

class UiTouchSequenceTest : public UiWidgetTouchTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(UiTouchSequenceTest, DeliversTheEventsOfTheTouch) {
    record(ok);
    for (const Step& s : GetParam().steps) {
        if (s.phase == 'b') {
            press(s.point);
        } else if (s.phase == 'm') {
            move(s.point);
        } else {
            release(s.point);
        }
    }
    EXPECT_THAT(log, ElementsAreArray(GetParam().expected));
    EXPECT_FALSE(ok->isHighlighted());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UiTouchSequenceTest,
    ::testing::Values(
        SequenceCase{
            "TapInside", {{'b', {100, 100}}, {'e', {100, 100}}}, {"ok:began", "ok:ended", "ok:click"}},
        SequenceCase{
            "TapOnTheEdge", {{'b', {60, 80}}, {'e', {60, 80}}}, {"ok:began", "ok:ended", "ok:click"}},
        SequenceCase{"ReleaseOutside",
                     {{'b', {100, 100}}, {'m', {200, 100}}, {'e', {200, 100}}},
                     {"ok:began", "ok:moved", "ok:canceled"}},
        SequenceCase{"OutAndBackIn",
                     {{'b', {100, 100}}, {'m', {300, 300}}, {'m', {110, 100}}, {'e', {110, 100}}},
                     {"ok:began", "ok:moved", "ok:moved", "ok:ended", "ok:click"}},
        SequenceCase{"BeganOutside", {{'b', {10, 10}}, {'m', {100, 100}}, {'e', {100, 100}}}, {}}),
    [](const ::testing::TestParamInfo<SequenceCase>& p) { return std::string(p.param.name); });

struct BlockCase {
    const char* name;
    std::function<void(UiWidgetTouchTest&)> setup;
    Vec2 point;
    bool reaches;
};

class UiTouchBlockTest : public UiWidgetTouchTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(UiTouchBlockTest, DecidesWhetherTheTouchBegins) {
    record(inner);
    GetParam().setup(*this);
    tap(GetParam().point);
    if (GetParam().reaches) {
        EXPECT_THAT(log, ElementsAre("inner:began", "inner:ended", "inner:click"));
    } else {
        EXPECT_THAT(log, IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, UiTouchBlockTest,
    ::testing::Values(
        BlockCase{"Visible", [](UiWidgetTouchTest&) {}, {250, 250}, true},
        BlockCase{
            "HiddenParent", [](UiWidgetTouchTest& fx) { fx.holder->setVisible(false); }, {250, 250}, false},
        BlockCase{"HiddenRoot",
                  [](UiWidgetTouchTest& fx) { fx.layout.root->setVisible(false); },
                  {250, 250},
                  false},
        BlockCase{
            "HiddenItself", [](UiWidgetTouchTest& fx) { fx.inner->setVisible(false); }, {250, 250}, false},
        // Moved so it pokes out of its parent's right edge (x 275..315, parent ends at 300).
        BlockCase{"ClippedPartInsideTheClip",
                  [](UiWidgetTouchTest& fx) {
                      fx.holder->setClippingEnabled(true);
                      fx.inner->setPosition(95, 50);
                  },
                  {290, 250},
                  true},
        BlockCase{"ClippedPartOutsideTheClip",
                  [](UiWidgetTouchTest& fx) {
                      fx.holder->setClippingEnabled(true);
                      fx.inner->setPosition(95, 50);
                  },
                  {310, 250},
                  false},
        BlockCase{"OutsideAParentThatDoesNotClip",
                  [](UiWidgetTouchTest& fx) { fx.inner->setPosition(95, 50); },
                  {310, 250},
                  true},
        BlockCase{"Disabled", [](UiWidgetTouchTest& fx) { fx.inner->setEnabled(false); }, {250, 250}, false},
        BlockCase{"TouchDisabled",
                  [](UiWidgetTouchTest& fx) { fx.inner->setTouchEnabled(false); },
                  {250, 250},
                  false},
        BlockCase{"NotBrightStillTakesTouches",
                  [](UiWidgetTouchTest& fx) { fx.inner->setBright(false); },
                  {250, 250},
                  true}),
    [](const ::testing::TestParamInfo<BlockCase>& p) { return std::string(p.param.name); });

TEST_F(UiWidgetTouchTest, ASwallowingWidgetKeepsTheTouchFromWidgetsBelow) {
    Widget* root = layout.root.get();
    root->setTouchEnabled(true);
    record(root);
    record(ok);
    tap({100, 100});
    EXPECT_THAT(log, ElementsAre("ok:began", "ok:ended", "ok:click"));

    log.clear();
    ok->setSwallowTouches(false);
    tap({100, 100});
    EXPECT_THAT(log,
                ElementsAre("ok:began", "root:began", "ok:ended", "ok:click", "root:ended", "root:click"));
}

TEST_F(UiWidgetTouchTest, AHiddenWidgetLetsTheTouchThroughToTheOneBelow) {
    Widget* root = layout.root.get();
    root->setTouchEnabled(true);
    record(root);
    record(ok);
    ok->setVisible(false);
    tap({100, 100});
    EXPECT_THAT(log, ElementsAre("root:began", "root:ended", "root:click"));
}

TEST_F(UiWidgetTouchTest, APressShowsThePressedLookUntilRelease) {
    auto* button = static_cast<Button*>(ok);
    button->loadTextures("up.png", "down.png", "off.png");
    press({100, 100});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getLook(), WidgetLook::Pressed);
    EXPECT_EQ(button->getShownRenderer(), button->getPressedRenderer());
    EXPECT_TRUE(button->getPressedRenderer()->isVisible());
    EXPECT_FALSE(button->getNormalRenderer()->isVisible());
    move({300, 300});
    EXPECT_EQ(button->getLook(), WidgetLook::Normal);
    release({300, 300});
    EXPECT_EQ(button->getShownRenderer(), button->getNormalRenderer());

    button->setBright(false);
    EXPECT_EQ(button->getLook(), WidgetLook::Disabled);
    EXPECT_EQ(button->getShownRenderer(), button->getDisabledRenderer());
}

TEST_F(UiWidgetTouchTest, AButtonWithoutADisabledImageGreysItsNormalOne) {
    auto* button = static_cast<Button*>(ok);
    button->loadTextures("up.png", "", "");
    button->setBright(false);
    EXPECT_EQ(button->getShownRenderer(), button->getNormalRenderer());
    EXPECT_EQ(button->getNormalRenderer()->getColor(), Button::kGreyed);
    button->setBright(true);
    EXPECT_EQ(button->getNormalRenderer()->getColor(), platform::Color3B::white());
}

TEST_F(UiWidgetTouchTest, AClickMayCloseTheWholeScreen) {
    Widget* root = layout.root.get();
    ok->addClickEventListener([root](Widget*) { root->removeFromParent(); });
    record(inner);
    layout.root.reset();  // the scene holds the only reference now
    tap({100, 100});
    frames(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap({250, 250});
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(UiWidgetTouchTest, AWidgetTakesTouchesAgainAfterItWasCleanedUpAndReAdded) {
    record(ok);
    platform::RefPtr<Widget> root = layout.root;
    root->removeFromParent();  // with clean-up: its listeners end
    tap({100, 100});
    EXPECT_THAT(log, IsEmpty());
    scene->addChild(root);
    tap({100, 100});
    EXPECT_THAT(log, ElementsAre("ok:began", "ok:ended", "ok:click"));
}

TEST_F(UiWidgetTouchTest, ATouchPositionIsRememberedPerPhase) {
    press({90, 95});
    move({95, 100});
    release({200, 210});
    EXPECT_EQ(ok->getTouchBeganPosition(), Vec2(90, 95));
    EXPECT_EQ(ok->getTouchMovePosition(), Vec2(95, 100));
    EXPECT_EQ(ok->getTouchEndPosition(), Vec2(200, 210));
}

TEST_F(UiWidgetTouchTest, AListenerThatThrowsDoesNotStopTheOthers) {
    std::vector<std::string> reported;
    auto previous =
        platform::setUncaughtErrorHandler([&](const std::string& message) { reported.push_back(message); });
    ok->addTouchEventListener([](Widget*, TouchEventType) { throw std::runtime_error("boom"); });
    ok->addClickEventListener([this](Widget*) { log.push_back("click"); });
    tap({100, 100});
    platform::setUncaughtErrorHandler(previous);
    EXPECT_THAT(log, ElementsAre("click"));
    EXPECT_EQ(reported.size(), 2u);
}

}  // namespace

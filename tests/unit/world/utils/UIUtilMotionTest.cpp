/*
 * Drives the pop-up motions, the Back key, text fitting and the click sound on a running scene,
 * stepping frames by hand so that times can be measured. A motion is started on a panel or pop-up,
 * its callback sets a flag, and the frames counted until then give its duration. Pop-ups are
 * opened with their entrance and Back listener attached, so tests that need them at rest first let
 * a second pass. Time moves only through the frame helpers; between them touches and key presses
 * act on a frozen scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/scene/LayerColor.h"
#include "platform/ui/Layout.h"
#include "tests/unit/world/utils/ScreenServicesFixture.h"
#include "world/utils/UIUtil.h"

namespace {

// A pop-up built around a plain panel, counting the calls of its stopEvent.
class TestPopup : public uiBase, public PopupExtras {
  public:
    // Counts instead of merely noting the call, so that a second run during one exit would show.
    void stopEvent() override { ++stopEvents; }
    int stopEvents = 0;
};

class UIUtilMotionTest : public ScreenServicesFixture {
  protected:
    // A panel of that height (a backdrop of that opacity) under the running scene, at (540, 500).
    platform::RefPtr<platform::ui::Layout> addPanel(float height, std::uint8_t backdrop = 0,
                                                    float scale = 1) {
        // The background is solid in every case; a backdrop of 0 just makes it fully transparent,
        // which the motions treat as having none.
        platform::RefPtr<platform::ui::Layout> panel = platform::ui::Layout::create();
        panel->setContentSize({800, height});
        panel->setPosition(540, 500);
        panel->setScale(scale);
        panel->setBackGroundColorType(platform::ui::BackgroundColorType::Solid);
        panel->setBackGroundColor({10, 20, 30});
        panel->setBackGroundColorOpacity(backdrop);
        scene()->addChild(panel);
        return panel;
    }
    // Returns while the entrance is still running. The pop-up must be in the tree before the
    // entrance and the listener are attached, and the returned pointer lets a test read it after
    // it has left the scene.
    NodePtr<TestPopup> openPopup(platform::Node* parent, int z) {
        platform::RefPtr<platform::ui::Layout> root = platform::ui::Layout::create();
        root->setContentSize({900, 1068});
        root->setPosition(540, 400);
        NodePtr<TestPopup> popup = uiBase::create<TestPopup>(root);
        parent->addChild(popup, z);
        UIUtil::runScaleInAction(popup.get());
        UIUtil::registBackKeyListener(popup.get());
        return popup;
    }
    // Frames until the flag is set; the frame time that took, or -1 after 3 s.
    double timeUntil(const bool& flag) {
        for (int i = 1; i <= 180; ++i) {
            frames(1);
            if (flag) {
                return i * static_cast<double>(kDt);
            }
        }
        return -1;
    }
};

TEST_F(UIUtilMotionTest, TheDropInCallsBackAfterItsFallAndSquash) {
    struct Case {
        float height;
        double callbackAt;
    };
    // The time depends on the height: a panel of 534 takes longer than one of 1920. The tolerance
    // of 2.5 frames absorbs rounding to whole frames.
    for (const Case& c : {Case{1068, 0.53}, Case{534, 0.63}, Case{1920, 0.50}}) {
        SCOPED_TRACE(c.height);
        auto panel = addPanel(c.height);
        bool done = false;
        UIUtil::runMoveUpInAction(panel.get(), [&] { done = true; });
        // Hidden at once, so that the panel is not seen at its resting place before the fall
        // begins.
        EXPECT_FALSE(panel->isVisible());
        EXPECT_NEAR(timeUntil(done), c.callbackAt, 2.5 * kDt);
        EXPECT_TRUE(panel->isVisible());
        panel->removeFromParent();
    }
}

TEST_F(UIUtilMotionTest, TheDropInEndsWhereItBeganRaisedByTheShareItWasScaledDown) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        auto panel = addPanel(1000, 0, scale);
        UIUtil::runMoveUpInAction(panel.get());
        seconds(1.5);
        // At scale 0.5 the panel ends at 500 + 1000 * 0.5 * 0.5 = 750; at scale 1 the added share
        // is zero and it ends at 500. The anchor is left at the bottom middle.
        EXPECT_NEAR(panel->getPositionY(), 500 + 1000 * 0.5f * (1 - scale), 0.01);
        EXPECT_NEAR(panel->getPositionX(), 540, 0.01);
        EXPECT_EQ(panel->getAnchorPoint(), (platform::Vec2{0.5f, 0}));
        EXPECT_FLOAT_EQ(panel->getScale(), scale);
        panel->removeFromParent();
    }
}

TEST_F(UIUtilMotionTest, TheBackdropFadesBackInOnlyWhenThereWasOne) {
    for (std::uint8_t backdrop : {std::uint8_t{0}, std::uint8_t{150}}) {
        SCOPED_TRACE(int(backdrop));
        auto panel = addPanel(1068, backdrop);
        bool done = false;
        UIUtil::runMoveUpInAction(panel.get(), [&] { done = true; });
        // The panel's own background goes transparent for the fall. When there was a backdrop, a
        // colour layer stands in at the callback; once that layer is gone, the panel has its
        // original opacity back.
        EXPECT_EQ(panel->getBackGroundColorOpacity(), 0);
        timeUntil(done);
        // The result of timeUntil is dropped above, so this stops the test if the callback did not
        // come.
        ASSERT_TRUE(done);
        auto layers = [&] {
            int n = 0;
            // Counts the direct children that are colour layers; the cast gives null for other
            // nodes.
            for (const auto& child : panel->getChildren()) {
                n += dynamic_cast<platform::LayerColor*>(child.get()) != nullptr ? 1 : 0;
            }
            return n;
        };
        EXPECT_EQ(layers(), backdrop > 0 ? 1 : 0);
        seconds(0.4);
        EXPECT_EQ(layers(), 0);
        EXPECT_EQ(panel->getBackGroundColorOpacity(), backdrop);
        panel->removeFromParent();
    }
}

TEST_F(UIUtilMotionTest, TheSideAndShrinkMotionsCallBackWhenTheyEnd) {
    struct Case {
        const char* what;
        // The five motions share one signature, so a table of function pointers can run them
        // through the same steps.
        void (*run)(platform::ui::Widget*, UIUtil::Callback);
        double callbackAt;
    };
    const Case cases[] = {
        {"right in", &UIUtil::runMoveRightInAction, 0.35}, {"right out", &UIUtil::runMoveRightOutAction, 0.4},
        {"left in", &UIUtil::runMoveInAction, 1.0},        {"left out", &UIUtil::runMoveOutAction, 0.8},
        {"up out", &UIUtil::runMoveUpOutAction, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto panel = addPanel(600);
        bool done = false;
        c.run(panel.get(), [&] { done = true; });
        EXPECT_NEAR(timeUntil(done), c.callbackAt, 2.5 * kDt);
        // These exits leave the panel visible at their end, unlike the shrinking exit, which hides
        // it.
        EXPECT_TRUE(panel->isVisible());
        panel->removeFromParent();
    }
}

TEST_F(UIUtilMotionTest, TheShrinkingExitEndsInTheBirthPointHidden) {
    NodePtr<TestPopup> popup = openPopup(scene(), 10);
    seconds(1);
    // Set after the entrance and well away from the root's place at (540, 400), so the end
    // position can come only from this point.
    popup->__bornPos = {100, 200};
    bool done = false;
    UIUtil::runScaleOutAction(popup.get(), [&] { done = true; });
    EXPECT_NEAR(timeUntil(done), 0.6, 2.5 * kDt);
    platform::ui::Widget* root = popup->getRoot();
    EXPECT_NEAR(root->getPositionX(), 100, 0.5);
    EXPECT_NEAR(root->getPositionY(), 200, 0.5);
    EXPECT_FALSE(root->isVisible());
    EXPECT_FLOAT_EQ(root->getScale(), 0);
}

TEST_F(UIUtilMotionTest, StopExitsUpwardThenRunsStopEventAndDestroysThePanelOnce) {
    NodePtr<TestPopup> popup = openPopup(scene(), 10);
    popup->hasStopEvent = true;
    seconds(1);
    popup->stop();
    seconds(0.1);
    // The second stop falls inside the running exit. It must neither restart the motion nor lead
    // to a second stopEvent.
    popup->stop();
    EXPECT_EQ(popup->getParent(), scene());
    // 0.3 s after the first stop the upward exit, which takes 0.2 s, is over and the pop-up is out
    // of the tree.
    seconds(0.2);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(popup->stopEvents, 1);
    // Leaves time for a late second call to turn up, if the repeated stop had queued one.
    seconds(0.5);
    EXPECT_EQ(popup->stopEvents, 1);
}

TEST_F(UIUtilMotionTest, TouchesDuringAnEntranceNeverReachTheScreenBelow) {
    struct Case {
        const char* name;
        void (*open)(uiBase*);
    };
    for (const Case& c :
         {Case{"drop-in", &UIUtil::runScaleInAction}, Case{"slide-in", &UIUtil::runScaleInAction1}}) {
        SCOPED_TRACE(c.name);
        // A button below at the screen's corner, far from where the pop-up's panel ends up.
        platform::RefPtr<platform::ui::Widget> below = platform::ui::Widget::create();
        below->setContentSize({200, 100});
        below->setPosition(100, 100);
        below->setTouchEnabled(true);
        int clicks = 0;
        below->addClickEventListener([&](platform::ui::Widget*) { ++clicks; });
        scene()->addChild(below);
        platform::RefPtr<platform::ui::Layout> root = platform::ui::Layout::create();
        root->setContentSize({600, 600});
        root->setPosition(540, 960);
        NodePtr<TestPopup> popup = uiBase::create<TestPopup>(root);
        scene()->addChild(popup, 10);
        c.open(popup.get());
        // Three full taps spread over six frames, the first after two frames, so they fall early
        // in the entrance. Each has a touch down and up, as a lone touch down would not count as a
        // click.
        for (int i = 0; i < 3; ++i) {
            frames(2);
            input().dispatchTouchBegan(1, {100, 100});
            input().dispatchTouchEnded(1, {100, 100});
        }
        EXPECT_EQ(clicks, 0) << "a tap during the entrance reached the screen below";
        // Once the entrance is over the same tap must get through, so the guard may not outlive
        // the motion.
        seconds(1);
        input().dispatchTouchBegan(1, {100, 100});
        input().dispatchTouchEnded(1, {100, 100});
        EXPECT_EQ(clicks, 1) << "the guard stayed after the entrance";
        popup->removeFromParent();
        below->removeFromParent();
    }
}

TEST_F(UIUtilMotionTest, TheBackKeyClosesOnlyTheTopMostPopUpEveryTime) {
    NodePtr<TestPopup> lower = openPopup(scene(), 10);
    // The upper pop-up is a child of the lower one, so its 5 counts within that parent only. It
    // closes before its parent although 5 is less than 10, and the third, at 20 beside the parent,
    // closes first.
    NodePtr<TestPopup> upper = openPopup(lower.get(), 5);
    NodePtr<TestPopup> third = openPopup(scene(), 20);
    seconds(1);
    pressBack();
    // Long enough for the 0.2 s exit to end before the next press.
    seconds(0.3);
    EXPECT_EQ(third->getParent(), nullptr);
    EXPECT_NE(upper->getParent(), nullptr);
    pressBack();
    seconds(0.3);
    EXPECT_EQ(upper->getParent(), nullptr);
    EXPECT_NE(lower->getParent(), nullptr);
    pressBack();
    seconds(0.3);
    EXPECT_EQ(lower->getParent(), nullptr);
}

TEST_F(UIUtilMotionTest, ABackPressDuringAnExitReachesThePopUpBelow) {
    NodePtr<TestPopup> lower = openPopup(scene(), 10);
    NodePtr<TestPopup> upper = openPopup(scene(), 20);
    seconds(1);
    upper->stop();
    // The exit is still running here, so the upper pop-up is in the tree but no longer takes the
    // key; the press closes the lower one instead.
    seconds(0.05);
    pressBack();
    seconds(0.3);
    EXPECT_EQ(upper->getParent(), nullptr);
    EXPECT_EQ(lower->getParent(), nullptr);
}

TEST_F(UIUtilMotionTest, AListenerWithACallbackThatKeepsThePanelOpenAnswersOnce) {
    auto panel = uiBase::create<uiBase>(platform::ui::Layout::create());
    scene()->addChild(panel);
    int heard = 0;
    // The callback leaves the panel open, so the second press finds the listener still on a live
    // panel, yet it is used up after one answer.
    UIUtil::registBackKeyListener(panel.get(), [&] { ++heard; });
    pressBack();
    pressBack();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(panel->getParent(), scene());
}

TEST_F(UIUtilMotionTest, TextFittingCountsCharactersByWidthAndOnlyEverShrinks) {
    auto label = platform::ui::Text::create();
    label->setTextAreaSize({600, 80});
    label->setFontSize(40);
    struct Step {
        std::string text;
        float size;
    };
    // The rows share one label and depend on their order. A text that is too wide gets (width -
    // current size) / ems: 20 full characters give (600 - 40) / 20 = 28. "ok" would fit at a
    // larger size but stays at 26, and an empty text changes nothing.
    const Step steps[] = {
        {"\u4f60\u597d\u4e16\u754c", 40},
        {"\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03\u516b\u4e5d\u5341\u4e00\u4e8c\u4e09\u56db\u4e94\u516d"
         "\u4e03\u516b"
         "\u4e5d\u5341",
         28},
        // Latin letters count half an em each: 4 × (7 × 0.5 + 2) = 22 ems.
        {"Quelvar\u8d26\u53f7Quelvar\u8d26\u53f7Quelvar\u8d26\u53f7Quelvar\u8d26\u53f7", (600 - 28) / 22.0f},
        {"ok", 26},
        {"", 26},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh", (600 - 26) / 30.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        UIUtil::reSetTextUISize(label.get(), s.text);
        EXPECT_NEAR(label->getFontSize(), s.size, 0.01);
        EXPECT_EQ(label->getString(), s.text);
    }
}

TEST_F(UIUtilMotionTest, TextFittingNeverGivesASizeOfZeroOrBelow) {
    // With a font size of 40 these widths make width minus size 0, -10 and -40, where plain
    // division would give a size of zero or less. The empty text adds the case of no characters to
    // divide by.
    for (float width : {40.0f, 30.0f, 0.0f}) {
        SCOPED_TRACE(width);
        auto label = platform::ui::Text::create();
        label->setTextAreaSize({width, 80});
        label->setFontSize(40);
        UIUtil::reSetTextUISize(label.get(), "some text");
        EXPECT_GT(label->getFontSize(), 0);
        UIUtil::reSetTextUISize(label.get(), "");
        EXPECT_GT(label->getFontSize(), 0);
    }
}

TEST_F(UIUtilMotionTest, TheClickSoundPlaysAtTouchDownBesideTheButtonsHandler) {
    // Covers both overloads, the button given by name and by pointer.
    for (bool byName : {true, false}) {
        SCOPED_TRACE(byName);
        platform::RefPtr<platform::ui::Layout> root = platform::ui::Layout::create();
        root->setContentSize({1080, 1920});
        platform::RefPtr<platform::ui::Widget> button = platform::ui::Widget::create();
        button->setName("ok_button");
        button->setContentSize({200, 100});
        button->setPosition(540, 960);
        button->setTouchEnabled(true);
        root->addChild(button);
        auto screen = uiBase::create<uiBase>(root);
        scene()->addChild(screen);
        int clicks = 0;
        // The click handler is registered first, so the test also shows that adding the sound does
        // not replace it.
        screen->regEvent("ok_button",
                         ccClick::create([&](platform::ui::Widget*, WidgetEventKind) { ++clicks; }));
        if (byName) {
            UIUtil::registButtonMusic(screen.get(), "ok_button");
        } else {
            UIUtil::registButtonMusic(screen.get(), button.get());
        }
        // Drops sounds recorded before the tap, so that the count below is the tap's own.
        played.clear();
        input().dispatchTouchBegan(1, {540, 960});
        EXPECT_EQ(played.size(), 1u);
        EXPECT_EQ(clicks, 0);
        input().dispatchTouchEnded(1, {540, 960});
        // Still one sound: the release runs the click handler but plays nothing further.
        EXPECT_EQ(played.size(), 1u);
        EXPECT_EQ(clicks, 1);
        // Guards the index below; an EXPECT would carry on and read an empty list.
        ASSERT_FALSE(played.empty());
        EXPECT_TRUE(played[0].ends_with("ui_click.wav"));
        screen->removeFromParent();
    }
}

}  // namespace

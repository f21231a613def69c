/*
 * Runs the loading overlay, the touch blocker and the curtain in a test scene and checks what they
 * block, when they leave and which callbacks they run. The overlay is looked up again by its tag
 * at each check, so a test sees what hangs in the scene at that moment. Touches are probed through
 * one widget kept beneath everything else. Time moves through seconds(), and most checks sit just
 * before and just after the moment something is due. The ad hooks of the curtain are static state,
 * so the teardown empties them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "tests/unit/world/utils/ScreenServicesFixture.h"
#include "world/system/alertPrompt/LoadingPropUI.h"
#include "world/system/alertPrompt/nullUI.h"
#include "world/system/alertPrompt/transitingUI.h"

namespace {

class OverlayTest : public ScreenServicesFixture {
  protected:
    void TearDown() override {
        // The ad test fills this static with lambdas that refer to its own local variables, so it
        // must be emptied before another test runs a curtain.
        transitingUI::adEntry = {};
        ScreenServicesFixture::TearDown();
    }
    // Gives null both when no child carries the tag and when the tagged child is of another type.
    LoadingPropUI* overlay() const {
        return dynamic_cast<LoadingPropUI*>(scene()->getChildByTag(g_UI_tag_Loading_Top_UI));
    }
    // A touch on the middle of the screen reaches a touch-enabled widget below the overlays, or not.
    bool touchReachesBelow() {
        // The probe widget is made once and stays in the scene at order 0, so later calls tap the
        // same widget under whatever has been added since.
        if (!below_) {
            below_ = platform::ui::Widget::create();
            below_->setContentSize({1080, 1920});
            below_->setAnchorPoint({0, 0});
            below_->setTouchEnabled(true);
            below_->addTouchEventListener([this](platform::ui::Widget*, platform::ui::TouchEventType type) {
                // Only the start of a touch counts, so a full tap adds one and not two.
                touchedBelow_ += type == platform::ui::TouchEventType::Began ? 1 : 0;
            });
            scene()->addChild(below_, 0);
        }
        const int before = touchedBelow_;
        input().dispatchTouchBegan(1, {540, 960});
        input().dispatchTouchEnded(1, {540, 960});
        return touchedBelow_ > before;
    }

  private:
    platform::RefPtr<platform::ui::Widget> below_;
    int touchedBelow_ = 0;
};

TEST_F(OverlayTest, TheWaitingOverlayAndTheTouchBlockerTakeEveryTouch) {
    EXPECT_TRUE(touchReachesBelow());
    uiUtil().addLoadingUI(0);
    EXPECT_FALSE(touchReachesBelow());
    uiUtil().removeLoadingUI();
    EXPECT_TRUE(touchReachesBelow());
    // The order 999999 puts the blocker far above the probe widget at 0.
    scene()->addChild(nullUI::create(), 999999);
    EXPECT_FALSE(touchReachesBelow());
}

TEST_F(OverlayTest, AnOverlayWithoutTimeOutStaysUntilRemoved) {
    bool called = false;
    uiUtil().addLoadingUI(0, false, false, false, [&] { called = true; });
    seconds(60);
    EXPECT_NE(overlay(), nullptr);
    EXPECT_TRUE(g_connetNet_sendStatus);
    uiUtil().removeLoadingUI();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(called);
}

TEST_F(OverlayTest, ATimeOutRunsTheCallbackThenReportsTheLostLinkThenLeaves) {
    // The two passes differ only in the report: with autoBreak the callback runs alone, without it
    // the lost link is reported after the callback. In both, the overlay is still in the scene
    // while they run.
    for (bool autoBreak : {false, true}) {
        SCOPED_TRACE(autoBreak);
        std::vector<std::string> order;
        netStatus.clear();
        const std::string handle =
            g_gi->eventCenter->addEventListener(g_name_event_netStatus, [&](const platform::Value&) {
                order.push_back(overlay() != nullptr ? "report, overlay shown" : "report, overlay gone");
            });
        uiUtil().addLoadingUI(g_LoadingOutTime, false, false, autoBreak, [&] {
            order.push_back(overlay() != nullptr ? "callback, overlay shown" : "callback, overlay gone");
        });
        // Stops 0.1 s before the time-out; the next step of 0.2 s ends 0.1 s after it.
        seconds(g_LoadingOutTime - 0.1);
        EXPECT_TRUE(order.empty());
        EXPECT_NE(overlay(), nullptr);
        seconds(0.2);
        std::vector<std::string> expected{"callback, overlay shown"};
        if (!autoBreak) {
            expected.emplace_back("report, overlay shown");
        }
        EXPECT_EQ(order, expected);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_FALSE(g_connetNet_sendStatus);
        EXPECT_TRUE(touchReachesBelow());
        // The listener writes to this pass's local vector, so it has to go before the pass ends.
        g_gi->eventCenter->removeEventListener(handle);
    }
}

TEST_F(OverlayTest, ARequestStartedByTheTimeOutCallbackKeepsItsOverlayAndTheFlag) {
    // The callback adds a new overlay while the old one is still in the scene. The old one must
    // then remove just itself and leave the sending flag up; outTime 0 shows that the survivor is
    // the new one.
    uiUtil().addLoadingUI(1, false, false, true, [&] { uiUtil().addLoadingUI(0); });
    seconds(1.2);
    EXPECT_EQ(countTagged(g_UI_tag_Loading_Top_UI), 1);
    EXPECT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->outTime, 0);
    EXPECT_TRUE(g_connetNet_sendStatus);
}

TEST_F(OverlayTest, AnOverlayRemovedBeforeItsTimeOutCallsNothing) {
    bool called = false;
    uiUtil().addLoadingUI(1, false, false, false, [&] { called = true; });
    seconds(0.5);
    uiUtil().removeLoadingUI();
    // Clears what came earlier, so that a report from the removed overlay's timer would stand out.
    netStatus.clear();
    seconds(2);
    EXPECT_FALSE(called);
    EXPECT_TRUE(netStatus.empty());
}

TEST_F(OverlayTest, TheStartButtonsOverlayShowsATipAndNoOtherDoes) {
    struct Case {
        bool ios;
        bool notShowAni;
        int lowest;
    };
    // A lowest of 0 means that no tip is expected: notShowAni keeps tipId at 0 although the last
    // argument of create asks for a tip.
    for (const Case& c : {Case{false, false, 101}, Case{true, false, 103}, Case{false, true, 0}}) {
        SCOPED_TRACE(c.ios);
        PLATFORM_IOS = c.ios;
        PLATFORM_ANDROID = !c.ios;
        std::set<int> tips;
        // Tips are drawn at random. With the 11 ids from 101 to 111 equally likely, 200 draws miss
        // a given one about once in 200 million runs, so both ends of the range can be checked.
        for (int i = 0; i < 200; ++i) {
            NodePtr<LoadingPropUI> shown = LoadingPropUI::create(0, c.notShowAni, false, false, {}, true);
            tips.insert(shown->tipId);
        }
        if (c.lowest == 0) {
            EXPECT_EQ(tips, std::set<int>{0});
            continue;
        }
        EXPECT_EQ(*tips.begin(), c.lowest);
        EXPECT_EQ(*tips.rbegin(), 111);
    }
}

TEST_F(OverlayTest, TheCurtainRunsItsOutFunctionWhenItsMotionIsOver) {
    struct Case {
        int type;
        double before;
        double after;
    };
    // Types 0 and 1 must finish between the two times. Type 2 never calls its out function here,
    // even after 10 s.
    for (const Case& c : {Case{0, 0.65, 0.75}, Case{1, 0.25, 0.35}, Case{2, 5, 10}}) {
        SCOPED_TRACE(c.type);
        int outs = 0;
        platform::Value got;
        NodePtr<transitingUI> curtain = transitingUI::create();
        curtain->preinit(
            c.type, {}, {},
            [&](const platform::Value& args) {
                ++outs;
                got = args;
            },
            platform::Value("next"));
        scene()->addChild(curtain);
        seconds(c.before);
        EXPECT_EQ(outs, 0);
        seconds(c.after - c.before);
        EXPECT_EQ(outs, c.type == 2 ? 0 : 1);
        if (outs == 1) {
            EXPECT_EQ(got, platform::Value("next"));
        }
        curtain->removeFromParent();
    }
}

TEST_F(OverlayTest, AnOpeningCurtainAsksForTheMapsAdOnlyWhenTheMapRunsNext) {
    std::vector<std::string> asked;
    int shown = 0;
    // The hook agrees to each request, so whether an ad is shown depends on the system that ran
    // last.
    transitingUI::adEntry.isShowAdEntry = [&](const char* key) {
        asked.emplace_back(key);
        return true;
    };
    transitingUI::adEntry.getQvAdUI = [&](const char*, int) { ++shown; };
    for (std::string_view system : {g_name_system_game, g_name_system_stageSystem}) {
        SCOPED_TRACE(system);
        asked.clear();
        shown = 0;
        g_gi->_last_run_system = std::string(system);
        NodePtr<transitingUI> curtain = transitingUI::create();
        curtain->preinit(1);
        scene()->addChild(curtain);
        seconds(0.5);
        // The curtain leaves the scene at 0.5 s, yet the ad still appears between 0.65 and 0.75 s,
        // so its delay must not depend on the curtain staying there.
        curtain->removeFromParent();
        const bool map = system == g_name_system_stageSystem;
        EXPECT_EQ(asked, map ? std::vector<std::string>{"Stage"} : std::vector<std::string>{});
        seconds(0.15);
        EXPECT_EQ(shown, 0);
        seconds(0.1);
        EXPECT_EQ(shown, map ? 1 : 0);
    }
}

}  // namespace

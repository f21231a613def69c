// The stage HUD's screens: the start banner and the one start signal, the teaching panel, the prop slots
// over live prop records, and the result frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/GameNumbers.h"
#include "platform/ui/ScrollView.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "world/system/game/gameui/FailBuyUI.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/gameui/gmuiStartUI.h"
#include "world/system/game/gameui/gmuiTeachUI.h"
#include "world/system/game/gameui/propUI.h"
#include "world/system/shoping/ShopBuyPropGameUI.h"

namespace {

using platform::Value;

// Drives a live HUD with touches, events and simulated time, then checks what its slots, panels
// and frames show and which events they send. A test first writes the prop records, flags or score
// it needs, because the slots and the daily hint read the records while the HUD is being built. It
// then opens the HUD for a stage, and slots ignore taps until the controls are enabled. Taps go
// through the input dispatcher, so bans and disabled controls take part as they do in play. Loops
// that build a HUD per case remove it at the end, along with their listeners, so one case cannot
// feed the next.
class BattleScreensTest : public HudFixture {
  protected:
    // Looks through the HUD's direct children by type and returns null when there is no panel.
    // Tests rely on both answers: a panel must be there on a teaching stage and gone once play has
    // started.
    gmuiTeachUI* teachingPanel(GameMainUI& hud) {
        for (const auto& child : hud.node()->getChildren()) {
            if (auto* panel = dynamic_cast<gmuiTeachUI*>(child.get())) {
                return panel;
            }
        }
        return nullptr;
    }
    // The same n picks the layout panel by name and the slot inside it by tag, so n = 1 means tag
    // 1 under "02JM_DaoJu01panel". The panel must exist, since the lookup result is used at once.
    propUI* slot(GameMainUI& hud, int n) {
        const std::string panel = "02JM_DaoJu0" + std::to_string(n) + "panel";
        return dynamic_cast<propUI*>(hud.seekWidgetByName(panel)->getChildByTag(n));
    }
    // Returns a reference into the live list, so writing through it changes what the slots read.
    PropInfo& record(int prop) {
        for (PropInfo& r : d.propInfos_t.value) {
            if (r.propType == prop) {
                return r;
            }
        }
        // ADD_FAILURE marks the test failed without leaving the function, so a reference must
        // still be returned. The first record only fills that need.
        ADD_FAILURE() << "no record of prop " << prop;
        return d.propInfos_t.value.front();
    }
    void tapSlot(GameMainUI& hud, int n) {
        platform::ui::Widget* area = slot(hud, n)->seekWidgetByName("02DJ_DaoJuTuBiaopanel");
        // The point lies 10 units inside the icon's own corner and is converted to world space.
        // Began and ended use the same touch id and the same point, which makes the pair a tap and
        // not a drag.
        const platform::Vec2 at = area->convertToWorldSpace({10, 10});
        input().dispatchTouchBegan(7, at);
        input().dispatchTouchEnded(7, at);
    }
};

TEST_F(BattleScreensTest, TheBannerShowsTheKindOfTheStageAndThenStartsPlayOnce) {
    struct Case {
        int stage;
        int kind;
        bool teaching;
    };
    // Stage 1 is kind 0 whatever its type; a teaching stage sends no start until its panel is closed.
    for (const Case& c : {Case{2, 1, false}, Case{1, 0, true}, Case{5, 2, true}, Case{16, 1, false}}) {
        SCOPED_TRACE(c.stage);
        NodePtr<GameMainUI> hud = openHud(c.stage);
        // Drops whatever opening the HUD has sent, so the counts below cover only what follows
        // startMode.
        events.clear();
        // The banner sends the start before it enables the HUD; the teaching panel enables first.
        std::optional<bool> enabledAtStart;
        // An empty optional means the start never came, while false means it came with the
        // controls still off. A plain bool could not tell these apart.
        const std::string handle = g_gi->eventCenter->addEventListener(
            g_name_event_ui_startUIFinish, [&](const Value&) { enabledAtStart = hud->buttonsEnabled(); });
        hud->startMode();
        gmuiStartUI* banner = gmuiStartUI::shared();
        EXPECT_EQ(banner->node()->getParent(), hud->node());
        EXPECT_EQ(banner->shownKind(), c.kind);
        for (int k = 0; k < 5; ++k) {
            const std::string panel = "02KS_KaiShi0" + std::to_string(k) + "panel";
            EXPECT_EQ(banner->seekWidgetByName(panel)->isVisible(), k == c.kind) << panel;
        }
        EXPECT_FALSE(hud->buttonsEnabled());
        // The two waits bracket the banner's end: it must still be running at 1.4 s and be gone by
        // 2.0 s.
        seconds(1.4);
        EXPECT_TRUE(eventsNamed(g_name_event_ui_startUIFinish).empty()) << "not before the banner ends";
        seconds(0.6);
        EXPECT_EQ(banner->node()->getParent(), nullptr) << "the banner leaves the HUD and lives on";
        gmuiTeachUI* teach = teachingPanel(*hud);
        EXPECT_EQ(teach != nullptr, c.teaching);
        if (c.teaching) {
            EXPECT_TRUE(eventsNamed(g_name_event_ui_startUIFinish).empty());
            EXPECT_FALSE(hud->buttonsEnabled());
            pressBack();  // the back key starts the stage, as Start does
        }
        ASSERT_EQ(eventsNamed(g_name_event_ui_startUIFinish).size(), 1u);
        EXPECT_TRUE(hud->buttonsEnabled());
        // Both routes end with the controls on, so only the value caught inside the listener shows
        // the order. Stage 2 has no panel, so the start comes first and the value is false; stage
        // 1 enables first, so it is true.
        EXPECT_EQ(enabledAtStart, std::optional<bool>(c.teaching));
        // The listener holds references to this pass's locals and must go before they do.
        g_gi->eventCenter->removeEventListener(handle);
        // One more second would reveal a late second start, for example one from the banner on top
        // of the panel's.
        seconds(1);
        EXPECT_EQ(eventsNamed(g_name_event_ui_startUIFinish).size(), 1u) << "exactly once";
        EXPECT_EQ(teachingPanel(*hud), nullptr);
        hud->removeFromParent();
    }
}

TEST_F(BattleScreensTest, ThePlayStartsAfterTheHudIsReleasedAndStartIgnoresTapsWhileZooming) {
    NodePtr<GameMainUI> hud = openHud(1);
    // With the controls switched off here, enabledAtStart can become true only if the panel turns
    // them on before it sends the event.
    hud->disableAllButton();
    NodePtr<gmuiTeachUI> teach = gmuiTeachUI::create(hud.get(), *g_mdata_c_stage->getById(1));
    hud->addChild(teach);
    frames(1);
    bool enabledAtStart = false;
    g_gi->eventCenter->addEventListener(g_name_event_ui_startUIFinish,
                                        [&](const Value&) { enabledAtStart = hud->buttonsEnabled(); });
    platform::ui::Widget* start = teach->seekWidgetByName("02YD_KaiShibutton");
    auto tapStart = [&] {
        // The point is worked out on every call because the button's place on screen can change
        // while the panel zooms.
        const platform::Vec2 at = start->convertToWorldSpace({start->getContentSize().width / 2, 40});
        input().dispatchTouchBegan(9, at);
        input().dispatchTouchEnded(9, at);
    };
    tapStart();
    EXPECT_FALSE(teach->startReady());
    EXPECT_TRUE(eventsNamed(g_name_event_ui_startUIFinish).empty()) << "a tap while zooming does nothing";
    seconds(0.3);
    // This must hold before the second tap, which would otherwise be ignored like the first and
    // make the count below misleading.
    ASSERT_TRUE(teach->startReady());
    tapStart();
    ASSERT_EQ(eventsNamed(g_name_event_ui_startUIFinish).size(), 1u);
    EXPECT_TRUE(enabledAtStart) << "the slots and pause button are released before the start is sent";
    EXPECT_EQ(teach->node()->getParent(), nullptr);
}

// The slot draws from the record, and a tap decides by the record as it is at that moment.
TEST_F(BattleScreensTest, APropSlotShowsItsRecordAndATapLoadsRefusesOrOffersTheShop) {
    struct Case {
        const char* what;
        // These four go into propActive, propSum, localGivNum and freeNum, in that order.
        std::int64_t active, sum, given, free;
        propUI::Look look;
        // When false, no listener for the load event is registered, and the slot answers a tap
        // with the not-ready toast.
        bool launcherListens;
        const char* loaded;  // the load event, or the toast shown instead
    };
    const std::string notReady = g_mdata_c_uitext->getById(propUI::kPropNotReadyText)->getText();
    // The rows show which figure wins. Two given units count as stock even with a sum of 0, free
    // uses alone have their own look, and an inactive prop looks locked although it has 3 units.
    const std::vector<Case> cases = {
        {"free uses only", 1, 0, 0, 2, propUI::Look::Free, true, "load"},
        {"owned", 1, 1, 0, 0, propUI::Look::Count, true, "load"},
        {"given by the tutorial", 1, 0, 2, 0, propUI::Look::Count, true, "load"},
        {"nothing left: the shop", 1, 0, 0, 0, propUI::Look::Buy, true, "shop"},
        {"locked", 0, 3, 0, 0, propUI::Look::Locked, true, ""},
        {"owned, but the launcher cannot load it yet", 1, 2, 0, 0, propUI::Look::Count, false, "not ready"},
    };
    for (const Case& c : cases) {
        PropInfo& r = record(145);
        r.propActive = c.active;
        r.propSum = c.sum;
        r.localGivNum = c.given;
        r.freeNum = c.free;
        NodePtr<GameMainUI> hud = openHud(2);
        hud->enableAllButton();
        propUI* button = slot(*hud, 0);
        ASSERT_NE(button, nullptr) << c.what;
        EXPECT_EQ(button->look(), c.look) << c.what;
        std::vector<Value> loads;
        std::string handle;
        if (c.launcherListens) {
            handle = g_gi->eventCenter->addEventListener(g_name_event_bulletController_changeCurrentBullet,
                                                         [&](const Value& e) { loads.push_back(e.clone()); });
        }
        // Forgets sounds made while the HUD opened, so only the tap's click is counted.
        played.clear();
        tapSlot(*hud, 0);
        const std::string what = c.loaded;
        EXPECT_EQ(loads.size(), what == "load" ? 1u : 0u) << c.what;
        if (!loads.empty()) {
            EXPECT_EQ(loads[0].get("id").asInt(), 145);
        }
        EXPECT_EQ(toastText(), what == "not ready" ? notReady : "<none>") << c.what;
        // Shops are counted, not just found, so a tap that opened two would fail as well.
        int shops = 0;
        for (const auto& child : hud->node()->getChildren()) {
            shops += dynamic_cast<ShopBuyPropGameUI*>(child.get()) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(shops, what == "shop" ? 1 : 0)
            << c.what << ": the in-battle prop purchase opens on the HUD";
        EXPECT_EQ(played.empty(), what.empty()) << c.what << ": the click sounds unless locked";
        if (!handle.empty()) {
            g_gi->eventCenter->removeEventListener(handle);
        }
        // A toast left up would be read by the next case's toastText.
        if (auto* toast = alert()) {
            toast->removeFromParent();
        }
        hud->removeFromParent();
        frames(1);
    }
}

// A refresh event changes the slot's look and count text but not the record, whose propSum stays 1
// throughout. The last tap depends on that difference.
TEST_F(BattleScreensTest, ABannedSlotTakesNoTapAndARefreshRelabelsWithoutLookingAtTheCount) {
    PropInfo& r = record(146);
    r.propActive = 1;
    r.propSum = 1;
    r.freeNum = 0;
    NodePtr<GameMainUI> hud = openHud(2);
    std::vector<Value> loads;
    g_gi->eventCenter->addEventListener(g_name_event_bulletController_changeCurrentBullet,
                                        [&](const Value& e) { loads.push_back(e.clone()); });
    tapSlot(*hud, 1);
    EXPECT_TRUE(loads.empty()) << "the new HUD bans its slots until play starts";
    hud->enableAllButton();
    propUI* button = slot(*hud, 1);
    EXPECT_FALSE(button->banned());

    struct Refresh {
        const char* what;
        Value event;
        propUI::Look look;
        const char* count;
    };
    // The steps build on each other, so their order matters. An event with another prop's id is
    // ignored, one without num leaves the earlier "0" in place, and one with num but no id still
    // applies to this slot.
    const std::vector<Refresh> refreshes = {
        {"another prop's refresh", Value::record({{"id", 145}, {"num", 0}}), propUI::Look::Count, "1"},
        {"the launcher took the last one", Value::record({{"id", 146}, {"num", 0}}), propUI::Look::Buy, "0"},
        {"no count: nothing changes", Value::record({{"id", 146}}), propUI::Look::Buy, "0"},
        {"taken back", Value::record({{"num", 1}}), propUI::Look::Count, "1"},
    };
    for (const Refresh& f : refreshes) {
        Value event = f.event.clone();
        event.set("name", Value(g_name_event_ui_refreshPropUi));
        g_gi->eventCenter->dispatchEvent(event);
        EXPECT_EQ(button->look(), f.look) << f.what;
        EXPECT_EQ(button->countText(), f.count) << f.what;
    }
    // A hundred units (every prop in stock) fit the count's badge: the font shrinks, the text stays whole;
    // fewer digits are drawn larger again.
    auto* count = button->seekWidgetByName<platform::ui::TextBase>("02DJ_ShuLianglabel");
    // Measured while the text is the single digit "1", as the reference for the three-digit size.
    const float font = count->getFontSize();
    g_gi->eventCenter->dispatchEvent(
        Value::record({{"name", g_name_event_ui_refreshPropUi}, {"id", 146}, {"num", 100}}));
    EXPECT_EQ(button->countText(), "100");
    const float hundred = count->getFontSize();
    EXPECT_LT(hundred, font);
    g_gi->eventCenter->dispatchEvent(
        Value::record({{"name", g_name_event_ui_refreshPropUi}, {"id", 146}, {"num", 99}}));
    EXPECT_GT(count->getFontSize(), hundred) << "two digits are drawn larger again";
    // The plus badge shows, but the record still holds the unit: a tap loads it again.
    g_gi->eventCenter->dispatchEvent(
        Value::record({{"name", g_name_event_ui_refreshPropUi}, {"id", 146}, {"num", 0}}));
    tapSlot(*hud, 1);
    // The tap on the banned slot added nothing, so this one load belongs to the tap just made.
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(toastText(), "<none>");
}

// The daily hint points at an unlocked slot with owned units, once, when the map asked for it after the
// highest stage was lost; the first touch on the HUD takes it away.
TEST_F(BattleScreensTest, TheDailyPropHintShowsOnlyWhenDueAndGoesAtTheFirstTouch) {
    struct Case {
        const char* what;
        bool lostHighest;
        bool dueToday;
        std::int64_t owned;
        std::int64_t free;
        bool shown;
    };
    const Case cases[] = {{"due, with an owned prop", true, true, 2, 0, true},
                          {"the highest stage was not lost", false, true, 2, 0, false},
                          {"not due today", true, false, 2, 0, false},
                          {"only free uses are no candidate", true, true, 0, 3, false}};
    for (const Case& c : cases) {
        // Every other prop is locked and emptied, leaving 145 as the sole candidate, so a hint can
        // only belong on slot 0's panel.
        for (PropInfo& r : d.propInfos_t.value) {
            r.propActive = r.propType == 145 ? 1 : 0;
            r.propSum = r.propType == 145 ? c.owned : 0;
            r.freeNum = r.propType == 145 ? c.free : 0;
        }
        d.maxLevelResult_t.value = c.lostHighest;
        d.promptPropUserGaming_t.value = c.dueToday;
        // Resets the stored tag, since the first case leaves it at 1 and the later cases expect 0.
        g_gi->_ud->setInteger_Value(d.promptPropUserTag_t, 0);
        NodePtr<GameMainUI> hud = openHud(2);
        platform::Node* panel = hud->seekWidgetByName("02JM_DaoJu00panel");
        EXPECT_EQ(panel->getChildByTag(GameMainUI::kPropHintTag) != nullptr, c.shown) << c.what;
        EXPECT_EQ(g_gi->_ud->store()->getInteger("promptPropUserTag"), c.shown ? 1 : 0) << c.what;
        if (c.shown) {
            EXPECT_FALSE(d.promptPropUserGaming_t.value) << "shown once a day";
            input().dispatchTouchBegan(2, {540, 1000});
            input().dispatchTouchEnded(2, {540, 1000});
            EXPECT_EQ(panel->getChildByTag(GameMainUI::kPropHintTag), nullptr) << "gone at the first touch";
        }
        hud->removeFromParent();
    }
}

TEST_F(BattleScreensTest, TheResultFrameHostsThePanelOfTheResultAndScrollsWhenAsked) {
    struct Case {
        bool win;
        int level;
        gmiResoutFrame::Panel hosted;
    };
    const Case cases[] = {{true, 3, gmiResoutFrame::Panel::Win},
                          {true, StageId::Endless, gmiResoutFrame::Panel::Win},
                          {false, 3, gmiResoutFrame::Panel::Fail},
                          {false, StageId::Endless, gmiResoutFrame::Panel::Endless}};
    // One stage 3 HUD serves all cases: the frame picks its panel from the win flag and level
    // passed to create. A win gives the Win panel at either level, while a loss depends on whether
    // the level is Endless.
    NodePtr<GameMainUI> hud = openHud(3);
    for (const Case& c : cases) {
        NodePtr<gmiResoutFrame> frame = gmiResoutFrame::create(c.win, hud->node(), c.level, 2, 9000);
        EXPECT_EQ(frame->hosted(), nullptr) << "nothing before it enters";
        hud->addChild(frame, GameMainUI::kResultZOrder);
        frames(1);
        ASSERT_NE(frame->hosted(), nullptr);
        EXPECT_EQ(frame->hostedKind(), c.hosted) << c.win << " " << c.level;
        auto* scroll = frame->seekWidgetByName<platform::ui::ScrollView>("02PHGD_GunDongChengscroll");
        const platform::Size visible = director().getVisibleSize();
        EXPECT_EQ(scroll->getInnerContainerSize(), visible) << "one screen while the panel opens";
        EXPECT_FALSE(scroll->isBounceEnabled());
        frame->setSizeUI(true);
        EXPECT_EQ(scroll->getInnerContainerSize(), visible) << "true changes nothing";
        // Only false switches the frame to scrolling: bounce goes on and the inner height becomes
        // scroll_H.
        frame->setSizeUI(false);
        EXPECT_TRUE(scroll->isBounceEnabled());
        EXPECT_FLOAT_EQ(scroll->getInnerContainerSize().height, frame->scroll_H);
        // The layout's content is as tall as the panels it holds, so there is no empty stretch to drag
        // a panel into.
        EXPECT_FLOAT_EQ(frame->scroll_H, frame->hosted()->getRoot()->getContentSize().height);
        frame->removeFromParent();
    }
}

// The hand-off: a win opens the frame at depth 100 with the stars and score; a loss up to stage 15 the
// fail panel; a later loss the continue offer, at the same depth, and no frame until it is declined.
TEST_F(BattleScreensTest, TheResultGoesToTheFrameWithTheStarsAndScore) {
    // Stages 15 and 16 sit on either side of kLastStageWithoutOffer, so the two losses test the
    // boundary itself.
    for (const auto& [stage, win] : {std::pair{3, true}, {15, false}, {16, false}}) {
        NodePtr<GameMainUI> hud = openHud(stage);
        const auto row = g_mdata_c_stage->getById(stage);
        // The score is set to exactly the second threshold, which must already earn the 2 stars
        // expected below.
        g_gi->gameData->setScore(static_cast<std::int64_t>(row->getScore2()));
        hud->resultCallBack(win);
        gmiResoutFrame* frame = nullptr;
        // No frame is run after resultCallBack, so the result frame or the offer must be added
        // within that call.
        for (const auto& child : hud->node()->getChildren()) {
            if (auto* f = dynamic_cast<gmiResoutFrame*>(child.get())) {
                frame = f;
                EXPECT_EQ(child->getLocalZOrder(), GameMainUI::kResultZOrder);
            }
        }
        platform::Node* offer = hud->node()->getChildByName(FailBuyUI::kName);
        if (stage > GameMainUI::kLastStageWithoutOffer) {
            ASSERT_NE(offer, nullptr) << stage;
            EXPECT_EQ(offer->getLocalZOrder(), GameMainUI::kResultZOrder);
            EXPECT_EQ(frame, nullptr) << "the fail panel waits for the offer's answer";
            // The continue skips the removal at the end of the loop, so the HUD is taken down
            // here.
            hud->removeFromParent();
            continue;
        }
        EXPECT_EQ(offer, nullptr) << stage;
        ASSERT_NE(frame, nullptr) << stage;
        EXPECT_EQ(frame->resoutType, win);
        EXPECT_EQ(frame->cpLevel, stage);
        if (win) {
            EXPECT_EQ(frame->starSum, 2);
            EXPECT_EQ(frame->score, static_cast<std::int64_t>(row->getScore2()));
            // The stars must also reach the saved stage scores, not only the frame.
            EXPECT_EQ(d.stageScoresInfo_t.value.find(stage)->star, 2);
        }
        EXPECT_FALSE(hud->seekWidgetByName("02JM_SheZhibutton")->isEnabled());
        hud->removeFromParent();
    }
}

}  // namespace

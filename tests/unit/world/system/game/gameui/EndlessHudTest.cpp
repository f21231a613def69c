// The endless HUD over the headless director: the friend panel climbing the ranking as the score grows,
// the ticket spent when it is built, the input gate with the bonus-stage ban, the back key, the banners
// and where a loss leads.
#include "config/GameNumbers.h"
#include "world/system/game/gameui/endlessModeUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/gameui/gmuiEndlessBanners.h"
#include "world/system/game/gameui/gmuiEndlessFailBuyUI.h"
#include "world/system/game/gameui/gmuiExitUI.h"

namespace {

using platform::Value;

class EndlessHudTest : public HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        d.roleid_t.value = 777;
        d.otherName_t.value = "Pip";
        d.headIcon_t.value = 3;
        d.curTicket_t.value = 3;
        g_gi->eventCenter->addEventListener(g_name_event_ticketStatus, [this](const Value& e) {
            events.emplace_back(e.get("name").asText(), e.clone());
        });
    }
    void TearDown() override {
        if (hud_) {
            hud_->removeFromParent();
            hud_ = {};
        }
        HudFixture::TearDown();
    }

    endlessModeUI* open() {
        g_gi->gameData->reset();
        hud_ = endlessModeUI::create();
        scene()->addChild(hud_);
        frames(1);
        return hud_.get();
    }
    void score(std::int64_t s) {
        g_gi->gameData->setScore(s);
        frames(1);
    }
    std::string text(const std::string& widget) const {
        return hud_->seekWidgetByName<platform::ui::TextBase>("02QSJM_" + widget)->getString();
    }
    bool shown(const std::string& widget) const {
        return hud_->seekWidgetByName("02QSJM_" + widget)->isVisible();
    }
    std::string icon() const {
        return hud_->seekWidgetByName<platform::ui::Layout>("02QSJM_TouXiangpanel")->getBackGroundImageFile();
    }
    template <class T>
    T* child() const {
        for (const auto& c : hud_->node()->getChildren()) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    static RankRow row(std::int64_t id, const std::string& name, std::int64_t score, int icon) {
        return {id, 0, name, score, "CommonRes/Image/Common_pic_touxiang_0" + std::to_string(icon) + ".png"};
    }
    std::vector<bool> bans() const {
        std::vector<bool> out;
        for (const Value& e : eventsNamed(g_name_event_ui_banPropUi)) {
            out.push_back(e.get("state").asBool());
        }
        return out;
    }

    NodePtr<endlessModeUI> hud_;
};

// The panel points at the next row to beat and moves only up: a score equal to a row's passes it, the top
// row needs more; passing the top shows the new-record mark and then the player's own icon.
TEST_F(EndlessHudTest, TheFriendPanelClimbsTheRankingWithTheScore) {
    d.endlessFriendRank_t.value =
        std::vector<RankRow>{row(1, "Ann", 500, 4), row(2, "Bo", 300, 5), row(777, "me", 200, 2)};
    open();
    EXPECT_EQ(text("NiChengtext"), "me");
    EXPECT_EQ(text("DeFenlabel"), "200");
    EXPECT_EQ(text("DenFenlabel"), "0");
    EXPECT_EQ(text("GuanShulabel"), "0");
    struct Step {
        std::int64_t score;
        const char* name;  // empty: the name, the gap and its backing are hidden
        const char* gap;
        const char* icon;
        bool mark;
    };
    const Step steps[] = {
        {150, "me", "50", "Common_pic_touxiang_02.png", false},
        {200, "Bo", "100", "Common_pic_touxiang_05.png", false},
        {300, "Ann", "200", "Common_pic_touxiang_04.png", false},
        {500, "", "", "Common_pic_touxiang_04.png", true},
        {501, "", "", "Common_pic_touxiang_02.png", true},
        {900, "", "", "Common_pic_touxiang_02.png", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        score(s.score);
        EXPECT_EQ(text("DenFenlabel"), std::to_string(s.score));
        EXPECT_EQ(shown("NiChengtext"), *s.name != '\0');
        EXPECT_EQ(shown("DeFenlabel"), *s.name != '\0');
        EXPECT_EQ(shown("FenShuDiimage"), *s.name != '\0');
        if (*s.name != '\0') {
            EXPECT_EQ(text("NiChengtext"), s.name);
            EXPECT_EQ(text("DeFenlabel"), s.gap);
        }
        EXPECT_EQ(shown("XinJiLuimage"), s.mark);
        EXPECT_NE(icon().find(s.icon), std::string::npos) << icon();
    }
    EXPECT_EQ(hud_->curRankIndex(), 0);
    score(100);  // a lower score later (it never falls in play) does not bring a row back
    EXPECT_FALSE(shown("NiChengtext"));
}

// Without a ranking the panel keeps the nickname, the own icon and 0 for the whole run; a ranking of the
// player's own row alone is passed by the first positive score only.
TEST_F(EndlessHudTest, AnEmptyOrOwnOnlyRankingKeepsThePlayerOnThePanel) {
    open();
    ASSERT_TRUE(d.endlessFriendRank_t.value.has_value()) << "an empty list is stored";
    EXPECT_TRUE(d.endlessFriendRank_t.value->empty());
    EXPECT_EQ(text("NiChengtext"), "Pip");
    EXPECT_EQ(text("DeFenlabel"), "0");
    EXPECT_NE(icon().find("Common_pic_touxiang_02.png"), std::string::npos);
    score(400);
    EXPECT_EQ(text("DenFenlabel"), "400");
    EXPECT_EQ(text("NiChengtext"), "Pip");
    EXPECT_TRUE(shown("DeFenlabel"));
    EXPECT_FALSE(shown("XinJiLuimage"));
    hud_->removeFromParent();

    d.endlessFriendRank_t.value = std::vector<RankRow>{row(777, "me", 0, 2)};
    open();
    EXPECT_FALSE(shown("XinJiLuimage"));
    EXPECT_EQ(text("NiChengtext"), "me");
    score(0);
    EXPECT_EQ(hud_->curRankIndex(), 1) << "a score of 0 does not pass the top row";
    score(10);
    EXPECT_EQ(hud_->curRankIndex(), 0);
    EXPECT_TRUE(shown("XinJiLuimage"));
    EXPECT_FALSE(shown("NiChengtext"));
}

// Many score changes in one frame redraw the panel once, from the figures' score at that frame.
TEST_F(EndlessHudTest, TheScoreLabelFollowsTheFiguresOncePerFrame) {
    open();
    g_gi->gameData->setScore(10);
    g_gi->gameData->setScore(25);
    EXPECT_EQ(text("DenFenlabel"), "0") << "redrawn by the frame, not by the event";
    frames(1);
    EXPECT_EQ(text("DenFenlabel"), "25");
    g_gi->eventCenter->dispatchEvent(Value::record({{"name", g_name_event_ui_show_stage}, {"value", 7}}));
    EXPECT_EQ(text("GuanShulabel"), "7");
    EXPECT_EQ(hud_->stageInPlay(), 7);
}

// Building the HUD spends one ticket (a free one first) unless the play is free; the last one announces
// the empty state and restarts the refill countdown.
TEST_F(EndlessHudTest, BuildingSpendsOneTicketUnlessThePlayIsFree) {
    struct Case {
        std::int64_t freeTickets, tickets;
        bool freePlay;
        std::int64_t freeAfter, ticketsAfter;
        bool announced;
    };
    const Case cases[] = {
        {2, 3, false, 1, 3, false}, {0, 1, false, 0, 0, true}, {1, 0, false, 0, 0, true},
        {0, 0, false, 0, 0, true},  {0, 1, true, 0, 1, false},
    };
    serverTimeCount = 1'700'000'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freeTickets << "+" << c.tickets << (c.freePlay ? " free" : ""));
        d.curTicket_freeNum_t.value = c.freeTickets;
        d.curTicket_t.value = c.tickets;
        d.replyTicketSumTime_t.value = 1800;
        d.replyTicketTime_t.value = 5;
        events.clear();
        g_gi->gameData->reset();
        g_gi->gameData->setFree(c.freePlay);
        hud_ = endlessModeUI::create();
        EXPECT_EQ(d.curTicket_freeNum_t.value, c.freeAfter);
        EXPECT_EQ(d.curTicket_t.value, c.ticketsAfter);
        EXPECT_EQ(eventsNamed(g_name_event_ticketStatus).size(), c.announced ? 1u : 0u);
        EXPECT_EQ(d.replyTicketTime_t.value, c.announced ? 1800 : 5);
        hud_ = {};
    }
    serverTimeCount = 0;
}

// A weak enable never undoes a strong disable; during a bonus stage an enable turns the controls on but
// sends no unban, so the endless props stay banned.
TEST_F(EndlessHudTest, TheGateKeepsThePropsBannedThroughABonusStage) {
    open();
    events.clear();
    hud_->disableAllButton();
    hud_->enableAllButton(true);
    EXPECT_FALSE(hud_->buttonsEnabled());
    hud_->enableAllButton();
    EXPECT_TRUE(hud_->buttonsEnabled());
    EXPECT_EQ(bans(), (std::vector<bool>{true, false}));

    events.clear();
    hud_->setBonusStage(true);
    hud_->disableAllButton();
    hud_->enableAllButton();
    EXPECT_TRUE(hud_->buttonsEnabled());
    EXPECT_TRUE(hud_->seekWidgetByName("02QSJM_SheZhibutton")->isEnabled());
    EXPECT_EQ(bans(), (std::vector<bool>{true})) << "no unban in a bonus stage";
    hud_->setBonusStage(false);
    hud_->enableAllButton();
    EXPECT_EQ(bans(), (std::vector<bool>{true, false}));
}

// The back key opens the exit dialog, for the endless stage in play, and nothing while the controls are
// off.
TEST_F(EndlessHudTest, TheBackKeyOpensTheExitDialogOfTheStageInPlay) {
    open();
    pressBack();
    frames(1);
    EXPECT_EQ(child<gmuiExitUI>(), nullptr) << "controls off after building";
    hud_->enableAllButton();
    g_gi->eventCenter->dispatchEvent(Value::record({{"name", g_name_event_ui_show_stage}, {"value", 4}}));
    pressBack();
    frames(1);
    auto* dialog = dynamic_cast<gmuiExitUI*>(hud_->node()->getChildByTag(GameMainUI::kExitDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->level(), StageId::Endless);
    EXPECT_EQ(dialog->endlessStage(), 4);
}

// The start banner sends the start event, then enables the HUD, then runs the scene's start; the stage
// banner shows its stage, runs its callback and enables the HUD; both leave afterwards.
TEST_F(EndlessHudTest, TheBannersHandBackInOrder) {
    open();
    std::vector<std::string> order;
    g_gi->eventCenter->addEventListener(g_name_event_ui_startUIFinish, [&](const Value&) {
        order.push_back(hud_->strongDisabled() ? "start event, disabled" : "start event, enabled");
    });
    events.clear();
    hud_->startMode(
        [&] { order.push_back(hud_->buttonsEnabled() ? "scene start, enabled" : "scene start"); });
    auto* start = child<gmuiEndlessStartUI>();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(hud_->strongDisabled());
    EXPECT_EQ(start->node()->getLocalZOrder(), endlessModeUI::kStartBannerZOrder);
    seconds(0.5);
    EXPECT_TRUE(order.empty()) << "the timeline still plays";
    seconds(2.0);
    EXPECT_EQ(order, (std::vector<std::string>{"start event, disabled", "scene start, enabled"}));
    EXPECT_EQ(child<gmuiEndlessStartUI>(), nullptr);

    hud_->disableAllButton();
    bool started = false;
    hud_->restartMode(5, [&] { started = true; });
    auto* banner = child<gmuiEndlessRestartUI>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->seekWidgetByName<platform::ui::TextBase>("02WJKS_GuanShulabel")->getString(), "5");
    EXPECT_EQ(banner->node()->getLocalZOrder(), endlessModeUI::kStageBannerZOrder);
    seconds(2.0);
    EXPECT_TRUE(started);
    EXPECT_TRUE(hud_->buttonsEnabled());
    EXPECT_EQ(child<gmuiEndlessRestartUI>(), nullptr);
}

// The first five losses of a run offer a revive at rows 501 to 505; the sixth opens the result frame.
TEST_F(EndlessHudTest, TheFirstFiveLossesOfferARevive) {
    open();
    for (int loss = 1; loss <= 6; ++loss) {
        SCOPED_TRACE(loss);
        g_gi->gameData->setFailCount(loss);
        hud_->resultCallBack(false);
        frames(1);
        auto* offer = child<gmuiEndlessFailBuyUI>();
        auto* frame = child<gmiResoutFrame>();
        if (loss <= 5) {
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(offer->offerRow(), 500 + loss);
            EXPECT_EQ(frame, nullptr);
            offer->node()->removeFromParent();
        } else {
            EXPECT_EQ(offer, nullptr);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->hostedKind(), gmiResoutFrame::Panel::Endless);
        }
        EXPECT_FALSE(hud_->seekWidgetByName("02QSJM_SheZhibutton")->isEnabled());
    }
}

}  // namespace

// The end of an endless run: the revive offer (its row and price, its buttons after the entrance, one
// purchase per request whatever the clicks or repeated replies, the leaves shop when leaves are short,
// a refusal that keeps it open) and the endless result panel (the records, the score report online only,
// the week's ranking from the reply, the first award asked for once, the way back to the map).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "config/constName.h"
#include "framwork/mvc/systemBase.h"
#include "framwork/utils/timer.h"
#include "gs_err.pb.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "world/network/network.h"
#include "world/protocol/loginProtocol.h"
#include "world/system/game/gameui/endlessModeUI.h"
#include "world/system/game/gameui/gmiEndlessFaildUI.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/gameui/gmuiEndlessFailBuyUI.h"
#include "world/system/mail/MailSysUI.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"
#include "world/system/shoping/ShopBuyResultUI.h"

namespace {

using platform::Value;

class RecordingSystem final : public systemBase {
  public:
    explicit RecordingSystem(std::vector<std::string>& log) : log_(log) {}
    void run(const Value& args) override { log_.push_back("run " + args.toJson().dump()); }
    void stop() override { log_.push_back("stop"); }

  private:
    std::vector<std::string>& log_;
};

class EndlessRunEndTest : public HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        g_gi->system.clear();
        g_gi->system.emplace(std::string(g_name_system_game), std::make_unique<RecordingSystem>(systems));
        g_gi->system.emplace(std::string(g_name_system_stageSystem),
                             std::make_unique<RecordingSystem>(systems));
        g_gi->_last_run_system = std::string(g_name_system_game);
        g_gi->regProtocol(loginProtocol());
        g_gi->timer = std::make_unique<timer>();
        g_gi->network =
            std::make_unique<network>(*g_gi->timer, NetworkServices{g_gi->eventCenter, &g_gi->protocol, {}});
        d.roleid_t.value = 10001;
        d.curTicket_t.value = 3;
        g_connetNetStatus = true;
        g_gi->gameData->reset();
        hud_ = endlessModeUI::create();
        scene()->addChild(hud_);
        frames(1);
    }
    void TearDown() override {
        hud_->removeFromParent();
        hud_ = {};
        g_gi->system.clear();
        g_gi->network.reset();
        g_gi->timer.reset();
        HudFixture::TearDown();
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
    // The loss-th loss of the run and the offer it opens, one frame in.
    gmuiEndlessFailBuyUI* lose(int loss) {
        g_gi->gameData->setFailCount(loss);
        hud_->resultCallBack(false);
        frames(1);
        return child<gmuiEndlessFailBuyUI>();
    }
    void tap(uiBase& screen, const std::string& widget) {
        platform::ui::Widget* button = screen.seekWidgetByName(widget);
        const platform::Size size = button->getContentSize();
        const platform::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        input().dispatchTouchBegan(7, at);
        input().dispatchTouchEnded(7, at);
        frames(1);
    }
    // A reply frame of the game server: its command, return code and message.
    void reply(int cmd, int retcode, const std::string& body = {}) {
        g_gi->network->onData(
            Value::record({{"data", Value::record({{"cmd", cmd}, {"retcode", retcode}, {"data", body}})}}));
        frames(1);
    }
    void reviveReply(bool succ = true) {
        gserrproto::BuyReviveRsp rsp;
        rsp.set_succ(succ);
        reply(846, 0, rsp.SerializeAsString());
    }
    std::vector<std::string> sent(std::string_view key) const {
        std::vector<std::string> out;
        for (const auto& [k, fields] : requests) {
            if (k == key) {
                out.push_back(fields.toJson().dump());
            }
        }
        return out;
    }

    NodePtr<endlessModeUI> hud_;
    std::vector<std::string> systems;
};

// Rows 501 to 505 carry prices 30, 50, 80, 120 and 180 leaves; the buttons answer after the 0.35 s
// entrance, the back key at once, and both decline to the endless result.
TEST_F(EndlessRunEndTest, TheOfferIsPricedByTheLossAndDeclinesToTheResult) {
    const std::int64_t prices[] = {30, 50, 80, 120, 180};
    for (int loss = 1; loss <= 5; ++loss) {
        gmuiEndlessFailBuyUI* o = lose(loss);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->offerRow(), 500 + loss);
        EXPECT_EQ(o->offerPrice(), prices[loss - 1]);
        EXPECT_EQ(o->seekWidgetByName<platform::ui::TextBase>("02WJJXYX_JiaGetext")->getString(),
                  std::to_string(prices[loss - 1]));
        o->node()->removeFromParent();
    }
    gmuiEndlessFailBuyUI* o = lose(1);
    tap(*o, "02WJJXYX_GuanBibutton");
    EXPECT_NE(child<gmuiEndlessFailBuyUI>(), nullptr) << "close waits for the entrance";
    pressBack();
    frames(1);
    EXPECT_EQ(child<gmuiEndlessFailBuyUI>(), nullptr);
    ASSERT_NE(child<gmiResoutFrame>(), nullptr);
    EXPECT_EQ(child<gmiResoutFrame>()->hostedKind(), gmiResoutFrame::Panel::Endless);
    child<gmiResoutFrame>()->node()->removeFromParent();

    o = lose(2);
    seconds(gmuiEndlessFailBuyUI::kArmDelay + 0.05);
    ASSERT_TRUE(o->armed());
    tap(*o, "02WJJXYX_GuanBibutton");
    EXPECT_EQ(child<gmuiEndlessFailBuyUI>(), nullptr);
    EXPECT_NE(child<gmiResoutFrame>(), nullptr);
    EXPECT_TRUE(sent("gsErrBuyRevive").empty());
}

// Leaves equal to the price buy; one fewer opens the leaves shop over the offer and sends nothing. A
// double tap sends one request; its reply revives once (a reply with succ false too) and closes the
// offer with the success pop-up; a repeated reply and a reply to no request do nothing.
TEST_F(EndlessRunEndTest, ARevivesIsPaidOnceAndTheLeavesShopOpensWhenShort) {
    gmuiEndlessFailBuyUI* o = lose(1);
    seconds(gmuiEndlessFailBuyUI::kArmDelay + 0.05);
    d.money_t.value = o->offerPrice() - 1;
    tap(*o, "02WJJXYX_GouMaibutton");
    EXPECT_TRUE(sent("gsErrBuyRevive").empty());
    EXPECT_NE(dynamic_cast<ShopBuyMoneyUI*>(o->node()->getChildByTag(g_UI_tag_GlodCoinUI)), nullptr);
    o->node()->removeChildByTag(g_UI_tag_GlodCoinUI);

    reviveReply();
    EXPECT_NE(child<gmuiEndlessFailBuyUI>(), nullptr) << "a reply to no request";
    d.money_t.value = o->offerPrice();
    hud_->disablePauseButton();
    tap(*o, "02WJJXYX_GouMaibutton");
    tap(*o, "02WJJXYX_GouMaibutton");
    o->buy();
    EXPECT_EQ(sent("gsErrBuyRevive"), (std::vector<std::string>{R"({"id":501})"}));
    EXPECT_TRUE(o->requestPending());
    reviveReply(false);
    reviveReply();
    EXPECT_EQ(child<gmuiEndlessFailBuyUI>(), nullptr);
    EXPECT_EQ(child<gmiResoutFrame>(), nullptr) << "play goes on";
    auto* popup = child<ShopBuyResultUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->result());
    EXPECT_TRUE(hud_->seekWidgetByName("02QSJM_SheZhibutton")->isEnabled()) << "the pause button is back";
    EXPECT_EQ(sent("gsErrBuyRevive").size(), 1u);
    EXPECT_EQ(d.money_t.value, 30) << "the server's money push brings the balance";
}

// A refusal shows the failure pop-up, grants nothing and keeps the offer open: Buy may ask again and close
// still leads to the result.
TEST_F(EndlessRunEndTest, ARefusalKeepsTheOfferOpen) {
    gmuiEndlessFailBuyUI* o = lose(3);
    seconds(gmuiEndlessFailBuyUI::kArmDelay + 0.05);
    d.money_t.value = 500;
    tap(*o, "02WJJXYX_GouMaibutton");
    reply(846, 10405);
    ASSERT_EQ(child<gmuiEndlessFailBuyUI>(), o);
    EXPECT_FALSE(o->requestPending());
    auto* popup = child<ShopBuyResultUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->result());
    // The failure pop-up covers the offer: the player closes it, then may ask again.
    seconds(1);
    tap(*popup, "02GMCGSB_GuanBibutton");
    seconds(0.5);
    ASSERT_EQ(child<ShopBuyResultUI>(), nullptr);
    tap(*o, "02WJJXYX_GouMaibutton");
    EXPECT_EQ(sent("gsErrBuyRevive").size(), 2u);
}

// The run's records are written when the panel is built: the current score and stages completed always,
// the bests and today's bests only when beaten.
TEST_F(EndlessRunEndTest, TheResultRecordsTheRun) {
    struct Case {
        std::int64_t score;
        int stageInPlay;
        std::int64_t best, bestStages, dayBest, dayStages;
        std::int64_t bestAfter, bestStagesAfter, dayBestAfter, dayStagesAfter;
    };
    const Case cases[] = {
        {12000, 7, 10000, 5, 8000, 4, 12000, 6, 12000, 6},
        {500, 3, 10000, 5, 8000, 4, 10000, 5, 8000, 4},
        {900, 1, 0, 0, 0, 0, 900, 0, 900, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        d.endlessMaxScroe_t.value = c.best;
        d.endlessMaxLevel_t.value = c.bestStages;
        d.endlessDayMaxScore.value = c.dayBest;
        d.endlessDayMaxLevel.value = c.dayStages;
        gmiEndlessFaildUI::recordRun(c.score, c.stageInPlay);
        EXPECT_EQ(d.endlessCurScroe_t.value, c.score);
        EXPECT_EQ(d.endlessCurLevel_t.value, c.stageInPlay - 1);
        EXPECT_EQ(d.endlessMaxScroe_t.value, c.bestAfter);
        EXPECT_EQ(d.endlessMaxLevel_t.value, c.bestStagesAfter);
        EXPECT_EQ(d.endlessDayMaxScore.value, c.dayBestAfter);
        EXPECT_EQ(d.endlessDayMaxLevel.value, c.dayStagesAfter);
        // Saved at once: a kill while the panel shows keeps them.
        if (c.bestAfter != c.best) {
            EXPECT_EQ(g_gi->_ud->store()->getInteger(d.endlessMaxScroe_t.name, -1), c.bestAfter);
        }
        if (c.dayStagesAfter != c.dayStages) {
            EXPECT_EQ(g_gi->_ud->store()->getInteger(d.endlessDayMaxLevel.name, -1), c.dayStagesAfter);
        }
    }
}

// Online the panel reports the run and asks for the week's ranking; the ranking reply puts the player's
// week best among the friends and is kept for the next HUD; a score reply with the first-award flag asks
// for the award once.
TEST_F(EndlessRunEndTest, OnlineTheResultReportsTheRunAndShowsTheWeeksRanking) {
    d.friendList_t.value = {FriendEntry{}, FriendEntry{}, FriendEntry{}};
    const std::int64_t ids[] = {21, 22, 23};
    for (int i = 0; i < 3; ++i) {
        d.friendList_t.value[i].roleid = ids[i];
        // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary string.
        d.friendList_t.value[i].name = 'F';
        d.friendList_t.value[i].name += std::to_string(i + 1);
        d.friendList_t.value[i].headIcon = i;
    }
    g_gi->gameData->setScore(4200);
    g_gi->eventCenter->dispatchEvent(Value::record({{"name", g_name_event_ui_show_stage}, {"value", 6}}));
    g_gi->gameData->setFailCount(6);
    hud_->resultCallBack(false);
    frames(2);
    auto* frame = child<gmiResoutFrame>();
    ASSERT_NE(frame, nullptr);
    auto* panel = dynamic_cast<gmiEndlessFaildUI*>(frame->hosted());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(sent("gsErrElmScore"),
              (std::vector<std::string>{R"({"roleid":"10001","score":4200,"stageid":5})"}));
    EXPECT_EQ(sent("gsErrGetEMFriendRank").size(), 1u);
    EXPECT_TRUE(panel->rankList().empty());

    gserrproto::GetFriendElmRankRsp rank;
    rank.set_weekmaxelmscore(600);
    for (auto [id, score] :
         {std::pair{21, 900}, std::pair{22, 500}, std::pair{99, 700}, std::pair{23, 100}}) {
        auto* entry = rank.add_scoreranks();
        entry->set_roleid(std::to_string(id));
        entry->set_score(score);
        entry->set_rank(1);
    }
    reply(1002, 0, rank.SerializeAsString());
    const std::vector<RankRow>& rows = panel->rankList();
    ASSERT_EQ(rows.size(), 4u) << "role 99 is no friend";
    const std::int64_t scores[] = {900, 600, 500, 100};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].score, scores[i]);
        EXPECT_EQ(rows[i].rank, static_cast<std::int64_t>(i + 1));
    }
    EXPECT_EQ(rows[1].id, 10001);
    EXPECT_EQ(d.endlessWeekMaxeScore_t.value, 600);
    ASSERT_TRUE(d.endlessFriendRank_t.value.has_value());
    EXPECT_EQ(*d.endlessFriendRank_t.value, rows);

    gserrproto::SetElmScoreRsp score;
    score.set_maxelmscore(9000);
    score.set_maxstageid(9);
    score.set_firstawardflag(true);
    reply(848, 0, score.SerializeAsString());
    EXPECT_EQ(d.endlessMaxScroe_t.value, 9000);
    EXPECT_EQ(d.endlessMaxLevel_t.value, 9);
    EXPECT_EQ(sent("gsErrGetFirstAward").size(), 1u);
    d.firstawardflag_t.value = 1;
    gserrproto::GetFirstAwardRsp award;
    award.mutable_itemlist();
    reply(1022, 0, award.SerializeAsString());
    EXPECT_EQ(d.firstawardflag_t.value, 0) << "an empty award still clears the flag";
    EXPECT_EQ(sent("gsErrGetFirstAward").size(), 1u);
}

// The first award's items step one after another in the award pop-up over the running scene.
TEST_F(EndlessRunEndTest, TheFirstAwardShowsItsItemsOneAfterAnotherOverTheRunningScene) {
    g_gi->gameData->setScore(3000);
    g_gi->gameData->setFailCount(6);
    hud_->resultCallBack(false);
    frames(2);
    ASSERT_NE(child<gmiResoutFrame>(), nullptr);
    gserrproto::SetElmScoreRsp score;
    score.set_maxelmscore(3000);
    score.set_maxstageid(0);
    score.set_firstawardflag(true);
    reply(848, 0, score.SerializeAsString());
    ASSERT_EQ(sent("gsErrGetFirstAward").size(), 1u);
    gserrproto::GetFirstAwardRsp award;
    for (auto [id, num] : {std::pair{2001, 50}, std::pair{146, 2}}) {
        auto* item = award.mutable_itemlist()->add_items();
        item->set_id(id);
        item->set_num(num);
    }
    reply(1022, 0, award.SerializeAsString());
    platform::Node* node = scene()->getChildByTag(g_UI_tag_SYSMAILUI);
    auto* popup = dynamic_cast<MailSysUI*>(node);
    ASSERT_NE(popup, nullptr) << "the award pop-up stands on the running scene";
    EXPECT_EQ(node->getLocalZOrder(), 99999);
    EXPECT_EQ(d.firstawardflag_t.value, 0);
    EXPECT_EQ(popup->awardCount(), 2);
    EXPECT_EQ(popup->awardIndex(), 1);
    popup->claim();
    EXPECT_EQ(popup->awardIndex(), 2);
    popup->claim();
    frames(60);
    EXPECT_EQ(scene()->getChildByTag(g_UI_tag_SYSMAILUI), nullptr) << "closed after the second";
}

// Offline nothing is sent and the ranking stays empty; close goes to the plain map, play again to the
// endless entry (after the curtain), each once.
TEST_F(EndlessRunEndTest, TheResultLeadsBackToTheMap) {
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        g_connetNetStatus = false;
        requests.clear();
        systems.clear();
        g_gi->gameData->setFailCount(6);
        hud_->resultCallBack(false);
        frames(2);
        auto* frame = child<gmiResoutFrame>();
        ASSERT_NE(frame, nullptr);
        auto* panel = dynamic_cast<gmiEndlessFaildUI*>(frame->hosted());
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(requests.empty());
        EXPECT_TRUE(panel->rankList().empty());
        panel->leave(replay);
        EXPECT_EQ(systems, (std::vector<std::string>{"stop", replay ? "run [true,10001,3]" : "run null"}));
        EXPECT_EQ(child<gmiResoutFrame>(), nullptr);
    }
}

}  // namespace

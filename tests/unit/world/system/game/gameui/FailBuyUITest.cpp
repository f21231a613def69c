// The stage continue offer over a HUD: its price and goods, its buttons only after the entrance (the back
// key at once), and one purchase per request whatever the clicks, repeated replies or refusals; its
// goods reach the stage log, the launcher and the server's item count, and declining opens the fail panel.
#include "world/system/game/gameui/FailBuyUI.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "framwork/mvc/systemBase.h"
#include "framwork/utils/timer.h"
#include "gs.pb.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "world/network/network.h"
#include "world/protocol/loginProtocol.h"
#include "world/system/PropLedger.h"
#include "world/system/game/gameui/gmiFail.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/login/LoginMa/LoginSyncHelpers.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"

namespace {

using platform::Value;

// The whole part of gold x discount, the product in double precision (as the shop's packs and the server).
TEST(FailBuyPriceTest, ThePriceIsTheWholePartOfTheDiscountedGold) {
    struct Case {
        double gold, discount;
        std::int64_t price;
    };
    const Case cases[] = {
        {60, 1, 60},   {60, 0.9, 54}, {100, 0.57, 56}, {95, 0.9, 85},
        {10, 0.33, 3}, {50, 0, 50},  // no discount written: the full price, as the server charges
        {50, -1, 50},  {0, 0.9, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailBuyUI::price(c.gold, c.discount), c.price) << c.gold << " x " << c.discount;
    }
}

// The shot item may stand in either slot; props 148 to 150 are applied as before play.
TEST(FailBuyPriceTest, APackSplitsIntoShotsAndAProp) {
    const mdata::c_purchaseContainer rows("test/c_purchase.json", R"([
        {"id": 1, "gold": 60, "discount": 1, "type": 3, "textid": 0, "item1": 145, "count1": 1, "item2": 100,
         "count2": 5, "item3": 0, "count3": 0, "item4": 0, "count4": 0, "item5": 0, "count5": 0},
        {"id": 2, "gold": 60, "discount": 1, "type": 3, "textid": 0, "item1": 100, "count1": 7, "item2": 148,
         "count2": 2, "item3": 0, "count3": 0, "item4": 0, "count4": 0, "item5": 0, "count5": 0},
        {"id": 3, "gold": 60, "discount": 1, "type": 3, "textid": 0, "item1": 150, "count1": 1, "item2": 100,
         "count2": 3, "item3": 0, "count3": 0, "item4": 0, "count4": 0, "item5": 0, "count5": 0},
        {"id": 4, "gold": 60, "discount": 1, "type": 3, "textid": 0, "item1": 151, "count1": 1, "item2": 100,
         "count2": 3, "item3": 0, "count3": 0, "item4": 0, "count4": 0, "item5": 0, "count5": 0}
    ])");
    struct Case {
        int id, shots, prop, count;
        bool firstUse;
    };
    for (const Case& c : {Case{1, 5, 145, 1, false}, Case{2, 7, 148, 2, true}, Case{3, 3, 150, 1, true},
                          Case{4, 3, 151, 1, false}}) {
        const FailBuyUI::Goods g = FailBuyUI::goodsOf(*rows.getById(c.id));
        EXPECT_EQ(g.shots, c.shots) << c.id;
        EXPECT_EQ(g.prop, c.prop) << c.id;
        EXPECT_EQ(g.propCount, c.count) << c.id;
        EXPECT_EQ(g.firstUse, c.firstUse) << c.id;
    }
}

class NullSystem final : public systemBase {
  public:
    void run(const Value&) override {}
    void stop() override {}
};

class FailBuyUITest : public HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        g_gi->system.clear();
        g_gi->system.emplace(std::string(g_name_system_game), std::make_unique<NullSystem>());
        g_gi->system.emplace(std::string(g_name_system_stageSystem), std::make_unique<NullSystem>());
        g_gi->_last_run_system = std::string(g_name_system_game);
        g_gi->regProtocol(loginProtocol());
        g_gi->timer = std::make_unique<timer>();
        g_gi->network =
            std::make_unique<network>(*g_gi->timer, NetworkServices{g_gi->eventCenter, &g_gi->protocol, {}});
        d.achieveInfos_t.value.resize(30);
        d.achieveUpdate_t.value.resize(30);
        d.roleid_t.value = 10001;
        d.curMaxStage_t.value = 20;
        for (std::string_view name : {g_name_event_scene_updateLogsvrStageLogInfo,
                                      g_name_event_bulletController_changeCurrentBullet}) {
            g_gi->eventCenter->addEventListener(
                name, [this](const Value& e) { events.emplace_back(e.get("name").asText(), e.clone()); });
        }
        g_connetNetStatus = true;
    }
    void TearDown() override {
        g_gi->system.clear();
        g_gi->network.reset();
        g_gi->timer.reset();
        HudFixture::TearDown();
    }

    // A loss of stage 16 on its HUD: the offer it opens, one frame in.
    FailBuyUI* lose() {
        hud_ = openHud(16);
        hud_->resultCallBack(false);
        frames(1);
        return offer();
    }
    FailBuyUI* offer() const {
        return dynamic_cast<FailBuyUI*>(hud_->node()->getChildByName(FailBuyUI::kName));
    }
    gmiResoutFrame* frame() const {
        for (const auto& child : hud_->node()->getChildren()) {
            if (auto* f = dynamic_cast<gmiResoutFrame*>(child.get())) {
                return f;
            }
        }
        return nullptr;
    }
    void tap(uiBase& screen, const std::string& widget) {
        platform::ui::Widget* button = screen.seekWidgetByName(widget);
        const platform::Size size = button->getContentSize();
        const platform::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        input().dispatchTouchBegan(7, at);
        input().dispatchTouchEnded(7, at);
    }
    void buyReply() {
        g_gi->network->onData(Value::record(
            {{"data",
              Value::record(
                  {{"cmd", 541}, {"retcode", 0}, {"data", gsproto::BuyItemRsp().SerializeAsString()}})}}));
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

    NodePtr<GameMainUI> hud_;
};

// A loss above stage 15 opens the offer, not the fail panel; its buttons answer after the entrance, the
// back key at once, and both lead to the fail panel.
TEST_F(FailBuyUITest, ALossAboveStageFifteenOffersToContinue) {
    FailBuyUI* o = lose();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(frame(), nullptr) << "no fail panel yet";
    EXPECT_TRUE(o->offerRow() == 301 || o->offerRow() == 303) << o->offerRow();
    EXPECT_EQ(o->offerPrice(), o->offerRow() == 301 ? 60 : 54);
    EXPECT_EQ(o->seekWidgetByName<platform::ui::TextBase>("02JXYX_JiaGetext")->getString(),
              std::to_string(o->offerPrice()));
    EXPECT_EQ(o->seekWidgetByName<platform::ui::TextBase>("02JXYX_JiaBulabel")->getString(), "+5");
    tap(*o, "02JXYX_GuanBibutton");
    frames(1);
    EXPECT_NE(offer(), nullptr) << "close waits for the entrance";
    pressBack();
    frames(1);
    EXPECT_EQ(offer(), nullptr);
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(FailUI::shared()->node()->getParent() != nullptr, true) << "the fail panel shows";
    hud_->removeFromParent();

    o = lose();
    seconds(FailBuyUI::kArmDelay + 0.05);
    EXPECT_TRUE(o->armed());
    tap(*o, "02JXYX_GuanBibutton");
    frames(1);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_NE(frame(), nullptr);
    EXPECT_TRUE(sent("gsBuyItem").empty());
    hud_->removeFromParent();
}

// With the leaves of the price, one request goes out however often Buy is tapped; its reply grants the
// pack once (the stage log, the launcher 0.26 s later, the server's item count, the purchase achievement)
// and closes the offer; a repeated reply grants nothing more.
TEST_F(FailBuyUITest, OnePurchaseIsPaidAndGrantedOnce) {
    // Both packs: 301 (a rainbow ball, only loaded) and 303 (a lava ball, applied and consumed).
    for (const int row : {301, 303}) {
        SCOPED_TRACE(row);
        FailBuyUI* o = lose();
        for (int draw = 0; draw < 64 && o->offerRow() != row; ++draw) {
            hud_->removeFromParent();
            o = lose();
        }
        ASSERT_EQ(o->offerRow(), row);
        requests.clear();
        events.clear();
        seconds(FailBuyUI::kArmDelay + 0.05);
        d.money_t.value = o->offerPrice();
        const int prop = row == 301 ? 145 : 148;
        buyReply();
        EXPECT_TRUE(eventsNamed(g_name_event_scene_updateLogsvrStageLogInfo).empty())
            << "a reply to no request of the offer";
        tap(*o, "02JXYX_GouMaibutton");
        frames(1);
        tap(*o, "02JXYX_GouMaibutton");
        frames(1);
        EXPECT_EQ(sent("gsBuyItem"), (std::vector<std::string>{R"({"id":)" + std::to_string(row) + "}"}));
        EXPECT_TRUE(o->requestPending());
        const std::int64_t before = d.achieveInfos_t.value[19].num;
        const std::int64_t money = d.money_t.value;

        buyReply();
        buyReply();
        frames(1);
        EXPECT_EQ(offer(), nullptr);
        EXPECT_EQ(frame(), nullptr) << "play goes on";
        EXPECT_EQ(d.achieveInfos_t.value[19].num, before + 1);
        ASSERT_EQ(eventsNamed(g_name_event_scene_updateLogsvrStageLogInfo).size(), 1u);
        EXPECT_EQ(eventsNamed(g_name_event_scene_updateLogsvrStageLogInfo)[0].get("randomPropId").asInt(),
                  row);
        EXPECT_EQ(eventsNamed(g_name_event_scene_updateLogsvrStageLogInfo)[0].get("idProp").asInt(), prop);
        EXPECT_TRUE(eventsNamed(g_name_event_bulletController_changeCurrentBullet).empty());
        seconds(0.3);
        const auto loads = eventsNamed(g_name_event_bulletController_changeCurrentBullet);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].get("id").asInt(), prop);
        EXPECT_EQ(loads[0].get("isFirst").asBool(), prop == 148);
        const std::string consumed =
            prop == 148 ? R"([{"id":100,"num":5},{"id":148,"num":1}])" : R"([{"id":100,"num":5}])";
        EXPECT_EQ(sent("gsDeleteItem"), (std::vector<std::string>{R"({"itemlist":{"items":)" + consumed +
                                                                  R"(},"roleid":"10001"})"}));
        EXPECT_EQ(sent("gsBuyItem").size(), 1u);
        EXPECT_EQ(d.money_t.value, money) << "the server's money push brings the balance";
        hud_->removeFromParent();
    }
}

// The lava ball of pack 303 is bought and used at once: its use is counted like any prop use until the
// server confirms it. With the link up the consume message carries it and a later report does not take it
// again; with the link gone at the reply the use waits, saved, and the next report carries it.
TEST_F(FailBuyUITest, ThePropBoughtToContinueIsUsedOnceWhateverTheLink) {
    constexpr std::int64_t kLava = 148;
    for (const bool linkUp : {true, false}) {
        SCOPED_TRACE(linkUp ? "link up" : "link down at the reply");
        PropInfo* lava = nullptr;
        for (PropInfo& p : d.propInfos_t.value) {
            if (p.propType == kLava) {
                lava = &p;
            }
        }
        ASSERT_NE(lava, nullptr);
        lava->propSum = 3;
        lava->useCount = 0;
        loginSync::setMark(propLedger::reportedKey(kLava), 0);
        g_connetNetStatus = true;
        FailBuyUI* o = lose();
        for (int draw = 0; draw < 64 && o->offerRow() != 303; ++draw) {
            hud_->removeFromParent();
            o = lose();
        }
        ASSERT_EQ(o->offerRow(), 303);
        requests.clear();
        seconds(FailBuyUI::kArmDelay + 0.05);
        d.money_t.value = o->offerPrice();
        tap(*o, "02JXYX_GouMaibutton");
        frames(1);
        ASSERT_EQ(sent("gsBuyItem").size(), 1u);
        g_connetNetStatus = linkUp;
        buyReply();
        frames(1);
        EXPECT_EQ(lava->useCount, 1) << "pending until the server's item list confirms it";
        EXPECT_EQ(lava->propSum, 3) << "bought and used: the owned count stays";
        EXPECT_EQ(g_gi->_ud->getInteger(
                      loginSync::KeyRecord{"PropInfos_" + std::to_string(lava->id) + "_useCount"}),
                  1)
            << "saved, so a kill does not lose it";
        EXPECT_EQ(sent("gsDeleteItem").size(), linkUp ? 1u : 0u);
        g_connetNetStatus = true;
        const Value later = propLedger::takeUnreported();
        const Value expected =
            linkUp ? Value::list() : Value::list({Value::record({{"id", kLava}, {"num", 1}})});
        EXPECT_EQ(later.toJson().dump(), expected.toJson().dump());
        hud_->removeFromParent();
    }
}

// One leaf short: the recharge screen opens over the offer and nothing is sent. A refused purchase grants
// nothing and leaves the offer open, so Buy may ask again.
TEST_F(FailBuyUITest, TooFewLeavesOrARefusalGrantNothing) {
    FailBuyUI* o = lose();
    seconds(FailBuyUI::kArmDelay + 0.05);
    d.money_t.value = o->offerPrice() - 1;
    tap(*o, "02JXYX_GouMaibutton");
    frames(1);
    EXPECT_TRUE(sent("gsBuyItem").empty());
    platform::Node* recharge = o->node()->getChildByTag(g_UI_tag_GlodCoinUI);
    ASSERT_NE(recharge, nullptr) << "the recharge screen opens over the offer";
    EXPECT_NE(dynamic_cast<ShopBuyMoneyUI*>(recharge), nullptr);
    recharge->removeFromParent();

    d.money_t.value = o->offerPrice();
    tap(*o, "02JXYX_GouMaibutton");
    frames(1);
    ASSERT_EQ(sent("gsBuyItem").size(), 1u);
    o->BuyItem_CallBack(Value::record({{"data", Value::record({{"retcode", 10405}})}}));
    frames(1);
    EXPECT_NE(offer(), nullptr);
    EXPECT_FALSE(o->requestPending());
    EXPECT_TRUE(eventsNamed(g_name_event_scene_updateLogsvrStageLogInfo).empty());
    EXPECT_TRUE(sent("gsDeleteItem").empty());
    tap(*o, "02JXYX_GouMaibutton");
    frames(1);
    EXPECT_EQ(sent("gsBuyItem").size(), 2u);
    hud_->removeFromParent();
}

}  // namespace

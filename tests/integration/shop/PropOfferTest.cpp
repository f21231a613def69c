// The prop offer of the stage start panel against the development server: a prop the player holds none
// of is offered at its discounted price, bought once however often Buy is pressed, and reaches the start
// panel's slot and the save through the server's item push.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "platform/native/DesktopPhone.h"
#include "platform/ui/Text.h"
#include "tests/integration/shop/ShopRoadFixture.h"
#include "world/native/native.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/system/shoping/ShopBuyPropMenuUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

class PropOfferTest : public ShopRoadTest {
  protected:
    static PropInfo& prop(std::int64_t type) {
        auto& props = GAME_DATA_INFO.propInfos_t.value;
        return *std::find_if(props.begin(), props.end(),
                             [&](const PropInfo& p) { return p.propType == type; });
    }
    // The start panel of stage 12 on the map, every prop of it unlocked and none held.
    void openStartPanel() {
        GAME_DATA_INFO.curMaxStage_t.value = 40;
        for (std::int64_t type : {148, 149, 150, 161}) {
            PropInfo& p = prop(type);
            p.propSum = 0;
            p.freeNum = 0;
            p.localGivNum = 0;
            p.SelStatus = 0;
        }
        auto frame = stageScrollFrame::create(map(), 12, 0);
        map()->node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
        game->run(90);
    }
    static ShopBuyPropMenuUI* offer() { return find<ShopBuyPropMenuUI>(); }
    static std::string text(uiBase* screen, const char* name) {
        return screen->seekWidgetByName<platform::ui::TextBase>(name)->getString();
    }
};

TEST_F(PropOfferTest, APropWithNoneLeftIsOfferedAndBoughtOnceAtThePriceShown) {
    setPlayer(50, 5);
    openStartPanel();
    tap(find<platform::ui::Widget>("02KSGK_JiaDaoJu00button"));
    game->run(60);
    ShopBuyPropMenuUI* popup = offer();
    ASSERT_NE(popup, nullptr) << "the lava ball's offer opens";
    EXPECT_EQ(popup->buyItemId(), 210);
    EXPECT_EQ(text(popup, "02WBDJ_JiaGe00text"), "48");
    EXPECT_EQ(text(popup, "02WBDJ_YuanJiaShutext"), "60");
    EXPECT_TRUE(text(popup, "02WBDJ_Zhetext").starts_with("80")) << text(popup, "02WBDJ_Zhetext");
    EXPECT_EQ(text(popup, "02WBDJ_ShuLianglabel"), "*3");
    EXPECT_FALSE(popup->seekWidgetByName("02WBDJ_JiaGe01text")->isVisible());
    ASSERT_TRUE(server.control("delay gsBuyItem 300"));
    platform::ui::Widget* buy = popup->seekWidgetByName("02WBDJ_GouMaibutton");
    tap(buy, 0);
    tap(buy, 0);
    popup->buy();
    ASSERT_TRUE(game->pump([&] { return offer() == nullptr; }));
    game->run(30);
    EXPECT_EQ(received("gsBuyItem"), 1);
    EXPECT_EQ(prop(148).propSum, 3);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 2);
    EXPECT_EQ(game->save().getInteger(GAME_DATA_INFO.money_t), 2);
    EXPECT_EQ(game->logged("shop: purchase succeeded (result text 101)"), 1);
    EXPECT_EQ(game->logged("analytics: purchase 道具－id:210 x1 for 60 leaves"), 1);
    closeResult(true);
}

TEST_F(PropOfferTest, ClosingOrTooFewLeavesBuyNothing) {
    setPlayer(47, 5);
    openStartPanel();
    tap(find<platform::ui::Widget>("02KSGK_JiaDaoJu00button"));
    game->run(60);
    ShopBuyPropMenuUI* popup = offer();
    ASSERT_NE(popup, nullptr);
    tap(popup->seekWidgetByName("02WBDJ_GouMaibutton"));
    game->run(10);
    EXPECT_EQ(game->logged("shop: too few leaves; the recharge screen"), 1) << "47 leaves for a price of 48";
    ShopBuyMoneyUI* recharge = rechargeOver(popup->node());
    ASSERT_NE(recharge, nullptr) << "the recharge screen opens over the offer";
    tap(recharge->seekWidgetByName("04CZ_GuanBibutton"));
    ASSERT_TRUE(game->pump([&] { return rechargeOver(popup->node()) == nullptr; }, 120));
    EXPECT_EQ(offer(), popup) << "the offer waits beneath the recharge screen";
    tap(popup->seekWidgetByName("02WBDJ_GuanBibutton"));
    ASSERT_TRUE(game->pump([&] { return offer() == nullptr; }, 120));
    EXPECT_EQ(received("gsBuyItem"), 0);
    EXPECT_EQ(game->logged("shop: purchase"), 0);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 47);
}

// The real-money pack on a China Mobile SIM: the order id from the server, the carrier's payment, its
// back end paying the order on the server, and the server's recharge notice that closes the offer; a
// double click asks for one order.
class RealMoneyOfferTest : public PropOfferTest {
  protected:
    void beforeStart() override {
        savedPhone_ = g_phoneSettings;
        g_phoneSettings.os = platform::PhoneOs::Android;
        g_phoneSettings.carrierType = 1;
        g_phoneSettings.carrierPays = true;
        g_phoneSettings.answerDelay = 0.05f;
    }
    void TearDown() override {
        PropOfferTest::TearDown();
        g_phoneSettings = savedPhone_;
    }
    platform::DesktopPhoneSettings savedPhone_;
};

TEST_F(RealMoneyOfferTest, ThePackIsPaidByTheCarrierOnceAndCreditedByTheServer) {
    setPlayer(0, 5);
    prop(148).propSum = 0;
    auto popup = ShopBuyPropMenuUI::create(map()->node(), 148, true);
    ASSERT_TRUE(popup->run() != nullptr);
    UIUtil::runScaleInAction(popup.get());
    game->run(60);
    ASSERT_TRUE(popup->realMoney());
    EXPECT_EQ(popup->payId(), 10);
    EXPECT_EQ(text(popup.get(), "02WBDJ_JiaGe01text"), "$0.99");
    EXPECT_EQ(text(popup.get(), "02WBDJ_ShuLianglabel"), "*5");
    EXPECT_FALSE(popup->seekWidgetByName("02WBDJ_JiaGe00text")->isVisible());
    platform::ui::Widget* buy = popup->seekWidgetByName("02WBDJ_GouMaibutton");
    tap(buy, 0);
    popup->buy();
    std::string order;
    ASSERT_TRUE(game->pump([&] {
        std::smatch m;
        const std::string log = readWhole(serverLog);
        if (std::regex_search(log, m, std::regex("chargeGetOrderId_R [^{]*\\{orderid: \"([^\"]+)\""))) {
            order = m[1];
        }
        return !order.empty();
    })) << "no order id";
    game->run(60);  // the carrier answers
    EXPECT_NE(offer(), nullptr) << "nothing is credited before the carrier's back end pays";
    ASSERT_TRUE(server.control("pay " + order));
    ASSERT_TRUE(game->pump([&] { return offer() == nullptr; })) << "the recharge notice closes the offer";
    ASSERT_TRUE(game->pump([&] { return prop(148).propSum == 5; }));
    game->run(60);
    EXPECT_EQ(received("chargeGetOrderId"), 1) << "one order however often Buy is pressed";
    EXPECT_EQ(game->logged("login: purchase 10 credited"), 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 0) << "no leaves are spent on a real-money pack";
    EXPECT_EQ(game->logged("shop: purchase"), 0) << "the notice's own result tells the player";
}

}  // namespace

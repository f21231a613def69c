// The energy pop-up on the stage map against the development server: the offer for the energy held, a
// purchase charged once however often Buy is pressed or the reply comes, a refused or unaffordable
// purchase that changes nothing, and the energy bottle.
#include <gtest/gtest.h>

#include "config/gameConfig.h"
#include "platform/ui/Text.h"
#include "tests/integration/shop/ShopRoadFixture.h"
#include "world/system/shoping/ShopUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

class EnergyShopTest : public ShopRoadTest {
  protected:
    // Opens the pop-up with the map's energy button and lets the drop-in end.
    ShopUI* open() {
        tap(map()->seekWidgetByName("01JM_TiLi00button"));
        game->run(60);
        return shop();
    }
    ShopUI* shop() const {
        platform::Node* node = map()->node()->getChildByTag(g_UI_tag_StrengthUI);
        return node != nullptr ? dynamic_cast<ShopUI*>(node) : nullptr;
    }
    std::string text(ShopUI* popup, const char* name) const {
        return popup->seekWidgetByName<platform::ui::TextBase>(name)->getString();
    }
    std::int64_t savedMoney() { return game->save().getInteger(GAME_DATA_INFO.money_t); }
    std::int64_t savedEnergy() { return game->save().getInteger(GAME_DATA_INFO.curEnergy_t); }
};

TEST_F(EnergyShopTest, TheOfferBuysEveryMissingUnitAtThePriceShown) {
    struct Case {
        std::int64_t energy;
        int row;
        const char* units;
        const char* price;
        std::int64_t moneyAfter;  // from 50
    };
    for (const Case& c : {Case{0, 105, "*5", "40", 10}, Case{3, 102, "*2", "19", 31}}) {
        SCOPED_TRACE(c.energy);
        setPlayer(50, c.energy);
        ShopUI* popup = open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->buyItemId(), c.row);
        EXPECT_EQ(text(popup, "04GMTL_ShuLianglabel"), c.units);
        EXPECT_EQ(text(popup, "04GMTL_JiaGelabel"), c.price);
        EXPECT_FALSE(popup->continueShown());
        const int before = received("gsBuyItem");
        tap(popup->seekWidgetByName("04GMTL_GouMaibutton"));
        ASSERT_TRUE(game->pump([&] { return shop() == nullptr; })) << "the pop-up closes after the reply";
        game->run(30);
        EXPECT_EQ(received("gsBuyItem"), before + 1);
        EXPECT_EQ(GAME_DATA_INFO.money_t.value, c.moneyAfter);
        EXPECT_EQ(GAME_DATA_INFO.curEnergy_t.value, max_spirit);
        EXPECT_EQ(savedMoney(), c.moneyAfter) << "the pushed balance is saved";
        EXPECT_EQ(savedEnergy(), max_spirit);
        EXPECT_EQ(map()->seekWidgetByName<platform::ui::TextBase>("01JM_JinBiShulabel")->getString(),
                  std::to_string(c.moneyAfter))
            << "the map shows the new balance";
        EXPECT_GE(game->logged("shop: purchase succeeded (result text 101)"), 1);
    }
}

TEST_F(EnergyShopTest, ADoubleClickAndARepeatedReplyChargeOnce) {
    setPlayer(50, 1);
    ASSERT_TRUE(server.control("delay gsBuyItem 400"));
    ShopUI* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->buyItemId(), 104);
    platform::ui::Widget* buy = popup->seekWidgetByName("04GMTL_GouMaibutton");
    tap(buy, 0);
    tap(buy, 0);
    EXPECT_TRUE(popup->waiting());
    popup->buy();
    EXPECT_EQ(game->logged("waits for its reply; the tap is ignored"), 1);
    ASSERT_TRUE(game->pump([&] { return GAME_DATA_INFO.curEnergy_t.value == max_spirit; }));
    // The same reply once more, while the pop-up slides out and after it has gone.
    replayReply(541);
    game->run(60);
    replayReply(541);
    game->run(10);
    EXPECT_EQ(received("gsBuyItem"), 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 50 - 34);
    EXPECT_EQ(savedMoney(), 50 - 34);
    EXPECT_EQ(game->logged("shop: purchase succeeded"), 1);
    EXPECT_EQ(game->logged("analytics: purchase 体力－id:104 x1 for 34 leaves"), 1);
}

TEST_F(EnergyShopTest, ARefusedOrUnaffordablePurchaseChangesNothing) {
    setPlayer(50, 2);
    ASSERT_TRUE(server.control("refuse gsBuyItem ERR_PURCHASE_MONEY_NOT_ENOUGH times 1"));
    ShopUI* popup = open();
    ASSERT_NE(popup, nullptr);
    tap(popup->seekWidgetByName("04GMTL_GouMaibutton"));
    game->run(120);
    EXPECT_EQ(received("gsBuyItem"), 1);
    EXPECT_EQ(shop(), popup) << "a refusal leaves the pop-up open";
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 50);
    EXPECT_EQ(GAME_DATA_INFO.curEnergy_t.value, 2);
    EXPECT_EQ(savedMoney(), 50);
    // The refusal's alert takes the waiting overlay away; then Buy works again and is served.
    ASSERT_TRUE(game->pump([&] { return !popup->waiting(); }, 900));
    tap(popup->seekWidgetByName("04GMTL_GouMaibutton"));
    ASSERT_TRUE(game->pump([&] { return GAME_DATA_INFO.curEnergy_t.value == max_spirit; }));
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 50 - 27);

    setPlayer(5, 2);
    ASSERT_TRUE(game->pump([&] { return shop() == nullptr; }));
    game->run(30);
    popup = open();
    ASSERT_NE(popup, nullptr) << game->log.back();
    const int sent = received("gsBuyItem");
    tap(popup->seekWidgetByName("04GMTL_GouMaibutton"));
    game->run(60);
    EXPECT_EQ(received("gsBuyItem"), sent) << "too few leaves: nothing is sent";
    EXPECT_EQ(game->logged("shop: too few leaves; the recharge screen"), 1);
    EXPECT_EQ(shop(), popup);
}

TEST_F(EnergyShopTest, FullEnergyShowsContinueAndBuyOnlyCloses) {
    setPlayer(50, max_spirit);
    ShopUI* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->buyItemId(), 0);
    EXPECT_TRUE(popup->continueShown());
    tap(popup->seekWidgetByName("04GMTL_GouMaibutton"));
    ASSERT_TRUE(game->pump([&] { return shop() == nullptr; }, 120));
    EXPECT_EQ(received("gsBuyItem"), 0);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 50);
}

TEST_F(EnergyShopTest, ABottleAddsOneUnitAndIsReportedOnceItsHeartHasFlown) {
    setPlayer(50, 3);
    GameDataInfo& d = GAME_DATA_INFO;
    auto bottle = std::find_if(d.propInfos_t.value.begin(), d.propInfos_t.value.end(),
                               [](const PropInfo& p) { return p.propType == spirit_bottle_item_id; });
    ASSERT_NE(bottle, d.propInfos_t.value.end());
    bottle->propSum = 2;
    bottle->useCount = 0;
    ShopUI* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->spiritBottleNum(), 2);
    const int commits = received("gsCommitSprite");
    platform::ui::Widget* use = popup->seekWidgetByName("04GMTL_TiLibutton");
    tap(use);
    tap(use);  // while the heart flies: ignored
    EXPECT_EQ(d.curEnergy_t.value, 4);
    EXPECT_EQ(popup->spiritBottleNum(), 1);
    EXPECT_EQ(popup->buyItemId(), 101) << "the offer follows the new energy";
    ASSERT_TRUE(game->pump([&] { return !popup->isPlayingAddAni(); }, 600));
    ASSERT_TRUE(game->pump([&] { return received("gsDeleteItem") == 1; }));
    EXPECT_EQ(received("gsCommitSprite"), commits + 1);
    tap(use);
    EXPECT_EQ(d.curEnergy_t.value, max_spirit);
    EXPECT_TRUE(popup->continueShown()) << "the bottle filled the energy";
    ASSERT_TRUE(game->pump([&] { return !popup->isPlayingAddAni(); }, 600));
    tap(use);
    EXPECT_EQ(d.curEnergy_t.value, max_spirit) << "no bottle left: the ask-friends screen";
    ASSERT_TRUE(game->pump([&] { return shop() == nullptr; }, 120));
    EXPECT_EQ(game->logged("ask friends: window for tag 1"), 1);
}

}  // namespace

// The recharge screen opened by the map's leaves button: the top-up rows, the balance following the
// leaves, the back key, the tabs and the gift pack too dear for the leaves.
#include "platform/ui/CheckBox.h"
#include "tests/unit/world/system/shoping/ShopFixture.h"
#include "world/system/shoping/ShopBuyGiftItimUI.h"
#include "world/system/shoping/ShopBuyMoneyItemUI.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"

namespace {

class ShopBuyMoneyUITest : public ShopFixture {
  protected:
    ShopBuyMoneyUI* shop() const {
        return dynamic_cast<ShopBuyMoneyUI*>(map_->node()->getChildByTag(g_UI_tag_GlodCoinUI));
    }
    ShopBuyMoneyUI* openShop() {
        tapWidget(map_->seekWidgetByName("01JM_JinBibutton"));
        frames(30);
        return shop();
    }
    // The recharge ids of the top-up rows shown, or the pack ids of the gift rows.
    std::vector<int> rows(ShopBuyMoneyUI* screen) const {
        std::vector<int> ids;
        auto* list = screen->seekWidgetByName<platform::ui::ListView>("04CZ_LieBiaoChenglist");
        for (std::size_t i = 0; i < list->getItems().size(); ++i) {
            platform::ui::Widget* item = list->getItem(i);
            if (auto* row = dynamic_cast<ShopBuyMoneyItemUI*>(item)) {
                ids.push_back(row->rechargeId());
            } else if (auto* gift = dynamic_cast<ShopBuyGiftItemUI*>(item)) {
                ids.push_back(gift->packId());
            } else {
                ids.push_back(0);
            }
        }
        return ids;
    }
};

TEST_F(ShopBuyMoneyUITest, TheLeavesButtonOpensTheTopUpListAndTheBackKeyClosesIt) {
    GAME_DATA_INFO.money_t.value = 321;
    ShopBuyMoneyUI* screen = openShop();
    ASSERT_NE(screen, nullptr) << "the leaves button opened no recharge screen";
    EXPECT_EQ(screen->shopType(), ShopBuyMoneyUI::TOP_UP);
    platform::ui::Widget* panel = screen->seekWidgetByName("04CZ_BeiJingpanel");
    const platform::Vec2 centre =
        panel->convertToWorldSpace({panel->getContentSize().width / 2, panel->getContentSize().height / 2});
    EXPECT_NEAR(centre.x, 540, 1) << "the panel stands in the middle of the screen";
    EXPECT_EQ(rows(screen), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "no video off the phone";
    EXPECT_EQ(screen->seekWidgetByName<platform::ui::TextBase>("04CZ_YuEXianShitext")->getString(), "321");
    auto* first = dynamic_cast<ShopBuyMoneyItemUI*>(
        screen->seekWidgetByName<platform::ui::ListView>("04CZ_LieBiaoChenglist")->getItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->seekWidgetByName<platform::ui::TextBase>("04CZLX_JinBiShulabel")->getString(), "*100");
    EXPECT_EQ(first->seekWidgetByName<platform::ui::TextBase>("04CZLX_JiaGetext")->getString(), "$0.99");
    // The label follows the balance while the screen is up.
    GAME_DATA_INFO.money_t.value = 400;
    g_gi->eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_data_money)}, {"value", 400}}));
    EXPECT_EQ(screen->seekWidgetByName<platform::ui::TextBase>("04CZ_YuEXianShitext")->getString(), "400");
    frames(200);  // the purchase notice fades
    pressBack(1);
    frames(30);
    EXPECT_EQ(shop(), nullptr) << "the back key closes the screen";

    GAME_DATA_INFO.chargelist_t.value = {{1, 1}};
    screen = openShop();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(platform::Director::instance().getRunningScene()->getChildByTag(g_UI_tag_Alert_UI), nullptr)
        << "the purchase notice shows at every opening";
    EXPECT_EQ(rows(screen), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9})) << "the bought starter pack is gone";
}

// A case run after one that broke the link (a kick-out leaves the break mode) starts a fresh game all the
// same: the purchase notice's timed close leaves the recharge screen open.
class ShopBuyMoneyUIAfterAKickOutTest : public ShopBuyMoneyUITest {
  protected:
    void SetUp() override {
        g_GameModel_Type = g_GameModelType_t.GameBreak_Model;
        ShopBuyMoneyUITest::SetUp();
    }
};

TEST_F(ShopBuyMoneyUIAfterAKickOutTest, ThePurchaseNoticeClosesAndTheScreenStays) {
    ShopBuyMoneyUI* screen = openShop();
    ASSERT_NE(screen, nullptr);
    frames(200);
    EXPECT_EQ(shop(), screen) << "the notice's close took the recharge screen with it";
}

TEST_F(ShopBuyMoneyUITest, TheTabsSwitchTheListAndTheShownTabCannotBeTapped) {
    ShopBuyMoneyUI* screen = openShop();
    ASSERT_NE(screen, nullptr);
    auto* topUp = screen->seekWidgetByName<platform::ui::CheckBox>("04CZ_BiaoQianYe02box");
    auto* gifts = screen->seekWidgetByName<platform::ui::CheckBox>("04CZ_BiaoQianYe01box");
    EXPECT_TRUE(topUp->isSelected());
    EXPECT_FALSE(topUp->isTouchEnabled());
    tapWidget(gifts);
    EXPECT_EQ(screen->shopType(), ShopBuyMoneyUI::GIFT);
    EXPECT_EQ(rows(screen), (std::vector<int>{401, 402, 403}));
    EXPECT_TRUE(gifts->isSelected());
    EXPECT_FALSE(gifts->isTouchEnabled());
    EXPECT_TRUE(topUp->isTouchEnabled());
    auto* pack = dynamic_cast<ShopBuyGiftItemUI*>(
        screen->seekWidgetByName<platform::ui::ListView>("04CZ_LieBiaoChenglist")->getItem(0));
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->seekWidgetByName<platform::ui::TextBase>("04CZLB_JiaGe02text")->getString(), "100");
    EXPECT_EQ(pack->seekWidgetByName<platform::ui::TextBase>("04CZLB_JiaGe01text")->getString(), "56");
    // A video state change keeps the gift tab.
    g_gi->eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_ui_Qvadgv_showstatus)}}));
    EXPECT_EQ(rows(screen), (std::vector<int>{401, 402, 403}));
    // The list was filled anew: the pack is its new first row.
    pack = dynamic_cast<ShopBuyGiftItemUI*>(
        screen->seekWidgetByName<platform::ui::ListView>("04CZ_LieBiaoChenglist")->getItem(0));
    ASSERT_NE(pack, nullptr);
    // Too few leaves for the pack: the top-up tab, nothing sent.
    GAME_DATA_INFO.money_t.value = 55;
    pack->btnBuy();
    EXPECT_EQ(screen->shopType(), ShopBuyMoneyUI::TOP_UP);
    EXPECT_EQ(screen->shopGiftId(), 0);
    EXPECT_FALSE(g_connetNet_sendStatus);
    EXPECT_TRUE(sentOf("gsBuyItem").empty());
}

TEST_F(ShopBuyMoneyUITest, AChannelPayResultClosesTheScreenUnlessItWasOpenedToStay) {
    struct Case {
        const char* what;
        bool isTouchOpen;
        bool staysOpen;
    };
    for (const Case& c : {Case{"opened to stay", true, true}, Case{"opened by a pop-up", false, false}}) {
        auto screen = ShopBuyMoneyUI::create(map_, false, c.isTouchOpen);
        map_->node()->addChild(screen, 0, g_UI_tag_GlodCoinUI);
        frames(2);
        screen->udpateShopType(ShopBuyMoneyUI::GIFT);
        screen->rechargeQv_CallBack(200);
        frames(2);
        EXPECT_EQ(shop() != nullptr, c.staysOpen) << c.what;
        if (c.staysOpen) {
            auto* list = screen->seekWidgetByName<platform::ui::ListView>("04CZ_LieBiaoChenglist");
            // Held, so a rebuilt row cannot be made at the old row's address and pass for it.
            const platform::RefPtr<platform::ui::Widget> before(list->getItem(0));
            frames(30);
            EXPECT_EQ(list->getItem(0), before.get()) << "not rebuilt before 1 s";
            frames(40);
            EXPECT_NE(list->getItem(0), before.get()) << c.what << ": the list is rebuilt after 1 s";
            EXPECT_EQ(rows(screen.get()), (std::vector<int>{401, 402, 403})) << "on the tab shown";
            screen->node()->removeFromParent();
        }
    }
}

}  // namespace

// The prop offer of the stage start panel against the development server: a prop the player holds none
// of is offered at its discounted price, bought once however often Buy is pressed, and reaches the start
// panel's slot and the save through the server's item push.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/Text.h"
#include "tests/integration/shop/ShopRoadFixture.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/system/shoping/ShopBuyPropMenuUI.h"
#include "world/utils/GAME_DATA_INFO.h"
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
    tap(popup->seekWidgetByName("02WBDJ_GuanBibutton"));
    ASSERT_TRUE(game->pump([&] { return offer() == nullptr; }, 120));
    EXPECT_EQ(received("gsBuyItem"), 0);
    EXPECT_EQ(game->logged("shop: purchase"), 0);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 47);
}

}  // namespace

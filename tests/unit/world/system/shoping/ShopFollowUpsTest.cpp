// The shop's hand-overs: the purchase result lands on the screen given (above the map's pop-ups when it
// leads to the endless panel), the recharge screen opens over the pop-up that was short of leaves, and a
// screen that has gone meanwhile (no parent) gets nothing and breaks nothing.
#include "tests/unit/world/system/shoping/ShopFixture.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"
#include "world/system/shoping/ShopFollowUps.h"

namespace {

using ShopFollowUpsTest = ShopFixture;

ShopBuyResultUI* resultOn(platform::Node* parent) {
    for (const auto& child : parent->getChildren()) {
        if (auto* result = dynamic_cast<ShopBuyResultUI*>(child.get())) {
            return result;
        }
    }
    return nullptr;
}

TEST_F(ShopFollowUpsTest, TheResultStandsOnItsParentAndAboveTheMapWhenItLeadsToTheEndlessPanel) {
    struct Case {
        bool result, isPay, endless;
        int z;
    };
    GAME_DATA_INFO.curMaxStage_t.value = 60;  // endless mode open
    for (const Case& c :
         {Case{true, false, false, 0}, Case{false, true, false, 0}, Case{true, false, true, 999}}) {
        SCOPED_TRACE(c.endless);
        ShopResult r{c.result, false, c.isPay, {}};
        if (c.endless) {
            r.endlessMap = platform::WeakRef<platform::Node>(map_->node());
        }
        showShopBuyResult(map_->node(), r);
        frames(30);
        ShopBuyResultUI* popup = resultOn(map_->node());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->result(), c.result);
        EXPECT_EQ(popup->isPayResult(), c.isPay);
        EXPECT_EQ(popup->node()->getLocalZOrder(), c.z);
        tapWidget(popup->seekWidgetByName("02GMCGSB_GuanBibutton"));
        frames(30);
        EXPECT_EQ(resultOn(map_->node()), nullptr);
        platform::Node* panel = map_->node()->getChildByTag(g_UI_tag_StageSelPropUI);
        EXPECT_EQ(panel != nullptr, c.endless) << "only the ticket's result opens the endless panel";
        if (panel != nullptr) {
            panel->removeFromParent();
        }
    }
}

TEST_F(ShopFollowUpsTest, NoParentShowsNothingAndTheRechargeScreenOpensOverItsPopUp) {
    showShopBuyResult(nullptr, {true, false, false, {}});
    openRechargeScreen(nullptr);
    frames(5);
    EXPECT_EQ(resultOn(map_->node()), nullptr);
    EXPECT_EQ(pauses_, 0) << "no pop-up held the battle";

    openRechargeScreen(map_);
    frames(30);
    platform::Node* screen = map_->node()->getChildByTag(g_UI_tag_GlodCoinUI);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(dynamic_cast<ShopBuyMoneyUI*>(screen), nullptr);
}

}  // namespace

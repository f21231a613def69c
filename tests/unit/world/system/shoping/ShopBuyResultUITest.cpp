// The purchase result pop-up on the chapter map: its texts by result and way of paying, Continue acting
// once, the endless hand-over from both buttons but not the back key, and the battle's pause held while
// it is up.
#include "tests/unit/world/system/shoping/ShopFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/mdata/mdataTables.h"
#include "world/system/login/StageSy/StageSelPropUI.h"

namespace {

using ShopBuyResultUITest = ShopFixture;

TEST_F(ShopBuyResultUITest, TheResultTextFollowsTheResultAndTheWayOfPaying) {
    struct Case {
        bool result, isPay;
        int textId;
    };
    for (const Case& c :
         {Case{true, false, 101}, Case{false, false, 103}, Case{true, true, 107}, Case{false, true, 109}}) {
        ShopBuyResultUI* popup = addResult(c.result, false, c.isPay);
        ASSERT_EQ(ShopBuyResultUI::resultTextId(c.result, c.isPay), c.textId);
        EXPECT_EQ(popup->seekWidgetByName<platform::ui::TextBase>("02GMCGSB_WenZiTiShitext")->getString(),
                  g_mdata_c_purchasetext->getById(c.textId)->getText())
            << c.result << " " << c.isPay;
        EXPECT_EQ(popup->seekWidgetByName<platform::ui::TextBase>("02GMCGSB_JiXuYouXitext")->getString(),
                  g_mdata_c_uitext->getById(144)->getText());
        pressBack(1);
        frames(30);
        EXPECT_FALSE(resultOpen());
    }
    auto absent = ShopBuyResultUI::create();
    EXPECT_FALSE(absent->result()) << "no result given counts as a failure";
    EXPECT_EQ(pauses_, 4) << "each pop-up holds the battle's pause";
    EXPECT_EQ(resumes_, 4) << "and lets it go when it closes";
}

TEST_F(ShopBuyResultUITest, ContinueActsOnceAndTheEndlessHandOverComesFromBothButtonsButNotTheBackKey) {
    struct Case {
        const char* what;
        const char* button;  // null: the back key
        bool endless;
    };
    GAME_DATA_INFO.curMaxStage_t.value = 60;
    const Case cases[] = {{"close", "02GMCGSB_GuanBibutton", true},
                          {"continue", "02GMCGSB_JiXuYouXibutton", true},
                          {"back key", nullptr, false}};
    for (const Case& c : cases) {
        ShopBuyResultUI* popup = addResult(true, false, false, map_);
        if (c.button != nullptr) {
            tapWidget(popup->seekWidgetByName(c.button));
        } else {
            pressBack(1);
        }
        frames(30);
        EXPECT_FALSE(resultOpen()) << c.what;
        platform::Node* panel = map_->node()->getChildByTag(g_UI_tag_StageSelPropUI);
        EXPECT_EQ(panel != nullptr, c.endless) << c.what;
        if (panel != nullptr) {
            panel->removeFromParent();
        }
    }

    // A stage to start after an energy purchase, even a failed one: two taps start it once.
    GAME_DATA_INFO.curSelStage_t.value = 5;
    GAME_DATA_INFO.curEnergy_t.value = 5;
    StageSelPropUI::resetStarting();
    ShopBuyResultUI* popup = addResult(false, true, false);
    popup->btnContinue();
    EXPECT_TRUE(StageSelPropUI::starting()) << "Continue starts the stage";
    StageSelPropUI::resetStarting();
    popup->btnContinue();
    EXPECT_FALSE(StageSelPropUI::starting()) << "a second Continue starts nothing";
}

}  // namespace

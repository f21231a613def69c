// The endless ticket pop-up on the stage map against the development server: its refill countdown on the
// game clock, the ticket bought with leaves and the one the refill brings, each closing into the endless
// start panel (the bought one after its purchase result), and Close and Back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/gameConfig.h"
#include "platform/ui/Text.h"
#include "tests/integration/shop/ShopRoadFixture.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/system/shoping/ShopUnlockStageUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

using Countdown = std::vector<std::string>;

class TicketShopTest : public ShopRoadTest {
  protected:
    static ShopUnlockEndlessStageUI* ticket() { return find<ShopUnlockEndlessStageUI>(); }
    bool endlessPanelOpen() const { return map()->node()->getChildByTag(g_UI_tag_StageSelPropUI) != nullptr; }
    // No ticket held; the free one comes in `seconds`.
    void spendTickets(std::int64_t seconds) {
        GameDataInfo& d = GAME_DATA_INFO;
        d.curMaxStage_t.value = unLockEndlessMode;
        d.curTicket_t.value = 0;
        d.curTicket_freeNum_t.value = 0;
        d.replyTicketTime_t.value = seconds;
        d.replyTicketSumTime_t.value = seconds;
        d.replyTicketSaveServerTime.value = serverTimeCount;
        d.replyTicketRole_t.value.clear();
    }
    void openTicket() {
        openTicketOffer(map());
        game->run(60);
    }
};

TEST_F(TicketShopTest, ABoughtTicketHandsOverToTheEndlessPanel) {
    setPlayer(50, 5);
    spendTickets(10800);
    openTicket();
    ShopUnlockEndlessStageUI* popup = ticket();
    ASSERT_NE(popup, nullptr);
    // The game clock and the pop-up's redraw each tick once a second of frames, at phases the login's
    // real-time waits set: the second since the tickets were spent may show.
    EXPECT_THAT(popup->countdownShown(),
                ::testing::AnyOf(Countdown{"03", "00", "00"}, Countdown{"02", "59", "59"}));
    EXPECT_EQ(popup->seekWidgetByName<platform::ui::TextBase>("04GKJS_JiaGelabel")->getString(), "30");
    EXPECT_TRUE(popup->seekWidgetByName("04GKJS_MenPiaoimage")->isVisible());
    EXPECT_FALSE(popup->seekWidgetByName("04GKJS_JieSuoimage")->isVisible());
    platform::ui::Widget* buy = popup->seekWidgetByName("04GKJS_GouMaibutton");
    tap(buy, 0);
    tap(buy, 0);
    ASSERT_TRUE(game->pump([&] { return ticket() == nullptr; }));
    game->run(60);
    EXPECT_FALSE(endlessPanelOpen()) << "the purchase result comes first";
    closeResult(true);
    game->run(60);
    EXPECT_EQ(received("gsBuyItem"), 1);
    EXPECT_GE(GAME_DATA_INFO.curTicket_t.value, 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 20);
    EXPECT_EQ(game->save().getInteger(GAME_DATA_INFO.money_t), 20);
    EXPECT_TRUE(endlessPanelOpen());
    EXPECT_EQ(game->logged("shop: purchase succeeded (result text 101)"), 1);
}

TEST_F(TicketShopTest, TheRefilledTicketClosesThePopUpIntoTheEndlessPanel) {
    setPlayer(50, 5);
    spendTickets(2);
    openTicket();
    ASSERT_NE(ticket(), nullptr);
    ASSERT_TRUE(game->pump([&] { return ticket() == nullptr; }, 600));
    game->run(60);
    EXPECT_EQ(GAME_DATA_INFO.curTicket_t.value, 1);
    EXPECT_EQ(game->save().getInteger(GAME_DATA_INFO.curTicket_t), 1);
    EXPECT_TRUE(endlessPanelOpen());
    EXPECT_EQ(received("gsBuyItem"), 0);
    EXPECT_EQ(game->logged("ticket offer: a ticket is there"), 1);
}

TEST_F(TicketShopTest, CloseOpensTheEndlessPanelAndBackDoesNot) {
    setPlayer(50, 5);
    struct Case {
        const char* how;
        bool panel;
    };
    for (const Case& c : {Case{"back", false}, Case{"close", true}}) {
        SCOPED_TRACE(c.how);
        spendTickets(10800);
        openTicket();
        ShopUnlockEndlessStageUI* popup = ticket();
        ASSERT_NE(popup, nullptr);
        if (std::string(c.how) == "back") {
            pressBack();
        } else {
            tap(popup->seekWidgetByName("04GKJS_GuanBibutton"));
        }
        ASSERT_TRUE(game->pump([&] { return ticket() == nullptr; }, 120));
        game->run(60);
        EXPECT_EQ(endlessPanelOpen(), c.panel);
    }
}

}  // namespace

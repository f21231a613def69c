// The in-battle prop purchase against the development server: a used-up prop slot opens the bundles of
// its prop, the battle stands still while they are open, the unreported prop uses go to the server
// before the purchase, and the bought bundle reaches the slot and the save through the server's pushes.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/Text.h"
#include "tests/integration/shop/ShopRoadFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/gameui/propUI.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/shoping/ShopBuyPropGameUI.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

class BattlePropShopTest : public ShopRoadTest {
  protected:
    static PropInfo& prop(std::int64_t type) {
        auto& props = GAME_DATA_INFO.propInfos_t.value;
        return *std::find_if(props.begin(), props.end(),
                             [&](const PropInfo& p) { return p.propType == type; });
    }
    // Runs stage 1 and presses the teaching panel's Start, as the map's start would.
    // The props of the HUD are open from stage 40 on.
    void startBattle() {
        GAME_DATA_INFO.curMaxStage_t.value = 40;
        GAME_DATA_INFO.curSelStage_t.value = 1;
        if (systemBase* running = game->g().getSystem(game->g()._last_run_system)) {
            running->stop();
        }
        game->g().runSystem("game", GameSystem::startArgs(1));
        ASSERT_TRUE(
            game->pump([] { return find<platform::ui::Widget>("02YD_KaiShibutton") != nullptr; }, 600));
        game->run(30);
        tap(find<platform::ui::Widget>("02YD_KaiShibutton"));
        game->run(60);
    }
    static BattleScene* battle() {
        return dynamic_cast<BattleScene*>(platform::Director::instance().getRunningScene());
    }
    static ShopBuyPropGameUI* shop() { return find<ShopBuyPropGameUI>(); }
    // The line index of the first request `key` in the server's log, -1 when none.
    int firstReceived(const std::string& key) const {
        std::istringstream in(readWhole(serverLog));
        std::string line;
        for (int n = 0; std::getline(in, line); ++n) {
            if (line.find("recv ") != std::string::npos && line.find(" " + key + " ") != std::string::npos) {
                return n;
            }
        }
        return -1;
    }
};

TEST_F(BattlePropShopTest, AnEmptySlotSellsItsBundlesWhileTheBattleWaits) {
    setPlayer(50, 5);
    for (std::int64_t type : {145, 146, 147}) {
        PropInfo& p = prop(type);
        p.propActive = 1;
        p.propSum = 0;
        p.freeNum = 0;
        p.localGivNum = 0;
        p.useCount = 0;
    }
    prop(145).useCount = 1;
    prop(146).useCount = 2;
    startBattle();
    ASSERT_NE(battle(), nullptr);
    ASSERT_EQ(battle()->state().pauseCount, 0);
    tap(find<platform::ui::Widget>("02JM_DaoJu00panel"));
    game->run(60);
    ShopBuyPropGameUI* popup = shop();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->buyItemId(), 201);
    EXPECT_EQ(battle()->state().pauseCount, 1) << "the battle stands still";
    struct Bundle {
        int k;
        const char* count;
        const char* gold;
        const char* discount;
        const char* price;
    };
    for (const Bundle& b : {Bundle{0, "*1", "30", "100", "30"}, Bundle{1, "*3", "90", "90", "81"},
                            Bundle{2, "*5", "150", "80", "120"}}) {
        auto text = [&](const std::string& name) {
            return popup->seekWidgetByName<platform::ui::TextBase>(name)->getString();
        };
        const std::string n = std::to_string(b.k + 1);
        EXPECT_EQ(text("02DJGM_ShuLiang0" + std::to_string(b.k) + "label"), b.count);
        EXPECT_EQ(text("02DJGM_YuanJiaShu0" + n + "text"), b.gold);
        EXPECT_TRUE(text("02DJGM_Zhe0" + n + "text").starts_with(b.discount))
            << text("02DJGM_Zhe0" + n + "text");
        EXPECT_EQ(text("02DJGM_JiaGe0" + n + "text"), b.price);
    }
    // 120 leaves are too many: nothing is sent.
    tap(popup->seekWidgetByName("02DJGM_GouMai02button"));
    game->run(10);
    EXPECT_EQ(received("gsBuyItem"), 0);
    EXPECT_EQ(game->logged("shop: too few leaves; the recharge screen"), 1);
    ShopBuyMoneyUI* recharge = rechargeOver(popup->node());
    ASSERT_NE(recharge, nullptr) << "the recharge screen opens over the pop-up";
    tap(recharge->seekWidgetByName("04CZ_GuanBibutton"));
    ASSERT_TRUE(game->pump([&] { return rechargeOver(popup->node()) == nullptr; }, 120));
    EXPECT_EQ(battle()->state().pauseCount, 1) << "the battle still waits for the pop-up";

    tap(popup->seekWidgetByName("02DJGM_GouMai00button"));
    tap(popup->seekWidgetByName("02DJGM_GouMai00button"));
    ASSERT_TRUE(game->pump([&] { return prop(145).propSum == 1; })) << "the item push brings the stock";
    ASSERT_TRUE(game->pump([&] { return shop() == nullptr; }));
    game->run(30);
    EXPECT_EQ(received("gsBuyItem"), 1);
    EXPECT_EQ(received("gsDeleteItem"), 1);
    EXPECT_LT(firstReceived("gsDeleteItem"), firstReceived("gsBuyItem")) << "the uses go first";
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 20);
    EXPECT_EQ(game->save().getInteger(GAME_DATA_INFO.money_t), 20);
    EXPECT_EQ(battle()->state().pauseCount, 1) << "the result holds the battle while it is up";
    closeResult(true);
    EXPECT_EQ(battle()->state().pauseCount, 0) << "the battle goes on";
    EXPECT_EQ(game->logged("analytics: purchase 道具－id:201 x1 for 30 leaves"), 1);
    EXPECT_EQ(game->logged("shop: purchase succeeded (result text 101)"), 1);
    propUI* slot = find<propUI>();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->look(), propUI::Look::Count) << "the slot relabelled";
    EXPECT_EQ(slot->countText(), "1");
}

TEST_F(BattlePropShopTest, ARefusalLeavesThePopUpOpenAndCloseResumesTheBattle) {
    setPlayer(50, 5);
    PropInfo& p = prop(146);
    prop(145).propActive = 0;
    p.propActive = 1;
    p.propSum = 0;
    p.freeNum = 0;
    p.localGivNum = 0;
    startBattle();
    ASSERT_TRUE(server.control("refuse gsBuyItem ERR_PURCHASE_MONEY_NOT_ENOUGH times 1"));
    tap(find<platform::ui::Widget>("02JM_DaoJu01panel"));
    game->run(60);
    ShopBuyPropGameUI* popup = shop();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->buyItemId(), 204);
    tap(popup->seekWidgetByName("02DJGM_GouMai00button"));
    game->run(60);
    EXPECT_EQ(received("gsBuyItem"), 1);
    EXPECT_EQ(shop(), popup);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 50);
    EXPECT_EQ(p.propSum, 0);
    EXPECT_EQ(battle()->state().pauseCount, 1);
    game->run(240);  // the refusal's toast takes the back key while it shows
    pressBack();
    ASSERT_TRUE(game->pump([&] { return shop() == nullptr; }, 120));
    EXPECT_EQ(battle()->state().pauseCount, 0);
    EXPECT_EQ(game->logged("shop: purchase"), 0) << "no result after a refusal";
}

}  // namespace

// Buying on the recharge screen of a whole game object logged in to the development servers, with the
// desktop phone's store: a store row's leaves reach the server, the save and the screen's balance once,
// whether the row is clicked twice, the store reports the order twice, or the link is lost after paying
// (then on the reconnect); a carrier payment ends in one result once the carrier's back end pays; a gift
// pack is paid in leaves once per purchase, and a reply to another request changes nothing on the screen;
// the video row leads the list while a video may be watched, and its award reaches the balance.
#include <gtest/gtest.h>

#include <regex>

#include "config/gameConfig.h"
#include "platform/input/InputDispatcher.h"
#include "platform/native/DesktopPhone.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "tests/integration/login/LoginRoadFixture.h"
#include "tests/integration/login/MapPromptsPass.h"
#include "world/native/native.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/shoping/RechargeCenter.h"
#include "world/system/shoping/ShopBuyGiftItimUI.h"
#include "world/system/shoping/ShopBuyMoneyItemUI.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"
#include "world/system/shoping/ShopBuyResultUI.h"
#include "world/system/shoping/ShopVideoAdItemUI.h"

namespace {

constexpr LoginChannelTable kChannel{};

// Each test gets its own fixture object, and with it a fresh save folder, its own server process
// and a newly logged-in role, so no balance or log count carries over from one test to the next.
// The phone and ad settings are process-wide globals and do outlive a test, so they are saved and
// put back.
class ShopRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.started());
        savedPhone = g_phoneSettings;
        g_phoneSettings.os = platform::PhoneOs::Android;
        g_phoneSettings.answerDelay = 0.05f;
        // The phone settings are in place before the game is built and logged in. A test that
        // needs another value changes it afterwards, as the repeat flag and the answer delay are
        // changed below.
        g_phoneSettings.purchaseRepeat = false;
        game =
            std::make_unique<LoginGame>(saveDir.path(), server.loginPort(), server.gamePort(), "device-shop");
        game->road().loginHandler(kChannel.LOGINC_START);
        // Both conditions are awaited because passMapPrompts returns false as soon as
        // StageUI::S_UI() is null.
        ASSERT_TRUE(game->pump([&] { return game->onStageMap() && StageUI::S_UI() != nullptr; }))
            << "the stage map did not open";
        ASSERT_TRUE(passMapPrompts(*game)) << "a prompt of the map still stands";
        ASSERT_TRUE(g_connetNetStatus);
    }
    void TearDown() override {
        // The game goes first, while the server and the save folder it uses still exist; both are
        // members and are destroyed only after TearDown.
        game.reset();
        g_phoneSettings = savedPhone;
        IsShowAdSDK = savedShowAd;
        conf_chargeadcount = savedChargeAds;
    }

    // Reads the file again on each call, so a pump condition built on it sees lines the server has
    // written since the last frame.
    std::string serverLog() const { return readWhole(serverLogPath); }
    // The point is worked out once, before the press, and used again for the release, so the
    // widget should be at rest. A tap takes two frames, which means two taps in a row put the
    // second press on the frame right after the first release.
    static void tap(platform::ui::Widget* widget) {
        const platform::Size size = widget->getContentSize();
        const platform::Vec2 at = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        auto& input = platform::Director::instance().input();
        input.queueTouchBegan(1, at);
        platform::Director::instance().stepFrame(1.0f / 60);
        input.queueTouchEnded(1, at);
        platform::Director::instance().stepFrame(1.0f / 60);
    }
    // Looked up by tag on each call and not kept, so it gives null when the map is gone or the
    // screen is not open.
    ShopBuyMoneyUI* shop() const {
        StageUI* map = StageUI::S_UI();
        return map != nullptr ? dynamic_cast<ShopBuyMoneyUI*>(map->node()->getChildByTag(g_UI_tag_GlodCoinUI))
                              : nullptr;
    }
    ShopBuyMoneyUI* openShop() {
        // A screen that is already open is returned as it is, so a loop can call this for each
        // case. Otherwise the map's button is tapped and the screen gets 30 frames to appear; the
        // result is null if it did not.
        if (shop() == nullptr) {
            tap(StageUI::S_UI()->seekWidgetByName("01JM_JinBibutton"));
            game->run(30);
        }
        return shop();
    }
    // The list's item that is the top-up row of `id` or the gift pack `id`.
    platform::ui::Widget* buyButtonOf(ShopBuyMoneyUI* screen, int id) const {
        auto* list = screen->seekWidgetByName<platform::ui::ListView>("04CZ_LieBiaoChenglist");
        for (const auto& item : list->getItems()) {
            // Top-up rows and gift packs answer to different id methods, so the cast decides which
            // id is compared: 2 finds a top-up row, 401 a pack. Items of other types, such as the
            // video row, match neither cast and are passed over.
            if (auto* row = dynamic_cast<ShopBuyMoneyItemUI*>(item.get()); row && row->rechargeId() == id) {
                return row->seekWidgetByName("04CZLX_FuFeibutton");
            }
            if (auto* gift = dynamic_cast<ShopBuyGiftItemUI*>(item.get()); gift && gift->packId() == id) {
                return gift->seekWidgetByName("04CZLB_FuFeibutton");
            }
        }
        return nullptr;
    }
    // Reads the label and not the player data, so comparing it with the balance shows that the
    // screen was refreshed. The recharge screen must be open, as shop() is not checked for null.
    std::string balanceShown() const {
        return shop()->seekWidgetByName<platform::ui::TextBase>("04CZ_YuEXianShitext")->getString();
    }
    // Counts only direct children of the map's node. The result of a carrier payment is looked for
    // on the running scene instead.
    int resultsOnMap() const {
        int n = 0;
        for (const auto& child : StageUI::S_UI()->node()->getChildren()) {
            n += dynamic_cast<ShopBuyResultUI*>(child.get()) != nullptr ? 1 : 0;
        }
        return n;
    }

    // The order of these members matters: the log path is built from saveDir and the server is
    // started with that path. Destruction runs in reverse, so the server ends before its folder is
    // removed.
    TempFolder saveDir;
    std::filesystem::path serverLogPath = saveDir.path() / "devserver.log";
    DevServerProcess server{std::vector<std::string>{}, serverLogPath.string()};
    std::unique_ptr<LoginGame> game;
    platform::DesktopPhoneSettings savedPhone;
    // Captured when the fixture is constructed, before the login or a test can change the two ad
    // settings.
    bool savedShowAd = IsShowAdSDK;
    std::optional<int> savedChargeAds = conf_chargeadcount;
};

TEST_F(ShopRoadTest, AStoreRowIsChargedAndCreditedOnceAndTheBalanceShowsIt) {
    struct Case {
        const char* what;
        bool doubleClick;
        bool storeRepeats;
    };
    const Case cases[] = {{"one click", false, false},
                          {"a double click", true, false},
                          {"the store reports the order twice", false, true}};
    GameDataInfo& d = GAME_DATA_INFO;
    int notices = 0;
    // The cases share one login, so the counts add up: notices is 1, 2 and 3 in turn, while the
    // balance is measured afresh and must grow by 120 each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_phoneSettings.purchaseRepeat = c.storeRepeats;
        ShopBuyMoneyUI* screen = openShop();
        ASSERT_NE(screen, nullptr);
        game->run(200);  // past the store-tap guard of the case before
        const std::int64_t before = d.money_t.value;
        platform::ui::Widget* buy = buyButtonOf(screen, 2);
        ASSERT_NE(buy, nullptr);
        tap(buy);
        if (c.doubleClick) {
            tap(buy);
        }
        ++notices;
        ASSERT_TRUE(game->pump([&] { return received(serverLog(), "gsErrChargeNTF") == notices; }))
            << "no charge notice reached the server";
        // The wait above ends on the first matching notice, so a duplicate would show only later.
        // These frames give it time to arrive before the count and the balance are checked.
        game->run(120);
        EXPECT_EQ(received(serverLog(), "gsErrChargeNTF"), notices) << "one purchase, one notice";
        EXPECT_EQ(d.money_t.value, before + 120) << "the local credit and the server's push give one credit";
        EXPECT_EQ(game->save().getInteger(d.money_t), before + 120);
        EXPECT_EQ(balanceShown(), std::to_string(before + 120));
        EXPECT_TRUE(gp_payorderId.empty()) << "the completed charge was reported";
    }
    EXPECT_EQ(game->logged("charge success: order"), 3) << "each purchase reported once";
    // The order id is the role id followed by the device clock; the price is the row's, in dollars.
    EXPECT_EQ(game->logged("charge request: order " + std::to_string(d.roleid_t.value)), 3);
    EXPECT_EQ(game->logged(" 1.99 USD GP, 120 leaves"), 3);
}

TEST_F(ShopRoadTest, AnOrderPaidWhileTheLinkIsLostIsCreditedOnTheReconnect) {
    GameDataInfo& d = GAME_DATA_INFO;
    // Long enough to cut the link between the tap, which takes two frames, and the store's answer.
    // With the 0.05 of SetUp the answer could come first.
    g_phoneSettings.answerDelay = 0.5f;
    ShopBuyMoneyUI* screen = openShop();
    ASSERT_NE(screen, nullptr);
    const std::int64_t before = d.money_t.value;
    tap(buyButtonOf(screen, 3));
    // The link goes before the store answers.
    game->g().network->stop();
    game->g().eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_netStatus)}, {"netStatus", false}}));
    // At sixty frames a second this is 1.5 seconds, well past the store's half second, so the
    // checks below look at an order already paid and still held back.
    game->run(90);
    EXPECT_FALSE(g_connetNetStatus);
    EXPECT_EQ(d.money_t.value, before) << "nothing credited while the link is down";
    EXPECT_EQ(received(serverLog(), "gsErrChargeNTF"), 0);

    game->road().reConServer(kChannel.LOGINC_GAMING, {});
    ASSERT_TRUE(game->pump([&] { return received(serverLog(), "gsErrChargeNTF") == 1; }))
        << "the reconnect did not credit the paid order";
    game->run(120);
    EXPECT_EQ(d.money_t.value, before + 330);
    EXPECT_EQ(game->save().getInteger(d.money_t), before + 330);
    EXPECT_EQ(received(serverLog(), "gsErrChargeNTF"), 1);
}

TEST_F(ShopRoadTest, AGiftPackIsPaidOnceAndAReplyToAnotherRequestChangesNothing) {
    GameDataInfo& d = GAME_DATA_INFO;
    game->g().sendRequest("gsGmInstruction", platform::Value::record({{"cmd", "money 500"}}));
    // Waits for exactly 500 so that the sums below are fixed: 444 after one pack at 56, 388 after
    // two.
    ASSERT_TRUE(game->pump([&] { return d.money_t.value == 500; }));
    ShopBuyMoneyUI* screen = openShop();
    ASSERT_NE(screen, nullptr);
    // The packs are on another tab, so it is switched before pack 401 is looked up.
    tap(screen->seekWidgetByName("04CZ_BiaoQianYe01box"));
    ASSERT_EQ(screen->shopType(), ShopBuyMoneyUI::GIFT);
    platform::ui::Widget* buy = buyButtonOf(screen, 401);
    ASSERT_NE(buy, nullptr);
    game->run(200);  // the purchase notice fades
    tap(buy);
    tap(buy);
    ASSERT_TRUE(game->pump([&] { return resultsOnMap() == 1; })) << "no result pop-up";
    game->run(60);
    EXPECT_EQ(received(serverLog(), "gsBuyItem"), 1) << "a double click pays once";
    EXPECT_EQ(d.money_t.value, 500 - 56) << "the price shown is the price taken";
    EXPECT_EQ(balanceShown(), "444");
    // The newest child is the last in the list, so the pop-up just counted is expected at the
    // back.
    auto* popup = dynamic_cast<ShopBuyResultUI*>(StageUI::S_UI()->node()->getChildren().back().get());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->result());
    EXPECT_FALSE(popup->isPayResult());
    EXPECT_EQ(game->logged("item purchase: 礼盒－id:401 1 56"), 1);
    // Closed so that the map holds no result; a count of 0 after the next purchase then means that
    // none was added.
    tap(popup->seekWidgetByName("02GMCGSB_GuanBibutton"));
    game->run(30);
    EXPECT_EQ(resultsOnMap(), 0);

    // Another screen's purchase while the recharge screen is open: its reply is not this screen's.
    game->g().sendRequest("gsBuyItem", platform::Value::record({{"id", 401}}));
    // 500 - 2 * 56 = 388 shows that the second purchase has taken effect in the client. Without
    // this wait the checks for no pop-up could pass simply because nothing had arrived yet.
    ASSERT_TRUE(game->pump([&] { return d.money_t.value == 500 - 2 * 56; }));
    game->run(60);
    EXPECT_EQ(resultsOnMap(), 0);
    EXPECT_EQ(game->logged("item purchase:"), 1);
}

TEST_F(ShopRoadTest, ACarrierPaymentEndsInOneResultOnlyWhenTheCarrierPays) {
    g_phoneSettings.carrierType = 1;
    game->g().sendRequest("chargeGetOrderId", platform::Value::record({{"channel", "yidong"},
                                                                       {"goodsid", "10"},
                                                                       {"chargeprice", "0.99"},
                                                                       {"uuid", ""},
                                                                       {"macaddr", ""},
                                                                       {"ipaddr", ""},
                                                                       {"appversion", "1.0"},
                                                                       {"equipment", ""}}));
    std::string order;
    ASSERT_TRUE(game->pump([&] {
        std::smatch m;
        // The log is kept in a named string because the match results point into it. The captured
        // group is the text between the quotes after orderid, and order stays empty until such a
        // line is in the log.
        const std::string log = serverLog();
        if (std::regex_search(log, m, std::regex("chargeGetOrderId_R [^{]*\\{orderid: \"([^\"]+)\""))) {
            order = m[1];
        }
        return !order.empty();
    })) << "no order id";
    ShopBuyMoneyUI* screen = openShop();
    ASSERT_NE(screen, nullptr);
    // The payment is started directly with the order id the server gave for goods 10, so the same
    // id can be used below to make the carrier pay and to count the reports.
    RechargeCenter::instance().pay(10, screen->payingScreen(), order);
    game->run(60);  // the carrier answers
    auto alert = [] {
        platform::Scene* scene = platform::Director::instance().getRunningScene();
        return scene != nullptr ? dynamic_cast<ShopBuyResultUI*>(scene->getChildByTag(g_UI_tag_Alert_UI))
                                : nullptr;
    };
    EXPECT_EQ(alert(), nullptr) << "no result before the carrier's back end pays";
    EXPECT_EQ(game->logged("charge success: order " + order), 0);

    ASSERT_TRUE(server.control("pay " + order));
    ASSERT_TRUE(game->pump([&] { return alert() != nullptr; })) << "no result pop-up for the paid order";
    EXPECT_TRUE(alert()->result());
    EXPECT_TRUE(alert()->isPayResult());
    EXPECT_EQ(game->logged("charge success: order " + order), 1);
    // The repeated payment is turned down by the control call, and after 60 more frames the client
    // must still have reported the order only once.
    EXPECT_FALSE(server.control("pay " + order)) << "the carrier reports the payment again";
    game->run(60);
    EXPECT_EQ(game->logged("charge success: order " + order), 1) << "reported once";
}

TEST_F(ShopRoadTest, TheVideoRowLeadsTheTopUpListAndItsAwardReachesTheBalance) {
    // The login's ad settings say whether ads show and how many leaves videos a day; here they do, one.
    IsShowAdSDK = true;
    conf_chargeadcount = 1;
    // Called once both ad settings hold their test values and before the screen is opened, whose
    // list must start with the video row.
    native.ad.triAdPlayStatus();
    g_phoneSettings.adSeconds = 0.3f;
    GameDataInfo& d = GAME_DATA_INFO;
    const std::int64_t before = d.money_t.value;
    ShopBuyMoneyUI* screen = openShop();
    ASSERT_NE(screen, nullptr);
    auto* list = screen->seekWidgetByName<platform::ui::ListView>("04CZ_LieBiaoChenglist");
    auto* video = dynamic_cast<ShopVideoAdItemUI*>(list->getItem(0));
    ASSERT_NE(video, nullptr) << "the video row comes first";
    // The video row and nine others.
    EXPECT_EQ(list->getItems().size(), 10u);
    game->run(200);  // the purchase notice fades
    tap(video->seekWidgetByName("04CZLX_BeiJing01image"));
    // Any rise will do here, as the size of the award is not fixed by this test; the label is
    // later compared with whatever balance results.
    ASSERT_TRUE(game->pump([&] { return d.money_t.value > before; })) << "the award's leaves";
    game->run(60);
    EXPECT_EQ(received(serverLog(), "gsErrGetAdAward"), 1) << "one video, one award request";
    EXPECT_EQ(balanceShown(), std::to_string(d.money_t.value));
}

}  // namespace

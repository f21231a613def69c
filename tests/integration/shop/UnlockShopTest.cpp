// The chapter unlock pop-up on the stage map against the development server: its countdown on the game
// clock, the unlock bought with leaves, refused or unaffordable, and the one the countdown brings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "tests/integration/shop/ShopRoadFixture.h"
#include "world/protocol/protoData/ChapterLockMessages.h"
#include "world/system/shoping/ShopUnlockStageUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

using Countdown = std::vector<std::string>;

// Drives the chapter 2 unlock pop-up against the development server and checks the three ways it
// can end: bought, refused or given up, and opened by its own countdown. A case sets the player
// first, then the lock, and opens the offer last, because the pop-up shows the price and time left
// from those records. Results are read from three sides: the live player records, the save, and
// the request lines in the server's log.
class UnlockShopTest : public ShopRoadTest {
  protected:
    // Chapter 2 locked for `seconds`, on the server and in the player's records, stage 15 reached.
    void lockChapter2(std::int64_t seconds) {
        // The server hears of the lock through a request, while the local records are written
        // directly, so both sides agree on the same `seconds` before the pop-up opens.
        GameDataInfo& d = GAME_DATA_INFO;
        const protoData::OutgoingMessage lock =
            protoData::updateChapterLockState(static_cast<std::uint64_t>(d.roleid_t.value), 2, seconds, true);
        game->g().sendRequest(lock.key, lock.fields);
        d.curMaxStage_t.value = 16;
        d.unLockChapter.value = 2;
        d.lockStatus.value = 1;
        d.switchLock_t.value = 0;
        d.unLockTime.value = seconds;
        d.unLockSaveTime.value = seconds;
        // Stamps the lock with the present server time, so the countdown starts from the full
        // `seconds`.
        d.unLockSaveServerTime.value = serverTimeCount;
        d.unLockMoney_t.value = 60;
        // One friend's help entry, there so that a purchase can be seen to empty the list.
        d.unLockRole_t.value = {FriendHelpEntry{7, "Ann", 3, 100, "", 3}};
        // Gives the request some frames to go out before the case goes on.
        game->run(10);
    }
    // Null once the pop-up has left the map, which is what the waits for its closing test.
    ShopUnlockStageUI* unlock() const {
        platform::Node* node = map()->node()->getChildByTag(g_UI_tag_ShopUnlockStageUI);
        return node != nullptr ? dynamic_cast<ShopUnlockStageUI*>(node) : nullptr;
    }
};

TEST_F(UnlockShopTest, AnUnlockBoughtWithLeavesOpensTheChapterAndIsSaved) {
    setPlayer(100, 5);
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown as 01, 02, 05.
    lockChapter2(3725);
    map()->openUnlockOffer(15);
    game->run(40);
    ShopUnlockStageUI* popup = unlock();
    ASSERT_NE(popup, nullptr);
    // The game clock counts the lock down once a second of frames, at a phase the login's real-time
    // waits set: the second since the lock was set may show.
    EXPECT_THAT(popup->countdownShown(),
                ::testing::AnyOf(Countdown{"01", "02", "05"}, Countdown{"01", "02", "04"}));
    EXPECT_EQ(popup->seekWidgetByName<platform::ui::TextBase>("04GKJS_JiaGelabel")->getString(), "60");
    platform::ui::Widget* buy = popup->seekWidgetByName("04GKJS_GouMaibutton");
    // With a gap of 0 the press and release are queued together, so the two taps land one frame
    // apart.
    tap(buy, 0);
    tap(buy, 0);
    ASSERT_TRUE(game->pump([&] { return unlock() == nullptr; }));
    game->run(30);
    EXPECT_EQ(received("gsChapterUnlockByMoney"), 1) << "a double click buys once";
    GameDataInfo& d = GAME_DATA_INFO;
    // 100 leaves less the price of 60.
    EXPECT_EQ(d.money_t.value, 40);
    EXPECT_EQ(d.lockStatus.value, 0);
    EXPECT_EQ(game->save().getInteger(d.lockStatus), 0) << "the opened chapter is saved";
    EXPECT_EQ(game->save().getInteger(d.money_t), 40);
    EXPECT_TRUE(d.unLockRole_t.value.empty());
    const int opened = game->logged("stage map: chapter 2 unlocked");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(game->logged("shop: purchase succeeded (result text 101)"), 1);
    EXPECT_EQ(game->logged("analytics: purchase 解锁章节:2 x1 for 60 leaves"), 1);
    closeResult(true);
}

TEST_F(UnlockShopTest, TooFewLeavesOrARefusalKeepTheChapterLocked) {
    // One leaf below the price of 60, so the client itself must stop the purchase.
    setPlayer(59, 5);
    lockChapter2(3725);
    map()->openUnlockOffer(15);
    game->run(40);
    ShopUnlockStageUI* popup = unlock();
    ASSERT_NE(popup, nullptr);
    tap(popup->seekWidgetByName("04GKJS_GouMaibutton"));
    game->run(30);
    EXPECT_EQ(received("gsChapterUnlockByMoney"), 0) << "one leaf short: nothing is sent";
    EXPECT_EQ(game->logged("shop: too few leaves; the recharge screen"), 1);
    ASSERT_NE(rechargeOver(popup->node()), nullptr) << "the recharge screen opens over the pop-up";
    game->run(240);  // its purchase notice toast takes the back key while it shows
    pressBack();
    ASSERT_TRUE(game->pump([&] { return rechargeOver(popup->node()) == nullptr; }, 120))
        << "the back key closes the recharge screen first";
    EXPECT_EQ(unlock(), popup);

    // Exactly the price: the client now lets the request out, and the refusal comes from the
    // server, set for one request.
    setPlayer(60, 5);
    ASSERT_TRUE(server.control("refuse gsChapterUnlockByMoney ERR_CHAPTER_LACK_MONEY times 1"));
    tap(popup->seekWidgetByName("04GKJS_GouMaibutton"));
    game->run(60);
    EXPECT_EQ(received("gsChapterUnlockByMoney"), 1);
    EXPECT_EQ(unlock(), popup) << "a refusal leaves the pop-up open";
    EXPECT_EQ(GAME_DATA_INFO.lockStatus.value, 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 60);
    game->run(240);  // the refusal's toast takes the back key while it shows
    pressBack();
    ASSERT_TRUE(game->pump([&] { return unlock() == nullptr; }, 120));
    // Leaving by the back key does not unlock the chapter.
    EXPECT_EQ(GAME_DATA_INFO.lockStatus.value, 1);
}

TEST_F(UnlockShopTest, TheCountdownOpensTheChapterAndClosesThePopUp) {
    setPlayer(100, 5);
    lockChapter2(3);
    map()->openUnlockOffer(15);
    // A shorter wait than in the other cases, so that the three-second countdown is still running
    // when it is read.
    game->run(10);
    ShopUnlockStageUI* popup = unlock();
    ASSERT_NE(popup, nullptr);
    EXPECT_THAT(popup->countdownShown(),
                ::testing::AnyOf(Countdown{"00", "00", "03"}, Countdown{"00", "00", "02"}));
    ASSERT_TRUE(game->pump([&] { return unlock() == nullptr; }, 600));
    EXPECT_EQ(game->logged("chapter unlock: the countdown has ended; closing"), 1);
    EXPECT_EQ(GAME_DATA_INFO.lockStatus.value, 0);
    EXPECT_EQ(game->save().getInteger(GAME_DATA_INFO.lockStatus), 0);
    EXPECT_EQ(game->logged("stage map: chapter 2 unlocked"), 1);
    EXPECT_EQ(received("gsChapterUnlockByMoney"), 0);
    // The countdown opens the chapter for free: no request, no purchase line, and the 100 leaves
    // untouched.
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 100);
    EXPECT_EQ(game->logged("shop: purchase"), 0);
}

}  // namespace

// The ask-friends windows over the stage map: the batches of fifty and the stamps kept across a restart,
// the ticks and select-all, help and ticket requests that leave out the friends who have helped, and the
// tip with its add-friend button when nobody may be asked.
#include "tests/unit/world/system/friend/FriendScreensFixture.h"
#include "world/system/friend/ShopFriendListUI.h"

namespace {

class AskFriendsTest : public FriendScreensTest {
  protected:
    // The tag picks the kind of request: 0 asks for help with a chapter, 1 for energy and 2 for
    // tickets. The window is found by its type among the map's children after 30 frames, and null
    // means that it did not open.
    static ShopFriendListUI* openAsk(StageUI* map, int tag) {
        ShopFriendListUI::openOn(map->node(), tag);
        frames(30);
        for (const auto& child : map->node()->getChildren()) {
            if (auto* window = dynamic_cast<ShopFriendListUI*>(child.get())) {
                return window;
            }
        }
        return nullptr;
    }
};

TEST_F(AskFriendsTest, AskingEveryFriendForEnergySendsBatchesOfFiftyAndKeepsTheStampsAcrossARestart) {
    StageUI* map = openMap();
    friends(120);
    ShopFriendListUI* window = openAsk(map, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->seekWidgetByName("04HYLB_BiaoTiZi01image")->isVisible());
    EXPECT_FALSE(window->seekWidgetByName("04HYLB_BiaoTiZi00image")->isVisible());
    EXPECT_EQ(window->candidates().size(), 120u) << "never the player's own row";
    EXPECT_EQ(window->selection().size(), 120u) << "every friend ticked at first";
    // Gives the list time to fill its rows before they are counted. Each row holds two friends, so
    // 120 friends make 60 rows.
    frames(20);
    EXPECT_EQ(window->seekWidgetByName<platform::ui::ListView>("04HYLB_LieBiaoChenglist")->getItems().size(),
              60u);
    ASSERT_TRUE(active(window, "04HYLB_FaSongbutton"));
    tapWidget(window->seekWidgetByName("04HYLB_FaSongbutton"));
    frames(10);
    const auto batches = sentOf("gsBatMailSend");
    ASSERT_EQ(batches.size(), 3u);
    // 120 friends split into 50, 50 and 20: full batches first, the remainder last.
    const std::size_t sizes[] = {50, 50, 20};
    for (std::size_t i = 0; i < batches.size(); ++i) {
        EXPECT_EQ(batches[i].fields["roleid"].items().size(), sizes[i]);
        EXPECT_EQ(batches[i].fields["type"].asInt(), 3);
        EXPECT_EQ(batches[i].fields["chapterid"].asInt(), 0);
    }
    // A friend who was asked is marked as sent and can no longer be ticked, so both the send
    // button and select-all go inactive below.
    for (const auto& c : window->candidates()) {
        EXPECT_TRUE(c.send_status);
    }
    EXPECT_FALSE(active(window, "04HYLB_FaSongbutton"));
    EXPECT_FALSE(active(window, "04HYLB_QuanXuanbox"));
    EXPECT_EQ(data().data_rFSCount.value, 120);
    // One press stamps its friends with the same time, so the stamp read from this row can be
    // compared after the restart with the first entry of the saved table.
    const std::int64_t askedAt = data().friendList_t.value[5].pre_time;
    EXPECT_GT(askedAt, 0);

    stopGame();
    start();
    // The restarted game has to load the save first; the stamps and the count checked below come
    // from there.
    g_gi->_ud->readUserDefault();
    ASSERT_EQ(data().friendList_rS_t.value.size(), 120u) << "the stamps come back from the save";
    EXPECT_EQ(data().friendList_rS_t.value[0].pre_time, askedAt);
    EXPECT_EQ(g_gi->_ud->getInteger(data().data_rFSCount), 120);
}

TEST_F(AskFriendsTest, TicksFollowTheRowsAndSelectAll) {
    StageUI* map = openMap();
    // An odd number on purpose: three friends fill one row and half of the next, whose second
    // panel must be hidden.
    friends(3);
    ShopFriendListUI* window = openAsk(map, 1);
    ASSERT_NE(window, nullptr);
    frames(2);
    auto* list = window->seekWidgetByName<platform::ui::ListView>("04HYLB_LieBiaoChenglist");
    ASSERT_EQ(list->getItems().size(), 2u);
    auto* last = dynamic_cast<ShopListItemUI*>(list->getItems()[1].get());
    EXPECT_FALSE(last->seekWidgetByName("04HYXS_BeiJing02panel")->isVisible()) << "an odd last friend alone";
    // Maps a friend's index to its row and its box in that row: index 2 is box 0 of row 1.
    auto box = [list](std::size_t itemid) {
        auto* row = dynamic_cast<ShopListItemUI*>(list->getItems()[itemid / 2].get());
        return row->seekWidgetByName<platform::ui::CheckBox>("04HYXS_XuanZeKuang0" +
                                                             std::to_string(itemid % 2) + "box");
    };
    auto* all = window->seekWidgetByName<platform::ui::CheckBox>("04HYLB_QuanXuanbox");
    EXPECT_TRUE(all->isSelected());
    // Friends start ticked. The first untick already clears select-all, while the send button
    // holds out until the last one.
    for (std::size_t i = 0; i < 3; ++i) {
        tapWidget(box(i));
        EXPECT_FALSE(all->isSelected());
    }
    EXPECT_FALSE(active(window, "04HYLB_FaSongbutton")) << "nothing ticked";
    // A single tick is enough to bring the send button back; select-all waits for the third.
    for (std::size_t i = 0; i < 3; ++i) {
        tapWidget(box(i));
        EXPECT_TRUE(active(window, "04HYLB_FaSongbutton"));
    }
    EXPECT_TRUE(all->isSelected()) << "every row ticked again ticks select-all";
    // Select-all works both ways: ticked, it clears the whole selection, and tapped again it fills
    // it.
    tapWidget(all);
    EXPECT_TRUE(window->selection().empty());
    EXPECT_FALSE(box(1)->isSelected());
    tapWidget(all);
    EXPECT_EQ(window->selection().size(), 3u);
}

TEST_F(AskFriendsTest, HelpAndTicketRequestsLeaveOutHelpersAndCarryTheirChapter) {
    struct Case {
        int tag;
        std::uint32_t subject;
        std::int64_t chapter;
        bool helpTitle;
    };
    // The help request uses subject 4 and carries the unlocked chapter 3; the ticket request uses
    // subject 6 and chapter 0.
    const Case cases[] = {{0, 4, 3, true}, {2, 6, 0, false}};
    for (const Case& c : cases) {
        StageUI* map = openMap();
        // 52 friends less the one helper leave 51, one more than a batch, so the second request
        // carries a single id.
        friends(52);
        data().unLockChapter.value = 3;
        // Friend 1001 is entered as helper in both tables, so either kind of request has the same
        // friend to leave out.
        data().unLockRole_t.value = {{1001, "", 0, 0, "", 1}};
        data().replyTicketRole_t.value = {{1001, "", 0, 0, "", 1}};
        // Drops requests from the earlier pass, so that the batches counted below belong to this
        // one.
        sent.clear();
        ShopFriendListUI* window = openAsk(map, c.tag);
        ASSERT_NE(window, nullptr) << c.tag;
        EXPECT_EQ(window->candidates().size(), 51u) << "the helper is left out";
        EXPECT_EQ(window->seekWidgetByName("04HYLB_BiaoTiZi00image")->isVisible(), c.helpTitle);
        EXPECT_FALSE(window->seekWidgetByName("04HYLB_BiaoTiZi01image")->isVisible());
        tapWidget(window->seekWidgetByName("04HYLB_FaSongbutton"));
        frames(10);
        const auto batches = sentOf("gsBatMailSend");
        ASSERT_EQ(batches.size(), 2u) << c.tag;
        EXPECT_EQ(batches[0].fields["roleid"].items().size(), 50u);
        EXPECT_EQ(batches[1].fields["roleid"].items().size(), 1u);
        EXPECT_EQ(batches[0].fields["type"].asInt(), c.subject);
        EXPECT_EQ(batches[0].fields["chapterid"].asInt(), c.chapter);
        EXPECT_EQ(data().data_rFSCount.value, 0) << "no energy counted";
        const bool chapter = c.tag == 0;
        // Each kind stamps its own table and leaves the other empty.
        EXPECT_EQ(data().friendList_rCS_t.value.size(), chapter ? 51u : 0u);
        EXPECT_EQ(data().friendList_rT_t.value.size(), chapter ? 0u : 51u);
        window->dtor();
        // The stamps of this pass are dropped so that they cannot hold back friends in the next
        // one.
        data().friendList_rCS_t.value.clear();
        data().friendList_rT_t.value.clear();
    }
}

TEST_F(AskFriendsTest, WithNoFriendToAskTheTipAndItsAddButtonShow) {
    StageUI* map = openMap();
    friends(1);
    // The only friend, after the player's own row at index 0, was asked ten seconds ago and may
    // not be asked again yet, so nobody is left to ask.
    data().friendList_t.value[1].pre_time = serverTimeCount - 10;
    ShopFriendListUI* window = openAsk(map, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->seekWidgetByName("04HYLB_TiShipanel")->isVisible());
    EXPECT_FALSE(window->seekWidgetByName("04HYLB_LieBiaoChengpanel")->isVisible());
    EXPECT_FALSE(active(window, "04HYLB_FaSongbutton"));
    EXPECT_FALSE(active(window, "04HYLB_QuanXuanbox"));
    // A weak reference, because the tap closes the window and its pointer must not be used to see
    // whether it is gone.
    const platform::WeakRef<platform::Node> open(window->node());
    tapWidget(window->seekWidgetByName("04HYLB_TianJiabutton"));
    frames(30);
    EXPECT_FALSE(shown(open));
    FriendUI* friendsWindow = FriendUI::openWindow();
    ASSERT_NE(friendsWindow, nullptr) << "the friend window opens in add mode after the exit";
    EXPECT_TRUE(friendsWindow->isAddUI());
}

}  // namespace

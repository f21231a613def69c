// The friend list and the add-friend pages over the stage map: places, crowns and badges, delete mode,
// a long list filled a page per frame, add mode, the id page with its keypad and the player found, and
// the recommended and the nearby cards with the position report.
#include "tests/unit/world/system/friend/FriendScreensFixture.h"

namespace {

class FriendListTest : public FriendScreensTest {};

TEST_F(FriendListTest, ThePlayerAloneIsPlaceOneWithTheGoldCrownAndNothingToDelete) {
    StageUI* map = openMap();
    friends(0);
    // Set before opening, because the own row takes its stage from this record when the window is
    // built.
    data().curMaxStage_t.value = 9;
    FriendUI* window = openFriends(map);
    ASSERT_NE(window, nullptr);
    frames(2);
    const auto list = rows(window);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(
        list[0]->seekWidgetByName<platform::ui::Layout>("03HYXX_PaiMingpanel")->getBackGroundImageFile(),
        "Friend/Image/Friend_icon_huangguan_00.png");
    EXPECT_EQ(window->seekWidgetByName<platform::ui::TextBase>("03HY_PaiMingtext")->getString(), "1");
    EXPECT_TRUE(list[0]->seekWidgetByName("03HYXX_BeiJing02image")->isVisible())
        << "the own row is highlighted";
    EXPECT_EQ(data().friendList_t.value[0].stageLevel, 9) << "the own row follows the player's records";
    EXPECT_FALSE(active(window, "03HY_ShanChubutton"));
    EXPECT_TRUE(active(window, "03HY_TianJiabutton"));
    // Goes through the same entry again while the window is open; getting the same pointer back
    // shows that no other was made.
    FriendUI::openOnMap(map->node());
    frames(2);
    EXPECT_EQ(FriendUI::openWindow(), window) << "the friend button opens no second window";
}

TEST_F(FriendListTest, PlacesWearCrownsThenBadgesAndAvatarZeroShowsTheFirstAvatar) {
    StageUI* map = openMap();
    friends(5);
    // The player's row starts at index 0 and, with stage 1, is sorted to last place. The friends
    // move up by one, so the friend at index 3 here is checked as list[2] below.
    data().friendList_t.value[3].iconid = 0;
    data().curMaxStage_t.value = 1;
    FriendUI* window = openFriends(map);
    ASSERT_NE(window, nullptr);
    const auto list = rows(window);
    ASSERT_EQ(list.size(), 6u);
    const char* crowns[] = {"Friend/Image/Friend_icon_huangguan_00.png",
                            "Friend/Image/Friend_icon_yinguan_00.png",
                            "Friend/Image/Friend_icon_tongguan_00.png"};
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto* place = list[i]->seekWidgetByName<platform::ui::Layout>("03HYXX_PaiMingpanel");
        // Places 1 to 3 have a crown as background and no child. From place 4 on the background is
        // empty and a badge child carries the number, so index 3 shows 4.
        if (i < 3) {
            EXPECT_EQ(place->getBackGroundImageFile(), crowns[i]);
            EXPECT_TRUE(place->getChildren().empty()) << "no number on a crown";
        } else {
            EXPECT_EQ(place->getBackGroundImageFile(), "");
            ASSERT_EQ(place->getChildren().size(), 1u) << "place " << i + 1;
            auto* badge = dynamic_cast<OrderUI*>(place->getChildren()[0].get());
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(
                badge->seekWidgetByName<platform::ui::TextBase>("03DSPM_ShuZiXianShilabel")->getString(),
                std::to_string(i + 1));
        }
    }
    EXPECT_EQ(
        list[2]->seekWidgetByName<platform::ui::Layout>("03HYXX_TouXiangpanel")->getBackGroundImageFile(),
        "CommonRes/Image/Common_pic_touxiang_00.png");
    EXPECT_EQ(window->seekWidgetByName<platform::ui::TextBase>("03HY_PaiMingtext")->getString(), "6");
}

TEST_F(FriendListTest, DeleteModeRemovesTheTickedFriendsWithOneRequest) {
    StageUI* map = openMap();
    // The ids run from 1001 in list order, and the player's own row comes last, so rows 1 and 3
    // are friends 1002 and 1004.
    friends(4);
    FriendUI* window = openFriends(map);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(active(window, "03HY_ShanChubutton"));
    tapWidget(window->seekWidgetByName("03HY_ShanChubutton"));
    EXPECT_TRUE(window->deleteMode());
    EXPECT_FALSE(active(window, "03HY_QueDingbutton"));
    EXPECT_TRUE(active(window, "03HY_QuXiaobutton"));
    // The rows are fetched anew for each lookup, because deleting redraws the list and an older
    // row might no longer fit its place.
    auto box = [window](std::size_t i) {
        return rows(window)[i]->seekWidgetByName<platform::ui::CheckBox>("03HYXX_XuanZeKuangbox");
    };
    EXPECT_FALSE(box(4)->isVisible()) << "the player's own row (last place) has no box";
    // Ticking and unticking the same row must leave nothing selected; confirm depends on what is
    // ticked now, not on a tap having happened.
    tapWidget(box(0));
    tapWidget(box(0));
    EXPECT_FALSE(active(window, "03HY_QueDingbutton")) << "ticked and unticked";
    tapWidget(box(1));
    tapWidget(box(3));
    ASSERT_TRUE(active(window, "03HY_QueDingbutton"));
    tapWidget(window->seekWidgetByName("03HY_QueDingbutton"));
    const auto requests = sentOf("gsDeleteFriend");
    // One request carries both ids in list order, with the player's own id beside them as self.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fields["roleid"].items().size(), 2u);
    EXPECT_EQ(requests[0].fields["roleid"].items()[0].asText(), "1002");
    EXPECT_EQ(requests[0].fields["roleid"].items()[1].asText(), "1004");
    EXPECT_EQ(requests[0].fields["self"].asText(), "77");
    // The rows go without waiting for a reply. Five rows less two leave three, and the window
    // stays in delete mode with nothing ticked, so confirm is inactive again.
    EXPECT_EQ(data().friendList_t.value.size(), 3u) << "gone from the list at once";
    EXPECT_EQ(rows(window).size(), 3u);
    EXPECT_TRUE(window->deleteMode());
    EXPECT_FALSE(active(window, "03HY_QueDingbutton"));
    // The server's friend-change push takes the waiting overlay away.
    g_gi->uiUtil->removeLoadingUI();
    tapWidget(window->seekWidgetByName("03HY_QuXiaobutton"));
    EXPECT_FALSE(window->deleteMode());
}

// A removed friend's request stamps go from the save with the friend: after a restart only the stamps of
// the friends kept come back.
TEST_F(FriendListTest, RemovedFriendsLeaveTheirRequestStampsOutOfTheSave) {
    StageUI* map = openMap();
    friends(4);
    // The energy and ticket tables each mix a friend to be removed with one to be kept, so
    // clearing a whole table would fail as surely as clearing nothing. The chapter table holds
    // just 1004 and must end empty.
    data().friendList_rS_t.value = {{1002, 50}, {1003, 60}};
    data().friendList_rCS_t.value = {{1004, 70}};
    data().friendList_rT_t.value = {{1002, 80}, {1001, 90}};
    // The stamps are written to the save first. Without this, they would be missing after the
    // restart even if the delete had not touched the save.
    g_gi->_ud->setSaveFriendList_rS_tTable();
    g_gi->_ud->setSaveFriendList_rCS_tTable();
    g_gi->_ud->setSaveFriendList_rT_tTable();
    FriendUI* window = openFriends(map);
    ASSERT_NE(window, nullptr);
    tapWidget(window->seekWidgetByName("03HY_ShanChubutton"));
    auto box = [window](std::size_t i) {
        return rows(window)[i]->seekWidgetByName<platform::ui::CheckBox>("03HYXX_XuanZeKuangbox");
    };
    tapWidget(box(1));
    tapWidget(box(3));
    tapWidget(window->seekWidgetByName("03HY_QueDingbutton"));
    ASSERT_EQ(sentOf("gsDeleteFriend").size(), 1u);
    g_gi->uiUtil->removeLoadingUI();

    // Restarting drops the tables in memory, so what is compared next was read from the save.
    stopGame();
    start();
    g_gi->_ud->readUserDefault();
    EXPECT_EQ(data().friendList_rS_t.value, (std::vector<FriendEnergyTimer>{{1003, 60}}));
    EXPECT_TRUE(data().friendList_rCS_t.value.empty());
    EXPECT_EQ(data().friendList_rT_t.value, (std::vector<FriendTicketTimer>{{1001, 90}}));
    // Empties the two tables that still hold a stamp and saves them again, so that these stamps
    // are not left behind. The chapter table is already empty.
    data().friendList_rS_t.value.clear();
    data().friendList_rT_t.value.clear();
    g_gi->_ud->setSaveFriendList_rS_tTable();
    g_gi->_ud->setSaveFriendList_rT_tTable();
}

TEST_F(FriendListTest, ALongListFillsAPagePerFrameAndARedrawKeepsItsRows) {
    StageUI* map = openMap();
    // 119 friends and the player's own row make the 120 rows that the loop waits for.
    friends(119);
    FriendUI::openOnMap(map->node());
    FriendUI* window = FriendUI::openWindow();
    ASSERT_NE(window, nullptr);
    frames(1);
    std::size_t made = rows(window).size();
    // The bound leaves room for one page of rows on opening and one more in the first frame.
    EXPECT_LE(made, 2 * FriendUI::kRowsPerFrame);
    while (made < 120) {
        frames(1);
        const std::size_t now = rows(window).size();
        // Growth is asserted, not just expected, because the loop would never end if the list
        // stopped filling before 120 rows.
        ASSERT_GT(now, made) << "the list keeps filling";
        EXPECT_LE(now - made, FriendUI::kRowsPerFrame);
        made = now;
    }
    const auto before = rows(window);
    window->showUI(true);
    // Compares the row pointers: a redraw must reuse the same objects in the same order, not build
    // new rows with equal contents.
    EXPECT_EQ(rows(window), before) << "a redraw fills the same rows again";
    auto* scroll = window->seekWidgetByName<platform::ui::ListView>("03HY_LieBiaoChenglist");
    // The content has to be taller than the view, or the long list could not scroll.
    EXPECT_GT(scroll->getInnerContainerSize().height, scroll->getContentSize().height);
}

TEST_F(FriendListTest, AddModeClosesWithItsPageWhileTheAddButtonsPageReturnsToTheList) {
    StageUI* map = openMap();
    friends(2);
    // Add mode is chosen at creation, so the window is built and attached here by hand. The
    // pointer in added stays in scope to the end, because the window is still asked about after it
    // has left the scene.
    NodePtr<FriendUI> added = FriendUI::create(map->node(), true);
    ASSERT_TRUE(added);
    FriendUI* window = added.get();
    map->node()->addChild(added->nodeRef(), 1000);
    frames(3);
    // Searches again on each call, since the page is closed and opened again during the test.
    auto page = [window]() -> AddFriendUI* {
        for (const auto& child : window->node()->getChildren()) {
            if (auto* p = dynamic_cast<AddFriendUI*>(child.get())) {
                return p;
            }
        }
        return nullptr;
    };
    ASSERT_NE(page(), nullptr) << "add mode opens on the add-friend page";
    // The back key takes away just the top page, even in add mode. The page's own close button,
    // tapped further down, closes the list as well.
    pressBack(2);
    EXPECT_EQ(page(), nullptr) << "the back key closes the page only";
    EXPECT_TRUE(inScene(window->node()));
    window->openAddPage(true);
    frames(2);
    ASSERT_NE(page(), nullptr);
    // The tab swaps the id page for the recommended page, which has to inherit add mode; otherwise
    // its close button would return to the list.
    tapWidget(page()->seekWidgetByName("03IDTJ_HaoYouTuiJianbutton"));
    frames(2);
    ForwardFriendUI* next = nullptr;
    for (const auto& child : window->node()->getChildren()) {
        // Keeps the first match and skips the cast for the remaining children.
        next = next != nullptr ? next : dynamic_cast<ForwardFriendUI*>(child.get());
    }
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isAddUI()) << "the tab keeps add mode";
    // Answers the fetch that the page sends on entry, here with no players, before its close
    // button is tapped.
    next->reply(replyFrame(0, std::make_unique<gsproto::RfriendRsp>()));
    tapWidget(next->seekWidgetByName("03TJTJ_GuanBibutton"));
    frames(30);
    EXPECT_FALSE(inScene(window->node())) << "closing the page in add mode closes the list";
    EXPECT_EQ(FriendUI::openWindow(), nullptr);

    // The same steps from a list opened on the map: the add button opens the page without add
    // mode, so closing it leaves the list in the scene.
    FriendUI* fromMap = openFriends(map);
    ASSERT_NE(fromMap, nullptr);
    tapWidget(fromMap->seekWidgetByName("03HY_TianJiabutton"));
    frames(3);
    AddFriendUI* plain = nullptr;
    for (const auto& child : fromMap->node()->getChildren()) {
        plain = plain != nullptr ? plain : dynamic_cast<AddFriendUI*>(child.get());
    }
    ASSERT_NE(plain, nullptr);
    tapWidget(plain->seekWidgetByName("03IDTJ_GuanBibutton"));
    frames(3);
    EXPECT_TRUE(inScene(fromMap->node())) << "the page opened with Add returns to the list";
}

TEST_F(FriendListTest, TheIdPageSearchesTheTypedTextAndAddsThePlayerFound) {
    StageUI* map = openMap();
    // 98 friends and the own row make 99 rows, one short of a full list.
    friends(98);
    FriendUI* window = openFriends(map);
    ASSERT_NE(window, nullptr);
    window->openAddPage(false);
    frames(2);
    AddFriendUI* page = nullptr;
    for (const auto& child : window->node()->getChildren()) {
        page = page != nullptr ? page : dynamic_cast<AddFriendUI*>(child.get());
    }
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->seekWidgetByName<platform::ui::TextBase>("03IDTJ_IdXianShitext")->getString(), "77");
    // Taps the input field to bring up the keypad, waits for it to arrive and presses one key per
    // character, with d standing for the delete key. Each call starts from empty text, so entries
    // do not run together.
    auto type = [this, page](const std::string& keys) {
        tapWidget(page->seekWidgetByName("03IDTJ_ShuRutext"));
        frames(15);
        for (char key : keys) {
            tapWidget(page->seekWidgetByName(key == 'd' ? std::string("03JP_ShanChubutton")
                                                        : "03JP_" + std::string(1, key) + "button"));
        }
    };
    // Confirms the entry and waits until the keypad has gone before the result is looked at.
    auto ok = [page] {
        tapWidget(page->seekWidgetByName("03JP_QueDingbutton"));
        frames(30);
    };
    auto field = [page] {
        return page->seekWidgetByName<platform::ui::TextBase>("03IDTJ_ShuRutext")->getString();
    };
    auto message = [page] {
        return page->seekWidgetByName<platform::ui::TextBase>("03IDTJ_TiShitext")->getString();
    };

    type("");
    ok();
    EXPECT_EQ(page->state(), AddFriendUI::State::Message);
    EXPECT_EQ(message(), "Adding the friend failed. Check the id and try again.") << "nothing typed";
    // The own id is 77 and is recognised despite the leading zeros. Like an empty entry, it is
    // refused before a request goes out.
    type("0077");
    ok();
    EXPECT_EQ(page->state(), AddFriendUI::State::Message) << "the player's own id";
    EXPECT_TRUE(sentOf("gsGetUserInfo").empty());

    auto dismiss = [] {
        pressBack(2);
        frames(30);
    };
    // The typed text keeps its leading zeros although the field may not show them. After the
    // digits 007 the field reads 7, but deleting the last digit of 0071 shows 007, and the search
    // below sends 007.
    type("007");
    EXPECT_EQ(field(), "7");
    dismiss();
    type("0071d");
    EXPECT_EQ(field(), "007");
    dismiss();
    // Ten digits are typed and nine are kept; the last one is ignored and does not push out the
    // first.
    type("1234567890");
    EXPECT_EQ(field(), "123456789") << "a tenth digit is ignored";
    dismiss();
    EXPECT_TRUE(sentOf("gsGetUserInfo").empty()) << "the back key closes the keypad without a search";
    // One child means that the closed keypads left nothing behind on the page.
    EXPECT_EQ(page->node()->getChildren().size(), 1u) << "only the page's own tree is left";
    type("007");
    ok();
    ASSERT_EQ(sentOf("gsGetUserInfo").size(), 1u);
    EXPECT_EQ(sentOf("gsGetUserInfo")[0].fields["user_role"].asText(), "007");
    EXPECT_EQ(sentOf("gsGetUserInfo")[0].fields["req_role"].asText(), "77");
    // The server's error shows its own text and leaves the player card hidden; a search that finds
    // somebody must bring the card up again.
    page->searchReply(replyFrame(ERROE_SERVER_CODE.ERR_PLAYERNOTEXIST, nullptr));
    EXPECT_EQ(message(), "No player has this id.");
    EXPECT_FALSE(page->seekWidgetByName("03IDTJ_ChaZhao01panel")->isVisible());

    // A successful search reply. Level 12 should read as Stage 12, and icon 0 should draw the
    // first avatar instead of an empty picture.
    auto found = [](const std::string& id) {
        auto rsp = std::make_unique<gsproto::UserInfoRsp>();
        rsp->set_roleid("77");
        rsp->mutable_user()->set_roleid(id);
        rsp->mutable_user()->set_name("Found");
        rsp->mutable_user()->set_level(12);
        rsp->mutable_user()->set_iconid(0);
        return replyFrame(0, std::move(rsp));
    };
    const struct {
        const char* what;
        std::string id;
        // Counts the player's own row too, which is why the loop makes one friend fewer.
        std::size_t rows;
        const char* text;
    } cases[] = {{"a friend already", "1003", 99, "You are already friends."},
                 {"a full list", "5000", 100, "Your friend list is full."},
                 {"99 rows", "5000", 99, nullptr}};
    // The card appears in all three cases; the refusals come when it is tapped. The list is full
    // at 100 rows, so with 99 one more friend may still be asked.
    for (const auto& c : cases) {
        friends(c.rows - 1);
        // The mail count is checked for each case by itself, so earlier requests are dropped.
        sent.clear();
        type("5");
        ok();
        page->searchReply(found(c.id));
        ASSERT_EQ(page->state(), AddFriendUI::State::Found) << c.what;
        EXPECT_EQ(page->seekWidgetByName<platform::ui::TextBase>("03IDTJ_GuoGuanShutext")->getString(),
                  "Stage 12");
        EXPECT_EQ(
            page->seekWidgetByName<platform::ui::Layout>("03IDTJ_TouXiangpanel")->getBackGroundImageFile(),
            "CommonRes/Image/Common_pic_touxiang_00.png");
        tapWidget(page->seekWidgetByName("03IDTJ_JiaWeiHaoYou"));
        if (c.text != nullptr) {
            EXPECT_EQ(message(), c.text) << c.what;
            EXPECT_TRUE(sentOf("gsSendMail").empty()) << c.what;
            continue;
        }
        ASSERT_EQ(sentOf("gsSendMail").size(), 1u) << c.what;
        const platform::Value& mail = sentOf("gsSendMail")[0].fields["mailreq"];
        EXPECT_EQ(mail["recver_roleid"].asText(), "5000");
        EXPECT_EQ(mail["subject"].asInt(), 1);
        EXPECT_EQ(page->state(), AddFriendUI::State::Sent);
        EXPECT_TRUE(page->seekWidgetByName("03IDTJ_YiChengGongimage")->isVisible());
        // Taps the card itself this time instead of the add button. Once in the Sent state it must
        // not mail the same player twice.
        tapWidget(page->seekWidgetByName("03IDTJ_ChaZhao01panel"));
        EXPECT_EQ(sentOf("gsSendMail").size(), 1u) << "the same card sends once";
    }
}

TEST_F(FriendListTest, RecommendedCardsShowTheFirstFourAndSendOnce) {
    StageUI* map = openMap();
    friends(2);
    FriendUI* window = openFriends(map);
    ASSERT_NE(window, nullptr);
    FriendAddPage::open(friendRules::AddTab::Recommended, window, false);
    frames(2);
    ForwardFriendUI* page = nullptr;
    for (const auto& child : window->node()->getChildren()) {
        page = page != nullptr ? page : dynamic_cast<ForwardFriendUI*>(child.get());
    }
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(sentOf("gsRfriend").size(), 1u) << "fetched on entry";
    auto players = [](std::initializer_list<int> ids) {
        auto rsp = std::make_unique<gsproto::RfriendRsp>();
        for (int id : ids) {
            // Player 601 alone gets 0 as the last value, and the first card is expected to show
            // the default avatar for it.
            addPlayer(rsp->mutable_rfriends(), id, id == 601 ? 0 : 3);
        }
        return replyFrame(0, std::move(rsp));
    };
    // Six players come back for four places; the first four are shown in the order of the reply
    // and the rest are dropped.
    page->reply(players({601, 602, 603, 604, 605, 606}));
    auto cards = page->cards();
    ASSERT_EQ(cards.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_NE(cards[i], nullptr);
        EXPECT_EQ(cards[i]->seekWidgetByName<platform::ui::TextBase>("03TJXS_NiChengtext")->getString(),
                  "Player " + std::to_string(601 + i));
    }
    EXPECT_EQ(
        cards[0]->seekWidgetByName<platform::ui::Layout>("03TJXS_TouXiangpanel")->getBackGroundImageFile(),
        "CommonRes/Image/Common_pic_touxiang_00.png");
    tapWidget(cards[1]->seekWidgetByName("03TJXS_JiaHaobutton"));
    // Both the plus button and the display area can send the request. After the first tap the card
    // counts as sent, so the second does nothing.
    tapWidget(cards[1]->seekWidgetByName("03TJXS_XianShibutton"));
    ASSERT_EQ(sentOf("gsSendMail").size(), 1u) << "a sent card ignores further taps";
    EXPECT_EQ(sentOf("gsSendMail")[0].fields["mailreq"]["recver_roleid"].asText(), "602");
    EXPECT_TRUE(cards[1]->seekWidgetByName("03TJXS_YiFaSongimage")->isVisible());

    // 99 friends and the own row make a full list of 100. The tap is refused and the card is not
    // marked as sent.
    friends(99);
    tapWidget(cards[2]->seekWidgetByName("03TJXS_JiaHaobutton"));
    EXPECT_EQ(sentOf("gsSendMail").size(), 1u) << "a full list sends nothing";
    EXPECT_FALSE(cards[2]->sent());

    tapWidget(page->seekWidgetByName("03TJTJ_ChongXinHuoQubutton"));
    EXPECT_EQ(sentOf("gsRfriend").size(), 2u);
    // The shorter reply must also clear the places it does not fill, so cards 2 and 3 become null.
    // The earlier card pointers are out of date and are read again.
    page->reply(players({701, 702}));
    cards = page->cards();
    EXPECT_NE(cards[0], nullptr);
    EXPECT_NE(cards[1], nullptr);
    EXPECT_EQ(cards[2], nullptr);
    EXPECT_EQ(cards[3], nullptr);
}

TEST_F(FriendListTest, NearbyReportsThePositionOnlyBeforeTheNeighboursRequestAfterTwoSeconds) {
    StageUI* map = openMap();
    friends(2);
    FriendUI* window = openFriends(map);
    ASSERT_NE(window, nullptr);
    FriendAddPage::open(friendRules::AddTab::Nearby, window, false);
    // Runs a single frame, so that the position answers below arrive well inside the two-second
    // wait.
    frames(1);
    NearPlayUI* page = nullptr;
    for (const auto& child : window->node()->getChildren()) {
        page = page != nullptr ? page : dynamic_cast<NearPlayUI*>(child.get());
    }
    ASSERT_NE(page, nullptr);
    // The text "false" means that no position could be had, and nothing is reported.
    page->locationAnswer({platform::Value("false")});
    EXPECT_TRUE(sentOf("gsUpdateGeoPosition").empty());
    // The answer is one text with latitude and longitude split by a colon; 31.25 before it is sent
    // as the latitude.
    page->locationAnswer({platform::Value("31.25:121.5")});
    ASSERT_EQ(sentOf("gsUpdateGeoPosition").size(), 1u);
    EXPECT_DOUBLE_EQ(sentOf("gsUpdateGeoPosition")[0].fields["latitude"].asNumber(), 31.25);
    EXPECT_EQ(sentOf("gsUpdateGeoPosition")[0].fields["roleid"].asText(), "77");
    // Brings the page to 101 frames, still inside the wait; the next 30 bring it to 131, by which
    // time the request must have gone out.
    frames(100);
    EXPECT_TRUE(sentOf("gsLBSNeighborsReq").empty()) << "not before two seconds";
    frames(30);
    ASSERT_EQ(sentOf("gsLBSNeighborsReq").size(), 1u);
    frames(300);
    EXPECT_EQ(sentOf("gsLBSNeighborsReq").size(), 1u) << "once";
    // The neighbours have been asked for already, so the same answer that was reported before is
    // now ignored.
    page->locationAnswer({platform::Value("31.25:121.5")});
    EXPECT_EQ(sentOf("gsUpdateGeoPosition").size(), 1u) << "a late position is not reported";

    auto rsp = std::make_unique<gsproto::LBSNeighborsRsp>();
    rsp->set_roleid("77");
    // Ten players are answered but the page has eight places, so the cards run from 801 to 808.
    for (int id = 801; id <= 810; ++id) {
        addPlayer(rsp->mutable_rfriends(), id);
    }
    page->LBSNeighbors_CallBack(replyFrame(0, std::move(rsp)));
    const auto cards = page->cards();
    ASSERT_EQ(cards.size(), 8u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        ASSERT_NE(cards[i], nullptr);
        EXPECT_EQ(cards[i]->roleid(), 801 + i);
    }
    EXPECT_EQ(cards[0]->seekWidgetByName<platform::ui::TextBase>("03FJXS_GuoGuanShutext")->getString(),
              "Stage 31");
    tapWidget(cards[3]->seekWidgetByName("03FJXS_JiaHaobutton"));
    // Unlike a recommended card, this one does not lock after sending: two taps make two mails.
    tapWidget(cards[3]->seekWidgetByName("03FJXS_XianShibutton"));
    EXPECT_EQ(sentOf("gsSendMail").size(), 2u) << "a nearby card sends again on every tap";
    // Fetching again sends at once, without another two-second wait and without reporting the
    // position.
    tapWidget(page->seekWidgetByName("03FJTJ_ChongXinHuoQubutton"));
    EXPECT_EQ(sentOf("gsLBSNeighborsReq").size(), 2u);
    EXPECT_EQ(sentOf("gsUpdateGeoPosition").size(), 1u) << "fetch again asks no position";

    sent.clear();
    FriendAddPage::open(friendRules::AddTab::Nearby, window, false);
    // The page is closed after 30 frames, and the 200 that follow run well past the moment its
    // request would have been due. The wait has to end with the page.
    frames(30);
    pressBack(2);
    frames(200);
    EXPECT_TRUE(sentOf("gsLBSNeighborsReq").empty()) << "a page closed within two seconds asks nothing";
}

}  // namespace

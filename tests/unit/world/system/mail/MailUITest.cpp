// The mail box and the award pop-up on a started game, requests caught before the network: the box opened
// from the map fills a long list a few rows a frame and reuses its rows across tabs, a touched row is
// agreed once with its check and gift, and the award pop-up steps through its list to its close. Replies
// from a real server are the integration tests' (tests/integration/login/MailScriptTest.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "rank.pb.h"
#include "tests/unit/support/GameFixture.h"
#include "world/system/login/StageSy/SpiritBottleGuide.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/mail/MailSysUI.h"
#include "world/system/mail/MailUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// Opens the box through the real map button, so the tests also cover the way in. Each test then
// hands its replies straight to receiveList.
class MailUITest : public GameFixture {
  protected:
    // The box opened by the map's mail button while the link is up, its list requested.
    MailUI* openBox() {
        StageUI* map = openMap();
        EXPECT_NE(map, nullptr);
        g_connetNetStatus = true;
        map->node()->removeChildByTag(g_UI_tag_PlotAnimateUI);
        // Short of energy with a bottle in stock, the map opens on the energy-bottle guide: a first tap
        // away from the energy button goes past it.
        if (bottleGuideShown(map)) {
            // This tap is spent on closing the guide and does not open the box; the frames let the
            // guide leave before the second tap below.
            tapWidget(map->seekWidgetByName("01JM_YouJianbutton"));
            frames(30);
            EXPECT_FALSE(bottleGuideShown(map));
        }
        tapWidget(map->seekWidgetByName("01JM_YouJianbutton"));
        frames(30);
        // Gives null when no box stands under the tag, so callers assert on the result before
        // using it.
        return dynamic_cast<MailUI*>(map->node()->getChildByTag(g_UI_tag_MailUI));
    }
    // Looks for the guide by type among the direct children of the map's node; a guide nested
    // deeper would not be found.
    static bool bottleGuideShown(StageUI* map) {
        for (const auto& child : map->node()->getChildren()) {
            if (dynamic_cast<SpiritBottleGuide*>(child.get()) != nullptr) {
                return true;
            }
        }
        return false;
    }
};

// Ids count up from firstId, while subject, sender, tag and timeout are the same for the whole
// page. A count of 0 with last set makes an empty list that is nevertheless complete.
rankproto::MailListRsp mailPage(std::uint32_t firstId, int count, std::uint32_t subject, bool last) {
    rankproto::MailListRsp page;
    page.set_roleid("10002");
    for (int i = 0; i < count; ++i) {
        auto* mail = page.add_mails();
        mail->set_id(firstId + static_cast<std::uint32_t>(i));
        mail->set_sender_roleid("10001");
        mail->set_sender_name("Friend " + std::to_string(firstId + static_cast<std::uint32_t>(i)));
        mail->set_subject(subject);
        mail->set_tag(2);
        mail->set_timeout_stamp(900);
        mail->set_iconid(3);
    }
    page.set_finish(last ? 1 : 0);
    return page;
}

TEST_F(MailUITest, ALongListFillsAFewRowsAFrameAndTabsReuseTheRows) {
    // A mail type of 3 leads to the energy tab. Opening the box uses the value up, which is why it
    // reads 0 afterwards.
    GAME_DATA_INFO.mailtype_t.value = 3;
    MailUI* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GAME_DATA_INFO.mailtype_t.value, 0);
    EXPECT_EQ(box->model().currentTab(), SEL_BTN_SPIRIT);
    ASSERT_EQ(sentKeys(), std::vector<std::string>{"gsMailList"});

    // 120 energy mails over six pages and two friend requests.
    for (int p = 0; p < 6; ++p) {
        // Pages start at 100, 120 and so on to 200, so the highest id is 219. Subjects 3 and 2
        // alternate but share the energy tab, giving 6 times 20 rows there.
        const rankproto::MailListRsp page =
            mailPage(static_cast<std::uint32_t>(100 + 20 * p), 20, p % 2 == 0 ? 3 : 2, false);
        box->receiveList(0, &page);
        EXPECT_TRUE(box->shownRows().empty()) << "nothing shows before the last page";
    }
    const rankproto::MailListRsp last = mailPage(400, 2, 1, true);
    box->receiveList(0, &last);
    auto* list = box->seekWidgetByName<platform::ui::ListView>("08YX_LieBiaoChenglist");
    // The first batch is built while the last page is being received, before any frame has run.
    EXPECT_EQ(list->getItems().size(), static_cast<std::size_t>(MailUI::kRowsPerFrame));
    // The rounded-down division is enough because one batch already stands: at 7 rows a frame, for
    // example, 17 frames add up to 119 rows to the first 7.
    frames(120 / MailUI::kRowsPerFrame);
    ASSERT_TRUE(box->filled());
    ASSERT_EQ(list->getItems().size(), 120u);
    EXPECT_EQ(box->model().shownRows().front().id, 219u) << "highest id first";
    EXPECT_EQ(box->model().pendingCount(SEL_BTN_SPIRIT), 120);
    EXPECT_TRUE(box->seekWidgetByName("08YX_BiaoQianYeimage")->isVisible());

    // A copy of the row pointers, taken before the tab changes, so that the same objects can be
    // recognised afterwards.
    const std::vector<MailListUI*> before = box->shownRows();
    box->selectTab(SEL_BTN_ADD);
    frames(2);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(box->shownRows()[0], before[0]) << "the first rows are kept and refilled";
    box->selectTab(SEL_BTN_SPIRIT);
    frames(120 / MailUI::kRowsPerFrame);
    // The friend tab cut the list to two rows, so the other 118 are filled in again over the
    // following frames.
    EXPECT_EQ(list->getItems().size(), 120u);
    EXPECT_EQ(box->shownRows()[1], before[1]);
}

TEST_F(MailUITest, ATouchedEnergyRequestIsAgreedOnceWithItsCheckAndGift) {
    // The player's own id must be known here, because the gift checked below names it as sender.
    GAME_DATA_INFO.roleid_t.value = 10002;
    GAME_DATA_INFO.chechked_spirit_mailcounts_t.value = 0;
    MailUI* box = openBox();
    ASSERT_NE(box, nullptr);
    const rankproto::MailListRsp page = mailPage(7, 1, 3, true);
    box->receiveList(0, &page);
    frames(2);
    ASSERT_EQ(box->shownRows().size(), 1u);
    MailListUI* row = box->shownRows()[0];
    auto* agree = box->seekWidgetByName("08YX_TongYibutton");
    EXPECT_FALSE(agree->isTouchEnabled());
    tapWidget(row->seekWidgetByName("08XXZX_BeiJingCheng01panel"));
    EXPECT_TRUE(row->seekWidgetByName<platform::ui::CheckBox>("08XXZX_XuanZeKuangbox")->isSelected());
    // The single row is the whole list, so selecting it also ticks the select-all box.
    EXPECT_TRUE(box->seekWidgetByName<platform::ui::CheckBox>("08YX_QuanXuanbox")->isSelected());
    ASSERT_TRUE(agree->isTouchEnabled());
    // Drops the list request sent on opening, so that sent[0] is the check and sent[1] the gift.
    sent.clear();
    tapWidget(agree);
    box->sendServerMsg(SendSMStatus::SSMS_AGREE);  // a second press, as a double click gives
    ASSERT_EQ(sentKeys(), (std::vector<std::string>{"gsCheckMail", "gsSendMail"}));
    EXPECT_EQ(sent[0].fields.get("mailid").asInt(), 7);
    EXPECT_TRUE(sent[0].fields.get("agree").asBool());
    // The gift turns the request round: its sender 10001 becomes the receiver and the player 10002
    // the sender, while the id 7 and the timeout 900 are carried over.
    const platform::Value& gift = sent[1].fields.get("mailreq");
    EXPECT_EQ(gift.get("recver_roleid").asText(), "10001");
    EXPECT_EQ(gift.get("sender_roleid").asText(), "10002");
    EXPECT_EQ(gift.get("id").asInt(), 7);
    EXPECT_EQ(gift.get("timeout_stamp").asInt(), 900);
    // The count rises by one although the press came twice, since the second found the row
    // concluded.
    EXPECT_EQ(GAME_DATA_INFO.chechked_spirit_mailcounts_t.value, 1);
    EXPECT_FALSE(row->seekWidgetByName("08XXZX_XuanZeKuangbox")->isVisible());
    EXPECT_FALSE(agree->isTouchEnabled());
    EXPECT_FALSE(box->seekWidgetByName("08YX_BiaoQianYe01image")->isVisible());
}

// Changes the stock of an entry that already exists; without a bottle entry in the list it does
// nothing.
void setBottles(std::int64_t n) {
    for (PropInfo& prop : GAME_DATA_INFO.propInfos_t.value) {
        if (prop.propType == spirit_bottle_item_id) {
            prop.propSum = n;
        }
    }
}

TEST_F(MailUITest, ClosingAfterTheBottleStockGrewQueuesTheBottleGuideOnce) {
    const struct {
        std::int64_t guideShown;
        std::int64_t bottlesAfter;
        bool queued;
    } cases[] = {{0, 2, true}, {0, 1, false}, {1, 2, false}};
    for (const auto& c : cases) {
        GameDataInfo& d = GAME_DATA_INFO;
        d.spiritBottle_guide.value = c.guideShown;
        d.spiritBottle_guide.guideIsRegister = false;
        // Low energy and one bottle are the state in which the map can open on the guide, which
        // openBox then taps away.
        d.curEnergy_t.value = 1;
        setBottles(1);
        MailUI* box = openBox();
        ASSERT_NE(box, nullptr);
        const rankproto::MailListRsp empty = mailPage(1, 0, 3, true);
        box->receiveList(0, &empty);
        // Cleared a second time because openBox may have met the map's own guide, so that the
        // close alone decides what is queued.
        d.spiritBottle_guide.guideIsRegister = false;
        setBottles(c.bottlesAfter);
        // The map menu stays open over the map, so a queued guide waits in the queue.
        StageUI* map = StageUI::S_UI();
        map->node()->addChild(platform::Node::create(), 0, g_UI_tag_StageSetUI);
        tapWidget(box->seekWidgetByName("08XXZX_GuanBibutton"));
        // The close is not expected at once: the frames give the box time to leave the map before
        // its tag is looked up.
        frames(40);
        EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_MailUI), nullptr);
        EXPECT_EQ(map->promptQueue().contains("spiBotGuide"), c.queued)
            << "guide shown " << c.guideShown << ", bottles 1 to " << c.bottlesAfter;
    }
}

TEST_F(MailUITest, TheDaysUnlockHelpsAreWrittenToTheSaveAtOnce) {
    // One help below the limit of ten: of the two requests selected below, one concludes and the
    // other stays pending.
    GAME_DATA_INFO.helpFriendUnluckCount_t.value = 9;
    MailUI* box = openBox();
    ASSERT_NE(box, nullptr);
    box->selectTab(SEL_BTN_UNLOCK);
    const rankproto::MailListRsp page = mailPage(30, 2, 4, true);
    box->receiveList(0, &page);
    frames(2);
    box->selectAllRows(true);
    box->sendServerMsg(SendSMStatus::SSMS_AGREE);
    // Subject 4 sends no gift, so the check is the last request.
    EXPECT_EQ(sentKeys().back(), "gsCheckMail");
    EXPECT_EQ(GAME_DATA_INFO.helpFriendUnluckCount_t.value, 10);
    EXPECT_EQ(box->model().pendingCount(SEL_BTN_UNLOCK), 1) << "the eleventh help is refused";

    // Written to the save at once, so a restart reads it back.
    EXPECT_EQ(g_gi->_ud->getInteger(GAME_DATA_INFO.helpFriendUnluckCount_t), 10);
}

TEST_F(MailUITest, TheAwardPopUpStepsThroughItsListAndClosesAfterTheLast) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    // Each award is an id with an amount. The kind is optional, and a null caption means the
    // caption is not checked for that case.
    const struct {
        std::vector<AwardEntry> awards;
        std::optional<int> kind;
        std::vector<std::string> counts;
        const char* caption;
    } cases[] = {
        {{{2001, 500}}, std::nullopt, {"*500"}, "Congratulations!"},
        {{{2000, 2}, {2001, 0}, {2002, 1}}, std::nullopt, {"*2", "*0", "*1"}, "Congratulations!"},
        {{{2002, 3}}, 1, {"*3"}, nullptr},
        {{}, std::nullopt, {}, nullptr},
    };
    for (const auto& c : cases) {
        // The test holds its own reference, so the pop-up can still be asked for its parent after
        // it has left the map.
        NodePtr<MailSysUI> popup = MailSysUI::create(map->node(), c.awards, c.kind);
        map->node()->addChild(popup, 99999, g_UI_tag_SYSMAILUI);
        frames(1);
        auto* count = popup->seekWidgetByName<platform::ui::TextBase>("05RWJL_DaoJuShuLianglabel");
        auto* caption = popup->seekWidgetByName<platform::ui::TextBase>("05RWJL_WenZiTiShitext");
        if (c.caption != nullptr) {
            EXPECT_EQ(caption->getString(), c.caption);
        }
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            ASSERT_NE(popup->node()->getParent(), nullptr) << "closed before award " << i + 1;
            // An amount of 0 is still a step of its own and shows "*0"; it is not skipped.
            EXPECT_EQ(count->getString(), c.counts[i]);
            // Awards 2000 and 2001 are drawn at double size and 2002 at normal size, so the second
            // case changes scale between its steps.
            const float scale = c.awards[i].awardId <= 2001 ? 2.0f : 1.0f;
            EXPECT_FLOAT_EQ(popup->seekWidgetByName("05RWJL_DaoJupanel")->getScale(), scale);
            tapWidget(popup->seekWidgetByName("05RWJL_LingQubutton"));
        }
        // An empty list skips the loop above, so the one tap it needs to close is made here, with
        // the amount hidden.
        if (c.counts.empty()) {
            EXPECT_FALSE(count->isVisible());
            tapWidget(popup->seekWidgetByName("05RWJL_LingQubutton"));
        }
        EXPECT_EQ(popup->node()->getParent(), nullptr) << c.awards.size() << " awards";
    }
}

}  // namespace

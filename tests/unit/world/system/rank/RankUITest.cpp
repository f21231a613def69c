// The ranking panel: what each tab shows of its rows (the first 30 friends, every national row, the
// player's place and endless score), the rows' crowns and numbers, and the national ranking asked for once
// per panel while the link is up, read from a stage's or endless mode's reply, a refused reply changing
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "framwork/utils/timer.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "tests/unit/support/GameFixture.h"
#include "world/network/network.h"
#include "world/protocol/loginProtocol.h"
#include "world/system/rank/RankUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

// The player's role id. The other rows use ids from 1001 up, so none of them can be taken for the
// player's.
constexpr std::int64_t kOwn = 777;

// The score falls as the rank number grows (rank 31 has 969), so a list in rank order is also in
// score order.
RankRow row(std::int64_t id, std::int64_t rank, std::string name = "p") {
    return {id, rank, std::move(name), 1000 - rank, "CommonRes/Image/Common_pic_touxiang_00.png"};
}

// `n` rows ranked 1 to n, the player's at `ownAt` (1-based; 0 for none) carrying `ownRank`.
std::vector<RankRow> rows(int n, int ownAt = 0, std::int64_t ownRank = 0) {
    std::vector<RankRow> out;
    for (int k = 1; k <= n; ++k) {
        // `ownRank` replaces the rank of the player's row only and leaves its position alone:
        // rows(31, 30, 31) ranks its rows 1 to 29, then the player with 31, then the last row with
        // 31 as well.
        out.push_back(row(k == ownAt ? kOwn : 1000 + k, k == ownAt && ownRank != 0 ? ownRank : k));
    }
    return out;
}

// Both tab functions get the same own score, 4321, so a "0" in the score column means the tab
// withheld it. The friends' tab gives it only for endless mode with the player in the list; the
// national tab gives it whenever it holds rows. The place follows the row's rank and not its
// position: the player standing 30th with rank 31 reads "30+". On the national tab a missing
// player and one ranked 45th both read "1000+", while rank 12 is shown as it is.
TEST(RankPanelTest, EachTabShowsItsRowsAndThePlayersPlace) {
    struct Case {
        const char* what;
        bool national;
        std::vector<RankRow> rows;
        bool endless;
        std::size_t shown;
        std::string place;
        std::string score;
    };
    const std::vector<Case> cases = {
        {"no friends", false, {}, false, 0, "0", "0"},
        {"the player 31st of 31 friends", false, rows(31, 31), false, 30, "30+", "0"},
        {"the player swapped to 30th with rank 31", false, rows(31, 30, 31), false, 30, "30+", "0"},
        {"the player 4th", false, rows(5, 4), false, 5, "4", "0"},
        {"endless: the player's week best", true, rows(3, 2), true, 3, "2", "4321"},
        {"endless friends with the player", false, rows(3, 2), true, 3, "2", "4321"},
        {"endless friends without the player", false, rows(3), true, 3, "0", "0"},
        {"national without the player", true, rows(40), false, 40, "1000+", "4321"},
        {"national, the player 12th", true, rows(40, 12), false, 40, "12", "4321"},
        {"national, the player 45th", true, rows(50, 45), false, 50, "1000+", "4321"},
        {"national, nothing held", true, {}, false, 0, "0", "0"},
    };
    // Taken by value: nationalTab() renames the player's row in the list it is given, and the
    // table is const.
    for (Case c : cases) {
        const rankPanel::Filled filled = c.national ? rankPanel::nationalTab(c.rows, kOwn, 4321)
                                                    : rankPanel::friendsTab(c.rows, kOwn, c.endless, 4321);
        EXPECT_EQ(filled.rows.size(), c.shown) << c.what;
        EXPECT_EQ(filled.place, c.place) << c.what;
        EXPECT_EQ(filled.score, c.score) << c.what;
        // Friends' cases loop over an empty list, since the rename belongs to the national tab.
        // Comparing the two conditions checks both directions: the player's row has the new name
        // and no other row does.
        for (const RankRow& r : c.national ? c.rows : std::vector<RankRow>{}) {
            EXPECT_EQ(r.name == "我", r.id == kOwn)
                << c.what << ": the player's national row is renamed, in the list";
        }
    }
}

// Opens a real panel on an empty scene and feeds it replies through the network object, so a reply
// takes the path from the received frame to the list on screen. Requests are read from the
// fixture's `sent`.
class RankUITest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fatal failure in the base SetUp() returns from that function only, so without this
        // check the lines below would go on with a half-built game.
        if (HasFatalFailure()) {
            return;
        }
        // The panel stands on a scene of its own.
        platform::Director::instance().runWithScene(platform::Scene::create());
        // Gives the new scene a frame before open() asks for the running one.
        frames(1);
        g_gi->regProtocol(loginProtocol());
        g_gi->timer = std::make_unique<timer>();
        // The timer has to be there first: the network is built with a reference to it.
        g_gi->network =
            std::make_unique<network>(*g_gi->timer, NetworkServices{g_gi->eventCenter, &g_gi->protocol, {}});
        // The panel is handed neither the player's id nor the week's best score, so both are set
        // in the shared game data before a test opens it.
        GAME_DATA_INFO.roleid_t.value = kOwn;
        GAME_DATA_INFO.endlessWeekMaxeScore_t.value = 4321;
    }
    // `stage` selects between a stage's ranking and endless mode's. The raw pointer stays valid
    // after the local one is gone because the running scene holds the panel as a child.
    RankUI* open(std::vector<RankRow> friends, int stage) {
        NodePtr<RankUI> panel = RankUI::create(std::move(friends), 0, stage);
        uiRunningScene()->addChild(panel);
        frames(1);
        return panel.get();
    }
    static std::vector<RankListItemUI*> items(RankUI* panel) {
        std::vector<RankListItemUI*> out;
        for (const auto& item :
             panel->seekWidgetByName<platform::ui::ListView>("07PH_LieBiaoChenglist")->getItems()) {
            // An entry of another type becomes a null pointer instead of being dropped, so the
            // size still counts every entry of the list.
            out.push_back(dynamic_cast<RankListItemUI*>(item.get()));
        }
        return out;
    }
    // Folds visibility and content into one value, so a single comparison tells a hidden text from
    // one showing the wrong string.
    static std::string textOf(RankUI* panel, std::string_view name) {
        auto* text = panel->seekWidgetByName<platform::ui::TextBase>(name);
        return text->isVisible() ? text->getString() : std::string("(hidden)");
    }
    // Wraps the reply the way the network takes it: command, return code and the serialized
    // message inside a "data" record. Partial serialization skips the check for required fields,
    // so a test can fill in just the fields it cares about. The frame afterwards lets the panel
    // show what it received.
    void deliver(int cmd, int retcode, const google::protobuf::Message& reply) {
        g_gi->network->onData(platform::Value::record(
            {{"data",
              platform::Value::record(
                  {{"cmd", cmd}, {"retcode", retcode}, {"data", reply.SerializePartialAsString()}})}}));
        frames(1);
    }
    // The role id travels as decimal text. The name is "n" plus the id, so the player arrives as
    // "n777" and a later "我" can only come from the panel's renaming.
    static void addNational(google::protobuf::RepeatedPtrField<PbCommon::FriendRank>* list, std::int64_t id,
                            std::uint32_t rank, int icon) {
        PbCommon::FriendRank* r = list->Add();
        r->mutable_friendcli()->set_roleid(std::to_string(id));
        // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary string.
        std::string name = "n";
        name += std::to_string(id);
        r->mutable_friendcli()->set_name(name);
        r->mutable_friendcli()->set_score(100 * rank);
        r->mutable_friendcli()->set_iconid(static_cast<std::uint32_t>(icon));
        r->set_rank(rank);
    }
};

TEST_F(RankUITest, RowsShowCrownsForTheFirstThreePlacesAndTheOwnRowOnItsBackground) {
    // 31 friends with the player 30th and ranked 31: the cut to 30 rows leaves the player's row as
    // the last one shown, at index 29.
    RankUI* panel = open(rows(31, 30, 31), 12);
    const std::vector<RankListItemUI*> shown = items(panel);
    ASSERT_EQ(shown.size(), 30u);
    struct Case {
        std::size_t at;
        std::string number;
        bool own;
    };
    // Indexes 0 to 2 have crowns and an empty number, index 3 is the first row with a number, and
    // index 29 is the player's row, whose rank 31 reads "30+".
    for (const Case& c : {Case{0, "", false}, Case{1, "", false}, Case{2, "", false}, Case{3, "4", false},
                          Case{29, "30+", true}}) {
        ASSERT_NE(shown[c.at], nullptr);
        EXPECT_EQ(shown[c.at]->placeShown(), c.number) << c.at;
        // Together the two checks demand that exactly one background is visible: the first for the
        // player's row, the second for the others.
        EXPECT_EQ(shown[c.at]->seekWidgetByName("07PHXS_BeiJing01image")->isVisible(), c.own) << c.at;
        EXPECT_NE(shown[c.at]->seekWidgetByName("07PHXS_BeiJing02image")->isVisible(), c.own) << c.at;
    }
    EXPECT_EQ(textOf(panel, "07PH_DeFenlabel"), "30+");
    EXPECT_EQ(textOf(panel, "07PH_PaiMinglabel"), "(hidden)") << "a stage shows no score";
    EXPECT_EQ(textOf(panel, "07PH_WoDeDeFentext"), "(hidden)");
}

TEST_F(RankUITest, TheNationalRankingIsAskedOnceAndItsReplyFillsTheTab) {
    // Switching to the national tab sends a request only while this is set, so it is set before
    // the tab changes.
    g_connetNetStatus = true;
    RankUI* panel = open(rows(3, 2), 12);
    auto* national = panel->seekWidgetByName<platform::ui::CheckBox>("07PH_QuanGuoPaiHangbox");
    auto* friends = panel->seekWidgetByName<platform::ui::CheckBox>("07PH_HaoYouPaiHangbox");
    EXPECT_TRUE(friends->isSelected());
    EXPECT_FALSE(friends->isEnabled()) << "the chosen tab takes no touch";
    EXPECT_TRUE(national->isEnabled());

    panel->changeRankType(rankPanel::kNationalTab);
    EXPECT_EQ(items(panel).size(), 3u) << "the list keeps its rows until the reply";
    EXPECT_TRUE(national->isSelected());
    EXPECT_FALSE(national->isEnabled());
    // Leaves and reopens the tab while the first request is still unanswered; neither the return
    // nor the missing reply may cause a second request.
    panel->changeRankType(rankPanel::kFriendsTab);
    panel->changeRankType(rankPanel::kNationalTab);
    ASSERT_EQ(sent.size(), 1u) << "one request per panel";
    EXPECT_EQ(sent[0].key, "gsGetCountryRank_New");
    EXPECT_EQ(sent[0].fields.get("stageid").asInt(), 12);

    gserrproto::GetCountryRankRsp reply;
    // Two rows differ from the rest: rank 12 is the player's (index 11) and rank 5 carries icon 0
    // (index 4).
    for (std::uint32_t rank = 1; rank <= 14; ++rank) {
        addNational(reply.mutable_countryranks(), rank == 12 ? kOwn : 5000 + rank, rank, rank == 5 ? 0 : 3);
    }
    // The same message is delivered twice and only the return code differs, so the refusal alone
    // explains why the first delivery leaves the rows empty.
    deliver(852, 10001, reply);
    EXPECT_TRUE(panel->nationalRows().empty()) << "a refused reply changes nothing";
    deliver(852, 0, reply);
    const std::vector<RankListItemUI*> shown = items(panel);
    ASSERT_EQ(shown.size(), 14u);
    EXPECT_EQ(shown[11]->row().name, "我");
    EXPECT_EQ(shown[4]->row().img, "CommonRes/Image/Common_pic_touxiang_00.png") << "icon 0 counts as 1";
    EXPECT_EQ(textOf(panel, "07PH_DeFenlabel"), "12");
    // Neither the refused reply nor the accepted one makes the panel ask again.
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(RankUITest, OfflineTheNationalTabStaysEmptyAndEndlessShowsTheWeeksBest) {
    g_connetNetStatus = false;
    // The player is in this endless friends' list, which is the condition for showing the week's
    // best on the friends' tab.
    RankUI* panel = open(rows(3, 1), StageId::Endless);
    EXPECT_EQ(textOf(panel, "07PH_PaiMinglabel"), "4321");
    EXPECT_NE(textOf(panel, "07PH_WoDeDeFentext"), "(hidden)");
    panel->changeRankType(rankPanel::kNationalTab);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(items(panel).empty());
    // With no national rows the place and the score are hidden, rather than shown as the "0" that
    // nationalTab() returns for an empty list.
    EXPECT_EQ(textOf(panel, "07PH_DeFenlabel"), "(hidden)");
    EXPECT_EQ(textOf(panel, "07PH_PaiMinglabel"), "(hidden)");

    // The link back later asks nothing: the panel made its one try.
    g_connetNetStatus = true;
    panel->changeRankType(rankPanel::kFriendsTab);
    panel->changeRankType(rankPanel::kNationalTab);
    EXPECT_TRUE(sent.empty());
}

TEST_F(RankUITest, EndlessAsksTheEndlessRankingAndReadsItsReply) {
    g_connetNetStatus = true;
    // Starts without friends, so the one row counted below can only come from the reply.
    RankUI* panel = open({}, StageId::Endless);
    panel->changeRankType(rankPanel::kNationalTab);
    ASSERT_EQ(sent.size(), 1u);
    // Endless mode has its own request and its own reply command, 1004, where a stage uses 852.
    EXPECT_EQ(sent[0].key, "gsErrGetElmRankReq");
    gserrproto::GetElmRankRsp reply;
    addNational(reply.mutable_countryranks(), 9001, 1, 2);
    deliver(1004, 0, reply);
    ASSERT_EQ(items(panel).size(), 1u);
    // The only row is someone else's, so the player counts as outside the ranking, yet the week's
    // best is still shown.
    EXPECT_EQ(textOf(panel, "07PH_DeFenlabel"), "1000+");
    EXPECT_EQ(textOf(panel, "07PH_PaiMinglabel"), "4321");
}

// The row counts tell the tabs apart: two friends against five national rows.
TEST_F(RankUITest, AReplyAfterGoingBackToTheFriendsWaitsForTheNationalTab) {
    g_connetNetStatus = true;
    RankUI* panel = open(rows(2, 1), 12);
    panel->changeRankType(rankPanel::kNationalTab);
    // The request is already out when the panel goes back to the friends, so the reply arrives for
    // a tab that is not showing.
    panel->changeRankType(rankPanel::kFriendsTab);
    gserrproto::GetCountryRankRsp reply;
    for (std::uint32_t rank = 1; rank <= 5; ++rank) {
        addNational(reply.mutable_countryranks(), 6000 + rank, rank, 1);
    }
    deliver(852, 0, reply);
    EXPECT_EQ(items(panel).size(), 2u) << "the friends' tab keeps its rows";
    EXPECT_EQ(textOf(panel, "07PH_DeFenlabel"), "1");
    panel->changeRankType(rankPanel::kNationalTab);
    // The rows come from the reply kept earlier: the tab is filled at once, without another
    // delivery and, as the last check shows, without another request.
    EXPECT_EQ(items(panel).size(), 5u);
    EXPECT_EQ(textOf(panel, "07PH_DeFenlabel"), "1000+");
    EXPECT_EQ(sent.size(), 1u);
}

}  // namespace

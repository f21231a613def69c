// The friends' ranking of the result panels: how the server's rows merge with the friend list and the
// player's own row at the row limits, and the road of the win's score report and the two panels' ranking
// queries through the network client (only the replies to this showing's own requests count).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "framwork/mvc/systemBase.h"
#include "framwork/utils/timer.h"
#include "gs_err.pb.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "world/network/network.h"
#include "world/protocol/loginProtocol.h"
#include "world/system/game/gameui/gmiFail.h"
#include "world/system/game/gameui/gmiRankList.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/gameui/gmiWin.h"
#include "world/system/share/ShareDataManager.h"
#include "world/system/share/ShareUI.h"

namespace {

using platform::Value;

constexpr std::int64_t kOwnRole = 10001;

// Friends 1..n (role 100 + i, icon i) with scores from a function of i, and the reply that lists them.
struct Friends {
    std::vector<FriendEntry> list;
    std::vector<resultRank::ReplyEntry> reply;
};
Friends friendsScoring(int n, const std::function<std::int64_t(int)>& score) {
    Friends f;
    FriendEntry self;
    self.roleid = kOwnRole;
    self.name = "own entry";
    f.list.push_back(self);
    for (int i = 1; i <= n; ++i) {
        FriendEntry e;
        e.orderId = i;
        e.roleid = 100 + i;
        e.name = "friend " + std::to_string(i);
        e.iconid = 1 + i % 9;
        f.list.push_back(e);
        f.reply.push_back({100 + i, score(i), i});
    }
    return f;
}

// Where the player's row stands in a list (index from 0) and its rank; -1 when absent.
std::pair<int, std::int64_t> ownPlace(const std::vector<RankRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == kOwnRole) {
            return {static_cast<int>(i), rows[i].rank};
        }
    }
    return {-1, -1};
}

class ResultRankRulesTest : public HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        d.roleid_t.value = kOwnRole;
        d.headIcon_t.value = 3;
    }
};

// The win's and the fail's lists at the row limits: the own row joins under 30 friend rows always (win) or
// with a stored best (fail); at 30 and more the win needs a run's score; the 31st place is swapped in.
TEST_F(ResultRankRulesTest, TheOwnRowJoinsAndFitsAtTheRowLimits) {
    struct Case {
        const char* what;
        bool win;
        int friends;
        std::int64_t runScore, storedBest;
        std::size_t rows;
        int ownIndex;  // -1: not in the list
        std::int64_t ownRank;
        std::int64_t ownScore;
    };
    // Friend i scores 10000 - 100 i: friend 30 has 7000, friend 31 has 6900.
    const Case cases[] = {
        {"win, 29 friends, own last", true, 29, 50, 0, 30, 29, 30, 50},
        {"win, 29 friends, own first on its stored best", true, 29, 50, 20000, 30, 0, 1, 20000},
        {"win, 30 friends, run's score 0: no own row", true, 30, 0, 6950, 30, -1, -1, 0},
        {"win, 30 friends, 31st: shown 30th with rank 31", true, 30, 6950, 0, 31, 29, 31, 6950},
        {"win, 34 friends, 31st: shown 30th with rank 31", true, 34, 6950, 0, 35, 29, 31, 6950},
        {"win, 34 friends, 32nd: no swap", true, 34, 6850, 0, 35, 31, 32, 6850},
        {"win, 34 friends, 5th", true, 34, 9550, 0, 35, 4, 5, 9550},
        {"fail, no stored best: not in the list", false, 29, 0, 0, 29, -1, -1, 0},
        {"fail, 29 friends and a best", false, 29, 0, 9550, 30, 4, 5, 9550},
        {"fail, 34 friends, 31st", false, 34, 0, 6950, 35, 29, 31, 6950},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Friends f = friendsScoring(c.friends, [](int i) { return 10000 - 100 * i; });
        std::vector<RankRow> friendRows = resultRank::friendRows(f.reply, f.list, kOwnRole);
        ASSERT_EQ(friendRows.size(), static_cast<std::size_t>(c.friends));
        const std::vector<RankRow> rows = c.win ? resultRank::winRows(friendRows, c.runScore, c.storedBest)
                                                : resultRank::failRows(friendRows, c.storedBest);
        EXPECT_EQ(rows.size(), c.rows);
        const auto [index, rank] = ownPlace(rows);
        EXPECT_EQ(index, c.ownIndex);
        EXPECT_EQ(rank, c.ownRank);
        if (index >= 0) {
            EXPECT_EQ(rows[static_cast<std::size_t>(index)].score, c.ownScore);
            EXPECT_EQ(rows[static_cast<std::size_t>(index)].img,
                      "CommonRes/Image/Common_pic_touxiang_02.png");
        }
        // Every other row keeps its place number.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (static_cast<int>(i) != index && !(index == 29 && i == 30)) {
                EXPECT_EQ(rows[i].rank, static_cast<std::int64_t>(i + 1)) << i;
            }
        }
        if (index == 29 && c.ownRank == 31) {
            EXPECT_EQ(rows[30].rank, 30) << "the friend moved down keeps its rank";
        }
    }
}

// Reply rows become rows only for friends, in reply order; the player's own entry (in the reply and at the
// head of the friend list) gives none, and a friend's icon below 1 is mended in the friend list.
TEST_F(ResultRankRulesTest, ReplyRowsAreTheFriendsOnly) {
    Friends f = friendsScoring(2, [](int i) { return 100 * i; });
    f.list[1].iconid = 0;
    f.reply.insert(f.reply.begin(), {kOwnRole, 5000, 1});
    f.reply.push_back({999, 4000, 4});  // not a friend
    const std::vector<RankRow> rows = resultRank::friendRows(f.reply, f.list, kOwnRole);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 101);
    EXPECT_EQ(rows[0].name, "friend 1");
    EXPECT_EQ(rows[0].img, "CommonRes/Image/Common_pic_touxiang_00.png");
    EXPECT_EQ(f.list[1].iconid, 1) << "kept in the friend list";
    EXPECT_EQ(rows[1].id, 102);
    EXPECT_EQ(rows[1].score, 200);
}

// The ranking list shows at most 30 rows and the player's place, "30+" beyond 30.
TEST_F(ResultRankRulesTest, TheListShowsThirtyRowsAndTheOwnPlace) {
    Friends f = friendsScoring(34, [](int i) { return 10000 - 100 * i; });
    const std::vector<RankRow> friendRows = resultRank::friendRows(f.reply, f.list, kOwnRole);
    struct Case {
        std::int64_t run;
        const char* place;
    };
    for (const Case& c : {Case{9550, "5"}, Case{6950, "30+"}, Case{6850, "30+"}}) {
        SCOPED_TRACE(c.run);
        auto list = gmiRankList::create(resultRank::winRows(friendRows, c.run, 0), {800, 300});
        EXPECT_EQ(list->ownPlace(), c.place);
    }
    EXPECT_EQ(gmiRankList::create({}, {800, 300})->ownPlace(), "-");
}

class JournalSystem final : public systemBase {
  public:
    void run(const Value&) override {}
    void stop() override {}
};

// The panels over a HUD with the game's network client: replies are delivered as received frames.
class ResultRankingRoadTest : public ResultRankRulesTest {
  protected:
    void SetUp() override {
        ResultRankRulesTest::SetUp();
        g_gi->system.clear();
        g_gi->system.emplace(std::string(g_name_system_game), std::make_unique<JournalSystem>());
        g_gi->system.emplace(std::string(g_name_system_stageSystem), std::make_unique<JournalSystem>());
        g_gi->_last_run_system = std::string(g_name_system_game);
        g_gi->regProtocol(loginProtocol());
        g_gi->timer = std::make_unique<timer>();
        g_gi->network =
            std::make_unique<network>(*g_gi->timer, NetworkServices{g_gi->eventCenter, &g_gi->protocol, {}});
        d.achieveInfos_t.value.resize(30);
        d.achieveUpdate_t.value.resize(30);
        Friends f = friendsScoring(3, [](int i) { return 1000 * i; });
        d.friendList_t.value = f.list;
        ShareDataManager::reset();
    }
    void TearDown() override {
        ShareDataManager::reset();
        IsShareEnabled = gameConfigDefaults::IsShareEnabled;
        g_gi->system.clear();
        g_gi->network.reset();
        g_gi->timer.reset();
        ResultRankRulesTest::TearDown();
    }

    void deliver(int cmd, const google::protobuf::Message& message) {
        g_gi->network->onData(Value::record(
            {{"data",
              Value::record({{"cmd", cmd}, {"retcode", 0}, {"data", message.SerializePartialAsString()}})}}));
    }
    void scoreReply(std::int64_t role, std::uint64_t version) {
        gserrproto::SetStageScoreRspEx reply;
        reply.set_roleid(std::to_string(role));
        reply.set_curversion(version);
        deliver(1020, reply);
    }
    void rankReply(const std::vector<std::pair<std::int64_t, std::uint32_t>>& rows) {
        gserrproto::GetFriendScoreRankRsp reply;
        std::uint32_t rank = 0;
        for (const auto& [role, score] : rows) {
            auto* r = reply.add_scoreranks();
            r->set_roleid(std::to_string(role));
            r->set_score(score);
            r->set_rank(++rank);
        }
        deliver(854, reply);
    }
    std::vector<std::string> sentKeys() {
        std::vector<std::string> keys;
        for (const auto& [key, fields] : requests) {
            if (key == "gsSetStageScoreVersion" || key == "gsGetStageScoreRank_New") {
                keys.push_back(key + " " + fields.toJson().dump());
            }
        }
        requests.clear();
        return keys;
    }
    gmiResoutFrame* result(GameMainUI& hud, bool win, std::int64_t score) {
        NodePtr<gmiResoutFrame> frame = gmiResoutFrame::create(win, hud.node(), hud._cpLevel, 2, score);
        hud.node()->addChild(frame, GameMainUI::kResultZOrder);
        frames(1);
        return frame.get();
    }
    static std::vector<std::int64_t> ids(const std::vector<RankRow>& rows) {
        std::vector<std::int64_t> out;
        for (const RankRow& r : rows) {
            out.push_back(r.id);
        }
        return out;
    }
};

// Online, the end of the pop-in shows the own row and reports the score; the reply for the player's role
// keeps its version and asks for the ranking, whose reply merges the friends in. Second replies, replies
// to no request of this showing and replies after the panel left change nothing.
TEST_F(ResultRankingRoadTest, AWinReportsItsScoreAndShowsTheFriendsRanking) {
    g_connetNetStatus = true;
    d.curMaxStage_t.value = 9;
    NodePtr<GameMainUI> hud = openHud(3);
    scoreReply(kOwnRole, 5);
    EXPECT_EQ(d.gVersion.value, 0) << "no report yet: a stray reply counts for nothing";
    gmiResoutFrame* frame = result(*hud, true, 2500);
    WinUI* panel = WinUI::shared();
    seconds(1.7);
    ASSERT_TRUE(panel->isfinished);
    EXPECT_EQ(
        sentKeys(),
        (std::vector<std::string>{R"(gsSetStageScoreVersion {"roleid":"10001","score":2500,"stageid":3})"}));
    EXPECT_EQ(ids(panel->rankList()), (std::vector<std::int64_t>{kOwnRole}));
    rankReply({{103, 3000}});
    EXPECT_EQ(panel->rankList().size(), 1u) << "no query yet";

    scoreReply(kOwnRole, 7);
    EXPECT_EQ(d.gVersion.value, 7);
    EXPECT_EQ(g_gi->_ud->store()->getInteger("gVersion", -1), 7);
    EXPECT_EQ(sentKeys(), (std::vector<std::string>{R"(gsGetStageScoreRank_New {"stageid":3})"}));
    scoreReply(kOwnRole, 8);
    EXPECT_EQ(d.gVersion.value, 7) << "one reply per report";
    EXPECT_TRUE(sentKeys().empty());

    rankReply({{kOwnRole, 2500}, {103, 3000}, {101, 1000}, {555, 9000}});
    EXPECT_EQ(ids(panel->rankList()), (std::vector<std::int64_t>{103, kOwnRole, 101}));
    EXPECT_EQ(panel->rankList()[1].rank, 2);
    auto* list = dynamic_cast<gmiRankList*>(
        panel->seekWidgetByName("02SL_PaiHangChengpanel")->getChildByName(gmiRankList::kName));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ownPlace(), "2");
    rankReply({{102, 9000}});
    EXPECT_EQ(panel->rankList().size(), 3u) << "one reply per query";

    frame->stop();
    frames(1);
    EXPECT_TRUE(panel->seekWidgetByName("02SL_PaiHangChengpanel")->getChildren().empty());
    scoreReply(kOwnRole, 9);
    EXPECT_EQ(d.gVersion.value, 7) << "the panel has left";
    hud->removeFromParent();
}

// The player's row carries the better of the run's score and the cleared stage's stored best, also when
// the win moved the map's selection on to the next stage.
TEST_F(ResultRankingRoadTest, TheOwnRowCarriesTheClearedStagesBest) {
    g_connetNetStatus = true;
    d.curMaxStage_t.value = 3;
    StageScoreEntry best;
    best.stageid = 3;
    best.score = 5000;
    d.stageScoresInfo_t.value.put(best);
    NodePtr<GameMainUI> hud = openHud(3);
    gmiResoutFrame* frame = result(*hud, true, 2500);
    WinUI* panel = WinUI::shared();
    seconds(1.7);
    EXPECT_EQ(d.curSelStage_t.value, 4) << "the map will open on the next stage";
    scoreReply(kOwnRole, 3);
    rankReply({{103, 3000}});
    ASSERT_EQ(ids(panel->rankList()), (std::vector<std::int64_t>{kOwnRole, 103}));
    EXPECT_EQ(panel->rankList()[0].score, 5000);
    frame->stop();
    frames(1);
    hud->removeFromParent();
}

// A score reply for another role keeps the version and asks nothing; a refused one asks nothing either.
TEST_F(ResultRankingRoadTest, OnlyTheOwnRolesAcceptedReportAsksForTheRanking) {
    g_connetNetStatus = true;
    d.curMaxStage_t.value = 9;
    NodePtr<GameMainUI> hud = openHud(3);
    gmiResoutFrame* frame = result(*hud, true, 2500);
    WinUI* panel = WinUI::shared();
    seconds(1.7);
    sentKeys();
    scoreReply(4242, 6);
    EXPECT_EQ(d.gVersion.value, 6);
    EXPECT_TRUE(sentKeys().empty());
    frame->stop();
    frames(1);

    hud = openHud(3);
    frame = result(*hud, true, 2500);
    panel = WinUI::shared();
    seconds(1.7);
    sentKeys();
    panel->SetStageScore_R_CallBack(Value::record({{"data", Value::record({{"retcode", 10001}})}}));
    scoreReply(kOwnRole, 9);
    EXPECT_EQ(d.gVersion.value, 6) << "the refusal ended the report";
    EXPECT_TRUE(sentKeys().empty());
    EXPECT_EQ(panel->rankList().size(), 1u);
    frame->stop();
    frames(1);
    hud->removeFromParent();
}

// Offline nothing is sent: the panel shows the own row alone and the stage's best waits in the change list.
TEST_F(ResultRankingRoadTest, AnOfflineWinShowsItsOwnRowAndSendsNothing) {
    g_connetNetStatus = false;
    d.curMaxStage_t.value = 9;
    NodePtr<GameMainUI> hud = openHud(3);
    hud->m_Scroe = 2500;
    hud->resultCallBack(true);
    frames(1);
    WinUI* panel = WinUI::shared();
    seconds(1.7);
    EXPECT_TRUE(sentKeys().empty());
    ASSERT_EQ(panel->rankList().size(), 1u);
    EXPECT_EQ(panel->rankList()[0].score, 2500);
    ASSERT_FALSE(d.stageScoresInfo_t_Change.value.empty());
    EXPECT_EQ(d.stageScoresInfo_t_Change.value.back().stageid, 3);
    EXPECT_EQ(d.stageScoresInfo_t_Change.value.back().score, 2500);
    hud->removeFromParent();
    frames(1);
}

// The fail panel asks for the ranking while online and shows an empty list until the reply, whose rows
// carry the player's stored best; offline it asks nothing.
TEST_F(ResultRankingRoadTest, AFailAsksForTheRankingWhileOnline) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        g_connetNetStatus = online;
        d.curSelStage_t.value = 3;
        d.curMaxStage_t.value = 9;
        StageScoreEntry best;
        best.stageid = 3;
        best.score = 1500;
        d.stageScoresInfo_t.value.put(best);
        NodePtr<GameMainUI> hud = openHud(3);
        gmiResoutFrame* frame = result(*hud, false, 0);
        FailUI* panel = FailUI::shared();
        EXPECT_TRUE(panel->rankList().empty());
        EXPECT_NE(panel->seekWidgetByName("02SB_PaiHangChengpanel")->getChildByName(gmiRankList::kName),
                  nullptr);
        EXPECT_EQ(sentKeys(), online ? std::vector<std::string>{R"(gsGetStageScoreRank_New {"stageid":3})"}
                                     : std::vector<std::string>{});
        rankReply({{101, 1000}, {103, 3000}});
        EXPECT_EQ(ids(panel->rankList()),
                  online ? (std::vector<std::int64_t>{103, kOwnRole, 101}) : std::vector<std::int64_t>{});
        frame->stop();
        frames(1);
        hud->removeFromParent();
    }
}

std::vector<RankRow> rowsOf(std::initializer_list<std::int64_t> ids) {
    std::vector<RankRow> rows;
    for (std::int64_t id : ids) {
        rows.push_back({id, static_cast<std::int64_t>(rows.size() + 1), "p", 0, ""});
    }
    return rows;
}

std::string languageText(int id) {
    const auto row = g_mdata_c_languagetext->getById(id);
    return row ? std::string(row->getText()) : std::string();
}

// The win offers a share card from the ranking before the stage (the start panel's), the ranking the win
// panel shows after it (none offline) and the shots left when the win volley began: first place reached
// among more than one friend row, else a win with the last shot; online the panel hides under the card
// and comes back when it closes, offline it stays.
TEST_F(ResultRankingRoadTest, AWinOffersTheShareCardForFirstPlaceOrTheLastShot) {
    constexpr int kNone = 0;
    struct Case {
        const char* name;
        bool online;
        std::optional<std::vector<RankRow>> before;
        std::vector<std::pair<std::int64_t, std::uint32_t>>
            reply;  // the friends' scores; the run scores 2500
        int shotsLeft;
        int reason;  // the card's reason, kNone for no card
    };
    const std::vector<Case> cases = {
        {"climbed from second to first", true, rowsOf({101, kOwnRole}), {{101, 1000}}, 3, 1},
        {"first from no place before", true, rowsOf({101}), {{101, 1000}}, 3, 1},
        {"already first, shots left", true, rowsOf({kOwnRole, 101}), {{101, 1000}}, 3, kNone},
        {"already first, last shot", true, rowsOf({kOwnRole, 101}), {{101, 1000}}, 0, 3},
        {"alone after the stage", true, rowsOf({101, kOwnRole}), {}, 2, kNone},
        {"climbed to second only", true, rowsOf({101, 102, kOwnRole}), {{103, 3000}, {101, 1000}}, 1, kNone},
        {"no list before the stage", true, std::nullopt, {{101, 1000}}, 2, kNone},
        {"no list before, last shot", true, std::nullopt, {{101, 1000}}, 0, 3},
        {"offline, last shot", false, rowsOf({101, kOwnRole}), {}, 0, 3},
        {"offline, shots left", false, rowsOf({101, kOwnRole}), {}, 3, kNone},
        {"no battle to count the shots", false, std::nullopt, {}, WinUI::kNoShotsCount, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_connetNetStatus = c.online;
        d.curMaxStage_t.value = 9;
        ShareDataManager::setBeforeStageRank(c.before);
        NodePtr<GameMainUI> hud = openHud(3);
        gmiResoutFrame* frame = result(*hud, true, 2500);
        WinUI* panel = WinUI::shared();
        panel->winLeftBullet = c.shotsLeft;
        seconds(1.7);
        ASSERT_TRUE(panel->isfinished);
        if (c.online) {
            scoreReply(kOwnRole, 3);
            rankReply(c.reply);
        }
        auto* card = dynamic_cast<ShareUI*>(ShareDataManager::card());
        if (c.reason == kNone) {
            EXPECT_EQ(card, nullptr);
            EXPECT_TRUE(panel->node()->isVisible());
        } else {
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->node()->getParent(), hud->node());
            EXPECT_EQ(card->data().title, languageText(800 + c.reason));
            EXPECT_EQ(card->data().message, languageText(900 + c.reason));
            EXPECT_EQ(panel->node()->isVisible(), !c.online);
            card->onClose();
            frames(1);
            EXPECT_EQ(ShareDataManager::card(), nullptr);
            EXPECT_TRUE(panel->node()->isVisible()) << "the panel comes back when the card closes";
        }
        frame->stop();
        frames(1);
        hud->removeFromParent();
        ShareDataManager::reset();
    }
}

// A showing offers one card: a repeated ranking reply, or the link dropping between the score report and
// its reply, opens no second card; the next win's showing offers again.
TEST_F(ResultRankingRoadTest, AShowingOffersTheShareCardOnce) {
    g_connetNetStatus = true;
    d.curMaxStage_t.value = 9;
    ShareDataManager::setBeforeStageRank(rowsOf({101, kOwnRole}));
    NodePtr<GameMainUI> hud = openHud(3);
    gmiResoutFrame* frame = result(*hud, true, 2500);
    WinUI* panel = WinUI::shared();
    panel->winLeftBullet = 0;
    seconds(1.7);
    scoreReply(kOwnRole, 3);
    rankReply({{101, 1000}});
    auto* card = dynamic_cast<ShareUI*>(ShareDataManager::card());
    ASSERT_NE(card, nullptr);
    card->onClose();
    frames(1);
    rankReply({{101, 1000}});
    panel->GetStageScoreRank_New_Win_R_CallBack(Value::record({{"data", Value::record({{"retcode", 0}})}}));
    EXPECT_EQ(ShareDataManager::card(), nullptr);
    EXPECT_TRUE(panel->node()->isVisible());
    frame->stop();
    frames(1);

    // The link drops after the report: the reply finds it down and offers the offline way, once.
    hud = openHud(3);
    frame = result(*hud, true, 2500);
    panel = WinUI::shared();
    panel->winLeftBullet = 0;
    seconds(1.7);
    g_connetNetStatus = false;
    scoreReply(kOwnRole, 4);
    card = dynamic_cast<ShareUI*>(ShareDataManager::card());
    ASSERT_NE(card, nullptr) << "a new showing offers again";
    EXPECT_EQ(card->data().title, languageText(803));
    EXPECT_TRUE(panel->node()->isVisible());
    card->onClose();
    frames(1);
    scoreReply(kOwnRole, 5);
    EXPECT_EQ(ShareDataManager::card(), nullptr);
    frame->stop();
    frames(1);
    hud->removeFromParent();
}

}  // namespace

// The result screens against the development servers: a win's score report and the friends' ranking of
// the stage from the server's rows; a win made offline, whose score waits in the save and reaches the
// server once at the next login; and the continue offer's purchase, paid once after the reconnection it
// needs. The server's own log of what it received is the record.
#include <gtest/gtest.h>

#include <sstream>

#include "config/constName.h"
#include "framwork/mvc/systemBase.h"
#include "tests/integration/login/LoginRoadFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/gameui/FailBuyUI.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/gmiWin.h"
#include "world/system/game/logic/GameData.h"

namespace {

constexpr LoginChannelTable kChannel{};
constexpr int kStage = 1;
constexpr int kScore = 1234;

// The lines of the server's log that record a received message of `key` containing every one of `parts`.
int received(const std::string& serverLog, std::string_view key,
             std::initializer_list<std::string_view> parts) {
    // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary string.
    std::string word = " ";
    word += key;
    word += ' ';
    int n = 0;
    std::istringstream in(serverLog);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("recv ") == std::string::npos || line.find(word) == std::string::npos) {
            continue;
        }
        bool all = true;
        for (std::string_view part : parts) {
            all = all && line.find(part) != std::string::npos;
        }
        n += all ? 1 : 0;
    }
    return n;
}

GameMainUI* findHud(platform::Node* node) {
    if (node == nullptr) {
        return nullptr;
    }
    if (auto* hud = dynamic_cast<GameMainUI*>(node)) {
        return hud;
    }
    for (const auto& child : node->getChildren()) {
        if (GameMainUI* hud = findHud(child.get())) {
            return hud;
        }
    }
    return nullptr;
}

class ResultRoadTest : public ::testing::Test {
  protected:
    TempFolder saveDir;
    std::filesystem::path serverLog = saveDir.path() / "devserver.log";
    DevServerProcess server{{"--friends", "3"}, serverLog.string()};

    void SetUp() override { ASSERT_TRUE(server.started()); }

    std::unique_ptr<LoginGame> loggedIn(bool online) {
        auto game = std::make_unique<LoginGame>(saveDir.path(), online ? server.loginPort() : 1,
                                                online ? server.gamePort() : 1, "device-result");
        game->road().loginHandler(kChannel.LOGINC_START);
        EXPECT_TRUE(game->pump([&] { return game->onStageMap(); })) << "the stage map did not open";
        return game;
    }

    // The battle of the stage opened as the start panel opens it, and its HUD.
    static GameMainUI* openBattle(LoginGame& game, int stage) {
        GAME_DATA_INFO.curSelStage_t.value = stage;
        if (systemBase* running = game.g().getSystem(game.g()._last_run_system)) {
            running->stop();
        }
        game.g().runSystem(g_name_system_game, GameSystem::startArgs(stage));
        game.run(30);
        return findHud(platform::Director::instance().getRunningScene());
    }

    // The battle won with kScore and one star: the HUD hands the result to the win panel, whose pop-in
    // ends two seconds later.
    static void win(LoginGame& game) {
        GameMainUI* hud = openBattle(game, kStage);
        ASSERT_NE(hud, nullptr);
        hud->m_Scroe = kScore;
        hud->starLevel = 1;
        hud->resultCallBack(true);
        game.run(150);
    }

    std::string serverText() const { return readWhole(serverLog); }
};

TEST_F(ResultRoadTest, AWinReportsItsScoreAndRanksTheFriendsFromTheServersRows) {
    auto game = loggedIn(true);
    ASSERT_TRUE(g_connetNetStatus);
    win(*game);
    ASSERT_TRUE(game->pump([&] { return game->logged("win panel: stage 1 ranking of") > 0; }, 600));
    EXPECT_EQ(received(serverText(), "gsSetStageScoreVersion", {"stageid: 1", "score: 1234"}), 1);
    EXPECT_EQ(received(serverText(), "gsGetStageScoreRank_New", {"stageid: 1"}), 1);
    // The seeded friends score 1810, 1410 and 1010 on stage 1; the player's row stands third.
    const std::vector<RankRow>& rows = WinUI::shared()->rankList();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "Friend 1");
    EXPECT_EQ(rows[0].score, 1810);
    EXPECT_EQ(rows[2].id, GAME_DATA_INFO.roleid_t.value);
    EXPECT_EQ(rows[2].score, kScore);
    EXPECT_EQ(rows[2].rank, 3);
    EXPECT_EQ(rows[3].name, "Friend 3");
    EXPECT_GT(GAME_DATA_INFO.gVersion.value, 0);
}

TEST_F(ResultRoadTest, AnOfflineWinsScoreReachesTheServerOnceAtTheNextLogin) {
    loggedIn(true).reset();  // the role exists, as for a player who once logged in
    {
        auto offline = loggedIn(false);
        ASSERT_FALSE(g_connetNetStatus);
        win(*offline);
        EXPECT_EQ(offline->logged("win panel: stage 1 score 1234 kept for the next login"), 1);
        ASSERT_EQ(WinUI::shared()->rankList().size(), 1u) << "the own row alone";
    }
    EXPECT_EQ(received(serverText(), "gsSetStageScoreVersion", {}), 0);
    EXPECT_EQ(received(serverText(), "gsErrNTFStageScore", {"stageid: 1", "score: 1234"}), 0);

    auto game = loggedIn(true);
    game->pump([&] { return received(serverText(), "gsErrNTFStageScore", {"score: 1234"}) > 0; }, 600);
    game->run(60);
    EXPECT_EQ(received(serverText(), "gsErrNTFStageScore", {"stageid: 1", "score: 1234"}), 1);
    EXPECT_TRUE(GAME_DATA_INFO.stageScoresInfo_t_Change.value.empty()) << "the server took the change";

    // A reconnect in the same run sends it no more.
    game->g().network->stop();
    int calls = 0;
    game->road().reConServer(kChannel.LOGINC_GAMING, [&] { ++calls; });
    ASSERT_TRUE(game->pump([&] { return calls > 0; }));
    game->run(60);
    EXPECT_EQ(received(serverText(), "gsErrNTFStageScore", {"score: 1234"}), 1);
}

TEST_F(ResultRoadTest, TheContinueOfferPaysOnceAfterTheReconnectionItNeeds) {
    auto game = loggedIn(true);
    game->g().sendRequest("gsGmInstruction", platform::Value::record({{"cmd", "money 500"}}));
    ASSERT_TRUE(game->pump([] { return GAME_DATA_INFO.money_t.value == 500; }, 600));
    GameMainUI* hud = openBattle(*game, 16);
    ASSERT_NE(hud, nullptr);
    NodePtr<FailBuyUI> offer = FailBuyUI::create(hud->node(), 16);
    hud->node()->addChild(offer, GameMainUI::kResultZOrder);
    game->run(30);
    ASSERT_TRUE(offer->armed());
    const std::int64_t price = offer->offerPrice();

    // The link is down when Buy is tapped: the offer reconnects first; taps meanwhile ask nothing more.
    game->g().network->stop();
    ASSERT_FALSE(g_connetNetStatus);
    offer->buy();
    offer->buy();
    ASSERT_TRUE(game->pump([&] { return offer->node()->getParent() == nullptr; }, 900)) << "no purchase";
    offer->buy();
    ASSERT_TRUE(game->pump([&] { return GAME_DATA_INFO.money_t.value == 500 - price; }, 600));
    game->run(60);
    EXPECT_EQ(received(serverText(), "gsBuyItem", {}), 1);
    EXPECT_EQ(received(serverText(), "gsDeleteItem", {"id: 100", "num: 5"}), 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 500 - price) << "paid once";
    EXPECT_EQ(game->logged("continue offer: stage 16 goes on with 5 more shots"), 1);
}

// A reconnection that never completes ends with the waiting overlay's time-out: nothing was asked, and
// Buy may try again, whose reconnection buys once; the first one's late completion buys nothing more.
TEST_F(ResultRoadTest, AContinueWhoseReconnectionStallsMayBeBoughtAgainOnce) {
    auto game = loggedIn(true);
    game->g().sendRequest("gsGmInstruction", platform::Value::record({{"cmd", "money 500"}}));
    ASSERT_TRUE(game->pump([] { return GAME_DATA_INFO.money_t.value == 500; }, 600));
    GameMainUI* hud = openBattle(*game, 16);
    ASSERT_NE(hud, nullptr);
    NodePtr<FailBuyUI> offer = FailBuyUI::create(hud->node(), 16);
    hud->node()->addChild(offer, GameMainUI::kResultZOrder);
    game->run(30);
    const std::int64_t price = offer->offerPrice();

    ASSERT_TRUE(server.control("withhold gsSignIn_R"));
    game->g().network->stop();
    const int syncs = game->logged("login: sync gate complete");
    offer->buy();
    game->run(60 * (g_LoadingOutTime + 1));
    EXPECT_EQ(game->logged("login: sync gate complete"), syncs) << "the reconnection stalled";
    EXPECT_EQ(received(serverText(), "gsBuyItem", {}), 0);
    ASSERT_NE(offer->node()->getParent(), nullptr) << "the offer stays open";

    ASSERT_TRUE(server.control("clear"));
    game->g().network->stop();
    offer->buy();
    ASSERT_TRUE(game->pump([&] { return GAME_DATA_INFO.money_t.value == 500 - price; }, 900))
        << "no purchase";
    game->run(120);
    EXPECT_EQ(received(serverText(), "gsBuyItem", {}), 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 500 - price);
}

}  // namespace

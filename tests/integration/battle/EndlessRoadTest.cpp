// The endless screens against the development servers: the revive offer paid once after the reconnection
// it needs, whatever the taps; the result panel's report of the run and the week's friends' ranking from
// the server's rows; and a run ended offline, whose records wait in the save and reach the server at the
// next login. The server's own log of what it received is the record.
#include <gtest/gtest.h>

#include <sstream>

#include "config/constName.h"
#include "tests/integration/login/LoginRoadFixture.h"
#include "world/system/game/gameui/endlessModeUI.h"
#include "world/system/game/gameui/gmiEndlessFaildUI.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/gameui/gmuiEndlessFailBuyUI.h"
#include "world/system/game/logic/GameData.h"

namespace {

constexpr LoginChannelTable kChannel{};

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

template <class T>
T* childOf(platform::Node* node) {
    for (const auto& c : node->getChildren()) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

class EndlessRoadTest : public ::testing::Test {
  protected:
    TempFolder saveDir;
    std::filesystem::path serverLog = saveDir.path() / "devserver.log";
    DevServerProcess server{{"--friends", "3"}, serverLog.string()};

    void SetUp() override { ASSERT_TRUE(server.started()); }

    std::unique_ptr<LoginGame> loggedIn(bool online) {
        auto game = std::make_unique<LoginGame>(saveDir.path(), online ? server.loginPort() : 1,
                                                online ? server.gamePort() : 1, "device-endless");
        game->road().loginHandler(kChannel.LOGINC_START);
        EXPECT_TRUE(game->pump([&] { return game->onStageMap(); })) << "the stage map did not open";
        return game;
    }
    // An endless HUD over the running scene, as the endless battle builds it, in endless stage `stage`
    // with `score`.
    endlessModeUI* openHud(LoginGame& game, int stage, std::int64_t score) {
        game.run(30);  // the map's scene has settled
        GAME_DATA_INFO.curTicket_t.value = 3;
        game.g().gameData->reset();
        hud_ = endlessModeUI::create();
        platform::Director::instance().getRunningScene()->addChild(hud_);
        endlessModeUI* hud = hud_.get();
        game.run(2);
        game.g().eventCenter->dispatchEvent(
            platform::Value::record({{"name", g_name_event_ui_show_stage}, {"value", stage}}));
        game.g().gameData->setScore(score);
        return hud;
    }
    std::string serverText() const { return readWhole(serverLog); }

    NodePtr<endlessModeUI> hud_;
};

TEST_F(EndlessRoadTest, TheReviveIsPaidOnceAfterTheReconnectionItNeeds) {
    auto game = loggedIn(true);
    game->g().sendRequest("gsGmInstruction", platform::Value::record({{"cmd", "money 500"}}));
    ASSERT_TRUE(game->pump([] { return GAME_DATA_INFO.money_t.value == 500; }, 600));
    endlessModeUI* hud = openHud(*game, 3, 1500);
    game->g().gameData->setFailCount(2);
    hud->resultCallBack(false);
    game->run(30);
    gmuiEndlessFailBuyUI* offer = childOf<gmuiEndlessFailBuyUI>(hud->node());
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->armed());
    EXPECT_EQ(offer->offerRow(), 502);
    const std::int64_t price = offer->offerPrice();

    // The link is down when Buy is tapped: the offer reconnects first; taps meanwhile ask nothing more.
    game->g().network->stop();
    ASSERT_FALSE(g_connetNetStatus);
    offer->buy();
    offer->buy();
    ASSERT_TRUE(game->pump([&] { return childOf<gmuiEndlessFailBuyUI>(hud->node()) == nullptr; }, 900))
        << "no revive";
    ASSERT_TRUE(game->pump([&] { return GAME_DATA_INFO.money_t.value == 500 - price; }, 600));
    game->run(60);
    EXPECT_EQ(received(serverText(), "gsErrBuyRevive", {"id: 502"}), 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, 500 - price) << "paid once";
    EXPECT_EQ(game->logged("revive offer: row 502 bought, the run goes on"), 1);
    EXPECT_EQ(childOf<gmiResoutFrame>(hud->node()), nullptr) << "no result: the run goes on";
}

TEST_F(EndlessRoadTest, TheResultReportsTheRunAndRanksTheWeeksFriends) {
    auto game = loggedIn(true);
    ASSERT_TRUE(g_connetNetStatus);
    endlessModeUI* hud = openHud(*game, 6, 3500);
    game->g().gameData->setFailCount(6);
    hud->resultCallBack(false);
    game->run(5);
    gmiResoutFrame* frame = childOf<gmiResoutFrame>(hud->node());
    ASSERT_NE(frame, nullptr);
    auto* panel = dynamic_cast<gmiEndlessFaildUI*>(frame->hosted());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(game->pump([&] { return panel->rankList().size() == 4; }, 600)) << "no ranking";
    EXPECT_EQ(received(serverText(), "gsErrElmScore", {"score: 3500", "stageid: 5"}), 1);
    EXPECT_EQ(received(serverText(), "gsErrGetEMFriendRank", {}), 1);
    // The seeded friends' week bests are 4000, 3000 and 2000; the player's week best is the run's.
    const std::vector<RankRow>& rows = panel->rankList();
    EXPECT_EQ(rows[0].name, "Friend 1");
    EXPECT_EQ(rows[0].score, 4000);
    EXPECT_EQ(rows[1].id, GAME_DATA_INFO.roleid_t.value);
    EXPECT_EQ(rows[1].score, 3500);
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(rows[3].name, "Friend 3");
    EXPECT_EQ(GAME_DATA_INFO.endlessMaxScroe_t.value, 3500);
    EXPECT_EQ(GAME_DATA_INFO.endlessMaxLevel_t.value, 5);
    // The first run of the role earns the first award, asked for once.
    game->run(60);
    EXPECT_EQ(received(serverText(), "gsErrGetFirstAward", {}), 1);
}

TEST_F(EndlessRoadTest, AnOfflineRunReachesTheServerOnceAtTheNextLogin) {
    loggedIn(true).reset();  // the role exists, as for a player who once logged in
    {
        auto offline = loggedIn(false);
        ASSERT_FALSE(g_connetNetStatus);
        endlessModeUI* hud = openHud(*offline, 4, 2600);
        offline->g().gameData->setFailCount(6);
        hud->resultCallBack(false);
        offline->run(30);
        EXPECT_EQ(GAME_DATA_INFO.endlessDayMaxScore.value, 2600);
        EXPECT_EQ(GAME_DATA_INFO.endlessDayMaxLevel.value, 3);
    }
    EXPECT_EQ(received(serverText(), "gsErrElmScore", {"score: 2600"}), 0);
    auto game = loggedIn(true);
    game->pump([&] { return received(serverText(), "gsErrElmScore", {"score: 2600"}) > 0; }, 600);
    game->run(60);
    EXPECT_EQ(received(serverText(), "gsErrElmScore", {"score: 2600", "stageid: 3"}), 1);
    EXPECT_EQ(GAME_DATA_INFO.endlessDayMaxScore.value, 0) << "the server holds today's bests now";
}

}  // namespace

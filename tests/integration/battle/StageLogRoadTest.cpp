// Where a finished battle's stage log goes: over the live link to the game server once, or into the
// offline store when there is no server, and from there to the server once at the next login, never again
// at a later reconnect. The server's own log of what it received is the record.
#include <gtest/gtest.h>

#include "config/constName.h"
#include "framwork/mvc/systemBase.h"
#include "platform/input/InputDispatcher.h"
#include "tests/integration/login/LoginRoadFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/logic/GameData.h"

namespace {

constexpr LoginChannelTable kChannel{};
constexpr int kStage = 1;
// Stage 1 lasts 8 shots; every shot off the right wall the same way, so the moves run out.
constexpr platform::Vec2 kAimFrom{540, 800};
constexpr platform::Vec2 kAimTo{900, 900};
constexpr int kShotLimit = 20;

// How many stage logs of the stage the server's log says it received.
int stageLogsReceived(const std::string& serverLog) {
    int n = 0;
    std::istringstream in(serverLog);
    std::string line;
    while (std::getline(in, line)) {
        n += line.find("recv ") != std::string::npos &&
                     line.find(" logsvrStageLogInfo ") != std::string::npos &&
                     line.find("stageid: " + std::to_string(kStage)) != std::string::npos
                 ? 1
                 : 0;
    }
    return n;
}

class StageLogRoadTest : public ::testing::Test {
  protected:
    TempFolder saveDir;
    std::filesystem::path serverLog = saveDir.path() / "devserver.log";
    DevServerProcess server{{}, serverLog.string()};

    void SetUp() override { ASSERT_TRUE(server.started()); }

    // A login on the start channel, to the stage map: with the test's server, or offline with none to reach.
    std::unique_ptr<LoginGame> loggedIn(bool online) {
        auto game = std::make_unique<LoginGame>(saveDir.path(), online ? server.loginPort() : 1,
                                                online ? server.gamePort() : 1, "device-battle");
        game->road().loginHandler(kChannel.LOGINC_START);
        EXPECT_TRUE(game->pump([&] { return game->onStageMap(); })) << "the stage map did not open";
        return game;
    }

    // Opens the battle system on the stage, as the start panel does, and fires until the battle has
    // reported its outcome and stage log; true when it did.
    static bool playToTheEnd(LoginGame& game) {
        GAME_DATA_INFO.curSelStage_t.value = kStage;
        if (systemBase* running = game.g().getSystem(game.g()._last_run_system)) {
            running->stop();
        }
        game.g().runSystem(g_name_system_game, GameSystem::startArgs(kStage));
        platform::InputDispatcher& input = platform::Director::instance().input();
        // The start banner, then the teaching panel, which the back key closes as its Start does; then the
        // launcher brings out its bullets.
        game.run(240);
        input.queueKeyPressed(platform::KeyCode::Back);
        input.queueKeyReleased(platform::KeyCode::Back);
        game.run(90);
        for (int shot = 1; shot <= kShotLimit && game.logged("battle: stage log") == 0; ++shot) {
            input.queueTouchBegan(0, kAimFrom);
            game.run(1);
            input.queueTouchMoved(0, kAimTo);
            game.run(1);
            input.queueTouchEnded(0, kAimTo);
            game.pump([&] { return game.logged("battle: shot " + std::to_string(shot) + " landed") > 0; },
                      600);
            game.run(30);
        }
        game.pump([&] { return game.logged("battle: stage log") > 0; }, 600);
        return game.logged("battle: stage log") == 1;
    }

    std::string serverText() const { return readWhole(serverLog); }
    // Steps frames until the server has logged `count` stage logs, then a second more; the count then.
    int receivedAfter(LoginGame& game, int count) {
        game.pump([&] { return stageLogsReceived(serverText()) >= count; }, 600);
        game.run(60);
        return stageLogsReceived(serverText());
    }
};

TEST_F(StageLogRoadTest, AFinishedBattleSendsItsLogToTheServerOnce) {
    auto game = loggedIn(true);
    ASSERT_TRUE(g_connetNetStatus);
    ASSERT_TRUE(playToTheEnd(*game));
    EXPECT_EQ(game->logged("battle: stage 1 lost after"), 1);
    EXPECT_EQ(game->logged("kept offline"), 0);
    EXPECT_EQ(receivedAfter(*game, 1), 1);
    EXPECT_TRUE(game->save().storedStageLogs().empty()) << "a log sent is not kept";
    // Leaving the battle sends nothing more.
    game->g().getSystem(g_name_system_game)->stop();
    game->run(120);
    EXPECT_EQ(stageLogsReceived(serverText()), 1);
}

TEST_F(StageLogRoadTest, ALogKeptOfflineIsSentAtTheNextLoginOnceAndNotAgain) {
    loggedIn(true).reset();  // the role exists, as for a player who once logged in
    {
        auto offline = loggedIn(false);
        ASSERT_FALSE(g_connetNetStatus);
        ASSERT_TRUE(playToTheEnd(*offline));
        EXPECT_EQ(offline->logged("kept offline"), 1);
        const std::vector<StageLog> kept = offline->save().storedStageLogs();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].stageid, kStage);
        EXPECT_EQ(kept[0].succ, 0);
        EXPECT_EQ(kept[0].roleid, std::to_string(GAME_DATA_INFO.roleid_t.value));
    }
    EXPECT_EQ(stageLogsReceived(serverText()), 0);

    auto game = loggedIn(true);
    EXPECT_EQ(game->logged("login: 1 stage log(s) uploaded"), 1);
    EXPECT_EQ(receivedAfter(*game, 1), 1);
    EXPECT_TRUE(game->save().storedStageLogs().empty()) << "a log the server took leaves the store";

    // A reconnect in the same run uploads nothing again.
    game->g().network->stop();
    int calls = 0;
    game->road().reConServer(kChannel.LOGINC_GAMING, [&] { ++calls; });
    ASSERT_TRUE(game->pump([&] { return calls > 0; }));
    EXPECT_EQ(receivedAfter(*game, 2), 1);
}

}  // namespace

// The login road of the game against the development servers: a new player's first login through every
// step to the stage map, reconnects with the token and after a refused one, no server at all, a server
// lost during the sync, pushes delayed or never sent, the keep-alive pings, and offline progress uploaded
// once in its order.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/integration/login/LoginRoadFixture.h"

namespace {

// Plays the login of a real game object against a server process and judges it from three sides:
// the global game data, the save on disk and the log the server writes. A test sets the server's
// behaviour with a control line, starts the login or reconnect, then either pumps until a
// condition holds or runs a fixed stretch when it must show that something did not happen. The
// control line has to come before the step it is to affect. Games in one test share a save folder,
// so a later game continues from what an earlier one stored.
constexpr LoginDemoTypeTable kType{};
constexpr LoginChannelTable kChannel{};

// Where each received request stands in the server's log, in the order it arrived.
std::vector<std::string> receivedKeys(const std::string& log) {
    std::vector<std::string> keys;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const auto at = line.find("recv ");
        if (at == std::string::npos) {
            continue;
        }
        // Skips the five characters of "recv ", then reads two words and keeps the second. From
        // "recv 7 gsLogin ..." it takes 7 as the command and gsLogin as the key. A line with fewer
        // than two words after the mark still adds an entry, with an empty key, so positions in
        // the list match the received lines.
        std::istringstream words(line.substr(at + 5));
        std::string cmd;
        std::string key;
        words >> cmd >> key;
        keys.push_back(key);
    }
    return keys;
}

int countOf(const std::vector<std::string>& keys, const std::string& key) {
    return static_cast<int>(std::count(keys.begin(), keys.end(), key));
}

// The server log lines of `key` received, in order.
std::vector<std::string> receivedLines(const std::string& log, const std::string& key) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        // The key must have a space on both sides, so a longer key that merely starts or ends with
        // it does not match. A key that closes its line, with no space after it, is not found
        // either.
        if (line.find(" " + key + " ") != std::string::npos && line.find("recv ") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

class LoginRoadTest : public ::testing::Test {
  protected:
    // Order matters here: the log path is built from the folder, and the server is started with
    // that path. Destruction runs the other way, so the server goes before the folder it writes
    // to. GoogleTest builds a new fixture for each test, which gives each one its own save and
    // server.
    TempFolder saveDir;
    std::filesystem::path serverLog = saveDir.path() / "devserver.log";
    std::unique_ptr<DevServerProcess> server =
        std::make_unique<DevServerProcess>(std::vector<std::string>{}, serverLog.string());

    // A fatal failure in SetUp keeps the test body from running, so no test talks to a server that
    // did not start.
    void SetUp() override { ASSERT_TRUE(server->started()); }

    std::unique_ptr<LoginGame> startGame(const std::string& device = "device-road") {
        // The save folder is the fixture's, not the game's: a second game started in the same test
        // finds the first one's save.
        return std::make_unique<LoginGame>(saveDir.path(), server->loginPort(), server->gamePort(), device);
    }

    // A first login on the start channel, to the stage map.
    std::unique_ptr<LoginGame> loggedIn(const std::string& device = "device-road") {
        auto game = startGame(device);
        game->road().loginHandler(kChannel.LOGINC_START);
        // This has to be an EXPECT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one. The game is handed back even when the map stayed
        // closed.
        EXPECT_TRUE(game->pump([&] { return game->onStageMap(); })) << "the stage map did not open";
        return game;
    }

    std::string serverText() const { return readWhole(serverLog); }
};

TEST_F(LoginRoadTest, ANewPlayerSignsInSyncsAndEntersTheStageMap) {
    auto game = startGame();
    game->road().loginHandler(kChannel.LOGINC_START);
    ASSERT_TRUE(game->pump([&] { return game->onStageMap(); }));

    const GameDataInfo& d = GAME_DATA_INFO;
    EXPECT_TRUE(d.fristCreatPlayer_t.value) << "no role existed, so one was created";
    EXPECT_GT(d.roleid_t.value, 0);
    EXPECT_EQ(game->save().getInteger(d.roleid_t), d.roleid_t.value);
    EXPECT_EQ(game->save().getInteger(d.recode_LoginType_t), kType.LOGIN_YK);
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameServer_Model);
    EXPECT_EQ(serverType, serverType_Gs) << "pings go to the game server only in this mode";
    // The tag ends at 3 after an online login; the offline test below expects 1.
    EXPECT_EQ(d.loginPromptTag_t.value, 3);
    EXPECT_FALSE(d.gsLoginStatus_t.value) << "the gate closed";
    EXPECT_EQ(g_LoginChannel.LOGINC_STATUS, 0);
    EXPECT_FALSE(g_connetNet_logining);
    EXPECT_TRUE(g_connetNetStatus);

    const auto keys = receivedKeys(serverText());
    const std::vector<std::string> road = {"verifyLogin", "createLogin", "logonLogin", "gsLogin"};
    auto at = keys.begin();
    for (const std::string& step : road) {
        // Each search starts at the previous hit, so the four requests must appear in this order
        // while others may lie between them. A logonLogin logged only before createLogin would not
        // be found. Starting on the hit itself does no harm, since neighbouring steps have
        // different names.
        at = std::find(at, keys.end(), step);
        ASSERT_NE(at, keys.end()) << step << " missing or out of order";
    }
    // Exactly one, not at least one: a step sent twice or a map opened twice would count 2 and
    // fail.
    for (const char* step : {"verify sent", "creating a role", "log-on sent", "game-server login sent",
                             "game-server login accepted", "sync gate complete", "entering the stage map"}) {
        EXPECT_EQ(game->logged(step), 1) << step;
    }
    // Without a token there would be nothing to search the log for, and the next check would prove
    // nothing.
    ASSERT_FALSE(d.token_t.value.empty());
    EXPECT_EQ(game->logged(d.token_t.value), 0) << "the token is never logged";
    EXPECT_EQ(game->logged(d.third_key_yk_t.value), 0) << "the guest key is never logged";
}

TEST_F(LoginRoadTest, AReturningPlayerReconnectsWithItsTokenAndTheCallbackRunsOnce) {
    auto game = loggedIn();
    // Stopping the network first makes the reconnect build a new link instead of using the one
    // from the login.
    game->g().network->stop();
    int calls = 0;
    game->road().reConServer(kChannel.LOGINC_GAMING, [&] { ++calls; });
    ASSERT_TRUE(game->pump([&] { return calls > 0; }));
    // The pump ends at the first call of the callback, so the game runs on to give a wrong second
    // call time to show in the counter.
    game->run(120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(game->logged("entering the stage map"), 1) << "a reconnect opens no map";
    const auto keys = receivedKeys(serverText());
    EXPECT_EQ(countOf(keys, "verifyLogin"), 1) << "the token of the first log-on is reused";
    // One from the first login and one from the reconnect, while the verify count above stays at
    // 1.
    EXPECT_EQ(countOf(keys, "gsLogin"), 2);
    EXPECT_TRUE(GAME_DATA_INFO.firstLogin_t.value == 0 && GAME_DATA_INFO.getStranger_t.value.empty());
}

TEST_F(LoginRoadTest, ARefusedTokenGetsAFreshLogOnAndTheReconnectCompletes) {
    auto game = loggedIn();
    // Sent after the first login, which would otherwise be the one refused. The limit of one
    // refusal lets the retry through.
    ASSERT_TRUE(server->control("refuse gsLogin ERR_NET_TOKEN times 1"));
    game->g().network->stop();
    int calls = 0;
    game->road().reConServer(kChannel.LOGINC_GAMING, [&] { ++calls; });
    ASSERT_TRUE(game->pump([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    const auto keys = receivedKeys(serverText());
    EXPECT_EQ(countOf(keys, "verifyLogin"), 2) << "the refusal starts the road again from the verify";
    EXPECT_EQ(countOf(keys, "logonLogin"), 2);
    // The first login, the reconnect that was refused, and the retry with the fresh token make
    // three.
    EXPECT_EQ(countOf(keys, "gsLogin"), 3);
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameServer_Model);
}

TEST_F(LoginRoadTest, WithoutAnyServerTheGameEntersOfflinePlay) {
    // Both ports are read before the server stops, so the game is pointed at addresses the server
    // has given up.
    const int loginPort = server->loginPort();
    const int gamePort = server->gamePort();
    server->stop();
    LoginGame game(saveDir.path(), loginPort, gamePort, "device-offline");
    int dropped = 0;
    // Stands for a request waiting on the login. The checks at the end want it emptied without
    // having been called, so the counter stays 0.
    game.road().gamingloginShopCB = [&] { ++dropped; };
    game.road().loginHandler(kChannel.LOGINC_START);
    ASSERT_TRUE(game.pump([&] { return game.onStageMap(); }));
    const GameDataInfo& d = GAME_DATA_INFO;
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameSingle_Model);
    EXPECT_EQ(game.save().getInteger(d.recode_LoginType_t), kType.LOGIN_DJ);
    EXPECT_EQ(d.loginPromptTag_t.value, 1);
    EXPECT_TRUE(d.fristCreatPlayer_t.value);
    EXPECT_EQ(d.roleid_t.value, 0);
    EXPECT_EQ(d.curMaxStage_t.value, 1) << "a missing highest stage reads as the first";
    EXPECT_EQ(game.save().getString(d.account_t), "device-offline") << "the device id is the account";
    ASSERT_EQ(d.friendList_t.value.size(), 1u) << "the player alone";
    EXPECT_FALSE(game.road().gamingloginShopCB) << "a fall-back to offline play drops the waiting request";
    EXPECT_EQ(dropped, 0);
}

TEST_F(LoginRoadTest, AServerLostDuringTheSyncOpensNothingUntilTheTimeOutPlaysOffline) {
    ASSERT_TRUE(server->control("cut game after 2"));
    auto game = startGame();
    game->road().loginHandler(kChannel.LOGINC_START);
    // A fixed run, because a map that stays closed can only be shown by letting time pass.
    game->run(600);
    EXPECT_FALSE(game->onStageMap());
    EXPECT_TRUE(GAME_DATA_INFO.gsLoginStatus_t.value) << "the gate stays armed";
    // The title screen's time-out.
    game->road().loginStartGame(kType.LOGIN_DJ);
    // Checked with no pump in between: the map must be open by the time loginStartGame returns.
    EXPECT_TRUE(game->onStageMap());
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameSingle_Model);
}

TEST_F(LoginRoadTest, ADelayedPushHoldsTheGateUntilItArrives) {
    ASSERT_TRUE(server->control("delay gsSignIn_R 1500"));
    auto game = startGame();
    // The clock starts before the login, so the measured time covers the whole road. A map opened
    // in under 1500 ms would mean the gate did not wait for the delayed push.
    const auto begin = std::chrono::steady_clock::now();
    game->road().loginHandler(kChannel.LOGINC_START);
    ASSERT_TRUE(game->pump([&] { return game->onStageMap(); }, 5000));
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1500));
    EXPECT_EQ(game->logged("sync gate complete"), 1);
}

TEST_F(LoginRoadTest, APushThatNeverComesKeepsTheMapClosed) {
    ASSERT_TRUE(server->control("withhold gsErrNotifyDailyMaxStageid_R"));
    auto game = startGame();
    game->road().loginHandler(kChannel.LOGINC_START);
    game->run(900);
    EXPECT_FALSE(game->onStageMap());
    const auto& flags = GAME_DATA_INFO.enterGameContinue_t.value;
    // The gate keeps one flag for each awaited push. With this one withheld, nine are set and
    // index 9 alone is still false, which ties the missing push to its flag.
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 9);
    EXPECT_FALSE(flags[9]);
    EXPECT_TRUE(GAME_DATA_INFO.gsLoginStatus_t.value) << "the gate stays armed";
}

TEST_F(LoginRoadTest, TheLinkStaysUpWhileTheServerAnswersItsPings) {
    auto game = loggedIn();
    game->run(60 * 30);
    // A lower bound only, so the test does not depend on the exact interval between pings.
    EXPECT_GE(countOf(receivedKeys(serverText()), "gsPing"), 2);
    EXPECT_TRUE(g_connetNetStatus);
    EXPECT_FALSE(g_connetNet_isTimeOut);
    EXPECT_FALSE(g_connetNet_isPing);
}

TEST_F(LoginRoadTest, OfflineProgressIsUploadedInOrderAndOnlyOnce) {
    // This online login gives the save its role, and the game is closed before another one opens
    // the same folder.
    loggedIn().reset();
    const int loginPort = server->loginPort();
    const int gamePort = server->gamePort();
    {
        // Offline: the server is out of reach.
        LoginGame offline(saveDir.path(), 1, 1, "device-road");
        offline.road().loginHandler(kChannel.LOGINC_START);
        ASSERT_TRUE(offline.pump([&] { return offline.onStageMap(); }));
        ASSERT_EQ(g_GameModel_Type, g_GameModelType_t.GameSingle_Model);
        GameDataInfo& d = GAME_DATA_INFO;
        userDefaultData& save = offline.save();
        // A score is recorded in three places: the table in memory, its row in the save, and the
        // list of changes that decides what the next online login uploads.
        for (const StageScoreEntry& e : {StageScoreEntry{1, 5200, 2}, StageScoreEntry{2, 3100, 1}}) {
            d.stageScoresInfo_t.value.put(e);
            save.writeStageScoresInfoItem(e.stageid, e);
            d.stageScoresInfo_t_Change.value.push_back(e);
        }
        save.saveChangeStageDataInfo();
        // The stored count has to match the two rows written above.
        save.setInteger_Value(d.stageScoresInfo_t_S, 2);
        save.setInteger_Value(d.curMaxStage_t, 3);
        // One use of the first prop is what the gsDeleteItem request, expected below, reports.
        d.propInfos_t.value[0].useCount = 1;
        save.setSavePropInfosTable(d.propInfos_t.value);
        // Endless tickets changed offline (two held where the server last said one): they go up too.
        save.setInteger_Value(d.curTicket_t, 2);
        // A chapter wait that ran out offline: the lock changed here, so it goes up too.
        save.setInteger_Value(d.unLockChapter, 2);
        save.setInteger_Value(d.lockStatus, 1);
        // The wait began at second 1 and lasts 60, so it ended at second 61 of the clock, long
        // past for any real time.
        save.setInteger_Value(d.unLockSaveServerTime, 1);
        save.setInteger_Value(d.unLockSaveTime, 60);
    }
    auto game = std::make_unique<LoginGame>(saveDir.path(), loginPort, gamePort, "device-road");
    game->road().loginHandler(kChannel.LOGINC_START);
    ASSERT_TRUE(game->pump([&] { return game->onStageMap(); }));

    const auto keys = receivedKeys(serverText());
    const std::vector<std::string> order = {
        "gsCommitSprite",     "gsDeleteItem",   "gsUpdateChapterLockState",
        "gsErrNTFStageScore", "gsNtfTasks",     "gsErrUpdateEndlessTicket",
        "gsErrElmScore",      "gsGetInviteInfo"};
    // The uploads of this login come after its game-server login, the third one in the log.
    auto at = keys.begin();
    // Each pass steps just beyond one gsLogin. The first belongs to the opening online login and
    // the second to this one, as the offline game in between reached no server.
    for (int n = 0; n < 2; ++n) {
        at = std::find(at, keys.end(), "gsLogin") + 1;
    }
    for (const std::string& step : order) {
        at = std::find(at, keys.end(), step);
        ASSERT_NE(at, keys.end()) << step << " missing or out of order";
    }
    const auto scores = receivedLines(serverText(), "gsErrNTFStageScore");
    ASSERT_FALSE(scores.empty());
    // The last such request is the one from this login; earlier lines may come from the opening
    // login, which had no scores to report.
    EXPECT_NE(scores.back().find("5200"), std::string::npos) << scores.back();
    EXPECT_NE(scores.back().find("3100"), std::string::npos) << scores.back();

    const GameDataInfo& d = GAME_DATA_INFO;
    ASSERT_NE(d.stageScoresInfo_t.value.find(1), nullptr);
    EXPECT_EQ(*d.stageScoresInfo_t.value.find(1), (StageScoreEntry{1, 5200, 2}));
    EXPECT_EQ(*d.stageScoresInfo_t.value.find(2), (StageScoreEntry{2, 3100, 1}));
    EXPECT_GE(d.curMaxStage_t.value, 3) << "the server's lower figure never lowers the player's";
    EXPECT_TRUE(d.stageScoresInfo_t_Change.value.empty());
    // The count of pending changes is cleared in the save too, so a restart would not bring the
    // upload back.
    EXPECT_EQ(game->save().getInteger(d.stageScoresInfo_t_Change_S), 0);
    // The save holds the same as memory.
    game->save().readUserDefault();
    // After both reads the tables in memory come from the save, so repeating the comparisons now
    // tests what was written to disk.
    game->save().readStageScoresInfo();
    EXPECT_EQ(*d.stageScoresInfo_t.value.find(1), (StageScoreEntry{1, 5200, 2}));
    EXPECT_EQ(*d.stageScoresInfo_t.value.find(2), (StageScoreEntry{2, 3100, 1}));
    EXPECT_GE(game->save().getInteger(d.curMaxStage_t), 3);

    // A second login sends nothing of it again.
    game->g().network->stop();
    int calls = 0;
    game->road().reConServer(kChannel.LOGINC_GAMING, [&] { ++calls; });
    ASSERT_TRUE(game->pump([&] { return calls > 0; }));
    const auto again = receivedLines(serverText(), "gsErrNTFStageScore");
    // The reconnect still sends one score request, but with the list of changes emptied it no
    // longer carries 5200. The check is therefore on its content, not on its absence.
    ASSERT_EQ(again.size(), scores.size() + 1);
    EXPECT_EQ(again.back().find("5200"), std::string::npos) << again.back();
    // Counted over the whole log, so the one upload covers the opening login, the upload login and
    // the reconnect together.
    EXPECT_EQ(countOf(receivedKeys(serverText()), "gsDeleteItem"), 1) << "the used prop was confirmed";
    EXPECT_EQ(countOf(receivedKeys(serverText()), "gsErrUpdateEndlessTicket"), 1)
        << "only the login after the tickets changed offline sends them";
}

}  // namespace

// The phone's rewards through a whole game object logged in to the development servers: a rewarded video
// played to the end on the desktop phone and a paid store order reach the save and send their notice to
// the game server, through nothing but the services the game's start handed to the bridge.
#include <gtest/gtest.h>

#include "config/gameConfig.h"
#include "platform/native/DesktopPhone.h"
#include "tests/integration/login/LoginRoadFixture.h"
#include "world/native/native.h"

namespace {

constexpr LoginChannelTable kChannel{};

// How many requests of `key` the server's log shows received.
int received(const std::string& log, const std::string& key) {
    int n = 0;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        n += line.find("recv ") != std::string::npos && line.find(" " + key + " ") != std::string::npos ? 1
                                                                                                        : 0;
    }
    return n;
}

class PhoneRewardRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.started());
        savedPhone = g_phoneSettings;
        savedShowAd = IsShowAdSDK;
        g_phoneSettings.os = platform::PhoneOs::Android;
        g_phoneSettings.adSeconds = 0.3f;
        g_phoneSettings.answerDelay = 0.05f;
        g_phoneSettings.purchaseRepeat = false;
        IsShowAdSDK = true;
        game = std::make_unique<LoginGame>(saveDir.path(), server.loginPort(), server.gamePort(),
                                           "device-phone");
        game->road().loginHandler(kChannel.LOGINC_START);
        ASSERT_TRUE(game->pump([&] { return game->onStageMap(); })) << "the stage map did not open";
        game->run(5);  // the stage map's scene replaces the login's on the next frame
        // The login's player data says whether ads show; here they do, as a server with ads on says.
        IsShowAdSDK = true;
        ASSERT_TRUE(PLATFORM_ANDROID) << "the desktop phone poses as Android here";
    }
    void TearDown() override {
        game.reset();
        g_phoneSettings = savedPhone;
        IsShowAdSDK = savedShowAd;
    }

    TempFolder saveDir;
    std::filesystem::path serverLog = saveDir.path() / "devserver.log";
    DevServerProcess server{std::vector<std::string>{}, serverLog.string()};
    std::unique_ptr<LoginGame> game;
    platform::DesktopPhoneSettings savedPhone;
    bool savedShowAd = false;
};

// The leaves offer asks the server, which grants the award into the save through its money push, and the
// open map stores the play count of the server's reply; the energy offer counts the play in the save at
// once and asks nothing.
TEST_F(PhoneRewardRoadTest, AWatchedVideoReachesTheSaveAndAsksTheServerOnlyForLeaves) {
    struct Case {
        const char* key;
        int id;
        int awardRequests;  // gsErrGetAdAward the server receives
        std::int64_t leaves;
        std::int64_t plays;  // plays counted in the save
    };
    GameDataInfo& d = GAME_DATA_INFO;
    int requests = 0;
    for (const Case& c : {Case{"Charge", 501, 1, 5, 1}, Case{"Energy", 503, 0, 0, 1}}) {
        SCOPED_TRACE(c.key);
        const std::int64_t money = game->save().getInteger(d.money_t);
        const std::int64_t plays = game->save().getInteger_Array("AdTimes_%d", c.id, c.id).at(c.id);
        native.ad.getQvAdUI(c.key, std::nullopt);
        requests += c.awardRequests;
        ASSERT_TRUE(game->pump([&] {
            return received(readWhole(serverLog), "gsErrGetAdAward") == requests &&
                   game->save().getInteger(d.money_t) == money + c.leaves &&
                   game->save().getInteger_Array("AdTimes_%d", c.id, c.id).at(c.id) == plays + c.plays;
        })) << "award requests "
            << received(readWhole(serverLog), "gsErrGetAdAward") << ", leaves "
            << game->save().getInteger(d.money_t) - money;
        if (c.plays > 0) {
            const std::int64_t at = game->save().getInteger_Array("AdTimestamp_%d", c.id, c.id).at(c.id);
            EXPECT_GT(at, 0) << "the play's time is the server time";
            EXPECT_LE(at, serverTimeCount);
        }
        game->run(60);
        EXPECT_EQ(received(readWhole(serverLog), "gsErrGetAdAward"), requests) << "one video, one request";
    }
}

TEST_F(PhoneRewardRoadTest, APaidOrderIsSavedAndNoticedToTheServer) {
    GameDataInfo& d = GAME_DATA_INFO;
    const std::int64_t before = d.money_t.value;
    int moneyEvents = 0;
    const std::string handle = game->g().eventCenter->addEventListener(
        g_name_event_data_money, [&](const platform::Value&) { ++moneyEvents; });
    native.personalData.gotoGooglePlayPay("hexpop.recharge.2");
    ASSERT_TRUE(game->pump([&] { return received(readWhole(serverLog), "gsErrChargeNTF") == 1; }))
        << "no charge notice reached the server";
    game->g().eventCenter->removeEventListener(handle);
    EXPECT_EQ(game->save().getInteger(d.money_t), before + 120) << "the credit is not in the save";
    EXPECT_GE(moneyEvents, 1) << "the screens were not told of the new balance";
}

}  // namespace

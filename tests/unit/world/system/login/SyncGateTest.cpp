// The sync gate: ten flags in any order or repetition close it once, not before it is armed; a flag event
// while it is not armed clears what was gathered; a new game-server login step starts the count again. The
// close runs the first waiting callback in the order online, shop, offline. The ping reply keeps the link.
#include <gtest/gtest.h>

#include <vector>

#include "login.pb.h"

#include "tests/unit/world/system/login/LoginFixture.h"

namespace {

// Fixture for the gate: closes counts how often the online callback ran, arm puts the gate into
// its waiting state, and flag sends one progress event.
class SyncGateTest : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        g_LoginChannel.LOGINC_STATUS = g_LoginChannel.LOGINC_GAMING;
        road().gamingloginCB = [this] { ++closes; };
    }

    // What the game-server login step does to the gate.
    void arm() {
        GAME_DATA_INFO.gsLoginStatus_t.value = true;
        auto& flags = GAME_DATA_INFO.enterGameContinue_t.value;
        // Keeps the length of the list and sets every entry to false, so flags from an earlier
        // login step cannot count towards this one.
        flags.assign(flags.size(), false);
        road().gamingloginCB = [this] { ++closes; };
        // A close leaves LOGINC_STATUS at 0, and a close at 0 runs no callback, so arming has to
        // set it again.
        g_LoginChannel.LOGINC_STATUS = g_LoginChannel.LOGINC_GAMING;
    }
    // Sends the number through the event centre as the game does. The tests read the result
    // straight after the call, without running a frame.
    void flag(int v) {
        g.eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_startGame)}, {"value", v}}));
    }

    int closes = 0;
};

TEST_F(SyncGateTest, TenFlagsInAnyOrderOrRepetitionCloseTheGateOnce) {
    struct Case {
        const char* what;
        std::vector<int> flags;
        int closesAfter;
    };
    // What counts is the number of different flags from 1 to 10, not the number of events. The
    // repeats case needs 13 events for one close, while 1 to 9 with a second 9 is ten events but
    // only nine flags. 0, 11 and -1 add nothing to the nine valid ones beside them.
    const Case cases[] = {
        {"in order", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1},
        {"backwards", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 1},
        {"with repeats", {5, 5, 1, 2, 3, 3, 4, 6, 7, 8, 9, 9, 10}, 1},
        {"all again after the close", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1},
        {"the tenth never comes", {1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, 0},
        {"numbers outside the list", {0, 11, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
    };
    for (const Case& c : cases) {
        // Both resets are needed per case: a case that never closes leaves nine flags set and the
        // gate armed.
        closes = 0;
        arm();
        for (int v : c.flags) {
            flag(v);
        }
        EXPECT_EQ(closes, c.closesAfter) << c.what;
        // The close itself disarms the gate, which is why a second full round of flags does not
        // close it again.
        EXPECT_EQ(GAME_DATA_INFO.gsLoginStatus_t.value, c.closesAfter == 0) << c.what;
    }
}

TEST_F(SyncGateTest, FlagsBeforeTheGateIsArmedNeverCount) {
    GAME_DATA_INFO.gsLoginStatus_t.value = false;
    for (int v = 1; v <= 10; ++v) {
        flag(v);
    }
    EXPECT_EQ(closes, 0);
    for (bool f : GAME_DATA_INFO.enterGameContinue_t.value) {
        EXPECT_FALSE(f) << "a push during play clears the flags";
    }
    arm();
    // Only nine flags are sent after arming. If flag 10 had survived from the first loop, the
    // ninth would complete the list and closes would be 1.
    for (int v = 1; v <= 9; ++v) {
        flag(v);
    }
    EXPECT_EQ(closes, 0) << "the flags before arming were not kept";
}

TEST_F(SyncGateTest, ASecondLoginStepStartsTheCountAgain) {
    arm();
    for (int v = 1; v <= 5; ++v) {
        flag(v);
    }
    // Arming again drops flags 1 to 5, so 6 to 10 make five flags and not ten. Sending 1 to 5 once
    // more completes the list.
    arm();
    for (int v = 6; v <= 10; ++v) {
        flag(v);
    }
    EXPECT_EQ(closes, 0);
    for (int v = 1; v <= 5; ++v) {
        flag(v);
    }
    EXPECT_EQ(closes, 1);
}

TEST_F(SyncGateTest, TheCloseRunsTheFirstWaitingCallbackAndKeepsTheOthers) {
    std::vector<std::string> ran;
    arm();
    // The online callback would run first, so it is emptied to let the choice fall between shop
    // and offline.
    road().gamingloginCB = {};
    road().gamingloginShopCB = [&] { ran.push_back("shop"); };
    road().gamingloginSingCB = [&] { ran.push_back("offline"); };
    for (int v = 1; v <= 10; ++v) {
        flag(v);
    }
    EXPECT_EQ(ran, std::vector<std::string>{"shop"});
    EXPECT_TRUE(road().gamingloginSingCB) << "the other waits for a later close";
    EXPECT_EQ(g_LoginChannel.LOGINC_STATUS, 0);
    EXPECT_EQ(GAME_DATA_INFO.firstLogin_t.value, 0);

    // Armed by hand, because arm() would bring back the online callback and a running channel. The
    // offline callback is still waiting here, yet the status of 0 keeps it from running.
    g_LoginChannel.LOGINC_STATUS = 0;
    GAME_DATA_INFO.gsLoginStatus_t.value = true;
    for (int v = 1; v <= 10; ++v) {
        flag(v);
    }
    EXPECT_EQ(ran.size(), 1u) << "a close with no channel in progress opens nothing";
}

TEST_F(SyncGateTest, ThePingReplyKeepsTheLinkAndAnEmptyOneChangesNothing) {
    // Starts from a link marked as timed out with a ping outstanding, so that each reset by the
    // reply is visible.
    g_connetNet_isPing = true;
    g_connetNet_timeout = 4;
    g_connetNet_isTimeOut = true;
    std::vector<bool> announced;
    g.eventCenter->addEventListener(g_name_event_netStatus, [&](const platform::Value& e) {
        announced.push_back(e.get("netStatus").asBool());
    });
    // The single entry in announced at the end also shows that this empty frame sent no event.
    ListenerManager::getInstance().gsPing_CallBack(emptyFrame());
    EXPECT_TRUE(g_connetNet_isPing);
    EXPECT_EQ(g_connetNet_timeout, 4);
    ListenerManager::getInstance().gsPing_CallBack(frame(gsproto::PingRsp{}));
    EXPECT_FALSE(g_connetNet_isPing);
    EXPECT_FALSE(g_connetNet_isTimeOut);
    EXPECT_EQ(g_connetNet_timeout, 0);
    EXPECT_EQ(announced, std::vector<bool>{true}) << "the reply announces the link as up";
    EXPECT_FALSE(g_connetNetStatus) << "but the flag follows the transport, which has no connection here";
}

TEST_F(SyncGateTest, ALogOnThatNamesNoGameServerPlaysOffline) {
    struct Case {
        const char* what;
        std::string ip;
        int port;
    };
    // Each case breaks one value and keeps the other usable. Port 70000 lies above 65535, the
    // highest TCP port.
    const Case cases[] = {
        {"no address", "", 21501}, {"port 0", "127.0.0.1", 0}, {"port too high", "127.0.0.1", 70000}};
    for (const Case& c : cases) {
        // The case before has switched to GameSingle_Model, so the online model is restored.
        // Otherwise the later cases would pass on that leftover value.
        g_LDType = g_LoginDemoType.LOGIN_YK;
        g_GameModel_Type = g_GameModelType_t.GameServer_Model;
        g_LoginChannel.LOGINC_STATUS = 0;
        PbLogin::LogonRsp rsp;
        rsp.set_gs_ip(c.ip);
        rsp.set_gs_port(c.port);
        rsp.set_gs_id(1);
        rsp.set_key("k");
        road().loginEvent(frame(rsp));
        EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameSingle_Model) << c.what;
        EXPECT_FALSE(GAME_DATA_INFO.gsLoginStatus_t.value) << c.what << ": no game-server login";
    }
}

TEST_F(SyncGateTest, WithoutADeviceIdTheGuestRoadPlaysOffline) {
    std::vector<std::string> sent;
    g.requestSink = [&](std::string_view key, const platform::Value&) { sent.emplace_back(key); };
    road().deviceId = [] { return std::string(); };
    g_LoginChannel.LOGINC_STATUS = 0;
    road().loginStartGame(g_LoginDemoType.LOGIN_YK);
    EXPECT_TRUE(sent.empty()) << "no verify under an empty account";
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameSingle_Model);
    // The same road with an id sends the request. The list was not cleared, so exactly one entry
    // also confirms that the first attempt sent nothing.
    road().deviceId = [] { return std::string("device-9"); };
    road().loginStartGame(g_LoginDemoType.LOGIN_YK);
    EXPECT_EQ(sent, std::vector<std::string>{"verifyLogin"});
}

}  // namespace

// The fault controls of the development servers against the game's network client: a refused step, a
// delayed reply, a withheld push, a cut link, writes of single bytes, several frames in one write and
// headers with a length below 16 or a huge one. The client survives each and logs in afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/devserver/GameClient.h"

using platform::Value;

namespace {

// Gives the position of the first frame under `key`, or the size of `received` when none came. A
// frame that never arrived therefore ranks behind each one that did, so an "earlier than" check on
// it fails.
std::size_t indexOf(const GameClient& client, const std::string& key) {
    for (std::size_t i = 0; i < client.received.size(); ++i) {
        if (client.received[i].key == key) {
            return i;
        }
    }
    return client.received.size();
}

// The pushes logsIn requires after an accepted login. Each must have come at least once; their
// order here is not checked.
const std::vector<std::string> kSyncPushes = {"gsLoginPO_R",
                                              "gsNotifyFriendList_R",
                                              "gsSignIn_R",
                                              "gsAchieveSynReq_R",
                                              "gsNotifySpirit_R",
                                              "rankSChapterLockState_R",
                                              "gsErrDailyAwardStatus_R",
                                              "gsErrNotifyDailyMaxStageid_R"};

// The whole road and the game-server login; true when the login was accepted and its sync arrived.
bool logsIn(GameClient& client, DevServerProcess& server, const std::string& device) {
    const LoginGrant grant = loginServerRoad(client, server.loginPort(), device);
    const Received* login = gameServerLogin(client, grant);
    // The barrier comes before the pushes are counted: once its ping is answered, a push that is
    // still absent is missing and not merely late.
    if (login == nullptr || login->retcode != 0 || !client.barrier()) {
        return false;
    }
    // Counts cover the client's whole life, so this proves the sync of this login only if the
    // client had no accepted game-server login before.
    for (const std::string& key : kSyncPushes) {
        if (client.count(key) == 0) {
            ADD_FAILURE() << "no " << key;
            return false;
        }
    }
    return true;
}

// Pings until one is answered, at most `tries` times.
bool answersAPing(GameClient& client, int tries = 20) {
    // Each try gives the answer 300 frames, which is five seconds of director time at 1/60 a
    // frame. A lost answer costs one try, and the next one sends a new ping.
    for (int i = 0; i < tries; ++i) {
        client.send("gsPing");
        if (client.waitFor("gsPing_R", 1, 300)) {
            return true;
        }
    }
    return false;
}

// One fault scenario: `rules` go to the server at its start, and `check` then drives a fresh
// client against it. `name` becomes the last part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct FaultCase {
    std::string name;
    std::vector<std::string> rules;
    std::function<void(DevServerProcess&, GameClient&)> check;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class DevServerFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Each rule stays one argument, spaces included: "split any" becomes the pair "--fault", "split
// any". The child is started with execv and no shell, so nothing needs quoting.
std::vector<std::string> asArguments(const std::vector<std::string>& rules) {
    std::vector<std::string> args;
    for (const std::string& rule : rules) {
        args.push_back("--fault");
        args.push_back(rule);
    }
    return args;
}

// Every entry runs against its own server process, so a rule with "times 1" starts unspent in each
// case.
const FaultCase kCases[] = {
    {"RefusedVerify",
     {"refuse verifyLogin ERR_VERIFY_ERR times 1"},
     [](DevServerProcess& server, GameClient& client) {
         client.useServer(server.loginPort());
         // Sent by hand because loginServerRoad records a test failure when the verify is refused,
         // and here the refusal is the expected result.
         client.send("verifyLogin", Value::record({{"platform", "kuaisu"},
                                                   {"username", "device-refused"},
                                                   {"third_key", std::string(gameConfigDefaults::guestKey)},
                                                   {"resv", 0},
                                                   {"channel", ""},
                                                   {"isbind", 0},
                                                   {"uuid", ""}}));
         ASSERT_TRUE(client.waitFor("verifyLogin_R"));
         EXPECT_EQ(client.last("verifyLogin_R")->retcode, 10402) << "the login road sees the refusal itself";
         // `refused` is filled by the transport's invalid-request event. It must stay empty, since
         // the refusal is to arrive as an ordinary verifyLogin_R frame with its retcode.
         EXPECT_TRUE(client.refused.empty());
         EXPECT_TRUE(logsIn(client, server, "device-refused"));
     }},
    {"RefusedGameServerLogin",
     {"refuse gsLogin ERR_NET_TOKEN times 1"},
     [](DevServerProcess& server, GameClient& client) {
         const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-refused-gs");
         EXPECT_EQ(gameServerLogin(client, grant)->retcode, 10702);
         EXPECT_EQ(client.count("gsLoginPO_R"), 0);
         // The same grant is used again: the rule is spent after one refusal, and the refused
         // attempt must not have used up the token.
         EXPECT_EQ(gameServerLogin(client, grant)->retcode, 0);
     }},
    {"DelayedReply",
     {"delay gsLogin_R 300"},
     [](DevServerProcess& server, GameClient& client) {
         const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-delay");
         client.useServer(grant.gamePort);
         // gameServerLogin would wait for the reply before returning. Sending the request directly
         // lets the ping go out while the reply is still held back.
         client.send("gsLogin", Value::record({{"account", grant.account},
                                               {"name", grant.name},
                                               {"token", grant.token},
                                               {"roleid", static_cast<std::int64_t>(grant.roleid)},
                                               {"iconid", 1},
                                               {"log_uuid", grant.account},
                                               {"version", "1.0.0.0"}}));
         client.send("gsPing");
         ASSERT_TRUE(client.arrived("gsLogin_R"));
         // gsLogin_R is known to have arrived, so its index is real. With the ping's answer at 5
         // and the login's at 6 this holds; with no ping answer in seven frames it compares 7 with
         // 6 and fails.
         EXPECT_LT(indexOf(client, "gsPing_R"), indexOf(client, "gsLogin_R"))
             << "only the delayed reply waits";
         EXPECT_LT(indexOf(client, "gsLoginPO_R"), indexOf(client, "gsLogin_R"));
         EXPECT_EQ(client.last("gsLogin_R")->retcode, 0);
     }},
    {"WithheldPush",
     {"withhold gsSignIn_R"},
     [](DevServerProcess& server, GameClient& client) {
         const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-withhold");
         ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);
         // Without the barrier a count of zero would also pass when the push was only slow to
         // arrive.
         ASSERT_TRUE(client.barrier());
         EXPECT_EQ(client.count("gsSignIn_R"), 0);
         // Other pushes of the same sync still come exactly once, which shows that the rule holds
         // back its own key and not the whole sync.
         EXPECT_EQ(client.count("gsAchieveSynReq_R"), 1);
         EXPECT_EQ(client.count("gsNotifySpirit_R"), 1);
     }},
    {"CutGameLinkAtTheLogin",
     {"cut game after 1 times 1"},
     [](DevServerProcess& server, GameClient& client) {
         const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-cut");
         client.useServer(grant.gamePort);
         // Sent by hand because gameServerLogin expects a gsLogin_R, and the cut link never
         // delivers one.
         client.send("gsLogin", Value::record({{"account", grant.account},
                                               {"name", grant.name},
                                               {"token", grant.token},
                                               {"roleid", static_cast<std::int64_t>(grant.roleid)},
                                               {"iconid", 1},
                                               {"log_uuid", grant.account},
                                               {"version", "1.0.0.0"}}));
         ASSERT_TRUE(client.pump([&] { return client.closes > 0; }));
         EXPECT_FALSE(client.linkUp());
         EXPECT_EQ(client.count("gsLogin_R"), 0);
         EXPECT_EQ(gameServerLogin(client, grant)->retcode, 0) << "the old token works on a fresh connection";
     }},
    {"CutLoginLinkAtTheVerify",
     {"cut login after 1 times 1"},
     [](DevServerProcess& server, GameClient& client) {
         client.useServer(server.loginPort());
         // loginServerRoad would report the missing answer as a failure, so the verify is sent
         // directly and the wait is for the close of the link.
         client.send("verifyLogin", Value::record({{"platform", "kuaisu"},
                                                   {"username", "device-cut-login"},
                                                   {"third_key", std::string(gameConfigDefaults::guestKey)},
                                                   {"resv", 0},
                                                   {"channel", ""},
                                                   {"isbind", 0},
                                                   {"uuid", ""}}));
         ASSERT_TRUE(client.pump([&] { return client.closes > 0; }));
         EXPECT_EQ(client.count("verifyLogin_R"), 0);
         EXPECT_TRUE(logsIn(client, server, "device-cut-login"));
     }},
    {"SingleByteWrites",
     {"split any"},
     [](DevServerProcess& server, GameClient& client) {
         // The client has to put headers and bodies together from partial reads. logsIn also looks
         // for each sync push, so a frame lost on the way shows up by name.
         EXPECT_TRUE(logsIn(client, server, "device-split"));
     }},
    {"FramesWrittenTogether",
     {"coalesce any 4"},
     [](DevServerProcess& server, GameClient& client) {
         // The reverse of the split case: one read may hold several frames, and the client must go
         // on parsing after the first.
         EXPECT_TRUE(logsIn(client, server, "device-coalesce"));
     }},
    {"LengthBelowSixteen",
     {"badlength game short after 2 times 1"},
     [](DevServerProcess& server, GameClient& client) {
         const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-short");
         ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);
         // A barrier would not do here: it waits for the answers to all pings sent on the link, so
         // one answer lost to the broken header would hold it until its frames ran out.
         EXPECT_TRUE(answersAPing(client)) << "the link goes on after the broken header";
     }},
    {"HugeLength",
     {"badlength game huge after 2 times 1"},
     [](DevServerProcess& server, GameClient& client) {
         const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-huge");
         ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);
         EXPECT_TRUE(answersAPing(client));
     }},
    {"HugeLengthOnTheLoginServer",
     {"badlength login huge after 1 times 1"},
     [](DevServerProcess& server, GameClient& client) {
         client.useServer(server.loginPort());
         client.send("verifyLogin", Value::record({{"platform", "kuaisu"},
                                                   {"username", "device-huge-login"},
                                                   {"third_key", std::string(gameConfigDefaults::guestKey)},
                                                   {"resv", 0},
                                                   {"channel", ""},
                                                   {"isbind", 0},
                                                   {"uuid", ""}}));
         // The condition never holds, so this steps exactly 60 frames, one second of director
         // time, giving an unwanted answer the chance to show up before the count.
         client.pump([] { return false; }, 60);
         EXPECT_EQ(client.count("verifyLogin_R"), 0) << "the answer was replaced by the broken header";
         EXPECT_TRUE(logsIn(client, server, "device-huge-login"));
     }},
};

}  // namespace

TEST_P(DevServerFaultTest, TheClientSurvivesTheFault) {
    // The server is declared before the client, so the client is torn down first and its link ends
    // while the server is still up.
    DevServerProcess server(asArguments(GetParam().rules));
    ASSERT_TRUE(server.started());
    GameClient client;
    GetParam().check(server, client);
    EXPECT_TRUE(server.running()) << "the server stays up";
}

// The generator names each test after its case, for example
// Faults/DevServerFaultTest.TheClientSurvivesTheFault/SplitName with the case's own name in the
// last place, instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Faults, DevServerFaultTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

TEST(DevServerControl, RulesFromTheTestProcessApplyUntilCleared) {
    DevServerProcess server;
    ASSERT_TRUE(server.started());
    EXPECT_FALSE(server.control("withhold noSuchKey_R"));
    EXPECT_FALSE(server.control("refuse gsSignIn_R 10702")) << "a receiving key names no step";
    // control() returns only after the server's answer, so the rule is accepted before the client
    // connects. It also shows that the two refused lines left the control input working.
    ASSERT_TRUE(server.control("withhold gsSignIn_R"));
    GameClient client;
    const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-control");
    ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);
    ASSERT_TRUE(client.barrier());
    EXPECT_EQ(client.count("gsSignIn_R"), 0);

    ASSERT_TRUE(server.control("clear"));
    ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);
    ASSERT_TRUE(client.barrier());
    // The count runs over both logins: none from the first and one from the second, so exactly one
    // proves that the cleared rule no longer applies.
    EXPECT_EQ(client.count("gsSignIn_R"), 1);
}

TEST(DevServerLifetime, StopsOnSigtermAndAtTheExitAfterTime) {
    {
        DevServerProcess server;
        ASSERT_TRUE(server.started());
        const auto status = server.stop();
        ASSERT_TRUE(status.has_value());
        // stop() falls back to SIGKILL after 500 waits of 10 ms. A child ended by a signal fails
        // WIFEXITED, so this passes only if the server handles SIGTERM itself and exits with 0.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
    // The constructor appends these after its own arguments, so the child sees --exit-after 90
    // first and --exit-after 0.3 later.
    DevServerProcess guarded({"--exit-after", "0.3"});
    ASSERT_TRUE(guarded.started());
    // Waits up to about three seconds, ten times the limit given. running() also reaps the child
    // and forgets its pid, so the destructor then sends no signal.
    for (int i = 0; i < 300 && guarded.running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(guarded.running()) << "the later --exit-after wins and the server stops by itself";
}

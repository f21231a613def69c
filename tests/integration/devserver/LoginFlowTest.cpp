// The login road against the development servers: a guest from a fresh save through verify, create,
// log on and the game-server login to every push of the sync; a reconnect with the old token; tokens the
// log-on did not issue; identity taken from the session; logs without tokens or keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gs_err.pb.h"
#include "immortaldb.pb.h"
#include "rank.pb.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/devserver/GameClient.h"
#include "tests/integration/devserver/RawClient.h"

using platform::Value;

namespace {

// Codes compared with a reply's retcode: 10402 is expected for a verify with a wrong guest key,
// 10702 for a game-server login whose token does not match, 10703 for a game request on a link
// where nobody is logged in.
constexpr int ERR_VERIFY_ERR = 10402;
constexpr int ERR_NET_TOKEN = 10702;
constexpr int ERR_NET_PLAYERNULL = 10703;

// The receiving keys whose messages set the ten flags of the client's sync gate.
const std::vector<std::string> kGateKeys = {"gsSignIn_R",
                                            "gsAchieveSynReq_R",
                                            "gsNotifySpirit_R",
                                            "rankSChapterLockState_R",
                                            "gsErrNTFStageScore_R",
                                            "gsNotifyFriendList_R",
                                            "gsNtfTasks_R",
                                            "gsErrUpdateEndlessTicket_R",
                                            "gsErrDailyAwardStatus_R",
                                            "gsErrNotifyDailyMaxStageid_R"};

// Gives the position of the first message under the key, or received.size() when none arrived. A
// missing key therefore ranks after everything: EXPECT_LT(indexOf(a), indexOf(b)) would pass if b
// never came, so callers establish the arrival of both before comparing.
std::size_t indexOf(const GameClient& client, const std::string& key) {
    for (std::size_t i = 0; i < client.received.size(); ++i) {
        if (client.received[i].key == key) {
            return i;
        }
    }
    return client.received.size();
}

// googletest builds a new fixture object for each TEST_F, so no test shares its server or client
// object with another. The server is declared first and is thus destroyed last, after the client
// that talks to it.
class DevServerLoginTest : public ::testing::Test {
  protected:
    DevServerProcess server;
    GameClient client;

    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the ports
    // without checking the start themselves.
    void SetUp() override { ASSERT_TRUE(server.started()); }
};

}  // namespace

TEST_F(DevServerLoginTest, GuestFromAFreshSaveLogsInAndReceivesEveryPushOfTheSync) {
    // The grant carries what the login server handed out (account, name, role id, token, game
    // port), and it is all that gameServerLogin needs afterwards.
    const LoginGrant grant = loginServerRoad(client, server.loginPort(), "fresh-device-1");
    EXPECT_EQ(client.count("createLogin_R"), 1) << "an account seen for the first time has no role";
    ASSERT_NE(grant.roleid, 0u);
    ASSERT_FALSE(grant.token.empty());
    EXPECT_EQ(grant.gamePort, server.gamePort());

    const Received* login = gameServerLogin(client, grant);
    ASSERT_NE(login, nullptr);
    ASSERT_EQ(login->retcode, 0);
    const auto* rsp = login->as<gsproto::LoginRsp>();
    ASSERT_NE(rsp, nullptr);
    EXPECT_EQ(rsp->info().account(), grant.account) << "the account is echoed so the client keeps its save";
    EXPECT_EQ(rsp->info().roleid(), grant.roleid);
    EXPECT_EQ(rsp->info().name(), "Tester");
    // True because this is the role's first game-server login of the day; the reconnect test
    // expects false for the second one.
    EXPECT_TRUE(rsp->first_login());
    EXPECT_GT(rsp->server_time(), 0u);

    ASSERT_TRUE(client.arrived("gsLoginPO_R"));
    EXPECT_EQ(client.last("gsLoginPO_R")->as<rankproto::PlayerOtherInfoRsp>()->roleid(),
              std::to_string(grant.roleid));
    // The registry table shows seven of the ten gate keys arriving with the login itself, while
    // gsErrNTFStageScore_R, gsNtfTasks_R and gsErrUpdateEndlessTicket_R answer requests from the
    // client. So the offline data has to go out before the wait below, or the gate would not fill.
    commitOfflineData(client, grant.roleid);
    // The condition holds once each gate key has arrived at least once, in whatever order; the
    // first key still missing sends the pump on.
    ASSERT_TRUE(client.pump([&] {
        for (const std::string& key : kGateKeys) {
            if (client.count(key) == 0) {
                return false;
            }
        }
        return true;
    }));
    // These compare first arrivals and mean something only because the waits above have already
    // shown that the later keys are present.
    EXPECT_LT(indexOf(client, "gsLogin_R"), indexOf(client, "gsLoginPO_R"));
    EXPECT_LT(indexOf(client, "gsLoginPO_R"), indexOf(client, "gsNotifyFriendList_R"))
        << "friend pages before the player-data push would be lost";
    // Looks at the last message under the key, since it is the closing one of a paged list that
    // has to carry the end mark.
    EXPECT_EQ(client.last("gsNotifyFriendList_R")->as<gserrproto::FriendList>()->finish(), 1u);
    EXPECT_EQ(client.last("gsErrNTFStageScore_R")->as<gserrproto::NTFStageScoreRspEx>()->finish(), 1u);
    EXPECT_TRUE(client.refused.empty());
}

// Both logins use one grant with no visit to the login server in between, so the token must stay
// valid after its first use.
TEST_F(DevServerLoginTest, ReconnectWithTheOldTokenWorksOnAFreshConnection) {
    const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-reconnect");
    ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);
    ASSERT_TRUE(client.arrived("gsLoginPO_R"));

    const Received* again = gameServerLogin(client, grant);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->retcode, 0);
    EXPECT_FALSE(again->as<gsproto::LoginRsp>()->first_login()) << "the second login of a day";
    // The 2 counts from the start of the test: the push of the first login is one, that of the
    // reconnect is the second.
    EXPECT_TRUE(client.arrived("gsLoginPO_R", 2)) << "the sync is sent at every game-server login";
    // A completed ping round trip shows that the new connection still answers after the sync.
    EXPECT_TRUE(client.barrier());
}

TEST_F(DevServerLoginTest, ANewerLoginOfTheSameRoleEndsTheOlderConnection) {
    const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-twice");
    ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);
    // The second login needs a socket of its own, because GameClient has to keep its connection
    // open to see it ended by the server.
    RawClient other;
    ASSERT_TRUE(other.connect(server.gamePort()));
    gsproto::LoginReq login;
    login.set_account(grant.account);
    login.set_name(grant.name);
    login.set_token(grant.token);
    login.set_roleid(grant.roleid);
    // 501 and 502 are the commands of gsLogin and gsLogin_R, the same numbers the log test looks
    // for. Role and token are those of the running session, so the server has two valid logins for
    // one role.
    other.send(501, login);
    const auto reply = other.waitFor(502);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->retcode, 0);
    // The close is noticed only while the client is being run, hence the pump instead of a direct
    // look at the counter.
    EXPECT_TRUE(client.pump([&] { return client.closes > 0; })) << "the first connection is ended";
}

TEST_F(DevServerLoginTest, TokensTheLogOnDidNotIssueAreRefused) {
    const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-token");
    // One forged login; what is the label printed when its check fails.
    struct Case {
        const char* what;
        std::string token;
        std::uint64_t roleid;
    };
    // The first case pairs the right role with a wrong token, the second a genuine token with the
    // next role id. Accepting the second would mean that the token is looked up without comparing
    // the role it was issued for.
    const Case cases[] = {
        {"a made-up token", "0123456789abcdef0123456789abcdef", grant.roleid},
        {"the token of another role", grant.token, grant.roleid + 1},
    };
    for (const Case& c : cases) {
        // Account, name and port stay as granted and only role and token differ, so a refusal can
        // be put down to that pair.
        LoginGrant forged = grant;
        forged.roleid = c.roleid;
        const Received* reply = gameServerLogin(client, forged, c.token);
        ASSERT_NE(reply, nullptr) << c.what;
        EXPECT_EQ(reply->retcode, ERR_NET_TOKEN) << c.what;
    }
    // A refused login must not leave a session behind. The registry table buys the same item 201
    // with return code 0 once logged in, so here the refusal comes from the missing player and not
    // from the item.
    client.send("gsBuyItem", Value::record({{"id", 201}}));
    ASSERT_TRUE(client.waitFor("gsBuyItem_R"));
    EXPECT_EQ(client.last("gsBuyItem_R")->retcode, ERR_NET_PLAYERNULL) << "nobody is logged in on the link";
}

TEST_F(DevServerLoginTest, AKnownAccountGetsItsRoleAndAWrongGuestKeyIsRefused) {
    const LoginGrant first = loginServerRoad(client, server.loginPort(), "device-known", "Known");
    // No name is passed this time. Without one the road uses "Tester", as the first test shows, so
    // getting "Known" back means that the name came from the stored role.
    const LoginGrant second = loginServerRoad(client, server.loginPort(), "device-known");
    // The count spans both roads, so 1 means that the second found the role and did not create
    // another.
    EXPECT_EQ(client.count("createLogin_R"), 1);
    EXPECT_EQ(second.roleid, first.roleid);
    EXPECT_EQ(second.name, "Known");

    // Same account, different key: knowing the username of an existing role is not enough to be
    // verified.
    client.send("verifyLogin", Value::record({{"platform", "kuaisu"},
                                              {"username", "device-known"},
                                              {"third_key", "wrongky"},
                                              {"resv", 0},
                                              {"channel", ""},
                                              {"isbind", 0},
                                              {"uuid", ""}}));
    ASSERT_TRUE(client.waitFor("verifyLogin_R"));
    EXPECT_EQ(client.last("verifyLogin_R")->retcode, ERR_VERIFY_ERR);
    // Role name and id are correct here, so the log-on can fail only over the verification. The
    // connection was verified earlier by the road above, and the refused attempt must not let that
    // earlier state stand.
    client.send("logonLogin", Value::record({{"username", "device-known"},
                                             {"aid", 1},
                                             {"sid", 1},
                                             {"role", "Known"},
                                             {"roleid", static_cast<std::int64_t>(first.roleid)}}));
    ASSERT_TRUE(client.waitFor("logonLogin_R"));
    EXPECT_NE(client.last("logonLogin_R")->retcode, 0) << "a refused verify leaves the connection unverified";
}

TEST_F(DevServerLoginTest, ARequestActsForTheRoleOfItsSessionWhateverRoleItNames) {
    RawClient otherPlayer;
    // The other role gets its name from a real login first, so that an unwanted rename of it would
    // show.
    const std::uint64_t other = otherPlayer.loginAsGuest(server.loginPort(), "device-other", "Other");
    ASSERT_NE(other, 0u);
    const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-self", "Self");
    ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);

    // Names the other player's role on purpose; the session belongs to grant.roleid.
    client.send("gsChangeName", Value::record({{"roleid", std::to_string(other)}, {"newname", "Renamed"}}));
    ASSERT_TRUE(client.waitFor("gsChangeName_R"));
    // The expected outcome is "Other" unchanged and the own role "Renamed". If the server followed
    // the roleid field, the names would come out as "Renamed" and "Self", and both rounds would
    // fail.
    for (const auto& [role, name] : {std::pair{other, "Other"}, std::pair{grant.roleid, "Renamed"}}) {
        client.send("gsGetUserInfo", Value::record({{"req_role", std::to_string(other)},
                                                    {"user_role", std::to_string(role)}}));
        ASSERT_TRUE(client.waitFor("gsGetUserInfo_R"));
        EXPECT_EQ(client.last("gsGetUserInfo_R")->as<gsproto::UserInfoRsp>()->user().name(), name);
    }
}

// Uses no fixture, because the server needs a log path and has to be stopped before the log is
// read.
TEST(DevServerLog, SaysWhatWasReceivedAndSentButNeverATokenOrKey) {
    // The process id in the name keeps test processes running side by side from writing to the
    // same log.
    const std::string logPath =
        (std::filesystem::temp_directory_path() / ("devserver-log-" + std::to_string(::getpid()) + ".txt"))
            .string();
    // Declared outside the block because the token is searched for after client and server are
    // gone.
    std::string token;
    {
        DevServerProcess server({}, logPath);
        ASSERT_TRUE(server.started());
        GameClient client;
        const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-log");
        token = grant.token;
        ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);
        // Lets the login and its answer finish, so that their lines are in the log before the
        // stop.
        ASSERT_TRUE(client.barrier());
        // Stopping first means the file is read when the server no longer writes to it.
        server.stop();
    }
    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    // Removed before the checks, so a failing check does not leave the file behind.
    std::filesystem::remove(logPath);
    const std::string log = text.str();
    // Searching for an empty string finds it at position 0, so an empty token would be reported
    // below as a leak; this names the real cause instead.
    ASSERT_FALSE(token.empty());
    // These four also give the two absence checks their weight, which an empty log would pass.
    EXPECT_NE(log.find("recv 401 verifyLogin"), std::string::npos);
    EXPECT_NE(log.find("send 406 logonLogin_R"), std::string::npos);
    EXPECT_NE(log.find("recv 501 gsLogin"), std::string::npos);
    EXPECT_NE(log.find("send 502 gsLogin_R"), std::string::npos);
    EXPECT_EQ(log.find(token), std::string::npos) << "the token appears in the log";
    EXPECT_EQ(log.find(std::string(gameConfigDefaults::guestKey)), std::string::npos)
        << "the guest key appears";
}

TEST_F(DevServerLoginTest, TwoPlayersBecomeFriendsAndBothHearOfIt) {
    RawClient other;
    const std::uint64_t otherRole = other.loginAsGuest(server.loginPort(), "device-b", "Bee");
    ASSERT_NE(otherRole, 0u);
    // The login itself pushes a 519. Taking it out of the queue here makes the next waitFor(519)
    // return the notice for the friend mail and not this earlier one.
    ASSERT_TRUE(other.waitFor(519).has_value()) << "the mail counts of its own login";
    const LoginGrant grant = loginServerRoad(client, server.loginPort(), "device-a", "Ay");
    ASSERT_EQ(gameServerLogin(client, grant)->retcode, 0);

    // A list with one all-zero entry, sent as the mail's item attachment.
    const Value noItems =
        Value::record({{"items", Value::list({Value::record({{"type", 0}, {"key", 0}, {"value", 0}})})}});
    // The sender fields are false on purpose: role 1 and "Impostor" must be replaced by the
    // session's role and name, which the mail list below confirms.
    client.send("gsSendMail",
                Value::record({{"mailreq", Value::record({{"id", 0},
                                                          {"sender_roleid", "1"},
                                                          {"sender_name", "Impostor"},
                                                          {"subject", 1},
                                                          {"text", ""},
                                                          {"items", noItems},
                                                          {"recver_roleid", std::to_string(otherRole)},
                                                          {"timeout_stamp", 0},
                                                          {"tag", 1},
                                                          {"iconid", 1}})}}));
    ASSERT_TRUE(client.waitFor("gsSendMail_R"));
    EXPECT_EQ(client.last("gsSendMail_R")->retcode, 0);
    const auto notice = other.waitFor(519);
    ASSERT_TRUE(notice.has_value());
    gsproto::MailRecverNotify counts;
    ASSERT_TRUE(counts.ParseFromString(notice->data));
    // The receiver is a new role, so this request is the one mail it has.
    EXPECT_EQ(counts.mail_count(), 1u);
    EXPECT_EQ(counts.mailtype(), 1u);

    rankproto::MailListReq list;
    list.set_roleid(std::to_string(otherRole));
    other.send(528, list);
    const auto mails = other.waitFor(529);
    ASSERT_TRUE(mails.has_value());
    rankproto::MailListRsp page;
    ASSERT_TRUE(page.ParseFromString(mails->data));
    // Has to be fatal, since mails(0) on an empty list is out of range.
    ASSERT_EQ(page.mails_size(), 1);
    EXPECT_EQ(page.mails(0).sender_roleid(), std::to_string(grant.roleid))
        << "the sender is the session's role";
    EXPECT_EQ(page.mails(0).sender_name(), "Ay");

    // The mail id is taken from the list, so the test does not depend on how the server numbers
    // mails.
    gsproto::GsCheckMailReq accept;
    accept.set_mailid(page.mails(0).id());
    accept.set_agree(true);
    accept.set_tag(1);
    other.send(520, accept);
    ASSERT_TRUE(other.waitFor(527).has_value());
    // The player who asked sends nothing further; the acceptance reaches it as a push.
    ASSERT_TRUE(client.waitFor("gsNotifyFriendModify_R"));
    const auto* added = client.last("gsNotifyFriendModify_R")->as<gsproto::NotifyFriendModify>();
    // The registry table sees this same key after a friend is deleted, so the flag has to be read
    // to know that one was added. The info describes the other side, here "Bee".
    EXPECT_TRUE(added->flag());
    EXPECT_EQ(added->info().roleid(), std::to_string(otherRole));
    EXPECT_EQ(added->info().name(), "Bee");
}

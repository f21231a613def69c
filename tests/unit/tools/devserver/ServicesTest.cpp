// The login and game services without sockets: requests in, answers out, over an in-memory state, a
// clock the test sets and a few table rows made by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/config.h"
#include "game.h"
#include "gs.pb.h"
#include "gs_err.pb.h"
#include "immortaldb.pb.h"
#include "login.pb.h"
#include "rank.pb.h"
#include "tests/support/TempDir.h"
#include "tools/devserver/GameCommands.h"
#include "tools/devserver/GameService.h"
#include "tools/devserver/LoginService.h"
#include "world/system/game/logic/PropController.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace devserver {
namespace {

// Builds the input of a service's handle call directly from a message, in place of a socket read.
// Partial serialization skips protobuf's check for required fields, so a test may fill in just the
// fields it is about.
ReceivedFrame frame(std::uint32_t cmd, const google::protobuf::Message& message) {
    ReceivedFrame f;
    f.cmd = cmd;
    f.data = message.SerializePartialAsString();
    return f;
}

// Reduces an answer to its command numbers in sending order, duplicates kept, so one comparison
// checks which frames went out, how many and in what order. Return codes and payloads are left for
// the test to look at separately.
std::vector<std::uint32_t> commands(const Answer& a) {
    std::vector<std::uint32_t> out;
    for (const Outgoing& o : a.frames) {
        out.push_back(o.cmd);
    }
    return out;
}

// Shared ground for the service tests: both services work on one store, so a token or role that
// one writes is seen by the other. Members are built in declaration order, so the store and the
// tables have to stay declared before the services that are constructed from them. Tests add table
// rows after the game service exists and expect it to see them, so it must read this object and
// not a copy.
class DevServerServices : public ::testing::Test {
  protected:
    DevServerServices() {
        // Purchase 201 costs 30 and gives one of item 145. Tests count on both numbers: a role
        // holding 40 is left with 10 after buying it.
        tables.purchases[201] = {30, {{145, 1}}};
        // The last group holds the score thresholds of the stars: with 100, 200 and 300 a score of
        // 250 earns two stars and 150 earns one.
        tables.stages[1] = {1, false, 0, 0, {100, 200, 300}};
        tables.stages[2] = {1, false, 0, 0, {100, 200, 300}};
    }

    // A role with a token, logged in on connection `conn` of the game service.
    RoleId loggedIn(ConnId conn, const std::string& account) {
        // The role goes straight into the store, without the login service, so game tests do not
        // depend on how roles are created or verified.
        const RoleRecord role = store.createRole(account, 1, 1, account + "-name", now);
        // The token is derived from the account name, so a test can log the same role in again by
        // rebuilding the string, for example "token-twice" for the account "twice".
        store.setToken(role.roleid, "token-" + account, now);
        gsproto::LoginReq req;
        req.set_account(account);
        req.set_token("token-" + account);
        req.set_roleid(role.roleid);
        Answer a;
        game.handle(conn, frame(501, req), a);
        // EXPECT and not ASSERT, here and in the other helpers that return a value: a fatal
        // googletest assertion leaves the function with a bare return, which compiles only where
        // the result is void.
        EXPECT_FALSE(a.frames.empty());
        EXPECT_EQ(a.frames.front().retcode, 0);
        return role.roleid;
    }

    // The time both services read, in seconds. Their clock lambdas look at this member at each
    // call, so changing it in the middle of a test moves both at once.
    std::int64_t now = 1'700'000'000;
    // googletest constructs a new fixture for each test, so roles, tokens and scores written by
    // one test are gone in the next.
    Store store{":memory:"};
    ServerTables tables;
    // Numbers the tokens the login service hands out, so two grants within a test never carry the
    // same key.
    int tokens = 0;
    // "bubbles" is the guest key a verification has to present, and 21501 is the game port that a
    // granted logon reports back to the client.
    LoginService login{store,
                       {"bubbles", "127.0.0.1", 21501, 2},
                       [this] { return now; },
                       [this] { return "token-" + std::to_string(++tokens); }};
    // The leading 2 is the number of stage scores sent per page: five scores come back as three
    // frames. Tests that need other settings build a second service over the same store and
    // tables.
    GameService game{store, tables, {2, "", true, 100}, [this] { return now; }};
};

// The steps build on each other over connection 1: what has been verified there is state of the
// login service, and the later requests succeed or fail by it.
TEST_F(DevServerServices, VerifyCreateAndLogOnActForTheVerifiedAccount) {
    PbLogin::LoginVerifyReq verify;
    verify.set_username("device");
    verify.set_third_key("wrong");
    Answer refused;
    login.handle(1, frame(401, verify), refused);
    ASSERT_EQ(refused.frames.size(), 1u);
    // The refusal comes back as an ordinary reply with a return code and leaves the connection
    // unverified, which the create request below depends on.
    EXPECT_EQ(refused.frames[0].retcode, 10402);

    PbLogin::CreateReq create;
    create.set_username("device");
    create.set_role("Ann");
    Answer unverified;
    login.handle(1, frame(407, create), unverified);
    EXPECT_EQ(unverified.frames.at(0).retcode, 10403) << "nothing was verified on this connection";

    // The same connection may try again after a refusal; this success binds it to the account
    // "device".
    verify.set_third_key("bubbles");
    Answer verified;
    login.handle(1, frame(401, verify), verified);
    EXPECT_EQ(verified.frames.at(0).retcode, 0);

    // The request now names an account that was not verified. The role must still go to "device",
    // since the owner is taken from the connection and not from the message.
    create.set_username("somebody-else");
    Answer created;
    login.handle(1, frame(407, create), created);
    PbLogin::CreateRsp role;
    ASSERT_TRUE(role.ParseFromString(created.frames.at(0).payload));
    EXPECT_EQ(store.role(role.roleid())->account, "device") << "the verified account, not the one named";

    // Written directly into the store, because a create request on this connection would make the
    // role belong to "device".
    const RoleRecord foreign = store.createRole("other-device", 1, 1, "Foe", now);
    PbLogin::LogonReq logon;
    logon.set_roleid(foreign.roleid);
    Answer denied;
    login.handle(1, frame(405, logon), denied);
    EXPECT_EQ(denied.frames.at(0).retcode, 10403) << "a role of another account";

    // The denied logon above must not have cost the connection its verification: the account's own
    // role is granted right after it.
    logon.set_roleid(role.roleid());
    Answer granted;
    login.handle(1, frame(405, logon), granted);
    PbLogin::LogonRsp grant;
    ASSERT_TRUE(grant.ParseFromString(granted.frames.at(0).payload));
    EXPECT_EQ(grant.gs_port(), 21501);
    // The granted key is how the two services meet: the login service stores it for the role, and
    // a game login later presents it as its token. It therefore has to resolve to this role in the
    // shared store.
    EXPECT_EQ(store.roleOfToken(grant.key()), std::optional<RoleId>(role.roleid()));
    EXPECT_EQ(granted.frames.at(0).text.find(grant.key()), std::string::npos) << "the log line hides the key";
}

// Uses one connection for a refused and then an accepted login, so it also shows that a wrong
// token does not bar a later attempt with the right one.
TEST_F(DevServerServices, LoginAnswersWithTheRecordThenTheSyncAndRefusesForeignTokens) {
    const RoleRecord role = store.createRole("device", 1, 1, "Ann", now);
    store.setToken(role.roleid, "good", now);
    gsproto::LoginReq req;
    req.set_account("device");
    req.set_roleid(role.roleid);
    req.set_token("bad");
    Answer bad;
    game.handle(1, frame(501, req), bad);
    // A refused login gets its reply and nothing else; no part of the role's sync may follow it.
    EXPECT_EQ(commands(bad), std::vector<std::uint32_t>{502});
    EXPECT_EQ(bad.frames[0].retcode, 10702);

    req.set_token("good");
    Answer good;
    game.handle(1, frame(501, req), good);
    // The reply 502 comes first and the sync's pushes follow. The whole vector is compared, so a
    // push that is added, dropped or moved fails here and the list has to be changed along with
    // the service.
    const std::vector<std::uint32_t> expected = {502, 526,  569,  610, 618,  604,
                                                 842, 1005, 1006, 519, 1030, 1010};
    EXPECT_EQ(commands(good), expected);
    gsproto::LoginRsp rsp;
    ASSERT_TRUE(rsp.ParseFromString(good.frames[0].payload));
    // The role was created without any money being set, so the figure shows that the first login
    // itself gives the starting sum.
    EXPECT_EQ(rsp.info().money(), GameService::kStartMoney);
    EXPECT_TRUE(rsp.first_login());
    EXPECT_EQ(rsp.info().extattri().itemlist_gift().itemlist().items_size(), 3) << "the day's gift boxes";
}

TEST_F(DevServerServices, RequestsBeforeTheLoginAreRefusedAndOthersNamedRolesAreIgnored) {
    gsproto::BuyItemReq buy;
    // 201 exists in the purchase table, so the refusal can come only from the missing login and
    // not from an unknown article.
    buy.set_id(201);
    Answer early;
    game.handle(7, frame(540, buy), early);
    ASSERT_EQ(early.frames.size(), 1u);
    // Even a refused request is answered under its own reply command, here 541 for 540, with the
    // reason in the return code.
    EXPECT_EQ(early.frames[0].cmd, 541u);
    EXPECT_EQ(early.frames[0].retcode, 10703);

    const RoleId other = store.createRole("other", 1, 1, "Other", now).roleid;
    const RoleId self = loggedIn(1, "self");
    gsproto::NotifyClientSpirit spirit;
    // Sent on the connection of "self" but naming "other": the value must land on the role that is
    // logged in.
    spirit.set_roleid(std::to_string(other));
    spirit.set_spirit(2);
    Answer a;
    game.handle(1, frame(622, spirit), a);
    EXPECT_EQ(store.value(self, "spirit", -1), 2);
    // The last argument of value is what comes back when nothing is stored, so -1 here means that
    // no spirit was ever written for the other role.
    EXPECT_EQ(store.value(other, "spirit", -1), -1);
}

TEST_F(DevServerServices, PurchasesSpendLeavesAndPushTheNewBalances) {
    const RoleId role = loggedIn(1, "buyer");
    // Replaces the starting money with a sum that pays for one purchase at 30 but not for two.
    store.setValue(role, "money", 40);
    gsproto::BuyItemReq buy;
    buy.set_id(201);
    Answer first;
    game.handle(1, frame(540, buy), first);
    // The reply comes first, then the pushes with the changed balances. The extra parentheses keep
    // the preprocessor from splitting the braced list at its commas; a list of one element does
    // without them.
    EXPECT_EQ(commands(first), (std::vector<std::uint32_t>{541, 607, 608}));
    EXPECT_EQ(store.value(role, "money"), 10);
    EXPECT_EQ(store.item(role, 145), 1u);

    // 10 leaves are left and the price is 30. The refusal carries no pushes, because no balance
    // has changed.
    Answer poor;
    game.handle(1, frame(540, buy), poor);
    EXPECT_EQ(commands(poor), std::vector<std::uint32_t>{541});
    EXPECT_EQ(poor.frames[0].retcode, 10514);
    // No row has the id 999. The code differs from the one for too little money, so the two
    // refusals can be told apart.
    buy.set_id(999);
    Answer unknown;
    game.handle(1, frame(540, buy), unknown);
    EXPECT_EQ(unknown.frames.at(0).retcode, 10513);
}

// Covers the bulk upload: merging with the stored bests, stars worked out from the thresholds, and
// the split of the reply into pages.
TEST_F(DevServerServices, StageScoresKeepTheBestAndComeBackInPagesEndingWithFinish) {
    const RoleId role = loggedIn(1, "scorer");
    gserrproto::NTFStageScoreReqEx upload;
    // The entry for stage 0 must leave no trace: the star total below stays at 2 + 1 and the
    // current stage at 3.
    for (const auto& [stage, points] : {std::pair{1u, 250u}, std::pair{2u, 150u}, std::pair{0u, 0u}}) {
        auto* s = upload.mutable_stagescorelist()->add_scores();
        s->set_stageid(stage);
        s->set_score(points);
        // The star count is sent as 0 on purpose for the check: the totals expected below can come
        // only from the scores.
        s->set_star(0);
    }
    Answer a;
    game.handle(1, frame(1017, upload), a);
    ASSERT_EQ(commands(a), (std::vector<std::uint32_t>{1018}));
    gserrproto::NTFStageScoreRspEx page;
    ASSERT_TRUE(page.ParseFromString(a.frames[0].payload));
    // Two scores fill exactly one page of two, and that page is already marked as the last; no
    // empty page follows it.
    EXPECT_EQ(page.finish(), 1u);
    // One past the highest of the two stages that now have a score.
    EXPECT_EQ(page.currentstage(), 3u);
    EXPECT_EQ(page.totalstarcount(), 3u) << "stars from the thresholds: 2 + 1";
    // Kept for comparison with the second upload, which brings no better score.
    const std::uint64_t version = page.curversion();

    // Three more scores written behind the service's back bring the role to five. The version
    // expected below is still the old one, so such direct writes must not count as a change.
    store.setStageScore(role, 3, {100, 1});
    store.setStageScore(role, 4, {100, 1});
    store.setStageScore(role, 5, {100, 1});
    // Lowers the reported score of stage 1 from 250 to 10; the other entries are sent again as
    // they were.
    upload.mutable_stagescorelist()->mutable_scores(0)->set_score(10);
    Answer again;
    game.handle(1, frame(1017, upload), again);
    ASSERT_EQ(commands(again), (std::vector<std::uint32_t>{1018, 1018, 1018}))
        << "five stages in pages of two";
    std::vector<std::uint32_t> finishes;
    for (const Outgoing& o : again.frames) {
        // Parsing clears the message first, so one object can be reused for each page without
        // fields left over from the one before.
        ASSERT_TRUE(page.ParseFromString(o.payload));
        finishes.push_back(page.finish());
        EXPECT_EQ(page.curversion(), version) << "a lower score changes nothing";
    }
    // Pages of 2, 2 and 1 scores: only the last one carries the finish mark, by which the client
    // knows that the list is complete.
    EXPECT_EQ(finishes, (std::vector<std::uint32_t>{0, 0, 1}));
    EXPECT_EQ(store.stageScores(role).at(1).score, 250u);
}

// A reported stage score counts for a stage the role has reached, and only when it beats the best; the
// reply carries the version either way.
TEST_F(DevServerServices, AStageScoreCountsOnlyForAReachedStage) {
    const RoleId role = loggedIn(1, "reporter");
    struct Case {
        std::uint32_t stage, score;
        bool stored;
    };
    // The order matters, because each case starts from what the earlier ones stored. 500 on stage
    // 2 is refused while stage 1 has no score and accepted once 250 is stored there; stage 9 is
    // still out of reach at the end.
    for (const Case& c : {Case{2, 500, false}, Case{1, 250, true}, Case{1, 100, false}, Case{2, 500, true},
                          Case{9, 900, false}}) {
        gserrproto::SetStageScoreReqEx req;
        req.set_roleid("1");
        req.set_stageid(c.stage);
        req.set_score(c.score);
        Answer a;
        game.handle(1, frame(1019, req), a);
        // The reply has the same command whether or not the score was taken, so the client cannot
        // tell from the command alone that nothing was stored.
        ASSERT_EQ(commands(a), (std::vector<std::uint32_t>{1020})) << c.stage;
        gserrproto::SetStageScoreRspEx rsp;
        ASSERT_TRUE(rsp.ParseFromString(a.frames[0].payload));
        EXPECT_EQ(rsp.roleid(), std::to_string(role)) << "the session's role, not the one named";
        const auto scores = store.stageScores(role);
        const auto it = scores.find(c.stage);
        // Compares with the reported score and not merely for presence: after 100 is reported on
        // stage 1 there is still an entry, but it holds 250, so the case counts as not stored.
        EXPECT_EQ(it != scores.end() && it->second.score == c.score, c.stored) << c.stage << " " << c.score;
    }
}

// Seeded friends come once, at the role's first login, with a best score on every stage that places
// friend 1 first; the friends' ranking of a stage lists them with the role's own best.
TEST_F(DevServerServices, SeededFriendsRankOnEveryStage) {
    // A second service over the same store; the fifth setting is the number of friends to seed,
    // here 2, which the fixture's own service leaves at its default.
    GameService seeding{store, tables, {2, "", true, 100, 2}, [this] { return now; }};
    const RoleRecord me = store.createRole("seeded", 1, 1, "seeded-name", now);
    store.setToken(me.roleid, "token-seeded", now);
    gsproto::LoginReq req;
    req.set_account("seeded");
    req.set_token("token-seeded");
    req.set_roleid(me.roleid);
    // Logs in twice with the same request: seeding again at the second login would show as more
    // than two friends.
    for (int login = 0; login < 2; ++login) {
        Answer a;
        seeding.handle(1, frame(501, req), a);
    }
    ASSERT_EQ(store.friends(me.roleid).size(), 2u) << "made once";
    // 1200 lies between the friends' scores on stage 1, 1410 and 1010, so the role's own row has
    // to be sorted into the middle and cannot pass by being put at either end.
    store.setStageScore(me.roleid, 1, {1200, 1});
    gserrproto::GetFriendScoreRankReq rank;
    rank.set_stageid(1);
    Answer a;
    seeding.handle(1, frame(853, rank), a);
    ASSERT_EQ(commands(a), (std::vector<std::uint32_t>{854}));
    gserrproto::GetFriendScoreRankRsp rsp;
    ASSERT_TRUE(rsp.ParseFromString(a.frames[0].payload));
    ASSERT_EQ(rsp.scoreranks_size(), 3);
    EXPECT_EQ(rsp.scoreranks(0).score(), 1410u) << "friend 1: 1000 + 400 + 10";
    EXPECT_EQ(rsp.scoreranks(1).roleid(), std::to_string(me.roleid));
    EXPECT_EQ(rsp.scoreranks(2).score(), 1010u);
    // Ranks count from 1 while the rows count from 0, so the row at index 2 has rank 3.
    EXPECT_EQ(rsp.scoreranks(2).rank(), 3u);
}

// A role started with leaves and a reached stage has them from its first login: one-star bests on the
// stages before it and its chapter open; a later login gives nothing again.
TEST_F(DevServerServices, ARoleCanStartWithLeavesAndAReachedStage) {
    // Makes the first threshold of stage 2 differ from that of stage 1, so the scores expected
    // below, 100 and 150, show that each best is taken from its own stage's row.
    tables.stages[2].thresholds[0] = 150;
    // The stage to start at belongs to chapter 2 and its row is marked as locked, so the login has
    // to open the chapter as well as fill in the scores.
    tables.stages[3] = {2, true, 10, 24, {100, 200, 300}};
    // The last three settings are 0 seeded friends, 500 leaves and stage 3 as the stage reached.
    GameService starting{store, tables, {2, "", true, 100, 0, 500, 3}, [this] { return now; }};
    const RoleRecord me = store.createRole("starter", 1, 1, "starter-name", now);
    store.setToken(me.roleid, "token-starter", now);
    gsproto::LoginReq req;
    req.set_account("starter");
    req.set_token("token-starter");
    req.set_roleid(me.roleid);
    Answer a;
    starting.handle(1, frame(501, req), a);
    ASSERT_FALSE(a.frames.empty());
    gsproto::LoginRsp rsp;
    ASSERT_TRUE(rsp.ParseFromString(a.frames.front().payload));
    EXPECT_EQ(rsp.info().money(), 500u);
    auto scores = store.stageScores(me.roleid);
    // Reached means not yet played: stages 1 and 2 get a score and stage 3 gets none.
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores.at(1).score, 100u);
    EXPECT_EQ(scores.at(2).score, 150u);
    EXPECT_EQ(scores.at(2).star, 1u);
    EXPECT_EQ(store.value(me.roleid, "lock_chapter", 1), 2);
    // Read with 1 as the fallback, so the 0 must really have been written; a value that was never
    // stored would fail here.
    EXPECT_EQ(store.value(me.roleid, "lock_locked", 1), 0);
    // A better score than the 100 given at the start. If the second login handed out the starting
    // scores again, it would be overwritten.
    store.setStageScore(me.roleid, 1, {900, 3});
    Answer again;
    starting.handle(1, frame(501, req), again);
    EXPECT_EQ(store.stageScores(me.roleid).at(1).score, 900u) << "given once";
}

// Walks through three claims, two on one day and one on the next; the award depends on the day in
// the cycle.
TEST_F(DevServerServices, TheSignInAwardIsTakenOncePerDay) {
    const RoleId role = loggedIn(1, "signer");
    gserrproto::GetSignAwardReq req;
    Answer first;
    game.handle(1, frame(1015, req), first);
    Answer second;
    game.handle(1, frame(1015, req), second);
    EXPECT_EQ(store.value(role, "money"), GameService::kStartMoney + 20) << "day one of the cycle, once";
    // The repeated claim is still answered, so the client is not left waiting; just the payment is
    // missing.
    EXPECT_EQ(commands(second), std::vector<std::uint32_t>{1016});
    // A whole day of 86400 seconds moves the clock to the next calendar day whatever the time of
    // day was.
    now += 86400;
    Answer nextDay;
    game.handle(1, frame(1015, req), nextDay);
    EXPECT_EQ(store.item(role, 145), 1u) << "day two gives its prop";
}

// A role has at most one live connection. The newer login wins, and the older connection is given
// up.
TEST_F(DevServerServices, ANewerLoginEndsTheRolesOlderConnection) {
    const RoleId role = loggedIn(1, "twice");
    gsproto::LoginReq req;
    req.set_account("twice");
    req.set_token("token-twice");
    req.set_roleid(role);
    Answer a;
    game.handle(2, frame(501, req), a);
    // The service does not close anything itself: it names the connections to be closed in the
    // answer and leaves that to whoever runs the sockets.
    EXPECT_EQ(a.close, std::vector<ConnId>{1});
    // The old connection loses its role within the same call, so a request still arriving on it is
    // no longer taken as the role's.
    EXPECT_EQ(game.roleOf(1), std::nullopt);
    EXPECT_EQ(game.roleOf(2), std::optional<RoleId>(role));
}

TEST_F(DevServerServices, TheNoticeControlLinePushesTheTextToEveryRoleOnline) {
    loggedIn(1, "first");
    loggedIn(2, "second");
    struct Case {
        std::string line;
        bool taken;
        std::string reply;
        // The number of notice frames expected, one for each role online.
        std::size_t pushes;
    };
    // The command word counts with the space after it: "notice " is recognised and refused for
    // lack of text, while "noticeboard" is not this command at all. The doubled backslash puts a
    // backslash and an n into the line, as an operator would type them.
    for (const Case& c :
         std::vector<Case>{{"notice <C=2>Festival\\nTwo lines", true, "ok notice to 2 roles", 2},
                           {"notice ", true, "error notice needs a text", 0},
                           {"noticeboard", false, "", 0},
                           {"clear", false, "", 0}}) {
        Answer a;
        std::string reply;
        // The result says whether the line was recognised, not whether it succeeded; an error is
        // reported in the reply with the result still true. For a line that is not taken, the
        // reply has to stay empty.
        EXPECT_EQ(game.command(c.line, a, reply), c.taken) << c.line;
        EXPECT_EQ(reply, c.reply) << c.line;
        ASSERT_EQ(a.frames.size(), c.pushes) << c.line;
        for (const Outgoing& o : a.frames) {
            gserrproto::NoticeBoardMsg notice;
            ASSERT_TRUE(notice.ParseFromString(o.payload));
            EXPECT_EQ(o.cmd, 560u);
            EXPECT_EQ(notice.msg(), "<C=2>Festival\nTwo lines") << "a typed \\n is a line break";
        }
    }
}

// The ad flag of a login's sync, and of the control line's pushes: what each frame's adisshow says.
std::vector<std::uint32_t> adFlags(const Answer& a) {
    std::vector<std::uint32_t> shown;
    for (const Outgoing& o : a.frames) {
        // Frames of other kinds are skipped, so the same helper serves a full login sync with its
        // many pushes and a control line's answer. No flag frame at all gives an empty list, which
        // differs from a frame saying 0.
        if (o.cmd == gamecmd::NOTIFY_ADFLAG) {
            gserrproto::NotifyAdFlag flag;
            EXPECT_TRUE(flag.ParseFromString(o.payload));
            shown.push_back(flag.adisshow());
        }
    }
    return shown;
}

// Ads are off until the setting or the control line turns them on: then every role online hears it at once,
// and every later login's sync says so, until `ads off`.
TEST_F(DevServerServices, TheAdsSettingAndControlLineTurnVideosOnForTheSync) {
    // Logs a new role in and returns the flags of its sync. Connections are numbered from 10
    // upwards by role id, to stay clear of the small numbers used elsewhere in the test. Each call
    // leaves one more role online, and the counts in the control line's replies depend on that.
    auto syncFlags = [this](const std::string& account) {
        const RoleRecord role = store.createRole(account, 1, 1, account, now);
        store.setToken(role.roleid, "t-" + account, now);
        gsproto::LoginReq req;
        req.set_account(account);
        req.set_token("t-" + account);
        req.set_roleid(role.roleid);
        Answer a;
        game.handle(static_cast<ConnId>(10 + role.roleid % 100), frame(501, req), a);
        return adFlags(a);
    };
    EXPECT_EQ(syncFlags("before"), std::vector<std::uint32_t>{0}) << "ads are off by default";
    // With the role of "before" this makes two online, the number the first control line reports.
    loggedIn(1, "first");
    struct Case {
        std::string line;
        std::string reply;
        std::vector<std::uint32_t> pushed;
        std::uint32_t atLogin;
    };
    // The refused lines push nothing and leave the setting as it was. "ads off" reaches three
    // roles, because the login made after "ads on" has joined the first two.
    for (const Case& c : std::vector<Case>{{"ads on", "ok ads on to 2 roles", {1, 1}, 1},
                                           {"ads maybe", "error ads on|off", {}, 1},
                                           {"ads on now", "error ads on|off", {}, 1},
                                           {"ads off", "ok ads off to 3 roles", {0, 0, 0}, 0}}) {
        SCOPED_TRACE(c.line);
        Answer a;
        std::string reply;
        EXPECT_TRUE(game.command(c.line, a, reply));
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(adFlags(a), c.pushed);
        // A further login is made just after the two lines that change the setting; logging in
        // after the refused ones too would raise the count that "ads off" reports.
        if (c.line == "ads on") {
            EXPECT_EQ(syncFlags("after-on"), std::vector<std::uint32_t>{1});
        } else if (c.line == "ads off") {
            EXPECT_EQ(syncFlags("after-off"), std::vector<std::uint32_t>{0});
        }
    }

    GameService::Config on{2, "", true, 100};
    // Set by name after the positional settings, so the other values stay those of the fixture's
    // service.
    on.showAds = true;
    // A separate service, because the control lines above have already changed the running setting
    // of the fixture's one.
    GameService shown{store, tables, on, [this] { return now; }};
    const RoleRecord role = store.createRole("set", 1, 1, "set", now);
    store.setToken(role.roleid, "t-set", now);
    gsproto::LoginReq req;
    req.set_account("set");
    req.set_token("t-set");
    req.set_roleid(role.roleid);
    Answer a;
    shown.handle(7, frame(501, req), a);
    EXPECT_EQ(adFlags(a), std::vector<std::uint32_t>{1}) << "the setting turns ads on from the start";
}

// Needs no store or service: describe turns a message into log text on its own.
TEST(DevServerLogText, SecretsAreHiddenWhereverTheyAre) {
    gsproto::LoginReq login;
    login.set_account("acc");
    login.set_token("s3cr3t-token");
    const std::string text = describe(login);
    EXPECT_EQ(text.find("s3cr3t-token"), std::string::npos);
    // The harmless field must still be readable; without this check an empty text would pass as
    // hiding the token.
    EXPECT_NE(text.find("acc"), std::string::npos);
    PbLogin::LoginVerifyReq verify;
    verify.set_third_key("bubbles");
    EXPECT_EQ(describe(verify).find("bubbles"), std::string::npos);
    PbLogin::LogonRsp logon;
    logon.set_key("issued-key");
    EXPECT_EQ(describe(logon).find("issued-key"), std::string::npos);
    // The limit of 20 may be exceeded by up to three bytes, which leaves room for a mark that the
    // text was cut.
    EXPECT_LE(describe(logon, 20).size(), 23u) << "cut to the limit";
}

// The limit is in characters, not bytes, and text that is not valid UTF-8 is refused whole instead
// of being repaired or shortened.
TEST_F(DevServerServices, ANewNameIsOneToEighteenWellFormedCharactersWithoutControls) {
    const RoleId role = loggedIn(1, "renamer");
    std::string eighteenCjk;
    for (int i = 0; i < 18; ++i) {
        // One character of three bytes. Eighteen of them take 54 bytes, so a limit that counted
        // bytes would wrongly refuse the name.
        eighteenCjk += "\xE4\xBD\xA0";
    }
    struct Case {
        const char* what;
        std::string name;
        bool accepted;
    };
    // The accepted names come first, so each refused one has an earlier name it must leave in
    // place. The overlong form is written as two literals because a hex escape takes in all hex
    // digits that follow, and the "e" of "etc" would be read as one.
    const Case cases[] = {
        {"plain", "Renamed", true},
        {"eighteen CJK characters", eighteenCjk, true},
        {"nineteen characters", std::string(19, 'a'), false},
        {"empty", "", false},
        {"a cut-off sequence", "Ann\xE4\xBD", false},
        {"an overlong form",
         "\xC0\xAF"
         "etc",
         false},
        {"a lone surrogate", "x\xED\xA0\x80", false},
        {"a control character", "Ann\tBob", false},
        {"DEL", "Ann\x7F", false},
    };
    for (const Case& c : cases) {
        gsproto::ChangeNameReq req;
        req.set_roleid(std::to_string(role));
        req.set_newname(c.name);
        Answer a;
        game.handle(1, frame(619, req), a);
        ASSERT_EQ(a.frames.size(), 1u) << c.what;
        EXPECT_EQ(a.frames[0].cmd, 620u) << c.what;
        EXPECT_EQ(a.frames[0].retcode, c.accepted ? 0 : 10531) << c.what;
        // Checks both directions at once: an accepted name is stored, and a refused one leaves the
        // stored name different from the one asked for.
        EXPECT_EQ(store.role(role)->name == c.name, c.accepted) << c.what;
    }
}

// Each service keeps its own notion of a connection being logged in: for the login service it is
// the verified account, for the game service the role.
TEST_F(DevServerServices, AConnectionIsLoggedInOnceVerifiedOrOnceItsRoleLoggedIn) {
    PbLogin::LoginVerifyReq verify;
    verify.set_username("device-l");
    verify.set_third_key("wrong");
    // Reused for all the calls, since only the state of the connections is looked at and not the
    // frames.
    Answer a;
    login.handle(7, frame(401, verify), a);
    EXPECT_FALSE(login.loggedIn(7)) << "a refused guest key";
    verify.set_third_key("bubbles");
    login.handle(7, frame(401, verify), a);
    EXPECT_TRUE(login.loggedIn(7));
    // Closing must forget the verification, or a later client given the same connection number
    // would inherit it.
    login.closed(7);
    EXPECT_FALSE(login.loggedIn(7));

    game.handle(8, frame(509, gsproto::PingReq()), a);
    EXPECT_FALSE(game.loggedIn(8)) << "a ping is not a login";
    // This is the fixture's helper, which performs a login; the calls on login and game ask the
    // services for their state.
    loggedIn(8, "device-g");
    EXPECT_TRUE(game.loggedIn(8));
}

}  // namespace
}  // namespace devserver

namespace devserver {
namespace {

// The client's used-prop report, as the game server reads it, over two reports asked for before the
// server's item list came back (a prop ball fired, then the battle's exit): the server takes each use once.
TEST_F(DevServerServices, AUseReportedTwiceBeforeTheItemListIsTakenOnce) {
    // Fills the client's global tables. It is called again at the end, so the prop count changed
    // here does not reach later tests in the same process.
    initGameDataInfo();
    // The ledger keeps the reported uses in the player's save (without one, in a stand-in that lives as
    // long as the process, where an earlier case's count would be taken for this one's): a fresh save.
    const testsupport::TempDir dir("hexpop-prop-report");
    ::game client;
    // The type is written with a leading :: because inside the fixture the plain name means the
    // service member. The client is declared after the directory and so is destroyed before it,
    // while the save's file is still in place.
    client._ud = std::make_unique<userDefaultData>();
    ASSERT_TRUE(client._ud->open((dir / "userDefault.sqlite").string()));
    ::game* const savedGame = g_gi;
    // The client code finds its save through this global pointer. The object is local, so the old
    // pointer has to be put back before the test ends.
    g_gi = &client;
    const RoleId role = loggedIn(1, "player");
    store.setItem(role, 145, 3);
    // The link state is a process-wide flag as well; it is remembered here and restored below.
    const bool link = g_connetNetStatus;
    g_connetNetStatus = true;
    std::vector<Answer> answers;
    // Stands in for the network: the controller's report is turned into a request and handed
    // straight to the game service. The answer is only stored and never passed back to the
    // controller, which keeps it in the state before an item list has arrived.
    PropController props([&](const platform::Value& fields) {
        gsproto::DeleteItemReq req;
        req.set_roleid(fields.get("roleid").asText());
        const platform::Value& items = fields.get("itemlist").get("items");
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto* item = req.mutable_itemlist()->add_items();
            item->set_id(static_cast<std::uint32_t>(items.at(i).get("id").asInt()));
            item->set_num(static_cast<std::uint32_t>(items.at(i).get("num").asInt()));
        }
        // The slot has to exist before the call, because the service writes into the last element.
        answers.emplace_back();
        game.handle(1, frame(615, req), answers.back());
    });
    // Gives the client's own table the same three props that the server holds, so both sides start
    // from one count.
    for (PropInfo& info : GAME_DATA_INFO.propInfos_t.value) {
        if (info.propType == 145) {
            info.propSum = 3;
        }
    }
    props.useAprop(145);
    // The first submit reports one use and takes the server from 3 to 2. The second finds no use
    // that was not yet reported and must send nothing.
    props.submitUsedProp();
    props.submitUsedProp();
    EXPECT_EQ(store.item(role, 145), 2u);
    props.useAprop(145);
    props.submitUsedProp();
    EXPECT_EQ(store.item(role, 145), 1u) << "a later use is taken in its turn";
    // Three submits make two requests: the repeated one is held back by the client, not sorted out
    // by the server.
    EXPECT_EQ(answers.size(), 2u);
    g_connetNetStatus = link;
    g_gi = savedGame;
    initGameDataInfo();
}

// The endless tickets held are one figure: the login reply's item list names it as item 2006 whatever set
// it (a new role's one, the ticket state, a control line), `set ROLE tickets N` pushes the item list to the
// role online, and an item 2006 reported used takes from it.
TEST_F(DevServerServices, TheTicketCountIsTheItemListsTicketItem) {
    // Returns the count of the ticket item in a list, or -1 when the list does not name it, so
    // that an absent item and a count of 0 can be told apart.
    const auto listed = [](const auto& itemlist) -> std::int64_t {
        for (const auto& item : itemlist.items()) {
            if (item.id() == gamecmd::kTicketItem) {
                return item.num();
            }
        }
        return -1;
    };
    // Logs the role in again on the same connection and reads the tickets from the reply. It
    // relies on the token that the helper has stored for the account "player".
    const auto loginTickets = [&](RoleId role) {
        gsproto::LoginReq req;
        req.set_account("player");
        req.set_token("token-player");
        req.set_roleid(role);
        Answer a;
        game.handle(1, frame(501, req), a);
        gsproto::LoginRsp rsp;
        EXPECT_TRUE(rsp.ParseFromString(a.frames.at(0).payload));
        return listed(rsp.info().itemlist());
    };
    const RoleId role = loggedIn(1, "player");
    EXPECT_EQ(loginTickets(role), GameService::kStartTickets) << "a new role's ticket";

    gserrproto::UpdateEndlessTicketReq update;
    // The client reports its ticket state as 0, which takes away the one ticket a new role begins
    // with.
    update.set_curticketnum(0);
    Answer state;
    game.handle(1, frame(1007, update), state);
    EXPECT_EQ(loginTickets(role), 0) << "named also when none is held";

    Answer set;
    std::string reply;
    // The control line writes the count in place of the old one, so the 4 is the total and is not
    // added to what was held.
    ASSERT_TRUE(game.command("set " + std::to_string(role) + " tickets 4", set, reply));
    EXPECT_EQ(reply, "ok set " + std::to_string(role) + " tickets 4");
    ASSERT_EQ(commands(set), std::vector<std::uint32_t>{608}) << "the role is online";
    gsproto::NotifyItemList pushed;
    ASSERT_TRUE(pushed.ParseFromString(set.frames[0].payload));
    EXPECT_EQ(listed(pushed.itemlist()), 4);

    gsproto::DeleteItemReq used;
    auto* item = used.mutable_itemlist()->add_items();
    // Reported through the ordinary item request. It must lower the ticket figure by one, from 4
    // to 3, and not some separate item count.
    item->set_id(gamecmd::kTicketItem);
    item->set_num(1);
    Answer deleted;
    game.handle(1, frame(615, used), deleted);
    EXPECT_EQ(store.value(role, "ticketnum", 0), 3);
    EXPECT_EQ(loginTickets(role), 3);
}

// The newcomer task's claims and restarts: a stage day counts the role's cleared stages, every day pays
// once, the final gift twice, and a restart of a day that still runs is not sold again.
TEST_F(DevServerServices, NewcomerDaysPayOnceTheFinalGiftTwiceAndARunningRestartIsNotSoldAgain) {
    // Each row gives the price of a restart and then the award. Item 2001 is paid out as money, so
    // day one costs 10 to restart and pays 20 leaves.
    tables.beginnerTasks[101] = {10, {2001, 20}};
    tables.beginnerTasks[108] = {0, {2001, 100}};
    const RoleId role = loggedIn(1, "newcomer");
    // Returns the return code of a claim, or -1 when no answer came, so silence cannot be mistaken
    // for the success code 0.
    const auto claim = [&](std::uint32_t taskid) {
        rankproto::TaskAwardReq req;
        req.set_taskid(taskid);
        Answer a;
        game.handle(1, frame(945, req), a);
        return a.frames.empty() ? -1 : a.frames.front().retcode;
    };
    // Day 1 asks for five cleared stages; the role has four, then five.
    store.setTask(role, TaskRecord{101, static_cast<std::uint64_t>(now), 3600, 0, 0, 0, 5, 1, 0, 0, 0, 0});
    // The task row itself stays at progress 0: what counts for this day are the stage scores in
    // the store, including those of stages without a table row.
    for (std::uint32_t stage = 1; stage <= 4; ++stage) {
        store.setStageScore(role, stage, {100, 1});
    }
    EXPECT_EQ(claim(101), 10535) << "four stages cleared";
    store.setStageScore(role, 5, {100, 1});
    EXPECT_EQ(claim(101), 0);
    EXPECT_EQ(claim(101), 10536) << "claimed already";
    EXPECT_EQ(store.value(role, "money"), GameService::kStartMoney + 20);

    // The final gift depends on the days before it, so the remaining ones are stored with their
    // progress at the target, 5 of 5.
    for (std::uint32_t id = 102; id <= 107; ++id) {
        store.setTask(role, TaskRecord{id, static_cast<std::uint64_t>(now), 3600, 0, 0, 5, 5, 1, 1, 0, 0, 1});
    }
    EXPECT_EQ(claim(108), 0);
    EXPECT_EQ(claim(108), 0);
    EXPECT_EQ(claim(108), 10536) << "both awards of the final gift are taken";
    // Day one's 20 and a single 100: the two claims of the final gift do not pay the same thing.
    // Between them they bring 100 leaves and the three props checked next.
    EXPECT_EQ(store.value(role, "money"), GameService::kStartMoney + 20 + 100);
    EXPECT_EQ(store.item(role, 145), 3u);

    // Day 1 again, run out yesterday: restarted once for its price; the second request is refused.
    store.setTask(role,
                  TaskRecord{101, static_cast<std::uint64_t>(now - 86400), 3600, 0, 0, 0, 5, 1, 0, 0, 0, 0});
    // Asks to buy day one again with the start set to the present, as the game would send it.
    // Returns the code, or -1 without an answer.
    const auto restart = [&] {
        rankproto::BuyTaskRestartReq req;
        req.set_roleid(std::to_string(role));
        immortaldb::Task* task = req.mutable_task();
        task->set_taskid(101);
        task->set_activetime(static_cast<std::uint64_t>(now));
        task->set_durationtime(3600);
        task->set_totalschedule(5);
        Answer a;
        game.handle(1, frame(941, req), a);
        return a.frames.empty() ? -1 : a.frames.front().retcode;
    };
    // The difference is taken from here, so the awards paid above do not matter. The day was
    // activated 86400 seconds ago for 3600, so it is over and may be bought; after the first
    // purchase it runs again, and the second costs nothing.
    const std::int64_t before = store.value(role, "money");
    EXPECT_EQ(restart(), 0);
    EXPECT_EQ(restart(), 10535);
    EXPECT_EQ(store.value(role, "money"), before - 10);
}

}  // namespace
}  // namespace devserver

namespace devserver {
namespace {

// The friend requests act for the role logged in on the connection, whatever role a field names: the
// friendship ended, the help requests sent, the position kept and the neighbours and strangers found.
TEST_F(DevServerServices, FriendRequestsActForTheLoggedInRoleWhateverRoleTheyName) {
    // Two roles are online, "mate" is a friend of both and "stranger" of neither. Since the two
    // share a friend, believing the role named in a field would change the wrong friendship and be
    // noticed.
    const RoleId self = loggedIn(1, "self");
    const RoleId other = loggedIn(2, "other");
    const RoleId mate = store.createRole("mate", 1, 1, "Mate", now).roleid;
    const RoleId stranger = store.createRole("stranger", 1, 1, "Stranger", now).roleid;
    store.addFriendship(self, mate);
    store.addFriendship(other, mate);

    gsproto::UpdateGeoPosition position;
    position.set_latitude(31.2);
    position.set_longitude(121.5);
    // The names are crossed: each connection reports a position under the other's role. The two
    // places are 0.1 degree of latitude apart, roughly 11 kilometres, so each role has the other
    // as a neighbour.
    position.set_roleid(std::to_string(other));
    Answer reported;
    game.handle(1, frame(542, position), reported);
    position.set_latitude(31.3);
    position.set_roleid(std::to_string(self));
    game.handle(2, frame(542, position), reported);
    gsproto::LBSNeighborsReq near;
    near.set_roleid(std::to_string(other));
    Answer neighbours;
    game.handle(1, frame(543, near), neighbours);
    gsproto::LBSNeighborsRsp nearRsp;
    ASSERT_EQ(neighbours.frames.size(), 1u);
    ASSERT_TRUE(nearRsp.ParseFromString(neighbours.frames[0].payload));
    // The request names "other". Had the name been believed, the list would hold "self" in place
    // of "other".
    ASSERT_EQ(nearRsp.rfriends_size(), 1);
    EXPECT_EQ(nearRsp.rfriends(0).roleid(), std::to_string(other))
        << "the neighbours of the connection's role";

    gsproto::RfriendReq recommend;
    recommend.set_roleid(std::to_string(other));
    Answer strangers;
    game.handle(1, frame(605, recommend), strangers);
    gsproto::RfriendRsp rfriends;
    ASSERT_FALSE(strangers.frames.empty());
    ASSERT_TRUE(rfriends.ParseFromString(strangers.frames[0].payload));
    for (const auto& info : rfriends.rfriends()) {
        EXPECT_NE(info.roleid(), std::to_string(self)) << "never the role itself";
        EXPECT_NE(info.roleid(), std::to_string(mate)) << "nor its friends";
    }
    // The loop above would also pass over an empty list, so the stranger has to be found to show
    // that anybody was recommended.
    EXPECT_TRUE(
        std::any_of(rfriends.rfriends().begin(), rfriends.rfriends().end(),
                    [stranger](const auto& info) { return info.roleid() == std::to_string(stranger); }));

    // Sent on connection 2, whose role is a friend of the receiver, as is the one on connection 1;
    // the sender stored with the mail tells which of them was taken.
    gserrproto::BatMailSend help;
    help.add_roleid(std::to_string(mate));
    help.set_type(3);
    help.set_chapterid(0);
    Answer asked;
    game.handle(2, frame(567, help), asked);
    const std::vector<MailRecord> mails = store.mails(mate, false);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].sender, other) << "the request goes out from the connection's role";

    gsproto::DeleteFriendReq remove;
    remove.add_roleid(std::to_string(mate));
    remove.set_self(std::to_string(other));
    Answer removed;
    game.handle(1, frame(532, remove), removed);
    EXPECT_FALSE(store.areFriends(self, mate));
    EXPECT_TRUE(store.areFriends(other, mate)) << "the role named in `self` keeps its friend";
}

}  // namespace
TEST_F(DevServerServices, TheAchieveControlLineSetsProgressAStarCanThenBeClaimedOn) {
    // Star targets of 10, 50 and 100, each with its own number of item 145 as the reward.
    tables.achievements[22] = {false, {10, 50, 100}, {{Goods{145, 10}}, {Goods{145, 20}}, {Goods{145, 30}}}};
    const RoleId role = loggedIn(1, "achiever");
    const std::string r = std::to_string(role);
    Answer out;
    std::string reply;
    // Refused in turn are a missing value, an achievement without a row, an unknown role, a
    // negative value and a surplus word. One element is spelled as std::string because a braced
    // list in a range loop needs elements of a single type.
    for (const std::string& bad :
         {"achieve " + r + " 22", "achieve " + r + " 23 10", std::string("achieve 999 22 10"),
          "achieve " + r + " 22 -1", "achieve " + r + " 22 10 more"}) {
        ASSERT_TRUE(game.command(bad, out, reply)) << bad;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the reply begins with "error".
        EXPECT_EQ(reply.rfind("error", 0), 0u) << bad;
    }
    EXPECT_EQ(store.achievements(role).count(22), 0u) << "a refused line changes nothing";
    // Returns 0xffff when no answer came, a value of the same type as the return code and distinct
    // from success.
    const auto claim = [&](std::uint32_t star) {
        gsproto::AchieveAwardItemsReq req;
        req.set_id(22);
        req.set_achievelevel(star);
        Answer a;
        game.handle(1, frame(gamecmd::CMD_ACHIEVE_AWARD_ITEMS_REQ, req), a);
        return a.frames.empty() ? std::uint16_t{0xffff} : a.frames.front().retcode;
    };
    EXPECT_NE(claim(1), 0) << "nothing reached yet";
    ASSERT_TRUE(game.command("achieve " + r + " 22 10", out, reply));
    EXPECT_EQ(reply, "ok achieve " + r + " 22 10");
    EXPECT_EQ(claim(1), 0);
    // Sets the progress below the first target again after star 1 was claimed. The level stays at
    // 2, the star that comes next, so the first reward cannot be claimed a second time.
    ASSERT_TRUE(game.command("achieve " + r + " 22 3", out, reply));
    EXPECT_EQ(store.achievements(role)[22].level, 2u) << "the stars claimed are kept";
    EXPECT_EQ(store.achievements(role)[22].value, 3u);
}

TEST_F(DevServerServices, TheWeekAwardControlLineLeavesLastWeeksEndlessAwardForTheNextLoginToClaimOnce) {
    const RoleId role = loggedIn(1, "ranked");
    const std::string r = std::to_string(role);
    Answer out;
    std::string reply;
    // Both numbers are required and neither may be 0; 101 is too high for the second. An unknown
    // role and a surplus word are refused as well.
    for (const std::string& bad :
         {"weekaward " + r + " 3", "weekaward " + r + " 0 3", "weekaward " + r + " 3 0",
          "weekaward " + r + " 3 101", std::string("weekaward 999 3 3"), "weekaward " + r + " 3 3 more"}) {
        ASSERT_TRUE(game.command(bad, out, reply)) << bad;
        EXPECT_EQ(reply.rfind("error", 0), 0u) << bad;
    }
    ASSERT_TRUE(game.command("weekaward " + r + " 3 3", out, reply));
    EXPECT_EQ(reply, "ok weekaward " + r + " rank 3 level 3");
    // Logs in on connection 2 and picks the week award notice out of the sync, giving a pair of
    // zeros when there is none. The login moves the role to that connection, so the claims below
    // have to be sent there too.
    const auto pushed = [&] {
        Answer a;
        gsproto::LoginReq req;
        req.set_account("ranked");
        req.set_token("token-ranked");
        req.set_roleid(role);
        game.handle(2, frame(501, req), a);
        for (const Outgoing& o : a.frames) {
            gserrproto::EndlessLwAwardTagNotify week;
            if (o.cmd == gamecmd::CMD_ENDLESS_LW_AWARD_TAG_NOTIFY && week.ParseFromString(o.payload)) {
                return std::pair<std::uint32_t, std::int32_t>{week.lastweekrank(), week.lastweekaward()};
            }
        }
        return std::pair<std::uint32_t, std::int32_t>{0, 0};
    };
    EXPECT_EQ(pushed(), (std::pair<std::uint32_t, std::int32_t>{3, 3})) << "the login tells the game";
    const auto claim = [&](std::uint32_t level) {
        gserrproto::GetEndlessWeekAwardReq req;
        req.set_level(level);
        Answer a;
        game.handle(2, frame(gamecmd::CMD_ENDLESS_GET_WEEK_AWARD_REQ, req), a);
        return a.frames.empty() ? std::uint16_t{0xffff} : a.frames.front().retcode;
    };
    // Claiming a level other than the one left must fail without using up the award, because the
    // right claim follows.
    EXPECT_NE(claim(2), 0) << "another level";
    EXPECT_EQ(claim(3), 0);
    EXPECT_NE(claim(3), 0) << "claimed once";
}

}  // namespace devserver

namespace devserver {

// The game's own road with the task: the login sync lists it not started, the window's start and the
// battles' gains come as task updates, and the claim pays once the progress reached the target.
TEST_F(DevServerServices, TheSquirrelControlLineOffersATaskAndMovesItsProgressForAClaimOnce) {
    tables.squirrelTasks[2] = {0, {145, 2}};
    // The goal row holds the kind to collect, the target of 10 and the running time in hours,
    // which the task carries as 24 * 3600 seconds.
    tables.squirrelGoals[2] = {136, 10, 24};
    const RoleId role = loggedIn(1, "squirrel");
    const std::string r = std::to_string(role);
    Answer out;
    std::string reply;
    // Besides the missing number, the unknown role and the surplus word, a task without a row is
    // refused, as is progress outside 0 to 10, the task's target.
    for (const std::string& bad :
         {"squirrel " + r + " 2", "squirrel " + r + " 3 0", std::string("squirrel 999 2 0"),
          "squirrel " + r + " 2 -1", "squirrel " + r + " 2 11", "squirrel " + r + " 2 0 more"}) {
        ASSERT_TRUE(game.command(bad, out, reply)) << bad;
        EXPECT_EQ(reply.rfind("error", 0), 0u) << bad;
    }
    EXPECT_TRUE(store.tasks(role).empty()) << "a refused line changes nothing";
    // The login sync: the game sends its own list (each row's unacknowledged gain) and takes the server's.
    const auto sync = [&](std::vector<immortaldb::Task> mine) {
        rankproto::NTFTasksReq req;
        req.set_roleid(r);
        for (const immortaldb::Task& t : mine) {
            *req.mutable_tasklist()->add_tasks() = t;
        }
        Answer a;
        game.handle(1, frame(gamecmd::CMD_NTF_TASKS_REQ, req), a);
        rankproto::NTFTasksRsp rsp;
        EXPECT_FALSE(a.frames.empty());
        EXPECT_TRUE(!a.frames.empty() && rsp.ParseFromString(a.frames.front().payload));
        EXPECT_EQ(rsp.tasklist().tasks_size(), 1);
        return rsp.tasklist().tasks_size() == 1 ? rsp.tasklist().tasks(0) : immortaldb::Task{};
    };
    // Returns the code of a claim for task 2, or -1 when no answer came.
    const auto claim = [&] {
        rankproto::TaskAwardReq req;
        req.set_taskid(2);
        Answer a;
        game.handle(1, frame(gamecmd::CMD_TASK_AWARD_REQ, req), a);
        return a.frames.empty() ? -1 : a.frames.front().retcode;
    };

    // Progress 0 is valid and means the task is only offered: it can be fetched by a sync but has
    // not begun to run.
    ASSERT_TRUE(game.command("squirrel " + r + " 2 0", out, reply));
    EXPECT_EQ(reply, "ok squirrel " + r + " task 2 0/10");
    immortaldb::Task offered = sync({});
    EXPECT_EQ(offered.taskid(), 2u);
    EXPECT_EQ(offered.tasktype(), 1u);
    EXPECT_EQ(offered.collecttype(), 136u);
    EXPECT_EQ(offered.totalschedule(), 10u);
    EXPECT_EQ(offered.durationtime(), 24u * 3600);
    EXPECT_EQ(offered.activestatus(), 0u) << "offered, not started";
    EXPECT_EQ(claim(), 10535) << "nothing collected";

    // The window starts it; a battle reports 4 collected.
    immortaldb::Task started = offered;
    started.set_activestatus(1);
    started.set_activetime(static_cast<std::uint64_t>(now));
    started.set_settype(1);
    // A gain, not a total: the stored progress is 0, so the update brings it to 4.
    started.set_curschedule(4);
    rankproto::UpdateTaskReq update;
    update.set_roleid(r);
    *update.mutable_task() = started;
    Answer a;
    game.handle(1, frame(gamecmd::CMD_UPDATE_TASK_REQ, update), a);
    ASSERT_EQ(store.task(role, 2)->curschedule, 4u);

    // The line moves the progress of the started task to the target, its start kept; the next login's
    // upload of a gain of 0 leaves it there and succeeded. The game sends the set type of the row the
    // server gave it (0).
    ASSERT_TRUE(game.command("squirrel " + r + " 2 10", out, reply));
    // Nothing gained since the last update. The upload adds 0 to the stored 10, so it must not
    // pull the progress back.
    started.set_curschedule(0);
    started.set_settype(0);
    // The row returned is the server's merged one, and the start time set by the window must have
    // survived both the control line and the upload.
    const immortaldb::Task reached = sync({started});
    EXPECT_EQ(reached.curschedule(), 10u);
    EXPECT_EQ(reached.succstatus(), 1u);
    EXPECT_EQ(reached.activestatus(), 1u);
    EXPECT_EQ(reached.activetime(), static_cast<std::uint64_t>(now));

    EXPECT_EQ(claim(), 0);
    EXPECT_EQ(claim(), 10536) << "claimed already";
    EXPECT_EQ(store.item(role, 145), 2u) << "the reward is paid once";
}

}  // namespace devserver

namespace devserver {

// A task update carries the gain the game has not had acknowledged: it adds to the stored progress
// whatever the set type, except 2, which keeps the larger value.
TEST_F(DevServerServices, ATaskUpdatesGainAddsUpUnlessItAsksForTheLargerValue) {
    const RoleId role = loggedIn(1, "gains");
    struct Case {
        std::uint32_t settype;
        std::uint32_t stored;
        std::uint32_t sent;
        std::uint32_t kept;
    };
    // The first two cases add, 40 + 5 = 45. Set type 2 takes the larger of the two values: 40
    // against 5 stays 40, and 40 against 70 becomes 70.
    for (const Case& c : {Case{0, 40, 5, 45}, Case{1, 40, 5, 45}, Case{2, 40, 5, 40}, Case{2, 40, 70, 70}}) {
        // Written anew for each case, so none starts from the result of the one before. The target
        // of 100 lies above all the results, so it does not limit any of them.
        store.setTask(
            role, TaskRecord{3, static_cast<std::uint64_t>(now), 3600, 1, 138, c.stored, 100, 1, 0, 0, 0, 0});
        rankproto::UpdateTaskReq req;
        req.set_roleid(std::to_string(role));
        immortaldb::Task* task = req.mutable_task();
        task->set_taskid(3);
        task->set_activetime(static_cast<std::uint64_t>(now));
        task->set_durationtime(3600);
        task->set_tasktype(1);
        task->set_collecttype(138);
        task->set_curschedule(c.sent);
        task->set_totalschedule(100);
        task->set_activestatus(1);
        task->set_settype(c.settype);
        Answer a;
        game.handle(1, frame(gamecmd::CMD_UPDATE_TASK_REQ, req), a);
        EXPECT_EQ(store.task(role, 3)->curschedule, c.kept)
            << "set type " << c.settype << ", sent " << c.sent;
    }
}

}  // namespace devserver

namespace devserver {

// Moving the newcomer task's start back a day leaves its unclaimed first day run out: the login sync gives
// the earlier start and the day's earlier activation, and the day can then be bought again once.
TEST_F(DevServerServices, TheNewcomerControlLineMovesTheTaskStartBackSoAnUnclaimedDayRanOut) {
    tables.beginnerTasks[101] = {10, {2001, 20}};
    const RoleId role = loggedIn(1, "late");
    const std::string r = std::to_string(role);
    Answer out;
    std::string reply;
    // There is no start time in the store yet, so there is nothing to move and the line is
    // refused.
    ASSERT_TRUE(game.command("newcomer " + r + " 1", out, reply));
    EXPECT_EQ(reply.rfind("error", 0), 0u) << "the task has not started";
    // One hour ago with a running time of two hours: day one still has an hour to go until the
    // control line moves it.
    const std::int64_t start = now - 3600;
    store.setValue(role, "newertask_starttime", start);
    store.setTask(role, TaskRecord{101, static_cast<std::uint64_t>(start), 7200, 0, 0, 0, 5, 1, 0, 0, 2, 0});
    store.setTask(role,
                  TaskRecord{1, static_cast<std::uint64_t>(start), 86400, 1, 100, 0, 150, 1, 0, 0, 0, 0});
    // Refused are a missing number of days, 0, 7, an unknown role and a surplus word.
    for (const std::string& bad : {"newcomer " + r, "newcomer " + r + " 0", "newcomer " + r + " 7",
                                   std::string("newcomer 999 1"), "newcomer " + r + " 1 more"}) {
        ASSERT_TRUE(game.command(bad, out, reply)) << bad;
        EXPECT_EQ(reply.rfind("error", 0), 0u) << bad;
    }
    // One day back puts the end of day one 82800 seconds into the past, which turns the running
    // day into one that has run out.
    ASSERT_TRUE(game.command("newcomer " + r + " 1", out, reply));
    EXPECT_EQ(reply.rfind("ok", 0), 0u) << reply;
    EXPECT_EQ(store.value(role, "newertask_starttime"), start - 86400);
    EXPECT_EQ(store.task(role, 101)->activetime, static_cast<std::uint64_t>(start - 86400));
    // Had the same start as day one but is not one of the newcomer's days, so moving the task must
    // tell the two apart by id and not by time.
    EXPECT_EQ(store.task(role, 1)->activetime, static_cast<std::uint64_t>(start)) << "a squirrel task stays";

    rankproto::NTFTasksReq sync;
    sync.set_roleid(r);
    Answer a;
    game.handle(1, frame(gamecmd::CMD_NTF_TASKS_REQ, sync), a);
    rankproto::NTFTasksRsp rsp;
    ASSERT_FALSE(a.frames.empty());
    ASSERT_TRUE(rsp.ParseFromString(a.frames.front().payload));
    // The game learns of the move through this field of the sync, so the stored value has to be
    // sent on and not just kept.
    EXPECT_EQ(rsp.newertask_starttime(), static_cast<std::uint64_t>(start - 86400));

    // The same purchase as the game's: day one, starting now, for 3600 seconds. It returns the
    // code, or -1 without an answer.
    const auto restart = [&] {
        rankproto::BuyTaskRestartReq req;
        req.set_roleid(r);
        immortaldb::Task* task = req.mutable_task();
        task->set_taskid(101);
        task->set_activetime(static_cast<std::uint64_t>(now));
        task->set_durationtime(3600);
        task->set_totalschedule(5);
        Answer b;
        game.handle(1, frame(gamecmd::CMD_BUY_TASK_RESTART_REQ, req), b);
        return b.frames.empty() ? -1 : b.frames.front().retcode;
    };
    EXPECT_EQ(restart(), 0);
    EXPECT_EQ(restart(), 10535) << "running again";
    // The price of 10 is taken once, for the purchase that succeeded; neither moving the start nor
    // the refused second request costs anything.
    EXPECT_EQ(store.value(role, "money"), GameService::kStartMoney - 10);
}

}  // namespace devserver

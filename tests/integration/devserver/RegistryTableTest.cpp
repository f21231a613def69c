// Every sending key of the registry against the development servers, one row each: the request goes out
// through the network client and the keys its reply and pushes arrive under are exactly the row's
// (nothing for a key without a reply). A ping after each request marks the end of its answer.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/devserver/GameClient.h"
#include "tests/integration/devserver/RawClient.h"

using platform::Value;

namespace {

// What the rows read of the session set up before them.
struct Context {
    // Serves as the guest's username and is sent again as the account in the login rows.
    std::string device;
    // Ids stay 0 until the test has logged the players in; the rows are evaluated only after that.
    std::uint64_t role = 0;
    std::uint64_t friendRole = 0;
    // Kept for its token, which the login rows near the end present again.
    LoginGrant grant;
};

// One request with its complete expected answer. Keys are compared as a set, so repeats of a push
// count once and the order of arrival is not checked.
struct Row {
    std::string key;
    // A function and not a finished value, because roles and token are known only when the row
    // runs.
    std::function<Value(const Context&)> fields;
    std::set<std::string> expected;     // receiving keys the answer arrives under
    // Empty unless a row says otherwise, which means that no refusal is tolerated.
    std::vector<int> refusedWith = {};  // return codes that go to the error display instead
};

// Builds a task record in which only id, type and progress vary. Progress decides what a row can
// test: 10 of 10 is a finished task, 0 of 5 one not yet begun.
Value task(std::uint32_t id, std::uint32_t type, std::uint32_t done, std::uint32_t total) {
    return Value::record({{"taskid", id},
                          {"activetime", 0},
                          {"durationtime", 86400},
                          {"tasktype", type},
                          {"collecttype", 100},
                          {"curschedule", done},
                          {"totalschedule", total},
                          {"activestatus", 1},
                          {"succstatus", 0},
                          {"finishstatus", 0},
                          {"settype", 1},
                          {"isawarded", 0}});
}

// The list sits one level down, under the scores field of a record of its own.
Value scores(std::initializer_list<Value> entries) {
    return Value::record({{"scores", Value::list(entries)}});
}

Value score(int stage, int points, int stars) {
    return Value::record({{"stageid", stage}, {"score", points}, {"star", stars}});
}

// Most game requests carry the role as text; the login rows use the integer instead.
std::string me(const Context& c) {
    return std::to_string(c.role);
}

// The sync of every game-server login, as it arrives for a role whose day started already.
const std::set<std::string> kLoginAnswer = {"gsLogin_R",
                                            "gsLoginPO_R",
                                            "gsNotifyFriendList_R",
                                            "gsSignIn_R",
                                            "gsAchieveSynReq_R",
                                            "gsNotifySpirit_R",
                                            "rankSChapterLockState_R",
                                            "gsErrDailyAwardStatus_R",
                                            "gsErrNotifyDailyMaxStageid_R",
                                            "gsMailNotify_R",
                                            "gsErrNotifyAdFlag_R",
                                            "gsErrEndlessLwAwardTagNotify_R"};

// Rows of the game server, in the order they run: later rows build on what earlier ones did (money from
// the GM console, a friend from the accepted request, stars from the uploaded scores).
std::vector<Row> gameRows() {
    // Each row gives key, field builder and expected keys, with refusal codes added only where one
    // is due. Moving a row can break later ones that rely on its effect.
    return {
        {"gsPing", [](const Context&) { return Value(); }, {"gsPing_R"}},
        {"gsGmInstruction",
         [](const Context&) {
             // Comes early because later rows spend money. The command has no reply of its own;
             // the balance push is the whole answer.
             return Value::record({{"cmd", "money 5000"}});
         },
         {"gsNotifyMoney_R"}},
        {"gsRfriend",
         [](const Context& c) {
             return Value::record({{"roleid", me(c)}});
         },
         {"gsRfriend_R"}},
        {"gsSendMail",
         [](const Context& c) {
             // Addressed to the friend, whose mail notice goes out on the friend's own connection,
             // so only the reply is expected here.
             return Value::record(
                 {{"mailreq",
                   Value::record(
                       {{"id", 0},
                        {"sender_roleid", me(c)},
                        {"sender_name", "Tester"},
                        {"subject", 1},
                        {"text", ""},
                        {"items", Value::record({{"items", Value::list({Value::record(
                                                               {{"type", 0}, {"key", 0}, {"value", 0}})})}})},
                        {"recver_roleid", std::to_string(c.friendRole)},
                        {"timeout_stamp", 0},
                        {"tag", 1},
                        {"iconid", 1}})}});
         },
         {"gsSendMail_R"}},
        {"gsMailList",
         [](const Context& c) {
             return Value::record({{"roleid", me(c)}});
         },
         {"gsMailList_R"}},
        // Mail 1 is the friend's request to this player, sent before the rows start.
        {"gsCheckMail",
         [](const Context&) {
             // Accepting does three things at once: it is answered, it adds the friend, and it
             // changes the mail counts, hence three keys.
             return Value::record({{"mailid", 1}, {"agree", true}, {"tag", 1}});
         },
         {"gsCheckMail_R", "gsNotifyFriendModify_R", "gsMailNotify_R"}},
        {"gsGetUserInfo",
         [](const Context& c) {
             return Value::record({{"req_role", me(c)}, {"user_role", std::to_string(c.friendRole)}});
         },
         {"gsGetUserInfo_R"}},
        {"gsBatMailSend",
         [](const Context& c) {
             // Sent to a list of roles, here just the friend. It has to run before gsDeleteFriend
             // ends the friendship.
             return Value::record({{"roleid", Value::list({Value(std::to_string(c.friendRole))})},
                                   {"type", 3},
                                   {"chapterid", 0}});
         },
         {"gsBatMailSend_R"}},
        {"gsSysMailList",
         [](const Context& c) {
             return Value::record({{"roleid", me(c)}});
         },
         {"gsSysMailList_R"}},
        {"gsBuyItem",
         [](const Context&) {
             // A purchase changes both balance and items, so a push for each accompanies the
             // reply.
             return Value::record({{"id", 201}});
         },
         {"gsBuyItem_R", "gsNotifyMoney_R", "gsNotifyItemList_R"}},
        {"gsDeleteItem",
         [](const Context& c) {
             // There is no reply under a key of its own; the updated item list is the answer.
             return Value::record(
                 {{"roleid", me(c)},
                  {"itemlist",
                   Value::record({{"items", Value::list({Value::record({{"id", 145}, {"num", 1}})})}})}});
         },
         {"gsNotifyItemList_R"}},
        {"gsUpdateGeoPosition",
         [](const Context& c) {
             // Gets no answer. It places the player before the next row asks for neighbours.
             return Value::record({{"latitude", 48.85}, {"longitude", 2.35}, {"roleid", me(c)}});
         },
         {}},
        {"gsLBSNeighborsReq",
         [](const Context& c) {
             return Value::record({{"roleid", me(c)}});
         },
         {"gsLBSNeighborsRsp_R"}},
        {"gsErrNTFStageScore",
         [](const Context& c) {
             // Two stages with 3 stars each give 6 stars, on which the star award claimed in the
             // next row builds.
             return Value::record({{"roleid", me(c)},
                                   {"curversion", 0},
                                   {"stagescorelist", scores({score(1, 90000, 3), score(2, 90000, 3)})}});
         },
         {"gsErrNTFStageScore_R"}},
        {"gsStarAwardItemsReq",
         [](const Context& c) {
             // Claims award 1 out of the stars just uploaded; the money push shows that it was
             // paid.
             return Value::record({{"roleid", me(c)}, {"starawardid", 1}});
         },
         {"gsStarAwardItemsReq_R", "gsNotifyMoney_R"}},
        {"gsSetStageScoreVersion",
         [](const Context& c) {
             return Value::record({{"roleid", me(c)}, {"stageid", 3}, {"score", 1000}});
         },
         {"gsSetStageScoreVersion_R"}},
        {"gsGetCountryRank_New",
         [](const Context&) {
             return Value::record({{"stageid", 1}});
         },
         {"gsGetCountryRank_New_R"}},
        {"gsGetStageScoreRank_New",
         [](const Context&) {
             return Value::record({{"stageid", 1}});
         },
         {"gsGetStageScoreRank_New_R"}},
        {"gsUpdateChapterLockState",
         [](const Context& c) {
             // Locks chapter 2 without an answer, so that the next row has a locked chapter to pay
             // for.
             return Value::record(
                 {{"lock_chapter_id", 2}, {"timestamp", 3600}, {"lock", true}, {"roleid", me(c)}});
         },
         {}},
        {"gsChapterUnlockByMoney",
         [](const Context& c) {
             // Must follow the lock above and needs money from the console row; the balance push
             // reflects the payment.
             return Value::record({{"roleid", me(c)}, {"chapter_id", 2}});
         },
         {"gsChapterUnlockByMoney_R", "gsNotifyMoney_R"}},
        {"gsChangeIconidReq",
         [](const Context& c) {
             return Value::record({{"roleid", me(c)}, {"iconid", 4}});
         },
         {"gsChangeIconidReq_R"}},
        {"gsChangeName",
         [](const Context& c) {
             // From here on the role is called "Renamed", which is why the login rows further down
             // send that name.
             return Value::record({{"roleid", me(c)}, {"newname", "Renamed"}});
         },
         {"gsChangeName_R"}},
        {"gsAchieveValueUpdateReq",
         [](const Context& c) {
             // Reports value 1 for achievement 1 silently; the effect shows in the next row, which
             // claims its first level.
             return Value::record(
                 {{"roleid", me(c)},
                  {"achievevaluelist",
                   Value::record(
                       {{"achievevalues", Value::list({Value::record({{"id", 1}, {"value", 1}})})}})}});
         },
         {}},
        {"gsAchieveAwardItemsReq",
         [](const Context& c) {
             // Depends on the value reported just before, and on no earlier claim of the same
             // level.
             return Value::record({{"roleid", me(c)}, {"id", 1}, {"achievelevel", 1}});
         },
         {"gsAchieveAwardItemsReq_R", "gsNotifyMoney_R"}},
        {"gsCommitSprite",
         [](const Context& c) {
             // Another silent report: the ping coming back with nothing before it is what confirms
             // the empty set.
             return Value::record({{"roleid", me(c)}, {"spirit", 4}});
         },
         {}},
        {"gsGetInviteInfo", [](const Context&) { return Value(); }, {"gsGetInviteInfo_R"}},
        {"gsGetCDKeyAwardReq",
         [](const Context&) {
             return Value::record({{"cdkey", "HEXPOP"}});
         },
         {"gsGetCDKeyAwardReq_R", "gsNotifyMoney_R"}},
        {"gsNtfDataDone", [](const Context&) { return Value(); }, {}},
        {"gsErrBuyRevive",
         [](const Context&) {
             return Value::record({{"id", 501}});
         },
         {"gsErrBuyRevive_R", "gsNotifyMoney_R"}},
        {"gsErrElmScore",
         [](const Context& c) {
             // A score on stage 4 also moves the day's highest stage, so that push comes along
             // with the reply.
             return Value::record({{"score", 1200}, {"roleid", me(c)}, {"stageid", 4}});
         },
         {"gsErrElmScore_R", "gsErrNotifyDailyMaxStageid_R"}},
        {"gsErrDailyElmAwards",
         [](const Context&) {
             // Placed after the score row, because the day's award builds on the day's result. It
             // pays in money and items, hence both pushes.
             return Value::record({{"level", 1}});
         },
         {"gsErrDailyElmAwards_R", "gsNotifyMoney_R", "gsNotifyItemList_R"}},
        {"gsErrGetFirstAward",
         [](const Context&) { return Value(); },
         {"gsErrGetFirstAward_R", "gsNotifyMoney_R", "gsNotifyItemList_R"}},
        {"gsErrGetEMFriendRank", [](const Context&) { return Value(); }, {"gsErrGetEMFriendRank_R"}},
        {"gsErrGetElmRankReq", [](const Context&) { return Value(); }, {"gsErrGetElmRankReq_R"}},
        {"gsErrUpdateEndlessTicket",
         [](const Context& c) {
             return Value::record({{"roleid", me(c)}, {"curticketnum", 1}, {"timestamp", 0}});
         },
         {"gsErrUpdateEndlessTicket_R"}},
        // No weekly ranking ran, so there is no award to claim: the refusal goes to the error display.
        {"gsErrEndlessWeekAward",
         [](const Context&) {
             // The set of keys stays empty and the code is looked for in client.refused, so the
             // row fails if the claim is granted and also if it is ignored.
             return Value::record({{"level", 1}});
         },
         {},
         {10939}},
        {"gsErrGetSignAward",
         [](const Context&) { return Value(); },
         {"gsErrGetSignAward_R", "gsNotifyMoney_R"}},
        {"gsErrChargeNTF",
         [](const Context&) {
             // A reported purchase is answered only by the new balance, with no reply under a key
             // of its own.
             return Value::record({{"orderid", "gp-order-1"},
                                   {"productid", "hexpop.recharge.2"},
                                   {"purchasetime", "1700000000000"},
                                   {"chargedprice", 2},
                                   {"goldamount", 200}});
         },
         {"gsNotifyMoney_R"}},
        {"gsErrGetAdAward",
         [](const Context&) {
             return Value::record({{"adid", 501}});
         },
         {"gsErrGetAdAward_R", "gsNotifyMoney_R"}},
        {"gsUpdataTask",
         [](const Context& c) {
             // Uploads task 1 as finished, 10 of 10, so that gsTaskAward can claim it two rows
             // later.
             return Value::record({{"roleid", me(c)}, {"task", task(1, 1, 10, 10)}});
         },
         {"gsUpdataTask_R"}},
        {"gsNtfTasks",
         [](const Context& c) {
             // Sends task 2 at 0 of 5. Task 1 must survive this upload, or the claim in the next
             // row would find nothing.
             return Value::record(
                 {{"roleid", me(c)},
                  {"tasklist", Value::record({{"tasks", Value::list({task(2, 1, 0, 5)})}})}});
         },
         {"gsNtfTasks_R"}},
        {"gsTaskAward",
         [](const Context&) {
             // Claims the finished task 1; task 2 would not do, being at 0 of 5.
             return Value::record({{"taskid", 1}});
         },
         {"gsTaskAward_R", "gsNotifyMoney_R"}},
        {"gsBuyTaskRestart",
         [](const Context& c) {
             // Uses a task of its own, 101, so it does not disturb the two above. The balance push
             // comes with it because the restart is bought.
             return Value::record({{"roleid", me(c)}, {"task", task(101, 0, 0, 5)}});
         },
         {"gsBuyTaskRestart_R", "gsNotifyMoney_R"}},
        {"gsSetNewerTasksTime",
         [](const Context& c) {
             return Value::record({{"roleid", me(c)}, {"ntstime", 100}});
         },
         {"gsSetNewerTasksTime_R"}},
        {"chargeGetOrderId",
         [](const Context&) {
             // Asks for an order id only. No money moves, so there is no balance push, unlike in
             // the gsErrChargeNTF row.
             return Value::record({{"channel", "yidong"},
                                   {"goodsid", "10"},
                                   {"chargeprice", "0.99"},
                                   {"uuid", ""},
                                   {"macaddr", ""},
                                   {"ipaddr", ""},
                                   {"appversion", "1.0"},
                                   {"equipment", ""}});
         },
         {"chargeGetOrderId_R"}},
        {"logsvrStageLogInfo",
         [](const Context& c) {
             // A log record for a played stage, which the server takes without replying.
             return Value::record(
                 {{"roleid", me(c)},
                  {"stageid", 3},
                  {"scores", 1000},
                  {"begintime_", 1},
                  {"endtime_", 2},
                  {"succ", 1},
                  {"itemlist",
                   Value::record({{"items", Value::list({Value::record({{"id", 145}, {"num", 0}})})}})},
                  {"lastball", 0}});
         },
         {}},
        {"gsLoginQv",
         [](const Context& c) {
             // Carries a valid role and token, yet no answer is expected; the ping that follows
             // must still be answered on the running session.
             return Value::record({{"account", c.device},
                                   {"name", "Renamed"},
                                   {"token", c.grant.token},
                                   {"roleid", static_cast<std::int64_t>(c.role)},
                                   {"channel", 0},
                                   {"iconid", 1},
                                   {"uuid", c.device},
                                   {"log_uuid", c.device},
                                   {"version", "1.0.0.0"}});
         },
         {}},
        {"gsBindLoginReq",
         [](const Context& c) {
             // As with gsLoginQv, valid credentials bring no answer and leave the session usable
             // for the rows below.
             return Value::record({{"localaccount", c.device},
                                   {"name", "Renamed"},
                                   {"token", c.grant.token},
                                   {"roleid", static_cast<std::int64_t>(c.role)},
                                   {"thirdaccount", "qv"},
                                   {"thirdgamekey", "qv"},
                                   {"iconid", 1},
                                   {"log_uuid", c.device},
                                   {"version", "1.0.0.0"}});
         },
         {}},
        {"gsDeleteFriend",
         [](const Context& c) {
             // Runs after the rows that need the friend. The change arrives under the same key as
             // the acceptance did, and there is no separate reply.
             return Value::record(
                 {{"roleid", Value::list({Value(std::to_string(c.friendRole))})}, {"self", me(c)}});
         },
         {"gsNotifyFriendModify_R"}},
        {"gsLogin",
         [](const Context& c) {
             // A second login on a session that is already running, with the name set by
             // gsChangeName. The role has logged in once today, so the answer is the sync of a
             // started day.
             return Value::record({{"account", c.device},
                                   {"name", "Renamed"},
                                   {"token", c.grant.token},
                                   {"roleid", static_cast<std::int64_t>(c.role)},
                                   {"iconid", 1},
                                   {"log_uuid", c.device},
                                   {"version", "1.0.0.0"}});
         },
         kLoginAnswer},
        {"gsLogout", [](const Context&) { return Value(); }, {"gsLogout_R"}},
    };
}

// The login server's keys run on the login road itself.
const std::set<std::string> kLoginServerKeys = {"verifyLogin", "createLogin", "logonLogin"};

}  // namespace

TEST(DevServerRegistry, EveryRequestIsAnsweredUnderTheRightReceivingKeys) {
    DevServerProcess server;
    ASSERT_TRUE(server.started());
    RawClient friendPlayer;
    Context c;
    c.device = "device-table";
    // The friend comes first because the rows and the mail below need its role id. Its connection
    // stays open for the whole test.
    c.friendRole = friendPlayer.loginAsGuest(server.loginPort(), "device-friend", "Friend");
    ASSERT_NE(c.friendRole, 0u);

    GameClient client;
    c.grant = loginServerRoad(client, server.loginPort(), c.device);
    c.role = c.grant.roleid;
    // Checks the three login-server replies here, since the rows cover only the game server.
    // Exactly one each also shows that the device was new and had its role created.
    for (const char* key : {"verifyLogin_R", "createLogin_R", "logonLogin_R"}) {
        EXPECT_EQ(client.count(key), 1) << key;
    }
    // The friend asks to be friends; that mail is number 1 of the fresh state.
    gsproto::SendMailReq request;
    request.mutable_mailreq()->set_id(0);
    request.mutable_mailreq()->set_sender_roleid(std::to_string(c.friendRole));
    request.mutable_mailreq()->set_sender_name("Friend");
    request.mutable_mailreq()->set_subject(1);
    // The receiver has to exist already, so this follows the login-server road; the game-server
    // login comes only afterwards.
    request.mutable_mailreq()->set_recver_roleid(std::to_string(c.role));
    friendPlayer.send(517, request);
    // Waiting for the reply makes sure that the server has handled the mail before the player logs
    // in and the rows refer to it.
    ASSERT_TRUE(friendPlayer.waitFor(518).has_value());
    ASSERT_EQ(gameServerLogin(client, c.grant)->retcode, 0);
    // Takes in the pushes of this login, so that they are not counted as part of the first row's
    // answer.
    ASSERT_TRUE(client.barrier());

    const std::vector<Row> rows = gameRows();
    // Starts with the login-server keys, which have no row because the road above has already used
    // them.
    std::set<std::string> covered = kLoginServerKeys;
    for (const Row& row : rows) {
        covered.insert(row.key);
    }
    for (const auto& [key, entry] : loginProtocol()) {
        // A dash in the protocol type picks out the sending entries; receiving keys are passed
        // over, as they appear in the rows' expected sets.
        if (entry->protocolType.find('-') != std::string::npos) {
            // Makes a sending key added to the registry fail the test until it gets a row.
            EXPECT_TRUE(covered.count(key)) << "no row for the sending key " << key;
        }
    }

    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // Messages from this index on belong to the row; the earlier ones stay in the client's
        // list and are left out by position.
        const std::size_t from = client.received.size();
        // These two lists are not indexed, so they are emptied to keep one row's findings out of
        // the next.
        client.refused.clear();
        client.unkeyed.clear();
        client.send(row.key, row.fields(c));
        // Logging out ends the session, so the row waits for its own reply and not for a ping
        // afterwards. It is also why this row stands last.
        if (row.key == "gsLogout") {
            ASSERT_TRUE(client.waitFor("gsLogout_R"));
        } else {
            ASSERT_TRUE(client.barrier());
        }
        std::set<std::string> got;
        for (std::size_t i = from; i < client.received.size(); ++i) {
            const Received& r = client.received[i];
            // Drops the reply to the barrier's ping. In the gsPing row it is kept: the row's reply
            // and the barrier's fall together into one entry of the set.
            if (r.key == "gsPing_R" && row.key != "gsPing") {
                continue;
            }
            got.insert(r.key);
            // Applies to each message that arrived under a key; refusals shown by the error
            // display are compared below.
            EXPECT_EQ(r.retcode, 0) << r.key;
        }
        // Equality catches an extra push as well as a missing one, and for a silent request it
        // requires that nothing arrived.
        EXPECT_EQ(got, row.expected);
        // The exact list is compared: {10939} for the weekly award, and empty for the rows that
        // name no code.
        EXPECT_EQ(client.refused, row.refusedWith);
        EXPECT_TRUE(client.unkeyed.empty()) << "a frame arrived under a command without a receiving key";
    }
}

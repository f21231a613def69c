// The game service's mail between two roles without sockets: a mail planted by the control line, the
// energy request agreed and answered by one gift, the gift taken once, the day's energy counts reported in
// the mail list and held as limits, and the friend limit on agreeing to a friend request.
#include <gtest/gtest.h>

#include "common.pb.h"
#include "config/gameConfig.h"
#include "gs.pb.h"
#include "rank.pb.h"
#include "tools/devserver/GameCommands.h"
#include "tools/devserver/GameService.h"

namespace devserver {
namespace {

using namespace gamecmd;

// Stands in for what the network would deliver. The partial form of serializing lets a test send a
// message whose required fields are not all filled in.
ReceivedFrame frame(std::uint32_t cmd, const google::protobuf::Message& message) {
    ReceivedFrame f;
    f.cmd = cmd;
    f.data = message.SerializePartialAsString();
    return f;
}

// Finds the first frame with this command, or null if there is none. The pointer leads into the
// Answer's own frames, so the Answer must outlive it.
const Outgoing* replyOf(const Answer& a, std::uint32_t cmd) {
    for (const Outgoing& o : a.frames) {
        if (o.cmd == cmd) {
            return &o;
        }
    }
    return nullptr;
}

class DevServerMail : public ::testing::Test {
  protected:
    // Role and token are written straight to the store, so only the game login itself goes through
    // the service. From then on frames sent on `conn` act for this role.
    RoleId loggedIn(ConnId conn, const std::string& account) {
        const RoleRecord role = store.createRole(account, 1, 1, account + "-name", now);
        store.setToken(role.roleid, "token-" + account, now);
        gsproto::LoginReq req;
        req.set_account(account);
        req.set_token("token-" + account);
        req.set_roleid(role.roleid);
        Answer a;
        game.handle(conn, frame(501, req), a);
        return role.roleid;
    }
    // For lines whose command word is known: command() returns true even when it refuses the
    // arguments, and the refusal is told by a reply beginning with "error". The Answer is dropped,
    // so a test that needs the pushed frames calls command() itself.
    std::string control(const std::string& line) {
        Answer out;
        std::string reply;
        EXPECT_TRUE(game.command(line, out, reply)) << line;
        return reply;
    }
    // The mails of `conn`'s role with the day's counts of the last page.
    rankproto::MailListRsp mailList(ConnId conn) {
        // One request may be answered by several pages. Mails are appended across them while the
        // two counts are overwritten, so the last page's counts remain. With no page at all the
        // result is an empty list with zero counts.
        Answer a;
        game.handle(conn, frame(CMD_MAIL_LIST_REQ, rankproto::MailListReq{}), a);
        rankproto::MailListRsp all;
        for (const Outgoing& o : a.frames) {
            rankproto::MailListRsp page;
            if (o.cmd == CMD_MAIL_LIST_RSP && page.ParseFromString(o.payload)) {
                for (const auto& m : page.mails()) {
                    *all.add_mails() = m;
                }
                all.set_chechked_spirit_mailcount(page.chechked_spirit_mailcount());
                all.set_spirit_accept_count(page.spirit_accept_count());
            }
        }
        return all;
    }
    std::uint16_t check(ConnId conn, std::uint32_t mailid, bool agree) {
        gsproto::GsCheckMailReq req;
        req.set_mailid(mailid);
        req.set_agree(agree);
        Answer a;
        game.handle(conn, frame(CMD_CHECK_MAIL_REQ, req), a);
        const Outgoing* rsp = replyOf(a, CMD_CHECK_MAIL_RSP);
        // 0xffff stands for a reply that never came, keeping it apart from 0, which is success.
        return rsp != nullptr ? rsp->retcode : 0xffff;
    }
    // The energy gift of `conn`'s role that answers request `requestId` of `asker`.
    std::uint16_t gift(ConnId conn, std::uint32_t requestId, RoleId asker) {
        gsproto::SendMailReq req;
        PbCommon::Mail* m = req.mutable_mailreq();
        m->set_id(requestId);
        // The sender fields are deliberately not the giver's: the first test expects the delivered
        // gift to carry the giver's role id, so the server must fill it in from the connection.
        m->set_sender_roleid("1");
        m->set_sender_name("anyone");
        m->set_subject(kMailGiveSpirit);
        m->set_recver_roleid(std::to_string(asker));
        Answer a;
        game.handle(conn, frame(CMD_SEND_MAIL_REQ, req), a);
        const Outgoing* rsp = replyOf(a, CMD_SEND_MAIL_RSP);
        return rsp != nullptr ? rsp->retcode : 0xffff;
    }

    // The service's clock reads this member at each call, so a test moves time by changing it.
    std::int64_t now = 1'700'000'000;
    // The name asks SQLite for a database in memory, so each case begins with an empty store.
    // Store and tables are declared before the service because members are built in that order and
    // the service is given both.
    Store store{":memory:"};
    ServerTables tables;
    GameService game{store, tables, {2, "", true, 100}, [this] { return now; }};
};

TEST_F(DevServerMail, AnAgreedEnergyRequestGivesTheAskerOneGiftTakenOnce) {
    const RoleId asker = loggedIn(1, "asker");
    const RoleId giver = loggedIn(2, "giver");
    const std::string planted = control("mail " + std::to_string(asker) + " " + std::to_string(giver) + " 3");
    ASSERT_EQ(planted.rfind("ok mail ", 0), 0u) << planted;
    // "ok mail " is 8 characters long, so the rest of the reply from there begins with the new
    // mail's id.
    const auto request = static_cast<std::uint32_t>(std::stoul(planted.substr(8)));

    // A gift for a request this role does not hold, or to another role, is refused.
    EXPECT_EQ(gift(2, request + 100, asker), ERR_MAIL_INVALID_SUBJECT);
    EXPECT_EQ(gift(1, request, giver), ERR_MAIL_INVALID_SUBJECT) << "the asker cannot answer its own request";

    // The order matters: agreeing uses up the mail, so a second check no longer finds it, yet the
    // gift that answers the same request is still accepted, once.
    EXPECT_EQ(check(2, request, true), 0);
    EXPECT_EQ(check(2, request, true), ERR_CHECK_MAIL_NOT_FIND_MAIL) << "a repeated check";
    EXPECT_EQ(gift(2, request, asker), 0);
    EXPECT_EQ(gift(2, request, asker), ERR_MAIL_INVALID_SUBJECT) << "a repeated gift";

    const rankproto::MailListRsp gifts = mailList(1);
    ASSERT_EQ(gifts.mails_size(), 1);
    EXPECT_EQ(gifts.mails(0).subject(), kMailGiveSpirit);
    EXPECT_EQ(gifts.mails(0).sender_roleid(), std::to_string(giver));
    // Read before the gift is taken. The refused second check stands between the two readings, so
    // a total of exactly one more also shows that the repeat added nothing.
    const std::int64_t before = store.value(asker, "spirit", GameService::kStartSpirit);
    EXPECT_EQ(check(1, gifts.mails(0).id(), true), 0);
    EXPECT_EQ(check(1, gifts.mails(0).id(), true), ERR_CHECK_MAIL_NOT_FIND_MAIL);
    EXPECT_EQ(store.value(asker, "spirit", GameService::kStartSpirit), before + 1);
    // Each side has its own count: the giver's rises by agreeing to the request, the asker's by
    // accepting the gift.
    EXPECT_EQ(mailList(2).chechked_spirit_mailcount(), 1u);
    EXPECT_EQ(mailList(1).spirit_accept_count(), 1u);
}

TEST_F(DevServerMail, TheDaysEnergyLimitsHoldOnTheServerAndEndWithTheDay) {
    const RoleId asker = loggedIn(1, "asker");
    const RoleId giver = loggedIn(2, "giver");
    std::vector<std::uint32_t> requests;
    // The `<=` plants one request more than the day allows: with a limit of 5 there would be 6,
    // five to be agreed to and one left over to be refused.
    for (int i = 0; i <= mail_sendSprite_size; ++i) {
        const std::string planted =
            control("mail " + std::to_string(asker) + " " + std::to_string(giver) + " 3");
        requests.push_back(static_cast<std::uint32_t>(std::stoul(planted.substr(8))));
    }
    for (int i = 0; i < mail_sendSprite_size; ++i) {
        EXPECT_EQ(check(2, requests[static_cast<std::size_t>(i)], true), 0);
    }
    EXPECT_EQ(check(2, requests.back(), true), ERR_CHECK_MAIL_BUT_LOCK_STAT);
    // The same mail as in the line above, so this also shows that a refused agreement leaves the
    // mail in place.
    EXPECT_EQ(check(2, requests.back(), false), 0) << "ignoring is never limited";
    EXPECT_EQ(mailList(2).chechked_spirit_mailcount(), static_cast<std::uint32_t>(mail_sendSprite_size));
    // One day in seconds. The count is back to zero merely because the clock moved, with no
    // restart or control line in between.
    now += 86400;
    EXPECT_EQ(mailList(2).chechked_spirit_mailcount(), 0u);
}

TEST_F(DevServerMail, TheControlLinePlantsMailBetweenTwoRolesOnly) {
    const RoleId a = loggedIn(1, "a");
    const RoleId b = loggedIn(2, "b");
    const std::string ab = std::to_string(a) + " " + std::to_string(b);
    // Among the refusals are a missing subject, a word too many, an unknown subject and a mail
    // from a role to itself. Subject 5 is refused between two roles but accepted below from sender
    // 0, where subject 3 is refused in turn.
    for (const std::string& bad :
         {"mail " + ab, "mail " + ab + " 5", "mail " + ab + " 1 more", "mail " + ab + " 9",
          "mail " + std::to_string(a) + " " + std::to_string(a) + " 1", std::string("mail 1 2 3")}) {
        EXPECT_EQ(control(bad).rfind("error", 0), 0u) << bad;
    }
    Answer out;
    std::string reply;
    // A command must match as a whole word: "mailbox" is not taken for "mail", and false says that
    // no command was recognised.
    EXPECT_FALSE(game.command("mailbox", out, reply));
    for (std::uint32_t subject : {1u, 3u, 4u, 6u}) {
        EXPECT_EQ(control("mail " + ab + " " + std::to_string(subject)).rfind("ok", 0), 0u);
    }
    EXPECT_EQ(control("mail 0 " + std::to_string(b) + " 5").rfind("ok", 0), 0u) << "a system mail";
    EXPECT_EQ(control("mail 0 " + std::to_string(b) + " 3").rfind("error", 0), 0u);
    const rankproto::MailListRsp list = mailList(2);
    // Five lines were accepted above but four mails are expected, so not every planted mail
    // appears in this list. The ASSERT guards the indexed reads that follow.
    ASSERT_EQ(list.mails_size(), 4);
    EXPECT_EQ(list.mails(0).tag(), kTagFriend);
    EXPECT_EQ(list.mails(1).tag(), kTagHelpEach);
    EXPECT_EQ(list.mails(0).sender_roleid(), std::to_string(a));
}

TEST_F(DevServerMail, AFriendRequestIsAgreedOnlyWhileBothListsHaveRoom) {
    const RoleId asker = loggedIn(1, "asker");
    const RoleId full = loggedIn(2, "full");
    // The friendships go straight into the store, past the request and agree steps. The full list
    // is that of the agreeing role, hence the SELF code in the refusal.
    for (int i = 0; i < 100; ++i) {
        const RoleRecord other = store.createRole("filler" + std::to_string(i), 1, 1, "f", now);
        store.addFriendship(full, other.roleid);
    }
    const std::string planted = control("mail " + std::to_string(asker) + " " + std::to_string(full) + " 1");
    const auto request = static_cast<std::uint32_t>(std::stoul(planted.substr(8)));
    EXPECT_EQ(check(2, request, true), ERR_ADD_FRIEND_SELF_COUNT_LIMIT);
    EXPECT_FALSE(store.areFriends(asker, full));
    EXPECT_EQ(mailList(2).mails_size(), 1) << "the request stays for a later day";
}

// The control lines that prepare roles for a test: two roles made friends, a role's chapter locked for a
// while (pushed to it at once); numbers out of range or unknown roles refused.
TEST_F(DevServerMail, TheControlLinesPrepareFriendsAndALockedChapter) {
    const RoleId a = loggedIn(1, "a");
    const RoleId b = loggedIn(2, "b");
    const std::string ra = std::to_string(a);
    const std::string rb = std::to_string(b);
    // A lock line takes a role, a chapter and a number of seconds. Refused here are a missing or
    // extra argument, chapters 0 and 7, and durations of 0 and 99999999.
    for (const std::string& bad :
         {"friend " + ra, "friend " + ra + " " + ra, "friend " + ra + " 999", "friend 999 " + rb,
          "lock " + ra + " 2", "lock " + ra + " 0 60", "lock " + ra + " 7 60", "lock " + ra + " 2 0",
          "lock " + ra + " 2 99999999", "lock " + ra + " 2 60 1"}) {
        EXPECT_EQ(control(bad).rfind("error", 0), 0u) << bad;
    }
    Answer out;
    std::string reply;
    EXPECT_FALSE(game.command("friendly 1 2", out, reply));
    EXPECT_FALSE(store.areFriends(a, b));

    EXPECT_EQ(control("friend " + ra + " " + rb), "ok friend " + ra + " " + rb);
    // One line makes the friendship hold in both directions.
    EXPECT_TRUE(store.areFriends(a, b));
    EXPECT_TRUE(store.areFriends(b, a));

    // The helper is put in before the lock so that the test can see the new lock clear it.
    store.addHelper(a, HelpKind::ChapterLock, b);
    Answer pushed;
    ASSERT_TRUE(game.command("lock " + ra + " 3 3600", pushed, reply));
    EXPECT_EQ(reply, "ok lock " + ra + " chapter 3");
    EXPECT_TRUE(store.helpers(a, HelpKind::ChapterLock).empty()) << "another chapter's helpers are gone";
    const Outgoing* lock = replyOf(pushed, NTF_CHAPTER_LOCK_STATE);
    ASSERT_NE(lock, nullptr) << "the role online hears of its lock";
    rankproto::SChapterLockState state;
    ASSERT_TRUE(state.ParseFromString(lock->payload));
    EXPECT_EQ(state.chapter_id(), 3u);
    EXPECT_TRUE(state.lock());
    // The timestamp is the moment the lock ends, not its length: 1,700,000,000 + 3600 =
    // 1,700,003,600.
    EXPECT_EQ(state.timestamp(), static_cast<std::uint64_t>(now + 3600));
}

}  // namespace
}  // namespace devserver

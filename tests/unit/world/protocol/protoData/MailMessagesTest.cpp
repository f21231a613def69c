/*
 * Checks the mail messages: sending, settling and listing mails, splitting help requests into
 * groups, and reading mails, notices and paged lists. Expected requests come from sentMail, and
 * incoming pages are filled by addMail and mailPage. The paging tests feed several pages to one
 * MailListPages object, so each step depends on the pages added before it.
 */
#include "world/protocol/protoData/MailMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

namespace {

// The id, name and icon here reappear as fixed values in sentMail, so both must be changed
// together.
const MailSender me{42, "Ann", 3};

// Builds the expected gsSendMail record. The sender, the empty text and the single item element
// filled with zeros are the same for both kinds of mail under test; what differs between them is
// passed in.
Value sentMail(int id, int subject, const char* recver, int timeout, int tag) {
    return Value::record({
        {"mailreq", Value::record({
                        {"id", id},
                        {"sender_roleid", "42"},
                        {"sender_name", "Ann"},
                        {"subject", subject},
                        {"text", ""},
                        {"items", Value::record({{"items", Value::list({Value::record(
                                                               {{"type", 0}, {"key", 0}, {"value", 0}})})}})},
                        {"recver_roleid", recver},
                        {"timeout_stamp", timeout},
                        {"tag", tag},
                        {"iconid", 3},
                    })},
    });
}

// Only the id and subject vary; fields that the paging tests do not look at stay unset.
void addMail(rankproto::MailListRsp& page, std::uint32_t id, std::uint32_t subject) {
    PbCommon::Mail& m = *page.add_mails();
    m.set_id(id);
    m.set_sender_roleid("9");
    m.set_sender_name("Bo");
    m.set_subject(subject);
}

// finish is set even when it is 0, unlike in the friend list helper, where it can be left out.
rankproto::MailListRsp mailPage(std::vector<std::uint32_t> ids, std::uint32_t finish) {
    rankproto::MailListRsp p;
    p.set_roleid("42");
    for (std::uint32_t id : ids) {
        addMail(p, id, mailSubjectAddFriend);
    }
    p.set_finish(finish);
    return p;
}

std::vector<std::uint32_t> idsOf(const std::vector<MailEntry>& mails) {
    std::vector<std::uint32_t> ids;
    for (const MailEntry& m : mails) {
        ids.push_back(m.id);
    }
    return ids;
}

}  // namespace

TEST(MailMessagesTest, RequestsCarryEveryField) {
    // The received request that the energy gift answers. Its sender 9 becomes the receiver of the
    // gift, and its id 31, timeout and tag 2 are copied over, while the subject changes to 2.
    MailEntry request;
    request.id = 31;
    request.senderRoleid = 9;
    request.subject = mailSubjectRequestSpirit;
    request.timeoutStamp = 1700000100;
    request.tag = 2;
    protoDataTest::expectBuilt({
        {"friend request", friendRequestMail(me, 77), "gsSendMail", sentMail(0, 1, "77", 0, 1)},
        {"energy gift answers the request's sender", energyGiftMail(me, request), "gsSendMail",
         sentMail(31, 2, "9", 1700000100, 2)},
        {"settle a mail", checkMailReq(31, true, 2), "gsCheckMail",
         Value::record({{"mailid", 31}, {"agree", true}, {"tag", 2}})},
        {"ignore a mail", checkMailReq(31, false, 0), "gsCheckMail",
         Value::record({{"mailid", 31}, {"agree", false}, {"tag", 0}})},
        {"mail list", mailListReq(42), "gsMailList", Value::record({{"roleid", "42"}})},
        {"system-mail list", sysMailListReq(42), "gsSysMailList", Value::record({{"roleid", "42"}})},
    });
}

TEST(MailMessagesTest, HelpRequestsGoInGroupsOfFifty) {
    struct Case {
        std::size_t friends;
        std::vector<std::size_t> groups;
    };
    // The sizes sit on both sides of the limit: 50 still fits one message, 51 needs a second for a
    // single friend, and 120 gives 50, 50 and 20. No friends means no message, not one with an
    // empty list.
    for (const Case& c :
         std::vector<Case>{{0, {}}, {1, {1}}, {50, {50}}, {51, {50, 1}}, {120, {50, 50, 20}}}) {
        SCOPED_TRACE(c.friends);
        std::vector<std::uint64_t> ids;
        for (std::size_t i = 0; i < c.friends; ++i) {
            ids.push_back(1000 + i);
        }
        const auto messages = batMailSend(ids, mailSubjectRequestSpirit, 0);
        ASSERT_EQ(messages.size(), c.groups.size());
        // Runs on across the groups instead of restarting, so with 51 friends the second message
        // must begin with 1050. A friend skipped, repeated or moved at a group border breaks the
        // comparison.
        std::size_t next = 0;
        for (std::size_t g = 0; g < messages.size(); ++g) {
            const Value& roleids = messages[g].fields.get("roleid");
            ASSERT_EQ(roleids.size(), c.groups[g]);
            for (const Value& id : roleids.items()) {
                EXPECT_EQ(id, Value(std::to_string(1000 + next++)));
            }
        }
        EXPECT_EQ(next, c.friends) << "every friend once, in order";
    }
    const std::vector<std::uint64_t> two = {7, 8};
    // Both calls pass chapter 3, but only the unlock subject keeps it; for the ticket subject it
    // is replaced by 0.
    protoDataTest::expectBuilt({
        {"chapter help carries the chapter", batMailSend(two, mailSubjectUnlockLevel, 3).at(0),
         "gsBatMailSend",
         Value::record({{"roleid", Value::list({"7", "8"})}, {"type", 4}, {"chapterid", 3}})},
        {"other subjects carry chapter 0", batMailSend(two, mailSubjectRequestTicket, 3).at(0),
         "gsBatMailSend",
         Value::record({{"roleid", Value::list({"7", "8"})}, {"type", 6}, {"chapterid", 0}})},
    });
}

TEST(MailMessagesTest, MailsReadWithTheIconRuleAndTheirItems) {
    PbCommon::Mail mail;
    mail.set_id(5);
    // Leading zeros and the negative icon below are there for the reading rules: "009" becomes 9
    // and icon -4 becomes 1.
    mail.set_sender_roleid("009");
    mail.set_sender_name("Bo");
    mail.set_subject(mailSubjectSystem);
    mail.set_text("hello");
    auto* elem = mail.mutable_items()->add_items();
    elem->set_type(2);
    elem->set_key(2001);
    elem->set_value(50);
    mail.set_recver_roleid("42");
    mail.set_timeout_stamp(77);
    mail.set_tag(3);
    mail.set_iconid(-4);
    const MailEntry read = readMail(mail);
    EXPECT_EQ(read, (MailEntry{5, 9, "Bo", 5, "hello", {{2, 2001, 50}}, 42, 77, 3, 1}));
    // An award takes its item id from the element's key and its count from the value, so {2, 2001,
    // 50} turns into {2001, 50} and the type is dropped.
    EXPECT_EQ(systemMailAwards(std::vector<MailEntry>{read}), (std::vector<Item>{{2001, 50}}));

    // The copy keeps the item element and changes only the subject, so the empty result is due to
    // the subject alone.
    MailEntry friendMail = read;
    friendMail.subject = mailSubjectAddFriend;
    EXPECT_TRUE(systemMailAwards(std::vector<MailEntry>{friendMail}).empty()) << "only system mails award";
}

TEST(MailMessagesTest, SubjectsFileIntoTheirTabs) {
    // Subjects 0 and 7 lie outside the range that has tabs. Subject 5, the system mail, also
    // belongs to none of them, although its neighbours 4 and 6 share the unlock tab.
    const std::vector<std::pair<std::uint32_t, MailTab>> cases = {
        {0, MailTab::None},   {1, MailTab::Friends}, {2, MailTab::Energy}, {3, MailTab::Energy},
        {4, MailTab::Unlock}, {5, MailTab::None},    {6, MailTab::Unlock}, {7, MailTab::None},
    };
    for (const auto& [subject, tab] : cases) {
        EXPECT_EQ(mailTabOf(subject), tab) << subject;
    }
}

TEST(MailMessagesTest, TheMailNoticeLightsTheMarkerOnlyForASubject) {
    gsproto::MailRecverNotify push;
    push.set_roleid("42");
    push.set_mail_count(3);
    push.set_sysmail(1);
    // The counts stay above 0 to show that newMail depends on the mail type and not on how many
    // mails wait.
    push.set_mailtype(0);
    const MailNotice quiet = readMailRecverNotify(push);
    EXPECT_EQ(quiet.mailCount, 3u);
    EXPECT_EQ(quiet.sysMailCount, 1u);
    EXPECT_FALSE(quiet.newMail()) << "mailtype 0 puts the marker out even with mails waiting";
    push.set_mailtype(mailSubjectRequestSpirit);
    EXPECT_TRUE(readMailRecverNotify(push).newMail());

    gsproto::GsCheckMailRsp settled;
    settled.set_id(31);
    EXPECT_EQ(readGsCheckMailRsp(settled), 31u);
}

TEST(MailMessagesTest, MailListPagesCollectUntilTheLastPage) {
    MailListPages pages;
    // The first page carries the counts 1 and 2, the last one 5 and 6. The expected 5 and 6 show
    // that later counts replace earlier ones; adding them up would give 6 and 8.
    rankproto::MailListRsp first = mailPage({1, 2}, 0);
    first.set_chechked_spirit_mailcount(1);
    first.set_spirit_accept_count(2);
    EXPECT_FALSE(pages.add(first));
    EXPECT_FALSE(pages.add(mailPage({3}, 0)));
    rankproto::MailListRsp last = mailPage({4}, 1);
    last.set_chechked_spirit_mailcount(5);
    last.set_spirit_accept_count(6);
    EXPECT_TRUE(pages.add(last));
    EXPECT_EQ(idsOf(pages.mails()), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(pages.checkedSpiritMailCount(), 5u) << "the day's counts of the latest page";
    EXPECT_EQ(pages.spiritAcceptCount(), 6u);

    // No reset is needed after a finished list: adding the next page drops the old mails by
    // itself.
    EXPECT_TRUE(pages.add(mailPage({8}, 1))) << "the next request's list starts from empty";
    EXPECT_EQ(idsOf(pages.mails()), (std::vector<std::uint32_t>{8}));
}

TEST(MailMessagesTest, AMailListWithAnErrorStartsOverAtTheNextPage) {
    MailListPages pages;
    // Mail 1 belongs to a list that never finishes. reset must discard it, or it would turn up in
    // front of mail 2.
    pages.add(mailPage({1}, 0));
    pages.reset();
    EXPECT_FALSE(pages.complete());
    EXPECT_TRUE(pages.mails().empty());
    EXPECT_TRUE(pages.add(mailPage({2}, 1)));
    EXPECT_EQ(idsOf(pages.mails()), (std::vector<std::uint32_t>{2}));

    // readMailListRsp reads a single page without collecting, so its last flag can be checked
    // directly for a finish value other than 0 and 1.
    const MailListPage one = readMailListRsp(mailPage({6, 7}, 2));
    EXPECT_FALSE(one.last) << "only finish 1 ends a list";
    EXPECT_EQ(one.mails.size(), 2u);
}

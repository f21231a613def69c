// The mail box's rules without its widgets: the first tab, the list pages, the order and badges of the
// tabs, the selection, and agreeing and ignoring under each subject's daily limit, with what goes to
// the server in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/gameConfig.h"
#include "rank.pb.h"
#include "world/system/mail/MailBoxModel.h"
#include "world/utils/ERROE_SERVER_CODE.h"

namespace {

// Records what the rules send, count and show, in order.
class FakePort : public MailBoxPort {
  public:
    // These three counters stand for the day's tallies the rules read and write back, so a test
    // can preset one just below its limit and read afterwards where the press left it.
    std::int64_t gifts = 0;
    std::int64_t given = 0;
    std::int64_t helps = 0;
    // Starts at -1 and changes only through setUnlockHelps, so a test that presets helps directly
    // can still tell whether the rules wrote a new count.
    std::int64_t helpsSaved = -1;
    // The player's own entry counts here, so the default of 1 stands for a list without friends.
    std::size_t entries = 1;
    // One text for each check, gift, achievement and limit message, in call order. The counter
    // setters leave no text, so comparing this list says nothing about the counters.
    std::vector<std::string> calls;

    std::int64_t giftsAccepted() const override { return gifts; }
    void setGiftsAccepted(std::int64_t n) override { gifts = n; }
    std::int64_t energyGiven() const override { return given; }
    void setEnergyGiven(std::int64_t n) override { given = n; }
    std::int64_t unlockHelps() const override { return helps; }
    void setUnlockHelps(std::int64_t n) override { helps = helpsSaved = n; }
    std::size_t friendEntries() const override { return entries; }
    void sendCheck(std::uint32_t mailid, bool agree, std::uint32_t tag) override {
        calls.push_back("check " + std::to_string(mailid) + (agree ? " agree" : " ignore") + " tag " +
                        std::to_string(tag));
    }
    // Records the sender of the request as the one the gift goes to, because a gift answers the
    // mail it is made from.
    void sendGift(const MailRow& request) override {
        calls.push_back("gift " + std::to_string(request.id) + " to " +
                        std::to_string(request.sender_roleid));
    }
    void countAchievement(int id) override { calls.push_back("achievement " + std::to_string(id)); }
    void showLimit(int code) override { calls.push_back("limit " + std::to_string(code)); }
    std::string docOf(std::uint32_t subject) const override { return "doc " + std::to_string(subject); }
};

// One mail in short form: {7, 3} is mail 7 of subject 3 with tag 2, and {8, 3, 1} gives the tag as
// well.
struct MailSpec {
    std::uint32_t id;
    std::uint32_t subject;
    std::uint32_t tag = 2;
};

// Builds one reply of a paged list. A finish of 1 marks the last page and 0 says more follow. Mind
// the order of the two counts: given fills the checked-mail count, and gifts fills the accepted
// count.
rankproto::MailListRsp page(const std::vector<MailSpec>& mails, std::uint32_t finish, std::uint32_t given = 0,
                            std::uint32_t gifts = 0) {
    rankproto::MailListRsp rsp;
    rsp.set_roleid("10002");
    for (const MailSpec& m : mails) {
        auto* mail = rsp.add_mails();
        mail->set_id(m.id);
        // The sender is derived from the mail id, so mail 8 comes from "10008"; the expected text
        // "gift 8 to 10008" rests on this.
        mail->set_sender_roleid(std::to_string(10000 + m.id));
        mail->set_sender_name("sender " + std::to_string(m.id));
        mail->set_subject(m.subject);
        mail->set_tag(m.tag);
        mail->set_timeout_stamp(500 + m.id);
        // An icon id of 0 is sent on purpose: the paged-list test expects the row to hold 1
        // instead, with a default head picture.
        mail->set_iconid(0);
    }
    rsp.set_finish(finish);
    rsp.set_chechked_spirit_mailcount(given);
    rsp.set_spirit_accept_count(gifts);
    return rsp;
}

// A box opened on `tab` with the complete list `mails`, that tab shown.
MailBoxModel boxWith(const std::vector<MailSpec>& mails, int tab, FakePort& port) {
    MailBoxModel box;
    box.open(tab);
    // Taking the list writes the reply's two counts into the port, so the reply carries the port's
    // own values. With zeros here, a counter preset by a test would be lost before its press.
    const rankproto::MailListRsp one =
        page(mails, 1, static_cast<std::uint32_t>(port.given), static_cast<std::uint32_t>(port.gifts));
    EXPECT_TRUE(box.receivePage(0, &one, port));
    box.countPending();
    box.showTab(tab);
    return box;
}

// Reduces rows to their mail ids in row order, so one comparison covers both which mails a tab
// holds and how they are sorted.
std::vector<std::uint32_t> ids(const std::vector<MailRow>& rows) {
    std::vector<std::uint32_t> out;
    for (const MailRow& row : rows) {
        out.push_back(row.id);
    }
    return out;
}

// Types 0, 2 and 3 lead to the energy tab, 4 and 6 to the unlock tab, and 1 and 5 to the friend
// tab, which also takes an unknown type such as 99.
TEST(MailBoxModelTest, TheFirstTabFollowsTheNewestMailPush) {
    const struct {
        std::int64_t mailtype;
        int tab;
    } cases[] = {{0, SEL_BTN_SPIRIT}, {1, SEL_BTN_ADD}, {2, SEL_BTN_SPIRIT}, {3, SEL_BTN_SPIRIT},
                 {4, SEL_BTN_UNLOCK}, {5, SEL_BTN_ADD}, {6, SEL_BTN_UNLOCK}, {99, SEL_BTN_ADD}};
    for (const auto& c : cases) {
        EXPECT_EQ(MailBoxModel::firstTab(c.mailtype), c.tab) << c.mailtype;
    }
}

TEST(MailBoxModelTest, APagedListShowsOnceAfterItsLastPageWithoutSystemMails) {
    FakePort port;
    MailBoxModel box;
    box.open(SEL_BTN_SPIRIT);
    // The seven mails mix the subjects across pages: 2 and 3 belong to the energy tab, 1 to the
    // friend tab, 4 and 6 to the unlock tab. Mail 20 has subject 5 and must appear in none of
    // them.
    const rankproto::MailListRsp first = page({{7, 3}, {20, 5}}, 0);
    const rankproto::MailListRsp second = page({{12, 2}, {30, 1}}, 0);
    const rankproto::MailListRsp third = page({{9, 3}, {40, 4}, {41, 6}}, 1, 4, 6);
    EXPECT_FALSE(box.receivePage(0, &first, port));
    EXPECT_FALSE(box.receivePage(0, &second, port));
    EXPECT_TRUE(box.receivePage(0, &third, port));
    box.countPending();
    box.showTab(SEL_BTN_SPIRIT);
    // The mails arrived as 7, 12, 9 on three pages, so 12, 9, 7 shows that the sort by falling id
    // runs over the joined list and not page by page.
    EXPECT_EQ(ids(box.rows(SEL_BTN_SPIRIT)), (std::vector<std::uint32_t>{12, 9, 7}));
    EXPECT_EQ(ids(box.rows(SEL_BTN_ADD)), std::vector<std::uint32_t>{30});
    EXPECT_EQ(box.rows(SEL_BTN_UNLOCK).size(), 2u);
    EXPECT_EQ(box.pendingCount(SEL_BTN_ADD), 1);
    EXPECT_EQ(box.pendingCount(SEL_BTN_SPIRIT), 3);
    EXPECT_EQ(box.pendingCount(SEL_BTN_UNLOCK), 2);
    // The first two pages carried zero for both counts, so 4 and 6 come from the last page.
    EXPECT_EQ(port.given, 4);
    EXPECT_EQ(port.gifts, 6);
    // Index 1 is mail 9 of subject 3: litemid repeats the row's position, and the text is the one
    // the port returns for that subject.
    const MailRow& row = box.shownRows()[1];
    EXPECT_EQ(row.litemid, 1);
    EXPECT_EQ(row.doc, "doc 3");
    EXPECT_EQ(row.iconid, 1);
    EXPECT_EQ(row.headIcon, "CommonRes/Image/Common_pic_touxiang_00.png");
    EXPECT_TRUE(row.pending());
    EXPECT_FALSE(row.cb_sel);

    // The next list starts from empty lists; a refused page ends a list unshown.
    const rankproto::MailListRsp again = page({{50, 3}}, 1);
    EXPECT_TRUE(box.receivePage(0, &again, port));
    EXPECT_EQ(box.rows(SEL_BTN_SPIRIT).size(), 1u);
    // This page has finish 0, so a new list is under way when the refusal below arrives. The
    // refusal returns false, yet the list counts as complete afterwards.
    EXPECT_FALSE(box.receivePage(0, &first, port));
    EXPECT_FALSE(box.receivePage(10505, nullptr, port));
    EXPECT_TRUE(box.listComplete());
    // A reply without a body but with code 0 ends the list like a last page and returns true,
    // unlike the refused one above.
    EXPECT_TRUE(box.receivePage(0, nullptr, port));
}

TEST(MailBoxModelTest, TheSelectAllBoxAndTheButtonsFollowThePendingSelection) {
    FakePort port;
    MailBoxModel box = boxWith({{1, 3}, {2, 3}, {3, 2}}, SEL_BTN_SPIRIT, port);
    EXPECT_TRUE(box.buttons(true).selectAllUsable);
    EXPECT_FALSE(box.buttons(true).selectAllTicked);
    EXPECT_FALSE(box.buttons(true).agreeUsable);
    // setSelected returns whether the row's state changed: true for each of the three fresh rows,
    // false below when row 0 is selected again.
    for (int at = 0; at < 3; ++at) {
        EXPECT_TRUE(box.setSelected(at, true));
    }
    EXPECT_FALSE(box.setSelected(0, true));
    EXPECT_EQ(box.selection().size(), 3u);
    EXPECT_TRUE(box.buttons(true).selectAllTicked);
    // Two of the three pending rows stay selected, which is enough for the agree button but not
    // for the tick of the select-all box.
    box.setSelected(1, false);
    EXPECT_FALSE(box.buttons(true).selectAllTicked);
    EXPECT_TRUE(box.buttons(true).agreeUsable);
    box.selectAll(true);
    box.press(SendSMStatus::SSMS_AGREE, port);
    // With no pending row left, both controls are unusable, but the list still shows because
    // concluded rows keep it from being empty.
    const MailButtons done = box.buttons(true);
    EXPECT_FALSE(done.selectAllUsable);
    EXPECT_FALSE(done.agreeUsable);
    EXPECT_TRUE(done.listShown);
    EXPECT_EQ(box.pendingCount(SEL_BTN_SPIRIT), 0);
    // Concluded rows stay listed with their state and can no longer be selected.
    EXPECT_FALSE(box.setSelected(0, true));
    EXPECT_EQ(box.shownRows()[0].iState, SendSMStatus::SSMS_AGREE);
}

TEST(MailBoxModelTest, EmptyTabsShowTheirPrompts) {
    // The friend and energy tabs have a prompt of their own when empty, the unlock tab has none,
    // and with friends disabled both prompts stay away.
    const struct {
        int tab;
        bool friendEnabled;
        bool addFriend;
        bool help;
    } cases[] = {{SEL_BTN_ADD, true, true, false},
                 {SEL_BTN_SPIRIT, true, false, true},
                 {SEL_BTN_UNLOCK, true, false, false},
                 {SEL_BTN_ADD, false, false, false},
                 {SEL_BTN_SPIRIT, false, false, false}};
    for (const auto& c : cases) {
        FakePort port;
        MailBoxModel box = boxWith({}, c.tab, port);
        const MailButtons b = box.buttons(c.friendEnabled);
        EXPECT_FALSE(b.listShown);
        EXPECT_EQ(b.addFriendPrompt, c.addFriend) << c.tab;
        EXPECT_EQ(b.helpPrompt, c.help) << c.tab;
    }
}

// The order matters as well as the content: for subject 3 the check goes first, then the gift,
// then the achievement count. Subjects 1 and 6 send their check and count nothing.
TEST(MailBoxModelTest, AgreeingSendsTheChecksGiftsAndCountsOfEachSubject) {
    const struct {
        std::uint32_t subject;
        int tab;
        std::vector<std::string> calls;
    } cases[] = {
        {1, SEL_BTN_ADD, {"check 8 agree tag 1"}},
        {2, SEL_BTN_SPIRIT, {"check 8 agree tag 1", "achievement 18"}},
        {3, SEL_BTN_SPIRIT, {"check 8 agree tag 1", "gift 8 to 10008", "achievement 17"}},
        {4, SEL_BTN_UNLOCK, {"check 8 agree tag 1", "achievement 19"}},
        {6, SEL_BTN_UNLOCK, {"check 8 agree tag 1"}},
    };
    for (const auto& c : cases) {
        FakePort port;
        MailBoxModel box = boxWith({{8, c.subject, 1}}, c.tab, port);
        box.setSelected(0, true);
        // press returns the positions of the rows it concluded, not their mail ids: mail 8 stands
        // at position 0.
        EXPECT_EQ(box.press(SendSMStatus::SSMS_AGREE, port), std::vector<int>{0});
        EXPECT_EQ(port.calls, c.calls) << c.subject;
        EXPECT_EQ(box.pendingCount(c.tab), 0);
        // A second press (a double click) finds the row concluded and sends nothing.
        port.calls.clear();
        EXPECT_TRUE(box.press(SendSMStatus::SSMS_AGREE, port).empty());
        EXPECT_TRUE(port.calls.empty()) << c.subject;
    }
}

TEST(MailBoxModelTest, IgnoringIsNeverLimitedAndCountsNothing) {
    FakePort port;
    port.entries = 200;
    port.gifts = port.given = port.helps = 99;
    MailBoxModel box = boxWith({{1, 2}, {2, 3}, {3, 3}}, SEL_BTN_SPIRIT, port);
    box.selectAll(true);
    box.press(SendSMStatus::SSMS_OVERLOOK, port);
    // The checks follow the row order, highest id first. Comparing the whole list also proves that
    // no gift, achievement or limit message was recorded.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"check 3 ignore tag 2", "check 2 ignore tag 2",
                                                    "check 1 ignore tag 2"}));
    EXPECT_EQ(box.shownRows()[2].iState, SendSMStatus::SSMS_OVERLOOK);
}

TEST(MailBoxModelTest, EachDailyLimitRefusesTheRestOfItsSubjectWithOneMessage) {
    const struct {
        const char* name;
        std::uint32_t subject;
        int tab;
        // A pointer to member lets one loop preset and read back a different counter for each
        // case.
        std::int64_t FakePort::*counter;
        std::int64_t limit;
        int code;
    } cases[] = {
        {"gifts", 2, SEL_BTN_SPIRIT, &FakePort::gifts, mail_checkedSprite_size,
         ERROE_SERVER_CODE.ERR_CHECKEDSPRITEFULL},
        {"energy", 3, SEL_BTN_SPIRIT, &FakePort::given, mail_sendSprite_size,
         ERROE_SERVER_CODE.ERR_SENDSPRITEFULL},
        {"helps", 4, SEL_BTN_UNLOCK, &FakePort::helps, mail_helpUnlock_size,
         ERROE_SERVER_CODE.ERR_HELPFRIENDUNLUCKFULL},
    };
    for (const auto& c : cases) {
        FakePort port;
        // Two below the limit with five rows selected: rows 0 and 1 bring the counter exactly to
        // the limit, and rows 2 to 4 are refused.
        port.*c.counter = c.limit - 2;
        MailBoxModel box = boxWith(
            {{1, c.subject}, {2, c.subject}, {3, c.subject}, {4, c.subject}, {5, c.subject}}, c.tab, port);
        box.selectAll(true);
        EXPECT_EQ(box.press(SendSMStatus::SSMS_AGREE, port), (std::vector<int>{0, 1})) << c.name;
        EXPECT_EQ(port.*c.counter, c.limit) << c.name;
        // Three rows are refused but the message may come once; a message per row would give 3
        // here.
        EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "limit " + std::to_string(c.code)), 1)
            << c.name;
        // Refused rows stay pending and selected, so they keep counting in the tab's badge.
        EXPECT_EQ(box.selection().size(), 3u) << c.name;
        EXPECT_TRUE(box.shownRows()[4].pending());
        EXPECT_TRUE(box.shownRows()[4].cb_sel);
        EXPECT_EQ(box.pendingCount(c.tab), 3) << c.name;
    }
    // The tenth help of a day is given and saved at once, the eleventh refused.
    FakePort port;
    port.helps = 9;
    MailBoxModel box = boxWith({{1, 4}, {2, 4}}, SEL_BTN_UNLOCK, port);
    box.selectAll(true);
    EXPECT_EQ(box.press(SendSMStatus::SSMS_AGREE, port), std::vector<int>{0});
    EXPECT_EQ(port.helpsSaved, 10);
}

TEST(MailBoxModelTest, OnePressMeetingBothEnergyLimitsShowsTheFirstMessageOnly) {
    FakePort port;
    port.gifts = mail_checkedSprite_size;
    port.given = mail_sendSprite_size;
    // The ids decide which limit is met first: mail 2 of subject 2 sorts above mail 1 of subject
    // 3, so the accepted-gifts message is the one shown. Swapping the ids would change the
    // expected code.
    MailBoxModel box = boxWith({{1, 3}, {2, 2}}, SEL_BTN_SPIRIT, port);
    box.selectAll(true);
    EXPECT_TRUE(box.press(SendSMStatus::SSMS_AGREE, port).empty());
    EXPECT_EQ(port.calls,
              std::vector<std::string>{"limit " + std::to_string(ERROE_SERVER_CODE.ERR_CHECKEDSPRITEFULL)});
}

// The friend list grows only with the server's pushes after the press, so every friend request agreed in one
// press is tested against the list as it was.
TEST(MailBoxModelTest, FriendRequestsAgreedInOnePressAreTestedAgainstTheSameList) {
    const struct {
        std::size_t entries;  // the player's own entry included
        std::vector<int> concluded;
        bool limitShown;
    } cases[] = {
        {101, {}, true},          // 100 friends: full
        {100, {0, 1, 2}, false},  // 99 friends: all three conclude
        {98, {0, 1, 2}, false},
    };
    for (const auto& c : cases) {
        FakePort port;
        port.entries = c.entries;
        MailBoxModel box = boxWith({{1, 1, 1}, {2, 1, 1}, {3, 1, 1}}, SEL_BTN_ADD, port);
        box.selectAll(true);
        // With 100 entries there is room for one more friend, yet three requests conclude, since
        // nothing agreed in this press is added to the count.
        EXPECT_EQ(box.press(SendSMStatus::SSMS_AGREE, port), c.concluded) << c.entries;
        const bool shown =
            std::find(port.calls.begin(), port.calls.end(),
                      "limit " + std::to_string(ERROE_SERVER_CODE.ERR_ADD_FRIEND_SELF_COUNT_LIMIT)) !=
            port.calls.end();
        EXPECT_EQ(shown, c.limitShown) << c.entries;
    }
}

TEST(MailBoxModelTest, SwitchingTabsUnselectsTheNewTabsRows) {
    FakePort port;
    MailBoxModel box = boxWith({{1, 3}, {2, 1}}, SEL_BTN_SPIRIT, port);
    // Position 0 means a different mail on each tab: mail 1 on the energy tab here, mail 2 on the
    // friend tab below.
    box.setSelected(0, true);
    box.showTab(SEL_BTN_ADD);
    EXPECT_TRUE(box.selection().empty());
    box.setSelected(0, true);
    box.showTab(SEL_BTN_SPIRIT);
    // The row was selected when its tab was left, so coming back must show it cleared, or the
    // agree button would act on an old choice.
    EXPECT_FALSE(box.shownRows()[0].cb_sel);
    EXPECT_FALSE(box.buttons(true).agreeUsable);
}

}  // namespace

#pragma once
// The mail box's data and rules, apart from its widgets: the three tabs of rows built from the list
// reply's pages, the selection of the shown tab, the pending counts of the tab badges, and what agreeing
// or ignoring the selected rows does under each subject's daily limit. What the rules send, count and
// show goes through a MailBoxPort, so the box's screen and the tests supply their own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "world/protocol/protoData/MailMessages.h"

namespace rankproto {
class MailListRsp;
}

// Row states of the mail box; a row leaves the pending state once and never returns to it.
enum class SendSMStatus { SSMS_STATUS = 1, SSMS_AGREE = 2, SSMS_OVERLOOK = 3 };

// The tabs, by their numbers: friend requests, energy gifts and requests, unlock help and tickets.
inline constexpr int SEL_BTN_ADD = 1;
inline constexpr int SEL_BTN_SPIRIT = 2;
inline constexpr int SEL_BTN_UNLOCK = 3;

// Chapter-unlock helps a player may give a day.
inline constexpr std::int64_t mail_helpUnlock_size = 10;

// One row of the box, built from one mail of the list reply.
struct MailRow {
    int litemid = 0;  // position in the shown tab, from 0
    std::uint32_t id = 0;
    std::uint64_t sender_roleid = 0;
    std::string name{};
    std::uint32_t subject = 0;
    std::string doc{};
    std::vector<protoData::MailItem> items{};
    std::uint64_t recver_roleid = 0;
    std::uint32_t timeout_stamp = 0;
    std::uint32_t tag = 0;
    bool cb_sel = false;
    SendSMStatus iState = SendSMStatus::SSMS_STATUS;
    std::string headIcon{};
    std::int64_t iconid = 1;

    bool pending() const { return iState == SendSMStatus::SSMS_STATUS; }
};

// What the rules read, grow, send and show. The counters are the player's records; the sends go to the
// game server in the order they are called.
class MailBoxPort {
  public:
    virtual ~MailBoxPort() = default;
    // Energy gifts accepted today, energy requests agreed today, chapter-unlock helps given today.
    virtual std::int64_t giftsAccepted() const = 0;
    virtual void setGiftsAccepted(std::int64_t n) = 0;
    virtual std::int64_t energyGiven() const = 0;
    virtual void setEnergyGiven(std::int64_t n) = 0;
    virtual std::int64_t unlockHelps() const = 0;
    // Stores the count and writes it to the save at once.
    virtual void setUnlockHelps(std::int64_t n) = 0;
    // Entries of the friend list, the player's own first entry included.
    virtual std::size_t friendEntries() const = 0;
    virtual void sendCheck(std::uint32_t mailid, bool agree, std::uint32_t tag) = 0;
    // The energy gift that answers an agreed energy request.
    virtual void sendGift(const MailRow& request) = 0;
    virtual void countAchievement(int id) = 0;
    // The description line of a subject's rows.
    virtual std::string docOf(std::uint32_t subject) const = 0;
    // A limit was met: shows the error of `code` (at most once a press).
    virtual void showLimit(int code) = 0;
};

// What the box's controls show for the current tab.
struct MailButtons {
    bool selectAllUsable = false;
    bool selectAllTicked = false;
    bool agreeUsable = false;  // the ignore button follows the same rule
    bool listShown = false;
    bool addFriendPrompt = false;  // the empty friend tab's add-friend prompt
    bool helpPrompt = false;       // the empty energy tab's help text
};

class MailBoxModel {
  public:
    // The first tab for the subject of the newest mail push (0 when none).
    static int firstTab(std::int64_t mailtype);
    // The tab that lists mails of a subject; none for system mails and unknown subjects.
    static std::optional<int> tabOf(std::uint32_t subject);

    // A box opening: every list and count emptied, the list complete, `tab` current.
    void open(int tab);

    // One page of the list reply (`body` null when it came without a message). Seeds the two energy
    // counters of `port` from a page with a body. Answers true when the list is now complete and to be
    // shown; a refused page ends the list unshown.
    bool receivePage(int retcode, const rankproto::MailListRsp* body, MailBoxPort& port);

    // Makes `tab` current with every row unselected, sorted by mail id from the highest, positions set.
    void showTab(int tab);
    // Sets the badges' pending counts to the sizes of the three lists (after a complete list).
    void countPending();

    // Selects or unselects the row at `litemid` of the shown tab; only pending rows change. Answers
    // whether the row changed.
    bool setSelected(int litemid, bool selected);
    // Every pending row of the shown tab selected or unselected.
    void selectAll(bool selected);

    // Agree (SSMS_AGREE) or ignore (SSMS_OVERLOOK) every selected row of the shown tab, in list order,
    // under its subject's rule. Answers the positions of the rows concluded.
    std::vector<int> press(SendSMStatus state, MailBoxPort& port);

    MailButtons buttons(bool friendEnabled) const;

    int currentTab() const { return tab_; }
    bool listComplete() const { return listComplete_; }
    // The rows of tab 1 to 3 (in the shown order once the tab was shown).
    const std::vector<MailRow>& rows(int tab) const { return lists_.at(static_cast<std::size_t>(tab - 1)); }
    const std::vector<MailRow>& shownRows() const { return rows(tab_); }
    // The badge count of tab 1 to 3: its rows still pending.
    int pendingCount(int tab) const { return pending_.at(static_cast<std::size_t>(tab - 1)); }
    // The positions of the selected rows, in the order they were selected.
    const std::vector<int>& selection() const { return selection_; }

  private:
    std::vector<MailRow>& tabRows(int tab) { return lists_.at(static_cast<std::size_t>(tab - 1)); }
    void conclude(MailRow& row, SendSMStatus state, MailBoxPort& port);
    // False when the row's subject's limit refuses it.
    bool allowed(const MailRow& row, SendSMStatus state, MailBoxPort& port) const;

    std::array<std::vector<MailRow>, 3> lists_{};
    std::array<int, 3> pending_{};
    std::vector<int> selection_;
    int tab_ = SEL_BTN_SPIRIT;
    bool listComplete_ = true;
};

// The description row of c_languagetext for a subject's rows.
inline constexpr int mailDocTextBase = 300;

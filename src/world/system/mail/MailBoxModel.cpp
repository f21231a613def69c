/*
 * Sorts the mails of the list reply into three tabs of rows and applies the player's agree or
 * ignore to the selected ones. A box opening runs open(), then receivePage() until the list is
 * complete, then countPending() for the badges and showTab() for the order and positions that
 * selection relies on. setSelected() and selectAll() keep a row's cb_sel and the position list
 * selection_ in step, and press() turns that selection into sends and counter changes through the
 * port. The daily counters live behind the port, so a limit is tested against their current value.
 */
#include "world/system/mail/MailBoxModel.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "config/gameConfig.h"
#include "rank.pb.h"
#include "world/utils/ERROE_SERVER_CODE.h"

namespace {

// Ids handed to countAchievement(). press() reports them for agreed rows only, so ignoring a mail
// counts towards none of them.
constexpr int kAchieveEnergyGiven = 17;
constexpr int kAchieveEnergyAccepted = 18;
constexpr int kAchieveUnlockHelp = 19;

MailRow rowOf(const protoData::MailEntry& mail, const MailBoxPort& port) {
    MailRow row;
    row.id = mail.id;
    row.sender_roleid = mail.senderRoleid;
    row.name = mail.senderName;
    row.subject = mail.subject;
    row.doc = port.docOf(mail.subject);
    row.items = mail.items;
    row.recver_roleid = mail.recverRoleid;
    row.timeout_stamp = mail.timeoutStamp;
    row.tag = mail.tag;
    // Icon ids start at 1 while the picture files start at 0: iconid 3 gives ..._touxiang_02.png,
    // and a mail with 0 or a negative id is raised to 1 and gets ..._00.png.
    row.iconid = std::max<std::int64_t>(mail.iconid, 1);
    row.headIcon = fmt::format("CommonRes/Image/Common_pic_touxiang_0{}.png", row.iconid - 1);
    return row;
}

}  // namespace

int MailBoxModel::firstTab(std::int64_t mailtype) {
    if (mailtype == 0) {
        return SEL_BTN_SPIRIT;
    }
    // The range is tested before the cast, which would otherwise wrap: 4294967297 would turn into
    // 1 and be looked up as that subject.
    if (mailtype < 0 || mailtype > std::numeric_limits<std::uint32_t>::max()) {
        return SEL_BTN_ADD;
    }
    return tabOf(static_cast<std::uint32_t>(mailtype)).value_or(SEL_BTN_ADD);
}

std::optional<int> MailBoxModel::tabOf(std::uint32_t subject) {
    switch (subject) {
        case protoData::mailSubjectAddFriend:
            return SEL_BTN_ADD;
        case protoData::mailSubjectGiveSpirit:
        case protoData::mailSubjectRequestSpirit:
            return SEL_BTN_SPIRIT;
        case protoData::mailSubjectUnlockLevel:
        case protoData::mailSubjectRequestTicket:
            return SEL_BTN_UNLOCK;
        // receivePage() leaves out mails whose subject has no tab, so they reach neither the lists
        // nor the badges.
        default:
            return std::nullopt;
    }
}

void MailBoxModel::open(int tab) {
    for (auto& list : lists_) {
        list.clear();
    }
    pending_ = {};
    selection_.clear();
    listComplete_ = true;
    tab_ = std::clamp(tab, SEL_BTN_ADD, SEL_BTN_UNLOCK);
}

// Pages of one list are appended until the one marked last. The flag from the previous call
// decides whether this page continues a list or starts a new one, so it must be read before it is
// overwritten with page.last. A refused page closes the list, which makes the next good page start
// afresh.
bool MailBoxModel::receivePage(int retcode, const rankproto::MailListRsp* body, MailBoxPort& port) {
    if (retcode != 0) {
        listComplete_ = true;
        return false;
    }
    if (listComplete_) {
        for (auto& list : lists_) {
            list.clear();
        }
    }
    if (body == nullptr) {
        listComplete_ = true;
    } else {
        const protoData::MailListPage page = protoData::readMailListRsp(*body);
        listComplete_ = page.last;
        port.setEnergyGiven(page.checkedSpiritMailCount);
        port.setGiftsAccepted(page.spiritAcceptCount);
        for (const protoData::MailEntry& mail : page.mails) {
            if (const std::optional<int> tab = tabOf(mail.subject)) {
                tabRows(*tab).push_back(rowOf(mail, port));
            }
        }
    }
    return listComplete_;
}

// Rows arrive with litemid 0 and get their real position only here, so this must run before rows
// are selected. After the sort litemid equals the index in the vector: ids 5, 9, 7 become 9, 7, 5
// at positions 0, 1, 2. The selection is dropped because its positions would point at other rows
// in the new tab or order. Agreed and ignored states are kept.
void MailBoxModel::showTab(int tab) {
    tab_ = std::clamp(tab, SEL_BTN_ADD, SEL_BTN_UNLOCK);
    selection_.clear();
    std::vector<MailRow>& rows = tabRows(tab_);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const MailRow& a, const MailRow& b) { return a.id > b.id; });
    int at = 0;
    for (MailRow& row : rows) {
        row.litemid = at++;
        row.cb_sel = false;
    }
}

void MailBoxModel::countPending() {
    for (int tab = SEL_BTN_ADD; tab <= SEL_BTN_UNLOCK; ++tab) {
        const std::vector<MailRow>& list = rows(tab);
        pending_.at(static_cast<std::size_t>(tab - 1)) = static_cast<int>(
            std::count_if(list.begin(), list.end(), [](const MailRow& r) { return r.pending(); }));
    }
}

// The position indexes the tab's vector directly, which holds as long as showTab() numbered the
// rows. A concluded row is refused, so it cannot get back into the selection.
bool MailBoxModel::setSelected(int litemid, bool selected) {
    std::vector<MailRow>& rows = tabRows(tab_);
    if (litemid < 0 || static_cast<std::size_t>(litemid) >= rows.size()) {
        return false;
    }
    MailRow& row = rows[static_cast<std::size_t>(litemid)];
    if (!row.pending() || row.cb_sel == selected) {
        return false;
    }
    row.cb_sel = selected;
    const auto at = std::find(selection_.begin(), selection_.end(), litemid);
    if (selected && at == selection_.end()) {
        selection_.push_back(litemid);
    } else if (!selected && at != selection_.end()) {
        selection_.erase(at);
    }
    return true;
}

void MailBoxModel::selectAll(bool selected) {
    for (const MailRow& row : rows(tab_)) {
        setSelected(row.litemid, selected);
    }
}

// Only agreeing is limited; ignoring passes even when a counter is full. Ticket requests fall to
// the default and have no limit.
bool MailBoxModel::allowed(const MailRow& row, SendSMStatus state, MailBoxPort& port) const {
    if (state != SendSMStatus::SSMS_AGREE) {
        return true;
    }
    switch (row.subject) {
        case protoData::mailSubjectAddFriend:
            // The list grows only with the server's friend pushes, after the press: every request agreed in
            // one press is tested against the same list.
            return port.friendEntries() <= static_cast<std::size_t>(max_friends_count);
        case protoData::mailSubjectGiveSpirit:
            return port.giftsAccepted() < mail_checkedSprite_size;
        case protoData::mailSubjectRequestSpirit:
            return port.energyGiven() < mail_sendSprite_size;
        case protoData::mailSubjectUnlockLevel:
            return port.unlockHelps() < mail_helpUnlock_size;
        default:
            return true;
    }
}

// Takes the row out of the pending state, the selection and the badge count together, then sends
// the answer. Code that sets iState elsewhere would leave the other two behind.
void MailBoxModel::conclude(MailRow& row, SendSMStatus state, MailBoxPort& port) {
    row.cb_sel = false;
    row.iState = state;
    selection_.erase(std::remove(selection_.begin(), selection_.end(), row.litemid), selection_.end());
    if (const std::optional<int> tab = tabOf(row.subject)) {
        int& count = pending_.at(static_cast<std::size_t>(*tab - 1));
        // pending_ is filled only by countPending(); the floor keeps a badge at 0 if a row is
        // concluded before that count was taken.
        count = std::max(0, count - 1);
    }
    port.sendCheck(row.id, state == SendSMStatus::SSMS_AGREE, row.tag);
}

// Walks the rows instead of selection_, because conclude() erases from selection_ during the loop.
// The limit is tested again for each selected row after the counters have grown: with 9 unlock
// helps given and two such rows selected, the first is agreed and the second refused.
std::vector<int> MailBoxModel::press(SendSMStatus state, MailBoxPort& port) {
    std::vector<int> concluded;
    bool limitShown = false;
    const bool agree = state == SendSMStatus::SSMS_AGREE;
    for (MailRow& row : tabRows(tab_)) {
        if (!row.pending() ||
            std::find(selection_.begin(), selection_.end(), row.litemid) == selection_.end()) {
            continue;
        }
        if (!allowed(row, state, port)) {
            // One message a press, chosen by the first refused row, even if a later one meets a
            // different limit. Refused rows stay pending and selected, and later rows are still
            // tried.
            if (!limitShown) {
                limitShown = true;
                switch (row.subject) {
                    case protoData::mailSubjectAddFriend:
                        port.showLimit(ERROE_SERVER_CODE.ERR_ADD_FRIEND_SELF_COUNT_LIMIT);
                        break;
                    case protoData::mailSubjectGiveSpirit:
                        port.showLimit(ERROE_SERVER_CODE.ERR_CHECKEDSPRITEFULL);
                        break;
                    case protoData::mailSubjectRequestSpirit:
                        port.showLimit(ERROE_SERVER_CODE.ERR_SENDSPRITEFULL);
                        break;
                    default:
                        port.showLimit(ERROE_SERVER_CODE.ERR_HELPFRIENDUNLUCKFULL);
                        break;
                }
            }
            continue;
        }
        if (!agree) {
            conclude(row, state, port);
        } else {
            switch (row.subject) {
                case protoData::mailSubjectAddFriend:
                    conclude(row, state, port);
                    break;
                case protoData::mailSubjectGiveSpirit:
                    port.setGiftsAccepted(port.giftsAccepted() + 1);
                    conclude(row, state, port);
                    port.countAchievement(kAchieveEnergyAccepted);
                    break;
                case protoData::mailSubjectRequestSpirit:
                    // The agreement is sent before the gift that answers it, and the port keeps
                    // the order of the calls.
                    conclude(row, state, port);
                    port.setEnergyGiven(port.energyGiven() + 1);
                    port.sendGift(row);
                    port.countAchievement(kAchieveEnergyGiven);
                    break;
                case protoData::mailSubjectUnlockLevel:
                    conclude(row, state, port);
                    port.setUnlockHelps(port.unlockHelps() + 1);
                    port.countAchievement(kAchieveUnlockHelp);
                    break;
                default:
                    conclude(row, state, port);
                    break;
            }
        }
        concluded.push_back(row.litemid);
    }
    return concluded;
}

MailButtons MailBoxModel::buttons(bool friendEnabled) const {
    MailButtons b;
    const std::vector<MailRow>& list = rows(tab_);
    const auto pendingRows =
        std::count_if(list.begin(), list.end(), [](const MailRow& r) { return r.pending(); });
    const auto pendingSelected = std::count_if(selection_.begin(), selection_.end(), [&](int at) {
        return static_cast<std::size_t>(at) < list.size() && list[static_cast<std::size_t>(at)].pending();
    });
    b.selectAllUsable = pendingRows > 0;
    // The tick needs at least one pending row; without that test, 0 selected of 0 pending would
    // show it as ticked.
    b.selectAllTicked = b.selectAllUsable && pendingSelected == pendingRows;
    b.agreeUsable = pendingSelected > 0;
    b.listShown = !list.empty();
    b.addFriendPrompt = list.empty() && tab_ == SEL_BTN_ADD && friendEnabled;
    b.helpPrompt = list.empty() && tab_ == SEL_BTN_SPIRIT && friendEnabled;
    return b;
}

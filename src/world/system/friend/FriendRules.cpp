/*
 * Decides what the friend screens show and allow, working on the friend rows and stamp lists
 * handed in and touching no widget. An ask-friends round runs from a window tag to its kind, from
 * the kind to the list of candidates, and after asking back into the stamps that the next list is
 * judged by. A stamp lives in two places, the friend row and a list per kind, and the two are
 * written together. The remaining functions turn ids, codes, tabs and key presses into the texts
 * and flags the pages display.
 */
#include "world/system/friend/FriendRules.h"

#include <algorithm>
#include <charconv>

#include "world/protocol/protoData/MailMessages.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace friendRules {

namespace {

// A typed id read as a number; nothing for an empty text.
std::optional<std::string> asNumber(const std::string& digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    // `KeypadText` holds at most nine digits, so the value stays within 999999999 and can't
    // overflow. Leading zeros are lost: "007" gives "7".
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return std::to_string(value);
}

// Updates the first row of that role, or appends one when there is none. `stamp` is a member
// pointer, so one body serves the three row types, whose time fields have different names.
template <class Row, class Stamp>
void stampList(std::vector<Row>& rows, Stamp Row::*stamp, std::int64_t roleid, std::int64_t now) {
    for (Row& row : rows) {
        if (row.roleid == roleid) {
            row.*stamp = now;
            return;
        }
    }
    Row row;
    row.roleid = roleid;
    row.*stamp = now;
    rows.push_back(row);
}

}  // namespace

bool isOwnRow(const FriendEntry& row, std::int64_t ownRoleid) {
    return row.roleid == ownRoleid;
}

void orderFriendList(std::vector<FriendEntry>& friends) {
    if (friends.size() > 1) {
        // The role id settles what stage and stars leave equal, so rows with different ids have
        // one fixed order and don't change places between two sorts.
        std::sort(friends.begin(), friends.end(), [](const FriendEntry& a, const FriendEntry& b) {
            if (a.stageLevel != b.stageLevel) {
                return a.stageLevel > b.stageLevel;
            }
            if (a.starSum != b.starSum) {
                return a.starSum > b.starSum;
            }
            return a.roleid < b.roleid;
        });
    }
    // Equal stage and stars still give different places: rows with (stage, stars) of (20, 50),
    // (20, 50) and (18, 60) become 1, 2 and 3.
    std::int64_t place = 0;
    for (FriendEntry& row : friends) {
        row.orderId = ++place;
    }
}

std::string withNumber(std::string_view format, std::int64_t number) {
    std::string text(format);
    // Only the first "%d" is replaced, and a format without one comes back unchanged: "Stage %d"
    // with 12 gives "Stage 12".
    if (const auto at = text.find("%d"); at != std::string::npos) {
        text.replace(at, 2, std::to_string(number));
    }
    return text;
}

AskKind askKindOfTag(int tag) {
    if (tag == 0) {
        return AskKind::ChapterHelp;
    }
    return tag == 2 ? AskKind::Ticket : AskKind::Energy;
}

std::uint32_t mailSubjectOf(AskKind kind) {
    switch (kind) {
        case AskKind::ChapterHelp:
            return protoData::mailSubjectUnlockLevel;
        case AskKind::Ticket:
            return protoData::mailSubjectRequestTicket;
        case AskKind::Energy:
            // Energy leaves the switch for the return below, which thereby also serves as the
            // fallback.
            break;
    }
    return protoData::mailSubjectRequestSpirit;
}

std::int64_t stampOf(const FriendEntry& row, AskKind kind) {
    switch (kind) {
        case AskKind::ChapterHelp:
            return row.unlock_time;
        case AskKind::Ticket:
            return row.ticket_time;
        case AskKind::Energy:
            break;
    }
    return row.pre_time;
}

std::vector<Candidate> allowList(const std::vector<FriendEntry>& friends, std::int64_t ownRoleid,
                                 AskKind kind, std::int64_t now, std::int64_t cooldown,
                                 const std::vector<FriendHelpEntry>& helped) {
    std::vector<Candidate> out;
    for (const FriendEntry& row : friends) {
        if (isOwnRow(row, ownRoleid)) {
            continue;
        }
        const std::int64_t waited = now - stampOf(row, kind);
        // With a cooldown of 3600, a friend asked exactly 3600 seconds ago is due for energy but
        // not yet for help or a ticket. A stamp of 0 makes `waited` equal to `now`, so a friend
        // never asked is normally due.
        const bool due = kind == AskKind::Energy ? waited >= cooldown : waited > cooldown;
        if (!due) {
            continue;
        }
        if (kind != AskKind::Energy &&
            std::any_of(helped.begin(), helped.end(),
                        [&row](const FriendHelpEntry& h) { return h.roleid == row.roleid; })) {
            continue;
        }
        Candidate c;
        c.orderId = row.orderId;
        c.roleid = row.roleid;
        c.iconid = std::max<std::int64_t>(row.iconid, 1);
        c.name = row.name;
        c.stageLevel = row.stageLevel;
        c.starSum = row.starSum;
        c.account = row.account;
        // Taken before the push, so it is the candidate's own index. Friends skipped above leave
        // no gap: the third candidate gets 2, which is row 1, slot 0.
        c.itemid = out.size();
        out.push_back(std::move(c));
    }
    return out;
}

// `allowList` reads the stamp in the friend row, while the list per kind is what gets saved, so
// both must get the same time. A role without a friend row still gets its entry in the saved list.
void stampAsked(GameDataInfo& d, std::int64_t roleid, AskKind kind, std::int64_t now) {
    for (FriendEntry& row : d.friendList_t.value) {
        if (row.roleid != roleid) {
            continue;
        }
        switch (kind) {
            case AskKind::ChapterHelp:
                row.unlock_time = now;
                break;
            case AskKind::Ticket:
                row.ticket_time = now;
                break;
            case AskKind::Energy:
                row.pre_time = now;
                break;
        }
    }
    switch (kind) {
        case AskKind::ChapterHelp:
            stampList(d.friendList_rCS_t.value, &FriendUnlockTimer::unlock_time, roleid, now);
            break;
        case AskKind::Ticket:
            stampList(d.friendList_rT_t.value, &FriendTicketTimer::ticket_time, roleid, now);
            break;
        case AskKind::Energy:
            stampList(d.friendList_rS_t.value, &FriendEnergyTimer::pre_time, roleid, now);
            break;
    }
}

std::optional<int> addRefusal(const std::vector<FriendEntry>& friends, std::int64_t ownRoleid,
                              std::int64_t target, int maxFriends) {
    // The full list is checked first, so with `maxFriends` rows the answer is 404 whoever the
    // target is.
    if (static_cast<int>(friends.size()) >= maxFriends) {
        return 404;
    }
    // The player's own row is always in the list, so the own id is told apart before the friends are.
    if (target == ownRoleid) {
        return 405;
    }
    if (std::any_of(friends.begin(), friends.end(),
                    [target](const FriendEntry& f) { return f.roleid == target; })) {
        return 408;
    }
    return std::nullopt;
}

StampKinds forgetStamps(GameDataInfo& d, const std::vector<std::int64_t>& roleids) {
    auto removed = [&roleids](const auto& row) {
        return std::find(roleids.begin(), roleids.end(), row.roleid) != roleids.end();
    };
    // Each list is cleaned in a statement of its own; joining them with || would skip the later
    // lists once one had changed. An empty `roleids` changes nothing.
    StampKinds changed;
    changed.energy = std::erase_if(d.friendList_rS_t.value, removed) > 0;
    changed.chapterHelp = std::erase_if(d.friendList_rCS_t.value, removed) > 0;
    changed.ticket = std::erase_if(d.friendList_rT_t.value, removed) > 0;
    return changed;
}

// Several codes share a text, and the numbers match those of `addRefusal`, so a refusal found
// locally and one from the server read the same.
int searchRefusalText(int code) {
    const auto& e = ERROE_SERVER_CODE;
    if (code == e.ERR_PLAYERNOTEXIST || code == e.ERR_PLAYERNOTEXIST_SER) {
        return 406;
    }
    if (code == e.ERR_ADD_FRIEND_SELF_COUNT_LIMIT) {
        return 404;
    }
    if (code == e.ERR_ADD_FRIEND_PEER_COUNT_LIMIT) {
        return 407;
    }
    if (code == e.ERR_ADD_FRIEND_FAILED || code == e.ERR_SEACHIDEORRO) {
        return 405;
    }
    if (code == e.ERR_ADD_FRIEND_ALREADY_IS) {
        return 408;
    }
    return 0;
}

std::array<bool, 6> tabMarkers(AddTab page) {
    // Markers 01/02 belong to the id tab, 03/04 to nearby, 05/06 to recommended; the even one shows for
    // the current tab, the odd one otherwise.
    const bool id = page == AddTab::Id;
    const bool nearby = page == AddTab::Nearby;
    const bool recommended = page == AddTab::Recommended;
    // The array index is the marker number less one. The nearby page gives {true, false, false,
    // true, true, false}, so markers 01, 04 and 05 show.
    return {!id, id, !nearby, nearby, !recommended, recommended};
}

std::optional<KeypadText::Change> KeypadText::digit(int n) {
    // A tenth digit or a number outside 0 to 9 is turned away before the text is touched.
    if (text_.size() >= maxLen || n < 0 || n > 9) {
        return std::nullopt;
    }
    Change change;
    // Read before the digit is added. For the first digit `old` is empty; typing 7 after "00"
    // gives old "0" and value "7", while `text_` itself keeps "007".
    change.old = asNumber(text_);
    text_.push_back(static_cast<char>('0' + n));
    change.value = asNumber(text_);
    return change;
}

std::optional<KeypadText::Change> KeypadText::erase() {
    if (text_.empty()) {
        return std::nullopt;
    }
    Change change;
    // Unlike in `digit`, the raw text is passed on: erasing from "007" gives old "007" and value
    // "00". Erasing the last digit gives an empty string, not an absent value.
    change.old = text_;
    text_.pop_back();
    change.value = text_;
    return change;
}

}  // namespace friendRules

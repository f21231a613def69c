// The game server's mail: sending to a friend, taking a mail's goods, mail to many friends at once and
// the paged mail lists.
#include <algorithm>
#include <sstream>

#include "config/gameConfig.h"

#include "common.pb.h"
#include "gs.pb.h"
#include "gs_err.pb.h"
#include "rank.pb.h"
#include "tools/devserver/GameCommands.h"
#include "tools/devserver/GameRequests.h"
#include "tools/devserver/GameService.h"

namespace devserver {

using namespace gamecmd;

namespace {

// Turns a stored mail into its wire form, with both role ids written as decimal text. A mail
// without goods never touches mutable_items, so that field stays unset in the message.
void fillMail(const MailRecord& m, PbCommon::Mail& out) {
    out.set_id(m.id);
    out.set_sender_roleid(std::to_string(m.sender));
    out.set_sender_name(m.senderName);
    out.set_subject(m.subject);
    out.set_text(m.text);
    for (const MailItem& item : m.items) {
        auto* elem = out.mutable_items()->add_items();
        elem->set_type(item.type);
        elem->set_key(item.key);
        elem->set_value(item.value);
    }
    out.set_recver_roleid(std::to_string(m.recver));
    out.set_timeout_stamp(m.timeoutStamp);
    out.set_tag(m.tag);
    out.set_iconid(m.iconid);
}

// Translates a mail's goods into item ids and counts for grant. A system mail's {kGoodsMoney,
// kMoneyItem, 10} becomes {2001, 10}. Kinds not listed here, such as kGoodsChapterUnlock, add
// nothing, so the result can be empty.
std::vector<Goods> goodsOfMail(const MailRecord& mail) {
    std::vector<Goods> goods;
    for (const MailItem& item : mail.items) {
        if (item.type == kGoodsMoney) {
            goods.push_back({kMoneyItem, item.value});
        } else if (item.type == kGoodsSpirit) {
            goods.push_back({kSpiritItem, item.value});
        } else if (item.type == kGoodsItem || item.type == 51) {
            goods.push_back({item.key, item.value});
        }
    }
    return goods;
}

}  // namespace

// Takes two subjects from a client, friend requests and energy gifts. The record is filled in
// first, but it is stored only after the branch for its subject has passed every check, so a
// refused mail is never delivered.
void GameService::sendMail(Request& r) {
    gsproto::SendMailReq req;
    if (!parse(r, req)) {
        return;
    }
    const PbCommon::Mail& m = req.mailreq();
    const std::optional<RoleId> to = roleIdOf(m.recver_roleid());
    if (!to || !store_.role(*to)) {
        refuse(r, ERR_PLAYERNOTEXIST);
        return;
    }
    // A different sender in the message only leaves a note; the stored sender is the role of this
    // connection.
    if (m.sender_roleid() != std::to_string(r.role)) {
        r.out.note("the mail names sender " + m.sender_roleid() + "; it goes out from role " +
                   std::to_string(r.role));
    }
    const std::optional<RoleRecord> self = store_.role(r.role);
    MailRecord mail;
    mail.recver = *to;
    mail.sender = r.role;
    mail.senderName = self ? self->name : std::string();
    mail.subject = m.subject();
    // The cut counts bytes, not characters; a shorter text is kept whole.
    mail.text = m.text().substr(0, 256);
    mail.timeoutStamp = m.timeout_stamp();
    mail.iconid = static_cast<std::int32_t>(store_.value(r.role, "iconid", 1));
    if (m.subject() == kMailAddFriend) {
        if (*to == r.role) {
            refuse(r, ERR_ADD_FRIEND_FAILED);
            return;
        }
        if (store_.areFriends(r.role, *to)) {
            refuse(r, ERR_ADD_FRIEND_ALREADY_IS);
            return;
        }
        // Both lists need room. checkMail tests them again on agreement, since either can fill up
        // while the request waits.
        if (static_cast<int>(store_.friends(r.role).size()) >= config_.maxFriends) {
            refuse(r, ERR_ADD_FRIEND_SELF_COUNT_LIMIT);
            return;
        }
        if (static_cast<int>(store_.friends(*to).size()) >= config_.maxFriends) {
            refuse(r, ERR_ADD_FRIEND_PEER_COUNT_LIMIT);
            return;
        }
        mail.tag = kTagFriend;
    } else if (m.subject() == kMailGiveSpirit) {
        // An energy gift answers one energy request of its recipient to this role: one this role agreed
        // (the check goes first), or one it still holds, which is settled with it. Any other gift, or a
        // second gift for the same request, is refused, so a request gives energy once.
        const auto agreed = agreedEnergyRequests_.find(m.id());
        // For a gift, m.id() names the request being answered; the new mail gets its own id from
        // addMail below.
        const auto request = store_.mail(m.id());
        // The pair is giver and asker, in the order checkMail stored it. No daily count is added
        // on this path because checkMail already counted the gift when the player agreed.
        if (agreed != agreedEnergyRequests_.end() && agreed->second == std::pair{r.role, *to}) {
            agreedEnergyRequests_.erase(agreed);
        } else if (request && request->recver == r.role && request->sender == *to &&
                   request->subject == kMailRequestSpirit) {
            // This request was not agreed beforehand, so the daily limit is tested and counted
            // here. The test comes before the count: with a limit of 5, the fifth gift passes at a
            // count of 4 and the sixth is refused.
            if (mailDayCount(r.role, "energy_given") >= mail_sendSprite_size) {
                refuse(r, ERR_CHECK_MAIL_BUT_LOCK_STAT);
                return;
            }
            addMailDayCount(r.role, "energy_given");
            // With the request gone, a second gift naming the same id matches neither branch. The
            // player's own box has shrunk, hence the push of new counts.
            store_.removeMail(request->id);
            pushMailCounts(r.role, r.out);
        } else {
            refuse(r, ERR_MAIL_INVALID_SUBJECT);
            return;
        }
        mail.tag = kTagHelpEach;
        // The gift is one unit of energy, whatever goods the client's message lists.
        mail.items.push_back({kGoodsSpirit, kSpiritItem, 1});
    } else {
        // Help requests go out through batchMail instead, and system mails through mailCommand.
        refuse(r, ERR_MAIL_INVALID_SUBJECT);
        return;
    }
    mail.id = store_.addMail(mail);
    r.out.sendEmpty(r.conn, CMD_SEND_MAIL_RSP);
    pushMailCounts(*to, r.out);
}

// Settles a mail in two passes. The first tests limits and adds to the daily counts while a
// refusal can still leave the mail in place; then the mail is removed and the second pass applies
// its effect. A new subject with a limit needs its test in the first pass.
void GameService::checkMail(Request& r) {
    gsproto::GsCheckMailReq req;
    if (!parse(r, req)) {
        return;
    }
    const std::optional<MailRecord> mail = store_.mail(req.mailid());
    if (!mail || mail->recver != r.role) {
        refuse(r, ERR_CHECK_MAIL_NOT_FIND_MAIL);
        return;
    }
    // The day's limits hold on the server too; a mail over a limit stays for another day.
    if (req.agree()) {
        // If the sender no longer exists or is already a friend, no limit is tested; the mail is
        // then removed and the second pass skips it as well.
        if (mail->subject == kMailAddFriend && store_.role(mail->sender) &&
            !store_.areFriends(r.role, mail->sender)) {
            if (static_cast<int>(store_.friends(r.role).size()) >= config_.maxFriends) {
                refuse(r, ERR_ADD_FRIEND_SELF_COUNT_LIMIT);
                return;
            }
            if (static_cast<int>(store_.friends(mail->sender).size()) >= config_.maxFriends) {
                refuse(r, ERR_ADD_FRIEND_PEER_COUNT_LIMIT);
                return;
            }
        } else if (mail->subject == kMailGiveSpirit) {
            if (mailDayCount(r.role, "gifts_accepted") >= mail_checkedSprite_size) {
                refuse(r, ERR_CHECK_MAIL_BUT_LOCK_STAT);
                return;
            }
            addMailDayCount(r.role, "gifts_accepted");
        } else if (mail->subject == kMailRequestSpirit) {
            if (mailDayCount(r.role, "energy_given") >= mail_sendSprite_size) {
                refuse(r, ERR_CHECK_MAIL_BUT_LOCK_STAT);
                return;
            }
            addMailDayCount(r.role, "energy_given");
            // Removing the mail below would lose the proof that it was agreed, so its id is kept
            // with giver and asker. sendMail uses this entry up when the gift itself arrives.
            agreedEnergyRequests_[mail->id] = {r.role, mail->sender};
        }
    }
    // Runs for declined mails too. The local copy in mail stays usable after the removal.
    store_.removeMail(mail->id);
    Changes changes;
    if (req.agree()) {
        switch (mail->subject) {
            case kMailAddFriend:
                if (store_.role(mail->sender) && !store_.areFriends(r.role, mail->sender)) {
                    store_.addFriendship(r.role, mail->sender);
                    gsproto::NotifyFriendModify toSelf;
                    toSelf.set_roleid(std::to_string(r.role));
                    fillFriendInfo(mail->sender, *toSelf.mutable_info());
                    toSelf.set_flag(true);
                    pushTo(r.role, CMD_NOTIFY_FRIEND_MODIFY, toSelf, r.out);
                    gsproto::NotifyFriendModify toSender;
                    toSender.set_roleid(std::to_string(mail->sender));
                    fillFriendInfo(r.role, *toSender.mutable_info());
                    toSender.set_flag(true);
                    pushTo(mail->sender, CMD_NOTIFY_FRIEND_MODIFY, toSender, r.out);
                }
                break;
            case kMailUnlockLevel: {
                const RoleId asker = mail->sender;
                store_.addHelper(asker, HelpKind::ChapterLock, r.role);
                // The lock opens only if it is still closed and enough helpers have agreed. With
                // kHelpersToUnlock at 3, the first two agreements are just recorded.
                if (store_.value(asker, "lock_locked", 0) != 0 &&
                    static_cast<int>(store_.helpers(asker, HelpKind::ChapterLock).size()) >=
                        kHelpersToUnlock) {
                    store_.setValue(asker, "lock_locked", 0);
                    store_.setValue(asker, "lock_end", 0);
                    pushLockState(asker, 1, r.out);
                }
                break;
            }
            case kMailRequestTicket: {
                const RoleId asker = mail->sender;
                store_.addHelper(asker, HelpKind::Ticket, r.role);
                if (static_cast<int>(store_.helpers(asker, HelpKind::Ticket).size()) >= kHelpersToUnlock) {
                    // Emptying the list makes the next ticket need a full set of helpers again.
                    store_.clearHelpers(asker, HelpKind::Ticket);
                    // Raises the ticket count to at least one without lowering it: 0 becomes 1,
                    // while 2 stays 2.
                    store_.setValue(asker, "ticketnum",
                                    std::max<std::int64_t>(1, store_.value(asker, "ticketnum", 0)));
                    gserrproto::EndlessTicketUnlockNtf unlocked;
                    unlocked.set_ticketnum(1);
                    pushTo(asker, CMD_ENDLESS_TICKET_UNLOCK_NOTIFY, unlocked, r.out);
                }
                break;
            }
            default:
                // Gifts and system mails are paid here. An agreed energy request also ends up
                // here, but as batchMail and mailCommand attach no goods to one, it grants
                // nothing.
                grant(r.role, goodsOfMail(*mail), changes);
                break;
        }
    }
    gsproto::GsCheckMailRsp rsp;
    rsp.set_id(mail->id);
    reply(r, CMD_CHECK_MAIL_RSP, rsp);
    // Only the default case above fills changes; for the other subjects, and for a declined mail,
    // it is still empty here.
    pushChanges(r.role, changes, r.out);
    pushMailCounts(r.role, r.out);
}

// Sends one kind of help request to many friends. Strangers and unusable ids are skipped and do
// not count towards kMaxBatchMail: of 60 ids with 15 strangers, 45 mails go out.
void GameService::batchMail(Request& r) {
    gserrproto::BatMailSend req;
    if (!parse(r, req)) {
        return;
    }
    const std::optional<RoleRecord> self = store_.role(r.role);
    int sent = 0;
    for (const std::string& text : req.roleid()) {
        if (sent >= kMaxBatchMail) {
            break;
        }
        const std::optional<RoleId> to = roleIdOf(text);
        if (!to || !store_.areFriends(r.role, *to)) {
            continue;
        }
        // The type is the same for the whole request, so an unsupported one skips every id; the
        // client still gets the empty answer and the note says 0.
        if (req.type() != kMailRequestSpirit && req.type() != kMailUnlockLevel &&
            req.type() != kMailRequestTicket) {
            continue;
        }
        MailRecord mail;
        mail.recver = *to;
        mail.sender = r.role;
        mail.senderName = self ? self->name : std::string();
        mail.subject = req.type();
        mail.tag = kTagHelpEach;
        mail.iconid = static_cast<std::int32_t>(store_.value(r.role, "iconid", 1));
        if (req.type() == kMailUnlockLevel) {
            // The chapter travels as the item's key, with a count of 1.
            mail.items.push_back({kGoodsChapterUnlock, req.chapterid(), 1});
        }
        store_.addMail(mail);
        pushMailCounts(*to, r.out);
        ++sent;
    }
    r.out.note("help requests sent to " + std::to_string(sent) + " friends");
    r.out.sendEmpty(r.conn, CMD_BAT_MAIL_SEND_RSP);
}

// Sends the whole box as a run of pages. With 45 mails and a page size of 20 the pages hold 20, 20
// and 5, and the third has finish set because at has reached 60. The loop tests at its end, so an
// empty box still gets one finished page. The page size must be above zero, or at would never
// advance.
void GameService::mailList(Request& r) {
    const std::vector<MailRecord> mails = store_.mails(r.role, false);
    std::size_t at = 0;
    do {
        rankproto::MailListRsp page;
        page.set_roleid(std::to_string(r.role));
        for (std::size_t i = at; i < mails.size() && i < at + static_cast<std::size_t>(config_.pageSize);
             ++i) {
            fillMail(mails[i], *page.add_mails());
        }
        at += static_cast<std::size_t>(config_.pageSize);
        // Reading through mailDayCount resets old counts first, so the first list of a new day
        // shows zeros.
        page.set_chechked_spirit_mailcount(static_cast<std::uint32_t>(mailDayCount(r.role, "energy_given")));
        page.set_spirit_accept_count(static_cast<std::uint32_t>(mailDayCount(r.role, "gifts_accepted")));
        page.set_finish(at >= mails.size() ? 1 : 0);
        reply(r, CMD_MAIL_LIST_RSP, page);
    } while (at < mails.size());
}

// Pages like mailList, but over the system mails and without the daily energy counts.
void GameService::systemMailList(Request& r) {
    const std::vector<MailRecord> mails = store_.mails(r.role, true);
    std::size_t at = 0;
    do {
        rankproto::MailListRsp page;
        page.set_roleid(std::to_string(r.role));
        for (std::size_t i = at; i < mails.size() && i < at + static_cast<std::size_t>(config_.pageSize);
             ++i) {
            fillMail(mails[i], *page.add_mails());
        }
        at += static_cast<std::size_t>(config_.pageSize);
        page.set_finish(at >= mails.size() ? 1 : 0);
        reply(r, CMD_SYS_MAIL_LIST_RSP, page);
    } while (at < mails.size());
}

// Reads a daily counter and clears it lazily: the first read on a new day resets all counters and
// stores the day. They share one mail_day, so a new counter must be added to this reset or it
// would carry over. A role without a stored day reads as -1.
std::int64_t GameService::mailDayCount(RoleId role, std::string_view key) {
    if (store_.value(role, "mail_day", -1) != day()) {
        store_.setValue(role, "mail_day", day());
        store_.setValue(role, "mail_energy_given", 0);
        store_.setValue(role, "mail_gifts_accepted", 0);
    }
    return store_.value(role, "mail_" + std::string(key), 0);
}

// The old count is read through mailDayCount before the write, so a reset due today happens first:
// 5 left from yesterday becomes 1, not 6.
void GameService::addMailDayCount(RoleId role, std::string_view key) {
    store_.setValue(role, "mail_" + std::string(key), mailDayCount(role, key) + 1);
}

// Returns false only when the line is not a mail command, so the caller can try others. A
// malformed mail command counts as handled and puts its error in reply.
bool GameService::mailCommand(const std::string& line, Answer& out, std::string& reply) {
    constexpr std::string_view kMail = "mail ";
    if (line.rfind(kMail, 0) != 0) {
        return false;
    }
    std::istringstream words(line.substr(kMail.size()));
    RoleId from = 0;
    RoleId to = 0;
    std::uint32_t subject = 0;
    std::string rest;
    // A further word after the three numbers makes the line invalid, so "mail 1 2 3 x" is
    // rejected.
    const bool read = static_cast<bool>(words >> from >> to >> subject) && !(words >> rest);
    // A system mail comes from the server (role 0); the others from a second role.
    const bool system = subject == kMailSystem && from == 0;
    // Subject 5 and sender 0 have to come together: subject 5 from a player role fails the
    // comparison with system, and any other subject needs a sender that exists.
    if (!read || !store_.role(to) || from == to || subject < kMailAddFriend || subject > kMailRequestTicket ||
        (subject == kMailSystem) != system || (!system && !store_.role(from))) {
        reply = "error mail FROM TO SUBJECT: two roles and a subject 1 to 6 (5 from role 0)";
        return true;
    }
    MailRecord mail;
    mail.recver = to;
    mail.sender = from;
    mail.subject = subject;
    if (system) {
        mail.senderName = "devserver";
        mail.tag = kTagSystem;
        mail.items.push_back({kGoodsMoney, kMoneyItem, 10});
    } else {
        // The dereference relies on the check above, which proved that the sender exists for every
        // mail that is not a system mail.
        mail.senderName = store_.role(from)->name;
        mail.tag = subject == kMailAddFriend ? kTagFriend : kTagHelpEach;
        mail.iconid = static_cast<std::int32_t>(store_.value(from, "iconid", 1));
    }
    // A gift made here needs no earlier request, unlike in sendMail; the daily limit in checkMail
    // still applies when the recipient takes it.
    if (subject == kMailGiveSpirit) {
        mail.items.push_back({kGoodsSpirit, kSpiritItem, 1});
    } else if (subject == kMailUnlockLevel) {
        // The chapter comes from the sender's stored lock, or is 1 when none is stored.
        mail.items.push_back(
            {kGoodsChapterUnlock, static_cast<std::uint32_t>(store_.value(from, "lock_chapter", 1)), 1});
    }
    const std::uint32_t id = store_.addMail(mail);
    pushMailCounts(to, out);
    reply = "ok mail " + std::to_string(id);
    return true;
}

}  // namespace devserver

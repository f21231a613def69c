/*
 * Builds the requests that send, settle and list mail, and converts received mails into MailEntry
 * values. Outgoing mails share mailRecord, and received ones pass through readMail, which
 * readMailListRsp applies to each mail of a page. MailListPages is the only stateful part: it
 * joins successive pages until one is marked last. The collected entries can then be sorted into
 * tabs by subject, answered with energyGiftMail or searched for system awards.
 */
#include "world/protocol/protoData/MailMessages.h"

#include <algorithm>

namespace protoData {

using platform::Value;

namespace {

// Every mail the client sends carries exactly one award element, all zero, and no text.
Value mailRecord(const MailSender& from, std::uint32_t id, std::uint32_t subject, std::uint64_t recver,
                 std::uint32_t timeoutStamp, std::uint32_t tag) {
    const Value zeroItem = Value::record({{"type", 0}, {"key", 0}, {"value", 0}});
    return Value::record({
        {"id", id},
        {"sender_roleid", roleIdText(from.roleid)},
        {"sender_name", from.name},
        {"subject", subject},
        {"text", ""},
        {"items", Value::record({{"items", Value::list({zeroItem})}})},
        {"recver_roleid", roleIdText(recver)},
        {"timeout_stamp", timeoutStamp},
        {"tag", tag},
        {"iconid", from.iconid},
    });
}

}  // namespace

MailEntry readMail(const PbCommon::Mail& mail) {
    MailEntry out;
    out.id = mail.id();
    // Sender and receiver ids arrive as text; one that is not a decimal number reads as 0, and the
    // mail is still kept.
    out.senderRoleid = roleIdOf(mail.sender_roleid());
    out.senderName = mail.sender_name();
    out.subject = mail.subject();
    out.text = mail.text();
    for (const PbCommon::GiveItemElem& item : mail.items().items()) {
        out.items.push_back({item.type(), item.key(), item.value()});
    }
    out.recverRoleid = roleIdOf(mail.recver_roleid());
    out.timeoutStamp = mail.timeout_stamp();
    out.tag = mail.tag();
    out.iconid = headIconOf(mail.iconid());
    return out;
}

// A new mail answers nothing, so its id and time-out are 0.
OutgoingMessage friendRequestMail(const MailSender& from, std::uint64_t target) {
    return {
        "gsSendMail",
        Value::record({{"mailreq", mailRecord(from, 0, mailSubjectAddFriend, target, 0, mailTagFriend)}})};
}

// Sender and receiver swap roles: `from` is the player who answers, and the gift is addressed to
// request.senderRoleid. The subject changes to GiveSpirit, while id, time-out and tag are copied
// from the request.
OutgoingMessage energyGiftMail(const MailSender& from, const MailEntry& request) {
    return {
        "gsSendMail",
        Value::record({{"mailreq", mailRecord(from, request.id, mailSubjectGiveSpirit, request.senderRoleid,
                                              request.timeoutStamp, request.tag)}})};
}

MailNotice readMailRecverNotify(const gsproto::MailRecverNotify& push) {
    return {push.mail_count(), push.mailtype(), push.sysmail()};
}

OutgoingMessage checkMailReq(std::uint32_t mailid, bool agree, std::uint32_t tag) {
    return {"gsCheckMail", Value::record({{"mailid", mailid}, {"agree", agree}, {"tag", tag}})};
}

std::uint32_t readGsCheckMailRsp(const gsproto::GsCheckMailRsp& reply) {
    return reply.id();
}

OutgoingMessage mailListReq(std::uint64_t roleid) {
    return {"gsMailList", Value::record({{"roleid", roleIdText(roleid)}})};
}

OutgoingMessage sysMailListReq(std::uint64_t roleid) {
    return {"gsSysMailList", Value::record({{"roleid", roleIdText(roleid)}})};
}

MailListPage readMailListRsp(const rankproto::MailListRsp& page) {
    MailListPage out;
    for (const PbCommon::Mail& mail : page.mails()) {
        out.mails.push_back(readMail(mail));
    }
    out.checkedSpiritMailCount = page.chechked_spirit_mailcount();
    out.spiritAcceptCount = page.spirit_accept_count();
    out.last = isLastPage(page.finish());
    return out;
}

bool MailListPages::add(const rankproto::MailListRsp& page) {
    // The reset waits for the next page rather than happening at the last one, so callers can
    // still read the finished list. With pages of 20 and 5 mails, the second marked last, mails()
    // holds 25 until another add() empties it first.
    if (complete_) {
        reset();
    }
    MailListPage read = readMailListRsp(page);
    mails_.insert(mails_.end(), read.mails.begin(), read.mails.end());
    // Mails accumulate, but these counts are totals for the day, so each page overwrites them;
    // adding them up would count them once per page.
    checkedSpiritMailCount_ = read.checkedSpiritMailCount;
    spiritAcceptCount_ = read.spiritAcceptCount;
    ++pages_;
    complete_ = read.last;
    return complete_;
}

void MailListPages::reset() {
    mails_.clear();
    checkedSpiritMailCount_ = 0;
    spiritAcceptCount_ = 0;
    pages_ = 0;
    complete_ = false;
}

// System mails (subject 5) fall to the default along with unknown subjects, so a new subject stays
// out of the tabs until it gets a case here.
MailTab mailTabOf(std::uint32_t subject) {
    switch (subject) {
        case mailSubjectAddFriend:
            return MailTab::Friends;
        case mailSubjectGiveSpirit:
        case mailSubjectRequestSpirit:
            return MailTab::Energy;
        case mailSubjectUnlockLevel:
        case mailSubjectRequestTicket:
            return MailTab::Unlock;
        default:
            return MailTab::None;
    }
}

std::vector<Item> systemMailAwards(std::span<const MailEntry> mails) {
    std::vector<Item> awards;
    for (const MailEntry& mail : mails) {
        if (mail.subject != mailSubjectSystem) {
            continue;
        }
        for (const MailItem& item : mail.items) {
            // The element's type is dropped, and equal items are not merged: two mails giving 2
            // and 3 of item 7 yield {7, 2} and {7, 3}.
            awards.push_back({item.key, item.value});
        }
    }
    return awards;
}

std::vector<OutgoingMessage> batMailSend(std::span<const std::uint64_t> friends, std::uint32_t subject,
                                         std::uint32_t chapterid) {
    std::vector<OutgoingMessage> out;
    const std::uint32_t chapter = subject == mailSubjectUnlockLevel ? chapterid : 0;
    // For 120 friends the groups start at 0, 50 and 100 and hold 50, 50 and 20 ids; an empty span
    // never enters the loop.
    for (std::size_t begin = 0; begin < friends.size(); begin += batMailGroupSize) {
        const std::size_t end = std::min(friends.size(), begin + batMailGroupSize);
        // A fresh list for each group, since the previous one was moved into its message.
        platform::ValueList ids;
        for (std::size_t i = begin; i < end; ++i) {
            ids.push_back(roleIdText(friends[i]));
        }
        out.push_back(
            {"gsBatMailSend",
             Value::record({{"roleid", Value(std::move(ids))}, {"type", subject}, {"chapterid", chapter}})});
    }
    return out;
}

}  // namespace protoData

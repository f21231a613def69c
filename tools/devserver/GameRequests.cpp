// The game server's answers to the requests of the catalogue after the login: mail and friends, goods
// and purchases, rankings, endless mode, stage scores, tasks and the GM console.
#include <algorithm>
#include <charconv>
#include <sstream>

#include "charge.pb.h"
#include "common.pb.h"
#include "gs.pb.h"
#include "gs_err.pb.h"
#include "immortaldb.pb.h"
#include "logsvr.pb.h"
#include "rank.pb.h"
#include "tools/devserver/GameCommands.h"
#include "tools/devserver/GameService.h"

namespace devserver {

using namespace gamecmd;

namespace {

// Reads a role id from the whole of the text. An empty text, a trailing character as in "12a", a
// number too large for RoleId and the id 0 give no value, so callers need a single test before
// they ask the store.
std::optional<RoleId> roleIdOf(std::string_view text) {
    RoleId id = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || ptr != text.data() + text.size() || id == 0) {
        return std::nullopt;
    }
    return id;
}

// Whole characters of a UTF-8 text, or -1 when it is not valid UTF-8 or holds a control character.
int characters(std::string_view text) {
    // Walks the text one character at a time: the lead byte tells how many bytes belong to the
    // character, and the bytes after it are checked before the position moves on.
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xC3 shifted right by 5 is 0x6, so two
        // bytes. A continuation byte such as 0xA9 fits no pattern here and gives 0, which ends the
        // count with -1.
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        // The length is compared with the rest of the text before the next bytes are read; a
        // character cut off at the end would otherwise be read past the end.
        if (length == 0 || i + length > text.size() || (length == 1 && (c < 0x20 || c == 0x7F))) {
            return -1;
        }
        for (std::size_t k = 1; k < length; ++k) {
            // Continuation bytes have the form 10xxxxxx, so their top two bits must be binary 10.
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) {
                return -1;
            }
        }
        i += length;
        ++count;
    }
    return count;
}

// Copies a stored mail into the message that the mail lists send. Role ids travel as decimal text,
// and the items keep their order.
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

// Appends to out and does not clear it, so the caller passes a fresh field. Answers use this to
// show the client the same goods that grant was given.
void fillItems(const std::vector<Goods>& goods, google::protobuf::RepeatedPtrField<immortaldb::Item>& out) {
    for (const Goods& g : goods) {
        auto* item = out.Add();
        item->set_id(g.item);
        item->set_num(g.count);
    }
}

// Turns the attachments of a mail into goods for grant. Money and energy are known by their type,
// so their key is ignored; the item types name the item in key. Other types add nothing, so the
// result can be empty.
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

// The gift codes the server knows, with what each gives once per role.
const std::map<std::string, std::vector<Goods>, std::less<>>& giftCodes() {
    // Built once, at the first call. giftCode turns the input into upper case before it searches,
    // so a key with lower-case letters here would not be found. The third map argument lets a
    // search run without building a std::string.
    static const std::map<std::string, std::vector<Goods>, std::less<>> codes = {
        {"HEXPOP", {{2001, 100}}},
        {"PROPS", {{145, 2}, {146, 2}, {147, 2}}},
    };
    return codes;
}

}  // namespace

// Takes the role and its connection out of the shared maps and then confirms on the connection
// itself, which the request still names.
void GameService::logout(Request& r) {
    r.out.note("role " + std::to_string(r.role) + " logged out");
    online_.erase(r.role);
    sessions_.erase(r.conn);
    r.out.sendEmpty(r.conn, CMD_LOGOUT_RSP);
}

void GameService::ping(Request& r) {
    r.out.sendEmpty(r.conn, CMD_PING_RSP);
}

// The client gets no answer; the note with the command number is the trace that the request
// leaves.
void GameService::notServed(Request& r) {
    r.out.note("request " + std::to_string(r.frame.cmd) + " is not served by the development server");
}

// Stores a mail from one role to another. Two subjects are accepted: a friend request and an
// energy gift; help requests go through batchMail instead. The recipient must exist, and its mail
// counts are pushed once the mail is stored.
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
    // The sender field of the request is not used for the mail. A different name there leads to a
    // note, and the mail goes out under the role of the session.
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
    // At most 256 bytes of the text are kept; a shorter text is taken whole.
    mail.text = m.text().substr(0, 256);
    mail.timeoutStamp = m.timeout_stamp();
    mail.iconid = static_cast<std::int32_t>(store_.value(r.role, "iconid", 1));
    // A friend request is refused for the role itself, for an existing friend and when either side
    // has reached config_.maxFriends. The friendship itself is made later, when the recipient
    // agrees in checkMail.
    if (m.subject() == kMailAddFriend) {
        if (*to == r.role) {
            refuse(r, ERR_ADD_FRIEND_FAILED);
            return;
        }
        if (store_.areFriends(r.role, *to)) {
            refuse(r, ERR_ADD_FRIEND_ALREADY_IS);
            return;
        }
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
        // An energy gift answers the recipient's request, which is settled with it.
        if (const auto request = store_.mail(m.id());
            request && request->recver == r.role && request->subject == kMailRequestSpirit) {
            store_.removeMail(request->id);
            pushMailCounts(r.role, r.out);
        }
        mail.tag = kTagHelpEach;
        // The gift is one unit of energy, whatever items the request lists. The recipient gets it
        // when checkMail grants the attachments.
        mail.items.push_back({kGoodsSpirit, kSpiritItem, 1});
    } else {
        refuse(r, ERR_MAIL_INVALID_SUBJECT);
        return;
    }
    mail.id = store_.addMail(mail);
    r.out.sendEmpty(r.conn, CMD_SEND_MAIL_RSP);
    pushMailCounts(*to, r.out);
}

// Settles one mail of the role. Refusing deletes it without further effect, while agreeing makes a
// friendship, counts a helper for the asker, or grants the attachments, depending on the subject.
// The answer and the new mail counts follow in both cases.
void GameService::checkMail(Request& r) {
    gsproto::GsCheckMailReq req;
    if (!parse(r, req)) {
        return;
    }
    const std::optional<MailRecord> mail = store_.mail(req.mailid());
    // A mail that belongs to another role gets the same error as one that does not exist.
    if (!mail || mail->recver != r.role) {
        refuse(r, ERR_CHECK_MAIL_NOT_FIND_MAIL);
        return;
    }
    // The mail is removed before it takes effect, so a second request for the same id finds
    // nothing and cannot grant twice. The local copy stays usable afterwards.
    store_.removeMail(mail->id);
    Changes changes;
    if (req.agree()) {
        switch (mail->subject) {
            case kMailAddFriend:
                // The sender may be gone, or the two may have become friends since the request was
                // sent; then nothing is added and neither side is notified.
                if (store_.role(mail->sender) && !store_.areFriends(r.role, mail->sender)) {
                    store_.addFriendship(r.role, mail->sender);
                    gsproto::NotifyFriendModify toSelf;
                    toSelf.set_roleid(std::to_string(r.role));
                    fillFriendInfo(mail->sender, *toSelf.mutable_info());
                    toSelf.set_flag(true);
                    pushTo(r.role, CMD_NOTIFY_FRIEND_MODIFY, toSelf, r.out);
                    // Both sides get a message about the other one: the role in info is the new
                    // friend, and a flag of true means added, where deleteFriend sends false.
                    gsproto::NotifyFriendModify toSender;
                    toSender.set_roleid(std::to_string(mail->sender));
                    fillFriendInfo(r.role, *toSender.mutable_info());
                    toSender.set_flag(true);
                    pushTo(mail->sender, CMD_NOTIFY_FRIEND_MODIFY, toSender, r.out);
                }
                break;
            case kMailUnlockLevel: {
                const RoleId asker = mail->sender;
                // The helper is recorded for the asker, not for the role that agrees. The lock
                // opens when kHelpersToUnlock helpers are reached and is tested first, so a helper
                // who comes after the opening causes no second push.
                store_.addHelper(asker, HelpKind::ChapterLock, r.role);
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
                // Enough helpers give the asker a ticket and are cleared, so the next ticket needs
                // new ones. The larger of 1 and the held count is stored: a role with 0 gets 1,
                // and a role with 3 keeps 3.
                if (static_cast<int>(store_.helpers(asker, HelpKind::Ticket).size()) >= kHelpersToUnlock) {
                    store_.clearHelpers(asker, HelpKind::Ticket);
                    store_.setValue(asker, "ticketnum",
                                    std::max<std::int64_t>(1, store_.value(asker, "ticketnum", 0)));
                    gserrproto::EndlessTicketUnlockNtf unlocked;
                    unlocked.set_ticketnum(1);
                    pushTo(asker, CMD_ENDLESS_TICKET_UNLOCK_NOTIFY, unlocked, r.out);
                }
                break;
            }
            default:
                // Other subjects, such as system mail and energy gifts, pay out what they carry. A
                // request for energy from batchMail carries no items, so agreeing to it here
                // grants nothing; the gift itself is sent with sendMail.
                grant(r.role, goodsOfMail(*mail), changes);
                break;
        }
    }
    gsproto::GsCheckMailRsp rsp;
    rsp.set_id(mail->id);
    reply(r, CMD_CHECK_MAIL_RSP, rsp);
    // changes is still empty unless the attachments were granted, since the friend and helper
    // branches send their own messages.
    pushChanges(r.role, changes, r.out);
    pushMailCounts(r.role, r.out);
}

// Looks up the role named in the request, while the roleid of the answer is the asking role. A
// text that is no role id and an unknown role share one error.
void GameService::getUserInfo(Request& r) {
    gsproto::GetUserInfo req;
    if (!parse(r, req)) {
        return;
    }
    const std::optional<RoleId> wanted = roleIdOf(req.user_role());
    if (!wanted || !store_.role(*wanted)) {
        refuse(r, ERR_PLAYERNOTEXIST);
        return;
    }
    gsproto::UserInfoRsp rsp;
    rsp.set_roleid(std::to_string(r.role));
    fillFriendInfo(*wanted, *rsp.mutable_user());
    reply(r, CMD_USER_INFO_RSP, rsp);
}

// Ends several friendships in one request. There is no answer of its own: a notification for each
// removed friend tells both sides.
void GameService::deleteFriend(Request& r) {
    gsproto::DeleteFriendReq req;
    if (!parse(r, req)) {
        return;
    }
    for (const std::string& text : req.roleid()) {
        const std::optional<RoleId> other = roleIdOf(text);
        // Entries that are no role id or no friend are skipped, and the rest of the list is still
        // worked through.
        if (!other || !store_.areFriends(r.role, *other)) {
            continue;
        }
        store_.removeFriendship(r.role, *other);
        gsproto::NotifyFriendModify toSelf;
        toSelf.set_roleid(std::to_string(r.role));
        fillFriendInfo(*other, *toSelf.mutable_info());
        toSelf.set_flag(false);
        pushTo(r.role, CMD_NOTIFY_FRIEND_MODIFY, toSelf, r.out);
        gsproto::NotifyFriendModify toOther;
        toOther.set_roleid(std::to_string(*other));
        fillFriendInfo(r.role, *toOther.mutable_info());
        toOther.set_flag(false);
        pushTo(*other, CMD_NOTIFY_FRIEND_MODIFY, toOther, r.out);
    }
}

// The shared part of buyItem and buyRevive. On false it has already sent the refusal, so callers
// just return; on true they answer in their own way and then push the changes.
bool GameService::purchase(Request& r, std::uint32_t offerId, Changes& changes) {
    const auto offer = tables_.purchases.find(offerId);
    if (offer == tables_.purchases.end()) {
        refuse(r, ERR_PURCHASE_ITEM_NOT_EXIST);
        return false;
    }
    // The price is taken before the goods are granted, so a role without enough money gets
    // nothing. Both steps record what they touched in the same changes.
    if (!spend(r.role, offer->second.price, changes)) {
        refuse(r, ERR_PURCHASE_MONEY_NOT_ENOUGH);
        return false;
    }
    grant(r.role, offer->second.goods, changes);
    return true;
}

// Answers first and pushes the new balances after it; a failed purchase sends neither, because
// purchase has refused already.
void GameService::buyItem(Request& r) {
    gsproto::BuyItemReq req;
    if (!parse(r, req)) {
        return;
    }
    Changes changes;
    if (!purchase(r, req.id(), changes)) {
        return;
    }
    r.out.sendEmpty(r.conn, CMD_BUY_ITEM_RSP);
    pushChanges(r.role, changes, r.out);
}

void GameService::buyRevive(Request& r) {
    gserrproto::BuyReviveReq req;
    if (!parse(r, req)) {
        return;
    }
    Changes changes;
    if (!purchase(r, req.id(), changes)) {
        return;
    }
    // The same purchase as in buyItem, but the client is answered with a message that carries a
    // success flag.
    gserrproto::BuyReviveRsp rsp;
    rsp.set_succ(true);
    reply(r, CMD_BUYREVIVE_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

void GameService::updateGeoPosition(Request& r) {
    gsproto::UpdateGeoPosition req;
    if (!parse(r, req)) {
        return;
    }
    // A position outside the globe is dropped without an answer. The comparisons are also false
    // for a NaN, so that does not reach the store either.
    if (req.latitude() >= -90 && req.latitude() <= 90 && req.longitude() >= -180 && req.longitude() <= 180) {
        store_.setPosition(r.role, req.latitude(), req.longitude());
    }
}

void GameService::neighbours(Request& r) {
    gsproto::LBSNeighborsRsp rsp;
    rsp.set_roleid(std::to_string(r.role));
    // The store picks the roles and limits their number to kNeighbourCount. An empty list is a
    // normal answer here, unlike in recommendFriends.
    for (RoleId other : store_.neighbours(r.role, kNeighbourCount)) {
        fillFriendInfo(other, *rsp.add_rfriends());
    }
    reply(r, CMD_LBS_NEIGHBORS_RSP, rsp);
}

void GameService::recommendFriends(Request& r) {
    gsproto::RfriendRsp rsp;
    // Looks through at most kStrangerScan roles and stops at kRecommendCount hits. The role itself
    // and its friends are passed over, and if nobody remains the request is refused.
    for (RoleId other : store_.roles(kStrangerScan)) {
        if (other == r.role || store_.areFriends(r.role, other)) {
            continue;
        }
        fillFriendInfo(other, *rsp.add_rfriends());
        if (rsp.rfriends_size() >= kRecommendCount) {
            break;
        }
    }
    if (rsp.rfriends_size() == 0) {
        refuse(r, ERR_NORFRIENDS);
        return;
    }
    rsp.set_roleid(std::to_string(r.role));
    reply(r, CMD_RFRIEND_RSP, rsp);
}

// Star rewards are taken strictly in order. starawardlevel is the next one to claim and starts at
// 1, so with level 3 a request for 2 was already taken, 4 comes too early, and 3 is paid if the
// stars suffice.
void GameService::starAward(Request& r) {
    gsproto::StarAwardItemsReq req;
    if (!parse(r, req)) {
        return;
    }
    const std::int64_t level = store_.value(r.role, "starawardlevel", 1);
    const auto row = tables_.starRewards.find(req.starawardid());
    if (row == tables_.starRewards.end()) {
        refuse(r, ERR_STARAWARD_ID_ERROR);
        return;
    }
    if (req.starawardid() < level) {
        refuse(r, ERR_STARAWARD_ALREADY_GET);
        return;
    }
    if (req.starawardid() > level) {
        refuse(r, ERR_STARAWARD_LAST_NOT_GET);
        return;
    }
    // Stars are compared with the threshold but not spent; the reward row stays reachable when
    // more stars come in.
    if (totalStars(r.role) < row->second.stars) {
        refuse(r, ERR_STARAWARD_ID_ERROR);
        return;
    }
    Changes changes;
    grant(r.role, {row->second.award}, changes);
    // The level moves on by one, which makes a repeat of the same request fail as already taken.
    store_.setValue(r.role, "starawardlevel", level + 1);
    r.out.sendEmpty(r.conn, CMD_STAR_AWARD_ITEMS_RSP);
    pushChanges(r.role, changes, r.out);
}

void GameService::chapterUnlockByMoney(Request& r) {
    gsproto::ChapterUnlockByMoney req;
    if (!parse(r, req)) {
        return;
    }
    // The price stands in the row of the first stage of the chapter: stage 1 for chapter 1, and 2
    // * kStagesPerChapter + 1 for chapter 3. Chapter 0 is refused by its own test, whatever the
    // lookup found.
    const auto first = tables_.stages.find((req.chapter_id() - 1) * kStagesPerChapter + 1);
    if (req.chapter_id() == 0 || first == tables_.stages.end()) {
        refuse(r, ERR_CHAPTER_NOT_EXIST);
        return;
    }
    // Money opens the one chapter that is stored as locked for this role; another chapter, or one
    // that is open already, is refused before money is taken.
    if (store_.value(r.role, "lock_chapter", 1) != req.chapter_id() ||
        store_.value(r.role, "lock_locked", 0) == 0) {
        refuse(r, ERR_CHAPTER_ID_ERROR);
        return;
    }
    Changes changes;
    if (!spend(r.role, first->second.unlockMoney, changes)) {
        refuse(r, ERR_CHAPTER_LACK_MONEY);
        return;
    }
    // Flag, end time and helpers are reset together, so help gathered for this lock does not count
    // towards a later one.
    store_.setValue(r.role, "lock_locked", 0);
    store_.setValue(r.role, "lock_end", 0);
    store_.clearHelpers(r.role, HelpKind::ChapterLock);
    gsproto::ChapterUnlockByMoneyRsp rsp;
    rsp.set_chapter_id(req.chapter_id());
    reply(r, CMD_BUY_CHAPTER_UNLOCK_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Takes over the lock state that the client reports and sends no answer. A chapter out of range is
// moved to 1 or kMaxChapter.
void GameService::updateChapterLockState(Request& r) {
    gsproto::UpdateChapterLockState req;
    if (!parse(r, req)) {
        return;
    }
    const std::uint32_t chapter = std::clamp<std::uint32_t>(req.lock_chapter_id(), 1, kMaxChapter);
    // Helpers belong to one chapter. The comparison runs before the new chapter is stored, because
    // afterwards the old one would be lost.
    if (static_cast<std::int64_t>(chapter) != store_.value(r.role, "lock_chapter", 1)) {
        store_.clearHelpers(r.role, HelpKind::ChapterLock);
    }
    store_.setValue(r.role, "lock_chapter", chapter);
    store_.setValue(r.role, "lock_locked", req.lock() ? 1 : 0);
    // The timestamp counts as seconds from now: 3600 stores an end one hour ahead. An open lock
    // stores 0.
    store_.setValue(r.role, "lock_end", req.lock() ? now_() + req.timestamp() : 0);
}

// Works on the role that sent the command, unlike the console commands, which name a role. The
// words are clear, money, spirit and mail, and a number beyond 1000000 counts as 1000000.
void GameService::gmInstruction(Request& r) {
    gsproto::GmInstruction req;
    if (!parse(r, req)) {
        return;
    }
    if (!config_.everyoneIsGm) {
        r.out.note("role " + std::to_string(r.role) + " is not a game master");
        return;
    }
    // The command is cut to 64 bytes, and extraction skips white space, so " money  50" is read
    // like "money 50".
    std::istringstream in(req.cmd().substr(0, 64));
    std::string word;
    long long argument = 0;
    in >> word;
    in >> argument;
    argument = std::clamp<long long>(argument, 0, 1000000);
    Changes changes;
    if (word == "clear") {
        store_.clearProgress(r.role);
        // Clearing touches more than one balance, so the three change flags are set and
        // pushChanges reports them together.
        changes = {true, true, true};
    } else if (word == "money") {
        store_.setValue(r.role, "money", argument);
        changes.money = true;
    } else if (word == "spirit") {
        store_.setValue(r.role, "spirit", std::min<long long>(argument, kMaxStoredSpirit));
        changes.spirit = true;
    } else if (word == "mail") {
        for (long long i = 0; i < std::min<long long>(argument, 20); ++i) {
            MailRecord mail;
            mail.recver = r.role;
            mail.senderName = "devserver";
            mail.subject = kMailSystem;
            mail.tag = kTagSystem;
            mail.items.push_back({kGoodsMoney, kMoneyItem, 10});
            store_.addMail(mail);
        }
        pushMailCounts(r.role, r.out);
    } else {
        r.out.note("unknown GM instruction " + word);
        return;
    }
    r.out.note("GM instruction " + word + " done");
    pushChanges(r.role, changes, r.out);
}

void GameService::changeIcon(Request& r) {
    gsproto::ChangeIconidReq req;
    if (!parse(r, req)) {
        return;
    }
    // The stored icon lies between 1 and 9, and sendMail and batchMail copy it into the mails of
    // the role.
    store_.setValue(r.role, "iconid", std::clamp<std::uint32_t>(req.iconid(), 1, 9));
    r.out.sendEmpty(r.conn, CMD_CHANGE_ICON_RSP);
}

// Pays one of the three reward levels of an achievement. state.level is the next level to claim,
// so the levels are taken in order; the progress must have reached the threshold, and it is not
// used up.
void GameService::achieveAward(Request& r) {
    gsproto::AchieveAwardItemsReq req;
    if (!parse(r, req)) {
        return;
    }
    const auto row = tables_.achievements.find(req.id());
    if (row == tables_.achievements.end()) {
        refuse(r, ERR_ACHIEVEMENT_ID_ERROR);
        return;
    }
    auto states = store_.achievements(r.role);
    AchievementState state = states.count(req.id()) ? states[req.id()] : AchievementState{};
    // This range test and the two comparisons after it leave a state.level from 1 to 3, so the
    // index level - 1 stays within 0 to 2. After the third claim the level is 4, and a request for
    // 1 to 3 counts as already taken.
    if (req.achievelevel() < 1 || req.achievelevel() > 3) {
        refuse(r, ERR_ACHIEVEMENT_LEVEL_ERROR);
        return;
    }
    if (req.achievelevel() < state.level) {
        refuse(r, ERR_ACHIEVE_ALREADY_GET);
        return;
    }
    if (req.achievelevel() > state.level) {
        refuse(r, ERR_ACHIEVE_LAST_NOT_GET);
        return;
    }
    if (state.value < row->second.thresholds[state.level - 1]) {
        refuse(r, ERR_ACHIEVE_UNLOAD);
        return;
    }
    Changes changes;
    grant(r.role, {row->second.awards[state.level - 1]}, changes);
    // The next level is stored after the grant has used the old one as its index.
    ++state.level;
    store_.setAchievement(r.role, req.id(), state);
    gsproto::AchieveAwardItemsRsp rsp;
    rsp.set_id(req.id());
    reply(r, CMD_ACHIEVE_AWARD_ITEMS_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Takes in progress for several achievements and sends no answer. Unknown ids are skipped without
// stopping the rest.
void GameService::achieveValueUpdate(Request& r) {
    gsproto::AchieveValueUpdateReq req;
    if (!parse(r, req)) {
        return;
    }
    auto states = store_.achievements(r.role);
    for (const auto& v : req.achievevaluelist().achievevalues()) {
        const auto row = tables_.achievements.find(v.id());
        if (row == tables_.achievements.end()) {
            continue;
        }
        AchievementState state = states.count(v.id()) ? states[v.id()] : AchievementState{};
        // Some achievements keep the best value and others add up: with 10 stored and 4 reported,
        // the first kind stays at 10 and the second becomes 14.
        state.value = row->second.best ? std::max(state.value, v.value()) : state.value + v.value();
        // The local map is updated along with the store, so a second entry for the same id builds
        // on the first.
        states[v.id()] = state;
        store_.setAchievement(r.role, v.id(), state);
    }
}

// Takes used items away from the role. Using more than is held empties the item: 2 held and 5 used
// leave 0, where a plain subtraction of unsigned numbers would wrap around.
void GameService::deleteItem(Request& r) {
    gsproto::DeleteItemReq req;
    if (!parse(r, req)) {
        return;
    }
    for (const auto& used : req.itemlist().items()) {
        const std::uint32_t held = store_.item(r.role, used.id());
        store_.setItem(r.role, used.id(), held > used.num() ? held - used.num() : 0);
        // Tickets are also kept in the value ticketnum, which the ticket requests read and write,
        // so it is brought in line with the item count.
        if (used.id() == kTicketItem) {
            store_.setValue(r.role, "ticketnum", store_.item(r.role, kTicketItem));
        }
    }
    // The full item state is pushed in place of an answer, even if the list was empty.
    pushItems(r.role, r.out);
}

void GameService::changeName(Request& r) {
    gsproto::ChangeNameReq req;
    if (!parse(r, req)) {
        return;
    }
    // The length is in whole characters, so a name in a script with three bytes per character may
    // be as long as an ASCII one. Both -1 for an invalid text and 0 for an empty one fall below 1.
    const int length = characters(req.newname());
    if (length < 1 || length > static_cast<int>(kMaxNameCharacters)) {
        refuse(r, ERR_ILLEGALNAME);
        return;
    }
    store_.setRoleName(r.role, req.newname());
    r.out.sendEmpty(r.conn, CMD_CHANGE_NAME_RSP);
}

void GameService::commitSpirit(Request& r) {
    gsproto::NotifyClientSpirit req;
    if (!parse(r, req)) {
        return;
    }
    // The client keeps the energy and reports it; the server stores the figure with an upper limit
    // and does not answer.
    store_.setValue(r.role, "spirit", std::min<std::int64_t>(req.spirit(), kMaxStoredSpirit));
}

// Answers with zeros for the number of invitations and the start of the activity, without reading
// the store.
void GameService::inviteInfo(Request& r) {
    gserrproto::GetInviteInfoRsp rsp;
    rsp.set_invite_count(0);
    rsp.set_activity_begin_time(0);
    reply(r, CMD_GET_INVITE_INFO_RSP, rsp);
}

// Redeems a gift code once per role. The code is used in upper case for the search and for the
// record of use, so "props" and "PROPS" count as the same code.
void GameService::giftCode(Request& r) {
    gserrproto::GetCDKeyAwardReq req;
    if (!parse(r, req)) {
        return;
    }
    std::string code = req.cdkey().substr(0, 64);
    // std::toupper needs a value in the range of unsigned char; a negative char passed directly
    // would be undefined behaviour, hence the parameter type.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto& codes = giftCodes();
    const auto it = codes.find(code);
    if (it == codes.end()) {
        refuse(r, ERR_CDKEY_NOT_EXIST);
        return;
    }
    if (store_.giftCodeUsed(r.role, code)) {
        refuse(r, ERR_CDKEY_HAD_USED);
        return;
    }
    // The use is recorded before the goods are granted, and the test above refuses a second
    // attempt.
    store_.markGiftCodeUsed(r.role, code);
    Changes changes;
    grant(r.role, it->second, changes);
    gserrproto::GetCDKeyAwardRsq rsp;
    fillItems(it->second, *rsp.mutable_award());
    reply(r, CMD_GET_CDKEY_AWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Sends one kind of help request to several friends: for energy, for a chapter unlock or for a
// ticket. The friend answers through checkMail or, for energy, with a gift through sendMail.
void GameService::batchMail(Request& r) {
    gserrproto::BatMailSend req;
    if (!parse(r, req)) {
        return;
    }
    const std::optional<RoleRecord> self = store_.role(r.role);
    int sent = 0;
    for (const std::string& text : req.roleid()) {
        // The limit counts mails that were stored, so entries skipped as strangers or unreadable
        // ids do not use it up.
        if (sent >= kMaxBatchMail) {
            break;
        }
        const std::optional<RoleId> to = roleIdOf(text);
        if (!to || !store_.areFriends(r.role, *to)) {
            continue;
        }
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
            // An unlock request carries the chapter as the key of an attachment. The other two
            // kinds have no attachment.
            mail.items.push_back({kGoodsChapterUnlock, req.chapterid(), 1});
        }
        store_.addMail(mail);
        pushMailCounts(*to, r.out);
        ++sent;
    }
    // The answer is sent even when no mail went out; the number of mails appears in the note
    // alone.
    r.out.note("help requests sent to " + std::to_string(sent) + " friends");
    r.out.sendEmpty(r.conn, CMD_BAT_MAIL_SEND_RSP);
}

void GameService::dataDone(Request& r) {
    // Remembers the current day number and does not answer the client.
    store_.setValue(r.role, "gift_day", day());
}

// Takes in one endless result. A score and a stage are compared separately, so the two lifetime
// bests can come from different runs.
void GameService::endlessScore(Request& r) {
    gserrproto::SetElmScoreReq req;
    if (!parse(r, req)) {
        return;
    }
    rollDailyState(r.role);
    const std::int64_t maxScore =
        std::max<std::int64_t>(store_.value(r.role, "endless_max_score", 0), req.score());
    const std::int64_t maxStage =
        std::max<std::int64_t>(store_.value(r.role, "endless_max_stage", 0), req.stageid());
    store_.setValue(r.role, "endless_max_score", maxScore);
    store_.setValue(r.role, "endless_max_stage", maxStage);
    store_.setValue(r.role, "week_max_score",
                    std::max<std::int64_t>(store_.value(r.role, "week_max_score", 0), req.score()));
    // The day's best stage is read before the answer but raised after it, so the client first gets
    // the answer and then the notification. An equal stage sends no notification.
    const std::int64_t daily = store_.value(r.role, "daily_max_stage", 0);
    gserrproto::SetElmScoreRsp rsp;
    rsp.set_maxelmscore(static_cast<std::uint32_t>(maxScore));
    rsp.set_maxstageid(static_cast<std::uint32_t>(maxStage));
    rsp.set_firstawardflag(maxScore > 0 && store_.value(r.role, "first_award_given", 0) == 0);
    reply(r, CMD_SETEM_SCORE_RSP, rsp);
    if (req.stageid() > daily) {
        store_.setValue(r.role, "daily_max_stage", req.stageid());
        gserrproto::NotifyDailyMaxStageid push;
        push.set_dailymaxstageid(req.stageid());
        push.set_timestamp(static_cast<std::uint32_t>((day() + 1) * 86400));
        reply(r, NOTIFY_DAILY_MAX_STAGEID, push);
    }
}

// The claim needs three things: a known level, a best stage of the day that reaches the box and no
// earlier claim today. The reply names the level again, so the client can match it to the box.
void GameService::dailyBox(Request& r) {
    gserrproto::GetDailyElmAwardsReq req;
    if (!parse(r, req)) {
        return;
    }
    rollDailyState(r.role);
    const auto box = tables_.dailyBoxes.find(req.level());
    const std::string name = "box" + std::to_string(req.level());
    if (box == tables_.dailyBoxes.end() || store_.value(r.role, "daily_max_stage", 0) < box->second.stage ||
        store_.dailyCount(r.role, day(), name) > 0) {
        refuse(r, ERR_DAILYAWARDS_CANTNOT_GET);
        return;
    }
    // The count is kept per day and name, so the box opens again on the next day without a reset
    // here.
    store_.setDailyCount(r.role, day(), name, 1);
    Changes changes;
    grant(r.role, box->second.goods, changes);
    gserrproto::GetDailyElmAwardsRsp rsp;
    fillItems(box->second.goods, *rsp.mutable_award());
    rsp.set_level(req.level());
    reply(r, CMD_GET_DAILYEMLAWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

void GameService::countryRank(Request& r) {
    gserrproto::GetCountryRankReq req;
    if (!parse(r, req)) {
        return;
    }
    gserrproto::GetCountryRankRsp rsp;
    std::uint32_t rank = 0;
    for (const auto& [role, score] : store_.bestScores(req.stageid(), kRankRows)) {
        auto* row = rsp.add_countryranks();
        fillFriendInfo(role, *row->mutable_friendcli());
        // The score of the requested stage is written after fillFriendInfo, so it is the one that
        // the row ends up with.
        row->mutable_friendcli()->set_score(score);
        row->set_rank(++rank);
    }
    reply(r, CMD_GET_COUNTRY_RANK_RSP, rsp);
}

void GameService::friendStageRank(Request& r) {
    gserrproto::GetFriendScoreRankReq req;
    if (!parse(r, req)) {
        return;
    }
    std::vector<std::pair<std::uint32_t, RoleId>> rows;
    std::vector<RoleId> members = store_.friends(r.role);
    // Friends and the role itself share one list and are treated alike from here on; with no
    // friends the ranking holds at most the role.
    members.push_back(r.role);
    for (RoleId member : members) {
        const auto scores = store_.stageScores(member);
        const auto it = scores.find(req.stageid());
        // A stage without an entry and one with score 0 both count as not played.
        if (it != scores.end() && it->second.score > 0) {
            rows.emplace_back(it->second.score, member);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    gserrproto::GetFriendScoreRankRsp rsp;
    std::uint32_t rank = 0;
    for (const auto& [score, member] : rows) {
        auto* row = rsp.add_scoreranks();
        row->set_roleid(std::to_string(member));
        row->set_score(score);
        row->set_rank(++rank);
    }
    reply(r, CMD_GET_FRIEND_SCORE_RANK_RSP, rsp);
}

// Ranks friends by their best endless score of this week. The role itself gets no row, but its own
// best is sent beside the list.
void GameService::friendEndlessRank(Request& r) {
    rollDailyState(r.role);
    std::vector<std::pair<std::int64_t, RoleId>> rows;
    for (RoleId f : store_.friends(r.role)) {
        // A role that has no week_id yet gives -1 and so does not match the current week.
        if (store_.value(f, "week_id", -1) == week()) {
            rows.emplace_back(store_.value(f, "week_max_score", 0), f);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    gserrproto::GetFriendElmRankRsp rsp;
    std::uint32_t rank = 0;
    for (const auto& [score, f] : rows) {
        auto* row = rsp.add_scoreranks();
        row->set_roleid(std::to_string(f));
        row->set_score(static_cast<std::uint32_t>(score));
        row->set_rank(++rank);
    }
    rsp.set_weekmaxelmscore(static_cast<std::uint32_t>(store_.value(r.role, "week_max_score", 0)));
    reply(r, CMD_GET_FELM_RANK_RSP, rsp);
}

// Ranks roles by their best endless score of this week. The scores live as single values per role,
// so the list is gathered, sorted and then cut to kRankRows.
void GameService::endlessRank(Request& r) {
    rollDailyState(r.role);
    std::vector<std::pair<std::int64_t, RoleId>> rows;
    for (RoleId role : store_.roles(1000)) {
        const std::int64_t score =
            store_.value(role, "week_id", -1) == week() ? store_.value(role, "week_max_score", 0) : 0;
        if (score > 0) {
            rows.emplace_back(score, role);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    gserrproto::GetElmRankRsp rsp;
    std::uint32_t rank = 0;
    for (const auto& [score, role] : rows) {
        if (rank >= static_cast<std::uint32_t>(kRankRows)) {
            break;
        }
        auto* row = rsp.add_countryranks();
        fillFriendInfo(role, *row->mutable_friendcli());
        row->mutable_friendcli()->set_score(static_cast<std::uint32_t>(score));
        row->set_rank(++rank);
    }
    reply(r, CMD_GET_CTYELM_RANK_RSP, rsp);
}

void GameService::updateTicket(Request& r) {
    gserrproto::UpdateEndlessTicketReq req;
    if (!parse(r, req)) {
        return;
    }
    // The reported count is limited before it is stored. If kHelpersToUnlock friends have helped,
    // a reported 0 becomes 1, while a larger count stays as it is.
    std::int64_t tickets = std::min<std::uint32_t>(req.curticketnum(), kMaxItemCount);
    std::vector<RoleId> helpers = store_.helpers(r.role, HelpKind::Ticket);
    if (static_cast<int>(helpers.size()) >= kHelpersToUnlock) {
        tickets = std::max<std::int64_t>(tickets, 1);
        store_.clearHelpers(r.role, HelpKind::Ticket);
        helpers.clear();
    }
    store_.setValue(r.role, "ticketnum", tickets);
    store_.setValue(r.role, "ticket_timestamp", static_cast<std::int64_t>(req.timestamp()));
    gserrproto::SEndlessTicketState rsp;
    rsp.set_roleid(std::to_string(r.role));
    rsp.set_ticketnum(static_cast<std::uint32_t>(tickets));
    rsp.set_timestamp(req.timestamp());
    // With too few helpers their names are sent, which shows the client who has helped so far;
    // after a grant the list is empty.
    for (RoleId helper : helpers) {
        fillFriendInfo(helper, *rsp.add_rolelist());
    }
    rsp.set_is_friend_unlocked(false);
    reply(r, CMD_ENDLESS_TICKET_NOTIFY, rsp);
}

void GameService::weekAward(Request& r) {
    gserrproto::GetEndlessWeekAwardReq req;
    if (!parse(r, req)) {
        return;
    }
    // Negative is tested before zero and the level comes last, so a claimed award reports
    // "already" whatever level the client asks for.
    const std::int64_t award = store_.value(r.role, "lastweekaward", 0);
    if (award < 0) {
        refuse(r, ERR_ENDLESS_WEEK_AWARD_ALREADY);
    } else if (award == 0) {
        refuse(r, ERR_ENDLESS_WEEK_NO_AWARDLEVEL);
    } else if (award != req.level()) {
        refuse(r, ERR_ENDLESS_WEEK_DIFF_AWARDLEVEL);
    } else {
        store_.setValue(r.role, "lastweekaward", -1);
        // The pay is 20 money per level: level 1 gives 20 and level 5 gives 100.
        const std::vector<Goods> goods = {{kMoneyItem, static_cast<std::uint32_t>(20 * award)}};
        Changes changes;
        grant(r.role, goods, changes);
        gserrproto::GetEndlessWeekAwardRsp rsp;
        fillItems(goods, *rsp.mutable_awards());
        reply(r, CMD_ENDLESS_GET_WEEK_AWARD_RSP, rsp);
        pushChanges(r.role, changes, r.out);
    }
}

// Gives the daily sign-in reward at the first call of a day. Further calls on that day answer with
// the same number and grant nothing.
void GameService::signAward(Request& r) {
    std::int64_t total = store_.value(r.role, "sign_total", 0);
    Changes changes;
    if (store_.value(r.role, "sign_day", -1) != day()) {
        // The total before today's sign-in picks the reward, so the first sign-in uses entry 0,
        // and the remainder starts the cycle again after kSignInDays.
        grant(r.role, {kSignInCycle[static_cast<std::size_t>(total % kSignInDays)]}, changes);
        ++total;
        store_.setValue(r.role, "sign_total", total);
        store_.setValue(r.role, "sign_day", day());
    }
    gserrproto::GetSignAwardRsp rsp;
    // Turns the running total into a position from 1 to kSignInDays. For a cycle of 7, a total of
    // 7 gives 13 % 7 + 1 = 7 and a total of 8 gives 14 % 7 + 1 = 1; a plain remainder would show 0
    // on the last day.
    rsp.set_sign_num(static_cast<std::uint32_t>((total + kSignInDays - 1) % kSignInDays + 1));
    rsp.set_status(0);
    reply(r, CMD_GET_SIGN_AWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Merges the scores that the client holds into the stored ones and sends the merged list back. A
// score is taken when it beats the stored one; an unknown stage or a score of 0 is skipped.
void GameService::stageScoreSync(Request& r) {
    gserrproto::NTFStageScoreReqEx req;
    if (!parse(r, req)) {
        return;
    }
    const auto scores = store_.stageScores(r.role);
    bool changed = false;
    for (const auto& s : req.stagescorelist().scores()) {
        if (s.stageid() == 0 || s.stageid() > kMaxStage || s.score() == 0) {
            continue;
        }
        const auto it = scores.find(s.stageid());
        if (it != scores.end() && it->second.score >= s.score()) {
            continue;
        }
        // The reported stars are capped at 3, and the stars that the score itself earns are the
        // minimum: a report of 1 star with a score worth 2 stores 2.
        const std::uint32_t star =
            std::max(std::min<std::uint32_t>(s.star(), 3), tables_.starsFor(s.stageid(), s.score()));
        store_.setStageScore(r.role, s.stageid(), {s.score(), star});
        changed = true;
    }
    if (changed) {
        // The version rises by one for the whole batch, and stays the same when no score was
        // better.
        store_.setValue(r.role, "stage_version", store_.value(r.role, "stage_version", 1) + 1);
    }
    sendStageScores(r);
}

// Sends the stage scores in pages of config_.pageSize entries; with 50 per page, 120 scores go out
// as 50, 50 and 20. The current stage, star total and version are repeated on each page. The page
// size must be at least 1, or the loop makes no progress.
void GameService::sendStageScores(Request& r) {
    const auto scores = store_.stageScores(r.role);
    const std::uint32_t current = currentStage(r.role);
    const std::uint32_t stars = totalStars(r.role);
    const auto version = static_cast<std::uint64_t>(store_.value(r.role, "stage_version", 1));
    auto it = scores.begin();
    // The loop body runs before the test, so a role without scores still gets one empty page,
    // marked as finished.
    do {
        gserrproto::NTFStageScoreRspEx page;
        page.set_roleid(std::to_string(r.role));
        page.set_currentstage(current);
        page.set_totalstarcount(stars);
        page.set_curversion(version);
        auto* list = page.mutable_stagescorelist();
        for (int n = 0; it != scores.end() && n < config_.pageSize; ++it, ++n) {
            auto* s = list->add_scores();
            s->set_stageid(it->first);
            s->set_score(it->second.score);
            s->set_star(it->second.star);
        }
        // Finish is set on the page that reaches the end, so 100 scores at 50 per page need no
        // empty third page.
        page.set_finish(it == scores.end() ? 1 : 0);
        reply(r, NTF_STAGESCORE_RSP_EX, page);
    } while (it != scores.end());
}

void GameService::setStageScore(Request& r) {
    gserrproto::SetStageScoreReqEx req;
    if (!parse(r, req)) {
        return;
    }
    if (req.stageid() >= 1 && req.stageid() <= kMaxStage && req.score() > 0) {
        const auto scores = store_.stageScores(r.role);
        const auto it = scores.find(req.stageid());
        // An equal score changes nothing, so a repeated report does not raise the version.
        if (it == scores.end() || it->second.score < req.score()) {
            store_.setStageScore(r.role, req.stageid(),
                                 {req.score(), tables_.starsFor(req.stageid(), req.score())});
            store_.setValue(r.role, "stage_version", store_.value(r.role, "stage_version", 1) + 1);
        }
    }
    // The answer goes out even if the score was not stored; it carries the version that is valid
    // after the request.
    gserrproto::SetStageScoreRspEx rsp;
    rsp.set_roleid(std::to_string(r.role));
    rsp.set_curversion(static_cast<std::uint64_t>(store_.value(r.role, "stage_version", 1)));
    reply(r, CMD_SET_STAGE_SCORE_RSP_EX, rsp);
}

// Pays the award for the first endless score once per role. If the conditions are not met, the
// client gets the same message with an empty list and not an error.
void GameService::firstAward(Request& r) {
    gserrproto::GetFirstAwardRsp rsp;
    rsp.mutable_itemlist();
    Changes changes;
    if (store_.value(r.role, "endless_max_score", 0) > 0 &&
        store_.value(r.role, "first_award_given", 0) == 0) {
        store_.setValue(r.role, "first_award_given", 1);
        grant(r.role, kFirstEndlessAward, changes);
        fillItems(kFirstEndlessAward, *rsp.mutable_itemlist()->mutable_items());
    }
    reply(r, CMD_GET_FIRST_ELMAWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Credits an order that the client reports as paid. Order ids make this happen once: creditOrder
// has to accept the id before goods are granted.
void GameService::chargeNotice(Request& r) {
    gserrproto::ChargeNTFReq req;
    if (!parse(r, req)) {
        return;
    }
    if (req.orderid().empty() ||
        !store_.creditOrder(req.orderid().substr(0, 128), r.role, req.productid(), now_())) {
        r.out.note("order already credited or without an id");
        return;
    }
    Changes changes;
    // The table is keyed by product id, but the request names the product code, so the rows are
    // searched one by one.
    const auto product =
        std::find_if(tables_.recharges.begin(), tables_.recharges.end(),
                     [&](const auto& row) { return row.second.productCode == req.productid(); });
    if (product != tables_.recharges.end()) {
        grant(r.role, {product->second.goods}, changes);
        // Limited products are counted per role, under the product id that orderId uses too.
        if (product->second.limited) {
            store_.addCharge(r.role, product->first);
        }
    } else {
        // An order for an unknown product is paid in money by its reported amount, at most 100000.
        grant(r.role, {{kMoneyItem, std::min<std::uint32_t>(req.goldamount(), 100000)}}, changes);
    }
    pushChanges(r.role, changes, r.out);
}

// Pays for a watched advertisement up to kAdPlaysPerDay times a day, counted separately for each
// adid.
void GameService::adAward(Request& r) {
    gserrproto::GetADAwardReq req;
    if (!parse(r, req)) {
        return;
    }
    const std::string name = "ad" + std::to_string(req.adid());
    std::int64_t count = store_.dailyCount(r.role, day(), name);
    gserrproto::GetADAwardRsp rsp;
    rsp.set_adid(req.adid());
    Changes changes;
    // The count goes up before it is sent, so the answer includes this play. Flag 0 means paid and
    // flag 1 means that the day's limit was reached; the count then stays unchanged.
    if (count < kAdPlaysPerDay) {
        ++count;
        store_.setDailyCount(r.role, day(), name, count);
        grant(r.role, {{kMoneyItem, kAdAwardLeaves}}, changes);
        rsp.set_flag(0);
    } else {
        rsp.set_flag(1);
    }
    rsp.set_count(static_cast<std::uint32_t>(count));
    reply(r, CMD_GETADAWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Sends the mails of the role in pages. With 20 per page, 45 mails go out as 20, 20 and 5, and an
// empty mailbox still gets one finished page.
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
        // The position moves by a full page even when the last one was shorter; that is enough to
        // end the loop and to set finish. A page size of 0 would keep it in place for good.
        at += static_cast<std::size_t>(config_.pageSize);
        page.set_chechked_spirit_mailcount(0);
        page.set_spirit_accept_count(0);
        page.set_finish(at >= mails.size() ? 1 : 0);
        reply(r, CMD_MAIL_LIST_RSP, page);
    } while (at < mails.size());
}

void GameService::systemMailList(Request& r) {
    // The flag true asks the store for the other group of mails than mailList does. The paging is
    // the same, but the pages go out under their own command.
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

// Merges a task that the client reports into the stored one; updateTask and syncTasks both go
// through here. A task id of 0 is ignored.
void GameService::applyTask(RoleId role, const immortaldb::Task& t) {
    if (t.taskid() == 0) {
        return;
    }
    const std::optional<TaskRecord> stored = store_.task(role, t.taskid());
    // The values are given by position, so their order must match the fields of TaskRecord. The
    // last one, isawarded, comes from the store, so a report cannot make a taken reward claimable
    // again.
    TaskRecord task{t.taskid(),
                    t.activetime(),
                    t.durationtime(),
                    t.tasktype(),
                    t.collecttype(),
                    t.curschedule(),
                    t.totalschedule(),
                    t.activestatus(),
                    t.succstatus(),
                    t.finishstatus(),
                    0,
                    stored ? stored->isawarded : 0};
    // The progress adds up (set type 1) or keeps the larger value (set type 2); whether the reward was
    // taken is the server's own record.
    if (stored) {
        // With 4 stored and 3 reported, set type 1 gives 7, set type 2 gives 4 and another type
        // takes the reported 3. The sum is formed in 64 bits and capped, so it cannot wrap around
        // to a small number.
        if (t.settype() == 1) {
            task.curschedule = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(std::uint64_t{stored->curschedule} + t.curschedule(), 0xFFFFFFFFu));
        } else if (t.settype() == 2) {
            task.curschedule = std::max(stored->curschedule, t.curschedule());
        }
    }
    // A target of 0 is left out, because 0 >= 0 would mark a task without a target as done.
    if (task.totalschedule > 0 && task.curschedule >= task.totalschedule) {
        task.succstatus = 1;
    }
    store_.setTask(role, task);
}

namespace {

// The reverse of applyTask, for sending a stored task. The set type goes out as 0, since the
// progress here is the full figure and not an amount to add.
void fillTask(const TaskRecord& t, immortaldb::Task& out) {
    out.set_taskid(t.taskid);
    out.set_activetime(t.activetime);
    out.set_durationtime(t.durationtime);
    out.set_tasktype(t.tasktype);
    out.set_collecttype(t.collecttype);
    out.set_curschedule(t.curschedule);
    out.set_totalschedule(t.totalschedule);
    out.set_activestatus(t.activestatus);
    out.set_succstatus(t.succstatus);
    out.set_finishstatus(t.finishstatus);
    out.set_settype(0);
    out.set_isawarded(t.isawarded);
}

}  // namespace

void GameService::updateTask(Request& r) {
    rankproto::UpdateTaskReq req;
    if (!parse(r, req)) {
        return;
    }
    // The answer repeats the task id even when applyTask ignored the task.
    applyTask(r.role, req.task());
    rankproto::UpdateTaskRsp rsp;
    rsp.set_taskid(req.task().taskid());
    reply(r, CMD_UPDATE_TASK_RSP, rsp);
}

void GameService::syncTasks(Request& r) {
    rankproto::NTFTasksReq req;
    if (!parse(r, req)) {
        return;
    }
    // The reported tasks are merged before the list is read, so the answer shows the state after
    // the merge, including stored tasks that the client did not mention.
    for (const auto& task : req.tasklist().tasks()) {
        applyTask(r.role, task);
    }
    rankproto::NTFTasksRsp rsp;
    rsp.set_roleid(std::to_string(r.role));
    rsp.set_newertask_starttime(static_cast<std::uint64_t>(store_.value(r.role, "newertask_starttime", 0)));
    auto* list = rsp.mutable_tasklist();
    for (const TaskRecord& t : store_.tasks(r.role)) {
        fillTask(t, *list->add_tasks());
    }
    reply(r, CMD_NTF_TASKS_RSP, rsp);
}

// Restarts a beginner task for money. The price comes from the server's table, while duration,
// target and collect type are taken from the request.
void GameService::buyTaskRestart(Request& r) {
    rankproto::BuyTaskRestartReq req;
    if (!parse(r, req)) {
        return;
    }
    const auto row = tables_.beginnerTasks.find(req.task().taskid());
    if (row == tables_.beginnerTasks.end()) {
        refuse(r, ERR_NOTASK);
        return;
    }
    Changes changes;
    if (!spend(r.role, row->second.restartPrice, changes)) {
        refuse(r, ERR_PURCHASE_MONEY_NOT_ENOUGH);
        return;
    }
    // The task need not be stored yet; an empty record is then filled in by the lines below.
    TaskRecord task = store_.task(r.role, req.task().taskid()).value_or(TaskRecord{});
    task.taskid = req.task().taskid();
    task.activetime = static_cast<std::uint64_t>(now_());
    task.durationtime = req.task().durationtime();
    task.totalschedule = req.task().totalschedule();
    task.collecttype = req.task().collecttype();
    // Type 0 makes taskAward look in the beginner table. Progress, status and the award mark go
    // back to 0, so the reward can be earned again.
    task.tasktype = 0;
    task.curschedule = 0;
    task.activestatus = 1;
    task.succstatus = 0;
    task.finishstatus = 0;
    task.isawarded = 0;
    store_.setTask(r.role, task);
    rankproto::BuyTaskRestartRsp rsp;
    rsp.set_taskid(task.taskid);
    rsp.set_activetime(task.activetime);
    reply(r, CMD_BUY_TASK_RESTART_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

void GameService::newerTaskTime(Request& r) {
    rankproto::SetNewerTaskSTimeReq req;
    if (!parse(r, req)) {
        return;
    }
    // syncTasks sends this time back to the client, and the newcomer command moves it. A stored 0
    // counts there as not started.
    store_.setValue(r.role, "newertask_starttime", static_cast<std::int64_t>(req.ntstime()));
    rankproto::SetNewerTaskSTimeRsp rsp;
    rsp.set_ntstime(req.ntstime());
    reply(r, CMD_SET_NEWER_TASK_TIME_RSP, rsp);
}

// Pays the reward of a finished task once. The final gift has no stored task at first, so its
// record is made here, and from then on it is treated like the others.
void GameService::taskAward(Request& r) {
    rankproto::TaskAwardReq req;
    if (!parse(r, req)) {
        return;
    }
    std::optional<TaskRecord> task = store_.task(r.role, req.taskid());
    std::vector<Goods> goods;
    if (req.taskid() == kBeginnerFinalGift && !task) {
        // The final gift follows the seven newcomer days once all of them were awarded.
        bool allAwarded = true;
        // The tasks from 101 up to the id before the final gift must exist and be awarded; a
        // single missing one refuses the gift. The test for dayTask stands before the access, so
        // an empty value is not read.
        for (std::uint32_t id = 101; id < kBeginnerFinalGift; ++id) {
            const auto dayTask = store_.task(r.role, id);
            allAwarded = allAwarded && dayTask && dayTask->isawarded != 0;
        }
        if (!allAwarded) {
            refuse(r, ERR_NOTASK);
            return;
        }
        task =
            TaskRecord{kBeginnerFinalGift, static_cast<std::uint64_t>(now_()), 0, 0, 0, 1, 1, 1, 1, 1, 0, 0};
    }
    // Either sign of success is enough: the status flag or progress that has reached the target. A
    // task at 5 of 10 without the flag is refused.
    if (!task || (task->succstatus == 0 && task->curschedule < task->totalschedule)) {
        refuse(r, ERR_NOTASK);
        return;
    }
    if (task->isawarded != 0) {
        refuse(r, ERR_TASKAWARDALREADY);
        return;
    }
    // The task type chooses the table: 1 for squirrel tasks, otherwise the beginner table. The
    // fallback pays the final gift when its row is missing or has a count of 0.
    const auto& rewards = task->tasktype == 1 ? tables_.squirrelTasks : tables_.beginnerTasks;
    if (const auto row = rewards.find(task->taskid); row != rewards.end() && row->second.award.count > 0) {
        goods.push_back(row->second.award);
    } else if (task->taskid == kBeginnerFinalGift) {
        goods = kFinalGiftFallback;
    }
    // The award mark is stored before the grant. For the final gift this is also the first time
    // its record reaches the store, which makes a second request fail as already awarded.
    task->isawarded = 1;
    store_.setTask(r.role, *task);
    Changes changes;
    grant(r.role, goods, changes);
    rankproto::TaskAwardRsp rsp;
    rsp.set_taskid(req.taskid());
    reply(r, CMD_TASK_AWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Creates an order and credits it in the same request. The client gets the order id first, then
// the recharge notification and the changed balances.
void GameService::orderId(Request& r) {
    PbCharge::GetOrderIdReq req;
    if (!parse(r, req)) {
        return;
    }
    std::uint32_t goodsid = 0;
    // The goods id arrives as text. If no number can be read, from_chars leaves goodsid at its
    // initial 0.
    std::from_chars(req.goodsid().data(), req.goodsid().data() + req.goodsid().size(), goodsid);
    const auto product = tables_.recharges.find(goodsid);
    if (product == tables_.recharges.end()) {
        refuse(r, ERR_PURCHASE_ITEM_NOT_EXIST);
        return;
    }
    // Role, time and a running counter form the id, as in dev-7-5000-3; the counter keeps two
    // orders in the same second apart.
    const std::string order =
        "dev-" + std::to_string(r.role) + "-" + std::to_string(now_()) + "-" + std::to_string(++orders_);
    PbCharge::GetOrderIdRsp rsp;
    rsp.set_orderid(order);
    reply(r, CMD_GETORDERID_RSP, rsp);
    // The development server has no payment back end: the order is paid at once.
    store_.creditOrder(order, r.role, product->second.productCode, now_());
    Changes changes;
    // The order was credited above under its id, so a later chargeNotice with the same id is meant
    // to find it used and to grant nothing.
    grant(r.role, {product->second.goods}, changes);
    if (product->second.limited) {
        store_.addCharge(r.role, product->first);
    }
    rankproto::NotifyRecharge paid;
    // The amount of money is filled in for products that consist of money; other goods report 0
    // here and reach the client through the pushed changes.
    paid.set_goldnum(product->second.goods.item == kMoneyItem ? product->second.goods.count : 0);
    paid.set_chargeid(product->first);
    // Read after addCharge, so a limited product includes this purchase in its count.
    paid.set_chargenum(store_.charges(r.role)[product->first]);
    paid.set_orderid(order);
    reply(r, CMD_NOTIFY_RECHARGE, paid);
    pushChanges(r.role, changes, r.out);
}

// Keeps one line of text per reported stage, with the time, and sends no answer. A result with
// score 900 on stage 5 reads "stage 5 score 900 won" when succ is not 0.
void GameService::stageLog(Request& r) {
    logsvrproto::StageLogInfo req;
    if (!parse(r, req)) {
        return;
    }
    store_.addStageLog(r.role,
                       "stage " + std::to_string(req.stageid()) + " score " + std::to_string(req.scores()) +
                           (req.succ() != 0 ? " won" : " not won"),
                       now_());
}

}  // namespace devserver

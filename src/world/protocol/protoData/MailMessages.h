#pragma once
// Mail on the game server: the two kinds of mail the client sends (a friend request and an energy gift),
// settling a mail, the mail-count push, the paged mail and system-mail lists, and the help requests that
// go to friends in batches.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gs.pb.h"
#include "rank.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// Mail subjects and tags as numbers (the common schema's EMAILSUBJECTTYPE and EMAILTAG).
inline constexpr std::uint32_t mailSubjectAddFriend = 1;
inline constexpr std::uint32_t mailSubjectGiveSpirit = 2;
inline constexpr std::uint32_t mailSubjectRequestSpirit = 3;
inline constexpr std::uint32_t mailSubjectUnlockLevel = 4;
inline constexpr std::uint32_t mailSubjectSystem = 5;
inline constexpr std::uint32_t mailSubjectRequestTicket = 6;
inline constexpr std::uint32_t mailTagFriend = 1;

// One award element of a mail (GiveItemElem): for a system mail `key` is the award's item and `value`
// its count.
struct MailItem {
    std::uint32_t type = 0;
    std::uint32_t key = 0;
    std::uint32_t value = 0;
    bool operator==(const MailItem&) const = default;
};

// A mail as a list reads it; `iconid` already follows the head-icon rule.
struct MailEntry {
    std::uint32_t id = 0;
    std::uint64_t senderRoleid = 0;
    std::string senderName{};
    std::uint32_t subject = 0;
    std::string text{};
    std::vector<MailItem> items{};
    std::uint64_t recverRoleid = 0;
    std::uint32_t timeoutStamp = 0;
    std::uint32_t tag = 0;
    std::uint32_t iconid = 1;
    bool operator==(const MailEntry&) const = default;
};
MailEntry readMail(const PbCommon::Mail& mail);

// The sender of a mail: the player's role id, display name and head icon.
struct MailSender {
    std::uint64_t roleid = 0;
    std::string name{};
    std::int32_t iconid = 1;
};

// gsSendMail (SendMailReq) as a friend request to `target`.
OutgoingMessage friendRequestMail(const MailSender& from, std::uint64_t target);
// gsSendMail (SendMailReq) as the energy gift that answers an energy request mail: it goes back to the
// request's sender and carries the request's id, time-out and tag.
OutgoingMessage energyGiftMail(const MailSender& from, const MailEntry& request);

// gsMailNotify_R (MailRecverNotify).
struct MailNotice {
    std::uint32_t mailCount = 0;
    std::uint32_t mailType = 0;  // a subject, or 0
    std::uint32_t sysMailCount = 0;

    // The new-mail marker lights for a subject and goes out for 0, whatever the count.
    bool newMail() const { return mailType != 0; }
};
MailNotice readMailRecverNotify(const gsproto::MailRecverNotify& push);

// gsCheckMail (GsCheckMailReq): settles the listed mail `mailid` with its listed `tag`.
OutgoingMessage checkMailReq(std::uint32_t mailid, bool agree, std::uint32_t tag);
// gsCheckMail_R (GsCheckMailRsp): the id of the settled mail.
std::uint32_t readGsCheckMailRsp(const gsproto::GsCheckMailRsp& reply);

// gsMailList and gsSysMailList (MailListReq): the mail box's list and the stage map's system-mail list.
OutgoingMessage mailListReq(std::uint64_t roleid);
OutgoingMessage sysMailListReq(std::uint64_t roleid);

// gsMailList_R and gsSysMailList_R (MailListRsp): one page of a mail list with the day's counts.
struct MailListPage {
    std::vector<MailEntry> mails{};
    std::uint32_t checkedSpiritMailCount = 0;  // energy requests granted today
    std::uint32_t spiritAcceptCount = 0;       // energy gifts accepted today
    bool last = false;
};
MailListPage readMailListRsp(const rankproto::MailListRsp& page);

// Collects the pages of one mail list. add() appends a page and answers whether it was the last one
// (finish 1); the day's counts are those of the latest page. After the last page the list stays readable
// until the next page, which starts a new series from empty. reset() drops a series in progress (a
// reply with an error code ends the list unshown; a new request starts from empty lists).
class MailListPages {
  public:
    bool add(const rankproto::MailListRsp& page);
    void reset();
    bool complete() const { return complete_; }
    std::size_t pages() const { return pages_; }
    const std::vector<MailEntry>& mails() const { return mails_; }
    std::uint32_t checkedSpiritMailCount() const { return checkedSpiritMailCount_; }
    std::uint32_t spiritAcceptCount() const { return spiritAcceptCount_; }

  private:
    std::vector<MailEntry> mails_;
    std::uint32_t checkedSpiritMailCount_ = 0;
    std::uint32_t spiritAcceptCount_ = 0;
    std::size_t pages_ = 0;
    bool complete_ = false;
};

// The mail box's tab of a subject; system mails and unknown subjects have none.
enum class MailTab { None, Friends, Energy, Unlock };
MailTab mailTabOf(std::uint32_t subject);
// The awards of the system mails among `mails`, every element of each in order ({key, value}).
std::vector<Item> systemMailAwards(std::span<const MailEntry> mails);

// gsBatMailSend (BatMailSend): one help request (`subject` RequestSpirit, UnlockLevel or RequestTicket)
// to the chosen friends, in messages of at most 50 role ids each; `chapterid` travels only with
// UnlockLevel (0 otherwise). No message for no friend.
inline constexpr std::size_t batMailGroupSize = 50;
std::vector<OutgoingMessage> batMailSend(std::span<const std::uint64_t> friends, std::uint32_t subject,
                                         std::uint32_t chapterid);

}  // namespace protoData

#pragma once
// Friends on the game server: the id search, deleting friends, the friend added or removed push, the
// paged friend list after login, recommended and nearby players and the position report.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "gs.pb.h"
#include "gs_err.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// Places of the screens that show recommended and nearby players.
inline constexpr std::size_t recommendedPlayersShown = 4;
inline constexpr std::size_t nearbyPlayersShown = 8;

// gsGetUserInfo (GetUserInfo): the id search sends the typed text as typed; nothing when it names the
// player's own role as a number (leading zeros included).
std::optional<OutgoingMessage> getUserInfo(std::uint64_t ownRoleid, std::string_view typedRoleid);
// gsGetUserInfo_R (UserInfoRsp): the player found.
FriendInfo readUserInfoRsp(const gsproto::UserInfoRsp& reply);

// gsDeleteFriend (DeleteFriendReq): every chosen friend in one message.
OutgoingMessage deleteFriendReq(std::uint64_t ownRoleid, std::span<const std::uint64_t> friends);

// gsNotifyFriendModify_R (NotifyFriendModify).
struct FriendModify {
    FriendInfo info{};
    bool added = false;  // false: the friend was removed
};
FriendModify readNotifyFriendModify(const gsproto::NotifyFriendModify& push);

// gsNotifyFriendList_R (FriendList): one page of the friend list.
struct FriendListPage {
    std::vector<FriendInfo> friends{};
    bool last = false;
};
FriendListPage readFriendList(const gserrproto::FriendList& page);

// Collects the pages of the friend list pushed after login. add() appends a page and answers whether it
// was the last one (finish 1); the whole list then stays readable until the next page, which starts a
// new series from empty. reset() drops a series in progress (the player-data push restarts the list, so
// pages that came before it are lost).
class FriendListPages {
  public:
    bool add(const gserrproto::FriendList& page);
    void reset();
    // True from the last page of a series until the next page arrives.
    bool complete() const { return complete_; }
    std::size_t pages() const { return pages_; }
    const std::vector<FriendInfo>& friends() const { return friends_; }

  private:
    std::vector<FriendInfo> friends_;
    std::size_t pages_ = 0;
    bool complete_ = false;
};

// gsRfriend (RfriendReq) and its reply gsRfriend_R (RfriendRsp): the recommendation screen shows the
// first four players.
OutgoingMessage rfriendReq(std::uint64_t roleid);
std::vector<FriendInfo> readRfriendReply(const gsproto::RfriendRsp& reply);
// gsRfriend_SendSpriteAddFriend (RfriendRsp pushed unasked): the whole list replaces the recommended
// strangers.
std::vector<FriendInfo> readStrangerPush(const gsproto::RfriendRsp& push);

// gsUpdateGeoPosition (UpdateGeoPosition) from the phone's location text "latitude:longitude"; nothing
// when the phone reports no position (an empty text) or a text of another form.
std::optional<OutgoingMessage> updateGeoPosition(std::uint64_t roleid, std::string_view location);

// gsLBSNeighborsReq (LBSNeighborsReq) and its reply gsLBSNeighborsRsp_R (LBSNeighborsRsp): the nearby
// screen shows the first eight players.
OutgoingMessage lbsNeighborsReq(std::uint64_t roleid);
std::vector<FriendInfo> readLBSNeighborsRsp(const gsproto::LBSNeighborsRsp& reply);

}  // namespace protoData

/*
 * Builds the friend requests and reads the lists of players that come back. Most functions are
 * stateless conversions; FriendListPages is the exception, gathering a list that arrives over
 * several pushes, so its pages must reach one object in order. Requests that depend on typed or
 * device text return nothing when that text is unusable, and the caller must check before sending.
 */
#include "world/protocol/protoData/FriendMessages.h"

#include <charconv>
#include <cmath>

namespace protoData {

using platform::Value;

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Blank text has to leave here: substr() throws when its start is npos.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    // Both positions are inclusive, hence the + 1: in " 12 " they are 1 and 2, giving length 2.
    return text.substr(first, last - first + 1);
}

std::optional<double> degrees(std::string_view text) {
    text = trimmed(text);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one number. std::from_chars stops quietly at the first character it
    // cannot use, so "12abc" is caught only by `stop != end`; it also accepts "inf" and "nan",
    // which the finite test turns away. It skips no leading blanks, which is why the text is
    // trimmed first.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<OutgoingMessage> getUserInfo(std::uint64_t ownRoleid, std::string_view typedRoleid) {
    if (isRole(typedRoleid, ownRoleid)) {
        return std::nullopt;
    }
    return OutgoingMessage{"gsGetUserInfo",
                           Value::record({{"req_role", roleIdText(ownRoleid)}, {"user_role", typedRoleid}})};
}

FriendInfo readUserInfoRsp(const gsproto::UserInfoRsp& reply) {
    return readFriendInfo(reply.user());
}

OutgoingMessage deleteFriendReq(std::uint64_t ownRoleid, std::span<const std::uint64_t> friends) {
    platform::ValueList ids;
    for (std::uint64_t id : friends) {
        ids.push_back(roleIdText(id));
    }
    return {"gsDeleteFriend",
            Value::record({{"roleid", Value(std::move(ids))}, {"self", roleIdText(ownRoleid)}})};
}

FriendModify readNotifyFriendModify(const gsproto::NotifyFriendModify& push) {
    return {readFriendInfo(push.info()), push.flag()};
}

FriendListPage readFriendList(const gserrproto::FriendList& page) {
    return {readFriendInfos(page.friendlist()), isLastPage(page.finish())};
}

bool FriendListPages::add(const gserrproto::FriendList& page) {
    // The finished list is cleared at the start of the next series, not on completion, so
    // friends() stays readable in between. Pages of 50, 50 and 20 return false, false, true and
    // leave 120 friends; a fourth page starts again at page 1. friends() returns a reference, so a
    // caller that needs the list beyond that must copy it.
    if (complete_) {
        reset();
    }
    FriendListPage read = readFriendList(page);
    friends_.insert(friends_.end(), read.friends.begin(), read.friends.end());
    ++pages_;
    complete_ = read.last;
    return complete_;
}

void FriendListPages::reset() {
    friends_.clear();
    pages_ = 0;
    complete_ = false;
}

OutgoingMessage rfriendReq(std::uint64_t roleid) {
    return {"gsRfriend", Value::record({{"roleid", roleIdText(roleid)}})};
}

std::vector<FriendInfo> readRfriendReply(const gsproto::RfriendRsp& reply) {
    return readFriendInfos(reply.rfriends(), recommendedPlayersShown);
}

std::vector<FriendInfo> readStrangerPush(const gsproto::RfriendRsp& push) {
    // No limit is passed here, unlike in readRfriendReply(), although both read the same message
    // type.
    return readFriendInfos(push.rfriends());
}

std::optional<OutgoingMessage> updateGeoPosition(std::uint64_t roleid, std::string_view location) {
    // The split is at the first colon, so in "1:2:3" the longitude part is "2:3", which degrees()
    // refuses. Blanks around either number are accepted.
    const auto colon = location.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto latitude = degrees(location.substr(0, colon));
    const auto longitude = degrees(location.substr(colon + 1));
    if (!latitude || !longitude) {
        return std::nullopt;
    }
    return OutgoingMessage{
        "gsUpdateGeoPosition",
        Value::record({{"latitude", *latitude}, {"longitude", *longitude}, {"roleid", roleIdText(roleid)}})};
}

OutgoingMessage lbsNeighborsReq(std::uint64_t roleid) {
    return {"gsLBSNeighborsReq", Value::record({{"roleid", roleIdText(roleid)}})};
}

std::vector<FriendInfo> readLBSNeighborsRsp(const gsproto::LBSNeighborsRsp& reply) {
    return readFriendInfos(reply.rfriends(), nearbyPlayersShown);
}

}  // namespace protoData

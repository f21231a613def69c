// The game server's friends: a player's card, ending a friendship, positions and neighbours,
// recommended strangers and the invitation record.
#include "gs.pb.h"
#include "gs_err.pb.h"
#include "tools/devserver/GameCommands.h"
#include "tools/devserver/GameRequests.h"
#include "tools/devserver/GameService.h"

namespace devserver {

using namespace gamecmd;

// Looks up another player's card. The answer's roleid is the asking player, while the user part
// describes the wanted one.
void GameService::getUserInfo(Request& r) {
    gsproto::GetUserInfo req;
    if (!parse(r, req)) {
        return;
    }
    // The id arrives as text, so it can fail to convert as well as name no role; testing wanted
    // first keeps the dereference valid.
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

// Handles a list of ids and sends no answer of its own; the two pushes for each ended friendship
// report the result.
void GameService::deleteFriend(Request& r) {
    gsproto::DeleteFriendReq req;
    if (!parse(r, req)) {
        return;
    }
    for (const std::string& text : req.roleid()) {
        const std::optional<RoleId> other = roleIdOf(text);
        // Unusable ids and roles that are not friends are skipped without an error, so one bad
        // entry does not stop the rest.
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

void GameService::updateGeoPosition(Request& r) {
    gsproto::UpdateGeoPosition req;
    if (!parse(r, req)) {
        return;
    }
    // The limits themselves count as valid. A position outside them is ignored and the stored one
    // stays.
    if (req.latitude() >= -90 && req.latitude() <= 90 && req.longitude() >= -180 && req.longitude() <= 180) {
        store_.setPosition(r.role, req.latitude(), req.longitude());
    }
}

// With nobody nearby the client still gets an answer, with an empty list.
void GameService::neighbours(Request& r) {
    gsproto::LBSNeighborsRsp rsp;
    rsp.set_roleid(std::to_string(r.role));
    for (RoleId other : store_.neighbours(r.role, kNeighbourCount)) {
        fillFriendInfo(other, *rsp.add_rfriends());
    }
    reply(r, CMD_LBS_NEIGHBORS_RSP, rsp);
}

// Takes the first strangers in the order the store returns them, stopping at four.
void GameService::recommendFriends(Request& r) {
    gsproto::RfriendRsp rsp;
    for (RoleId other : store_.roles(kStrangerScan)) {
        if (other == r.role || store_.areFriends(r.role, other)) {
            continue;
        }
        fillFriendInfo(other, *rsp.add_rfriends());
        if (rsp.rfriends_size() >= kRecommendCount) {
            break;
        }
    }
    // Unlike neighbours, an empty result is a refusal here.
    if (rsp.rfriends_size() == 0) {
        refuse(r, ERR_NORFRIENDS);
        return;
    }
    rsp.set_roleid(std::to_string(r.role));
    reply(r, CMD_RFRIEND_RSP, rsp);
}

// The answer is fixed: no invitations and a begin time of zero, the same for every player.
void GameService::inviteInfo(Request& r) {
    gserrproto::GetInviteInfoRsp rsp;
    rsp.set_invite_count(0);
    rsp.set_activity_begin_time(0);
    reply(r, CMD_GET_INVITE_INFO_RSP, rsp);
}

}  // namespace devserver

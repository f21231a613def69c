#pragma once
// Stage and endless rankings: the national and friends' rankings of one stage, and the friends' and
// national rankings of endless mode.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "gs_err.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// A national ranking row (FriendRank): the place and the player shown, `score` being the score shown.
struct NationalRankRow {
    std::uint32_t rank = 0;
    FriendInfo player{};
    bool operator==(const NationalRankRow&) const = default;
};

// A score row (ScoreRank).
struct ScoreRankRow {
    std::uint64_t roleid = 0;
    std::uint32_t score = 0;
    std::uint32_t rank = 0;
    bool operator==(const ScoreRankRow&) const = default;
};

// Answers whether a role id belongs to a friend in the player's friend list.
using IsFriend = std::function<bool(std::uint64_t roleid)>;

// gsGetCountryRank_New (GetCountryRankReq) and its reply: the stage's national ranking in the order shown.
OutgoingMessage getCountryRankReq(std::uint32_t stageid);
std::vector<NationalRankRow> readGetCountryRankRsp(const gserrproto::GetCountryRankRsp& reply);

// gsGetStageScoreRank_New (GetFriendScoreRankReq) and its reply: the rows whose role id is a friend's,
// in the order received (names and icons come from the friend list).
OutgoingMessage getFriendScoreRankReq(std::uint32_t stageid);
std::vector<ScoreRankRow> readGetFriendScoreRankRsp(const gserrproto::GetFriendScoreRankRsp& reply,
                                                    const IsFriend& isFriend);

// gsErrGetEMFriendRank (GetFriendElmRankReq): no field.
OutgoingMessage getFriendElmRankReq();
// gsErrGetEMFriendRank_R (GetFriendElmRankRsp): the friends' entries (rows of non-friends and of the
// player's own role left out) with the player's own entry at `weekmaxelmscore`, ordered by score,
// highest first (equal scores keep the received order, the player after friends), ranked from 1 here;
// the received ranks are not used.
struct EndlessFriendRanking {
    std::vector<ScoreRankRow> rows{};
    std::uint32_t weekBest = 0;  // the player's best endless score of the week
};
EndlessFriendRanking readGetFriendElmRankRsp(const gserrproto::GetFriendElmRankRsp& reply,
                                             std::uint64_t ownRoleid, const IsFriend& isFriend);

// gsErrGetElmRankReq (GetElmRankReq): no field; its reply is read like the stage's national ranking.
OutgoingMessage getElmRankReq();
std::vector<NationalRankRow> readGetElmRankRsp(const gserrproto::GetElmRankRsp& reply);
// The player's own national place: the rank of the first row of the player's role.
std::optional<std::uint32_t> ownNationalRank(std::span<const NationalRankRow> rows, std::uint64_t ownRoleid);

}  // namespace protoData

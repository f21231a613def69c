/*
 * Builds the ranking requests and turns their replies into rows. National rankings go through
 * nationalRows and keep the server's order and ranks. Friend rankings go through scoreRow and are
 * filtered by the caller's IsFriend; the endless one is also sorted and ranked again here.
 */
#include "world/protocol/protoData/RankMessages.h"

#include <algorithm>

namespace protoData {

using platform::Value;

namespace {

std::vector<NationalRankRow> nationalRows(
    const google::protobuf::RepeatedPtrField<PbCommon::FriendRank>& rows) {
    std::vector<NationalRankRow> out;
    for (const PbCommon::FriendRank& row : rows) {
        out.push_back({row.rank(), readFriendInfo(row.friendcli())});
    }
    return out;
}

ScoreRankRow scoreRow(const PbCommon::ScoreRank& row) {
    return {roleIdOf(row.roleid()), row.score(), row.rank()};
}

}  // namespace

OutgoingMessage getCountryRankReq(std::uint32_t stageid) {
    return {"gsGetCountryRank_New", Value::record({{"stageid", stageid}})};
}

std::vector<NationalRankRow> readGetCountryRankRsp(const gserrproto::GetCountryRankRsp& reply) {
    return nationalRows(reply.countryranks());
}

OutgoingMessage getFriendScoreRankReq(std::uint32_t stageid) {
    return {"gsGetStageScoreRank_New", Value::record({{"stageid", stageid}})};
}

std::vector<ScoreRankRow> readGetFriendScoreRankRsp(const gserrproto::GetFriendScoreRankRsp& reply,
                                                    const IsFriend& isFriend) {
    std::vector<ScoreRankRow> out;
    for (const PbCommon::ScoreRank& row : reply.scoreranks()) {
        const ScoreRankRow read = scoreRow(row);
        // Calling an empty std::function would throw, so it is tested first; without a predicate
        // no row passes.
        if (isFriend && isFriend(read.roleid)) {
            out.push_back(read);
        }
    }
    return out;
}

OutgoingMessage getFriendElmRankReq() {
    return {"gsErrGetEMFriendRank", Value::record()};
}

EndlessFriendRanking readGetFriendElmRankRsp(const gserrproto::GetFriendElmRankRsp& reply,
                                             std::uint64_t ownRoleid, const IsFriend& isFriend) {
    EndlessFriendRanking out;
    out.weekBest = reply.weekmaxelmscore();
    for (const PbCommon::ScoreRank& row : reply.scoreranks()) {
        const ScoreRankRow read = scoreRow(row);
        // The player's own row is skipped even if isFriend accepts it, because the entry appended
        // below would otherwise duplicate it.
        if (read.roleid != ownRoleid && isFriend && isFriend(read.roleid)) {
            out.rows.push_back(read);
        }
    }
    // Appended last so that the stable sort leaves the player behind friends with an equal score;
    // the rank 0 is filled in below. Friends at 300 and 500 with a week best of 300 give 500, 300
    // (friend), 300 (player), ranked 1, 2, 3.
    out.rows.push_back({ownRoleid, out.weekBest, 0});
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const ScoreRankRow& a, const ScoreRankRow& b) { return a.score > b.score; });
    std::uint32_t rank = 0;
    for (ScoreRankRow& row : out.rows) {
        // Ranks follow position, so equal scores get different ranks.
        row.rank = ++rank;
    }
    return out;
}

OutgoingMessage getElmRankReq() {
    return {"gsErrGetElmRankReq", Value::record()};
}

std::vector<NationalRankRow> readGetElmRankRsp(const gserrproto::GetElmRankRsp& reply) {
    return nationalRows(reply.countryranks());
}

// Returns the rank the row carries, not its position in the list, and nothing when the player is
// not listed.
std::optional<std::uint32_t> ownNationalRank(std::span<const NationalRankRow> rows, std::uint64_t ownRoleid) {
    for (const NationalRankRow& row : rows) {
        if (row.player.roleid == ownRoleid) {
            return row.rank;
        }
    }
    return std::nullopt;
}

}  // namespace protoData

/*
 * Checks the ranking requests and the readers that turn ranking replies into plain rows. The
 * helpers fill a reply's repeated field one row at a time, and the tests compare the rows read
 * from it, order included. Three rules differ between the readers: national rows keep the order
 * and rank they arrive with, a stage's friend rows are filtered but keep their rank, and endless
 * friend rows are sorted and numbered anew.
 */
#include "world/protocol/protoData/RankMessages.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

namespace {

// The role id is text as on the wire, so a caller can pass a form with a leading zero such as
// "08".
void addScoreRank(google::protobuf::RepeatedPtrField<PbCommon::ScoreRank>& rows, const char* roleid,
                  std::uint32_t score, std::uint32_t rank) {
    auto* row = rows.Add();
    row->set_roleid(roleid);
    row->set_score(score);
    row->set_rank(rank);
}

void addNational(google::protobuf::RepeatedPtrField<PbCommon::FriendRank>& rows, const char* roleid,
                 std::uint32_t score, std::uint32_t rank, std::uint32_t iconid) {
    auto* row = rows.Add();
    row->set_rank(rank);
    // The player's data sits in a nested message, which the first mutable_friendcli() call creates
    // and the later calls reuse. The name is derived from the id: "5" becomes "n5".
    row->mutable_friendcli()->set_roleid(roleid);
    row->mutable_friendcli()->set_name(std::string("n") + roleid);
    row->mutable_friendcli()->set_score(score);
    row->mutable_friendcli()->set_iconid(iconid);
}

// The player (42) is the friend list's first entry, then friends 7, 8 and 9.
const IsFriend friendsOf42 = [](std::uint64_t id) {
    return std::set<std::uint64_t>{42, 7, 8, 9}.contains(id);
};

}  // namespace

TEST(RankMessagesTest, RequestsCarryEveryField) {
    protoDataTest::expectBuilt({
        {"national ranking of a stage", getCountryRankReq(12), "gsGetCountryRank_New",
         Value::record({{"stageid", 12}})},
        {"friends' ranking of a stage", getFriendScoreRankReq(12), "gsGetStageScoreRank_New",
         Value::record({{"stageid", 12}})},
        {"endless friends' ranking", getFriendElmRankReq(), "gsErrGetEMFriendRank", Value::record()},
        {"endless national ranking", getElmRankReq(), "gsErrGetElmRankReq", Value::record()},
    });
}

TEST(RankMessagesTest, NationalRankingsKeepTheirOrderAndTheIconRule) {
    gserrproto::GetCountryRankRsp stage;
    addNational(*stage.mutable_countryranks(), "5", 900, 1, 0);
    addNational(*stage.mutable_countryranks(), "042", 800, 2, 4);
    const auto rows = readGetCountryRankRsp(stage);
    ASSERT_EQ(rows.size(), 2u);
    // Icon id 0 was sent and 1 is expected, while the 2 of the endless row further down stays 2.
    EXPECT_EQ(rows[0], (NationalRankRow{1, {5, "n5", 0, 900, "", 1}}));
    EXPECT_EQ(rows[1].player.roleid, 42u);
    // Returns the rank of the row whose player has this role id. "042" was read as the number 42,
    // so it matches here.
    EXPECT_EQ(ownNationalRank(rows, 42), 2u);
    EXPECT_EQ(ownNationalRank(rows, 43), std::nullopt);

    gserrproto::GetElmRankRsp endless;
    addNational(*endless.mutable_countryranks(), "7", 5000, 3, 2);
    EXPECT_EQ(readGetElmRankRsp(endless), (std::vector<NationalRankRow>{{3, {7, "n7", 0, 5000, "", 2}}}));
}

TEST(RankMessagesTest, TheStagesFriendRankingKeepsFriendsOnly) {
    gserrproto::GetFriendScoreRankRsp reply;
    addScoreRank(*reply.mutable_scoreranks(), "7", 500, 1);
    addScoreRank(*reply.mutable_scoreranks(), "100", 400, 2);
    addScoreRank(*reply.mutable_scoreranks(), "08", 300, 3);
    // Role 100 is dropped and the ranks are not closed up: 7 keeps rank 1 and 8 keeps rank 3.
    EXPECT_EQ(readGetFriendScoreRankRsp(reply, friendsOf42),
              (std::vector<ScoreRankRow>{{7, 500, 1}, {8, 300, 3}}));
}

TEST(RankMessagesTest, TheEndlessFriendRankingIsOrderedAndRankedHere) {
    gserrproto::GetFriendElmRankRsp reply;
    addScoreRank(*reply.mutable_scoreranks(), "7", 300, 9);
    addScoreRank(*reply.mutable_scoreranks(), "100", 9999, 1);  // not a friend
    addScoreRank(*reply.mutable_scoreranks(), "8", 800, 9);
    addScoreRank(*reply.mutable_scoreranks(), "42", 1, 9);  // the player's own row: the week's best counts
    addScoreRank(*reply.mutable_scoreranks(), "9", 500, 9);
    reply.set_weekmaxelmscore(500);
    const EndlessFriendRanking ranking = readGetFriendElmRankRsp(reply, 42, friendsOf42);
    EXPECT_EQ(ranking.weekBest, 500u);
    // The sent ranks, 9 for each friend, are ignored. The player's sent score of 1 gives way to
    // the week's best of 500, which ties with friend 9, so 9 gets rank 2 and the player rank 3.
    EXPECT_EQ(ranking.rows, (std::vector<ScoreRankRow>{{8, 800, 1}, {9, 500, 2}, {42, 500, 3}, {7, 300, 4}}))
        << "equal scores keep the friend before the player";
}

TEST(RankMessagesTest, AnEmptyEndlessFriendRankingHasThePlayerAlone) {
    gserrproto::GetFriendElmRankRsp reply;
    reply.set_weekmaxelmscore(1234);
    EXPECT_EQ(readGetFriendElmRankRsp(reply, 42, friendsOf42).rows,
              (std::vector<ScoreRankRow>{{42, 1234, 1}}));
}

/*
 * Checks the upload of stage results and the reading of the server's answers, which can arrive in
 * several pages. page() builds one such answer, readNTFStageScoreRsp reads a single page, and
 * StageScorePages joins pages until one is marked as finished. The totals of the joined answer are
 * taken from that last page, so tests give the pages differing totals to show which one counts.
 */
#include "world/protocol/protoData/StageScoreMessages.h"

#include <gtest/gtest.h>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

namespace {

Value score(int stage, int points, int star) {
    return Value::record({{"stageid", stage}, {"score", points}, {"star", star}});
}

// An empty finish leaves the field unset, which is a different message from finish 0. The star
// total is derived as twice the current stage, so stage 30 gives the 60 stars expected below.
gserrproto::NTFStageScoreRspEx page(std::vector<StageScoreEntry> scores, std::uint32_t currentStage,
                                    std::uint64_t version, std::optional<std::uint32_t> finish) {
    gserrproto::NTFStageScoreRspEx p;
    p.set_roleid("42");
    p.set_currentstage(currentStage);
    p.set_totalstarcount(currentStage * 2);
    p.set_curversion(version);
    for (const StageScoreEntry& s : scores) {
        // The first call creates the list. A page without scores therefore has no stagescorelist
        // at all, and the readers have to cope with that.
        auto* out = p.mutable_stagescorelist()->add_scores();
        out->set_stageid(static_cast<std::uint32_t>(s.stageid));
        out->set_score(static_cast<std::uint32_t>(s.score));
        out->set_star(static_cast<std::uint32_t>(s.star));
    }
    if (finish) {
        p.set_finish(*finish);
    }
    return p;
}

}  // namespace

TEST(StageScoreMessagesTest, RequestsCarryEveryField) {
    const std::vector<StageScoreEntry> changed = {{3, 4200, 2}, {4, 900, 1}};
    protoDataTest::expectBuilt({
        {"results since the last upload", ntfStageScoreReq(42, 17, changed), "gsErrNTFStageScore",
         Value::record({{"roleid", "42"},
                        {"curversion", 17},
                        {"stagescorelist",
                         Value::record({{"scores", Value::list({score(3, 4200, 2), score(4, 900, 1)})}})}})},
        {"no result: the single all-zero entry", ntfStageScoreReq(42, 0, {}), "gsErrNTFStageScore",
         Value::record({{"roleid", "42"},
                        {"curversion", 0},
                        {"stagescorelist", Value::record({{"scores", Value::list({score(0, 0, 0)})}})}})},
        {"one won stage", setStageScoreReq(42, 12, 30500), "gsSetStageScoreVersion",
         Value::record({{"roleid", "42"}, {"stageid", 12}, {"score", 30500}})},
    });
}

TEST(StageScoreMessagesTest, AnswerPagesUniteAndTheLastPageGivesTheTotals) {
    StageScorePages pages;
    // add() returns true when the page completes the series. Finish 0 and an unset finish both
    // mean that more pages follow.
    EXPECT_FALSE(pages.add(page({{1, 100, 1}}, 9, 1, 0)));
    EXPECT_FALSE(pages.add(page({{2, 200, 2}}, 9, 2, std::nullopt)));
    EXPECT_EQ(pages.version(), 0u) << "the totals count on the last page only";
    EXPECT_TRUE(pages.add(page({{3, 300, 3}}, 30, 5, 1)));
    EXPECT_TRUE(pages.complete());
    EXPECT_EQ(pages.pages(), 3u);
    EXPECT_EQ(pages.scores(), (std::vector<StageScoreEntry>{{1, 100, 1}, {2, 200, 2}, {3, 300, 3}}));
    EXPECT_EQ(pages.currentStage(), 30u);
    EXPECT_EQ(pages.totalStars(), 60u);
    EXPECT_EQ(pages.version(), 5u);

    // Nothing has to be reset by hand: the three scores of the finished series are gone and the
    // version moves from 5 to 6.
    EXPECT_TRUE(pages.add(page({}, 4, 6, 1))) << "a page after the last one starts a new series";
    EXPECT_TRUE(pages.scores().empty());
    EXPECT_EQ(pages.version(), 6u);
}

TEST(StageScoreMessagesTest, TheHighestStageIsCappedAtTheLastStage) {
    // Stage 80 is lowered to 75, and 75 itself passes unchanged, which pins both sides of the
    // limit.
    EXPECT_EQ(readNTFStageScoreRsp(page({}, 80, 1, 1)).currentStage, 75u);
    EXPECT_EQ(readNTFStageScoreRsp(page({}, 75, 1, 1)).currentStage, 75u);
    const StageScorePage one = readNTFStageScoreRsp(page({{5, 10, 0}}, 6, 2, 1));
    EXPECT_TRUE(one.last);
    EXPECT_EQ(one.scores, (std::vector<StageScoreEntry>{{5, 10, 0}}));
}

TEST(StageScoreMessagesTest, TheVersionReplyComparesRoleIdsAsNumbers) {
    gserrproto::SetStageScoreRspEx reply;
    reply.set_curversion(8);
    // "042" is the same number as 42 and counts as the own role; an empty id does not. The version
    // is read in all four cases.
    for (const auto& [roleid, own] :
         std::vector<std::pair<const char*, bool>>{{"42", true}, {"042", true}, {"43", false}, {"", false}}) {
        reply.set_roleid(roleid);
        const StageScoreVersion read = readSetStageScoreRsp(reply, 42);
        EXPECT_EQ(read.version, 8u) << "stored whoever it is for";
        EXPECT_EQ(read.ownRole, own) << roleid;
    }
}

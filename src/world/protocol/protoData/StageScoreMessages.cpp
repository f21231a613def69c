/*
 * Builds the stage result uploads and decodes their answers. A paged answer goes page by page
 * through StageScorePages::add, which decodes each page and gathers the results until one is
 * marked last. The collector keeps its state between calls, so one answer's pages must arrive in
 * sequence on the same object.
 */
#include "world/protocol/protoData/StageScoreMessages.h"

#include <algorithm>

#include "config/gameConfig.h"

namespace protoData {

using platform::Value;

OutgoingMessage ntfStageScoreReq(std::uint64_t roleid, std::uint64_t version,
                                 std::span<const StageScoreEntry> changed) {
    platform::ValueList scores;
    for (const StageScoreEntry& entry : changed) {
        scores.push_back(Value::record({{"stageid", fitU32(entry.stageid)},
                                        {"score", fitU32(entry.score)},
                                        {"star", fitU32(entry.star)}}));
    }
    if (scores.empty()) {
        scores.push_back(Value::record({{"stageid", 0}, {"score", 0}, {"star", 0}}));
    }
    return {"gsErrNTFStageScore",
            Value::record({{"roleid", roleIdText(roleid)},
                           {"curversion", version},
                           {"stagescorelist", Value::record({{"scores", Value(std::move(scores))}})}})};
}

StageScorePage readNTFStageScoreRsp(const gserrproto::NTFStageScoreRspEx& page) {
    StageScorePage out;
    for (const rankproto::Score& s : page.stagescorelist().scores()) {
        out.scores.push_back({s.stageid(), s.score(), s.star()});
    }
    // std::min needs both arguments of one type, hence the cast.
    out.currentStage = std::min(page.currentstage(), static_cast<std::uint32_t>(max_level));
    out.totalStars = page.totalstarcount();
    out.version = page.curversion();
    out.last = isLastPage(page.finish());
    return out;
}

bool StageScorePages::add(const gserrproto::NTFStageScoreRspEx& page) {
    // Must precede the append, or a new answer would be added behind the finished one.
    if (complete_) {
        reset();
    }
    StageScorePage read = readNTFStageScoreRsp(page);
    // Duplicates are not looked for: a stage named on two pages appears twice.
    scores_.insert(scores_.end(), read.scores.begin(), read.scores.end());
    ++pages_;
    complete_ = read.last;
    // Pages of 50, 50 and 20 results leave 120 scores, pages() 3 and the third page's version.
    if (complete_) {
        currentStage_ = read.currentStage;
        totalStars_ = read.totalStars;
        version_ = read.version;
    }
    return complete_;
}

// Also needed when an answer breaks off early, because add() clears only a completed series.
void StageScorePages::reset() {
    scores_.clear();
    currentStage_ = 0;
    totalStars_ = 0;
    version_ = 0;
    pages_ = 0;
    complete_ = false;
}

OutgoingMessage setStageScoreReq(std::uint64_t roleid, std::uint32_t stageid, std::uint32_t score) {
    return {"gsSetStageScoreVersion",
            Value::record({{"roleid", roleIdText(roleid)}, {"stageid", stageid}, {"score", score}})};
}

StageScoreVersion readSetStageScoreRsp(const gserrproto::SetStageScoreRspEx& reply, std::uint64_t ownRoleid) {
    return {reply.curversion(), isRole(reply.roleid(), ownRoleid)};
}

}  // namespace protoData

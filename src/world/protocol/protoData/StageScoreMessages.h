#pragma once
// The player's stage results on the game server: the versioned upload of each login with its paged
// answer, and the result of one won stage with the new version.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gs_err.pb.h"
#include "world/protocol/protoData/MessageBasics.h"
#include "world/utils/GameDataRows.h"

namespace protoData {

// gsErrNTFStageScore (NTFStageScoreReqEx): the version the client holds (0: none) and the results
// recorded since the last upload; without any, the single entry whose three fields are 0.
OutgoingMessage ntfStageScoreReq(std::uint64_t roleid, std::uint64_t version,
                                 std::span<const StageScoreEntry> changed);

// gsErrNTFStageScore_R (NTFStageScoreRspEx): one page of the server's results, with the values that
// count on the last page only. `currentStage` is capped at the last stage.
struct StageScorePage {
    std::vector<StageScoreEntry> scores{};
    std::uint32_t currentStage = 0;
    std::uint32_t totalStars = 0;
    std::uint64_t version = 0;
    bool last = false;
};
StageScorePage readNTFStageScoreRsp(const gserrproto::NTFStageScoreRspEx& page);

// Collects the pages of one answer. add() appends a page's results and answers whether it was the last
// page (finish 1); the highest stage, the star total and the version are then those of that page. After
// the last page everything stays readable until the next page, which starts a new series from empty.
class StageScorePages {
  public:
    bool add(const gserrproto::NTFStageScoreRspEx& page);
    void reset();
    bool complete() const { return complete_; }
    std::size_t pages() const { return pages_; }
    const std::vector<StageScoreEntry>& scores() const { return scores_; }
    // Read only once complete (0 before).
    std::uint32_t currentStage() const { return currentStage_; }
    std::uint32_t totalStars() const { return totalStars_; }
    std::uint64_t version() const { return version_; }

  private:
    std::vector<StageScoreEntry> scores_;
    std::uint32_t currentStage_ = 0;
    std::uint32_t totalStars_ = 0;
    std::uint64_t version_ = 0;
    std::size_t pages_ = 0;
    bool complete_ = false;
};

// gsSetStageScoreVersion (SetStageScoreReqEx): the stage just won (1 to 75) and the battle's score.
OutgoingMessage setStageScoreReq(std::uint64_t roleid, std::uint32_t stageid, std::uint32_t score);

// gsSetStageScoreVersion_R (SetStageScoreRspEx): the new version, stored whoever it is for; only a reply
// for the player's own role goes on to the stage's friends' ranking.
struct StageScoreVersion {
    std::uint64_t version = 0;
    bool ownRole = false;
};
StageScoreVersion readSetStageScoreRsp(const gserrproto::SetStageScoreRspEx& reply, std::uint64_t ownRoleid);

}  // namespace protoData

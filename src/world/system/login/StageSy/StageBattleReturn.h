#pragma once
// A finished battle's result in the player's records: best score and stars, the next stage reached and
// the next chapter's lock, saved at once. The battle's own result panels write these as the player
// sees them; this is the same bookkeeping without a panel.
#include <cstdint>

namespace stageBattleReturn {

// Records the result of `stage`. A win keeps the higher of the old and new score with its stars,
// queues the stage for the next upload and, on the highest stage reached, opens the next stage (and
// starts the next chapter's countdown at a chapter's end). A loss changes nothing.
void recordStageResult(int stage, std::int64_t score, bool won);

}  // namespace stageBattleReturn

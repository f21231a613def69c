#pragma once
// The road from a finished battle back to the chapter map: the stage's result goes into the player's
// records (best score and stars, the next stage reached, the next chapter's lock), saved at once, and
// after a short pause the map opens again centred on the stage played.
#include <cstdint>

namespace stageBattleReturn {

// Seconds between the battle's outcome and the map.
inline constexpr float kReturnDelay = 2.5f;

// Records the result of `stage`. A win keeps the higher of the old and new score with its stars,
// queues the stage for the next upload and, on the highest stage reached, opens the next stage (and
// starts the next chapter's countdown at a chapter's end). A loss changes nothing.
void recordStageResult(int stage, std::int64_t score, bool won);
// Records the result, then runs the stage system after kReturnDelay.
void finishBattle(int stage, std::int64_t score, bool won);

}  // namespace stageBattleReturn

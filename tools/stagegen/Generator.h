#pragma once
// Generates the whole shipped set: the 75 stage layouts (each built in several arrangements, the
// battle player deciding through the game's battle which arrangement suits the stage's place in the
// set and how many shots it gets), the endless layouts and the bonus layouts.
// Deterministic: every layout and every play-out is drawn from a seed of its own name, so the result
// does not depend on the worker processes or their order.
#include <string>
#include <vector>

#include "tools/stagegen/BattlePlayer.h"
#include "tools/stagegen/Plan.h"
#include "tools/stagegen/StageLayout.h"
#include "tools/stagegen/Tables.h"

namespace stagegen {

// One generated layout with its plan and how the model player did on it.
struct GeneratedLayout {
    LayoutPlan plan;
    StageLayout layout;
    int attempt = 0;
    int need = 0;  // shots the model player needs in three runs of four
};

// The whole generated set and what went wrong while making it.
struct GeneratedSet {
    std::vector<GeneratedLayout> layouts;  // stages, then endless and bonus layouts
    std::vector<std::string> problems;
};

// `threads`: how many worker processes play stages at once.
GeneratedSet generateSet(const Tables& tables, int threads);

// The stage row a battle plays a stage on, with its type and goal from the stage's table row.
battle::PlaySetup stagePlaySetup(const Tables& tables, int stage);

inline constexpr int kGenerationRuns = 10;
inline constexpr int kAttempts = 10;
inline constexpr int kShotCap = 150;

}  // namespace stagegen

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
    int need = 0;          // shots the model player needs in three runs of four
    bool skipped = false;  // outside the shard asked for: neither played nor built
};

// The whole generated set and what went wrong while making it.
struct GeneratedSet {
    std::vector<GeneratedLayout> layouts;  // stages, then endless and bonus layouts
    std::vector<std::string> problems;
};

// One share of the set: the played stages whose index among them leaves `index` divided by `count`, and
// with index 0 the endless and bonus layouts. Each stage depends on its own plan alone, so the shares
// together make exactly the whole set.
struct Shard {
    int index = 0;
    int count = 1;
};

// `threads`: how many worker processes play stages at once. Layouts outside `shard` come back skipped.
GeneratedSet generateSet(const Tables& tables, int threads, Shard shard = {});

// The stage row a battle plays a stage on, with its type and goal from the stage's table row.
battle::PlaySetup stagePlaySetup(const Tables& tables, int stage);

inline constexpr int kGenerationRuns = 10;
inline constexpr int kAttempts = 10;
inline constexpr int kShotCap = 150;

}  // namespace stagegen

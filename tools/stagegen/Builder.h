#pragma once
// Turns one layout plan into cells: places the multi-cell pieces (bosses with their fillers,
// animals with their air bubbles), hangs them and row 1 together with paths of bubbles, grows the
// board to its planned size in a pattern of its own (mirror-symmetric where the pieces allow), and
// gives every cell its bubble id: specials where they suit them, layout-colour patches, random
// plain bubbles for the rest. Each attempt number gives another arrangement of the same plan.
#include <optional>
#include <string>

#include "tools/stagegen/Plan.h"
#include "tools/stagegen/StageLayout.h"

namespace stagegen {

// The layout of a plan (its bulletNum still 0), or nothing when this attempt found no arrangement.
std::optional<StageLayout> buildLayout(const LayoutPlan& plan, int attempt, std::string* why = nullptr);

}  // namespace stagegen

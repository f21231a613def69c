#pragma once
// The model player through the game's own battle, headless; the validator and the generator play
// through it. Each play-out opens a `Battle` on the stage row: the game's board
// store loads the layout (its random colour fill with the stage's band), the launcher makes the
// bullets, and every shot is fired at an angle and resolved by the game's flight, hit test, turn
// driver and judge. To choose a shot the player sweeps the aims, predicts each aim's landing cell with
// the game's flight and hit test, weighs every landing with both bullets by the game's group and drop
// rules on a copy of the board, and fires the one that does most for the goal.
//
// A battle is an object, but what it runs on is process-wide: the director that steps its scene, the
// shared random generator, the file search paths the layout is loaded through and the game object.
// Callers that play many layouts at once therefore run them in worker processes (Workers.h).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stagegen/Catalogue.h"
#include "tools/stagegen/PlayStats.h"
#include "tools/stagegen/StageLayout.h"

namespace stagegen::battle {

// Which stage row of the game's table the battle plays (type, goal, colour band and scripted colours
// come from it), and the goal as the player sees it.
struct PlaySetup {
    int stage = 1;
    Group mode = Group::Classic;
    int mark = 0;
};

using stagegen::PlayRun;
using stagegen::PlayStats;

// Makes this process's headless game (tables, game object) now rather than at the first play-out, so
// worker processes forked afterwards start with it; false when the game's tables do not load.
bool prepareProcess();

// One play-out with a seed for the game's generator (the random fill and the launcher); `shotCap`
// bounds a run that does not reach the goal and is the moves the battle starts with.
PlayRun playOut(const StageLayout& layout, const PlaySetup& setup, std::uint64_t seed, int shotCap = 150);

// Several play-outs of one layout with different seeds.
PlayStats playOutMany(const StageLayout& layout, const PlaySetup& setup, std::uint64_t seedBase, int runs,
                      int shotCap = 150);

}  // namespace stagegen::battle

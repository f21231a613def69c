#pragma once
// A play-out model of one battle: the layout loaded as the game loads it (random colours from the
// diamond fill, layout colours relabelled), the launcher's colour choice from the board's colour
// census, bullets aimed along straight paths with side-wall bounces, and the shot rules that
// matter for winning: same-colour groups, drops, fog, line clears, bombs, black holes, infection,
// extra moves, colour change, animals with their air bubbles, bosses with their fillers and the
// ghost. A greedy player picks, for every shot, the landing and bullet that do most for the goal.
// The generator sets each stage's shots from it and the validator checks playability with it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stagegen/Catalogue.h"
#include "tools/stagegen/Draw.h"
#include "tools/stagegen/HexGrid.h"
#include "tools/stagegen/PlayStats.h"
#include "tools/stagegen/StageLayout.h"
#include "tools/stagegen/Tables.h"

namespace stagegen {

// What a play-out needs besides the layout: the stage type and goal, the colour fill band and the
// launcher's scripted colours.
struct PlaySetup {
    Group mode = Group::Classic;
    int mark = 0;
    int minthr = 30;
    int maxthr = 40;
    std::string colourSequence;
};

// One play-out with a seed for the random fill and the launcher; `shotCap` bounds a run that does
// not reach the goal.
PlayRun playOut(const StageLayout& layout, const Tables& tables, const PlaySetup& setup, std::uint64_t seed,
                int shotCap = 150);

// Several play-outs of one layout with different seeds.
PlayStats playOutMany(const StageLayout& layout, const Tables& tables, const PlaySetup& setup,
                      std::uint64_t seedBase, int runs, int shotCap = 150);

// The game's random colour fill (four-cell diamonds with weighted patterns balanced into a band):
// colour 1..colours for every cell (row, col) of a rows × cols board, as map[row][col].
std::vector<std::vector<int>> randomColourFill(int rows, int cols, int aMin, int aMax, int colours,
                                               platform::Random& rng);

}  // namespace stagegen

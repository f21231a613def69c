#pragma once
// The board-dump diagnostic: loads one stage layout into a board store of its own and prints the board.
#include <ostream>
#include <string>

// Loads the layout `layoutName` (a name of the stage folder such as "Stage_001", or a whole module path
// "res.iphone5.Stage.Data.Stage_001") with the random-fill band of the stage row that names it (30 to 40
// when none does) and a fixed seed, then prints its figures, the stage colour table, `_currentRow` and
// every cell as kind:colour with a legend of the ids. Loads the config tables first when the game has not.
// 0 when the layout loaded; 1, with the reason printed, when it was refused.
int dumpBoard(const std::string& layoutName, std::ostream& out);

#pragma once
// What the stage tools' players report: one play-out's result and the figures of several.
#include <string>
#include <vector>

namespace stagegen {

// The result of one play-out.
struct PlayRun {
    bool won = false;
    int shots = 0;         // shots fired until the win (or the cap)
    int budgetNeeded = 0;  // fewest starting moves with which this run still wins
    int score = 0;         // the battle's score once the last ball has fallen (0 for the model player)
};

// Several play-outs of one layout with different seeds.
struct PlayStats {
    std::vector<PlayRun> runs;
    int wonWithin(int budget) const;
    // The budget that wins the given share of the runs (a lost run counts as the cap).
    int budgetForShare(double share, int cap) const;
    // The median score of the runs won within the budget; 0 when none is.
    int medianScoreWithin(int budget) const;
    // One line per run ("won shots budget score"), and back: how a worker hands its runs to its parent.
    std::string toText() const;
    static PlayStats fromText(const std::string& text);
};

}  // namespace stagegen

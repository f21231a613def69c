#pragma once
// Checks a set of layout files against the layout format and the documented stage set: every
// file's record and cells, the arrangement rules of the multi-cell bubbles, each group's figures,
// the bubble ids with their layout and cell counts, the rules on row 1, trailing rows and the
// release board, the stage table's names and marks, the endless and bonus layouts, and that the
// battle player (the game's own battle, headless) can win every stage with its shots, harder from
// chapter to chapter. The report prints each group's figures beside the documented ones.
#include <map>
#include <string>
#include <vector>

#include "tools/stagegen/Tables.h"

namespace stagegen {

// How much of the validation to run.
struct ValidateOptions {
    bool play = true;   // play every stage through the game's battle (the battle player)
    int playRuns = 12;  // runs per stage
    int threads = 1;    // worker processes the battles run in
    // Also print a table of what the battle player achieved with battleRuns runs per stage; never a
    // fault.
    bool battleReport = false;
    int battleRuns = 2;
    // Plays only every shardCount-th stage from the shardIndex-th and checks each of them wins; the
    // check across chapters then waits for a run over the whole set (playFrom).
    int shardIndex = 0;
    int shardCount = 1;
    // A folder the play-outs are written to, one "<layout name>.play" file a stage (playOut), or read
    // from instead of playing (playFrom): the shards' results checked together.
    std::string playOut;
    std::string playFrom;
};

// One broken rule.
struct Fault {
    std::string rule;  // short rule name, e.g. "even-row-end"
    std::string text;  // what is wrong and where
};

// All faults and the printed report.
struct ValidationResult {
    std::vector<Fault> faults;
    std::string report;
    bool ok() const { return faults.empty(); }
    bool hasFault(const std::string& rule) const;
};

// `files`: file name (e.g. "Stage_001.json") → file text, the whole content of the layout folder.
ValidationResult validateSet(const std::map<std::string, std::string>& files, const Tables& tables,
                             const ValidateOptions& options);

// Reads every regular file of a folder into the map validateSet takes.
std::map<std::string, std::string> readLayoutFolder(const std::string& dir,
                                                    std::vector<std::string>& problems);

}  // namespace stagegen

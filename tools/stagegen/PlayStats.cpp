/*
 * Summarises a set of recorded runs by budget and score, and turns the set into text and back. The
 * queries leave `runs` unchanged, and fromText() reads the fields in the order toText() writes
 * them.
 */
#include "tools/stagegen/PlayStats.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace stagegen {

int PlayStats::wonWithin(int budget) const {
    int won = 0;
    for (const auto& run : runs) {
        won += run.won && run.budgetNeeded <= budget ? 1 : 0;
    }
    return won;
}

int PlayStats::budgetForShare(double share, int cap) const {
    std::vector<int> needs;
    for (const auto& run : runs) {
        // Lost runs stay in the list at `cap`, so losses push the result up.
        needs.push_back(run.won ? run.budgetNeeded : cap);
    }
    if (needs.empty()) {
        return cap;
    }
    std::sort(needs.begin(), needs.end());
    // Rank counted from 1, turned into an index: share 0.5 of 5 runs gives ceil(2.5) - 1 = 2. The
    // share must be above 0.
    const auto index = std::min(
        needs.size() - 1, static_cast<std::size_t>(std::ceil(share * static_cast<double>(needs.size()))) - 1);
    return needs[index];
}

int PlayStats::medianScoreWithin(int budget) const {
    std::vector<int> scores;
    for (const auto& run : runs) {
        if (run.won && run.budgetNeeded <= budget) {
            scores.push_back(run.score);
        }
    }
    if (scores.empty()) {
        return 0;
    }
    std::sort(scores.begin(), scores.end());
    // The lower middle for an even count: index 1 of 4.
    return scores[(scores.size() - 1) / 2];
}

std::string PlayStats::toText() const {
    std::string text;
    for (const auto& run : runs) {
        text += std::to_string(run.won ? 1 : 0) + " " + std::to_string(run.shots) + " " +
                std::to_string(run.budgetNeeded) + " " + std::to_string(run.score) + "\n";
    }
    return text;
}

PlayStats PlayStats::fromText(const std::string& text) {
    PlayStats stats;
    std::istringstream in(text);
    int won = 0;
    PlayRun run;
    // Stops at the first incomplete or unreadable record.
    while (in >> won >> run.shots >> run.budgetNeeded >> run.score) {
        run.won = won != 0;
        stats.runs.push_back(run);
    }
    return stats;
}

}  // namespace stagegen

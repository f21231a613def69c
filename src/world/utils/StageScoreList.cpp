/*
 * Keeps the entries in a map under their own stageid; find hands out a pointer into that map, or
 * null for a stage without a record.
 */
#include "world/utils/StageScoreList.h"

const StageScoreEntry* StageScoreList::find(std::int64_t stageid) const {
    auto it = entries_.find(stageid);
    return it == entries_.end() ? nullptr : &it->second;
}

StageScoreEntry* StageScoreList::find(std::int64_t stageid) {
    auto it = entries_.find(stageid);
    return it == entries_.end() ? nullptr : &it->second;
}

bool StageScoreList::put(const StageScoreEntry& entry) {
    if (entry.stageid < 1) {
        return false;
    }
    // An existing entry is overwritten in place, so pointers from find stay valid.
    entries_.insert_or_assign(entry.stageid, entry);
    return true;
}

std::int64_t StageScoreList::starSum() const {
    std::int64_t sum = 0;
    for (const auto& [stage, entry] : entries_) {
        sum += entry.star;
    }
    return sum;
}

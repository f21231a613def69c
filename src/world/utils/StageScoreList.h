#pragma once
// The player's best result per stage (stageScoresInfo_t). Each entry sits at its own stage's place, so
// "entry n is stage n" holds by construction: a stage is found by its number, never by where it was
// added, and a stage that arrives out of order cannot shift the others.
#include <cstddef>
#include <cstdint>
#include <map>

#include "world/utils/GameDataRows.h"

class StageScoreList {
  public:
    using Entries = std::map<std::int64_t, StageScoreEntry>;

    // The entry of stage `stageid`, or null.
    const StageScoreEntry* find(std::int64_t stageid) const;
    StageScoreEntry* find(std::int64_t stageid);

    // Puts `entry` at the place of its own stage, replacing what was there. A stage id below 1 names no
    // stage and is refused (false).
    bool put(const StageScoreEntry& entry);
    void clear() { entries_.clear(); }

    bool empty() const { return entries_.empty(); }
    // Stages with a record.
    std::size_t size() const { return entries_.size(); }
    // The highest stage with a record; 0 when empty.
    std::int64_t highest() const { return entries_.empty() ? 0 : entries_.rbegin()->first; }
    // True when a stage below the highest has no record.
    bool hasGap() const { return static_cast<std::int64_t>(entries_.size()) != highest(); }
    std::int64_t starSum() const;

    // Entries by stage number, lowest first.
    const Entries& entries() const { return entries_; }
    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }

    bool operator==(const StageScoreList&) const = default;

  private:
    Entries entries_;
};

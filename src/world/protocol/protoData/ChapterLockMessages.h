#pragma once
// Chapter locks: the client's report of the lock it has reached, opening a chapter with leaves, and the
// server's lock state pushed at login and when friends' help opens the chapter.
#include <cstdint>
#include <vector>

#include "rank.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// gsUpdateChapterLockState (UpdateChapterLockState): the chapter behind the lock, the seconds left of
// its countdown (not a point in time; 0 once it has run out, negatives read as 0) and whether it is
// still locked.
OutgoingMessage updateChapterLockState(std::uint64_t roleid, std::uint32_t lockChapterId,
                                       std::int64_t secondsLeft, bool locked);

// gsChapterUnlockByMoney (ChapterUnlockByMoney): buys the opening of `chapterId`. Its reply is not read:
// return code 0 opens the chapter.
OutgoingMessage chapterUnlockByMoney(std::uint64_t roleid, std::uint32_t chapterId);

// rankSChapterLockState_R (SChapterLockState). A chapter past the last locking one (6 or more) is read
// as chapter 5, open.
struct ChapterLockState {
    std::uint32_t chapterId = 0;
    bool locked = false;
    std::uint64_t endTime = 0;  // server seconds at which the lock ends by itself
    std::vector<FriendInfo> helpers{};
    std::uint32_t behavior = 0;

    // behavior 1: friends' help has just opened the chapter.
    bool unlockedByFriends() const { return behavior == 1; }
};
ChapterLockState readSChapterLockState(const rankproto::SChapterLockState& push);

// The countdown of a lock read from the push at `now`, for a lock of `totalSeconds`: the time left is the
// end less `now` (never below 0), cut to the total, the end moved back by what was cut; the start is the
// end less the total.
struct ChapterLockTimes {
    std::int64_t left = 0;
    std::int64_t end = 0;
    std::int64_t start = 0;
    bool operator==(const ChapterLockTimes&) const = default;
};
ChapterLockTimes chapterLockTimes(std::uint64_t endTime, std::uint64_t now, std::int64_t totalSeconds);

}  // namespace protoData

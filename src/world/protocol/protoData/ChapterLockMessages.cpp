/*
 * Builds the outgoing chapter lock messages and turns the server's lock push into values a
 * countdown can use. The functions keep no state. The pushed end time passes through the reader as
 * it came; chapterLockTimes() bounds it later, against a clock and a lock length that the caller
 * supplies.
 */
#include "world/protocol/protoData/ChapterLockMessages.h"

#include <algorithm>

#include "config/gameConfig.h"

namespace protoData {

using platform::Value;

OutgoingMessage updateChapterLockState(std::uint64_t roleid, std::uint32_t lockChapterId,
                                       std::int64_t secondsLeft, bool locked) {
    return {"gsUpdateChapterLockState", Value::record({
                                            {"lock_chapter_id", lockChapterId},
                                            {"timestamp", fitU32(secondsLeft)},
                                            {"lock", locked},
                                            {"roleid", roleIdText(roleid)},
                                        })};
}

OutgoingMessage chapterUnlockByMoney(std::uint64_t roleid, std::uint32_t chapterId) {
    return {"gsChapterUnlockByMoney",
            Value::record({{"roleid", roleIdText(roleid)}, {"chapter_id", chapterId}})};
}

ChapterLockState readSChapterLockState(const rankproto::SChapterLockState& push) {
    ChapterLockState out;
    out.chapterId = push.chapter_id();
    out.locked = push.lock();
    // The chapter and the lock flag change together, as the flag was meant for the chapter being
    // replaced. End time, helpers and behavior are still taken from the push.
    if (out.chapterId >= static_cast<std::uint32_t>(max_chapter)) {
        out.chapterId = static_cast<std::uint32_t>(max_chapter - 1);
        out.locked = false;
    }
    out.endTime = push.timestamp();
    out.helpers = readFriendInfos(push.rolelist());
    out.behavior = push.behavior();
    return out;
}

ChapterLockTimes chapterLockTimes(std::uint64_t endTime, std::uint64_t now, std::int64_t totalSeconds) {
    // Both times become signed before the subtraction; unsigned, an end already past would wrap to
    // a huge time left instead of giving 0.
    const std::int64_t nowSeconds = static_cast<std::int64_t>(now);
    std::int64_t end = static_cast<std::int64_t>(endTime);
    std::int64_t left = std::max<std::int64_t>(end - nowSeconds, 0);
    // After a cut the lock starts at `now`: end 1000, now 100 and total 600 leave 900, cut to 600,
    // with end 700 and start 100. A past end is not moved: end 1000 at 1200 gives left 0 and start
    // 400.
    if (left > totalSeconds) {
        end -= left - totalSeconds;
        left = totalSeconds;
    }
    return {left, end, end - totalSeconds};
}

}  // namespace protoData

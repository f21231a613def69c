/*
 * Checks the messages that report and open chapter locks, the pushed lock state, and the countdown
 * derived from it. Requests carry the seconds left, while the push carries an absolute end time.
 * That end time goes to chapterLockTimes together with the current time and the unlock length to
 * get the remaining wait.
 */
#include "world/protocol/protoData/ChapterLockMessages.h"

#include <gtest/gtest.h>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

// The time left is signed on input, so a late caller may pass -15; it is raised to 0 before it
// goes into the message.
TEST(ChapterLockMessagesTest, RequestsCarryEveryField) {
    protoDataTest::expectBuilt({
        {"the lock is reached: its whole countdown", updateChapterLockState(42, 2, 24 * 3600, true),
         "gsUpdateChapterLockState",
         Value::record({{"lock_chapter_id", 2}, {"timestamp", 86400}, {"lock", true}, {"roleid", "42"}})},
        {"the countdown ran out", updateChapterLockState(42, 2, 0, false), "gsUpdateChapterLockState",
         Value::record({{"lock_chapter_id", 2}, {"timestamp", 0}, {"lock", false}, {"roleid", "42"}})},
        {"time left below 0 reads as 0", updateChapterLockState(42, 3, -15, true), "gsUpdateChapterLockState",
         Value::record({{"lock_chapter_id", 3}, {"timestamp", 0}, {"lock", true}, {"roleid", "42"}})},
        {"open a chapter with leaves", chapterUnlockByMoney(42, 3), "gsChapterUnlockByMoney",
         Value::record({{"roleid", "42"}, {"chapter_id", 3}})},
    });
}

TEST(ChapterLockMessagesTest, TheLockPushReadsItsChapterAndHelpers) {
    rankproto::SChapterLockState push;
    push.set_roleid("42");
    push.set_chapter_id(3);
    push.set_lock(true);
    push.set_timestamp(1700003600);
    auto* helper = push.add_rolelist();
    helper->set_roleid("9");
    // An icon id of 0 is read as 1, so a helper without an icon still gets a usable one.
    helper->set_iconid(0);
    push.set_behavior(1);
    const ChapterLockState read = readSChapterLockState(push);
    EXPECT_EQ(read.chapterId, 3u);
    EXPECT_TRUE(read.locked);
    EXPECT_EQ(read.endTime, 1700003600u);
    ASSERT_EQ(read.helpers.size(), 1u);
    EXPECT_EQ(read.helpers[0].roleid, 9u);
    EXPECT_EQ(read.helpers[0].iconid, 1u);
    EXPECT_TRUE(read.unlockedByFriends());

    // The helper is still in the list here, so it is behavior, not the presence of helpers, that
    // decides unlockedByFriends.
    push.set_behavior(0);
    EXPECT_FALSE(readSChapterLockState(push).unlockedByFriends());
}

// Each expected triple is the seconds left, the end, and the end minus the unlock length. An end
// 100000 seconds ahead exceeds 86400, so the wait becomes 86400 and the end moves back to now +
// 86400. An end 50 seconds in the past gives 0 left but keeps its own end time.
TEST(ChapterLockMessagesTest, TheLockCountdownIsCutToTheChaptersUnlockTime) {
    const std::uint64_t now = 1700000000;
    struct Case {
        std::uint64_t end;
        ChapterLockTimes times;
    };
    for (const Case& c : std::vector<Case>{
             {now + 3600, {3600, 1700003600, 1700003600 - 86400}},
             {now + 86400, {86400, 1700086400, 1700000000}},
             {now + 100000, {86400, 1700086400, 1700000000}},
             {now - 50, {0, 1699999950, 1699999950 - 86400}},
         }) {
        EXPECT_EQ(chapterLockTimes(c.end, now, 86400), c.times) << c.end;
    }
}

// Chapter 5 keeps its lock flag, but 6 and 7 are read as chapter 5 with the lock off even though
// the push says locked. Lower chapters such as 2 pass through unchanged.
TEST(ChapterLockMessagesTest, ChaptersPastTheLastLockReadAsChapterFiveOpen) {
    struct Case {
        std::uint32_t chapter;
        bool lock;
        std::uint32_t readChapter;
        bool readLock;
    };
    for (const Case& c : std::vector<Case>{
             {5, true, 5, true}, {6, true, 5, false}, {7, true, 5, false}, {2, false, 2, false}}) {
        rankproto::SChapterLockState push;
        push.set_chapter_id(c.chapter);
        push.set_lock(c.lock);
        const ChapterLockState read = readSChapterLockState(push);
        EXPECT_EQ(read.chapterId, c.readChapter) << c.chapter;
        EXPECT_EQ(read.locked, c.readLock) << c.chapter;
    }
}

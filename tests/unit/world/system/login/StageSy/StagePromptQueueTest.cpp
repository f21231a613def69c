// The map's prompt queue and the rules behind its prompts: the order prompts show in, the gift offered by
// stage, the current squirrel task and its state, and the texts of the login outcomes.
#include <gtest/gtest.h>

#include <vector>

#include "world/system/login/StageSy/StagePromptQueue.h"

namespace {

// Checks the rules behind the prompts as plain functions and a queue object, without a map or
// scene. Prompt types go in with add and come out of take by priority, one entry at a time, until
// take returns nothing. The gift, squirrel task and login text rules are separate functions fed
// from tables of cases. The current time is passed to the task rule as an argument, so its results
// do not depend on a clock.
TEST(StagePromptQueueTest, PromptsLeaveByPriorityAndEqualPrioritiesByArrival) {
    struct Case {
        const char* what;
        std::vector<stagePrompt::PromptType> added;
        std::vector<std::string> taken;
    };
    using namespace stagePrompt;
    // What comes out is the entry's key, which need not be the type's name: `stageNext` leaves as
    // `replay`. The last filled row shows that the queue does not drop duplicates.
    const Case cases[] = {
        {"a new player's prompts queued in test order",
         {plotAnitme, signin, gongGao, newName},
         {"plotAnitme", "newName", "gongGao", "signin"}},
        {"the battle's follow-up waits for the squirrel task",
         {stageNext, stageTask},
         {"stageTask", "replay"}},
        {"the guide comes last",
         {spiBotGuide, showPropBuy, sendSpirit, freshmanTask},
         {"sendSpirit", "freshmanTask", "showPropBuy", "spiBotGuide"}},
        {"the same key twice stays twice", {signin, signin}, {"signin", "signin"}},
        {"nothing queued", {}, {}},
    };
    for (const Case& c : cases) {
        StagePromptQueue queue;
        for (const PromptType& type : c.added) {
            queue.add(type);
        }
        std::vector<std::string> taken;
        while (auto entry = queue.take()) {
            taken.push_back(entry->key);
        }
        EXPECT_EQ(taken, c.taken) << c.what;
        EXPECT_TRUE(queue.empty()) << c.what;
    }
}

// Priority is weighed at each take and not fixed by arrival: `newName` is added last, yet it
// leaves before `showPropBuy`, which was already waiting.
TEST(StagePromptQueueTest, AnEntryAddedAfterATakeWaitsItsTurnAmongTheRest) {
    StagePromptQueue queue;
    queue.add(stagePrompt::signin);
    queue.add(stagePrompt::showPropBuy);
    ASSERT_EQ(queue.take()->key, "signin");
    // The story's close queues the name while the offer still waits: the name goes first.
    queue.add(stagePrompt::newName);
    EXPECT_TRUE(queue.contains("showPropBuy"));
    EXPECT_EQ(queue.take()->key, "newName");
    EXPECT_EQ(queue.take()->key, "showPropBuy");
    EXPECT_FALSE(queue.take().has_value());
}

TEST(StagePromptQueueTest, TheGiftOfferFollowsTheSelectedStage) {
    struct Case {
        std::int64_t stage;
        std::optional<std::int64_t> gift;
    };
    // Each range is tested at its edges: nothing up to 21, then 2003 for 22 to 89, 2004 for 90 to
    // 179, and 2005 from 180 on with no upper end.
    const Case cases[] = {{1, std::nullopt}, {21, std::nullopt}, {22, 2003},  {89, 2003},
                          {90, 2004},        {179, 2004},        {180, 2005}, {10001, 2005}};
    for (const Case& c : cases) {
        EXPECT_EQ(stagePrompt::giftFor(c.stage), c.gift) << "stage " << c.stage;
    }
}

// The start time is fixed at 1000, the same as `now` in the test below, so the duration is exactly
// the time left: 1000 + 120 - 1000 gives 120 seconds.
SquirrelTaskEntry task(std::int64_t id, std::int64_t active, std::int64_t finished, std::int64_t succeeded,
                       std::int64_t secondsLeft, std::int64_t opened = 0) {
    SquirrelTaskEntry t;
    t.taskid = id;
    t.activestatus = active;
    t.finishstatus = finished;
    t.succstatus = succeeded;
    t.activetime = 1000;
    t.durationtime = secondsLeft;
    t.isopenawarded = opened;
    return t;
}

TEST(StagePromptQueueTest, TheCurrentSquirrelTaskIsTheFirstUnfinishedByIdWithItsState) {
    constexpr std::int64_t now = 1000;
    struct Case {
        const char* what;
        std::vector<SquirrelTaskEntry> tasks;
        bool unfinished;
        std::optional<std::int64_t> current;
        int state;
        bool queued;
    };
    using namespace stagePrompt;
    // `unfinished` can be true with no current task, as when the only one has an unknown state. A
    // task is queued when it is offered, has succeeded or has run out of time, but not while it is
    // running or once its result has been opened.
    const Case cases[] = {
        {"finished 7, running 3 with time left",
         {task(7, 1, 1, 0, 0), task(3, 1, 0, 0, 120)},
         true,
         3,
         taskIng,
         false},
        {"running 3 out of time", {task(7, 1, 1, 0, 0), task(3, 1, 0, 0, 0)}, true, 3, taskFiald, true},
        {"out of time, result already opened", {task(3, 1, 0, 0, -5, 1)}, true, 3, taskFiald, false},
        {"succeeded with time left", {task(4, 1, 0, 1, 60)}, true, 4, taskSucc, true},
        {"offered, not started", {task(9, 0, 0, 0, 0), task(5, 0, 0, 0, 0)}, true, 5, taskOpen, true},
        {"an unknown state is passed over",
         {task(2, 2, 0, 0, 0), task(6, 1, 0, 0, 30)},
         true,
         6,
         taskIng,
         false},
        {"only unknown states", {task(2, 2, 0, 0, 0)}, true, std::nullopt, taskNull, false},
        {"all finished", {task(1, 1, 1, 1, 0)}, false, std::nullopt, taskNull, false},
        {"no task", {}, false, std::nullopt, taskNull, false},
    };
    for (const Case& c : cases) {
        // pickSquirrelTask sorts the list it is given and writes into it, so it works on a copy of
        // the constant row.
        std::vector<SquirrelTaskEntry> tasks = c.tasks;
        const SquirrelPick pick = pickSquirrelTask(tasks, now);
        EXPECT_EQ(pick.unfinished, c.unfinished) << c.what;
        EXPECT_EQ(pick.current ? std::optional<std::int64_t>(pick.current->taskid) : std::nullopt, c.current)
            << c.what;
        EXPECT_EQ(pick.state, c.state) << c.what;
        EXPECT_EQ(pick.queue, c.queued) << c.what;
        EXPECT_TRUE(std::is_sorted(tasks.begin(), tasks.end(), [](const auto& a, const auto& b) {
            return a.taskid < b.taskid;
        })) << c.what;
    }
    // The time status is written into the list, not only into the pick.
    std::vector<SquirrelTaskEntry> tasks = {task(3, 1, 0, 0, 0)};
    // No time left already counts as out of time: 1000 + 0 - 1000 is 0, and the entry's time
    // status becomes 1.
    pickSquirrelTask(tasks, now);
    EXPECT_EQ(tasks.front().tasktimestatus, 1);
}

TEST(StagePromptQueueTest, LoginOutcomesReadTheirFixedTexts) {
    struct Case {
        std::int64_t tag;
        const char* platform;
        std::optional<int> toast;
        std::optional<int> reconnect;
    };
    // The toast depends on both tag and platform: tag 3 reads 30 on android, 31 on ios and nothing
    // on linux. The reconnect text depends on the tag alone, and a tag may have one text without
    // the other, as 2 and 5 do.
    const Case cases[] = {
        {0, "android", std::nullopt, std::nullopt},
        {1, "android", 29, 25},
        {2, "android", std::nullopt, 25},
        {3, "android", 30, 26},
        {3, "ios", 31, 26},
        {3, "linux", std::nullopt, 26},
        {4, "linux", 32, 27},
        {5, "linux", std::nullopt, 28},
        {6, "linux", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stagePrompt::loginToastText(c.tag, c.platform), c.toast) << c.tag << " " << c.platform;
        EXPECT_EQ(stagePrompt::reconnectText(c.tag), c.reconnect) << c.tag;
    }
}

}  // namespace

// The squirrel task's counting after a battle: the kinds' counters, the cap at the target, the time
// limit, and the list saved and reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/world/system/login/LoginFixture.h"
#include "world/system/game/logic/BubbleDataManager.h"
#include "world/system/task/SquirrelTask/SquirrelTaskManager.h"

namespace {

using S = SquirrelTaskManager;
constexpr std::int64_t kNow = 1'700'000'000;

// One request as the game handed it to the sink. The key is stored as a string, because the sink
// is given only a view of it.
struct Sent {
    std::string key;
    platform::Value fields;
};

class SquirrelTaskTest : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        g_connetNetStatus = true;
        serverTimeCount = kNow;
        // The sink holds a pointer to this fixture, so TearDown has to take it out again before
        // the fixture is gone.
        g.requestSink = [this](std::string_view key, const platform::Value& fields) {
            sent.push_back({std::string(key), fields});
        };
        counters = std::make_unique<BubbleDataManager>(g.eventCenter);
        counters->init();
    }
    void TearDown() override {
        // The counters were built on the event center of g, so they are released before the base
        // fixture takes its own state down.
        counters.reset();
        g_connetNetStatus = false;
        g.requestSink = nullptr;
        LoginFixture::TearDown();
    }
    // A started task of `kind` with `target`, running for an hour since 10 minutes ago.
    SquirrelTaskEntry& startedTask(std::int64_t kind, std::int64_t target) {
        SquirrelTaskEntry e;
        e.taskid = 3;
        e.activetime = kNow - 600;
        e.durationtime = 3600;
        e.tasktype = 1;
        e.collecttype = kind;
        e.totalschedule = target;
        e.activestatus = 1;
        e.settype = 1;
        // The reference returned points into the global vector. Adding another task, clearing the
        // list or reloading it from the save makes it invalid.
        GAME_DATA_INFO.taskStatusList_t.value.push_back(e);
        return GAME_DATA_INFO.taskStatusList_t.value.back();
    }
    // Reads the list back from the save into the global list and returns a copy of its first
    // entry. at(0) throws if the save held no task, so a missing save cannot pass unnoticed.
    SquirrelTaskEntry savedTask() {
        save().getSaveTaskStageInfo();
        return GAME_DATA_INFO.taskStatusList_t.value.at(0);
    }

    std::vector<Sent> sent;
    std::unique_ptr<BubbleDataManager> counters;
};

TEST_F(SquirrelTaskTest, EachKindCountsItsOwnCounter) {
    // The amounts added below are distinct powers of two, so a sum tells exactly which counters
    // went into it. Kind 100 gives 1 + 2 + 4 = 7 from 101, 111 and 105, kind 136 gives 8 from 134,
    // kind 138 gives 16 from 143, and kind 137 takes nothing.
    const struct {
        std::int64_t kind;
        std::int64_t expected;
    } cases[] = {{100, 1 + 2 + 4}, {136, 8}, {138, 16}, {137, 0}};
    for (const auto& c : cases) {
        GAME_DATA_INFO.taskStatusList_t.value.clear();
        startedTask(c.kind, 1000);
        // init() sets the counters back to zero. Without it each row would also count the amounts
        // of the rows before.
        counters->init();
        counters->addData(BubbleDataManager::ENTER_BUCKET, 101, 1);
        counters->addData(BubbleDataManager::ENTER_BUCKET, 111, 2);  // fog
        counters->addData(BubbleDataManager::ENTER_BUCKET, 105, 4);
        counters->addData(BubbleDataManager::ENTER_BUCKET, 106, 32);  // never counted
        counters->addData(BubbleDataManager::ELIMINATE, 101, 64);     // eliminated, not fallen
        counters->addData(BubbleDataManager::ENTER_BUCKET, 134, 8);
        counters->addData(BubbleDataManager::ELIMINATE, 135, 128);  // animals count in the pots only
        counters->addData(BubbleDataManager::ELIMINATE, 143, 16);
        counters->addData(BubbleDataManager::ENTER_BUCKET, 139, 256);  // bosses count eliminated only
        S::caculate(counters.get());
        EXPECT_EQ(GAME_DATA_INFO.taskStatusList_t.value[0].curschedule, c.expected) << c.kind;
    }
}

TEST_F(SquirrelTaskTest, ProgressIsCappedAtTheTargetWhileTheGainIsStillReported) {
    startedTask(136, 10);
    counters->addData(BubbleDataManager::ENTER_BUCKET, 133, 7);
    S::caculate(counters.get());
    // lastSchedule() is the progress from before the battle just counted: 0 here and 7 after the
    // second battle.
    EXPECT_EQ(S::lastSchedule(), 0);
    counters->init();
    counters->addData(BubbleDataManager::ENTER_BUCKET, 135, 6);
    S::caculate(counters.get());
    EXPECT_EQ(S::lastSchedule(), 7);
    const SquirrelTaskEntry& t = GAME_DATA_INFO.taskStatusList_t.value[0];
    // The two battles bring 7 + 6 = 13. curschedule stops at the target of 10, while numschedule
    // keeps the whole unacknowledged gain.
    EXPECT_EQ(t.curschedule, 10);
    EXPECT_EQ(t.succstatus, 1);
    EXPECT_EQ(t.numschedule, 13) << "no acknowledgement came";
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].key, "gsUpdataTask");
    // The curschedule field of the report carries the gain in numschedule, not the capped progress
    // of the stored task.
    EXPECT_EQ(sent[1].fields.get("task").get("curschedule").asInt(), 13);
    EXPECT_EQ(sent[1].fields.get("task").get("succstatus").asInt(), 1);
    // The level data covers the last battle only: the 7 counted for 133 in the first battle is
    // gone, and ids without a count are listed with 0.
    EXPECT_EQ(S::getLevelData(), (std::map<int, std::int64_t>{{133, 0}, {134, 0}, {135, 6}}));
    EXPECT_EQ(savedTask().curschedule, 10);

    // The reply clears the gain; an empty battle then reports 0.
    rankproto::UpdateTaskRsp ack;
    ack.set_taskid(3);
    road().UpdataTask_R_CallBack(frame(ack));
    counters->init();
    S::caculate(counters.get());
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].fields.get("task").get("curschedule").asInt(), 0);
}

TEST_F(SquirrelTaskTest, ATaskOutOfTimeIsNotCounted) {
    SquirrelTaskEntry& t = startedTask(136, 10);
    // The time limit ends exactly at kNow, so the end second itself already counts as out of time.
    t.activetime = kNow - 3600;
    counters->addData(BubbleDataManager::ENTER_BUCKET, 133, 3);
    S::caculate(counters.get());
    EXPECT_EQ(GAME_DATA_INFO.taskStatusList_t.value[0].curschedule, 0);
    EXPECT_EQ(GAME_DATA_INFO.taskStatusList_t.value[0].tasktimestatus, 1);
    EXPECT_FALSE(S::currentTaskState().has_value());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(save().getInteger(GAME_DATA_INFO.taskStatusListSize_t), 0) << "nothing saved";
}

TEST_F(SquirrelTaskTest, OfflineBattlesReportTheirSummedGainAtTheNextLogin) {
    startedTask(138, 50);
    g_connetNetStatus = false;
    // Each battle adds 3 to the unreported gain and nothing is sent, which leaves 6 for the login
    // to report.
    for (int battle = 0; battle < 2; ++battle) {
        counters->init();
        counters->addData(BubbleDataManager::ELIMINATE, 140, 3);
        S::caculate(counters.get());
    }
    EXPECT_TRUE(sent.empty());
    // A restart reads the list back from the save.
    GAME_DATA_INFO.taskStatusList_t.value.clear();
    EXPECT_EQ(savedTask().numschedule, 6);
    road().sendServerTask();
    ASSERT_EQ(sent.size(), 1u);
    // The login sends the tasks as a list inside one request, unlike the single task reported
    // after a battle.
    const auto tasks = sent[0].fields.get("tasklist").get("tasks");
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks.at(0).get("curschedule").asInt(), 6);
}

TEST_F(SquirrelTaskTest, NoCurrentTaskCountsNothing) {
    SquirrelTaskEntry& done = startedTask(136, 10);
    // A finished task still in the list is not a current one, so the battle leaves no level data
    // and sends no report.
    done.finishstatus = 1;
    counters->addData(BubbleDataManager::ENTER_BUCKET, 133, 3);
    S::caculate(counters.get());
    EXPECT_TRUE(S::getLevelData().empty());
    EXPECT_TRUE(sent.empty());
}

}  // namespace

// The bubble counters: what each fall and burst adds, and what the counters report.
#include "world/system/game/logic/BubbleDataManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "config/constName.h"
#include "framwork/components/EventRecord.h"
#include "tests/unit/world/system/game/logic/PotBallStub.h"
#include "world/system/game/logic/Bubble.h"

using platform::Value;

namespace {

// The counters and the tests share one event center: tests dispatch falls and bursts on it, and
// the counters send their change reports back over it into `reports`.
class BubbleDataManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The listener is in place before init(), yet the report test finds only the two reports
        // of its own addData() calls, so init() sends none.
        center->addEventListener(g_name_event_data_bubble_data_changed,
                                 [this](const Value& e) { reports.push_back(e); });
        counters.init();
    }

    platform::RefPtr<Bubble> bubbleOf(int id) {
        // Type and colour are the same for each bubble made here. The counters sort by _id, so
        // that is the field the tests set.
        auto b = Bubble::create(1, 1);
        b->_id = id;
        return b;
    }

    platform::RefPtr<EventProtocol> center = EventProtocol::create();
    BubbleDataManager counters{center};
    std::vector<Value> reports;
};

}  // namespace

// A fall counts as dropped only when isBubble is set and isClone is not, while the pot count takes
// all three. The bumper copy therefore gives 0 dropped and 1 entered, and so does the bullet,
// whose event has neither flag.
TEST_F(BubbleDataManagerTest, FallsCountAsDroppedOnlyForBoardBubblesButAllEnterAPot) {
    struct Case {
        const char* what;
        Value event;
        int dropped;
        int entered;
    };
    const std::vector<Case> cases{
        {"board bubble", Value::record({{"bubble", refValue(bubbleOf(101).get())}, {"isBubble", true}}), 1,
         1},
        {"bumper copy",
         Value::record({{"bubble", refValue(bubbleOf(101).get())}, {"isBubble", true}, {"isClone", true}}), 0,
         1},
        {"bullet", Value::record({{"bubble", refValue(platform::makeRef<PotBallStub>(101).get())}}), 0, 1},
    };
    for (const Case& c : cases) {
        // Empties the counts of the case before. It also runs init() again on a manager already in
        // use, and the expected counts of 1 show that a repeated init() does not make it count an
        // event twice.
        counters.init();
        // The case is const, so a copy takes the name by which the center finds the listeners.
        Value event = c.event;
        event.set("name", g_name_event_scene_drop_bubble);
        center->dispatchEvent(event);
        EXPECT_EQ(counters.getLevelDataByType(BubbleDataManager::DROP_BUBBLE, 101), c.dropped) << c.what;
        EXPECT_EQ(counters.getLevelDataByType(BubbleDataManager::ENTER_BUCKET, 101), c.entered) << c.what;
        EXPECT_EQ(counters.getLevelDataByType(BubbleDataManager::ELIMINATE, 101), 0) << c.what;
    }
}

TEST_F(BubbleDataManagerTest, BurstsCountAsEliminatedById) {
    for (const int id : {139, 139, 140}) {
        center->dispatchEvent(Value::record(
            {{"name", g_name_event_scene_eliminate_bubble}, {"bubble", refValue(bubbleOf(id).get())}}));
    }
    // A burst event without a bubble must be passed over; the counts below are those of the loop
    // alone.
    center->dispatchEvent(Value::record({{"name", g_name_event_scene_eliminate_bubble}}));
    EXPECT_EQ(counters.getLevelDataByType(BubbleDataManager::ELIMINATE, 139), 2);
    EXPECT_EQ(counters.getLevelDataByType(BubbleDataManager::ELIMINATE, 140), 1);
    EXPECT_EQ(counters.getLevelDataByType(BubbleDataManager::ELIMINATE, 141), 0);
}

TEST_F(BubbleDataManagerTest, EveryCountIsReportedAndUnknownKindsAreIgnored) {
    counters.addData(BubbleDataManager::ENTER_BUCKET, 133, 2);
    // Without a third argument the amount is 1.
    counters.addData(BubbleDataManager::ENTER_BUCKET, 133);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].get("dataType"), Value(3));
    EXPECT_EQ(reports[0].get("subType"), Value(133));
    // A report carries the amount just added and not the total: 2 and then 1, while the stored
    // count reaches 3.
    EXPECT_EQ(reports[0].get("count"), Value(2));
    EXPECT_EQ(reports[1].get("count"), Value(1));
    EXPECT_EQ(counters.getLevelDataByType(BubbleDataManager::ENTER_BUCKET, 133), 3);

    // 4 is not a known kind, so nothing is stored, no report goes out, and reading it back gives
    // 0.
    counters.addData(4, 133, 5);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(counters.getLevelDataByType(4, 133), 0);
}

TEST_F(BubbleDataManagerTest, InitEmptiesTheCountersAndAGoneManagerHearsNothing) {
    counters.addData(BubbleDataManager::ELIMINATE, 101);
    counters.init();
    EXPECT_EQ(counters.getLevelDataByType(BubbleDataManager::ELIMINATE, 101), 0);
    {
        // A second manager on the same center, destroyed at the end of the block. If its listeners
        // stayed registered, the dispatch below would call into a dead object.
        BubbleDataManager other(center);
        other.init();
    }
    center->dispatchEvent(Value::record(
        {{"name", g_name_event_scene_eliminate_bubble}, {"bubble", refValue(bubbleOf(101).get())}}));
    // The count is 1 and not 2, because init() cleared the burst added at the start.
    EXPECT_EQ(counters.getLevelDataByType(BubbleDataManager::ELIMINATE, 101), 1);
}

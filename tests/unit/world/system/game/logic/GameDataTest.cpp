// The game figures: the events every setter sends, the maxima, lasting and free props, the achievement
// reports and the reset.
#include "world/system/game/logic/GameData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/constName.h"
#include "game.h"
#include "world/utils/GAME_DATA_INFO.h"

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Lets a test watch what GameData asks of its prop sequence. A call without an expectation does
// not fail under gmock, it only warns, so a test must state the calls it cares about.
class MockPropSequence : public PropSequence {
  public:
    MOCK_METHOD(void, addProp, (int id), (override));
    MOCK_METHOD(void, showPropEffect, (), (override));
    MOCK_METHOD(void, clear, (), (override));
};

// Collects the events of the eight figure names below in one list, in the order they are sent, so
// a test can check both the latest event and how many there were. GameData is not handed an event
// centre; g_gi is the way to it, so SetUp creates the centre and sets g_gi before a test touches a
// setter.
class GameDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g.eventCenter = EventProtocol::create();
        g_gi = &g;
        // GAME_DATA_INFO is global and outlives the fixture. Setting it up here and again in
        // TearDown keeps the achievement rows one test writes from reaching the next.
        initGameDataInfo();
        for (const std::string_view name :
             {g_name_event_data_score, g_name_event_data_combol, g_name_event_data_moves,
              g_name_event_data_progress, g_name_event_data_eliminate, g_name_event_data_drop,
              g_name_event_data_totalElimateCount, g_name_event_data_totalDropCount}) {
            g.eventCenter->addEventListener(name, [this](const Value& e) { events.push_back(e); });
        }
    }
    void TearDown() override {
        // g_gi points at a member of this fixture, so it must be cleared before that member is
        // destroyed.
        g_gi = nullptr;
        initGameDataInfo();
    }

    // The last event as {name, old or nil, value}.
    Value last() const {
        // At least one event must have arrived, since back() on an empty vector is undefined. A
        // field the event lacks comes back as nil and still compares equal to an empty Value.
        const Value& e = events.back();
        return Value::list({e.get("name"), e.get("old"), e.get("value")});
    }

    game g;
    GameData data;
    std::vector<Value> events;
};

}  // namespace

TEST_F(GameDataTest, TheScoreAnnouncesItsOldAndNewValue) {
    data.reset();
    EXPECT_EQ(data.getScore(), 0);
    data.setScore(120);
    EXPECT_EQ(last(), Value::list({g_name_event_data_score, 0, 120}));
    // The adder takes the stored 120, adds 30 and sends the same event as the setter, with 120 as
    // the old value.
    data.chgScore(30);
    EXPECT_EQ(last(), Value::list({g_name_event_data_score, 120, 150}));
    EXPECT_EQ(data.getScore(), 150);
    data.reset();
    EXPECT_EQ(data.getScore(), 0);
}

TEST_F(GameDataTest, EverySetterAnnouncesItsFigureAlsoWhenUnchanged) {
    struct Case {
        std::string_view event;
        std::function<void(int)> set;
        // The two figures of a single shot send no old value, so last() shows nil in that place.
        bool withOld;
    };
    const std::vector<Case> cases{
        {g_name_event_data_combol, [&](int v) { data.setCombol(v); }, true},
        {g_name_event_data_moves, [&](int v) { data.setMoves(v); }, true},
        {g_name_event_data_progress, [&](int v) { data.setProgress(v); }, true},
        {g_name_event_data_totalElimateCount, [&](int v) { data.setTotalEliminateCount(v); }, true},
        {g_name_event_data_totalDropCount, [&](int v) { data.setTotalDropCount(v); }, true},
        {g_name_event_data_eliminate, [&](int v) { data.setEliminateCount(v); }, false},
        {g_name_event_data_drop, [&](int v) { data.setDropCount(v); }, false},
    };
    for (const Case& c : cases) {
        // The list is shared by all cases, so without this the count of 2 below would include the
        // events of the case before.
        events.clear();
        // The figure already stands at 0, so these two calls change nothing and must still send
        // two events. The following set(4) then carries 0 as its old value where one is sent.
        c.set(0);
        c.set(0);
        ASSERT_EQ(events.size(), 2u) << c.event;
        EXPECT_EQ(last(), Value::list({c.event, c.withOld ? Value(0) : Value(), 0})) << c.event;
        c.set(4);
        EXPECT_EQ(last(), Value::list({c.event, c.withOld ? Value(0) : Value(), 4})) << c.event;
    }
}

TEST_F(GameDataTest, AddersGoThroughTheSetters) {
    data.setMoves(25);
    data.chgMoves(-1);
    EXPECT_EQ(last(), Value::list({g_name_event_data_moves, 25, 24}));
    data.chgTotalDropCount(1);
    data.chgTotalDropCount(1);
    EXPECT_EQ(last(), Value::list({g_name_event_data_totalDropCount, 1, 2}));
    data.chgAddlifeAni(1);
    EXPECT_EQ(data.getAddlifeAni(), 1);
    // The four are one setMoves, one chgMoves and two chgTotalDropCount calls.
    EXPECT_EQ(events.size(), 4u) << "the extra-moves animation count sends nothing";
}

TEST_F(GameDataTest, MaximaRiseWithTheShotFiguresAndFallOnlyAtReset) {
    data.setCombol(7);
    data.setCombol(0);
    EXPECT_EQ(last(), Value::list({g_name_event_data_combol, 7, 0}));
    EXPECT_EQ(data._maxCombol, 7);
    // The adder builds up the running count, 5 and then 5 + 4 = 9, and the maximum follows it.
    // Setting the count back to 0 leaves the maximum at 9.
    data.chgEliminateCount(5);
    data.chgEliminateCount(4);
    data.setEliminateCount(0);
    data.setDropCount(3);
    data.setDropCount(0);
    EXPECT_EQ(data._maxEliminateCount, 9);
    EXPECT_EQ(data._maxDropCount, 3);
    data.reset();
    EXPECT_EQ(data._maxCombol, 0);
    EXPECT_EQ(data._maxEliminateCount, 0);
    EXPECT_EQ(data._maxDropCount, 0);
}

TEST_F(GameDataTest, AchievementsHearOnlyOfMaximaAboveTheStoredValue) {
    // The last number of a row is the stored best that a new maximum must exceed. Combo 5 against
    // 5 stays silent, while 21 eliminated against 20 is reported under id 4.
    GAME_DATA_INFO.achieveInfos_t.value = {{3, 0, 0, 5}, {4, 0, 0, 20}};
    std::vector<std::pair<int, std::int64_t>> reports;
    data.setAchieveReporter([&](int id, std::int64_t value) { reports.emplace_back(id, value); });
    data.setCombol(5);
    data.setEliminateCount(21);
    data.updateAchieveCombol();
    data.updateAchieveEliminateCount();
    data.updateAchieveDropCount();
    EXPECT_THAT(reports, ElementsAre(std::pair<int, std::int64_t>{4, 21}))
        << "an equal combo and a drop maximum of 0 report nothing";
    data.setCombol(6);
    // Drops are reported under id 5, for which no row was stored above. A maximum of 2 is still
    // reported, so a missing row does not hold a report back.
    data.setDropCount(2);
    reports.clear();
    data.updateAchieveCombol();
    data.updateAchieveDropCount();
    EXPECT_THAT(reports, ElementsAre(std::pair<int, std::int64_t>{3, 6}, std::pair<int, std::int64_t>{5, 2}));
}

TEST_F(GameDataTest, FreePropsOfARewardedRestart) {
    EXPECT_FALSE(data.isFreeProp(148));
    data.useFreeProp(148);
    EXPECT_FALSE(data.isFreeProp(148)) << "using a prop never added does nothing";
    data.setFree(true);
    // Two uses are granted: the first leaves one and the prop stays free, the second leaves none.
    // A third use must not take the count below 0.
    data.addFreeProp(149, 2);
    data.useFreeProp(149);
    EXPECT_TRUE(data.isFreeProp(149));
    data.useFreeProp(149);
    EXPECT_FALSE(data.isFreeProp(149));
    data.useFreeProp(149);
    // at() throws for a missing key, so this also shows that a used-up prop keeps its entry with a
    // count of 0.
    EXPECT_EQ(data._freePropT.at(149), 0);
    data.reset();
    EXPECT_FALSE(data._isFree);
    EXPECT_THAT(data._freePropT, IsEmpty());
}

TEST_F(GameDataTest, LastingPropsAndPropsChosenBeforePlay) {
    data.setLastingProp(165, 50);
    data.setLastingProp(161, 1);
    EXPECT_EQ(data.getLastingProp(165), 50);
    // Passing nullopt takes the prop away again. The check below asks whether a value is present,
    // not whether it is 0.
    data.setLastingProp(165, std::nullopt);
    EXPECT_FALSE(data.getLastingProp(165));
    data.setIsUsedProp(true);
    data.addProp(149);
    data.addProp(164);
    EXPECT_THAT(data.getPropList(), ElementsAre(149, 164));
    data.setTimesForScore(1.25);
    // Prop 161 is still set here, so its absence afterwards is the work of the reset. The score
    // factor goes back to 1, not 0, which keeps it neutral in a product.
    data.reset();
    EXPECT_FALSE(data.getLastingProp(161));
    EXPECT_FALSE(data.getIsUsedProp());
    EXPECT_THAT(data.getPropList(), IsEmpty());
    EXPECT_EQ(data._timesForScore, 1);
}

TEST_F(GameDataTest, ResetEmptiesThePropSequence) {
    MockPropSequence sequence;
    // GameData gets a plain pointer to a local of this test, which is gone before the fixture's
    // data is. Nothing may reset the data after the test body ends.
    data.attachPropSeqLogic(&sequence);
    EXPECT_CALL(sequence, clear()).Times(1);
    data.reset();
}

TEST_F(GameDataTest, TheGoalComesFromTheStageRow) {
    auto rows = std::make_shared<ConfigArray>(std::vector<Value>{Value::record({{"id", 3}, {"mark", 11}})});
    // The stage row is a view of row 0 of the shared array, and its `mark` field is the goal.
    data.setSceneInfo(mdata::c_stage(rows, 0));
    EXPECT_EQ(data.getTarget(), 11);
    data.reset();
    EXPECT_FALSE(data.getSceneInfo());
}

// Uses no fixture, as the check needs neither events nor g_gi. The DeathTest ending makes
// googletest run this suite ahead of the ordinary ones, and EXPECT_DEATH wants both the process to
// end and the message to appear on stderr.
TEST(GameDataDeathTest, TheGoalWithoutAStageRowStops) {
    GameData data;
    EXPECT_DEATH(data.getTarget(), "GameData:getTarget -> no stage row is set");
}

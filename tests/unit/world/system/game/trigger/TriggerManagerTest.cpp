// The trigger dispatch: the type table, forwarding with the stored board, the broadcasts, the base
// trigger's vine rule and drop codes, and the pass at a win.
#include "config/GameNumbers.h"
#include "world/system/game/trigger/TriggerManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/unit/framwork/LogCapture.h"
#include "tests/unit/world/system/game/judge/RuleBoard.h"
#include "world/system/game/trigger/BaseTrigger.h"
#include "world/system/game/trigger/RevolveTrigger.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

// A class that records what reaches it and answers a set result.
class ProbeTrigger : public BaseTrigger {
  public:
    // The pointers are plain and only compared, so the test has to hold the bubbles while it reads
    // the calls.
    struct Call {
        std::string op;
        MapData* mapdata;
        Bubble* target;
        platform::Ref* effect;
    };

    // Several probes can share one order list, which shows the sequence across them; the tag tells
    // them apart. Without a list only the counters are kept.
    ProbeTrigger(const RuleServices& services, std::vector<std::string>* order = nullptr,
                 std::string tag = {})
        : BaseTrigger(services), order_(order), tag_(std::move(tag)) {}

    // Answers without running any base rule, so a test sees exactly what the dispatch does with
    // the set result.
    TriggerType trigger(MapData* m, const platform::RefPtr<Bubble>& t, platform::Ref* e) override {
        calls.push_back({"trigger", m, t.get(), e});
        return answer;
    }
    // Records the call and then runs the real base rule, so the vine handling still takes place
    // with a probe in the table.
    TriggerType eliminate(MapData* m, const platform::RefPtr<Bubble>& t, platform::Ref* e) override {
        calls.push_back({"eliminate", m, t.get(), e});
        return BaseTrigger::eliminate(m, t, e);
    }
    // A pass carries no effect bubble, so null is recorded in its place.
    TriggerType pass(MapData* m, const platform::RefPtr<Bubble>& t) override {
        calls.push_back({"pass", m, t.get(), nullptr});
        return passAnswer;
    }
    void clear() override { note("clear"); }
    void update(float dt) override {
        lastDt = dt;
        note("update");
    }
    void exitSceneClear() override { note("exitSceneClear"); }

    TriggerType answer = TriggerType::ELIMINATE;
    TriggerType passAnswer = TriggerType::NONE;
    std::vector<Call> calls;
    std::map<std::string, int> broadcasts;
    float lastDt = 0;

  private:
    // Counts each broadcast by name and, if a list was given, appends an entry such as
    // "12/13:clear".
    void note(const std::string& op) {
        ++broadcasts[op];
        if (order_ != nullptr) {
            order_->push_back(tag_ + ":" + op);
        }
    }
    // Not owned; the list has to outlive the probe.
    std::vector<std::string>* order_;
    std::string tag_;
};

class TriggerManagerTest : public RuleBoardTest {
  protected:
    // The board is handed over only after the base SetUp has run; the manager itself already
    // exists by then, built as a member from the services.
    void SetUp() override {
        RuleBoardTest::SetUp();
        board._total_col = 11;
        manager.setMapData(&board);
    }

    // Its type table holds plain pointers. Tests put local probes into it, and those die before
    // the manager does, so nothing may be sent through the table after the test body ends.
    TriggerManager manager{services};
};

TEST_F(TriggerManagerTest, EveryBubbleTypeReachesItsClassThroughTheTable) {
    const std::map<int, std::string> expected{
        {1, "NormalTrigger"},        {2, "FogTrigger"},           {3, "ClearRowTrigger"},
        {4, "BlackTrigger"},         {5, "BlackHoleTrigger"},     {6, "ScreamTrigger"},
        {7, "ThreeEyesTrigger"},     {8, "BatTrigger"},           {9, "InfectTrigger"},
        {10, "AddTrigger"},          {11, "ColorChangeTrigger"},  {12, "RevolveTrigger"},
        {13, "RevolveTrigger"},      {14, "MouseTrigger"},        {15, "FrogTrigger"},
        {16, "OwlTrigger"},          {17, "AirTrigger"},          {18, "GhostTrigger"},
        {19, "MorganaTrigger"},      {20, "FillBubbleTrigger"},   {21, "RainbowTrigger"},
        {22, "FireTrigger"},         {23, "MagicTrigger"},        {24, "LavaTrigger"},
        {25, "TenStepTrigger"},      {27, "ChangeVortexTrigger"}, {28, "ChangeVortexTrigger"},
        {29, "ChangeVortexTrigger"}, {30, "ChangeVortexTrigger"}, {31, "ChangeVortexTrigger"},
        {32, "ChangeVortexTrigger"}, {33, "ChangeVortexTrigger"}, {34, "ChangeVortexTrigger"},
        {35, "GiftTrigger"},         {38, "FireDragonTrigger"},   {39, "VineFillTrigger"}};
    // Runs past 39, the highest type in the list, so that the gaps (26, 36, 37) and the numbers
    // from 40 to 45 are checked to have no class.
    for (int type = 1; type <= 45; ++type) {
        BaseTrigger* object = manager.classOf(type);
        const auto it = expected.find(type);
        if (it == expected.end()) {
            EXPECT_EQ(object, nullptr) << "type " << type;
            continue;
        }
        ASSERT_NE(object, nullptr) << "type " << type;
        EXPECT_EQ(object->className(), it->second) << "type " << type;
    }
    EXPECT_EQ(manager.classOf(12), manager.classOf(13));
    for (int type = 28; type <= 34; ++type) {
        EXPECT_EQ(manager.classOf(type), manager.classOf(27));
    }
    // A set drops repeated pointers, so its size is the number of distinct trigger objects,
    // however many types share one.
    std::set<BaseTrigger*> objects;
    for (const auto& [type, object] : manager.TypeTable) {
        objects.insert(object);
    }
    // The list has 36 types. Types 12 and 13 share one object, which takes off 1, and the eight
    // types 27 to 34 share another, which takes off 7, leaving 28.
    EXPECT_THAT(objects, SizeIs(expected.size() - 1 - 7)) << "one object per class";
    // Looking a trigger up by class must give the very object the table uses, or state set through
    // one path would be missing on the other.
    EXPECT_EQ(&manager.get<RevolveTrigger>(), manager.classOf(12));
}

TEST_F(TriggerManagerTest, CallsReachTheClassOfTheTypeWithTheStoredBoard) {
    ProbeTrigger stand{services};
    // Replaces the real class of type 3, the type of the bubble with id 112 below; the type of the
    // target picks the class, not that of the effect bubble.
    manager.TypeTable[3] = &stand;
    const auto blast = probe(112, 2, 2);
    const auto shot = probe(101, 2, 3);

    EXPECT_EQ(manager.trigger(blast, shot.get()), TriggerType::ELIMINATE);
    manager.eliminate(blast, shot.get());
    manager.pass(blast);
    // The board is read at the time of each call: after this the next trigger must pass on null,
    // not the board set earlier.
    manager.setMapData(nullptr);
    manager.trigger(blast);

    // Stops the test here if a call is missing, because the lines below index into the list.
    ASSERT_THAT(stand.calls, SizeIs(4));
    EXPECT_EQ(stand.calls[0].op, "trigger");
    EXPECT_EQ(stand.calls[0].mapdata, &board);
    EXPECT_EQ(stand.calls[0].target, blast.get());
    EXPECT_EQ(stand.calls[0].effect, shot.get());
    EXPECT_EQ(stand.calls[1].op, "eliminate");
    EXPECT_EQ(stand.calls[1].effect, shot.get());
    EXPECT_EQ(stand.calls[2].op, "pass");
    EXPECT_EQ(stand.calls[3].mapdata, nullptr);
    EXPECT_EQ(stand.calls[3].effect, nullptr);
}

TEST_F(TriggerManagerTest, PassAnswersPassDropOnlyWhereTheClassLetTheBubbleFall) {
    ProbeTrigger bat{services};
    bat.passAnswer = TriggerType::PASS_DROP;
    manager.TypeTable[8] = &bat;
    EXPECT_EQ(manager.pass(probe(118, 2, 1)), TriggerType::PASS_DROP);
    // These go to the real classes of their types, none of which lets the bubble fall on a pass.
    for (const int id : {101, 106, 112, 137, 139, 163}) {
        EXPECT_EQ(manager.pass(probe(id, 3, 1)), TriggerType::NONE) << "id " << id;
    }
}

TEST_F(TriggerManagerTest, ATypeWithoutClassAnswersNoneWithAWarning) {
    LogCapture log;
    auto placeholder = probe(164, 1, 1);
    EXPECT_EQ(manager.trigger(placeholder), TriggerType::NONE);
    EXPECT_EQ(manager.drop(placeholder), TriggerType::NONE);
    // The missing class is found before any drop rule applies, so the bubble does not fall either;
    // each of the two calls logs its own warning.
    EXPECT_THAT(placeholder->drops, IsEmpty());
    ASSERT_THAT(log.lines, SizeIs(2));
    EXPECT_THAT(log.lines[0], HasSubstr("type 40"));
}

TEST_F(TriggerManagerTest, BroadcastsReachEveryEntryInTypeOrderOncePerEntry) {
    std::vector<std::string> order;
    ProbeTrigger first{services, &order, "1"};
    ProbeTrigger shared{services, &order, "12/13"};
    ProbeTrigger last{services, &order, "39"};
    // Entered out of order on purpose: the broadcast has to follow the type number, not the order
    // of insertion.
    manager.TypeTable[39] = &last;
    manager.TypeTable[1] = &first;
    manager.TypeTable[12] = &shared;
    manager.TypeTable[13] = &shared;

    manager.clear();
    // The probe entered under two types is called twice, once per entry. A trigger's clear, update
    // and exitSceneClear therefore have to bear being repeated within one broadcast.
    EXPECT_THAT(order, ElementsAre("1:clear", "12/13:clear", "12/13:clear", "39:clear"));
    manager.update(0.25f);
    manager.exitSceneClear();
    EXPECT_EQ(shared.broadcasts["update"], 2);
    EXPECT_EQ(shared.broadcasts["exitSceneClear"], 2);
    // An exact comparison works here because 0.25 has an exact float value and is passed on
    // unchanged.
    EXPECT_EQ(first.lastDt, 0.25f);
}

// ---- The base rules ----

struct DropCodeCase {
    const char* name;
    int code;
    TriggerType result;
    // Whether the bubble is expected to be sent falling, which the probe bubble records in its
    // drops list.
    bool falls;
    // The trigger runs: with no effect bubble (1) or with the bubble itself (2).
    int triggered;
};

// Found by GoogleTest through the namespace of the type; failure messages then show the case name
// instead of raw bytes.
void PrintTo(const DropCodeCase& c, std::ostream* os) {
    *os << c.name;
}

class DropCodeTest : public TriggerManagerTest, public ::testing::WithParamInterface<DropCodeCase> {};

TEST_P(DropCodeTest, TheDropCodeDecidesBetweenFallingAndTriggering) {
    const DropCodeCase& c = GetParam();
    LogCapture log;
    // The class's own trigger answers ELIMINATE, so a code-1 drop hands that answer back.
    ProbeTrigger kind{services};
    manager.TypeTable[1] = &kind;
    auto bubble = probe(101, 4, 5);
    // The cell is emptied first, as for a bubble already taken off the board. The bubble keeps its
    // row and column, which the warning below still names.
    board.setDataAt(4, 5, nullptr);
    bubble->_drop = c.code;

    // Code 2 shows that the answer is not always handed through: the probe returns ELIMINATE, yet
    // the drop reports CHANGE_POSITION.
    EXPECT_EQ(manager.drop(bubble, platform::Vec2{3, 700}), c.result);
    if (c.falls) {
        ASSERT_THAT(bubble->drops, SizeIs(1));
        // Each recorded fall holds an optional impulse, so its presence is checked before it is
        // read.
        ASSERT_TRUE(bubble->drops[0]);
        EXPECT_EQ(bubble->drops[0]->y, 700);
    } else {
        EXPECT_THAT(bubble->drops, IsEmpty());
    }
    if (c.triggered == 0) {
        EXPECT_THAT(kind.calls, IsEmpty());
    } else {
        ASSERT_THAT(kind.calls, SizeIs(1));
        // With code 1 the trigger sees no effect bubble; with code 2 the bubble is both target and
        // effect, which lets a trigger tell the two apart.
        EXPECT_EQ(kind.calls[0].effect, c.triggered == 2 ? bubble.get() : nullptr);
        EXPECT_EQ(kind.calls[0].mapdata, &board);
    }
    // A code above 2 neither falls nor triggers. It leaves a single log line with the code and the
    // cell, enough to find the bad entry in the data.
    if (c.code > 2) {
        ASSERT_THAT(log.lines, SizeIs(1));
        EXPECT_THAT(log.lines[0], HasSubstr(std::to_string(c.code)));
        EXPECT_THAT(log.lines[0], HasSubstr("row 4"));
        EXPECT_THAT(log.lines[0], HasSubstr("col 5"));
    } else {
        EXPECT_THAT(log.lines, IsEmpty());
    }
}

// For example, code 1 expects ELIMINATE from the probe, no fall and one trigger call, while code 0
// expects NONE, one fall and no call.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropCodeTest,
    ::testing::Values(DropCodeCase{"ZeroFalls", 0, TriggerType::NONE, true, 0},
                      DropCodeCase{"OneGoesOffInstead", 1, TriggerType::ELIMINATE, false, 1},
                      DropCodeCase{"TwoTriggersItselfAndMoves", 2, TriggerType::CHANGE_POSITION, false, 2},
                      DropCodeCase{"AnyOtherIsADataFault", 7, TriggerType::NONE, false, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TriggerManagerTest, AFallingBubbleWithoutImpulseFallsWithNone) {
    auto bubble = probe(101, 2, 2);
    manager.drop(bubble);
    ASSERT_THAT(bubble->drops, SizeIs(1));
    // Leaving the impulse out is recorded as an empty optional, not as a zero vector, and the
    // bubble still falls once.
    EXPECT_FALSE(bubble->drops[0]);
}

TEST_F(TriggerManagerTest, AnEliminatedVineBubbleLeavesAnEmptyVineCellBoundIntoItsVine) {
    auto vine = probe(101, 3, 4);
    vine->_isvine = true;
    // The bubble still sits in its cell during the call; the vine cell created by the base rule
    // takes its place on the board.
    EXPECT_EQ(manager.eliminate(vine), TriggerType::NONE);

    ASSERT_THAT(created, SizeIs(1));
    EXPECT_EQ(created[0].row, 3);
    EXPECT_EQ(created[0].col, 4);
    EXPECT_EQ(created[0].id, BubbleId::VineFillBubble);
    const auto cell = board.getDataAt(3, 4);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->_type, 39);
    // The new cell, not the eliminated bubble, is what gets bound into the vine.
    EXPECT_THAT(vined, ElementsAre(cell.get()));
}

TEST_F(TriggerManagerTest, ABubbleOutsideAVineLeavesItsCellAlone) {
    auto plain = probe(101, 3, 4);
    manager.eliminate(plain);
    EXPECT_THAT(created, IsEmpty());
    // Elimination does not empty the cell of a plain bubble, so whoever calls it has to take the
    // bubble off the board.
    EXPECT_EQ(board.getDataAt(3, 4), plain);
}

TEST_F(TriggerManagerTest, AFallingVineBubbleLeavesItsVineCellAndFalls) {
    auto vine = probe(101, 3, 4);
    // Emptied beforehand, so the type 39 bubble found there afterwards can only come from the
    // drop.
    board.setDataAt(3, 4, nullptr);
    vine->_isvine = true;
    manager.drop(vine);
    ASSERT_THAT(created, SizeIs(1));
    EXPECT_EQ(board.getDataAt(3, 4)->_type, 39);
    // Leaving a vine cell behind does not replace the fall: both happen in the same drop.
    EXPECT_THAT(vine->drops, SizeIs(1));
}

// Needs no board or manager, so it runs without the fixture. The texts are compared literally, so
// a renamed text fails here.
TEST(TriggerType, EveryKindHasItsText) {
    EXPECT_EQ(triggerTypeText(TriggerType::NONE), "none");
    EXPECT_EQ(triggerTypeText(TriggerType::INVALID_SHOOT), "invalid_shoot");
    EXPECT_EQ(triggerTypeText(TriggerType::CHANGE_STATE), "change_state");
    EXPECT_EQ(triggerTypeText(TriggerType::CHANGE_POSITION), "change_position");
    EXPECT_EQ(triggerTypeText(TriggerType::ELIMINATE), "eliminate");
    EXPECT_EQ(triggerTypeText(TriggerType::NORMAL_ELIMINATE), "normal_eliminate");
    EXPECT_EQ(triggerTypeText(TriggerType::PASS_DROP), "pass_drop");
    EXPECT_TRUE(isEliminateResult(TriggerType::NORMAL_ELIMINATE));
    EXPECT_FALSE(isEliminateResult(TriggerType::CHANGE_STATE));
}

}  // namespace

/*
 * These tests pin down the contracts of the platform base layer: counted references, kept names,
 * dynamic values, seeded random numbers and clocks. Larger groups of cases sit in tables that a
 * loop walks, while the rest run as short scripts whose later checks depend on earlier steps.
 * Nearly all state is local to a test. The exception is the process-wide clocks, which are swapped
 * for manual ones and must be put back before the test ends.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/KeptName.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"

using namespace platform;

namespace {

// Reports its destruction through a counter owned by the test, so that int must outlive each Probe
// pointing at it.
struct Probe : Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

}  // namespace

TEST(RefTest, HandlesShareOwnershipAndWeakRefSeesDeath) {
    int deaths = 0;
    WeakRef<Probe> weak;
    {
        RefPtr<Probe> a = makeRef<Probe>(&deaths);
        RefPtr<Probe> b = a;
        weak = a;
        // Only a and b count here; the weak handle adds nothing.
        EXPECT_EQ(a->referenceCount(), 2u);
        a.reset();
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(weak.get(), b.get());
        // One count belongs to b and one to the handle returned by lock(), which lives until the
        // end of the statement.
        EXPECT_EQ(weak.lock()->referenceCount(), 2u);  // the temporary lock counts while it lives
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(weak.lock(), nullptr);
}

// The liveness flags come from a pool of reused memory: a handle that outlives its object must stay
// expired while later objects take flags of their own.
TEST(RefTest, WeakRefStaysExpiredWhileLaterObjectsTakeHandles) {
    int deaths = 0;
    std::vector<WeakRef<Probe>> dead;
    for (int i = 0; i < 8; ++i) {
        // p is the sole owner, so each Probe dies at the end of its pass and leaves an expired
        // handle in dead.
        RefPtr<Probe> p = makeRef<Probe>(&deaths);
        dead.emplace_back(p);
    }
    std::vector<RefPtr<Probe>> alive;
    std::vector<WeakRef<Probe>> live;
    for (int i = 0; i < 8; ++i) {
        // The vector keeps these eight alive through the checks below, so deaths stays at the 8
        // from the first loop.
        alive.push_back(makeRef<Probe>(&deaths));
        live.emplace_back(alive.back());
    }
    EXPECT_EQ(deaths, 8);
    for (const auto& w : dead) {
        EXPECT_TRUE(w.expired());
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(live[i].get(), alive[i].get());
    }
}

// Kept names are shared and never move, however many are added after them.
TEST(KeptNameTest, EqualNamesShareOneCopyThatStaysPut) {
    const std::string* first = keptName("kept-name-test/first.png");
    const std::string* empty = keptName("");
    EXPECT_EQ(*first, "kept-name-test/first.png");
    EXPECT_EQ(*empty, "");
    std::set<const std::string*> copies;
    for (int i = 0; i < 2000; ++i) {
        // The set holds addresses, not text, so 2000 entries mean that no two different names
        // share a copy.
        copies.insert(keptName("kept-name-test/" + std::to_string(i)));
    }
    EXPECT_EQ(copies.size(), 2000u);
    // The text is assembled at run time in another buffer, so matching the first pointer takes a
    // lookup by content.
    EXPECT_EQ(keptName(std::string("kept-name-test/") + "first.png"), first);
    EXPECT_EQ(*first, "kept-name-test/first.png");
    EXPECT_EQ(keptName(std::string_view()), empty);
}

TEST(ValueTest, IntegerAndNumberOfEqualValueAreEqual) {
    struct Case {
        Value a, b;
        bool equal;
    };
    // Integers and numbers compare by value, also inside lists and records, but booleans and text
    // never equal a number. Field order in a record does not matter.
    const Case cases[] = {
        {Value(3), Value(3.0), true},
        {Value(3), Value(3.5), false},
        {Value(true), Value(1), false},
        {Value("3"), Value(3), false},
        {Value(), Value(), true},
        {Value(), Value(false), false},
        {Value::list({1, 2.0, "x"}), Value::list({1.0, 2, "x"}), true},
        {Value::list({1, 2}), Value::list({1, 2, 3}), false},
        {Value::record({{"a", 1}, {"b", Value::list({2})}}),
         Value::record({{"b", Value::list({2.0})}, {"a", 1.0}}), true},
        {Value::record({{"a", 1}}), Value::record({{"a", 2}}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.dump() << " vs " << c.b.dump();
        // Operands of different kinds can take different paths through the comparison, so both
        // orders are checked.
        EXPECT_EQ(c.b == c.a, c.equal) << c.b.dump() << " vs " << c.a.dump();
    }
}

TEST(ValueTest, ListsAndRecordsAreSharedUntilCloned) {
    Value event = Value::record({{"name", "netStatus"}});
    Value alias = event;
    alias.set("stop", true);
    EXPECT_TRUE(event.get("stop").asBool());
    EXPECT_TRUE(alias.sameObject(event));

    Value copy = event.clone();
    copy.set("name", "other");
    EXPECT_EQ(event["name"].asText(), "netStatus");
    EXPECT_FALSE(copy.sameObject(event));

    // Setting a field to nil removes it, as in a script table.
    event.set("stop", Value());
    EXPECT_FALSE(event.has("stop"));
    // Only name is left: a nil kept as a field would make the size 2.
    EXPECT_EQ(event.size(), 1u);
}

TEST(ValueTest, ReadersFallBackOnOtherTypes) {
    Value r = Value::record({{"n", 7}, {"x", 2.75}, {"s", "hi"}});
    EXPECT_EQ(r["n"].asInt(), 7);
    EXPECT_DOUBLE_EQ(r["n"].asNumber(), 7.0);
    EXPECT_EQ(r["x"].asInt(), 2);
    EXPECT_EQ(r["s"].asInt(-1), -1);
    EXPECT_EQ(r["missing"].asText("none"), "none");
    EXPECT_TRUE(r["missing"].isNil());
    // Reading a field of nil gives nil again, so a chain of lookups needs no check at each step.
    EXPECT_TRUE(r["missing"]["deeper"].isNil());
    EXPECT_TRUE(Value::list({1}).at(5).isNil());
    EXPECT_TRUE(Value(0).truthy());  // only nil and false are false
    EXPECT_FALSE(Value(false).truthy());
}

TEST(ValueTest, JsonRoundTripKeepsIntegersApartFromNumbers) {
    const std::string text =
        R"({"id":1001,"rate":0.5,"name":"星星","flags":[true,false],"nested":{"big":9007199254740993}})";
    auto v = Value::parseJson(text);
    ASSERT_TRUE(v);
    EXPECT_TRUE((*v)["id"].isInteger());
    EXPECT_FALSE((*v)["rate"].isInteger());
    // This is 2^53 + 1, which a double cannot hold: a parser going through double would give
    // 9007199254740992.
    EXPECT_EQ((*v)["nested"]["big"].asInt(), 9007199254740993);
    EXPECT_EQ((*v)["name"].asText(), "星星");
    auto back = Value::parseJson(v->dump());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *v);

    std::string error;
    EXPECT_FALSE(Value::parseJson("{\"a\": ", &error));
    EXPECT_FALSE(error.empty());
}

TEST(RandomTest, SameSeedSameSequenceAndBoundsHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        auto x = a.nextInt(1, 6);
        EXPECT_EQ(x, b.nextInt(1, 6));
        // A single differing draw in the hundred is enough, since two seeds may well agree on some
        // of them.
        differs |= x != c.nextInt(1, 6);
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 6);
    }
    EXPECT_TRUE(differs);

    std::set<std::int64_t> seen;
    for (int i = 0; i < 1000; ++i) {
        // With one argument the range starts at 1 and includes the bound, so 1000 draws should
        // show exactly 1 to 5.
        seen.insert(a.nextInt(5));
        double d = a.nextDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
    EXPECT_EQ(seen, (std::set<std::int64_t>{1, 2, 3, 4, 5}));
    // When the upper bound lies below the lower one, the lower comes back.
    EXPECT_EQ(a.nextInt(9, 3), 9);
}

TEST(ClockTest, CalendarReadingOfEpochSeconds) {
    struct Case {
        std::int64_t epoch, offset;
        WallTime expect;
    };
    // Weekdays count from Sunday as 1, so Thursday is 5. The offset is in seconds and shifts the
    // calendar fields, while the last value stays the plain epoch: 23:59:59 plus 8 hours reads
    // 07:59:59 on the next day. Epoch -1 needs division that rounds down, as rounding toward zero
    // would put it on 1 January 1970.
    const Case cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 5, 0}},                               // a Thursday
        {951782400, 0, {2000, 2, 29, 0, 0, 0, 3, 951782400}},              // leap day, a Tuesday
        {1798243199, 0, {2026, 12, 25, 23, 59, 59, 6, 1798243199}},        // a Friday
        {1798243199, 8 * 3600, {2026, 12, 26, 7, 59, 59, 7, 1798243199}},  // UTC+8 crosses midnight
        {1798761599, 8 * 3600, {2027, 1, 1, 7, 59, 59, 6, 1798761599}},    // and the year
        {-1, 0, {1969, 12, 31, 23, 59, 59, 4, -1}},
    };
    for (const auto& c : cases) {
        WallTime t = wallTimeFromEpoch(c.epoch, c.offset);
        EXPECT_EQ(t.year, c.expect.year) << c.epoch;
        EXPECT_EQ(t.month, c.expect.month) << c.epoch;
        EXPECT_EQ(t.day, c.expect.day) << c.epoch;
        EXPECT_EQ(t.hour, c.expect.hour) << c.epoch;
        EXPECT_EQ(t.minute, c.expect.minute) << c.epoch;
        EXPECT_EQ(t.second, c.expect.second) << c.epoch;
        EXPECT_EQ(t.weekday, c.expect.weekday) << c.epoch;
    }
}

TEST(ClockTest, TestsReplaceTheProcessClocks) {
    auto manual = std::make_shared<ManualWallClock>(86400 * 3);
    // The setter hands back the clock it replaces, which is kept for restoring. The checks up to
    // that point use EXPECT, which carries on after a failure; an ASSERT would return early and
    // leave the manual clock in place for later tests.
    auto previous = Clocks::setWall(manual);
    // Three full days after 1 January 1970 is the 4th.
    EXPECT_EQ(Clocks::wall().now().day, 4);
    manual->advance(86400);
    EXPECT_EQ(Clocks::wall().now().day, 5);
    Clocks::setWall(previous);

    auto mono = std::make_shared<ManualMonotonicClock>();
    auto prevMono = Clocks::setMonotonic(mono);
    mono->advance(2.5);
    EXPECT_DOUBLE_EQ(Clocks::monotonic().seconds(), 2.5);
    Clocks::setMonotonic(prevMono);
    EXPECT_GT(Clocks::monotonic().seconds(), 0.0);
}

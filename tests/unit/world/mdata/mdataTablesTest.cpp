/*
 * Checks the column lists of the tables and the typed containers built on them. A container test
 * composes full rows with rowOf, writes them as a table file, constructs the container from the
 * result of write and then queries it. Loading happens in the constructor, so loadErrors is
 * asserted empty before lookups are dereferenced. A lookup answers with an optional row, which is
 * empty when nothing matches.
 */
#include "world/mdata/mdataTables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/unit/framwork/LogCapture.h"
#include "tests/unit/world/mdata/ConfigDirFixture.h"

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class mdataTablesTest : public ConfigDirFixture {
  protected:
    // Sets the four columns that the tests look at and leaves the others to rowOf, because a row
    // that lacks a column makes the whole table fail to load.
    Value bubble(int id, int type, int color, const char* picpath) {
        return rowOf(mdata::columns_Bubble,
                     {{"id", id}, {"type", type}, {"color", color}, {"picpath", picpath}});
    }
    Value product(int id, int type, int order, const char* code) {
        return rowOf(mdata::columns_c_recharge,
                     {{"id", id}, {"type", type}, {"order", order}, {"productCode", code}});
    }
};

}  // namespace

TEST(mdataColumnsTest, EveryTableHasANumberIdAndNoColumnTwice) {
    std::set<std::string_view> tables;
    for (const mdata::TableSpec& table : mdata::tableSpecs) {
        // insert reports false in second when the name is already in the set, which is how a
        // repeated table or column shows up.
        EXPECT_TRUE(tables.insert(table.name).second) << table.name;
        std::set<std::string_view> columns;
        bool numberId = false;
        for (const ColumnSpec& column : table.columns) {
            EXPECT_TRUE(columns.insert(column.name).second) << table.name << "." << column.name;
            // Both conditions must hold for the same column: an "id" of another kind does not
            // count.
            numberId = numberId || (column.name == "id" && column.kind == ColumnKind::Number);
        }
        EXPECT_TRUE(numberId) << table.name;
    }
    EXPECT_EQ(tables.size(), 25u);
}

TEST_F(mdataTablesTest, BubbleRowsAreFoundByIdAndByKindAndColour) {
    mdata::BubbleContainer bubbles(write(
        "Bubble", Value::list({bubble(1, 1, 1, "bubble/red"), bubble(2, 1, 2, "bubble/yellow"),
                               bubble(190, 19, 99, "bubble/random"), bubble(145, 30, 0, "prop/rainbow")})));
    ASSERT_THAT(bubbles.loadErrors(), IsEmpty());
    std::optional<mdata::Bubble> rainbow = bubbles.getById(145);
    ASSERT_TRUE(rainbow);
    EXPECT_EQ(rainbow->getPicpath(), "prop/rainbow");
    EXPECT_EQ(rainbow->getType(), 30.0);
    EXPECT_EQ(rainbow->getAnipath(), Value(0)) << "a column the game never reads comes back as stored";
    EXPECT_FALSE(bubbles.getById(3));

    struct Case {
        int type;
        int color;
        std::optional<double> id;
    };
    // The misses differ in kind: 1/3 and 19/1 use a type that has rows, but none of that colour,
    // while type 7 has no row at all. A lookup that matched on one key alone would fail here.
    for (const Case& c : {Case{1, 1, 1}, Case{1, 2, 2}, Case{19, 99, 190}, Case{30, 0, 145},
                          Case{1, 3, std::nullopt}, Case{19, 1, std::nullopt}, Case{7, 1, std::nullopt}}) {
        std::optional<mdata::Bubble> row = bubbles.getByTypeAndColor(c.type, c.color);
        // Turning hit and miss into an optional compares both in one expectation without
        // dereferencing an empty row.
        EXPECT_EQ(row ? std::optional<double>(row->getId()) : std::nullopt, c.id) << c.type << "/" << c.color;
    }
}

// The id, colour and trigger columns read as ints: the whole part of the number, and 0 (no id, colour or
// kind) for a number no int holds, whose conversion would be undefined.
TEST_F(mdataTablesTest, IntegerColumnsReadTheWholePartAndNoneWhenNoIntHoldsTheNumber) {
    // Checked at compile time because the comparisons of values cannot tell the types apart: a
    // getter returning the double 1.0 would also equal 1.
    static_assert(std::is_same_v<decltype(std::declval<mdata::Bubble>().getId()), int>);
    static_assert(std::is_same_v<decltype(std::declval<mdata::Bubble>().getColor()), int>);
    static_assert(std::is_same_v<decltype(std::declval<mdata::c_stage>().getId()), int>);
    struct Case {
        double id;
        double color;
        double trigger;
        int readId;
        int readColor;
        int readTrigger;
    };
    // The fraction is cut towards zero, so 2.9 gives 2 and -3.5 gives -3, not -4. The limits of a
    // 32-bit int are tried from both sides: 2147483648 is one above the largest and reads as 0,
    // while -2147483648 is the smallest and is kept.
    const Case cases[] = {{1, 2.9, 5, 1, 2, 5},
                          {2, 1e20, -3.5, 2, 0, -3},
                          {3e9, -1e20, 2147483648.0, 0, 0, 0},
                          {-2147483648.0, 99, 1e300, std::numeric_limits<int>::min(), 99, 0}};
    Value rows = Value::list();
    for (const Case& c : cases) {
        Value row = bubble(1, 1, 1, "bubble/red");
        // Set one by one as doubles, since the parameters of bubble() are ints and would already
        // have cut the numbers.
        row.set("id", c.id);
        row.set("color", c.color);
        row.set("trigger", c.trigger);
        rows.push(row);
    }
    mdata::BubbleContainer bubbles(write("Bubble", rows));
    ASSERT_THAT(bubbles.loadErrors(), IsEmpty());
    // Walks the rows in file order, which pairs each one with its case. A lookup by id would not
    // do, as the id 3e9 reads as 0.
    auto next = bubbles.iterator();
    for (const Case& c : cases) {
        std::optional<mdata::Bubble> row = next();
        ASSERT_TRUE(row) << c.id;
        EXPECT_EQ(row->getId(), c.readId) << c.id;
        EXPECT_EQ(row->getColor(), c.readColor) << c.color;
        EXPECT_EQ(row->getTrigger(), c.readTrigger) << c.trigger;
    }
}

TEST_F(mdataTablesTest, RechargeRowsAreFoundByTypeAndOrderAndByProductCode) {
    Value cheap = product(1, 1, 1, "hexpop.recharge.1");
    cheap.set("usd", 0.99);
    mdata::c_rechargeContainer products(
        write("c_recharge",
              Value::list({cheap, product(2, 1, 2, "hexpop.recharge.2"),
                           product(3, 1, 4, "hexpop.recharge.3"), product(10, 0, 1, "hexpop.recharge.10")})));
    ASSERT_THAT(products.loadErrors(), IsEmpty());
    EXPECT_DOUBLE_EQ(products.getById(1)->getUsd(), 0.99);
    // Order 1 exists in both types, so the type has to decide: type 1 would give id 1, type 0
    // gives id 10.
    EXPECT_EQ(products.getByTypeAndOrder(0, 1)->getId(), 10.0);
    EXPECT_FALSE(products.getByTypeAndOrder(2, 1));
    EXPECT_EQ(products.getByProductCode("hexpop.recharge.3")->getId(), 3.0);
    EXPECT_FALSE(products.getByProductCode("hexpop.recharge.4"));
    // A number as the code matches no row, not even the one whose id is 3.
    EXPECT_FALSE(products.getByProductCode(3));

    // The recharge tab walks orders 1, 2, ... of type 1 and stops at the first gap.
    std::vector<double> listed;
    // The row count, 4, bounds the walk. Orders 1 and 2 are found, order 3 is missing and ends it,
    // so the product with order 4 is not listed.
    for (int order = 1; order <= static_cast<int>(products._data->size()); ++order) {
        std::optional<mdata::c_recharge> row = products.getByTypeAndOrder(1, order);
        if (!row) {
            break;
        }
        listed.push_back(row->getId());
    }
    EXPECT_THAT(listed, ElementsAre(1.0, 2.0));
}

TEST_F(mdataTablesTest, StageCellsKeepTheirKinds) {
    mdata::c_stageContainer stages(write(
        "c_stage", Value::list({rowOf(mdata::columns_c_stage,
                                      {{"id", 1}, {"gift", "146"}, {"unlock_money", 30}, {"map", "a.b"}}),
                                rowOf(mdata::columns_c_stage, {{"id", 10001}, {"type", 5}})})));
    ASSERT_THAT(stages.loadErrors(), IsEmpty());
    std::optional<mdata::c_stage> first = stages.getById(1);
    ASSERT_TRUE(first);
    // The gift stays the text "146" although it looks like a number, whereas unlock_money is read
    // as a number.
    EXPECT_EQ(first->getGift(), "146");
    EXPECT_EQ(first->getUnlock_money(), 30.0);
    EXPECT_EQ(first->getMap(), "a.b");
    EXPECT_EQ(stages.getById(10001)->getType(), 5.0);
    EXPECT_FALSE(stages.getById(0)) << "the endless scene's stage 0 has no row";
}

TEST_F(mdataTablesTest, GeneratedTableRejectsAFileThatBreaksItsColumnList) {
    Value noColour = bubble(1, 1, 1, "x");
    noColour.erase("color");
    LogCapture log;
    // Id 2 is a complete row and comes first, yet it is not found afterwards: one row without a
    // column rejects the whole file.
    mdata::BubbleContainer bubbles(write("Bubble", Value::list({bubble(2, 1, 2, "y"), noColour})));
    EXPECT_THAT(bubbles.loadErrors(),
                ElementsAre("data/Bubble.json: row 1 (id 1), column \"color\": missing"));
    EXPECT_FALSE(bubbles.getById(2));
    EXPECT_FALSE(bubbles.getByTypeAndColor(1, 2));
}

/*
 * Writes a complete set of game tables as JSON files and checks how an mdataManager loads them and
 * reports their faults. SetUp builds the set in memory; a test first changes rows in tables_, then
 * calls writeAll, and constructs the manager last, because its constructor does the loading.
 * Loaded tables are reached through the g_mdata_ globals, which are set only while the manager
 * lives. Row numbers in the expected messages count from 0 in the order buildConsistentSet adds
 * rows, so reordering its calls breaks those expectations.
 */
#include "world/mdata/mdataManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/gameConfig.h"
#include "tests/unit/framwork/LogCapture.h"
#include "tests/unit/world/mdata/ConfigDirFixture.h"

using platform::Value;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The smallest set of the 25 tables that holds every row the game names and refers to nothing missing.
class mdataManagerTest : public ConfigDirFixture {
  protected:
    void SetUp() override {
        ConfigDirFixture::SetUp();
        buildConsistentSet();
    }
    // Starts from empty lists, so calling it again undoes a test's changes. Cells that an add
    // leaves out are filled in by rowOf; an unset number column such as guideid then reads 0.
    void buildConsistentSet() {
        columns_.clear();
        tables_.clear();
        for (const mdata::TableSpec& spec : mdata::tableSpecs) {
            columns_[std::string(spec.name)] = spec.columns;
            tables_[std::string(spec.name)] = Value::list();
        }
        // These 20 rows take positions 0 to 19, which makes Bubble id 1, added next, row 20 in the
        // expected message about a colour out of range. Id 2001 has no row here although rewards
        // below use it: the manager accepts it as leaves.
        for (int id : {100, 145, 146, 147, 148,  149,  150,  161,  164,  165,
                       166, 167, 168, 169, 2000, 2002, 2003, 2004, 2005, 2006}) {
            add("Bubble", id, {{"type", 30}});
        }
        add("Bubble", 1, {{"type", 1}, {"color", 1}});
        add("Bubble", 190, {{"type", 19}, {"color", 99}});
        // The nameid 1 and infoid 2 must name rows of c_achievementtext, which gets exactly these
        // two ids on the next line.
        addRange("c_achievement", 1, 24, {{"nameid", 1}, {"infoid", 2}, {"item1", 2001}, {"count1", 5}});
        addRange("c_achievementtext", 1, 2);
        add("c_activitytext", 1);
        addRange("c_beginner", 101, 107, {{"item", 145}, {"quantity", 1}});
        add("c_beginner", beginner_present_ID);
        add("c_colorsequence", 1, {{"colorseq", "12345"}});
        addRange("c_endless", 1, 10, {{"maxstage", 3}});
        addRange("c_endless", 101, 103);
        addRange("c_endless_dailyaward", 1, 3, {{"item1", 2002}, {"quantity1", 1}});
        add("c_endless_rankaward", 1);
        addRange("c_errortext", 101, 113);
        addRange("c_errortext", 115, 139);
        addRange("c_errortext", 201, 219);
        add("c_invite", 1);
        for (IdRange r : {IdRange{101, 105},
                          {202, 202},
                          {401, 408},
                          {502, 502},
                          {601, 607},
                          {701, 705},
                          {905, 905},
                          {2002, 2003},
                          {2005, 2008},
                          {2101, 2101}}) {
            addRange("c_languagetext", r.first, r.last);
        }
        addRange("c_logintext", 206, 207);
        // The first range fills rows 0 to 4, so id 201 is row 5 in the expected message about an
        // unknown offer item.
        for (IdRange r : {IdRange{101, 105},
                          {201, 213},
                          {301, 301},
                          {303, 303},
                          {401, 403},
                          {501, 505},
                          {601, 612},
                          {701, 701}}) {
            addRange("c_purchase", r.first, r.last, {{"textid", 1}, {"item1", 2000}, {"count1", 1}});
        }
        for (int id : {1, 101, 103, 107, 109}) {
            add("c_purchasetext", id);
        }
        addRange("c_randomname", 10001, 10499);
        addRange("c_randomname", 20001, 20499);
        // Ids 1 to 3 have type 1 and the orders 1, 2, 3, the gapless run the manager asks of that
        // type. Ids 4 to 14 have type 0 and keep their id as order; starting at 4 is not reported
        // for them.
        for (int id = 1; id <= 14; ++id) {
            add("c_recharge", id,
                {{"productCode", "hexpop.recharge." + std::to_string(id)},
                 {"type", id <= 3 ? 1 : 0},
                 {"order", id},
                 {"item", 2001},
                 {"quantity", 100}});
        }
        add("c_recharge_ios", 1);
        add("c_squirrel", 1, {{"item", 146}, {"quantity", 2}});
        for (int id = 1; id <= max_level; ++id) {
            // Integer division puts 15 stages in a chapter: id 15 gives 14 / 15 + 1 = 1 and id 16
            // gives 15 / 15 + 1 = 2. The manager checks the chapter against the id.
            add("c_stage", id, {{"chapter", (id - 1) / 15 + 1}, {"type", 1}, {"map", "Stage.Data.s"}});
        }
        add("c_stage", 10001, {{"type", 5}, {"map", "Stage.Data.endless"}});
        addRange("c_startask", 1, 3, {{"info", 1}, {"item", 2001}, {"count", 10}});
        for (int id : {1, 201}) {
            add("c_startasktext", id);
        }
        addRange("c_tipstext", 101, 111);
        addRange("c_tutorialtext", 1001, 1004);
        addRange("c_uitext", 101, 145);
    }

    // Both ends are included. buildConsistentSet can use this type above its declaration because
    // member bodies see the whole class; Cells, however, must stand before add, whose parameter
    // list names it.
    struct IdRange {
        int first;
        int last;
    };
    using Cells = std::initializer_list<std::pair<const std::string, Value>>;

    // The id is set after the cells and so wins over an "id" among them. at() throws for a name
    // that tableSpecs lacks, so a misspelt table cannot slip in as a new one.
    void add(const std::string& table, int id, Cells cells = {}) {
        Value row = rowOf(columns_.at(table), cells);
        row.set("id", id);
        tables_.at(table).push(row);
    }
    void addRange(const std::string& table, int first, int last, Cells cells = {}) {
        for (int id = first; id <= last; ++id) {
            add(table, id, cells);
        }
    }
    // The row of `table` whose id is `id` (shared, so changing it changes the table).
    Value row(const std::string& table, int id) {
        for (const Value& r : tables_.at(table).items()) {
            if (r.get("id") == id) {
                return r;
            }
        }
        // Marks the test as failed but lets it go on, so the caller then works on a default Value
        // that belongs to no table.
        ADD_FAILURE() << "no fixture row " << table << " " << id;
        return {};
    }
    // Erases in place through the reference, so the rows behind a dropped one move up and their
    // reported row numbers fall by one.
    void drop(const std::string& table, int id) {
        auto& items = tables_.at(table).items();
        std::erase_if(items, [id](const Value& r) { return r.get("id") == id; });
    }
    // Writes just the tables still in tables_ and deletes no file, so a table erased from the map
    // is missing on disk only if no earlier call wrote it.
    void writeAll() {
        for (const auto& [name, rows] : tables_) {
            write(name, rows);
        }
    }

    std::map<std::string, std::span<const ColumnSpec>> columns_;
    std::map<std::string, Value> tables_;
};

}  // namespace

TEST_F(mdataManagerTest, LoadsEveryTableIntoItsGlobalAndFindsNoProblemInAConsistentSet) {
    writeAll();
    {
        // The inner scope destroys the manager before the last two checks, which read the globals
        // after its end.
        mdataManager manager;
        EXPECT_THAT(manager.loadErrors(), IsEmpty());
        EXPECT_THAT(manager.checkReferences(), IsEmpty());
        ASSERT_EQ(manager.tables().size(), 25u);
        EXPECT_EQ(manager.tables().front().name, "Bubble");
        EXPECT_EQ(manager.tables().back().name, "c_uitext");
        // An assertion rather than an expectation, because the lines below dereference the table
        // globals.
        ASSERT_NE(g_mdata_Bubble, nullptr);
        EXPECT_EQ(g_mdata_Bubble->getByTypeAndColor(19, 99)->getId(), 190.0);
        EXPECT_EQ(g_mdata_c_recharge->getByProductCode("hexpop.recharge.2")->getId(), 2.0);
        EXPECT_EQ(g_mdata_c_achievement->_data->size(), 24u);
        EXPECT_EQ(g_mdata_c_uitext->getById(128)->getText(), "");
        EXPECT_FALSE(g_mdata_c_colorsequence->getById(0));
    }
    EXPECT_EQ(g_mdata_Bubble, nullptr) << "the globals do not outlive their manager";
    EXPECT_EQ(g_mdata_c_uitext, nullptr);
}

// Some faults need counting out. Dropping c_startask id 2 leaves ids 1 and 3, two rows, so levels
// 1 to 2 are expected and 2 is missing. Renumbering achievement 24 to 25 keeps 24 rows, yet id 24
// is still reported. Setting ifguide alone is a fault because guideid is still 0.
TEST_F(mdataManagerTest, CheckReferencesNamesWhatTheTablesLackOrNameWrongly) {
    struct Case {
        const char* what;
        // Runs after the set is rebuilt, so row and drop find the fresh tables and no case sees
        // the fault of another.
        std::function<void()> change;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"unknown offer item", [this] { row("c_purchase", 201).set("item1", 9999); },
         "data/c_purchase.json row 5 (id 201): item1 9999 is neither leaves (2001) nor a Bubble id"},
        {"no item but a count", [this] { row("c_squirrel", 1).set("item", 0); },
         "data/c_squirrel.json row 0 (id 1): item is 0 (no item) but quantity is 2"},
        {"unread reward column", [this] { row("c_endless_rankaward", 1).set("item7", 31); },
         "item7 31 is neither leaves (2001) nor a Bubble id"},
        {"missing text", [this] { row("c_achievement", 3).set("nameid", 77); },
         "data/c_achievement.json row 2 (id 3): nameid 77 names no row of c_achievementtext"},
        {"missing named texts",
         [this] {
             // Adjacent missing ids are reported as a range: 120 and 121 become "120-121", while
             // 130 stands alone.
             drop("c_uitext", 120);
             drop("c_uitext", 121);
             drop("c_uitext", 130);
         },
         "data/c_uitext.json: no row for id 120-121, 130 (fixed widget texts)"},
        {"gap in achievements", [this] { row("c_achievement", 24).set("id", 25); },
         "data/c_achievement.json: no row for id 24"},
        {"gap in star rewards", [this] { drop("c_startask", 2); },
         "data/c_startask.json: no row for id 2 (reward levels run from 1 to the row count)"},
        {"random colour kind", [this] { drop("Bubble", 190); },
         "data/Bubble.json: no row for kind 19 with colour 99"},
        {"colour out of range", [this] { row("Bubble", 1).set("color", 6); },
         "data/Bubble.json row 20 (id 1): color 6 is not 0 to 5 or 99"},
        {"missing prop", [this] { drop("Bubble", 147); }, "data/Bubble.json: no row for id 147 (props)"},
        {"product code", [this] { row("c_recharge", 3).set("productCode", "other"); },
         "data/c_recharge.json row 2 (id 3): productCode \"other\" differs from the game's "
         "\"hexpop.recharge.3\""},
        {"recharge list gap", [this] { row("c_recharge", 3).set("order", 4); },
         "data/c_recharge.json: the orders of type 1 do not run from 1 without gaps or repeats: 1, 2, 4"},
        {"stage chapter", [this] { row("c_stage", 16).set("chapter", 1); },
         "data/c_stage.json row 15 (id 16): chapter 1 does not hold stage id 16"},
        {"stage gift", [this] { row("c_stage", 2).set("gift", "999"); },
         "data/c_stage.json row 1 (id 2): gift \"999\" is not a prop id of Bubble"},
        {"teaching text", [this] { row("c_stage", 2).set("ifguide", 1); },
         "data/c_stage.json row 1 (id 2): guideid 0 names no row of c_tutorialtext"},
        {"endless stage type", [this] { row("c_stage", 10001).set("type", 1); },
         "the endless row has type 1, not 5"},
        {"colour sequence", [this] { row("c_colorsequence", 1).set("colorseq", "1206"); },
         "data/c_colorsequence.json row 0 (id 1): colorseq \"1206\" is not digits 1 to 5"},
        {"newcomer final gift", [this] { drop("c_beginner", beginner_present_ID); },
         "data/c_beginner.json: no row for id 108"},
        {"missing file", [this] { tables_.erase("c_invite"); }, "data/c_invite.json: the table has no rows"},
    };
    for (const Case& c : cases) {
        clearData();
        buildConsistentSet();
        c.change();
        writeAll();
        // Declared before the manager so that it is already listening when the constructor loads
        // the tables.
        LogCapture log;
        mdataManager manager;
        const std::vector<std::string> problems = manager.checkReferences();
        EXPECT_THAT(problems, Contains(HasSubstr(c.problem))) << c.what;
        // Contains accepts further lines, so this limit is what notices a single fault spreading
        // into many reports.
        EXPECT_LE(problems.size(), 2u) << c.what << ": one fault, one or two lines";
    }
}

TEST_F(mdataManagerTest, TableThatFailsToLoadIsEmptyAndTheOthersLoad) {
    // Id 5 is row 4 counted from 0. One cell of the wrong kind empties the whole table, so id 1,
    // whose row is unchanged, is not found either, while c_squirrel loads as usual.
    row("c_stage", 5).set("map", 12);
    writeAll();
    LogCapture log;
    mdataManager manager;
    EXPECT_THAT(
        manager.loadErrors(),
        Contains("data/c_stage.json: row 4 (id 5), column \"map\": expected a text, found a number 12"));
    EXPECT_EQ(g_mdata_c_stage->_data->size(), 0u);
    EXPECT_FALSE(g_mdata_c_stage->getById(1));
    EXPECT_TRUE(g_mdata_c_squirrel->getById(1));
    // The reference check still runs after a failed load and reports the emptied table with the
    // same words as a missing file.
    EXPECT_THAT(manager.checkReferences(), Contains("data/c_stage.json: the table has no rows"));
    EXPECT_THAT(log.lines, Contains("data/c_stage.json: not loaded, the table is empty"));
}

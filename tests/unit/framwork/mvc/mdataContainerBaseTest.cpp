/*
 * Writes small JSON tables into a temporary resource root, loads them through the platform's file
 * search and checks what the container finds, refuses and logs. The fixture redirects the global
 * file settings and puts them back afterwards, so a test must write its file before it builds a
 * table, because loading happens in the constructor. Tables built with a path alone stop the
 * program on bad index data, while tables built with a column list collect load errors and stay
 * empty. The last test needs no files and checks the key type that separates numbers from texts.
 */
#include "framwork/mvc/mdataContainerBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framwork/mvc/mdataBase.h"
#include "platform/base/Value.h"
#include "platform/files/FileUtils.h"
#include "support/DeepJson.h"
#include "tests/support/TempDir.h"
#include "tests/unit/framwork/LogCapture.h"

using platform::Value;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Table files written into a temporary resource root that the platform's file search looks in.
class mdataContainerBaseTest : public ::testing::Test {
  protected:
    // FileUtils is one shared instance, so its root and search paths are saved before they are
    // changed. The single empty search path makes a name such as data/t.json resolve directly
    // under the temporary root.
    void SetUp() override {
        auto& files = platform::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        root_ = folder_.path();
        std::filesystem::create_directories(root_ / "data");
        files.setResourceRoot(root_.string());
        files.setSearchPaths({""});
    }
    // Runs before the fixture's members are destroyed, so the global paths stop pointing at the
    // temporary folder while folder_ still exists.
    void TearDown() override {
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
    }
    // Writes data/<name>.json and returns its search-path name.
    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the cache is purged and before a table can read the file.
        std::ofstream(root_ / "data" / (name + ".json")) << text;
        platform::FileUtils::instance().purgeCache();
        return "data/" + name + ".json";
    }
    // Turns lookup results into plain row numbers so that one matcher can compare them. An empty
    // result becomes 99, which no table compared this way reaches; a present row must carry an
    // index, because it is dereferenced without a check.
    static std::vector<std::size_t> rowsOf(const std::vector<std::optional<mdataBase>>& found) {
        std::vector<std::size_t> rows;
        for (const auto& row : found) {
            rows.push_back(row ? *row->index() : 99);
        }
        return rows;
    }

    testsupport::TempDir folder_{"hexpop-mdatabase"};
    std::filesystem::path root_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

// Column list for the checked loads below. Any accepts a number or a text but not a boolean, and
// such a column must still be present in each row.
constexpr ColumnSpec kColumns[] = {{"id", ColumnKind::Number},
                                   {"name", ColumnKind::Text},
                                   {"price", ColumnKind::Number},
                                   {"note", ColumnKind::Any}};

}  // namespace

TEST_F(mdataContainerBaseTest, GetByIdFindsRowsNumberedInFileOrder) {
    // The ids are deliberately out of step with the row numbers: id 0 sits in row 3 and id 1001,
    // written as 1001.0, in row 4. A lookup that confused id with position would fail here.
    mdataContainerBase<> table(write("t", R"([{"id": 1}, {"id": 2}, {"id": 3}, {"id": 0}, {"id": 1001.0}])"));
    EXPECT_EQ(table.path(), "data/t.json");
    EXPECT_EQ(table._data->size(), 5u);
    EXPECT_THAT(
        rowsOf({table.getById(1), table.getById(2), table.getById(3), table.getById(0), table.getById(1001)}),
        ElementsAre(0u, 1u, 2u, 3u, 4u));
    EXPECT_FALSE(table.getById(4));
    // A fractional key is not rounded or cut to a neighbouring id: 1.5 finds neither row 0 (id 1)
    // nor row 1 (id 2).
    EXPECT_FALSE(table.getById(1.5));
}

TEST_F(mdataContainerBaseTest, TextAndNumberKeysNeverMeet) {
    mdataContainerBase<> table(write("t", R"([{"id": 7}, {"id": "8"}])"));
    EXPECT_TRUE(table.getById(7));
    EXPECT_FALSE(table.getById("7"));
    EXPECT_TRUE(table.getById("8"));
    EXPECT_FALSE(table.getById(8));
}

TEST_F(mdataContainerBaseTest, EqualKeysKeepTheLaterRow) {
    mdataContainerBase<> table(
        write("t", R"([{"id": 5, "k": "a"}, {"id": 5, "k": "a"}, {"id": 6, "k": "b"}])"));
    // Rows 0 and 1 both hold id 5 and the later one wins, in the id index as well as in one
    // created afterwards. This holds for a table without a column list; with one, a duplicate id
    // is a load error.
    EXPECT_EQ(table.getById(5)->index(), 1u);
    table.createIndex("byK", "k");
    EXPECT_EQ(table.getByIndex("byK", "a")->index(), 1u);
}

TEST_F(mdataContainerBaseTest, TwoColumnIndexNeedsBothKeys) {
    mdataContainerBase<> table(write("t", R"([{"id": 1, "type": 3, "color": 1},
                                              {"id": 2, "type": 3, "color": 2},
                                              {"id": 3, "type": 19, "color": 99}])"));
    table.createIndex("typeAndColor", "type", "color");
    struct Case {
        double type;
        double color;
        std::optional<std::size_t> row;
    };
    // The misses cover different mistakes: 3/99 uses values that exist but never in the same row,
    // 4/1 has an unknown first key, and 99/19 is row 2's pair swapped, so column order matters.
    for (const Case& c : {Case{3, 1, 0}, Case{3, 2, 1}, Case{19, 99, 2}, Case{3, 99, std::nullopt},
                          Case{4, 1, std::nullopt}, Case{99, 19, std::nullopt}}) {
        std::optional<mdataBase> row = table.getByIndex("typeAndColor", c.type, c.color);
        // index() is itself optional, so a miss and an expected miss both become nullopt and
        // compare equal.
        EXPECT_EQ(row ? row->index() : std::nullopt, c.row) << c.type << "/" << c.color;
    }
    // Asking with the wrong number of keys gives an empty result, unlike an unknown index name,
    // which ends the program.
    EXPECT_FALSE(table.getByIndex("typeAndColor", 3)) << "a two-column index asked with one key";
    EXPECT_FALSE(table.getByIndex("id", 1, 1)) << "a one-column index asked with two keys";
}

TEST_F(mdataContainerBaseTest, CreateIndexReplacesAnIndexOfTheSameName) {
    mdataContainerBase<> table(write("t", R"([{"id": 1, "a": 10, "b": 20}])"));
    table.createIndex("x", "a");
    table.createIndex("x", "b");
    // 10 exists only in column a, so finding it would mean that entries of the first index
    // survived the second createIndex.
    EXPECT_FALSE(table.getByIndex("x", 10));
    EXPECT_TRUE(table.getByIndex("x", 20));
}

TEST_F(mdataContainerBaseTest, IteratorYieldsEveryRowThenNothing) {
    mdataContainerBase<> table(write("t", R"([{"id": 1}, {"id": 2}])"));
    auto next = table.iterator();
    // A braced list evaluates its elements from left to right, so these are four calls in
    // sequence: rows 0 and 1, then two empty results that show the iterator stays finished.
    std::vector<std::optional<mdataBase>> seen{next(), next(), next(), next()};
    EXPECT_THAT(rowsOf({seen[0], seen[1]}), ElementsAre(0u, 1u));
    EXPECT_FALSE(seen[2]);
    EXPECT_FALSE(seen[3]);

    mdataContainerBase<> empty(write("e", "[]"));
    // The first pair of parentheses makes the iterator and the second asks it for a row.
    EXPECT_FALSE(empty.iterator()());
}

TEST_F(mdataContainerBaseTest, CellsAreReadTypedAsTheFileHoldsThem) {
    mdataContainerBase<> table(
        write("t", R"([{"id": 1, "price": 0.99, "count": 3, "gift": "146", "flag": true,
                                               "list": [1, 2]}])"));
    std::optional<mdataBase> row = table.getById(1);
    ASSERT_TRUE(row);
    struct Case {
        const char* column;
        Value::Type type;
        Value value;
    };
    // Values keep the type they have in the file: the quoted 146 stays a text, while the whole
    // number 3 equals 3.0. An absent column reads as nil instead of failing.
    for (const Case& c :
         {Case{"price", Value::Type::Number, 0.99}, Case{"count", Value::Type::Number, 3.0},
          Case{"gift", Value::Type::Text, "146"}, Case{"flag", Value::Type::Boolean, true},
          Case{"list", Value::Type::List, Value::list({1, 2})}, Case{"absent", Value::Type::Nil, {}}}) {
        EXPECT_EQ(row->getData(c.column).type(), c.type) << c.column;
        EXPECT_EQ(row->getData(c.column), c.value) << c.column;
        // The same cell read through the table by row number must agree with the row object; id 1
        // is row 0.
        EXPECT_EQ(table.getData(0, c.column), c.value) << c.column;
    }
    EXPECT_TRUE(mdataBase().getData("id").isNil()) << "a row object without a row reads nothing";
    EXPECT_FALSE(table.newObject(table._data, std::nullopt));
}

TEST_F(mdataContainerBaseTest, TableFromExistingRowsHasNoPathAndNoIndex) {
    // Rows handed over directly are not indexed by id, so iteration works but getById ends the
    // program until an index has been created.
    auto rows = std::make_shared<ConfigArray>(std::vector<Value>{Value::record({{"id", 1}})});
    mdataContainerBase<> table(rows);
    EXPECT_EQ(table.path(), "not path");
    EXPECT_EQ(table.iterator()()->getData("id"), 1);
    EXPECT_DEATH(table.getById(1), "no index named id");
}

TEST_F(mdataContainerBaseTest, IndexColumnMissingFromARowStopsTheProgram) {
    const std::string path = write("t", R"([{"id": 1, "type": 3}, {"id": 2, "color": 1}])");
    // Loading without a column list builds the id index at once, so row 1, which has no id,
    // already stops the constructor.
    EXPECT_DEATH(mdataContainerBase<>(write("noid", R"([{"id": 1}, {"name": "x"}])")),
                 "mdataBase:createIndex -> there is no index: id in table");
    mdataContainerBase<> table(path);
    // Both rows have an id, so the table loads, but row 0 lacks color and row 1 lacks type. The
    // death check runs in a child process, which leaves this table usable for the next one.
    EXPECT_DEATH(table.createIndex("typeAndColor", "type", "color"),
                 "mdataBase:createIndex -> there is no index: type color in table");
    EXPECT_DEATH(table.createIndex("x", ""), "mdataBase:createIndex param newIndexName is nil");
}

TEST_F(mdataContainerBaseTest, CheckedTableLoadsWhenEveryRowFitsTheColumnList) {
    // Capturing starts before the table is built, because the constructor does the loading and
    // logging.
    LogCapture log;
    mdataContainerBase<> table(write("t", R"([{"id": 1, "name": "a", "price": 0.5, "note": 3},
                                              {"id": 2, "name": "b", "price": 1, "note": "x"}])"),
                               kColumns);
    EXPECT_THAT(table.loadErrors(), IsEmpty());
    EXPECT_THAT(log.lines, IsEmpty());
    // The note column holds a number in row 0 and a text in row 1, and the Any kind accepts both.
    EXPECT_EQ(table.getById(2)->getData("note"), "x");
}

TEST_F(mdataContainerBaseTest, LoadErrorNamesFileRowAndColumnAndLeavesTheTableEmpty) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // Each text breaks one rule only, so exactly one error is expected per case. Rows count from
    // 0, and the id is added in brackets when the row has one: the second row with id 2 is
    // reported as "row 1 (id 2)", while a row without an id gives just "row 0".
    const std::vector<Case> cases = {
        {"missing", "", "data/missing.json: file not found on the search paths"},
        {"broken", "[{\"id\": 1", "data/broken.json: not valid JSON"},
        {"object", R"({"id": 1})", "data/object.json: expected a JSON array of rows, found an object"},
        {"deep",
         R"([{"id": 1, "name": "a", "price": 1, "note": 1}, )" + testsupport::nestedRecords(100000) + "]",
         "data/deep.json: not valid JSON: nested deeper than 256 levels"},
        {"overflow", R"([{"id": 1, "name": "a", "price": 1e999, "note": 1}])",
         "data/overflow.json: not valid JSON: number overflow"},
        {"scalar", R"([{"id": 1, "name": "a", "price": 1, "note": 1}, 5])",
         "data/scalar.json: row 1: expected an object, found a number 5"},
        {"nocolumn", R"([{"id": 1, "name": "a", "price": 1, "note": 1}, {"id": 2, "name": "b", "note": 1}])",
         "data/nocolumn.json: row 1 (id 2), column \"price\": missing"},
        {"nullcell", R"([{"id": 1, "name": null, "price": 1, "note": 1}])",
         "data/nullcell.json: row 0 (id 1), column \"name\": missing"},
        {"textnumber", R"([{"id": 1, "name": "a", "price": "0.99", "note": 1}])",
         "data/textnumber.json: row 0 (id 1), column \"price\": expected a number, found a text \"0.99\""},
        {"numbertext", R"([{"id": 1, "name": 146, "price": 1, "note": 1}])",
         "data/numbertext.json: row 0 (id 1), column \"name\": expected a text, found a number 146"},
        {"anybool", R"([{"id": 1, "name": "a", "price": 1, "note": false}])",
         "data/anybool.json: row 0 (id 1), column \"note\": expected a number or a text, found a boolean "
         "false"},
        {"noid", R"([{"name": "a", "price": 1, "note": 1}])",
         "data/noid.json: row 0, column \"id\": missing"},
        {"duplicate",
         R"([{"id": 4, "name": "a", "price": 1, "note": 1}, {"id": 5, "name": "b", "price": 1, "note": 1},
             {"id": 4, "name": "c", "price": 1, "note": 1}])",
         "data/duplicate.json: row 2, column \"id\": duplicate id 4 (first in row 0)"},
    };
    for (const Case& c : cases) {
        // An empty text means that no file is written, so the path is put together by hand to give
        // the missing-file case a name to report.
        const std::string path =
            c.text.empty() ? "data/" + std::string(c.name) + ".json" : write(c.name, c.text);
        // A fresh capture per case keeps one case's lines from satisfying the next case's checks.
        LogCapture log;
        mdataContainerBase<> table(path, kColumns);
        EXPECT_THAT(table.loadErrors(), ElementsAre(HasSubstr(c.error))) << c.name;
        EXPECT_THAT(log.lines, Contains(HasSubstr(c.error))) << c.name;
        EXPECT_THAT(log.lines, Contains(path + ": not loaded, the table is empty")) << c.name;
        // One bad row rejects the whole file: even id 1, valid in several of these tables, must
        // not be found.
        EXPECT_EQ(table._data->size(), 0u) << c.name;
        EXPECT_FALSE(table.getById(1)) << c.name;
        EXPECT_FALSE(table.iterator()()) << c.name;
    }
}

TEST_F(mdataContainerBaseTest, ManyLoadErrorsAreAllKeptButOnlyTheFirstLogged) {
    std::string text = "[";
    for (int i = 0; i < 15; ++i) {
        // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary string.
        if (i) {
            text += ',';
        }
        // Rows hold only an id, so name, price and note are missing from each: 15 rows times 3
        // columns gives 45 errors. The ids differ, so no duplicate error is added.
        text += R"({"id": )" + std::to_string(i) + "}";
    }
    LogCapture log;
    mdataContainerBase<> table(write("many", text + "]"), kColumns);
    EXPECT_EQ(table.loadErrors().size(), 45u) << "three missing columns in each of 15 rows";
    EXPECT_THAT(log.lines, Contains("data/many.json: 35 more errors"));
    // 45 errors less the 35 summed up leaves 10 logged one by one; the summary line and the line
    // saying that the table is not loaded make 12.
    EXPECT_EQ(log.lines.size(), 12u);
}

TEST_F(mdataContainerBaseTest, ExtraColumnsAreIgnoredWithOneWarningPerFile) {
    LogCapture log;
    mdataContainerBase<> table(write("extra", R"([{"id": 1, "name": "a", "price": 1, "note": 1, "zeta": 1},
                                                  {"id": 2, "name": "b", "price": 1, "note": 1, "alpha": 2,
                                                   "zeta": 3}])"),
                               kColumns);
    EXPECT_THAT(table.loadErrors(), IsEmpty());
    EXPECT_EQ(table._data->size(), 2u);
    // zeta occurs in both rows and is met before alpha, yet each name appears once and in
    // alphabetical order. The rows themselves are kept.
    EXPECT_THAT(log.lines,
                ElementsAre("data/extra.json: columns not in the table's column list, ignored: alpha, zeta"));
}

TEST(ConfigKeyTest, WholeNumbersAndEqualRealsAreOneKeyAndTextsStayApart) {
    EXPECT_EQ(ConfigKey(1001), ConfigKey(1001.0));
    // Keys that compare equal must also hash equal, or a hashed index would miss 1001.0 when asked
    // for 1001.
    EXPECT_EQ(ConfigKeyHash()(ConfigKey(1001)), ConfigKeyHash()(ConfigKey(1001.0)));
    EXPECT_NE(ConfigKey(7), ConfigKey("7"));
    // Booleans and nil cannot be keys, so fromCell gives an empty result for them.
    EXPECT_FALSE(ConfigKey::fromCell(Value(true)));
    EXPECT_FALSE(ConfigKey::fromCell(Value()));
    // Whole reals print without a fraction and texts print in quotes, so the number 7 and the text
    // "7" stay distinguishable in messages.
    EXPECT_EQ(ConfigKey(1001.0).describe(), "1001");
    EXPECT_EQ(ConfigKey(0.5).describe(), "0.5");
    EXPECT_EQ(ConfigKey("a").describe(), "\"a\"");
}

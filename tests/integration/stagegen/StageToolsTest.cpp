// The stage tools: the layout record and its Base64 cells, the grid rules the layouts rely on, the
// play-out model's rules, and the validator catching each kind of fault in an otherwise valid set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/DeepJson.h"
#include "tools/stagegen/BattlePlayer.h"
#include "tools/stagegen/Catalogue.h"
#include "tools/stagegen/HexGrid.h"
#include "tools/stagegen/StageLayout.h"
#include "tools/stagegen/Tables.h"
#include "tools/stagegen/Validator.h"
#include "tools/stagegen/Workers.h"
#include "world/system/game/logic/MapLoader.h"

namespace {

using namespace stagegen;

// Checks the stage tools from the bottom up: reading a layout record, the table files, layout
// names and hex grid rules, then play-outs through the game's battle, and last the validator on
// the whole shipped set. Small inputs are built here as text or as boards, while the validator
// cases copy the shipped files, break one thing and look for the rule that reports it. The shipped
// files and tables are loaded once and shared, so a case changes a copy and never the shared set.
// Cells are 1-based (row, column) pairs stored row by row.
std::string recordText(const std::string& data, int width = 11, int height = 4) {
    return "{\"name\": \"Stage_001\", \"colorNum\": 2, \"width\": " + std::to_string(width) +
           ", \"data\": \"" + data + "\", \"bulletNum\": 8, \"height\": " + std::to_string(height) + "}";
}

TEST(StageLayoutRecord, ReadsFieldsByNameAndMapsBytesRowMajor) {
    // 44 bytes are 4 rows of 11. Cell (row, col) sits at (row - 1) * width + (col - 1), so (2, 2)
    // is 11 + 1 = 12.
    std::vector<std::uint8_t> cells(44, 0);
    cells[0] = 101;   // (1, 1)
    cells[12] = 102;  // (2, 2)
    cells[43] = 0;    // last byte of row 4, outside the grid
    const auto read = readLayoutText(recordText(MapLoader::encode(cells)));
    ASSERT_TRUE(read.layout) << (read.problems.empty() ? "" : read.problems[0]);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.layout->at(1, 1), 101);
    EXPECT_EQ(read.layout->at(2, 2), 102);
    EXPECT_EQ(read.layout->width, 11);
    EXPECT_EQ(read.layout->bulletNum, 8);
    // Bytes 21 and 43 are the last of rows 2 and 4.
    EXPECT_EQ(&read.layout->cells[21],
              &read.layout->cells[static_cast<std::size_t>((2 - 1) * 11 + (11 - 1))]);
}

TEST(StageLayoutRecord, ShortDataTextIsPaddedButReported) {
    std::vector<std::uint8_t> cells(44, 101);
    // 44 bytes make 14 full groups of three and one of two: 15 * 4 = 60 characters with one
    // padding sign. Dropping that sign leaves the 59 the problem text names.
    std::string data = MapLoader::encode(cells);  // 60 characters, the last one "="
    ASSERT_EQ(data.back(), '=');
    data.pop_back();
    const auto read = readLayoutText(recordText(data));
    ASSERT_TRUE(read.layout);
    // The cells come back whole although a problem is reported: a problem does not by itself mean
    // that there is no layout.
    EXPECT_EQ(read.layout->cells, cells);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_NE(read.problems[0].find("59 characters"), std::string::npos);
}

TEST(StageLayoutRecord, FormatFaultsNameTheField) {
    struct Case {
        std::string text;
        std::string problem;
    };
    // Each text fails at a different stage: not an object, a missing field, bad Base64, good
    // Base64 of the wrong length (43 bytes where 11 * 4 = 44 are due), a number given as a string,
    // a number too large for a double, and nesting far beyond the 256-level limit.
    const std::vector<Case> cases = {
        {"[1, 2]", "the game refuses it: it is not a JSON object"},
        {"{\"height\": 4}", "has no field width"},
        {recordText("ZWY*"), "not Base64"},
        {recordText(MapLoader::encode(std::vector<std::uint8_t>(43, 0))), "decodes to 43 bytes"},
        {"{\"name\": \"Stage_001\", \"colorNum\": 2, \"width\": 11, \"data\": \"\", \"bulletNum\": \"8\", "
         "\"height\": 4}",
         "field bulletNum is not a whole number"},
        {"{\"height\": 1e999}", "is not a JSON object: number overflow"},
        {"{\"height\": 4, \"notes\": " + testsupport::nestedLists(100000) + "}",
         "is not a JSON object: nested deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        const auto read = readLayoutText(c.text);
        // A text can raise several problems, as a record holding just a height lacks the other
        // fields too, so the expected one is looked for in all of them joined.
        std::string all;
        for (const auto& p : read.problems) {
            all += p + "\n";
        }
        EXPECT_NE(all.find(c.problem), std::string::npos) << c.text << " gave: " << all;
    }
    // Position 1 is just after the opening brace, so the rest of the record stays valid and the
    // unknown field must be the sole problem.
    const auto extra = readLayoutText(
        recordText(MapLoader::encode(std::vector<std::uint8_t>(44, 0))).insert(1, "\"x\": 1, "));
    ASSERT_EQ(extra.problems.size(), 1u);
    EXPECT_EQ(extra.problems[0], "unknown field `x`");
}

TEST(StageTables, UnreadableTableIsAProblemNamingTheFile) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const fs::path dir = fs::temp_directory_path() / ("stagegen_tables_" + std::to_string(::getpid()));
    // Three ways a table can fail to parse: a number that overflows, nesting 100000 levels deep,
    // and a list cut off in the middle.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Bubble.json", R"([{"id": 1, "type": 1e999}])"},
        {"c_stage.json", "[" + testsupport::nestedRecords(100000) + "]"},
        {"c_endless.json", R"([{"id": 1,)"},
    };
    for (const auto& [file, text] : cases) {
        // The folder must be gone before the copy: the copy options do not allow overwriting, and
        // the table broken by the previous case would otherwise remain.
        fs::remove_all(dir);
        fs::copy(STAGEGEN_REPO_DIR "/data", dir, fs::copy_options::recursive);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the tables are loaded.
        std::ofstream(dir / file) << text;
        std::vector<std::string> problems;
        Tables::load(dir.string(), problems);
        ASSERT_FALSE(problems.empty()) << file;
        // The broken table must be the first problem reported, with its full path.
        EXPECT_NE(problems.front().find((dir / file).string() + ": not JSON: "), std::string::npos)
            << problems.front();
    }
    fs::remove_all(dir);
}

TEST(StageLayoutNames, FollowTheGameNames) {
    // Stage numbers are padded to three digits, and both endless numbers to two.
    EXPECT_EQ(stageLayoutName(7), "Stage_007");
    EXPECT_EQ(endlessLayoutName(3, 7), "Endless_03_07");
    EXPECT_EQ(bonusLayoutName(102, 5), "Relaxed_102_05");
    EXPECT_EQ(layoutNameOfMap("Stage.Data.Stage_075"), "Stage_075");
    // A map name without the `Stage.Data.` prefix gives no layout name.
    EXPECT_FALSE(layoutNameOfMap("Stage_075"));
}

TEST(HexGridRules, NeighboursSonsAndLegalCells) {
    // The arguments are row, column and width. At width 11 an odd row has 11 cells and an even row
    // 10, so column 11 is legal in row 1 but not in row 2. Row 0 is refused, while row 60 is
    // accepted: a row far down the board is still a legal cell.
    EXPECT_TRUE(legalCell(1, 11, 11));
    EXPECT_FALSE(legalCell(2, 11, 11));
    EXPECT_FALSE(legalCell(0, 5, 11));
    EXPECT_TRUE(legalCell(60, 3, 11));
    // The order is part of the check: clockwise from the top left. Even rows sit half a cell to
    // the right, so the cells above (2, 4) are columns 4 and 5.
    const std::array<CellPos, 6> evenRow = {{{1, 4}, {1, 5}, {2, 5}, {3, 5}, {3, 4}, {2, 3}}};
    EXPECT_EQ(neighbours({2, 4}), evenRow);
    // In an odd row the cells above and below are the same column and the one before it: 3 and 4
    // for (3, 4).
    const std::array<CellPos, 6> oddRow = {{{2, 3}, {2, 4}, {3, 5}, {4, 4}, {4, 3}, {3, 3}}};
    EXPECT_EQ(neighbours({3, 4}), oddRow);
    // A frog's two further cells are its lower left and lower right neighbours, so their columns
    // shift with the parity of the frog's row as well.
    EXPECT_EQ(frogSons({3, 6}), (std::array<CellPos, 2>{{{4, 5}, {4, 6}}}));
    EXPECT_EQ(frogSons({4, 6}), (std::array<CellPos, 2>{{{5, 6}, {5, 7}}}));
    for (CellPos n : neighbours({5, 5})) {
        EXPECT_EQ(hexDistance({5, 5}, n), 1);
    }
    // Four rows apart in the same column takes four steps, since the sideways half steps can
    // cancel out.
    EXPECT_EQ(hexDistance({9, 9}, {5, 9}), 4);
    // Odd rows mirror to 12 - col and even rows, one cell shorter, to 11 - col: column 1 becomes
    // 11, and column 3 of row 2 becomes 8.
    EXPECT_EQ(mirrorCell({1, 1}, 11), (CellPos{1, 11}));
    EXPECT_EQ(mirrorCell({2, 3}, 11), (CellPos{2, 8}));
}

// The tables of the source tree: the validator reads kinds and stage rows from them.
const Tables& sourceTables() {
    // Loaded on the first call and then shared by the tests of this process; a test that needs
    // other figures copies it.
    static const Tables tables = [] {
        std::vector<std::string> problems;
        return Tables::load(STAGEGEN_REPO_DIR "/data", problems);
    }();
    return tables;
}

// Builds a board from a list of cells over an empty grid. A cell listed twice keeps its last id,
// and the cells must lie inside `width` and `height`.
StageLayout board(int width, int height, const std::vector<std::pair<CellPos, int>>& cells, int colours = 1) {
    StageLayout layout;
    layout.name = "Test";
    layout.width = width;
    layout.height = height;
    layout.colorNum = colours;
    layout.bulletNum = 10;
    layout.cells.assign(static_cast<std::size_t>(width * height), 0);
    for (const auto& [cell, id] : cells) {
        layout.set(cell, static_cast<std::uint8_t>(id));
    }
    return layout;
}

// The model player through the game's battle: small boards of each stage type are won in a few shots
// with the battle's score (the stage rows' goals: 11 free cells, 6 around the ghost, 3 animals saved, 3
// bosses beaten), and a board the rules cannot clear is never won.
TEST(PlayOutThroughTheBattle, WinsSmallBoardsOfEachStageType) {
    // Row 1 full of one colour: a classic board by itself, and the roof that the mice hang from.
    std::vector<std::pair<CellPos, int>> rowOne;
    for (int col = 1; col <= 11; ++col) {
        rowOne.push_back({{1, col}, plainId(1)});
    }
    // Three mice, each hanging under row 1 on a single plain bubble.
    auto mice = rowOne;
    // The plain bubble in row 2 touches row 1, and the mouse below touches that bubble, so
    // bursting the bubble leaves the mouse without support.
    for (int col : {3, 6, 9}) {
        mice.push_back({{2, col}, plainId(1)});
        mice.push_back({{3, col}, kIdMouse});
    }
    // Three caged bosses down the board, each ringed by its fillers.
    std::vector<std::pair<CellPos, int>> bosses;
    // The three rings take rows 1 to 3, 4 to 6 and 7 to 9. They share no cell, so no ring
    // overwrites another, and all of them fit in a board 10 high.
    for (CellPos at : {CellPos{2, 3}, CellPos{5, 6}, CellPos{8, 8}}) {
        bosses.push_back({at, kIdBoss});
        for (CellPos n : neighbours(at)) {
            bosses.push_back({n, kIdFiller});
        }
    }
    // The ghost with its ring in one colour.
    std::vector<std::pair<CellPos, int>> ghost = {{{kGhostRow, kGhostCol}, kIdGhost}};
    // These six cells are the 6 that the release case below sets as its goal.
    for (CellPos n : neighbours({kGhostRow, kGhostCol})) {
        ghost.push_back({n, plainId(1)});
    }
    struct Case {
        const char* name;
        StageLayout layout;
        battle::PlaySetup setup;
        // The most shots the win may need, well below the limit handed to the play-out.
        int maxShots;
    };
    // A setup holds the stage number, its group and the goal. The goals match what the boards
    // contain: 11 cells in row 1, 3 mice, the 6 cells around the ghost and 3 bosses.
    const std::vector<Case> cases = {
        {"classic row 1 of one colour", board(11, 4, rowOne), {1, Group::Classic, 11}, 1},
        {"save three mice", board(11, 5, mice), {10, Group::Save, 3}, 3},
        {"release the ghost", board(17, 17, ghost), {5, Group::Release, 6}, 3},
        {"defeat three bosses", board(11, 10, bosses), {15, Group::Defeat, 3}, 6},
    };
    for (const auto& c : cases) {
        const battle::PlayRun run = battle::playOut(c.layout, c.setup, 1, 20);
        EXPECT_TRUE(run.won) << c.name;
        EXPECT_LE(run.budgetNeeded, c.maxShots) << c.name;
        EXPECT_GT(run.score, 0) << c.name << ": the bursts and the pots score";
    }
}

TEST(PlayOutThroughTheBattle, StonesHungFromRowOneAloneNeverClear) {
    std::vector<std::pair<CellPos, int>> cells;
    // Stones fill all 11 cells of row 1, and the goal asks for 11 free ones, so a win would mean
    // that the model cleared a stone.
    for (int col = 1; col <= 11; ++col) {
        cells.push_back({{1, col}, kIdStone});
    }
    const battle::PlayRun run = battle::playOut(board(11, 3, cells, 2), {1, Group::Classic, 11}, 1, 30);
    EXPECT_FALSE(run.won);
}

TEST(PlayOutThroughTheBattle, SameSeedPlaysTheSameRunInAnyProcess) {
    std::vector<std::pair<CellPos, int>> cells;
    // Odd rows have all 11 cells, so stepping by two fills whole rows. Their bubbles are of the
    // random kind, which makes the outcome depend on the seed.
    for (int row = 1; row <= 5; row += 2) {
        for (int col = 1; col <= 11; ++col) {
            cells.push_back({{row, col}, kIdPlainRandom});
        }
    }
    const StageLayout layout = board(11, 5, cells, 3);
    const battle::PlaySetup setup{2, Group::Classic, 11};
    const battle::PlayStats here = battle::playOutMany(layout, setup, 77, 2, 60);
    // The same play-out is repeated in worker processes, and its result travels back as text. A
    // difference would show that a run depends on something other than the layout, the setup and
    // the seed.
    const auto there = runInWorkers(
        2, 2, [&](std::size_t) { return battle::playOutMany(layout, setup, 77, 2, 60).toText(); });
    for (const auto& text : there) {
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, here.toText());
    }
    // Reading the text back and writing it again must lose nothing, because the text is how a
    // worker's result returns.
    EXPECT_EQ(battle::PlayStats::fromText(here.toText()).toText(), here.toText());
}

// A shipped stage of each type, played by the model player through the game's battle scenes to its end:
// won, and the same seed plays the same run again (the release wheel's turning included).
TEST(PlayOutThroughTheBattle, AShippedStageOfEachTypeIsWonAndReplaysTheSameRun) {
    std::vector<std::string> problems;
    const std::map<std::string, std::string> files =
        readLayoutFolder(STAGEGEN_REPO_DIR "/res/iphone5/Stage/Data", problems);
    const Tables& tables = sourceTables();
    for (const auto& [stage, group] : {std::pair{1, Group::Classic}, std::pair{5, Group::Release},
                                       std::pair{10, Group::Save}, std::pair{15, Group::Defeat}}) {
        const std::string name = stageLayoutName(stage);
        // Checked before the lookup below, since `at` throws on a missing key.
        ASSERT_TRUE(files.contains(layoutFileName(name))) << name;
        const StageLayout layout = *readLayoutText(files.at(layoutFileName(name))).layout;
        const StageRow* row = tables.stage(stage);
        ASSERT_NE(row, nullptr) << name;
        // The goal comes from the stage's own table row, unlike the small boards above, which
        // state theirs.
        const battle::PlaySetup setup{stage, group, row->mark};
        // The shot limit is the layout's own `bulletNum`, so the win has to fit the shots a player
        // gets.
        const battle::PlayStats first = battle::playOutMany(layout, setup, 11, 1, layout.bulletNum);
        const battle::PlayStats again = battle::playOutMany(layout, setup, 11, 1, layout.bulletNum);
        ASSERT_EQ(first.runs.size(), 1u);
        EXPECT_TRUE(first.runs[0].won) << name;
        EXPECT_GT(first.runs[0].score, 0) << name;
        // The whole text is compared, not just the verdict.
        EXPECT_EQ(again.toText(), first.toText()) << name;
    }
}

// The validator against the shipped set and against copies of it with one fault each.
class ValidatorFaults : public ::testing::Test {
  protected:
    // Read from disk once and returned as const, so a case must copy the set before breaking it.
    static const std::map<std::string, std::string>& shipped() {
        static const std::map<std::string, std::string> files = [] {
            std::vector<std::string> problems;
            return readLayoutFolder(STAGEGEN_REPO_DIR "/res/iphone5/Stage/Data", problems);
        }();
        return files;
    }

    // For names that are in the set with a readable record: `at` throws on an unknown name, and
    // the result is dereferenced unchecked.
    static StageLayout layout(const std::map<std::string, std::string>& files, const std::string& name) {
        return *readLayoutText(files.at(layoutFileName(name))).layout;
    }
    // The file key is taken from the layout's name, so a layout renamed before this call would be
    // written to a different file.
    static void put(std::map<std::string, std::string>& files, const StageLayout& layout) {
        files[layoutFileName(layout.name)] = layoutFileText(layout);
    }
    // The first match, scanning row 1 from left to right and then downwards. Without a match it
    // returns an empty position, so callers ask for ids that the layout holds.
    static CellPos find(const StageLayout& layout, int id) {
        for (int row = 1; row <= layout.height; ++row) {
            for (int col = 1; col <= layout.width; ++col) {
                if (layout.at(row, col) == id) {
                    return {row, col};
                }
            }
        }
        return {};
    }
};

TEST_F(ValidatorFaults, ShippedSetHasNoFault) {
    ValidateOptions options;
    // Leaves out the play-outs, so that just the rules on the files and cells are checked.
    options.play = false;
    const auto result = validateSet(shipped(), sourceTables(), options);
    EXPECT_TRUE(result.ok()) << result.report;
    // The spacing is part of the match: it is one row of the report's table, with 8-35 in both of
    // its range columns.
    EXPECT_NE(result.report.find("classic  bulletNum        8-35                     8-35"),
              std::string::npos);
}

TEST_F(ValidatorFaults, EachBrokenRuleIsReported) {
    using Files = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        std::string rule;
        std::function<void(Files&)> breakIt;
    };
    const std::vector<Case> cases = {
        {"a byte past the end of an even row", "even-row-end",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_003");
             // At width 11 an even row has 10 cells. Its 11th byte exists in the data but belongs
             // to no cell, so it has to stay 0.
             l.set({2, 11}, static_cast<std::uint8_t>(plainId(1)));
             put(f, l);
         }},
        {"an owl without one air bubble", "multi-cell",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_038");
             // The owl itself stays, and one cell of its surroundings turns into a plain bubble.
             l.set(neighbour(find(l, kIdOwl), TopLeft), static_cast<std::uint8_t>(plainId(1)));
             put(f, l);
         }},
        {"a frog's air bubble replaced", "multi-cell",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_073");
             // Index 1 is the lower right of the two cells below the frog.
             l.set(frogSons(find(l, kIdFrog))[1], static_cast<std::uint8_t>(kIdPlainRandom));
             put(f, l);
         }},
        {"a boss filler away from any boss", "multi-cell",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_015");
             // A filler belongs beside a boss, and no boss touches this corner.
             l.set({1, 1}, static_cast<std::uint8_t>(kIdFiller));
             put(f, l);
         }},
        {"the ghost off the centre", "special-content",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_005");
             // The centre is overwritten and the ghost set one column to the right, so the layout
             // still has its ghost and just the place is wrong.
             l.set({kGhostRow, kGhostCol}, static_cast<std::uint8_t>(plainId(1)));
             l.set({kGhostRow, kGhostCol + 1}, static_cast<std::uint8_t>(kIdGhost));
             put(f, l);
         }},
        {"a boss fewer than the stage's mark", "marks",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_075");
             // The position is kept before the boss is overwritten, because its ring is found from
             // it. The ring goes too, or its fillers would be left standing without a boss.
             const CellPos boss = find(l, kIdBoss);
             l.set(boss, static_cast<std::uint8_t>(kIdPlainRandom));
             for (CellPos n : neighbours(boss)) {
                 l.set(n, static_cast<std::uint8_t>(kIdPlainRandom));
             }
             put(f, l);
         }},
        {"an animal fewer than the stage's mark", "marks",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_010");
             // One mouse becomes a plain bubble, which leaves the layout one animal short of the
             // mark in the stage's table row.
             l.set(find(l, kIdMouse), static_cast<std::uint8_t>(kIdPlainRandom));
             put(f, l);
         }},
        {"a colour above colorNum", "colours",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_001");
             l.set({1, 1}, static_cast<std::uint8_t>(plainId(4)));
             put(f, l);
         }},
        {"a kind no stage layout uses", "ids",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_040");
             // Differs from the next case: this id is a known bubble kind that stage layouts do
             // not use, while 250 there is no kind at all.
             l.set(find(l, kIdPlainRandom), static_cast<std::uint8_t>(plainId(5)));
             put(f, l);
         }},
        {"a byte naming no bubble kind", "kinds",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_040");
             l.set(find(l, kIdPlainRandom), 250);
             put(f, l);
         }},
        {"more shots than the group's range", "group-figures",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_040");
             // One more than 35, the top of the range that the shipped set's report shows for the
             // classic group.
             l.bulletNum = 36;
             put(f, l);
         }},
        {"a missing layout", "set-files", [](Files& f) { f.erase("Endless_04_02.json"); }},
        {"a file no one names", "set-files", [](Files& f) { f["Stage_076.json"] = f.at("Stage_001.json"); }},
        {"a name field unlike the file", "file-name",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_002");
             l.name = "Stage_020";
             // Stored under the old key by hand. Going through `put` would write the text to
             // Stage_020.json and leave Stage_002.json unchanged.
             f["Stage_002.json"] = layoutFileText(l);
         }},
        {"a property on a stage layout", "property",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_002");
             // The cells stay as shipped, so the property text alone must draw the fault.
             l.property = "[{'id':1001$'row':0$'col':0}]";
             put(f, l);
         }},
        {"row 1 of a classic layout emptied", "row-one",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_003");
             // Row 1 is odd, so all 11 columns are real cells.
             for (int col = 1; col <= 11; ++col) {
                 l.set({1, col}, 0);
             }
             put(f, l);
         }},
        {"a release bubble in row 3", "release-bounds",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_006");
             l.set({3, 9}, static_cast<std::uint8_t>(plainId(1)));
             put(f, l);
         }},
        {"an even height", "heights",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_010");
             l.height += 1;
             // The added row needs its own bytes. Without them the data would no longer match
             // width times height, and the record would fail to read before the height rule was
             // reached.
             l.cells.resize(static_cast<std::size_t>(l.width * l.height), 0);
             put(f, l);
         }},
        {"an endless layout without a boss", "endless-content",
         [](Files& f) {
             StageLayout l = layout(f, "Endless_01_01");
             const CellPos boss = find(l, kIdBoss);
             l.set(boss, static_cast<std::uint8_t>(kIdPlainRandom));
             // As in the case of the missing boss above, the ring is replaced together with the
             // boss.
             for (CellPos n : neighbours(boss)) {
                 l.set(n, static_cast<std::uint8_t>(kIdPlainRandom));
             }
             put(f, l);
         }},
        {"a record that is not JSON", "record", [](Files& f) { f["Stage_044.json"] = "height = 4"; }},
    };
    ValidateOptions options;
    options.play = false;
    for (const auto& c : cases) {
        // A fresh copy for each case, so that faults do not pile up from one case to the next.
        Files files = shipped();
        c.breakIt(files);
        const auto result = validateSet(files, sourceTables(), options);
        // Asks just that the expected rule is among the faults, since one change can break other
        // rules as well.
        EXPECT_TRUE(result.hasFault(c.rule)) << c.what << "\n" << result.report;
    }
}

// A layout that fails the rules must be kept out of the play-outs: the report says it was not
// played, and no `playable` fault is raised for it.
TEST_F(ValidatorFaults, FaultyLayoutIsReportedAndNeverPlayed) {
    using Files = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        const char* file;
        const char* rule;
        std::function<void(Files&)> breakIt;
    };
    const std::vector<Case> cases = {
        {"a colour count of 99", "Stage_004.json", "size",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_004");
             l.colorNum = 99;
             put(f, l);
         }},
        {"a byte naming no bubble kind", "Stage_012.json", "kinds",
         [](Files& f) {
             StageLayout l = layout(f, "Stage_012");
             l.set(find(l, kIdPlainRandom), 250);
             put(f, l);
         }},
        {"a field the record does not know", "Stage_020.json", "record",
         [](Files& f) {
             // A layout object has no place for an unknown field, so the field is put into the
             // text itself, just after the opening brace.
             f["Stage_020.json"] = layoutFileText(layout(f, "Stage_020")).insert(1, "\"x\": 1, ");
         }},
    };
    ValidateOptions options;
    // Play-outs stay on here, with one run per layout to keep them short.
    options.playRuns = 1;
    options.threads = 4;
    for (const Case& c : cases) {
        Files files = shipped();
        c.breakIt(files);
        const auto result = validateSet(files, sourceTables(), options);
        EXPECT_TRUE(result.hasFault(c.rule)) << c.what;
        EXPECT_NE(result.report.find(std::string(c.file) + ": not played, its layout has faults"),
                  std::string::npos)
            << c.what << "\n"
            << result.report;
        // `rfind` at position 0 tests whether the text starts with the file name, so a `playable`
        // fault of a different file does not count.
        for (const auto& fault : result.faults) {
            EXPECT_FALSE(fault.rule == "playable" && fault.text.rfind(c.file, 0) == 0) << c.what;
        }
    }
}

TEST_F(ValidatorFaults, TooFewShotsToWinIsReported) {
    std::map<std::string, std::string> files = shipped();
    StageLayout l = layout(files, "Stage_068");
    // Nine shots still lie in the classic range of 8 to 35, so the layout passes the figures rule
    // and reaches the play-out, where it proves too hard.
    l.bulletNum = 9;
    put(files, l);
    ValidateOptions options;
    options.playRuns = 4;
    options.threads = 4;
    const auto result = validateSet(files, sourceTables(), options);
    EXPECT_TRUE(result.hasFault("playable")) << result.report;
    // Defeat stages are played like the others, and the shipped ones pass.
    EXPECT_NE(result.report.find("Stage_015 defeat"), std::string::npos) << result.report;
    EXPECT_EQ(result.report.find("not played, the battle does not judge"), std::string::npos)
        << result.report;
    // The lowered stage must not drag another one along: no fault text may begin with Stage_015.
    for (const auto& fault : result.faults) {
        EXPECT_NE(fault.text.rfind("Stage_015", 0), 0u) << fault.text;
    }
}

// The play check fails a stage whose median win earns no star, and passes every shipped stage; the
// stars of each median win stand beside its score in the play table and the battle report.
TEST_F(ValidatorFaults, AMedianWinWithoutAStarIsReported) {
    // A copy, because the loaded tables are shared with the other tests.
    Tables tables = sourceTables();
    StageRow raised = *tables.stage(2);
    // Thresholds far above what the stage's median win scores, kept in rising order.
    raised.score1 = 9'000'000;
    raised.score2 = 9'500'000;
    raised.score3 = 9'900'000;
    tables.addStage(raised);
    ValidateOptions options;
    options.playRuns = 1;
    options.threads = 4;
    options.battleReport = true;
    options.battleRuns = 1;
    const auto result = validateSet(shipped(), tables, options);
    std::vector<std::string> starless;
    for (const auto& fault : result.faults) {
        if (fault.rule == "stars") {
            starless.push_back(fault.text);
        }
    }
    // Exactly one: the raised stage fails, and no other shipped stage may.
    ASSERT_EQ(starless.size(), 1u) << result.report;
    EXPECT_EQ(starless[0].rfind("Stage_002.json: the model player's median win scores ", 0), 0u)
        << starless[0];
    EXPECT_NE(starless[0].find("below the first star's 9000000"), std::string::npos) << starless[0];
    // The newline pins the match to the start of a line, and the trailing space keeps out the
    // fault text, which continues with `.json`.
    const std::size_t play = result.report.find("\nStage_002 ");
    ASSERT_NE(play, std::string::npos) << result.report;
    EXPECT_NE(result.report.substr(play, result.report.find('\n', play + 1) - play).find("NO STAR"),
              std::string::npos)
        << result.report;
    const std::size_t section = result.report.find("== Battle report");
    ASSERT_NE(section, std::string::npos) << result.report;
    // Cuts out the part between the two headings, so that a match in the play table cannot stand
    // in for one in the battle report.
    const std::string table =
        result.report.substr(section, result.report.find("== Rules", section) - section);
    EXPECT_NE(table.find("score   stars"), std::string::npos) << table;
    // Stage 1's median win earns at least one star of its own thresholds, here as in the shipped table.
    const std::size_t first = table.find("\nStage_001 ");
    ASSERT_NE(first, std::string::npos) << table;
    // Takes the line without its newline and reads the columns in order. The win counts are read
    // as words because they have the form 0/1.
    std::istringstream line(table.substr(first + 1, table.find('\n', first + 1) - first - 1));
    std::string name, group, won, wonCap;
    int median = 0, shots = 0, score = 0, stars = 0;
    ASSERT_TRUE(line >> name >> group >> won >> wonCap >> median >> shots >> score >> stars) << table;
    EXPECT_GE(score, tables.stage(1)->score1) << table;
    // The stars column must agree with what the table row itself gives for the printed score.
    EXPECT_EQ(stars, tables.stage(1)->stars(score)) << table;
    EXPECT_GE(stars, 1) << table;
}

// The battle report plays the stages the battle judges and reports them without changing the verdict.
TEST_F(ValidatorFaults, BattleReportShowsEachPlayedStageAndAddsNoFault) {
    std::map<std::string, std::string> files = shipped();
    StageLayout l = layout(files, "Stage_068");
    l.bulletNum = 9;
    put(files, l);
    ValidateOptions options;
    // With the play check off, this set raises no `playable` fault, and the two calls differ just
    // in the battle report options.
    options.play = false;
    options.threads = 4;
    const auto plain = validateSet(files, sourceTables(), options);
    options.battleReport = true;
    options.battleRuns = 1;
    const auto reported = validateSet(files, sourceTables(), options);
    // The battle report must not add a fault even though it plays a stage that it cannot win.
    EXPECT_EQ(reported.faults.size(), plain.faults.size()) << reported.report;
    const std::size_t section = reported.report.find("== Battle report");
    ASSERT_NE(section, std::string::npos) << reported.report;
    const std::string table =
        reported.report.substr(section, reported.report.find("== Rules", section) - section);
    // No win in the single run that `battleRuns` asks for.
    EXPECT_NE(table.find("Stage_068 classic 0/1"), std::string::npos) << table;
    EXPECT_NE(table.find("too hard for it"), std::string::npos) << table;
    EXPECT_NE(table.find("Stage_005 release"), std::string::npos) << table;
    EXPECT_NE(table.find("Stage_015 defeat"), std::string::npos) << table;
    // The leading newline finds the rows that begin with a group name, the summary per group;
    // stage rows begin with the stage's name instead. The names are padded to the width of their
    // column.
    for (const char* group : {"classic ", "release ", "save    ", "defeat  "}) {
        EXPECT_NE(table.find(std::string("\n") + group), std::string::npos) << group << table;
    }
}

}  // namespace

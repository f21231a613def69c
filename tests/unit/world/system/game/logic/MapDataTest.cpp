// The board store: loading layouts (sizes, window, colours relabelled and filled, properties), refusing
// broken or foreign layouts, cells and their change handlers, trimming rows and the incremental reader.
#include "world/system/game/logic/MapData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/unit/framwork/LogCapture.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/system/game/logic/MapLoader.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Each test writes layout files through BoardFixture and loads them into a real MapData. The ice
// and vine hooks are replaced by recorders, so a test sees which property lists the board hands on
// and how often, without any ice or vines being made.
class MapDataTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The board draws from the fixture's random source, and it has to be set before the first
        // load, which already picks stage colours.
        board.setRandom(random_);
        // Each call adds one entry, even for an empty list, so the size of iceCalls is the number
        // of calls and not of iced cells.
        board.hooks().initAllIce = [this](MapData&, const std::vector<MapProperty>& list) {
            iceCalls.push_back(list);
        };
        board.hooks().initAllVine = [this](MapData&, const std::vector<MapProperty>& list) {
            vineCalls.push_back(list);
        };
    }

    // A full first row of plain red bubbles on a board of `height` rows.
    std::string writeTopRow(const std::string& name, int height, int width = 11) {
        // Cells that are not set hold byte 0, which loads as an empty cell; the rows below the
        // first are therefore empty but still count towards the height.
        LayoutCells cells(width, height);
        for (int col = 1; col <= width; ++col) {
            cells.set(1, col, 101);
        }
        return writeLayout(name, cells);
    }

    // Walks the full width of every row. The last slot of an even row reads as null and adds
    // nothing, and a board without rows gives 0.
    int occupied() {
        int n = 0;
        for (int row = 1; row <= board._total_row; ++row) {
            for (int col = 1; col <= board._total_col; ++col) {
                n += board.getDataAt(row, col) ? 1 : 0;
            }
        }
        return n;
    }

    MapData board;
    // Outer index: the hook call. Inner list: the properties passed in that call, in the order of
    // the layout.
    std::vector<std::vector<MapProperty>> iceCalls;
    std::vector<std::vector<MapProperty>> vineCalls;
};

}  // namespace

TEST_F(MapDataTest, AFourRowLayoutLoadsWithItsFiguresAndTheWindowAboveIt) {
    LayoutCells cells(11, 4);
    // Odd rows hold 11 bubbles and even rows 10, so the board has 11 + 10 + 11 + 10 = 42.
    for (int col = 1; col <= 11; ++col) {
        cells.set(1, col, 100);
        cells.set(3, col, 100);
    }
    for (int col = 1; col <= 10; ++col) {
        cells.set(2, col, 113);
        cells.set(4, col, 101);
    }
    // Bytes run row by row, 11 to a row. Index 21 is 1 × 11 + 10, the last slot of row 2, and 43
    // is 3 × 11 + 10, that of row 4. Both must stay 0, as even rows have no eleventh cell.
    ASSERT_EQ(cells.bytes[21], 0);
    ASSERT_EQ(cells.bytes[43], 0);
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Stage_001", cells, 3, 8)));

    EXPECT_THAT(board.loadError(), IsEmpty());
    EXPECT_EQ(board._total_row, 4);
    EXPECT_EQ(board._total_col, 11);
    // The window starts at the row count less the displayed rows: 4 - 9 = -5. The seven-row board
    // of the incremental reader gives 7 - 9 = -2 in the same way.
    EXPECT_EQ(board._currentRow, -5);
    EXPECT_EQ(board._display_row, 9);
    EXPECT_EQ(board._color_count, 3);
    EXPECT_EQ(board.getTotalBulletCount(), 8);
    EXPECT_EQ(board._color_table.size(), 3u);
    EXPECT_EQ(occupied(), 42);
    EXPECT_EQ(board._viewData.size(), 42u);
    for (int row = 1; row <= 4; ++row) {
        for (int col = 1; col <= board.getColumnNumAt(row); ++col) {
            const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
            ASSERT_TRUE(bubble);
            EXPECT_EQ(bubble->_row, row);
            EXPECT_EQ(bubble->_col, col);
            // The registry leads from a view back to its bubble, so every loaded bubble has to be
            // found under its own view.
            EXPECT_EQ(board._viewData.at(bubble->_view.get()), bubble);
        }
    }
    EXPECT_EQ(board.getDataAt(2, 2)->_type, 4);
    EXPECT_EQ(board.getDataAt(2, 2)->_color, 0) << "a colourless kind keeps colour 0";
}

TEST_F(MapDataTest, LayoutColoursAreRelabelledThroughTheStageColourTable) {
    LayoutCells cells(11, 1);
    // Columns 1 to 5 get the plain ids 101 to 105 and columns 6 to 10 the fog ids 107 to 111, each
    // run in colour order.
    for (int colour = 1; colour <= 5; ++colour) {
        cells.set(1, colour, static_cast<std::uint8_t>(100 + colour));
        cells.set(1, colour + 5, static_cast<std::uint8_t>(106 + colour));
    }
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Colours", cells, 3)));
    const std::vector<int>& table = board._color_table;
    ASSERT_EQ(table.size(), 3u);
    // The table must hold three different colours; with a repeated one, the checks below could not
    // tell a wrong index from a right one.
    EXPECT_EQ(std::set<int>(table.begin(), table.end()).size(), 3u);
    for (int colour = 1; colour <= 5; ++colour) {
        // A layout colour is an index into the table, modulo the colour count. With three colours,
        // 1 to 5 give the indexes 1, 2, 0, 1, 2, so 1 and 4 share a colour, as do 2 and 5.
        const int stage = table[static_cast<std::size_t>(colour % 3)];
        const platform::RefPtr<Bubble> plain = board.getDataAt(1, colour);
        const platform::RefPtr<Bubble> fog = board.getDataAt(1, colour + 5);
        EXPECT_EQ(plain->_color, stage) << "layout colour " << colour;
        EXPECT_EQ(plain->_type, 1);
        EXPECT_EQ(plain->_id, 100 + stage) << "the cell holds the plain bubble of the stage colour";
        EXPECT_EQ(fog->_color, stage);
        EXPECT_EQ(fog->_type, 2);
    }
    EXPECT_EQ(board.getDataAt(1, 1)->_color, board.getDataAt(1, 4)->_color);
    EXPECT_EQ(board.getDataAt(1, 2)->_color, board.getDataAt(1, 5)->_color);
    EXPECT_EQ(board.getDataAt(1, 3)->_color, table[0]) << "colour = colour count maps to the first entry";
}

TEST_F(MapDataTest, RandomCellsTakeStageColoursButASleepingBossKeepsNinetyNine) {
    LayoutCells cells(11, 9);
    for (int row = 1; row <= 9; ++row) {
        for (int col = 1; col <= 10; ++col) {
            // The rows cycle through three ids that ask for a random colour: 100 in rows 1, 4 and
            // 7, 125 in rows 2, 5 and 8, and 106 in rows 3, 6 and 9.
            cells.set(row, col, row % 3 == 0 ? 106 : (row % 3 == 1 ? 100 : 125));
        }
    }
    // Overwrites one cell in a row of 125, so the boss sits among neighbours that do get a stage
    // colour.
    cells.set(5, 5, 138);
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Random", cells, 4)));
    const std::set<int> table(board._color_table.begin(), board._color_table.end());
    for (int row = 1; row <= 9; ++row) {
        for (int col = 1; col <= 10; ++col) {
            const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
            ASSERT_TRUE(bubble);
            if (row == 5 && col == 5) {
                EXPECT_EQ(bubble->_type, 19);
                EXPECT_EQ(bubble->_color, 99);
                EXPECT_EQ(bubble->_id, 138);
                // Colour 99 is not a stage colour, so the boss would fail the table check that
                // follows.
                continue;
            }
            EXPECT_TRUE(table.contains(bubble->_color)) << row << "," << col << " colour " << bubble->_color;
            // The random ids are requests. A loaded bubble must carry the id of a concrete colour,
            // or later code would still see a cell without one.
            EXPECT_NE(bubble->_id, 100);
            EXPECT_NE(bubble->_id, 106);
            EXPECT_NE(bubble->_id, 125);
        }
    }
}

// The two thresholds are optional arguments: left out, they take the defaults, while an explicit 0
// is a real value and must not be mistaken for a missing one.
TEST_F(MapDataTest, ThresholdsDefaultToThirtyAndFortyButAGivenZeroIsUsed) {
    LayoutCells cells(11, 9);
    for (int row = 1; row <= 9; ++row) {
        for (int col = 1; col <= 10; ++col) {
            cells.set(row, col, 100);
        }
    }
    const std::string path = writeLayout("Band", cells, 2);
    {
        // This capture ends with its block, so the lines of the first load cannot be found among
        // those of the second.
        LogCapture log;
        ASSERT_TRUE(board.loadMapInfo(path));
        EXPECT_THAT(log.lines, Not(Contains(HasSubstr("cannot be reached"))));
    }
    LogCapture log;
    // A band that cannot be reached is just logged; the load still succeeds.
    ASSERT_TRUE(board.loadMapInfo(path, 0, 0));
    EXPECT_THAT(log.lines, Contains(HasSubstr("the band 0 to 0 cannot be reached")));
}

TEST_F(MapDataTest, ACellTextOneCharacterShortOfPaddingIsReadAsPadded) {
    LayoutCells cells(11, 4);
    cells.set(1, 1, 101);
    std::string data = MapLoader::encode(cells.bytes);
    // 44 bytes are 14 groups of three and a rest of two, so Base64 gives 15 groups of four
    // characters, 60 in all, the last one a single '='. Dropping it leaves 59.
    ASSERT_EQ(data.size(), 60u);
    ASSERT_EQ(data.back(), '=');
    data.pop_back();
    ASSERT_TRUE(board.loadMapInfo(writeLayoutText("Short", layoutRecord(cells, 3, 8, {}, data).dump())));
    EXPECT_EQ(board.getDataAt(1, 1)->_type, 1);
}

TEST_F(MapDataTest, CellTextOfTheWrongLengthIsRefusedInsteadOfReadPast) {
    LayoutCells cells(11, 4);
    for (int col = 1; col <= 11; ++col) {
        cells.set(1, col, 101);
    }
    // 44 - 12 = 32 bytes here and 44 + 11 = 55 below: one text is too short for the stated size
    // and the other too long.
    std::vector<std::uint8_t> shorter(cells.bytes.begin(), cells.bytes.end() - 12);
    std::vector<std::uint8_t> longer = cells.bytes;
    longer.insert(longer.end(), 11, 101);
    for (const auto& bytes : {shorter, longer}) {
        LogCapture log;
        const std::string path =
            writeLayoutText("Length", layoutRecord(cells, 3, 8, {}, MapLoader::encode(bytes)).dump());
        EXPECT_FALSE(board.loadMapInfo(path));
        // The message gives the decoded length next to width times height, so it also proves that
        // the text was decoded before it was refused.
        EXPECT_THAT(board.loadError(), HasSubstr(std::to_string(bytes.size()) + " bytes, not 11 × 4 = 44"));
        // A refused layout leaves no rows and no bubbles behind, not a board that is partly
        // filled.
        EXPECT_EQ(board._total_row, 0);
        EXPECT_EQ(occupied(), 0);
        EXPECT_THAT(log.lines, Contains(HasSubstr("refused")));
    }
}

TEST_F(MapDataTest, CellTextThatIsNotBase64IsReadAgainThenRefused) {
    LayoutCells cells(11, 1);
    LogCapture log;
    // The text has eight characters, a valid Base64 length, so it is the '*' that makes decoding
    // fail.
    const std::string path = writeLayoutText("Garbage", layoutRecord(cells, 3, 8, {}, "AB*CDEFG").dump());
    EXPECT_FALSE(board.loadMapInfo(path));
    // Compares the whole line, so the later refusal message is not counted as another read. One
    // such line per attempt makes the count equal to kDecodeAttempts.
    const auto reads = std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
        return line == "Error load map: " + path + ", data=AB*CDEFG";
    });
    EXPECT_EQ(reads, MapData::kDecodeAttempts);
    EXPECT_THAT(board.loadError(), HasSubstr("not Base64"));
}

TEST_F(MapDataTest, LayoutNamesOutsideTheStageFolderOrWithoutAFileAreRefused) {
    writeTopRow("Stage_001", 4);
    // The files in the subfolder, outside the stage folder and behind the link all exist and hold
    // a valid layout. A refusal below therefore comes from the path rule, not from a missing file.
    std::filesystem::create_directories(root_ / "res/iphone5/Stage/Data/Sub");
    std::filesystem::copy_file(root_ / "res/iphone5/Stage/Data/Stage_001.json",
                               root_ / "res/iphone5/Stage/Data/Sub/Stage_001.json");
    std::filesystem::copy_file(root_ / "res/iphone5/Stage/Data/Stage_001.json", root_ / "Outside.json");
    std::filesystem::create_symlink(root_ / "Outside.json", root_ / "res/iphone5/Stage/Data/Linked.json");
    // The files were created without going through FileUtils, so its cache is dropped before the
    // lookups.
    platform::FileUtils::instance().purgeCache();
    struct Case {
        std::string path;
        std::string reason;
    };
    // Dots separate the folders of a layout path, and one plain name has to follow
    // res.iphone5.Stage.Data. An extra level, an empty name or a slash in it is refused before a
    // file is looked for, which is why the reason differs from that of Stage_002.
    for (const Case& c : std::vector<Case>{
             {"res.iphone5.Stage.Data.Sub.Stage_001", "does not name a layout of the stage folder"},
             {"res.iphone5.Stage.Data..Stage_001", "does not name a layout of the stage folder"},
             {"res.iphone5.Stage.Data.", "does not name a layout of the stage folder"},
             {"res.iphone5.Stage.Data.../../Outside", "does not name a layout of the stage folder"},
             {"res.iphone5.Stage.Data./etc/passwd", "does not name a layout of the stage folder"},
             {"res.iphone5.Other.Stage_001", "does not name a layout of the stage folder"},
             {"Stage.Data.Stage_001", "does not name a layout of the stage folder"},
             {"res.iphone5.Stage.Data.Stage_002", "no file res/iphone5/Stage/Data/Stage_002.json"},
             {"res.iphone5.Stage.Data.Linked", "is a link"}}) {
        EXPECT_FALSE(board.loadMapInfo(c.path)) << c.path;
        EXPECT_THAT(board.loadError(), HasSubstr(c.reason)) << c.path;
        EXPECT_THAT(board.loadError(), HasSubstr(c.path)) << "the message names what was asked for";
    }
    // The same board takes a good path after all these refusals, so a failed load leaves nothing
    // that blocks the next.
    EXPECT_TRUE(board.loadMapInfo("res.iphone5.Stage.Data.Stage_001"));
}

TEST_F(MapDataTest, BrokenRecordsAreRefusedWithTheFieldNamed) {
    const LayoutCells cells(11, 1);
    struct Case {
        std::string field;
        platform::Value value;
        std::string reason;
    };
    // A null value counts as a missing field. Numbers are not converted: 4.5 and the text "4" are
    // both refused for height, and the limits are checked on each side of colorNum with 0 and 6.
    for (const Case& c : std::vector<Case>{{"width", platform::Value(), "has no field width"},
                                           {"width", 0, "field width is 0, outside 1 to 255"},
                                           {"height", 4.5, "field height is not a whole number"},
                                           {"height", "4", "field height is not a whole number"},
                                           {"colorNum", 0, "field colorNum is 0, outside 1 to 5"},
                                           {"colorNum", 6, "field colorNum is 6, outside 1 to 5"},
                                           {"bulletNum", -1, "field bulletNum is -1"},
                                           {"data", 12, "has no text field data"},
                                           {"property", 3, "field property is not a text"}}) {
        // Every case starts from a fresh valid record with one field replaced, so the reason
        // reported must belong to that field.
        platform::Value record = layoutRecord(cells, 3, 8);
        record.set(c.field, c.value);
        EXPECT_FALSE(board.loadMapInfo(writeLayoutText("Broken", record.dump()))) << c.field;
        EXPECT_THAT(board.loadError(), HasSubstr(c.reason));
    }
    // The first text is cut off and cannot be parsed; the second is valid JSON but a list. Both
    // end in the same reason.
    EXPECT_FALSE(board.loadMapInfo(writeLayoutText("Broken", "{\"width\": 11,")));
    EXPECT_THAT(board.loadError(), HasSubstr("is not a JSON object"));
    EXPECT_FALSE(board.loadMapInfo(writeLayoutText("Broken", "[1, 2]")));
    EXPECT_THAT(board.loadError(), HasSubstr("is not a JSON object"));
}

TEST_F(MapDataTest, ACellByteThatNamesNoBubbleKindRefusesTheWholeLayout) {
    LayoutCells cells(11, 2);
    cells.set(1, 1, 101);
    // The cell before it, (1, 1), is valid. As no bubble is made for that one either, all bytes
    // must be checked before the first bubble is created.
    cells.set(2, 3, 7);
    std::vector<int> made;
    // Records each call and still makes the bubble, so a board that did load would be complete.
    board.hooks().createByTypeAndColor = [&](int type, int color) {
        made.push_back(type);
        return Bubble::create(type, color);
    };
    EXPECT_FALSE(board.loadMapInfo(writeLayout("Unknown", cells)));
    EXPECT_THAT(board.loadError(), HasSubstr("cell (2, 3) holds 7, which is no bubble-table id"));
    EXPECT_THAT(made, IsEmpty()) << "no bubble is made for a refused layout";
    EXPECT_EQ(board._total_row, 0);
}

TEST_F(MapDataTest, TheFactoryMakesEveryBubbleAndTheLastSlotOfAnEvenRowStaysEmpty) {
    LayoutCells cells(11, 2);
    cells.set(1, 1, 101);
    cells.set(2, 10, 114);
    // Row 2 is even and ends at column 10. This byte has no cell to go to, so three bytes are set
    // but the factory is called twice.
    cells.set(2, 11, 101);
    std::vector<std::pair<int, int>> made;
    board.hooks().createByTypeAndColor = [&](int type, int color) {
        made.emplace_back(type, color);
        return Bubble::create(type, color);
    };
    LogCapture log;
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Factory", cells)));
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(board.getDataAt(2, 10)->_type, 5);
    EXPECT_FALSE(board.getDataAt(2, 11));
    // The stray byte is reported and skipped; it does not refuse the layout.
    EXPECT_THAT(log.lines, Contains(HasSubstr("unused last slot of row 2")));
}

TEST_F(MapDataTest, PropertiesSplitIntoIceAndVinesInListOrderAtEveryLoad) {
    LayoutCells cells(11, 2);
    cells.set(1, 1, 101);
    // In the property text '$' separates fields and records, and single quotes enclose the names.
    // Id 1001 goes to the ice hook, 1002 and 1003 to the vine hook, and 1500 to neither, though it
    // stays in _property, which is why that holds five entries.
    ASSERT_TRUE(board.loadMapInfo(
        writeLayout("Props", cells, 3, 8,
                    "[{'id':1001$'row':0$'col':0}${'id':1003$'row':1$'col':4}${'id':1500$'row':0$'col':1}$"
                    "{'id':1002$'row':0$'col':2}${'id':1001$'row':1$'col':5}]")));
    ASSERT_EQ(iceCalls.size(), 1u);
    EXPECT_THAT(iceCalls[0], ElementsAre(MapProperty{1001, 0, 0}, MapProperty{1001, 1, 5}));
    // The order is that of the list, not of the ids: 1003 stands before 1002.
    EXPECT_THAT(vineCalls[0], ElementsAre(MapProperty{1003, 1, 4}, MapProperty{1002, 0, 2}));
    ASSERT_TRUE(board._property);
    EXPECT_EQ(board._property->size(), 5u);
    EXPECT_TRUE(board.getDataAt(1, 1)) << "a property never changes the cells themselves";
    // Properties count rows and columns from 0 while cells count from 1, so the record with row 1
    // and col 5 belongs to cell (2, 6).
    EXPECT_FALSE(board.getDataAt(2, 6));

    // An empty list and an absent property lead to the same hook calls, one each with an empty
    // list. The difference shows in _property, which has a value just for the first.
    for (const std::optional<std::string>& property :
         {std::optional<std::string>("[]"), std::optional<std::string>()}) {
        iceCalls.clear();
        vineCalls.clear();
        ASSERT_TRUE(board.loadMapInfo(writeLayout("Props", cells, 3, 8, property)));
        EXPECT_THAT(iceCalls, ElementsAre(IsEmpty())) << "ice spreading is switched off for this board";
        EXPECT_THAT(vineCalls, ElementsAre(IsEmpty()));
        EXPECT_EQ(board._property.has_value(), property.has_value());
    }
}

TEST_F(MapDataTest, APropertyTextThatIsNotAListOfRecordsIsRefused) {
    const LayoutCells cells(11, 1);
    // In turn: a single record without the list around it, a record that lacks col, and a record
    // with a space where the '$' belongs.
    for (const std::string& property : {std::string("{'id':1001}"), std::string("[{'id':1001$'row':0}]"),
                                        std::string("[{'id':1001 'row':0}]")}) {
        EXPECT_FALSE(board.loadMapInfo(writeLayout("BadProps", cells, 3, 8, property))) << property;
        EXPECT_THAT(board.loadError(), HasSubstr("property")) << property;
    }
}

TEST_F(MapDataTest, AnIllegalCellIsNeitherWrittenNorRead) {
    ASSERT_TRUE(board.loadMapInfo(writeTopRow("Board", 4)));
    const platform::RefPtr<Bubble> bubble = Bubble::create(1, 1);
    // (2, 11) is the missing last slot of an even row, (1, 12) lies past the width, and the last
    // two use 0 where counting starts at 1.
    for (const MapPos cell : {MapPos{2, 11}, MapPos{1, 12}, MapPos{0, 3}, MapPos{3, 0}}) {
        board.setDataAt(cell.row, cell.col, bubble);
        EXPECT_FALSE(board.getDataAt(cell.row, cell.col)) << cell.row << "," << cell.col;
    }
    EXPECT_EQ(board._total_row, 4);
}

TEST_F(MapDataTest, WritingBelowTheBoardGrowsItAndTheRowCheckTrimsItBack) {
    ASSERT_TRUE(board.loadMapInfo(writeTopRow("Board", 6)));
    EXPECT_EQ(board._total_row, 6) << "empty rows at the bottom count until the first row check";
    // Storing null also grows the board: the row number matters, not what is stored, so 6 rows
    // become 9.
    board.setDataAt(9, 2, nullptr);
    EXPECT_EQ(board._total_row, 9);
    const platform::RefPtr<Bubble> low = Bubble::create(1, 2);
    board.setDataAt(12, 3, low);
    EXPECT_EQ(board.getDataAt(12, 3), low);
    EXPECT_EQ(board.getHelper().getMaxRow(), 12) << "the helper follows the board's row count";
    EXPECT_EQ(board.checkTotalRow(), 12);
    // Removing the lowest bubble does not shrink the board by itself. checkTotalRow looks for the
    // lowest occupied row, here row 1, and stores it as the new count; with no bubble left it
    // returns 0.
    board.setDataAt(12, 3, nullptr);
    EXPECT_EQ(board.checkTotalRow(), 1);
    EXPECT_EQ(board._total_row, 1);
    for (int col = 1; col <= 11; ++col) {
        board.setDataAt(1, col, nullptr);
    }
    EXPECT_EQ(board.checkTotalRow(), 0);
}

TEST_F(MapDataTest, CellHandlersRunOnlyWhenAnOccupantIsReplacedOrRemoved) {
    ASSERT_TRUE(board.loadMapInfo(writeTopRow("Board", 4)));
    const platform::RefPtr<Bubble> old = board.getDataAt(1, 3);
    const platform::RefPtr<Bubble> other = Bubble::create(1, 2);
    // seen is what the board still holds while the handler runs, next is the bubble about to be
    // stored. Together they show that handlers run before the write.
    struct Call {
        platform::RefPtr<Bubble> seen;
        platform::RefPtr<Bubble> next;
    };
    std::vector<Call> calls;
    board.registListener(1, 3, [&](int row, int col, const platform::RefPtr<Bubble>& data) {
        calls.push_back({board.getDataAt(row, col), data});
    });
    // Watches a cell that starts empty. A call would add an entry with two null pointers, so any
    // wrong call shows up in the size.
    board.registListener(2, 3, [&](int, int, const platform::RefPtr<Bubble>&) { calls.push_back({}); });

    board.setDataAt(1, 3, old);
    EXPECT_THAT(calls, IsEmpty()) << "storing the same bubble again";
    board.setDataAt(2, 3, other);
    EXPECT_THAT(calls, IsEmpty()) << "writing into a watched empty cell";
    board.setDataAt(1, 3, nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].seen, old) << "the handler sees the bubble being replaced";
    EXPECT_FALSE(calls[0].next);
    EXPECT_FALSE(board.getDataAt(1, 3));
}

TEST_F(MapDataTest, HandlersRunInOrderTwiceIfRegisteredTwiceAndNewOnesWaitForTheNextChange) {
    ASSERT_TRUE(board.loadMapInfo(writeTopRow("Board", 4)));
    std::vector<std::string> order;
    // Registers another handler on the cell that is being changed. The running change must not
    // pick it up, or the list would grow while it is walked.
    const MapData::CellHandler first = [&](int, int, const platform::RefPtr<Bubble>&) {
        order.push_back("first");
        board.registListener(1, 1,
                             [&](int, int, const platform::RefPtr<Bubble>&) { order.push_back("late"); });
    };
    board.registListener(1, 1, first);
    board.registListener(1, 1, [&](int, int, const platform::RefPtr<Bubble>&) {
        order.push_back("second");
        // Writes to another cell from inside a handler, so setDataAt has to cope with being
        // entered again before the outer write is done.
        board.setDataAt(1, 2, nullptr);
    });
    // The same handler is registered a second time and is not merged with the first, so each
    // change runs it twice.
    board.registListener(1, 1, first);

    const platform::RefPtr<Bubble> replacement = Bubble::create(1, 3);
    board.setDataAt(1, 1, replacement);
    EXPECT_THAT(order, ElementsAre("first", "second", "first"));
    EXPECT_EQ(board.getDataAt(1, 1), replacement) << "the outer write stores its data after the handlers";
    EXPECT_FALSE(board.getDataAt(1, 2)) << "a handler may write other cells";

    order.clear();
    board.setDataAt(1, 1, nullptr);
    // The first change ran "first" twice and so registered two late handlers, which now run after
    // the three older ones. This change registers two more, which wait in turn.
    EXPECT_THAT(order, ElementsAre("first", "second", "first", "late", "late"));
}

TEST_F(MapDataTest, LoadingAndClearingDropTheHandlersAndResetTheTriggers) {
    int exits = 0;
    // The counter goes up by one per load and per clear: 1 after the first load, 2 after the
    // second and 3 after the clear.
    board.hooks().exitSceneClear = [&] { ++exits; };
    const std::string path = writeTopRow("Board", 4);
    ASSERT_TRUE(board.loadMapInfo(path));
    EXPECT_EQ(exits, 1);
    int calls = 0;
    board.registListener(1, 1, [&](int, int, const platform::RefPtr<Bubble>&) { ++calls; });
    ASSERT_TRUE(board.loadMapInfo(path));
    // The cell is occupied again after the second load, so the removal would call the handler if
    // it were still registered.
    board.setDataAt(1, 1, nullptr);
    EXPECT_EQ(calls, 0);
    board.clear();
    EXPECT_EQ(exits, 3);
}

TEST_F(MapDataTest, TheViewRegistrySurvivesALoadButNotAClear) {
    const std::string path = writeTopRow("Board", 4);
    ASSERT_TRUE(board.loadMapInfo(path));
    const platform::RefPtr<Bubble> earlier = board.getDataAt(1, 1);
    // Moves the window away, so that -5 at the end shows the second load set it again.
    board._currentRow = 3;
    ASSERT_TRUE(board.loadMapInfo(path));
    // Each load registers 11 bubbles, and those of the first stay: 11 + 11 = 22. A bubble that has
    // left the cells can still be found by its view.
    EXPECT_EQ(board._viewData.size(), 22u);
    EXPECT_EQ(board._viewData.at(earlier->_view.get()), earlier) << "a falling bubble of the earlier board";

    // Empties the cells and the row count but keeps the registry; clear, called next, drops that
    // as well.
    board.clearWithoutViewData();
    EXPECT_EQ(board._viewData.size(), 22u);
    EXPECT_EQ(board._total_row, 0);
    EXPECT_FALSE(board.getDataAt(1, 1));
    board.clear();
    EXPECT_THAT(board._viewData, IsEmpty());
    EXPECT_EQ(board._total_col, 0);
    EXPECT_EQ(board._display_row, 9);
    EXPECT_FALSE(board._helper);
    EXPECT_EQ(board._currentRow, -5) << "clearing leaves the window position alone";
}

TEST_F(MapDataTest, TheIncrementalReaderReadsThreeRowsPerResume) {
    LayoutCells cells(11, 7);
    // One bubble per row makes the number of occupied cells equal to the number of the last row
    // read, which the loop below relies on.
    for (int row = 1; row <= 7; ++row) {
        cells.set(row, 1, 101);
    }
    // The last argument is the number of rows read per resume. The call itself sets up the board
    // and returns the reader; cells are filled by the resumes.
    const auto reader = board.loadMapInfoCoroutine(
        writeLayout("Bonus", cells, 3, 8, "[{'id':1001$'row':6$'col':0}]"), {}, {}, {}, 3);
    ASSERT_TRUE(reader);
    EXPECT_EQ(board._total_row, 7) << "the board's facts are set before any cell is read";
    EXPECT_EQ(board._currentRow, -2);
    EXPECT_EQ(occupied(), 0);

    std::vector<std::pair<int, int>> spans;
    // resume returns true when it has read rows, including the call that finishes the layout. With
    // 7 rows it does so three times, for 3, 3 and 1 rows, and the fourth call returns false.
    while (reader->resume()) {
        spans.emplace_back(reader->firstRowRead(), reader->lastRowRead());
        EXPECT_EQ(occupied(), reader->lastRowRead());
        // Ice has to wait for the last rows, since a property may name a cell that an earlier
        // resume has not filled yet, such as row 6 here, which is cell row 7.
        EXPECT_EQ(iceCalls.size(), reader->finished() ? 1u : 0u) << "ice is applied by the last resume only";
    }
    EXPECT_THAT(spans, ElementsAre(std::pair{1, 3}, std::pair{4, 6}, std::pair{7, 7}));
    EXPECT_TRUE(reader->finished());
    EXPECT_THAT(iceCalls, ElementsAre(ElementsAre(MapProperty{1001, 6, 0})));
}

TEST_F(MapDataTest, AReaderOfAnEarlierLoadReadsNothing) {
    const std::string path = writeTopRow("Board", 7);
    const auto reader = board.loadMapInfoCoroutine(path, {}, {}, {}, 3);
    ASSERT_TRUE(reader);
    // The second load makes the reader stale. Its board has another width and height, so rows from
    // the old layout would land in the wrong places.
    ASSERT_TRUE(board.loadMapInfo(writeTopRow("Other", 2, 17)));
    EXPECT_FALSE(reader->resume());
    EXPECT_TRUE(reader->finished());
    EXPECT_EQ(board._total_col, 17);
    // All 17 bubbles come from the second layout, whose single filled row is 17 wide; the stale
    // reader added none.
    EXPECT_EQ(occupied(), 17);
}

TEST_F(MapDataTest, AFirstRowOffsetMovesTheLayoutDown) {
    ASSERT_TRUE(board.loadMapInfo(writeTopRow("Board", 4), {}, {}, 2));
    // The offset counts as rows: 2 + 4 = 6. Layout row 1 lands in row 3, which is odd as well, so
    // its eleventh bubble still has a cell.
    EXPECT_EQ(board._total_row, 6);
    EXPECT_FALSE(board.getDataAt(1, 1));
    EXPECT_TRUE(board.getDataAt(3, 11));
    // A negative offset would put rows above row 1, so the load is refused.
    EXPECT_FALSE(board.loadMapInfo(writeTopRow("Board", 4), {}, {}, -1));
}

TEST_F(MapDataTest, RandomBallsArePlainBubblesOfStageColours) {
    ASSERT_TRUE(board.loadMapInfo(writeTopRow("Board", 4)));
    const std::set<int> table(board._color_table.begin(), board._color_table.end());
    std::set<int> seen;
    for (int k = 0; k < 200; ++k) {
        // The result is a bubble-table id, so type and colour are looked up in the table instead
        // of being worked out from the number.
        const int id = board.getRandomBallID();
        const auto row = g_mdata_Bubble->getById(id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->getType(), 1);
        EXPECT_TRUE(table.contains(row->getColor()));
        seen.insert(row->getColor());
    }
    // Equality checks both directions: no foreign colour is drawn and none is left out. 200 draws
    // from a few colours make a miss by chance very unlikely.
    EXPECT_EQ(seen, table) << "every stage colour comes up";
}

TEST_F(MapDataTest, TestBubblesAreMadeByIdAndRegistered) {
    ASSERT_TRUE(board.loadMapInfo(writeTopRow("Board", 4)));
    // Takes a table id, not a type and a colour: 135 gives type 16. The bubble must get its
    // position and its registry entry just as a loaded one does.
    board.createTestBubbleAt(3, 4, 135);
    const platform::RefPtr<Bubble> owl = board.getDataAt(3, 4);
    ASSERT_TRUE(owl);
    EXPECT_EQ(owl->_type, 16);
    EXPECT_EQ(owl->_row, 3);
    EXPECT_EQ(owl->_col, 4);
    EXPECT_EQ(board._viewData.at(owl->_view.get()), owl);
}

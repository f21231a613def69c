// The board dump prints a loaded board, or why its layout was refused.
#include "world/system/game/bubble/BoardDump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "tests/unit/framwork/LogCapture.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"

using ::testing::HasSubstr;

namespace {

using BoardDumpTest = BoardFixture;

}  // namespace

// Ids 101, 138 and 113 cover a normal bubble, a colour 99 kind and a kind with colour 0. One of
// each is enough to check the figures, the cell window and the closing tally.
TEST_F(BoardDumpTest, PrintsTheFiguresTheColourTableTheWindowAndEveryCell) {
    LayoutCells cells(11, 4);
    cells.set(1, 1, 101);
    cells.set(1, 2, 138);
    cells.set(2, 1, 113);
    writeLayout("Stage_001", cells, 3, 8);
    std::ostringstream out;
    EXPECT_EQ(dumpBoard("Stage_001", out), 0);
    const std::string text = out.str();
    EXPECT_THAT(text, HasSubstr("layout res.iphone5.Stage.Data.Stage_001"));
    EXPECT_THAT(text, HasSubstr("width 11, height 4, colorNum 3, bulletNum 8"));
    EXPECT_THAT(text, HasSubstr("random fill band 30 to 40 (no stage row names it)"));
    EXPECT_THAT(text, HasSubstr("_color_table: "));
    // The current row equals total rows minus displayed rows: 4 - 9 = -5. It goes negative when
    // the board is shorter than the window.
    EXPECT_THAT(text, HasSubstr("_total_row 4, _total_col 11, _currentRow -5, _display_row 9"));
    EXPECT_THAT(text, HasSubstr("row  1 |"));
    // A cell prints as type:colour, so id 138 shows as 19:99 and id 113, checked next, as 4:0.
    EXPECT_THAT(text, HasSubstr(" 19:99"));
    EXPECT_THAT(text, HasSubstr("  4:0"));
    EXPECT_THAT(text, HasSubstr("3 occupied cells"));
    EXPECT_THAT(text, HasSubstr("138 kind 19 Morgana colour 99 (Bubble_boss_random) x 1"));

    std::ostringstream again;
    // The full dotted name must give the same text as the short one used above.
    dumpBoard("res.iphone5.Stage.Data.Stage_001", again);
    EXPECT_EQ(again.str(), text) << "a fixed seed makes the dump repeatable";
}

TEST_F(BoardDumpTest, ARefusedLayoutPrintsTheReasonAndFails) {
    LogCapture log;
    std::ostringstream out;
    // This test writes no such layout, so the load fails: the return value is 1 and the reason
    // goes to the caller's stream.
    EXPECT_EQ(dumpBoard("Stage_404", out), 1);
    EXPECT_THAT(out.str(), HasSubstr("board dump refused: "));
    EXPECT_THAT(out.str(), HasSubstr("no file res/iphone5/Stage/Data/Stage_404.json"));
}

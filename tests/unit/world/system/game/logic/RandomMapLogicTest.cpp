// The random colour fill: the sorted pattern list, random orderings, the colour table and the diamond
// colouring of whole boards balanced into the stage's band.
#include "world/system/game/logic/RandomMapLogic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

#include "tests/unit/framwork/LogCapture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

struct Diamond {
    std::array<int, 4> colours;  // top, middle-left, middle-right, bottom
};

// The diamonds of a board as the fill lays them: diamond row i has its tops in row 2i − 2, at odd
// columns for odd i and even columns for even i.
std::vector<Diamond> diamondsOf(const ColorMap& map, int rows, int cols) {
    std::vector<Diamond> out;
    // The diamonds tile the board without sharing a cell. Row 2i holds the bottoms of diamond row
    // i in columns of one parity and the tops of row i + 1 in the other. They also reach past the
    // edges: with 31 rows the last i is 16, whose bottoms lie in row 32, so the map must have a
    // frame around the board.
    for (int i = 1; i <= rows / 2 + 1; ++i) {
        for (int j = 1; j <= cols / 2 + 1; ++j) {
            // For i = 1 the tops are in row 0 at columns 1, 3, 5 and so on; for i = 2 they are in
            // row 2 at columns 0, 2, 4.
            const int r = 2 * i - 2;
            const int c = (i % 2) + 2 * j - 2;
            out.push_back({{map.at(r, c), map.at(r + 1, c), map.at(r + 1, c + 1), map.at(r + 2, c)}});
        }
    }
    return out;
}

// The pattern whose slots have the same equalities as the diamond's colours (each pattern is one way of
// grouping four cells, so the grouping names it).
int patternOf(const Diamond& d) {
    // Only equalities between cells count, not the colours themselves. Colours 3, 5, 5, 3 match
    // the pattern whose top and bottom slots are equal, whose middle slots are equal, and whose
    // two pairs differ, which is number 4. Numbers start at 1, so 0 is free to mean no match.
    for (std::size_t p = 0; p < RandomMapLogic::diamondPattern.size(); ++p) {
        const auto& slots = RandomMapLogic::diamondPattern[p].slots;
        bool same = true;
        for (std::size_t a = 0; a < 4 && same; ++a) {
            for (std::size_t b = 0; b < 4 && same; ++b) {
                same = (slots[a] == slots[b]) == (d.colours[a] == d.colours[b]);
            }
        }
        if (same) {
            return static_cast<int>(p) + 1;
        }
    }
    return 0;
}

double averageWeight(const std::vector<Diamond>& diamonds) {
    double sum = 0;
    for (const Diamond& d : diamonds) {
        const int p = patternOf(d);
        EXPECT_NE(p, 0);
        // patternOf counts from 1 and the array from 0, hence p - 1. An unmatched diamond has
        // already failed the test above and adds nothing to the sum.
        sum += p == 0 ? 0 : RandomMapLogic::diamondPattern[static_cast<std::size_t>(p - 1)].A;
    }
    return sum / static_cast<double>(diamonds.size());
}

}  // namespace

TEST(RandomMapLogicTest, PatternsAreSortedByWeightWithTiesInTheirInsertionOrder) {
    // A diamond has four cells, so a fifth colour adds no pattern and the lists for 5 and 4 are
    // the same. Four cells can be grouped in 1, 7, 6 and 1 ways with one to four colours, which
    // gives lists of 1, 8, 14 and 15 patterns.
    EXPECT_THAT(RandomMapLogic::initPatternList(5),
                ElementsAre(1, 8, 7, 6, 5, 2, 3, 12, 11, 4, 14, 13, 10, 9, 15));
    EXPECT_THAT(RandomMapLogic::initPatternList(4),
                ElementsAre(1, 8, 7, 6, 5, 2, 3, 12, 11, 4, 14, 13, 10, 9, 15));
    EXPECT_THAT(RandomMapLogic::initPatternList(3),
                ElementsAre(1, 8, 7, 6, 5, 2, 3, 12, 11, 4, 14, 13, 10, 9));
    EXPECT_THAT(RandomMapLogic::initPatternList(2), ElementsAre(1, 8, 7, 6, 5, 2, 3, 4));
    EXPECT_THAT(RandomMapLogic::initPatternList(1), ElementsAre(1));
}

TEST(RandomMapLogicTest, OrderingsOfNBeginningWithOneInLexicographicOrder) {
    EXPECT_THAT(RandomMapLogic::colorPattern(3), ElementsAre(ElementsAre(1, 2, 3), ElementsAre(1, 3, 2)));
    const std::vector<std::size_t> counts{
        RandomMapLogic::colorPattern(1).size(), RandomMapLogic::colorPattern(2).size(),
        RandomMapLogic::colorPattern(4).size(), RandomMapLogic::colorPattern(5).size()};
    // With the leading 1 fixed, the other n − 1 places can be ordered freely: (n − 1)! rows, so 1,
    // 1, 6 and 24 for n of 1, 2, 4 and 5.
    EXPECT_THAT(counts, ElementsAre(1u, 1u, 6u, 24u));
    const auto five = RandomMapLogic::colorPattern(5);
    // Vectors compare element by element, so is_sorted checks the lexicographic order directly.
    EXPECT_TRUE(std::is_sorted(five.begin(), five.end()));
    EXPECT_TRUE(
        std::all_of(five.begin(), five.end(), [](const std::vector<int>& row) { return row[0] == 1; }));
}

TEST(RandomMapLogicTest, RandomOrderingsCoverEveryPermutation) {
    platform::Random random(3);
    RandomMapLogic logic(random);
    for (const int n : {1, 2, 3, 4}) {
        std::set<std::vector<int>> seen;
        // The largest case has 24 orderings, so each is expected about 83 times in 2000 draws. The
        // fixed seed makes the outcome the same on each run.
        for (int k = 0; k < 2000; ++k) {
            std::vector<int> order = logic.getRandomColorPattern(n);
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> expected(static_cast<std::size_t>(n));
            for (int v = 1; v <= n; ++v) {
                expected[static_cast<std::size_t>(v - 1)] = v;
            }
            // Sorting a draw must give 1 to n exactly, which rules out a repeated or missing
            // number before the draw is counted.
            ASSERT_EQ(sorted, expected);
            seen.insert(order);
        }
        const std::size_t factorial = n == 1 ? 1 : n == 2 ? 2 : n == 3 ? 6 : 24;
        EXPECT_EQ(seen.size(), factorial) << n << " colours";
    }
}

TEST(RandomMapLogicTest, TheColourTableHoldsDistinctColoursOfOneToFive) {
    platform::Random random(11);
    RandomMapLogic logic(random);
    for (int colours = 1; colours <= 5; ++colours) {
        const std::vector<int> table = logic.getColorTable(colours);
        ASSERT_EQ(table.size(), static_cast<std::size_t>(colours));
        // A set drops duplicates, so equal sizes mean the colours are distinct. With five colours
        // the table is therefore some ordering of 1 to 5.
        EXPECT_EQ(std::set<int>(table.begin(), table.end()).size(), table.size());
        EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](int c) { return c >= 1 && c <= 5; }));
    }
}

TEST(RandomMapLogicTest, TwoColoursInTheDefaultBandLeaveOnlyTheFourthPattern) {
    platform::Random random(5);
    RandomMapLogic logic(random);
    const auto fill = logic.fillMap(31, 11, 30, 40, 2);
    for (const Diamond& d : diamondsOf(fill.colorMap, 31, 11)) {
        EXPECT_EQ(patternOf(d), 4);
        // Pattern 4 checked cell by cell as well, so the result does not rest on patternOf alone.
        EXPECT_EQ(d.colours[0], d.colours[3]);
        EXPECT_EQ(d.colours[1], d.colours[2]);
        EXPECT_NE(d.colours[0], d.colours[1]);
    }
}

TEST(RandomMapLogicTest, ThreeOrMoreColoursBalanceTheAverageWeightIntoTheBand) {
    struct Case {
        int rows, cols, colours;
        double low, high;
    };
    // The boards differ in size and parity. The 4 × 11 one has only 3 × 6 = 18 diamonds, so a
    // single diamond weighs far more in its average than in the 26 × 6 = 156 of the 51 × 11 board.
    for (const Case& c : std::vector<Case>{{17, 17, 3, 30, 40},
                                           {51, 11, 4, 30, 40},
                                           {4, 11, 5, 30, 40},
                                           {25, 11, 4, 12, 22},
                                           {13, 11, 3, 18, 28}}) {
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            // A new generator for each fill ties the result to the seed alone, so a failure can be
            // repeated from the seed in its message.
            platform::Random random(seed);
            RandomMapLogic logic(random);
            const auto fill = logic.fillMap(c.rows, c.cols, c.low, c.high, c.colours);
            // The average takes in the diamonds that reach past the board's edges, as diamondsOf
            // lists them too.
            const double average = averageWeight(diamondsOf(fill.colorMap, c.rows, c.cols));
            EXPECT_GE(average, c.low) << c.rows << "x" << c.cols << " seed " << seed;
            EXPECT_LE(average, c.high) << c.rows << "x" << c.cols << " seed " << seed;
        }
    }
}

TEST(RandomMapLogicTest, EveryBoardCellGetsAStageColour) {
    platform::Random random(9);
    RandomMapLogic logic(random);
    for (const int cols : {11, 17}) {
        // Steps of 5 from 1 give 1, 6, 11 up to 51, so odd and even row counts are both covered,
        // down to a board of a single row.
        for (int rows = 1; rows <= 51; rows += 5) {
            for (const int colours : {1, 2, 3, 4, 5}) {
                const auto fill = logic.fillMap(rows, cols, 5, 50, colours);
                const std::set<int> table(fill.colorTable.begin(), fill.colorTable.end());
                for (int row = 1; row <= rows; ++row) {
                    for (int col = 1; col <= cols; ++col) {
                        ASSERT_TRUE(table.contains(fill.colorMap.at(row, col)))
                            << rows << "x" << cols << " cell " << row << "," << col;
                    }
                }
            }
        }
    }
}

TEST(RandomMapLogicTest, FiveColoursShowAtMostFourPerDiamondAndAllFiveInTheTable) {
    platform::Random random(21);
    RandomMapLogic logic(random);
    const auto fill = logic.fillMap(45, 11, 30, 40, 5);
    EXPECT_EQ(std::set<int>(fill.colorTable.begin(), fill.colorTable.end()), (std::set<int>{1, 2, 3, 4, 5}));
    std::set<int> used;
    for (const Diamond& d : diamondsOf(fill.colorMap, 45, 11)) {
        const std::set<int> mine(d.colours.begin(), d.colours.end());
        EXPECT_LE(mine.size(), 4u);
        // Four cells cannot show five colours, so the full set can only be gathered over all the
        // diamonds of the board.
        used.insert(mine.begin(), mine.end());
    }
    EXPECT_EQ(used.size(), 5u);
}

TEST(RandomMapLogicTest, AnUnreachableBandEndsWithAWarningAndTheFirstDraw) {
    platform::Random random(4);
    RandomMapLogic logic(random);
    LogCapture log;
    // One colour allows only pattern 1, so no redraw can move the average into 30 to 40.
    const auto fill = logic.fillMap(9, 11, 30, 40, 1);
    EXPECT_THAT(log.lines, Contains(HasSubstr("cannot be reached with 1 colours")));
    for (int col = 1; col <= 11; ++col) {
        EXPECT_EQ(fill.colorMap.at(5, col), fill.colorTable[0]);
    }
    // Two more bands that cannot be met, one with its low end above its high end and one from 0 to
    // 4. Each call adds exactly one log line, which makes three with the first.
    logic.fillMap(9, 11, 40, 30, 4);
    logic.fillMap(9, 11, 0, 4, 4);
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST(RandomMapLogicTest, TheSameSeedGivesTheSameFill) {
    // Two generators with equal seeds are needed; a shared one would have moved on after the first
    // fill.
    platform::Random a(77);
    platform::Random b(77);
    const auto first = RandomMapLogic(a).fillMap(21, 11, 30, 40, 4);
    const auto second = RandomMapLogic(b).fillMap(21, 11, 30, 40, 4);
    EXPECT_EQ(first.colorTable, second.colorTable);
    // The frame is compared too: for 21 × 11 the diamonds reach from row 0 to row 22 and from
    // column 0 to column 12.
    for (int row = 0; row <= 22; ++row) {
        for (int col = 0; col <= 12; ++col) {
            ASSERT_EQ(first.colorMap.at(row, col), second.colorMap.at(row, col));
        }
    }
}

#pragma once
// The random colour fill of a stage layout: the board is tiled with four-cell diamonds whose colour
// patterns carry weights, the weights are balanced into the stage's band, and the stage colour table is
// drawn. Layout cells of random colour take their colour from the resulting map when the board loads.
#include <array>
#include <vector>

#include "platform/base/Random.h"

// Colours by layout row and column; row 0 and column 0 (above and left of the layout) are filled too.
class ColorMap {
  public:
    ColorMap() = default;
    ColorMap(int rows, int cols) : cells_(static_cast<std::size_t>(rows), std::vector<int>(cols, 0)) {}

    // The colour of a cell, 0 outside the map.
    int at(int row, int col) const;
    void set(int row, int col, int color);
    // Rows and columns held, counted from 0.
    int rowCount() const { return static_cast<int>(cells_.size()); }
    int colCount() const { return cells_.empty() ? 0 : static_cast<int>(cells_.front().size()); }

  private:
    std::vector<std::vector<int>> cells_;
};

// One shared object, with no state of its own between calls: every draw comes from the generator it was
// made with, so a seeded generator gives the same fill again.
class RandomMapLogic {
  public:
    // A diamond's local colour slots (top, middle-left, middle-right, bottom) and its weight.
    struct Pattern {
        std::array<int, 4> slots;
        int A;
    };
    static constexpr std::array<Pattern, 15> diamondPattern{{
        {{1, 1, 1, 1}, 5},
        {{1, 2, 1, 2}, 20},
        {{1, 1, 2, 2}, 20},
        {{1, 2, 2, 1}, 30},
        {{1, 2, 1, 1}, 10},
        {{1, 1, 2, 1}, 10},
        {{2, 1, 1, 1}, 10},
        {{1, 1, 1, 2}, 10},
        {{3, 2, 1, 3}, 45},
        {{3, 3, 1, 2}, 35},
        {{3, 1, 3, 2}, 25},
        {{1, 3, 3, 2}, 25},
        {{2, 3, 1, 3}, 35},
        {{2, 1, 3, 3}, 35},
        {{3, 2, 1, 4}, 50},
    }};

    struct FillResult {
        ColorMap colorMap;
        std::vector<int> colorTable;
    };

    explicit RandomMapLogic(platform::Random& random = platform::Random::shared()) : random_(random) {}

    // The colour map of a total_row × total_col layout, balanced so that the average pattern weight per
    // diamond lies between a_min and a_max, and the stage colour table of colorNums colours. A band the
    // patterns cannot reach leaves the first draw as it is (with a warning).
    FillResult fillMap(int total_row, int total_col, double a_min, double a_max, int colorNums);
    // colorNum distinct colours of 1 to 5: the first colorNum values of a random ordering of 5.
    std::vector<int> getColorTable(int colorNum);
    // A random ordering of 1 to colorNum: a row of colorPattern(colorNum) and a shift, both uniform.
    std::vector<int> getRandomColorPattern(int colorNum);

    // The orderings of 1 to n that begin with 1, in lexicographic order.
    static std::vector<std::vector<int>> colorPattern(int n);
    // The patterns in use for a colour count (numbers 1 to 15), sorted by weight as the balancing needs:
    // each is inserted at the front when its weight is not above the first's, at the end when not below
    // the last's, otherwise before the first entry of at least its weight.
    static std::vector<int> initPatternList(int colorNum);
    // The number of patterns in use: 1, 8, 14 or 15.
    static int getColorLimit(int colorNum);
    // The number of diamonds of a board: (floor(R / 2) + 1) × (floor(C / 2) + 1).
    static int diamondCount(int total_row, int total_col);

  private:
    platform::Random& random_;
};

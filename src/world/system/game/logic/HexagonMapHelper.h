#pragma once
// The rules of the battle board's offset hex grid: line flags of the rows, the six directions and their
// offsets, neighbour walks and cell legality. Cells count rows and columns from 1, row 1 at the top.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "platform/base/Geometry.h"
#include "platform/base/InlineFunction.h"

// A board cell by row and column, both from 1; what the position conversions hand back.
struct MapPos {
    int row = 0;
    int col = 0;
    friend bool operator==(const MapPos&, const MapPos&) = default;
    friend auto operator<=>(const MapPos&, const MapPos&) = default;
};

// The grid rules of one board: the board store owns one and re-initialises it with its current sizes
// every time it hands it out, so every walker of the board tests legality against the same column count.
// Odd rows (flag 1) hold max_col cells, even rows (flag 0) one fewer, shifted right by half a cell.
class HexagonMapHelper {
  public:
    static constexpr int LINE_FLAG_LESS = 0;
    static constexpr int LINE_FLAG_MORE = 1;

    // Directions, clockwise from top-left.
    static constexpr int TOP_LEFT = 0;
    static constexpr int TOP_RIGHT = 1;
    static constexpr int RIGHT = 2;
    static constexpr int BOTTOM_RIGHT = 3;
    static constexpr int BOTTOM_LEFT = 4;
    static constexpr int LEFT = 5;
    static constexpr std::array<std::string_view, 6> DirectionName{"TOP_LEFT",     "TOP_RIGHT",   "RIGHT",
                                                                   "BOTTOM_RIGHT", "BOTTOM_LEFT", "LEFT"};
    // Unit vectors of the directions, x right and y up.
    static constexpr std::array<platform::Vec2, 6> directionScale{{{-0.5f, 0.8660254f},
                                                                   {0.5f, 0.8660254f},
                                                                   {1.0f, 0.0f},
                                                                   {0.5f, -0.8660254f},
                                                                   {-0.5f, -0.8660254f},
                                                                   {-1.0f, 0.0f}}};

    // Called with (neighbour row, neighbour column, direction).
    // Kept inside the call's own storage (a lambda of a few references), so a walk allocates nothing.
    using NeighbourFn = platform::InlineFunction<void(int row, int col, int direction)>;

    // A grid that knows neither its root flag nor its size: every cell with row and column from 1 is legal,
    // and line flags need the root flag passed in.
    HexagonMapHelper() = default;
    HexagonMapHelper(int root_line_flag, int max_row, int max_col) { init(root_line_flag, max_row, max_col); }
    static HexagonMapHelper create(int root_line_flag, int max_row, int max_col) {
        return HexagonMapHelper(root_line_flag, max_row, max_col);
    }

    void init(int root_line_flag, int max_row, int max_col) {
        root_line_flag_ = root_line_flag;
        max_row_ = max_row;
        max_col_ = max_col;
    }
    std::optional<int> getRootLineFlag() const { return root_line_flag_; }
    std::optional<int> getMaxRow() const { return max_row_; }
    std::optional<int> getMaxCol() const { return max_col_; }

    // root_line_flag − ((row − 1) mod 2), the modulo taken non-negative; the grid's own root flag when none
    // is passed. Without either it logs an error line and gives none.
    std::optional<int> getLineFlag(int row, std::optional<int> root_line_flag = {}) const;
    // The same for a known root flag.
    static int lineFlagOf(int row, int root_line_flag);

    // The (row, column) step of a direction from a row with that flag; none for a direction outside 0-5
    // (and an error line when no flag is given).
    static std::optional<MapPos> getRelativeCoordinate(int direction, std::optional<int> line_flag);
    // The direction from a cell to an adjacent one, −1 when the target is not adjacent. The flag is that of
    // the starting row; the grid's root flag gives it when none is passed.
    int getRelativeDirection(int row, int col, int targetRow, int targetCol,
                             std::optional<int> line_flag = {}) const;

    // Calls func for directions 0 to 5 in order, without a legality test: the callback meets row 0,
    // column 0 and columns past a row's end, and must skip them.
    void forEachNeighboor(int row, int col, const NeighbourFn& func, std::optional<int> line_flag = {}) const;
    // Calls func once for every distinct cell next to a member of `cells` that is not itself a member, with
    // the direction in which it was first met; members in order, directions 0 to 5.
    void forEachNeighboors(std::span<const MapPos> cells, const NeighbourFn& func,
                           std::optional<int> root_line_flag = {}) const;

    // row ≥ 1, column ≥ 1 and, when the grid knows its root flag and column count, column ≤ max_col + the
    // row's flag − 1. There is no upper bound on the row.
    bool checkLegal(int row, int col) const;

  private:
    std::optional<int> root_line_flag_;
    std::optional<int> max_row_;
    std::optional<int> max_col_;
};

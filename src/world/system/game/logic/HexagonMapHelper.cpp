/*
 * Answers neighbour and legality questions for a hex grid stored as rows and columns. Everything
 * rests on the row's line flag, which lineFlagOf derives from the root flag and the row's parity
 * and getRelativeCoordinate turns into column steps. The walks and the direction search apply
 * those steps; a flag passed by the caller takes precedence over the grid's own.
 */
#include "world/system/game/logic/HexagonMapHelper.h"

#include <set>

#include "platform/base/Log.h"

int HexagonMapHelper::lineFlagOf(int row, int root_line_flag) {
    // In C++ the remainder of a negative number is negative: row 0 gives -1, which adding 2 and
    // reducing again turns into 1. With root flag 1, rows 0 to 3 thus get flags 0, 1, 0, 1.
    const int parity = ((row - 1) % 2 + 2) % 2;
    return root_line_flag - parity;
}

std::optional<int> HexagonMapHelper::getLineFlag(int row, std::optional<int> root_line_flag) const {
    const std::optional<int> root = root_line_flag ? root_line_flag : root_line_flag_;
    if (!root) {
        platform::logf(platform::LogLevel::Error,
                       "HexagonMapHelper:getLineFlag -> no root line flag for row {}", row);
        return std::nullopt;
    }
    return lineFlagOf(row, *root);
}

std::optional<MapPos> HexagonMapHelper::getRelativeCoordinate(int direction, std::optional<int> line_flag) {
    if (!line_flag) {
        platform::logf(platform::LogLevel::Error,
                       "HexagonMapHelper:getRelativeCoordinate -> no line flag for direction {}", direction);
        return std::nullopt;
    }
    const int flag = *line_flag;
    switch (direction) {
        case TOP_LEFT:
            // Flag-0 rows sit half a cell to the right, so their diagonal neighbours have higher
            // column numbers. From (5, 3) with flag 1 the upper neighbours are (4, 2) and (4, 3);
            // from (4, 3) with flag 0 they are (3, 3) and (3, 4).
            return MapPos{-1, -flag};
        case TOP_RIGHT:
            return MapPos{-1, 1 - flag};
        case RIGHT:
            return MapPos{0, 1};
        case BOTTOM_RIGHT:
            return MapPos{1, 1 - flag};
        case BOTTOM_LEFT:
            return MapPos{1, -flag};
        case LEFT:
            return MapPos{0, -1};
        default:
            return std::nullopt;
    }
}

int HexagonMapHelper::getRelativeDirection(int row, int col, int targetRow, int targetCol,
                                           std::optional<int> line_flag) const {
    const std::optional<int> flag = line_flag ? line_flag : getLineFlag(row);
    if (!flag) {
        return -1;
    }
    for (int direction = TOP_LEFT; direction <= LEFT; ++direction) {
        // The dereference holds because the flag is known here and the loop stays within the six
        // directions. A target equal to the start matches no step and ends in -1.
        const MapPos step = *getRelativeCoordinate(direction, flag);
        if (row + step.row == targetRow && col + step.col == targetCol) {
            return direction;
        }
    }
    return -1;
}

// The optional argument is the flag of this row, whereas forEachNeighboors takes the root flag,
// since its cells may lie in different rows.
void HexagonMapHelper::forEachNeighboor(int row, int col, const NeighbourFn& func,
                                        std::optional<int> line_flag) const {
    std::optional<int> flag = line_flag;
    if (!flag && root_line_flag_) {
        flag = lineFlagOf(row, *root_line_flag_);
    }
    if (!flag) {
        platform::logf(platform::LogLevel::Error,
                       "HexagonMapHelper:forEachNeighboor -> no line flag at ({}, {})", row, col);
        return;
    }
    for (int direction = TOP_LEFT; direction <= LEFT; ++direction) {
        const MapPos step = *getRelativeCoordinate(direction, flag);
        func(row + step.row, col + step.col, direction);
    }
}

void HexagonMapHelper::forEachNeighboors(std::span<const MapPos> cells, const NeighbourFn& func,
                                         std::optional<int> root_line_flag) const {
    const std::optional<int> root = root_line_flag ? root_line_flag : root_line_flag_;
    if (!root) {
        platform::logLine(platform::LogLevel::Error,
                          "HexagonMapHelper:forEachNeighboors -> no root line flag");
        return;
    }
    // Seeding the set with the members keeps them from being reported, and a failed insert filters
    // repeats. For members (1, 1) and (1, 2) with root flag 1, the shared cell (2, 1) is reported
    // once, as BOTTOM_RIGHT of the first. As in the single-cell walk, illegal cells reach the
    // callback too.
    std::set<MapPos> marked(cells.begin(), cells.end());
    for (const MapPos& cell : cells) {
        const int flag = lineFlagOf(cell.row, *root);
        for (int direction = TOP_LEFT; direction <= LEFT; ++direction) {
            const MapPos step = *getRelativeCoordinate(direction, flag);
            const MapPos next{cell.row + step.row, cell.col + step.col};
            if (marked.insert(next).second) {
                func(next.row, next.col, direction);
            }
        }
    }
}

bool HexagonMapHelper::checkLegal(int row, int col) const {
    if (row < 1 || col < 1) {
        return false;
    }
    if (!root_line_flag_ || !max_col_) {
        return true;
    }
    // With root flag 1 and 11 columns, row 1 ends at 11 + 1 - 1 = 11 and row 2 at 11 + 0 - 1 = 10.
    return col <= *max_col_ + lineFlagOf(row, *root_line_flag_) - 1;
}

#pragma once
// The board's offset hexagon grid as the layouts use it: rows and columns from 1, odd rows full,
// even rows one cell fewer and shifted half a cell right, directions numbered clockwise from
// top-left. Shared by the generator, the validator and the play-out model.
#include <array>
#include <cstdlib>

namespace stagegen {

// A cell by row and column, both from 1.
struct CellPos {
    int row = 0;
    int col = 0;
    bool operator==(const CellPos&) const = default;
    auto operator<=>(const CellPos&) const = default;
};

// 1 for a full (odd) row, 0 for a short (even) row.
inline int lineFlag(int row) {
    return 1 - (((row - 1) % 2) + 2) % 2;
}

inline int rowCells(int row, int width) {
    return width + lineFlag(row) - 1;
}

inline bool legalCell(int row, int col, int width) {
    return row >= 1 && col >= 1 && col <= rowCells(row, width);
}

enum Direction { TopLeft = 0, TopRight = 1, Right = 2, BottomRight = 3, BottomLeft = 4, Left = 5 };

inline CellPos neighbour(CellPos cell, int direction) {
    const int flag = lineFlag(cell.row);
    switch (direction) {
        case TopLeft:
            return {cell.row - 1, cell.col - flag};
        case TopRight:
            return {cell.row - 1, cell.col + 1 - flag};
        case Right:
            return {cell.row, cell.col + 1};
        case BottomRight:
            return {cell.row + 1, cell.col + 1 - flag};
        case BottomLeft:
            return {cell.row + 1, cell.col - flag};
        default:
            return {cell.row, cell.col - 1};
    }
}

inline std::array<CellPos, 6> neighbours(CellPos cell) {
    std::array<CellPos, 6> all{};
    for (int d = 0; d < 6; ++d) {
        all[static_cast<std::size_t>(d)] = neighbour(cell, d);
    }
    return all;
}

// The two cells below a middle animal, lower-left first.
inline std::array<CellPos, 2> frogSons(CellPos cell) {
    return {neighbour(cell, BottomLeft), neighbour(cell, BottomRight)};
}

// Steps between two cells on the grid.
inline int hexDistance(CellPos a, CellPos b) {
    auto axialQ = [](CellPos c) {
        const int y = c.row - 1;
        return (c.col - 1) - (y - (y & 1)) / 2;
    };
    const int dq = axialQ(a) - axialQ(b);
    const int dr = a.row - b.row;
    return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

// The mirror image of a cell about the board's vertical centre line.
inline CellPos mirrorCell(CellPos cell, int width) {
    return {cell.row, rowCells(cell.row, width) + 1 - cell.col};
}

}  // namespace stagegen

#pragma once
// A stage layout as the game ships it: size, colours, shots and one byte per cell (0 empty, else a
// bubble-kind id), stored as a JSON record whose `data` field is the cells in Base64. The generator and
// the validator read it through the game's own reader and cell decoder, and write it here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/stagegen/HexGrid.h"

namespace stagegen {

// One layout record: its fields and its cells, row-major from row 1.
struct StageLayout {
    std::string name;
    int width = 0;
    int height = 0;
    int colorNum = 0;
    int bulletNum = 0;
    std::vector<std::uint8_t> cells;  // width × height bytes, row-major from row 1
    std::optional<std::string> property;

    std::uint8_t at(int row, int col) const {
        if (row < 1 || row > height || col < 1 || col > width) {
            return 0;
        }
        return cells[static_cast<std::size_t>((row - 1) * width + (col - 1))];
    }
    std::uint8_t at(CellPos cell) const { return at(cell.row, cell.col); }
    void set(CellPos cell, std::uint8_t id) {
        cells[static_cast<std::size_t>((cell.row - 1) * width + (cell.col - 1))] = id;
    }
    int occupied() const;
    // Last row holding a bubble, 0 for an empty layout.
    int lastOccupiedRow() const;
    int firstOccupiedRow() const;
};

// The file text of a layout: the record's fields in the shipped order height, bulletNum, data,
// width, colorNum, name (and property when present), one per line.
std::string layoutFileText(const StageLayout& layout);

// A read layout, or the faults that kept it from being read.
struct LayoutReadResult {
    std::optional<StageLayout> layout;
    std::vector<std::string> problems;  // format faults, each naming the field
};
// Reads a layout file's text with the game's reader (the fields by name and kind; their ranges are the
// validator's rules) and decoder (the cells, padded with "=" as the game pads them); stricter than the
// game, it also reports fields the game ignores and a cell text of the wrong length.
LayoutReadResult readLayoutText(std::string_view text);

// Layout names: Stage_001 (the game's own `stageLayoutName`), Endless_03_07, Relaxed_102_05.
std::string stageLayoutName(int stage);
std::string endlessLayoutName(int band, int number);
std::string bonusLayoutName(int band, int number);
// The file of a layout inside the layout folder.
std::string layoutFileName(const std::string& name);

}  // namespace stagegen

#pragma once
// A stage layout as the game ships it: size, colours, shots and one byte per cell (0 empty, else a
// bubble-kind id), stored as a JSON record whose `data` field is the cells in Base64. This is
// the one reader and writer of the format for the generator and the validator.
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

// Standard Base64 (RFC 4648 alphabet, "=" padding).
std::string encodeBase64(const std::vector<std::uint8_t>& bytes);
// Decodes a padded text; nothing when a character lies outside the alphabet or the padding is wrong.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);
// What a reader does first: pads with "=" to a multiple of four characters.
std::string padBase64(std::string_view text);

// The file text of a layout: the record's fields in the shipped order height, bulletNum, data,
// width, colorNum, name (and property when present), one per line.
std::string layoutFileText(const StageLayout& layout);

// A read layout, or the faults that kept it from being read.
struct LayoutReadResult {
    std::optional<StageLayout> layout;
    std::vector<std::string> problems;  // format faults, each naming the field
};
// Reads a layout file's text; the fields are taken by name and the cells decoded.
LayoutReadResult readLayoutText(std::string_view text);

// Layout names: Stage_001, Endless_03_07, Relaxed_102_05.
std::string stageLayoutName(int stage);
std::string endlessLayoutName(int band, int number);
std::string bonusLayoutName(int band, int number);
// The file of a layout inside the layout folder.
std::string layoutFileName(const std::string& name);

}  // namespace stagegen

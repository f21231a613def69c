/*
 * Turns a layout into its JSON file text and back, and builds the names that layouts go by.
 * Reading runs in steps: the game's parser takes the fields, MapLoader decodes the cells, and
 * their number is compared with width × height. A failure in any of these ends the read with a
 * problem and no layout.
 */
#include "tools/stagegen/StageLayout.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "world/system/game/logic/MapLoader.h"
#include "world/system/game/logic/StageCatalogue.h"
#include "world/system/game/logic/StageLayout.h"

namespace stagegen {

namespace {

// Two digits are a minimum, not a limit: 3 gives "03", while 102 stays "102".
std::string twoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

int StageLayout::occupied() const {
    int count = 0;
    for (std::uint8_t byte : cells) {
        count += byte != 0 ? 1 : 0;
    }
    return count;
}

// Scans from the bottom row up, so the first bubble met decides. Rows count from 1, which keeps 0
// free to mean an empty layout.
int StageLayout::lastOccupiedRow() const {
    for (int row = height; row >= 1; --row) {
        for (int col = 1; col <= width; ++col) {
            if (at(row, col) != 0) {
                return row;
            }
        }
    }
    return 0;
}

int StageLayout::firstOccupiedRow() const {
    for (int row = 1; row <= height; ++row) {
        for (int col = 1; col <= width; ++col) {
            if (at(row, col) != 0) {
                return row;
            }
        }
    }
    return 0;
}

std::string layoutFileText(const StageLayout& layout) {
    // The ordered type keeps fields in the order they are assigned; plain nlohmann::json would
    // sort them by name. Moving an assignment below therefore changes the file.
    nlohmann::ordered_json record;
    record["height"] = layout.height;
    record["bulletNum"] = layout.bulletNum;
    record["data"] = MapLoader::encode(layout.cells);
    record["width"] = layout.width;
    record["colorNum"] = layout.colorNum;
    record["name"] = layout.name;
    if (layout.property) {
        record["property"] = *layout.property;
    }
    return record.dump(2) + "\n";
}

LayoutReadResult readLayoutText(std::string_view text) {
    LayoutReadResult result;
    std::string why;
    std::vector<std::string> otherFields;
    std::optional<::StageLayout> record = parseStageLayoutRecord(text, why, &otherFields, false);
    if (!record) {
        result.problems.push_back("the game refuses it: it " + why);
        return result;
    }
    // These problems do not stop the read, so a result can hold a layout and problems together;
    // callers need to look at both.
    for (const std::string& key : otherFields) {
        result.problems.push_back("unknown field `" + key + "`");
    }
    StageLayout layout;
    layout.name = record->name;
    layout.width = record->width;
    layout.height = record->height;
    layout.colorNum = record->colorNum;
    layout.bulletNum = record->bulletNum;
    layout.property = record->property;
    const std::string& data = record->data;
    const std::size_t expected =
        static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
    std::string padded = data;
    while (padded.size() % 4 != 0) {
        padded += '=';
    }
    const auto bytes = MapLoader::decode(padded);
    if (!bytes) {
        result.problems.emplace_back("field `data` is not Base64");
        return result;
    }
    // Must pass before the cells are stored, since `at` and `set` index them by width and height
    // alone.
    if (bytes->size() != expected) {
        result.problems.push_back("field `data` decodes to " + std::to_string(bytes->size()) +
                                  " bytes, not width × height = " + std::to_string(expected));
        return result;
    }
    // Measures the text as it stood before padding. Ten cells need (10 + 2) / 3 * 4 = 16
    // characters, so a 14-character text without its "=" signs decodes but is still reported.
    if (data.size() != (expected + 2) / 3 * 4) {
        result.problems.push_back("field `data` holds " + std::to_string(data.size()) + " characters, not " +
                                  std::to_string((expected + 2) / 3 * 4));
    }
    layout.cells = *bytes;
    result.layout = std::move(layout);
    return result;
}

std::string stageLayoutName(int stage) {
    // The leading `::` picks the game's global function; without it this one would call itself.
    return ::stageLayoutName(stage);
}

std::string endlessLayoutName(int band, int number) {
    return "Endless_" + twoDigits(band) + "_" + twoDigits(number);
}

std::string bonusLayoutName(int band, int number) {
    return "Relaxed_" + twoDigits(band) + "_" + twoDigits(number);
}

std::string layoutFileName(const std::string& name) {
    return name + ".json";
}

}  // namespace stagegen

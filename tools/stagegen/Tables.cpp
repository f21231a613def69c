/*
 * Loads three JSON tables into maps keyed by id and looks rows up in them. Loading does not stop
 * at a fault: an unreadable file leaves its table empty, a bad column leaves a default value, and
 * each adds a line to `problems`. A caller learns whether the tables are complete from that list,
 * not from the returned object.
 */
#include "tools/stagegen/Tables.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "platform/base/JsonText.h"

namespace stagegen {

namespace {

// Gives the parsed array, or nothing after adding exactly one problem that starts with the path.
std::optional<nlohmann::json> readArray(const std::string& path, std::vector<std::string>& problems) {
    std::ifstream in(path);
    if (!in) {
        problems.push_back(path + ": cannot be read");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string jsonError;
    std::optional<nlohmann::json> rows = platform::parseJsonText(text.str(), jsonError);
    if (!rows) {
        problems.push_back(path + ": not JSON: " + jsonError);
        return std::nullopt;
    }
    // Valid JSON of another shape, such as an object, is refused here because `load` walks the
    // rows by position.
    if (!rows->is_array()) {
        problems.push_back(path + ": not a JSON array");
        return std::nullopt;
    }
    return rows;
}

// A row that is not an object is handled too: `find` then returns `end()`, so the column is
// reported as missing and the fallback is used.
int integerColumn(const nlohmann::json& row, const char* column, const std::string& where,
                  std::vector<std::string>& problems, int fallback = 0) {
    const auto it = row.find(column);
    if (it == row.end() || !it->is_number()) {
        problems.push_back(where + ": column `" + column + "` missing or not a number");
        return fallback;
    }
    // Any JSON number is accepted and its fraction is cut off, so 2.9 becomes 2.
    return static_cast<int>(it->get<double>());
}

}  // namespace

Tables Tables::load(const std::string& dataDir, std::vector<std::string>& problems) {
    Tables tables;
    if (auto rows = readArray(dataDir + "/Bubble.json", problems)) {
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const auto& row = (*rows)[i];
            // Row numbers in messages count from 1, so the first array element is reported as row
            // 1.
            const std::string where = "Bubble.json row " + std::to_string(i + 1);
            BubbleKind kind;
            kind.id = integerColumn(row, "id", where, problems);
            kind.type = integerColumn(row, "type", where, problems);
            kind.colour = integerColumn(row, "color", where, problems);
            kind.isroot = integerColumn(row, "isroot", where, problems);
            kind.clear = integerColumn(row, "clear", where, problems);
            kind.trigger = integerColumn(row, "trigger", where, problems);
            kind.drop = integerColumn(row, "drop", where, problems);
            // The row is stored even when columns were reported. A later row with the same id
            // replaces the earlier one, and rows without a usable id all land on key 0.
            tables.kinds_[kind.id] = kind;
        }
    }
    // Each table is read on its own, so a failure in the one before does not keep this one from
    // loading.
    if (auto rows = readArray(dataDir + "/c_stage.json", problems)) {
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const auto& row = (*rows)[i];
            const std::string where = "c_stage.json row " + std::to_string(i + 1);
            StageRow stage;
            stage.id = integerColumn(row, "id", where, problems);
            stage.type = integerColumn(row, "type", where, problems);
            stage.mark = integerColumn(row, "mark", where, problems);
            stage.chapter = integerColumn(row, "chapter", where, problems);
            stage.score1 = integerColumn(row, "score1", where, problems);
            stage.score2 = integerColumn(row, "score2", where, problems);
            stage.score3 = integerColumn(row, "score3", where, problems);
            // The `contains` test has to come first, because `[]` on a const JSON object must not
            // be given a missing key. A row without a text here keeps an empty `map`, for which
            // `layoutNameOfMap` returns nothing.
            if (row.contains("map") && row["map"].is_string()) {
                stage.map = row["map"].get<std::string>();
            } else {
                problems.push_back(where + ": column `map` missing or not a text");
            }
            tables.stages_[stage.id] = stage;
        }
    }
    if (auto rows = readArray(dataDir + "/c_endless.json", problems)) {
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const auto& row = (*rows)[i];
            const std::string where = "c_endless.json row " + std::to_string(i + 1);
            EndlessRow band;
            band.id = integerColumn(row, "id", where, problems);
            band.type = integerColumn(row, "type", where, problems);
            band.minstage = integerColumn(row, "minstage", where, problems);
            band.maxstage = integerColumn(row, "maxstage", where, problems);
            tables.endless_[band.id] = band;
        }
    }
    return tables;
}

// The pointer leads into this object's own map: it stays valid while other kinds are added, but
// not beyond the life of the tables. An unknown id gives null.
const BubbleKind* Tables::kind(int id) const {
    const auto it = kinds_.find(id);
    return it == kinds_.end() ? nullptr : &it->second;
}

const StageRow* Tables::stage(int id) const {
    const auto it = stages_.find(id);
    return it == stages_.end() ? nullptr : &it->second;
}

std::optional<std::string> layoutNameOfMap(const std::string& map) {
    static const std::string prefix = "Stage.Data.";
    // `rfind` with position 0 tests only the start of the text. The size check turns away a bare
    // "Stage.Data.", which would leave an empty name.
    if (map.rfind(prefix, 0) != 0 || map.size() == prefix.size()) {
        return std::nullopt;
    }
    const std::string name = map.substr(prefix.size());
    // A further dot means a deeper path: "Stage.Data.Stage_001" passes, "Stage.Data.Old.Stage_001"
    // gives nothing.
    if (name.find('.') != std::string::npos) {
        return std::nullopt;
    }
    return name;
}

}  // namespace stagegen

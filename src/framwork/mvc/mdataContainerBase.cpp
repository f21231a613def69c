/*
 * Turns JSON text into config rows, checks them against a column list, and finds row numbers by
 * key. Rows come from read or parse; the constructors that take a column list pass them on to
 * checkAndIndex, which keeps the whole table or none of it. createIndex then goes over _data and
 * records row numbers, which findByIndex returns. An index therefore matches only the _data it was
 * built from and has to be built again if _data is replaced. Load problems go to the log and,
 * where the caller passes a vector, are collected for loadErrors_.
 */
#include "framwork/mvc/mdataContainerBase.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "framwork/utils/assert.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

namespace {

// Error lines written for one file before the rest are only counted.
constexpr std::size_t kLoggedErrorsPerFile = 10;

std::string_view kindName(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Number:
            return "a number";
        case ColumnKind::Text:
            return "a text";
        case ColumnKind::Any:
            break;
    }
    return "a number or a text";
}

// The shown text is kept to 40 bytes so that a large nested cell cannot flood an error line: a
// dump of 41 bytes is cut to 37 and gets three dots, while one of 40 stays whole. A nil matches
// none of the kinds and keeps the general "a value".
std::string describeValue(const platform::Value& value) {
    std::string kind = "a value";
    if (value.isNumber()) {
        kind = "a number";
    } else if (value.isText()) {
        kind = "a text";
    } else if (value.isBool()) {
        kind = "a boolean";
    } else if (value.isList()) {
        kind = "an array";
    } else if (value.isRecord()) {
        kind = "an object";
    }
    std::string shown = value.dump();
    if (shown.size() > 40) {
        // Cut in place: GCC 12's optimiser warns (-Warray-bounds) on a temporary substring + literal.
        shown.resize(37);
        shown += "...";
    }
    return fmt::format("{} {}", kind, shown);
}

// Any still refuses booleans, lists and records, so every cell that fits can also become a
// ConfigKey. checkRows tests for nil first, so that a missing cell is not reported as one of the
// wrong kind.
bool fits(ColumnKind kind, const platform::Value& cell) {
    switch (kind) {
        case ColumnKind::Number:
            return cell.isNumber();
        case ColumnKind::Text:
            return cell.isText();
        case ColumnKind::Any:
            break;
    }
    return cell.isNumber() || cell.isText();
}

// "row 3" or, when the row has a usable id, "row 3 (id 1004)".
std::string rowLabel(std::size_t row, const platform::Value& record) {
    // The id is looked up even when the column list has no "id", since it serves only to help find
    // the row in the file.
    if (auto id = ConfigKey::fromCell(record.get("id"))) {
        return fmt::format("row {} (id {})", row, id->describe());
    }
    return fmt::format("row {}", row);
}

// Checks every row against the column list; returns the problems, and warns once about extra columns.
std::vector<std::string> checkRows(const std::string& path, const ConfigArray& rows,
                                   std::span<const ColumnSpec> columns) {
    std::vector<std::string> problems;
    std::set<std::string, std::less<>> unknown;
    // Duplicate ids count as problems only for tables that list an "id" column.
    bool checkIds = false;
    for (const ColumnSpec& column : columns) {
        checkIds = checkIds || column.name == "id";
    }
    std::unordered_map<ConfigKey, std::size_t, ConfigKeyHash> firstRowOfId;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const platform::Value& record = rows.row(r);
        // A row that is not an object has no columns to check, so it gives one problem instead of
        // one for each listed column. Rows are numbered from 0 in the messages.
        if (!record.isRecord()) {
            problems.push_back(
                fmt::format("{}: row {}: expected an object, found {}", path, r, describeValue(record)));
            continue;
        }
        for (const ColumnSpec& column : columns) {
            const platform::Value& cell = record.get(column.name);
            if (cell.isNil()) {
                problems.push_back(
                    fmt::format("{}: {}, column \"{}\": missing", path, rowLabel(r, record), column.name));
            } else if (!fits(column.kind, cell)) {
                problems.push_back(fmt::format("{}: {}, column \"{}\": expected {}, found {}", path,
                                               rowLabel(r, record), column.name, kindName(column.kind),
                                               describeValue(cell)));
            }
        }
        // Extra columns are gathered in a set, so each name appears once in the warning however
        // many rows carry it. They are not added to the problems and do not empty the table.
        for (const auto& [name, cell] : record.fields()) {
            bool known = false;
            for (const ColumnSpec& column : columns) {
                known = known || column.name == name;
            }
            if (!known) {
                unknown.insert(name);
            }
        }
        if (checkIds) {
            // An id that makes no key needs no message here: "id" is in the column list at this
            // point, so the loop over the columns has already reported it as missing or of the
            // wrong kind.
            if (auto id = ConfigKey::fromCell(record.get("id"))) {
                // emplace leaves an existing entry alone, so each repeat is reported against the
                // first row. With the same id in rows 2, 5 and 7 there are two problems, for rows
                // 5 and 7, and both name row 2.
                auto [it, fresh] = firstRowOfId.emplace(*id, r);
                if (!fresh) {
                    problems.push_back(
                        fmt::format("{}: row {}, column \"id\": duplicate id {} (first in row {})", path, r,
                                    id->describe(), it->second));
                }
            }
        }
    }
    if (!unknown.empty()) {
        std::string names;
        for (const std::string& name : unknown) {
            // Appended piecewise: GCC 12's optimiser warns (-Warray-bounds) on a literal + string here.
            if (!names.empty()) {
                names += ", ";
            }
            names += name;
        }
        platform::logf(platform::LogLevel::Warning, "{}: columns not in the table's column list, ignored: {}",
                       path, names);
    }
    return problems;
}

// With 13 errors this writes the first 10, then "3 more errors", then the closing line; with
// exactly 10 the count line is left out. Only the log is shortened, as the caller's vector keeps
// them all.
void logLoadErrors(const std::string& path, const std::vector<std::string>& errors) {
    for (std::size_t i = 0; i < errors.size() && i < kLoggedErrorsPerFile; ++i) {
        platform::logLine(platform::LogLevel::Error, errors[i]);
    }
    if (errors.size() > kLoggedErrorsPerFile) {
        platform::logf(platform::LogLevel::Error, "{}: {} more errors", path,
                       errors.size() - kLoggedErrorsPerFile);
    }
    platform::logf(platform::LogLevel::Error, "{}: not loaded, the table is empty", path);
}

// No rows, for a file that cannot be read or holds no JSON array; the error is logged and kept.
std::shared_ptr<const ConfigArray> failedRead(const std::string& path, std::vector<std::string>* errors,
                                              std::string error) {
    // The constructor that takes only a path passes no vector, so a failed read shows up there in
    // the log but not in loadErrors().
    if (errors) {
        errors->push_back(error);
    }
    logLoadErrors(path, {error});
    // An empty array instead of a null pointer lets createIndex and the row iterator use _data
    // without a null check.
    return std::make_shared<ConfigArray>();
}

}  // namespace

// Numbers are held as double, so whole numbers stay distinct keys up to 2^53; beyond that,
// neighbouring ids can fall together.
std::optional<ConfigKey> ConfigKey::fromCell(const platform::Value& cell) {
    if (cell.isNumber()) {
        return ConfigKey(cell.asNumber());
    }
    if (cell.isText()) {
        return ConfigKey(cell.textRef());
    }
    return std::nullopt;
}

std::string ConfigKey::describe() const {
    if (const double* number = std::get_if<double>(&value_)) {
        return fmt::format("{}", *number);
    }
    return fmt::format("\"{}\"", std::get<std::string>(value_));
}

// Equal keys must have equal hashes. That holds because a number and a text are never equal and
// each kind always takes its own branch. The constant only moves texts to other hash values than
// their plain string hash; lookups stay correct with any fixed constant.
std::size_t ConfigKey::hash() const {
    if (const double* number = std::get_if<double>(&value_)) {
        return std::hash<double>()(*number);
    }
    return std::hash<std::string>()(std::get<std::string>(value_)) ^ 0x9e3779b97f4a7c15ull;
}

// _data is declared before _path and so is initialised first; read must be given the parameter,
// because _path does not exist yet at that moment. After a failed read the "id" index is still
// built, just empty, so lookups by id find nothing instead of stopping on an unknown index.
ConfigTable::ConfigTable(const std::string& path) : _data(read(path)), _path(path) {
    createIndex("id", "id");
}

ConfigTable::ConfigTable(const std::string& path, std::span<const ColumnSpec> columns) : _path(path) {
    // Collected separately so that checkAndIndex can tell a failed read from a file that holds an
    // empty array, which is a valid table without rows.
    std::vector<std::string> readErrors;
    std::shared_ptr<const ConfigArray> rows = read(path, &readErrors);
    checkAndIndex(std::move(rows), std::move(readErrors), columns);
}

ConfigTable::ConfigTable(const std::string& path, std::span<const ColumnSpec> columns, std::string_view text)
    : _path(path) {
    std::vector<std::string> readErrors;
    std::shared_ptr<const ConfigArray> rows = parse(text, path, &readErrors);
    checkAndIndex(std::move(rows), std::move(readErrors), columns);
}

// The rows are checked only when reading succeeded. A failed read was already logged by
// failedRead, so its errors are just stored here and not logged a second time.
void ConfigTable::checkAndIndex(std::shared_ptr<const ConfigArray> rows, std::vector<std::string> readErrors,
                                std::span<const ColumnSpec> columns) {
    const std::string& path = _path;
    if (readErrors.empty()) {
        loadErrors_ = checkRows(path, *rows, columns);
        if (!loadErrors_.empty()) {
            logLoadErrors(path, loadErrors_);
            // One bad cell drops every row, so no reader ever works with a partly valid table. If
            // "id" is in the column list, it also means the assertion in createIndex cannot fail
            // for the rows that remain.
            rows = std::make_shared<ConfigArray>();
        }
    } else {
        loadErrors_ = std::move(readErrors);
    }
    // Has to come before createIndex, which reads its cells through _data.
    _data = std::move(rows);
    createIndex("id", "id");
}

// Null becomes an empty array. As no index exists yet, a lookup by "id" stops on the assertion in
// findByIndex until createIndex has been called for it.
ConfigTable::ConfigTable(std::shared_ptr<const ConfigArray> data)
    : _data(data ? std::move(data) : std::make_shared<ConfigArray>()), _path("not path") {}

std::shared_ptr<const ConfigArray> ConfigTable::read(const std::string& path,
                                                     std::vector<std::string>* errors) {
    std::optional<std::string> text = platform::FileUtils::instance().getStringFromFile(path);
    if (!text) {
        return failedRead(path, errors, fmt::format("{}: file not found on the search paths", path));
    }
    return parse(*text, path, errors);
}

std::shared_ptr<const ConfigArray> ConfigTable::parse(std::string_view text, const std::string& path,
                                                      std::vector<std::string>* errors) {
    std::string parseError;
    std::optional<platform::Value> parsed = platform::Value::parseJson(text, &parseError);
    if (!parsed) {
        return failedRead(path, errors, fmt::format("{}: not valid JSON: {}", path, parseError));
    }
    if (!parsed->isList()) {
        return failedRead(
            path, errors,
            fmt::format("{}: expected a JSON array of rows, found {}", path, describeValue(*parsed)));
    }
    return std::make_shared<ConfigArray>(std::move(parsed->items()));
}

platform::Value ConfigTable::getData(std::size_t index, std::string_view name) const {
    return readConfigCell(*_data, index, name);
}

// `name` is what lookups ask for; `newIndexName` and `secondIndex` are columns. Over one column
// with the values 10, 20, 10 the result is 10 -> row 2 and 20 -> row 1. Over two columns with the
// rows (1, a), (1, b), (2, a) it is 1 -> {a: 0, b: 1} and 2 -> {a: 2}. The index is completed in a
// local and stored at the end, so an older one of that name is replaced as a whole.
void ConfigTable::createIndex(std::string_view name, std::string_view newIndexName,
                              std::string_view secondIndex) {
    fwAssert(!name.empty(), "mdataBase:createIndex param name is nil");
    fwAssert(!newIndexName.empty(), "mdataBase:createIndex param newIndexName is nil");
    Index index;
    index.firstColumn = std::string(newIndexName);
    index.secondColumn = std::string(secondIndex);
    for (std::size_t r = 0; r < _data->size(); ++r) {
        std::optional<ConfigKey> first = ConfigKey::fromCell(getData(r, newIndexName));
        if (secondIndex.empty()) {
            // The check must precede the dereference below, since an empty optional holds no key
            // to move from.
            fwAssert(first.has_value(), "mdataBase:createIndex -> there is no index: {} in table",
                     newIndexName);
            index.rows.insert_or_assign(std::move(*first), r);
            continue;
        }
        std::optional<ConfigKey> second = ConfigKey::fromCell(getData(r, secondIndex));
        fwAssert(first.has_value() && second.has_value(),
                 "mdataBase:createIndex -> there is no index: {} {} in table", newIndexName, secondIndex);
        index.pairs[std::move(*first)].insert_or_assign(std::move(*second), r);
    }
    _mutl_index.insert_or_assign(std::string(name), std::move(index));
}

std::optional<std::size_t> ConfigTable::findByIndex(std::string_view name, const ConfigKey& f_index) const {
    auto it = _mutl_index.find(name);
    fwAssert(it != _mutl_index.end(), "mdataBase:getByIndex -> no index named {}", name);
    const Index& index = it->second;
    // A two-column index fills only `pairs`, so one key cannot name a row in it. An unknown index
    // name stops the program, while an unknown key is an ordinary miss.
    if (!index.secondColumn.empty()) {
        return std::nullopt;
    }
    auto row = index.rows.find(f_index);
    if (row == index.rows.end()) {
        return std::nullopt;
    }
    return row->second;
}

std::optional<std::size_t> ConfigTable::findByIndex(std::string_view name, const ConfigKey& f_index,
                                                    const ConfigKey& s_index) const {
    auto it = _mutl_index.find(name);
    fwAssert(it != _mutl_index.end(), "mdataBase:getByIndex -> no index named {}", name);
    const Index& index = it->second;
    if (index.secondColumn.empty()) {
        return std::nullopt;
    }
    // Both levels use find, so a miss adds no empty entry. With 1 -> {a: 0, b: 1} and 2 -> {a: 2},
    // the keys (1, b) give row 1, (2, b) fail at the second level and (3, a) at the first.
    auto firstLevel = index.pairs.find(f_index);
    if (firstLevel == index.pairs.end()) {
        return std::nullopt;
    }
    auto row = firstLevel->second.find(s_index);
    if (row == firstLevel->second.end()) {
        return std::nullopt;
    }
    return row->second;
}

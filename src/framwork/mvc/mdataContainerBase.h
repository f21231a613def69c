#pragma once
// The whole-table side of the config tables: loading one JSON-array file, checking it against the
// table's column list, the lookup indexes and the typed row objects handed out by id, by index or by
// iteration.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "framwork/mvc/mdataBase.h"
#include "platform/base/Value.h"

// A lookup key of a config-table index: a number (whole numbers and equal reals are one key) or a text.
// A text never equals a number, even when it holds the same digits.
class ConfigKey {
  public:
    template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) ConfigKey(T number)
        : value_(static_cast<double>(number)) {}
    // A named game number (a plain enumeration over int) keys as its number.
    template <typename T>
    requires std::is_enum_v<T> ConfigKey(T number)
        : value_(static_cast<double>(static_cast<std::underlying_type_t<T>>(number))) {}
    ConfigKey(std::string text) : value_(std::move(text)) {}
    ConfigKey(std::string_view text) : value_(std::string(text)) {}
    ConfigKey(const char* text) : value_(std::string(text)) {}

    // The key of a cell: numbers and texts make keys, anything else (also a missing cell) none.
    static std::optional<ConfigKey> fromCell(const platform::Value& cell);

    bool isNumber() const { return std::holds_alternative<double>(value_); }
    // For messages: a number as written (1001, 0.5), a text in quotes.
    std::string describe() const;
    std::size_t hash() const;

    friend bool operator==(const ConfigKey&, const ConfigKey&) = default;

  private:
    std::variant<double, std::string> value_;
};

struct ConfigKeyHash {
    std::size_t operator()(const ConfigKey& key) const { return key.hash(); }
};

// What a column of a config table holds. Any is for columns the game never reads: a number or a text.
enum class ColumnKind { Number, Text, Any };

// One entry of a table's column list.
struct ColumnSpec {
    std::string_view name;
    ColumnKind kind;
};

// The untyped part of every config table: the loaded rows, the file they came from, the indexes and
// the problems found while loading. mdataContainerBase adds the row objects of the table's row class.
class ConfigTable {
  public:
    // A one-column index maps a cell value to a row number; a two-column index maps a first value to
    // a map from the second value to a row number.
    struct Index {
        std::string firstColumn;
        std::string secondColumn;  // empty for a one-column index
        std::unordered_map<ConfigKey, std::size_t, ConfigKeyHash> rows;
        std::unordered_map<ConfigKey, std::unordered_map<ConfigKey, std::size_t, ConfigKeyHash>,
                           ConfigKeyHash>
            pairs;
    };

    // Reads the file at `path` (relative to the search paths) and builds the index "id" over the
    // column "id"; a row without an id stops the program.
    explicit ConfigTable(const std::string& path);
    // The same, after checking every row against `columns`: each column present with a value of its
    // kind, no two rows with one id. Any problem leaves the table empty, with one error line for each
    // problem (file, row, column); columns outside the list draw one warning for the file.
    ConfigTable(const std::string& path, std::span<const ColumnSpec> columns);
    // The same from a file's text already read; `path` names it in messages.
    ConfigTable(const std::string& path, std::span<const ColumnSpec> columns, std::string_view text);
    // Takes rows that already exist; the path reads "not path" and no index is built.
    explicit ConfigTable(std::shared_ptr<const ConfigArray> data);

    // Loads a file through the platform's file search; a missing file or one without a JSON array
    // gives no rows and an error line (also added to `errors` when given).
    static std::shared_ptr<const ConfigArray> read(const std::string& path,
                                                   std::vector<std::string>* errors = nullptr);
    // The same for a file's text already read.
    static std::shared_ptr<const ConfigArray> parse(std::string_view text, const std::string& path,
                                                    std::vector<std::string>* errors = nullptr);

    // The typed value of the cell in row `index` (from 0) and column `name`.
    platform::Value getData(std::size_t index, std::string_view name) const;

    // Builds the index `name` over the column `newIndexName`, or over two columns when `secondIndex`
    // is given, replacing an index of that name. Equal keys: the later row wins. A row without a
    // number or text in an index column stops the program.
    void createIndex(std::string_view name, std::string_view newIndexName, std::string_view secondIndex = {});

    // The row number under one key or two in the index `name` (which must exist), or none.
    std::optional<std::size_t> findByIndex(std::string_view name, const ConfigKey& f_index) const;
    std::optional<std::size_t> findByIndex(std::string_view name, const ConfigKey& f_index,
                                           const ConfigKey& s_index) const;

    const std::string& path() const { return _path; }
    const std::vector<std::string>& loadErrors() const { return loadErrors_; }

    // The loaded rows; readers take a table's row count from `_data->size()`.
    std::shared_ptr<const ConfigArray> _data;

  protected:
    std::string _path;
    std::map<std::string, Index, std::less<>> _mutl_index;

  private:
    void checkAndIndex(std::shared_ptr<const ConfigArray> rows, std::vector<std::string> readErrors,
                       std::span<const ColumnSpec> columns);

    std::vector<std::string> loadErrors_;
};

// A config table whose lookups hand out row objects of the row class `Row`. Generated container
// classes derive from it and add the table's extra indexes with one lookup each.
template <class Row = mdataBase>
class mdataContainerBase : public ConfigTable {
    static_assert(std::is_base_of_v<mdataBase, Row>, "a row class derives from mdataBase");

  public:
    using ConfigTable::ConfigTable;

    // A function that yields a row object for row 0, 1, ... up to the row count taken now, and
    // nothing after that.
    std::function<std::optional<Row>()> iterator() const {
        return [data = _data, count = _data->size(), next = std::size_t{0}]() mutable -> std::optional<Row> {
            if (next >= count) {
                return std::nullopt;
            }
            return Row(data, next++);
        };
    }

    // A new row object for that row, or none without a row number.
    std::optional<Row> newObject(std::shared_ptr<const ConfigArray> jsonObj,
                                 std::optional<std::size_t> index) const {
        if (!index) {
            return std::nullopt;
        }
        return Row(std::move(jsonObj), *index);
    }

    // The row whose id is `id`, or none.
    std::optional<Row> getById(const ConfigKey& id) const { return getByIndex("id", id); }

    // The row found through the index `name` (which must exist), or none. A two-column index asked
    // with one key, or a one-column index asked with two, finds none.
    std::optional<Row> getByIndex(std::string_view name, const ConfigKey& f_index) const {
        return newObject(_data, findByIndex(name, f_index));
    }
    std::optional<Row> getByIndex(std::string_view name, const ConfigKey& f_index,
                                  const ConfigKey& s_index) const {
        return newObject(_data, findByIndex(name, f_index, s_index));
    }
};

#pragma once
// The loaded content of a config-table file and the row object that reads one of its rows. Cells are
// read on demand and typed by what the file holds: a number, a text or any other value.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Value.h"

// The rows of one config-table file, in file order, each a flat record of cells named by column. Made
// once when the table loads, shared by the table and all its row objects, and never changed.
class ConfigArray {
  public:
    enum class CellKind { Missing, Number, Text, Other };

    ConfigArray() = default;
    explicit ConfigArray(std::vector<platform::Value> rows) : rows_(std::move(rows)) {}

    // The number of rows.
    std::size_t size() const { return rows_.size(); }
    // Missing for a row out of range, a row that is not a record, or a column the row lacks.
    CellKind cellKind(std::size_t row, std::string_view column) const;
    // The cell as a real number (0 unless a number), as text ("" unless a text), or as stored (nil
    // when missing).
    double number(std::size_t row, std::string_view column) const;
    std::string text(std::size_t row, std::string_view column) const;
    const platform::Value& value(std::size_t row, std::string_view column) const;
    // The whole row as read (nil out of range).
    const platform::Value& row(std::size_t row) const;

  private:
    std::vector<platform::Value> rows_;
};

// The typed read of one cell: a number cell as a real number, a text cell as text (also when it holds
// digits), any other cell as stored; nil for a cell the row does not have.
platform::Value readConfigCell(const ConfigArray& array, std::size_t row, std::string_view column);

// One row of a config table: a light handle on the loaded rows and a row number, made anew by every
// lookup. Generated row classes derive from it and add one getter per column.
class mdataBase {
  public:
    // A row object without a row, which reads nothing.
    mdataBase() = default;
    mdataBase(std::shared_ptr<const ConfigArray> jsonObj, std::size_t index)
        : _jsonObj(std::move(jsonObj)), _index(index) {}

    // The typed value of column `name` in this row; nil without a row.
    platform::Value getData(std::string_view name) const;

    // The row number, counted from 0 in file order.
    std::optional<std::size_t> index() const { return _index; }

  protected:
    // Typed reads for the generated getters of columns checked at load: 0 or "" for another value.
    double numberData(std::string_view name) const;
    std::string textData(std::string_view name) const;

    std::shared_ptr<const ConfigArray> _jsonObj;
    std::optional<std::size_t> _index;
};

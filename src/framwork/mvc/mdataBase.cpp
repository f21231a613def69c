/*
 * Reads config-table cells so that an absent one gives nil, 0 or empty text instead of an error.
 * The cell reads all end in ConfigArray::value, which checks the row number; the row object adds
 * only the test that it has a table and a row.
 */
#include "framwork/mvc/mdataBase.h"

namespace {

// Callers receive a reference, so the nil has to outlive the call; one static instance serves them
// all.
const platform::Value& nilValue() {
    static const platform::Value nil;
    return nil;
}

}  // namespace

ConfigArray::CellKind ConfigArray::cellKind(std::size_t row, std::string_view column) const {
    const platform::Value& cell = value(row, column);
    // Nil is tested first, so a stored nil counts as Missing just like an absent column.
    if (cell.isNil()) {
        return CellKind::Missing;
    }
    if (cell.isNumber()) {
        return CellKind::Number;
    }
    return cell.isText() ? CellKind::Text : CellKind::Other;
}

double ConfigArray::number(std::size_t row, std::string_view column) const {
    return value(row, column).asNumber();
}

std::string ConfigArray::text(std::size_t row, std::string_view column) const {
    return value(row, column).asText();
}

const platform::Value& ConfigArray::value(std::size_t row, std::string_view column) const {
    // With 3 rows, row 2 is the last one read and row 3 gives nil.
    return row < rows_.size() ? rows_[row].get(column) : nilValue();
}

const platform::Value& ConfigArray::row(std::size_t row) const {
    return row < rows_.size() ? rows_[row] : nilValue();
}

platform::Value readConfigCell(const ConfigArray& array, std::size_t row, std::string_view column) {
    switch (array.cellKind(row, column)) {
        case ConfigArray::CellKind::Number:
            return platform::Value(array.number(row, column));
        case ConfigArray::CellKind::Text:
            return platform::Value(array.text(row, column));
        // Both kinds fall through to the stored value, which is already nil for Missing.
        case ConfigArray::CellKind::Other:
        case ConfigArray::CellKind::Missing:
            break;
    }
    return array.value(row, column);
}

platform::Value mdataBase::getData(std::string_view name) const {
    // A default-made row object has neither table nor index, and dereferencing either would be
    // undefined. An index past the end is left to ConfigArray::value.
    if (!_jsonObj || !_index) {
        return {};
    }
    return readConfigCell(*_jsonObj, *_index, name);
}

double mdataBase::numberData(std::string_view name) const {
    return (_jsonObj && _index) ? _jsonObj->number(*_index, name) : 0.0;
}

std::string mdataBase::textData(std::string_view name) const {
    return (_jsonObj && _index) ? _jsonObj->text(*_index, name) : std::string();
}

// Fuzz target of the config-table loader, which turns a table file's JSON rows into the row objects the
// game reads. The first input byte picks a table (by its place in the loading order, modulo the count),
// the rest is that table's file text. Whatever the text:
// - a table that reports load errors has no rows; one without has only rows that fit its column list,
//   with no id twice;
// - every row is found by its id, iteration hands out every row once in file order, and each generated
//   getter reads its column's cell as the cell's kind gives it;
// - the extra indexes of the bubble and store tables find, for every row, a row with the same keys.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tests/fuzz/readerFuzz.h"
#include "world/mdata/mdataTables.h"

namespace {

using readerFuzz::require;

// The cell a generated getter returned, against the cell as stored.
void requireGetter(double got, const platform::Value& cell) {
    require(cell.isNumber() && got == cell.asNumber());
}
void requireGetter(int got, const platform::Value& cell) {
    require(cell.isNumber() && got == mdata::wholeNumber(cell.asNumber()));
}
void requireGetter(BubbleType::Kind got, const platform::Value& cell) {
    require(cell.isNumber() && got == mdata::wholeNumber(cell.asNumber()));
}
void requireGetter(StageType::Kind got, const platform::Value& cell) {
    require(cell.isNumber() && got == mdata::wholeNumber(cell.asNumber()));
}
void requireGetter(const std::string& got, const platform::Value& cell) {
    require(cell.isText() && got == cell.textRef());
}
void requireGetter(const platform::Value& got, const platform::Value& cell) {
    require((cell.isNumber() || cell.isText()) && got == cell);
}

template <class Row>
const platform::Value& storedCell(const Row& row, const ConfigTable& table, std::string_view column) {
    return table._data->value(*row.index(), column);
}

// What holds for every table, whatever its row class.
template <class Row>
void checkTable(const mdataContainerBase<Row>& table, std::span<const ColumnSpec> columns,
                const std::string& path) {
    require(table.path() == path);
    const ConfigArray& rows = *table._data;
    if (!table.loadErrors().empty()) {
        require(rows.size() == 0);
        return;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        require(rows.row(r).isRecord());
        for (const ColumnSpec& column : columns) {
            const platform::Value& cell = rows.value(r, column.name);
            switch (column.kind) {
                case ColumnKind::Number:
                    require(cell.isNumber());
                    break;
                case ColumnKind::Text:
                    require(cell.isText());
                    break;
                case ColumnKind::Any:
                    require(cell.isNumber() || cell.isText());
                    break;
            }
        }
        const std::optional<ConfigKey> id = ConfigKey::fromCell(rows.value(r, "id"));
        require(id.has_value());
        const std::optional<Row> found = table.getById(*id);
        require(found && found->index() == r);
    }
    auto next = table.iterator();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::optional<Row> row = next();
        require(row && row->index() == r);
    }
    require(!next());
}

// A two-key index: for every row, the row found under its two keys holds the same keys (a later row
// with equal keys wins).
template <class Row, class Find>
void checkPairIndex(const mdataContainerBase<Row>& table, std::string_view first, std::string_view second,
                    Find find) {
    const ConfigArray& rows = *table._data;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto a = ConfigKey::fromCell(rows.value(r, first));
        const auto b = ConfigKey::fromCell(rows.value(r, second));
        require(a && b);
        const std::optional<Row> found = find(*a, *b);
        require(found && *found->index() >= r);
        require(ConfigKey::fromCell(rows.value(*found->index(), first)) == a);
        require(ConfigKey::fromCell(rows.value(*found->index(), second)) == b);
    }
}

void checkExtraIndexes(const mdata::BubbleContainer& table) {
    checkPairIndex(table, "type", "color",
                   [&](const ConfigKey& a, const ConfigKey& b) { return table.getByTypeAndColor(a, b); });
}

void checkExtraIndexes(const mdata::c_rechargeContainer& table) {
    checkPairIndex(table, "type", "order",
                   [&](const ConfigKey& a, const ConfigKey& b) { return table.getByTypeAndOrder(a, b); });
    const ConfigArray& rows = *table._data;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::optional<mdata::c_recharge> found = table.getByProductCode(rows.text(r, "productCode"));
        require(found && *found->index() >= r);
        require(rows.text(*found->index(), "productCode") == rows.text(r, "productCode"));
    }
}

template <class Table>
void checkExtraIndexes(const Table&) {}

// Loads the text as one table and checks it, its generated getters included.
#define TABLE_GETTER_CHECK(column, Getter, kind) \
    requireGetter(row->get##Getter(), storedCell(*row, table, #column));
#define TABLE_CHECK(name, COLUMNS, extra)                                  \
    [](std::string_view text) {                                            \
        const std::string path = "data/" #name ".json";                    \
        const mdata::name##Container table(path, text);                    \
        checkTable(table, mdata::columns_##name, path);                    \
        checkExtraIndexes(table);                                          \
        auto next = table.iterator();                                      \
        for (std::optional<mdata::name> row = next(); row; row = next()) { \
            COLUMNS(TABLE_GETTER_CHECK)                                    \
        }                                                                  \
    },
const std::function<void(std::string_view)> kTables[] = {MDATA_TABLES(TABLE_CHECK)};
#undef TABLE_CHECK
#undef TABLE_GETTER_CHECK

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    readerFuzz::logLines().clear();
    const std::size_t pick = data[0] % std::size(kTables);
    kTables[pick](std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}

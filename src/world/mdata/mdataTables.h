#pragma once
// The row and container classes of the 25 config tables, made from their column lists.
#include <optional>
#include <string>
#include <string_view>

#include "config/GameNumbers.h"
#include "framwork/mvc/mdataBase.h"
#include "framwork/mvc/mdataContainerBase.h"
#include "platform/base/Value.h"
#include "world/mdata/mdataColumns.h"

namespace mdata {

// True when `getter` is `column` with its first letter in upper case, as getter names are made.
constexpr bool isGetterNameOf(std::string_view getter, std::string_view column) {
    if (column.empty() || getter.size() != column.size()) {
        return false;
    }
    const char first = column[0];
    const char upper = (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
    return getter[0] == upper && getter.substr(1) == column.substr(1);
}

// An integer or kind column's number as an int: its whole part, or 0 (no id, colour or kind) when an int
// cannot hold it (a bad table's 1e20 or NaN), since converting such a number to an int is undefined.
inline int wholeNumber(double number) {
    return number > -2147483649.0 && number < 2147483648.0 ? static_cast<int>(number) : 0;
}

#define MDATA_GETTER_Number(column, Getter) \
    double get##Getter() const {            \
        return numberData(#column);         \
    }
#define MDATA_GETTER_Integer(column, Getter)     \
    int get##Getter() const {                    \
        return wholeNumber(numberData(#column)); \
    }
#define MDATA_GETTER_Text(column, Getter) \
    std::string get##Getter() const {     \
        return textData(#column);         \
    }
#define MDATA_GETTER_Any(column, Getter)  \
    platform::Value get##Getter() const { \
        return getData(#column);          \
    }
// The one conversion of a kind column: the number as read, whole part, as the enumeration.
#define MDATA_GETTER_BubbleKind(column, Getter)                                 \
    BubbleType::Kind get##Getter() const {                                      \
        return static_cast<BubbleType::Kind>(wholeNumber(numberData(#column))); \
    }
#define MDATA_GETTER_StageKind(column, Getter)                                 \
    StageType::Kind get##Getter() const {                                      \
        return static_cast<StageType::Kind>(wholeNumber(numberData(#column))); \
    }
#define MDATA_GETTER(column, Getter, kind)                                                                   \
    static_assert(isGetterNameOf(#Getter, #column),                                                          \
                  "getter of column " #column " must be get + the column with its first letter upper case"); \
    MDATA_GETTER_##kind(column, Getter)

// Row classes: each table's row class bears the table's name (`Bubble`, `c_stage`, ...) and has one
// getter per column, reading the cell from the loaded rows at each call. A row object is a handle made
// by each lookup. `Bubble` here is the bubble-kind row, unrelated to the board bubbles of the battle.
#define MDATA_ROW_CLASS(table, COLUMNS, extra) \
    class table : public mdataBase {           \
      public:                                  \
        using mdataBase::mdataBase;            \
        COLUMNS(MDATA_GETTER)                  \
    };
MDATA_TABLES(MDATA_ROW_CLASS)
#undef MDATA_ROW_CLASS
#undef MDATA_GETTER
#undef MDATA_GETTER_StageKind
#undef MDATA_GETTER_BubbleKind
#undef MDATA_GETTER_Any
#undef MDATA_GETTER_Text
#undef MDATA_GETTER_Integer
#undef MDATA_GETTER_Number

// Container classes: `<table>Container` loads "data/<table>.json" (or the file's text already read),
// checks it against the table's column list and builds the id index. Bubble and c_recharge add extra indexes
// and are written below.
#define MDATA_CONTAINER_PLAIN(table)                                     \
    class table##Container : public mdataContainerBase<table> {          \
      public:                                                            \
        explicit table##Container(const std::string& path)               \
            : mdataContainerBase<table>(path, columns_##table) {}        \
        table##Container(const std::string& path, std::string_view text) \
            : mdataContainerBase<table>(path, columns_##table, text) {}  \
    };
#define MDATA_CONTAINER_INDEXED(table)
#define MDATA_CONTAINER_CLASS(table, COLUMNS, extra) MDATA_CONTAINER_##extra(table)
MDATA_TABLES(MDATA_CONTAINER_CLASS)
#undef MDATA_CONTAINER_CLASS
#undef MDATA_CONTAINER_INDEXED
#undef MDATA_CONTAINER_PLAIN

// The bubble kinds, also found by (kind, colour): the board and the launcher ask for a cell's row so.
class BubbleContainer : public mdataContainerBase<Bubble> {
  public:
    explicit BubbleContainer(const std::string& path);
    BubbleContainer(const std::string& path, std::string_view text);
    std::optional<Bubble> getByTypeAndColor(const ConfigKey& type, const ConfigKey& color) const {
        return getByIndex("typeAndColor", type, color);
    }
};

// The store products, also found by their place in a list type and by the store's product code.
class c_rechargeContainer : public mdataContainerBase<c_recharge> {
  public:
    explicit c_rechargeContainer(const std::string& path);
    c_rechargeContainer(const std::string& path, std::string_view text);
    std::optional<c_recharge> getByTypeAndOrder(const ConfigKey& type, const ConfigKey& order) const {
        return getByIndex("typeAndOrder", type, order);
    }
    std::optional<c_recharge> getByProductCode(const ConfigKey& productCode) const {
        return getByIndex("ProductCode", productCode);
    }
};

}  // namespace mdata

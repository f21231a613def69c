#pragma once
// The column lists of the 25 config tables, the one place a table's shape is written down. The row
// classes, their getters, the load-time checks and the file list are all made from these lists.
//
// A column list is one X(column, Getter, Kind) entry per column, in the order the row class declares
// its getters: `column` is the key in the JSON file, `Getter` the column with its first letter in upper
// case (the getter is get<Getter>), `Kind` one of
//   Number  a JSON number; the getter returns double
//   Text    a JSON string; the getter returns std::string (digits stay text)
//   Any     a number or a string, for columns the game never reads; the getter returns platform::Value
//   Integer a JSON number read as an int, its whole part (0 when no int holds it: a bad table's 1e20 or NaN);
//           the id columns, the bubble colour and trigger kind
//   BubbleKind, StageKind  a JSON number read as a bubble kind or a stage type (config/GameNumbers.h): the
//           getter returns the enumeration, so users compare with the named numbers without a cast. The
//           load checks it as a number; checkReferences() names a number that is no kind or type.
// Every column is required in every row; keys outside the list are ignored with a warning.
//
// MDATA_TABLES lists the tables in loading order as X(table, COLUMNS, Extra): Extra is PLAIN for a
// table with only the id index, INDEXED for the two with extra indexes (their containers are written
// out in mdataTables.h).
#include <span>
#include <string_view>

#include "framwork/mvc/mdataContainerBase.h"

// The eleven text tables share their two columns.
#define MDATA_COLUMNS_TEXT(X) \
    X(text, Text, Text)       \
    X(id, Id, Integer)

#define MDATA_COLUMNS_Bubble(X)  \
    X(anipath, Anipath, Any)     \
    X(isroot, Isroot, Number)    \
    X(color, Color, Integer)     \
    X(clear, Clear, Number)      \
    X(drop, Drop, Number)        \
    X(picpath, Picpath, Text)    \
    X(trigger, Trigger, Integer) \
    X(picgray, Picgray, Text)    \
    X(type, Type, BubbleKind)    \
    X(id, Id, Integer)

#define MDATA_COLUMNS_c_achievement(X) \
    X(hide, Hide, Number)              \
    X(item2, Item2, Number)            \
    X(item3, Item3, Number)            \
    X(item1, Item1, Number)            \
    X(infoid, Infoid, Number)          \
    X(level1, Level1, Number)          \
    X(level2, Level2, Number)          \
    X(level3, Level3, Number)          \
    X(type, Type, Number)              \
    X(count1, Count1, Number)          \
    X(count3, Count3, Number)          \
    X(count2, Count2, Number)          \
    X(nameid, Nameid, Number)          \
    X(id, Id, Integer)

#define MDATA_COLUMNS_c_beginner(X) \
    X(count, Count, Number)         \
    X(item, Item, Number)           \
    X(condition, Condition, Number) \
    X(type, Type, Number)           \
    X(id, Id, Integer)              \
    X(restart, Restart, Number)     \
    X(quantity, Quantity, Number)

#define MDATA_COLUMNS_c_colorsequence(X) \
    X(colorseq, Colorseq, Text)          \
    X(id, Id, Integer)

#define MDATA_COLUMNS_c_endless(X) \
    X(maxstage, Maxstage, Number)  \
    X(limit1, Limit1, Any)         \
    X(minstage, Minstage, Number)  \
    X(limit3, Limit3, Any)         \
    X(limit2, Limit2, Any)         \
    X(paragraph, Paragraph, Any)   \
    X(minthr, Minthr, Number)      \
    X(maxthr, Maxthr, Number)      \
    X(type, Type, Any)             \
    X(id, Id, Integer)

#define MDATA_COLUMNS_c_endless_dailyaward(X) \
    X(item2, Item2, Any)                      \
    X(item1, Item1, Any)                      \
    X(quantity1, Quantity1, Any)              \
    X(id, Id, Integer)                        \
    X(quantity2, Quantity2, Any)              \
    X(stage, Stage, Number)

#define MDATA_COLUMNS_c_endless_rankaward(X) \
    X(quantity1, Quantity1, Any)             \
    X(item2, Item2, Any)                     \
    X(item3, Item3, Any)                     \
    X(item1, Item1, Any)                     \
    X(item6, Item6, Any)                     \
    X(item7, Item7, Any)                     \
    X(item4, Item4, Any)                     \
    X(item5, Item5, Any)                     \
    X(rank_min, Rank_min, Any)               \
    X(rank_max, Rank_max, Any)               \
    X(quantity4, Quantity4, Any)             \
    X(quantity5, Quantity5, Any)             \
    X(quantity6, Quantity6, Any)             \
    X(quantity7, Quantity7, Any)             \
    X(id, Id, Integer)                       \
    X(quantity2, Quantity2, Any)             \
    X(quantity3, Quantity3, Any)

#define MDATA_COLUMNS_c_invite(X) \
    X(item2, Item2, Any)          \
    X(item1, Item1, Any)          \
    X(quest, Quest, Any)          \
    X(count1, Count1, Any)        \
    X(count2, Count2, Any)        \
    X(id, Id, Integer)            \
    X(size, Size, Any)

#define MDATA_COLUMNS_c_purchase(X) \
    X(gold, Gold, Number)           \
    X(item2, Item2, Number)         \
    X(item3, Item3, Any)            \
    X(item1, Item1, Number)         \
    X(textid, Textid, Number)       \
    X(item5, Item5, Any)            \
    X(item4, Item4, Any)            \
    X(id, Id, Integer)              \
    X(discount, Discount, Number)   \
    X(type, Type, Any)              \
    X(count1, Count1, Number)       \
    X(count3, Count3, Any)          \
    X(count2, Count2, Number)       \
    X(count5, Count5, Any)          \
    X(count4, Count4, Any)

#define MDATA_COLUMNS_c_recharge(X)      \
    X(productCode, ProductCode, Text)    \
    X(usd, Usd, Number)                  \
    X(power, Power, Any)                 \
    X(unlimitedtime, Unlimitedtime, Any) \
    X(itempic, Itempic, Any)             \
    X(order, Order, Number)              \
    X(item, Item, Number)                \
    X(limit, Limit, Number)              \
    X(unlimitedlife, Unlimitedlife, Any) \
    X(type, Type, Number)                \
    X(id, Id, Integer)                   \
    X(present, Present, Number)          \
    X(quantity, Quantity, Number)

#define MDATA_COLUMNS_c_recharge_ios(X)  \
    X(power, Power, Any)                 \
    X(unlimitedtime, Unlimitedtime, Any) \
    X(itempic, Itempic, Any)             \
    X(rmb, Rmb, Any)                     \
    X(item, Item, Any)                   \
    X(limit, Limit, Number)              \
    X(unlimitedlife, Unlimitedlife, Any) \
    X(quantity, Quantity, Any)           \
    X(id, Id, Integer)                   \
    X(present, Present, Any)             \
    X(productid, Productid, Any)

#define MDATA_COLUMNS_c_squirrel(X) \
    X(count, Count, Number)         \
    X(item, Item, Number)           \
    X(time, Time, Number)           \
    X(id, Id, Integer)              \
    X(condition, Condition, Number) \
    X(quantity, Quantity, Number)

#define MDATA_COLUMNS_c_stage(X)          \
    X(needlock, Needlock, Number)         \
    X(pic, Pic, Text)                     \
    X(minthr, Minthr, Number)             \
    X(score1, Score1, Number)             \
    X(score2, Score2, Number)             \
    X(score3, Score3, Number)             \
    X(aniname, Aniname, Text)             \
    X(id, Id, Integer)                    \
    X(guideid, Guideid, Number)           \
    X(headicon, Headicon, Text)           \
    X(mark, Mark, Number)                 \
    X(unlockimage1, Unlockimage1, Text)   \
    X(maxthr, Maxthr, Number)             \
    X(type, Type, StageKind)              \
    X(btnnum, Btnnum, Text)               \
    X(ifguide, Ifguide, Number)           \
    X(map, Map, Text)                     \
    X(squirrel, Squirrel, Number)         \
    X(chapter, Chapter, Number)           \
    X(aniproject, Aniproject, Text)       \
    X(unlock_money, Unlock_money, Number) \
    X(gift, Gift, Text)                   \
    X(unlock_time, Unlock_time, Number)   \
    X(mapbtn, Mapbtn, Text)

#define MDATA_COLUMNS_c_startask(X) \
    X(count, Count, Number)         \
    X(info, Info, Number)           \
    X(starlevel, Starlevel, Number) \
    X(item, Item, Number)           \
    X(open, Open, Number)           \
    X(id, Id, Integer)

#define MDATA_TABLES(X)                                                \
    X(Bubble, MDATA_COLUMNS_Bubble, INDEXED)                           \
    X(c_achievement, MDATA_COLUMNS_c_achievement, PLAIN)               \
    X(c_achievementtext, MDATA_COLUMNS_TEXT, PLAIN)                    \
    X(c_activitytext, MDATA_COLUMNS_TEXT, PLAIN)                       \
    X(c_beginner, MDATA_COLUMNS_c_beginner, PLAIN)                     \
    X(c_colorsequence, MDATA_COLUMNS_c_colorsequence, PLAIN)           \
    X(c_endless, MDATA_COLUMNS_c_endless, PLAIN)                       \
    X(c_endless_dailyaward, MDATA_COLUMNS_c_endless_dailyaward, PLAIN) \
    X(c_endless_rankaward, MDATA_COLUMNS_c_endless_rankaward, PLAIN)   \
    X(c_errortext, MDATA_COLUMNS_TEXT, PLAIN)                          \
    X(c_invite, MDATA_COLUMNS_c_invite, PLAIN)                         \
    X(c_languagetext, MDATA_COLUMNS_TEXT, PLAIN)                       \
    X(c_logintext, MDATA_COLUMNS_TEXT, PLAIN)                          \
    X(c_purchase, MDATA_COLUMNS_c_purchase, PLAIN)                     \
    X(c_purchasetext, MDATA_COLUMNS_TEXT, PLAIN)                       \
    X(c_randomname, MDATA_COLUMNS_TEXT, PLAIN)                         \
    X(c_recharge, MDATA_COLUMNS_c_recharge, INDEXED)                   \
    X(c_recharge_ios, MDATA_COLUMNS_c_recharge_ios, PLAIN)             \
    X(c_squirrel, MDATA_COLUMNS_c_squirrel, PLAIN)                     \
    X(c_stage, MDATA_COLUMNS_c_stage, PLAIN)                           \
    X(c_startask, MDATA_COLUMNS_c_startask, PLAIN)                     \
    X(c_startasktext, MDATA_COLUMNS_TEXT, PLAIN)                       \
    X(c_tipstext, MDATA_COLUMNS_TEXT, PLAIN)                           \
    X(c_tutorialtext, MDATA_COLUMNS_TEXT, PLAIN)                       \
    X(c_uitext, MDATA_COLUMNS_TEXT, PLAIN)

namespace mdata {

// What the load checks a column of each kind to hold.
#define MDATA_LOADED_AS_Number ColumnKind::Number
#define MDATA_LOADED_AS_Text ColumnKind::Text
#define MDATA_LOADED_AS_Any ColumnKind::Any
#define MDATA_LOADED_AS_Integer ColumnKind::Number
#define MDATA_LOADED_AS_BubbleKind ColumnKind::Number
#define MDATA_LOADED_AS_StageKind ColumnKind::Number
#define MDATA_COLUMN_SPEC(column, Getter, kind) ColumnSpec{#column, MDATA_LOADED_AS_##kind},
#define MDATA_COLUMN_LIST(table, COLUMNS, extra) \
    inline constexpr ColumnSpec columns_##table[] = {COLUMNS(MDATA_COLUMN_SPEC)};
MDATA_TABLES(MDATA_COLUMN_LIST)
#undef MDATA_COLUMN_LIST
#undef MDATA_COLUMN_SPEC

// One table: its name (the file is "data/" + name + ".json") and its column list.
struct TableSpec {
    std::string_view name;
    std::span<const ColumnSpec> columns;
};

#define MDATA_TABLE_SPEC(table, COLUMNS, extra) TableSpec{#table, columns_##table},
// The 25 tables in loading order.
inline constexpr TableSpec tableSpecs[] = {MDATA_TABLES(MDATA_TABLE_SPEC)};
#undef MDATA_TABLE_SPEC

}  // namespace mdata

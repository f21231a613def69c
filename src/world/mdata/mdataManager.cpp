/*
 * Creates every config table listed in MDATA_TABLES, publishes each through a global pointer, and
 * checks the loaded rows for ids that do not resolve. The constructor fills the tables and the
 * globals, and the destructor takes the globals back. For a check, checkReferences() bundles
 * references to the tables into a TableSet and hands it to a series of check functions along with
 * one shared list of problems. Those functions only read the tables and append lines of text,
 * mostly through helpers such as requireIds and requireReference, so a problem in one table does
 * not end the run.
 */
#include "world/mdata/mdataManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>

#include "config/gameConfig.h"

// MDATA_TABLES applies the macro it is given to each table, so this defines one global per table,
// null until a manager is built. The header spells out its extern declarations by hand, so a table
// added to the list needs a line there too before other code can use its global.
#define MDATA_GLOBAL_DEFINITION(table, COLUMNS, extra) \
    const mdata::table##Container* g_mdata_##table = nullptr;
MDATA_TABLES(MDATA_GLOBAL_DEFINITION)
#undef MDATA_GLOBAL_DEFINITION

namespace {

using Problems = std::vector<std::string>;

// Both ends are included: {161, 161} asks for the single id 161, and a range whose first is above
// its last asks for nothing.
struct IdRange {
    int first;
    int last;
};

// "data/c_purchase.json row 5 (id 201)".
std::string where(const ConfigTable& table, std::size_t row) {
    // The row is its position counted from 0, which usually differs from its id. When the id cell
    // yields no key, the text falls back to the path and row alone.
    std::optional<ConfigKey> id = ConfigKey::fromCell(table.getData(row, "id"));
    return id ? fmt::format("{} row {} (id {})", table.path(), row, id->describe())
              : fmt::format("{} row {}", table.path(), row);
}

// Plain numbers convert to ConfigKey implicitly, so callers pass an int or a double as it is.
bool hasId(const ConfigTable& table, const ConfigKey& id) {
    return table.findByIndex("id", id).has_value();
}

// Lets a check stay silent about a table that checkEmptyTables already reports.
bool isEmpty(const ConfigTable& table) {
    return table._data->size() == 0;
}

// "3, 7-9, 12" for sorted ids.
std::string joinRanges(const std::vector<int>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size();) {
        // j runs ahead to the end of the run that starts at i. For 3, 7, 8, 9, 12 with i = 1, j
        // stops at 3, "7-9" is written and i goes on at 4. Only neighbours are compared, so
        // unsorted ids would break a run into pieces.
        std::size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) {
            ++j;
        }
        out += (out.empty() ? "" : ", ") +
               (j == i ? fmt::format("{}", ids[i]) : fmt::format("{}-{}", ids[i], ids[j]));
        i = j + 1;
    }
    return out;
}

// Every id of the ranges has a row; one line lists those that do not.
void requireIds(Problems& problems, const ConfigTable& table, std::initializer_list<IdRange> ranges,
                std::string_view what) {
    // Without this return, an empty table would add a line naming all its required ids on top of
    // the one from checkEmptyTables.
    if (isEmpty(table)) {
        return;
    }
    std::vector<int> missing;
    for (const IdRange& range : ranges) {
        for (int id = range.first; id <= range.last; ++id) {
            if (!hasId(table, id)) {
                missing.push_back(id);
            }
        }
    }
    // Callers may give their ranges in any order, but joinRanges needs ascending ids.
    std::sort(missing.begin(), missing.end());
    if (!missing.empty()) {
        problems.push_back(fmt::format("{}: no row for id {} ({})", table.path(), joinRanges(missing), what));
    }
}

// The ids run from 1 to the row count without gaps, as readers that walk the table expect.
void requireSeries(Problems& problems, const ConfigTable& table, std::string_view what) {
    // The row count n serves as the upper end, so finding all ids from 1 to n in n rows also shows
    // that none repeats or lies outside. Three rows with ids 1, 2 and 4 are checked for 1 to 3,
    // and 3 is reported.
    requireIds(problems, table, {{1, static_cast<int>(table._data->size())}}, what);
}

// Every row's `column` names a row of `target` (rows for which `applies` is false are skipped).
void requireReference(Problems& problems, const ConfigTable& table, std::string_view column,
                      const ConfigTable& target, std::string_view targetName,
                      const std::function<bool(std::size_t)>& applies = {}) {
    for (std::size_t r = 0; r < table._data->size(); ++r) {
        // A default-constructed std::function tests false, so without a filter every row is
        // checked.
        if (applies && !applies(r)) {
            continue;
        }
        std::optional<ConfigKey> key = ConfigKey::fromCell(table.getData(r, column));
        // A cell that yields no key is passed over. An empty target gets no such leniency: each
        // row that holds a key is then reported.
        if (key && !hasId(target, *key)) {
            problems.push_back(fmt::format("{}: {} {} names no row of {}", where(table, r), column,
                                           key->describe(), targetName));
        }
    }
}

// Item ids: leaves (2001) or a Bubble id; 0 stands for no item and then its count must be 0. Columns
// the game never reads are checked only where they hold numbers.
void requireItems(Problems& problems, const ConfigTable& table, const ConfigTable& bubbles,
                  std::string_view itemColumn, std::string_view countColumn) {
    for (std::size_t r = 0; r < table._data->size(); ++r) {
        const platform::Value item = table.getData(r, itemColumn);
        if (!item.isNumber()) {
            continue;
        }
        const double id = item.asNumber();
        // Zero is handled before the Bubble lookup because it means "no item" and would otherwise
        // be reported as an unknown id.
        if (id == 0) {
            const platform::Value count = table.getData(r, countColumn);
            if (count.isNumber() && count.asNumber() != 0) {
                problems.push_back(fmt::format("{}: {} is 0 (no item) but {} is {}", where(table, r),
                                               itemColumn, countColumn, count.asNumber()));
            }
        } else if (id != money_item_id && !hasId(bubbles, id)) {
            problems.push_back(fmt::format("{}: {} {} is neither leaves ({}) nor a Bubble id",
                                           where(table, r), itemColumn, id, money_item_id));
        }
    }
}

// 2.5 fails because its floor is 2; NaN fails too, since it never equals itself.
bool isWhole(double value) {
    return std::floor(value) == value;
}

// Every loaded table, by name, for the checks below.
struct TableSet {
// The members are references to tables the manager owns, so a TableSet must not outlive it. Their
// order follows MDATA_TABLES, and checkReferences relies on that when it fills the struct by
// position.
#define MDATA_TABLE_REF(table, COLUMNS, extra) const mdata::table##Container& table;
    MDATA_TABLES(MDATA_TABLE_REF)
#undef MDATA_TABLE_REF
};

// A table without rows (its file missing or unreadable).
void checkEmptyTables(Problems& problems, const std::vector<ConfigTableInfo>& tables) {
    for (const ConfigTableInfo& info : tables) {
        if (isEmpty(*info.table)) {
            problems.push_back(fmt::format("{}: the table has no rows", info.table->path()));
        }
    }
}

// Bubble kinds: the props and the random-colour kind the game names, and valid kinds and colours.
void checkBubbleKinds(Problems& problems, const TableSet& t) {
    requireIds(problems, t.Bubble, {{145, 150}, {161, 161}, {164, 169}}, "props");
    // The emptiness test keeps a missing Bubble file from being reported a second time here.
    if (!isEmpty(t.Bubble) && !t.Bubble.getByTypeAndColor(19, 99)) {
        problems.push_back(fmt::format("{}: no row for kind 19 with colour 99", t.Bubble.path()));
    }
    // Each call of the iterator yields the next row, and an empty optional after the last one ends
    // the loop.
    auto bubbles = t.Bubble.iterator();
    while (std::optional<mdata::Bubble> row = bubbles()) {
        const double color = row->getData("color").asNumber();  // as written, before it is read as an int
        // The valid values are spelled out and then negated, so a NaN, which fails every
        // comparison, is reported as well. A colour of 2.5 lies within 0 to 5 but fails isWhole.
        if (!(color == 99 || (color >= 0 && color <= 5 && isWhole(color)))) {
            problems.push_back(
                fmt::format("{}: color {} is not 0 to 5 or 99", where(t.Bubble, *row->index()), color));
        }
        const double type = row->getData("type").asNumber();  // as written, before it is read as a kind
        if (!(type >= 1 && type <= 45 && isWhole(type))) {
            problems.push_back(
                fmt::format("{}: type {} is not a kind 1 to 45", where(t.Bubble, *row->index()), type));
        }
    }
}

// Reward and offer items: each item column names leaves or a Bubble id.
void checkItemColumns(Problems& problems, const TableSet& t) {
    const ConfigTable& b = t.Bubble;
    // Level "2" pairs item2 with count2. The formatted names are temporaries that live until the
    // requireItems call ends, which suffices for its string_view parameters.
    for (const char* level : {"1", "2", "3"}) {
        requireItems(problems, t.c_achievement, b, fmt::format("item{}", level),
                     fmt::format("count{}", level));
    }
    requireItems(problems, t.c_beginner, b, "item", "quantity");
    for (const char* n : {"1", "2"}) {
        requireItems(problems, t.c_endless_dailyaward, b, fmt::format("item{}", n),
                     fmt::format("quantity{}", n));
        requireItems(problems, t.c_invite, b, fmt::format("item{}", n), fmt::format("count{}", n));
    }
    for (const char* n : {"1", "2", "3", "4", "5", "6", "7"}) {
        requireItems(problems, t.c_endless_rankaward, b, fmt::format("item{}", n),
                     fmt::format("quantity{}", n));
    }
    for (const char* n : {"1", "2", "3", "4", "5"}) {
        requireItems(problems, t.c_purchase, b, fmt::format("item{}", n), fmt::format("count{}", n));
    }
    requireItems(problems, t.c_recharge, b, "item", "quantity");
    requireItems(problems, t.c_recharge_ios, b, "item", "quantity");
    requireItems(problems, t.c_squirrel, b, "item", "quantity");
    requireItems(problems, t.c_startask, b, "item", "count");
}

// Achievements: walked as ids 1 to the row count; the game's counters use 1 to 24.
void checkAchievementsAndNewcomerDays(Problems& problems, const TableSet& t) {
    requireSeries(problems, t.c_achievement, "achievements run from 1 to the row count");
    // The series check alone would accept 20 rows with ids 1 to 20; this one would then report
    // 21-24.
    requireIds(problems, t.c_achievement, {{1, 24}}, "achievements the game counts");
    requireReference(problems, t.c_achievement, "nameid", t.c_achievementtext, "c_achievementtext");
    requireReference(problems, t.c_achievement, "infoid", t.c_achievementtext, "c_achievementtext");

    requireIds(problems, t.c_beginner, {{101, 107}, {beginner_present_ID, beginner_present_ID}},
               "newcomer-task days and final gift");
}

// Colour sequences: digits 1 to 5, each for a stage.
void checkColorSequences(Problems& problems, const TableSet& t) {
    auto sequences = t.c_colorsequence.iterator();
    while (std::optional<mdata::c_colorsequence> row = sequences()) {
        const std::string sequence = row->getColorseq();
        // The emptiness test is needed because find_first_not_of finds nothing to object to in an
        // empty string. "1203" is reported for its 0.
        if (sequence.empty() || sequence.find_first_not_of("12345") != std::string::npos) {
            problems.push_back(
                fmt::format("{}: colorseq \"{}\" is not digits 1 to 5 (the sequence would be void)",
                            where(t.c_colorsequence, *row->index()), sequence));
        }
    }
    requireReference(problems, t.c_colorsequence, "id", t.c_stage, "c_stage");
}

// Endless bands, their stage and score limits, and the daily boxes.
void checkEndlessBands(Problems& problems, const TableSet& t) {
    requireIds(problems, t.c_endless, {{1, 10}, {101, 103}}, "endless bands and bonus stages");
    auto endless = t.c_endless.iterator();
    while (std::optional<mdata::c_endless> row = endless()) {
        // Equal limits pass, so a band may span a single value.
        if (row->getMinstage() > row->getMaxstage() || row->getMinthr() > row->getMaxthr()) {
            problems.push_back(
                fmt::format("{}: minstage/minthr above maxstage/maxthr", where(t.c_endless, *row->index())));
        }
    }
    requireSeries(problems, t.c_endless_dailyaward, "daily boxes run from 1 to the row count");
}

// Offers bought with leaves.
void checkLeafOffers(Problems& problems, const TableSet& t) {
    requireIds(
        problems, t.c_purchase,
        {{101, 105}, {201, 213}, {301, 301}, {303, 303}, {401, 403}, {501, 505}, {601, 612}, {701, 701}},
        "offers the buying screens name");
    requireReference(problems, t.c_purchase, "textid", t.c_purchasetext, "c_purchasetext");
}

// Store products.
void checkStoreProducts(Problems& problems, const TableSet& t) {
    requireIds(problems, t.c_recharge, {{1, 1}, {10, 14}}, "products the game names");
    // Compares the game's own product list with the table: a row with another code and a missing
    // row give different messages. The missing-row case is skipped for an empty table, which would
    // otherwise give one line per product.
    for (const RechargeProductCode& entry : PayE_ItemS) {
        std::optional<mdata::c_recharge> row = t.c_recharge.getById(entry.id);
        if (row && row->getProductCode() != entry.productCode) {
            problems.push_back(fmt::format("{}: productCode \"{}\" differs from the game's \"{}\"",
                                           where(t.c_recharge, *row->index()), row->getProductCode(),
                                           entry.productCode));
        } else if (!row && !isEmpty(t.c_recharge)) {
            problems.push_back(fmt::format("{}: no row for id {} (store product {})", t.c_recharge.path(),
                                           entry.id, entry.productCode));
        }
    }
    std::vector<double> listedOrders;
    std::map<std::string, std::size_t> firstRowOfCode;
    auto products = t.c_recharge.iterator();
    while (std::optional<mdata::c_recharge> row = products()) {
        if (row->getType() == 1) {
            listedOrders.push_back(row->getOrder());
        }
        // emplace leaves an existing entry alone, so a third row with the same code is also
        // reported against the first one.
        auto [it, fresh] = firstRowOfCode.emplace(row->getProductCode(), *row->index());
        if (!fresh) {
            problems.push_back(fmt::format("{}: productCode \"{}\" repeats row {}",
                                           where(t.c_recharge, *row->index()), row->getProductCode(),
                                           it->second));
        }
    }
    // Rows may stand in any order in the table, so the orders are sorted before they are compared
    // with 1, 2, 3 and so on.
    std::sort(listedOrders.begin(), listedOrders.end());
    for (std::size_t k = 0; k < listedOrders.size(); ++k) {
        // Orders 2, 1, 4 sort to 1, 2, 4, and at k = 2 the value 4 meets the expected 3. The
        // message lists all orders at once, so the loop stops after the first mismatch.
        if (listedOrders[k] != static_cast<double>(k + 1)) {
            problems.push_back(
                fmt::format("{}: the orders of type 1 do not run from 1 without gaps or repeats: {}",
                            t.c_recharge.path(), fmt::join(listedOrders, ", ")));
            break;
        }
    }
}

// Stages.
void checkStages(Problems& problems, const TableSet& t) {
    requireIds(problems, t.c_stage, {{1, max_level}, {10001, 10001}}, "stages of the map and endless mode");
    // When row 10001 is absent this is skipped, as the id check above covers that case.
    if (std::optional<mdata::c_stage> endlessStage = t.c_stage.getById(10001);
        endlessStage && endlessStage->getData("type").asNumber() != 5) {
        problems.push_back(fmt::format("{}: the endless row has type {}, not 5",
                                       where(t.c_stage, *endlessStage->index()),
                                       endlessStage->getData("type").asNumber()));
    }
    auto stages = t.c_stage.iterator();
    while (std::optional<mdata::c_stage> row = stages()) {
        const std::size_t r = *row->index();
        const double id = row->getData("id").asNumber();  // as written, before it is read as an int
        // The endless row lies outside the chapter scheme and has its own type, so the map rules
        // below do not apply to it.
        if (id != 10001) {
            // Subtracting 1 keeps the last place of a chapter inside it: id 30 gives floor(29 /
            // 15) + 1 = 2, while id 31 gives floor(30 / 15) + 1 = 3. Dividing 30 itself would put
            // it in chapter 3.
            const bool placed = id >= 1 && isWhole(id) && row->getChapter() == std::floor((id - 1) / 15) + 1;
            if (!placed) {
                problems.push_back(
                    fmt::format("{}: chapter {} does not hold stage id {} (id = (chapter - 1) * 15 + "
                                "place 1 to 15)",
                                where(t.c_stage, r), row->getChapter(), id));
            }
            const double type = row->getData("type").asNumber();
            if (!(type >= 1 && type <= 4 && isWhole(type))) {
                problems.push_back(
                    fmt::format("{}: type {} is not a map stage type 1 to 4", where(t.c_stage, r), type));
            }
        }
        if (row->getMap().empty()) {
            problems.push_back(fmt::format("{}: map names no stage layout", where(t.c_stage, r)));
        }
        const std::string gift = row->getGift();
        // An empty gift is valid and means the stage names none.
        if (!gift.empty()) {
            // This test must come before std::stod, which throws on text that does not start with
            // a number; the || below skips the conversion when it fails. Nine digits at most also
            // keep the value within the range of an int.
            const bool digits = gift.size() <= 9 && gift.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || !hasId(t.Bubble, std::stod(gift))) {
                problems.push_back(
                    fmt::format("{}: gift \"{}\" is not a prop id of Bubble", where(t.c_stage, r), gift));
            }
        }
    }
    // Only rows whose ifguide is 1 need a valid guideid; in other rows the column may hold
    // anything.
    requireReference(problems, t.c_stage, "guideid", t.c_tutorialtext, "c_tutorialtext",
                     [&t](std::size_t r) { return t.c_stage.getData(r, "ifguide").asNumber() == 1; });
    // A squirrel value of 0 refers to no row, so the filter leaves it out.
    requireReference(problems, t.c_stage, "squirrel", t.c_squirrel, "c_squirrel",
                     [&t](std::size_t r) { return t.c_stage.getData(r, "squirrel").asNumber() != 0; });
}

// Star rewards: read by level from 1 until the first level without a row.
void checkStarRewards(Problems& problems, const TableSet& t) {
    // Ten rows with ids 1 to 4 and 6 to 11 are checked for 1 to 10, so the missing level 5 is
    // reported although higher levels exist.
    requireSeries(problems, t.c_startask, "reward levels run from 1 to the row count");
    requireReference(problems, t.c_startask, "info", t.c_startasktext, "c_startasktext");
}

// Texts the game names by id.
void checkTextIds(Problems& problems, const TableSet& t) {
    requireIds(problems, t.c_activitytext, {{1, 1}}, "the activity page's text");
    // Ids between the ranges, such as 114, are neither required nor forbidden. The same holds for
    // the other lists here, so a text id newly used in code has to be added by hand.
    requireIds(problems, t.c_errortext, {{101, 113}, {115, 139}, {201, 219}}, "error and notice texts");
    requireIds(problems, t.c_languagetext,
               {{101, 105},
                {202, 202},
                {401, 408},
                {502, 502},
                {601, 607},
                {701, 705},
                {905, 905},
                {2002, 2003},
                {2005, 2008},
                {2101, 2101}},
               "screen texts");
    requireIds(problems, t.c_logintext, {{206, 207}}, "account-binding texts");
    requireIds(problems, t.c_purchasetext, {{101, 101}, {103, 103}, {107, 107}, {109, 109}},
               "purchase results");
    requireIds(problems, t.c_randomname, {{10001, 10499}, {20001, 20499}}, "random names");
    requireIds(problems, t.c_startasktext, {{201, 201}}, "not enough stars");
    requireIds(problems, t.c_tipstext, {{101, 111}}, "tips of the waiting overlay");
    requireIds(problems, t.c_tutorialtext, {{1001, 1004}}, "in-battle guide steps");
    requireIds(problems, t.c_uitext, {{101, 117}, {119, 145}}, "fixed widget texts");
}

}  // namespace

// Each table is built from the file that carries its name and its global is set right after, so a
// table's global never points at an unfinished table. A second manager built later takes over all
// the globals.
mdataManager::mdataManager() {
#define MDATA_LOAD_TABLE(table, COLUMNS, extra)                                   \
    table##_ = std::make_unique<mdata::table##Container>("data/" #table ".json"); \
    g_mdata_##table = table##_.get();
    MDATA_TABLES(MDATA_LOAD_TABLE)
#undef MDATA_LOAD_TABLE
}

// Clears a global only if it still points at this manager's table. If manager B was built while A
// was alive, destroying A leaves B's pointers in place. The body runs before the unique_ptr
// members are destroyed, so the globals are null before the tables go.
mdataManager::~mdataManager() {
#define MDATA_RELEASE_GLOBAL(table, COLUMNS, extra) \
    if (g_mdata_##table == table##_.get()) {        \
        g_mdata_##table = nullptr;                  \
    }
    MDATA_TABLES(MDATA_RELEASE_GLOBAL)
#undef MDATA_RELEASE_GLOBAL
}

// The entries borrow the table pointers, so they are valid only as long as the manager. Names and
// order come from MDATA_TABLES, the list the constructor also walks.
std::vector<ConfigTableInfo> mdataManager::tables() const {
    return {
#define MDATA_TABLE_INFO(table, COLUMNS, extra) \
    ConfigTableInfo{#table, mdata::columns_##table, table##_.get()},
        MDATA_TABLES(MDATA_TABLE_INFO)
#undef MDATA_TABLE_INFO
    };
}

// Copies the messages table by table in loading order, so the result stays usable after the
// manager is gone.
std::vector<std::string> mdataManager::loadErrors() const {
    std::vector<std::string> errors;
    for (const ConfigTableInfo& info : tables()) {
        errors.insert(errors.end(), info.table->loadErrors().begin(), info.table->loadErrors().end());
    }
    return errors;
}

// Nothing is cached: each call runs all checks again on the current tables. The lines come out in
// the order of the calls below, with the empty tables first because later checks skip such tables
// and rely on that report.
std::vector<std::string> mdataManager::checkReferences() const {
#define MDATA_TABLE_ARG(table, COLUMNS, extra) *table##_,
    // A table added to MDATA_TABLES reaches the TableSet by itself, but apart from the empty-table
    // check it is checked only once a function above names it.
    const TableSet t{MDATA_TABLES(MDATA_TABLE_ARG)};
#undef MDATA_TABLE_ARG
    Problems problems;
    checkEmptyTables(problems, tables());
    checkBubbleKinds(problems, t);
    checkItemColumns(problems, t);
    checkAchievementsAndNewcomerDays(problems, t);
    checkColorSequences(problems, t);
    checkEndlessBands(problems, t);
    checkLeafOffers(problems, t);
    checkStoreProducts(problems, t);
    checkStages(problems, t);
    checkStarRewards(problems, t);
    checkTextIds(problems, t);
    return problems;
}

#pragma once
// The config-table manager and the g_mdata_ globals through which the game reads the tables.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/mdata/mdataTables.h"

// One loaded table as the manager lists it: its name, its column list and the table itself.
struct ConfigTableInfo {
    std::string_view name;
    std::span<const ColumnSpec> columns;
    const ConfigTable* table;
};

// Loads the 25 config tables once at start, each from "data/<table>.json" on the search paths, and
// points the g_mdata_ globals at them for the whole run. A file that fails to load leaves its table
// empty (see ConfigTable); checkReferences() then tells what the tables lack or name wrongly.
class mdataManager {
  public:
    mdataManager();
    // Globals that still point at this manager's tables go back to null.
    ~mdataManager();
    mdataManager(const mdataManager&) = delete;
    mdataManager& operator=(const mdataManager&) = delete;

    // The tables in loading order.
    std::vector<ConfigTableInfo> tables() const;
    // Every problem found while loading, over all tables.
    std::vector<std::string> loadErrors() const;
    // Checks the tables against each other and against the ids the game names: empty tables, item ids
    // that are neither leaves (2001) nor a Bubble id, text ids missing from their text table, ids the
    // game looks up that have no row, gaps in series the game walks. One line per problem; none when
    // the tables are consistent.
    std::vector<std::string> checkReferences() const;

  private:
#define MDATA_MANAGER_MEMBER(table, COLUMNS, extra) std::unique_ptr<mdata::table##Container> table##_;
    MDATA_TABLES(MDATA_MANAGER_MEMBER)
#undef MDATA_MANAGER_MEMBER
};

// The loaded tables, set by mdataManager's construction; null before it and after it is gone.
extern const mdata::BubbleContainer* g_mdata_Bubble;
extern const mdata::c_achievementContainer* g_mdata_c_achievement;
extern const mdata::c_achievementtextContainer* g_mdata_c_achievementtext;
extern const mdata::c_activitytextContainer* g_mdata_c_activitytext;
extern const mdata::c_beginnerContainer* g_mdata_c_beginner;
extern const mdata::c_colorsequenceContainer* g_mdata_c_colorsequence;
extern const mdata::c_endlessContainer* g_mdata_c_endless;
extern const mdata::c_endless_dailyawardContainer* g_mdata_c_endless_dailyaward;
extern const mdata::c_endless_rankawardContainer* g_mdata_c_endless_rankaward;
extern const mdata::c_errortextContainer* g_mdata_c_errortext;
extern const mdata::c_inviteContainer* g_mdata_c_invite;
extern const mdata::c_languagetextContainer* g_mdata_c_languagetext;
extern const mdata::c_logintextContainer* g_mdata_c_logintext;
extern const mdata::c_purchaseContainer* g_mdata_c_purchase;
extern const mdata::c_purchasetextContainer* g_mdata_c_purchasetext;
extern const mdata::c_randomnameContainer* g_mdata_c_randomname;
extern const mdata::c_rechargeContainer* g_mdata_c_recharge;
extern const mdata::c_recharge_iosContainer* g_mdata_c_recharge_ios;
extern const mdata::c_squirrelContainer* g_mdata_c_squirrel;
extern const mdata::c_stageContainer* g_mdata_c_stage;
extern const mdata::c_startaskContainer* g_mdata_c_startask;
extern const mdata::c_startasktextContainer* g_mdata_c_startasktext;
extern const mdata::c_tipstextContainer* g_mdata_c_tipstext;
extern const mdata::c_tutorialtextContainer* g_mdata_c_tutorialtext;
extern const mdata::c_uitextContainer* g_mdata_c_uitext;

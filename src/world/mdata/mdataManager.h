#pragma once
// The config-table manager: its construction loads every config table into its g_mdata_ global.
// The tables arrive with the table loader; until then it loads none.
class mdataManager {
  public:
    mdataManager() = default;
};

#pragma once
// The prop stock: spends the player's props one at a time (a free use first, then a given prop, then an
// owned one) and reports the owned props used to the game server. The stock itself is the player record
// GAME_DATA_INFO.propInfos_t, saved record by record in the local save. One object for the whole run.
#include <functional>

#include "platform/base/Value.h"

class PropController {
  public:
    // Hands the gsDeleteItem request {roleid, itemlist = {items}} to the game-server link.
    using ItemReportSender = std::function<void(const platform::Value& fields)>;

    // Reports through g_gi->network with the registry entry gsDeleteItem.
    PropController();
    explicit PropController(ItemReportSender sender) : sender_(std::move(sender)) {}

    // Spends one prop of that item id, saves its record at once and sends g_name_event_ui_refreshPropUi
    // {id, num = owned + given}. A prop without a stock record changes nothing and sends nothing. The counts
    // are not tested: callers offer a prop only while one is left.
    void useAprop(int propId);
    // Credits one given prop of that id (a gift chest's prize), saved and refreshed as a use is; false for
    // an id without a stock record.
    bool creditGivenProp(int propId);
    // Gives back one prop spent for a battle that was left before the prop acted: an owned one whose use
    // no report has carried yet goes back to the owned count, any other comes back as a given prop. Saved and
    // refreshed as a use is. A prop without a stock record changes nothing.
    void giveBackAprop(int propId);
    // While the game is connected, reports every record's used owned props (useCount not 0) in record
    // order; nothing when there are none. Only the uses no earlier report carried are named, so a second
    // report before the server's item list arrives does not name them again; they stay in useCount until
    // the item list answers (src/world/system/PropLedger.h).
    void submitUsedProp();

  private:
    ItemReportSender sender_;
};

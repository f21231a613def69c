/*
 * Spends, credits and returns props by editing the shared stock records in place. Each change
 * saves the one record first and then dispatches the refresh event, so listeners run after the
 * save call. Only owned props raise useCount. That count ties spending to giving back and to the
 * report, with propLedger telling which uses a report has already carried.
 */
#include "world/system/game/logic/PropController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "world/network/network.h"
#include "world/system/PropLedger.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

// The default sender looks up g_gi, its network and the protocol entry at each send, so the
// controller can be built before they exist. If one is missing at that moment, nothing is sent.
PropController::PropController()
    : sender_([](const platform::Value& fields) {
          if (g_gi == nullptr || !g_gi->network) {
              return;
          }
          const auto entry = g_gi->protocol.find("gsDeleteItem");
          if (entry != g_gi->protocol.end()) {
              g_gi->network->send(entry->second, fields);
          }
      }) {}

void PropController::useAprop(int propId) {
    std::vector<PropInfo>& stock = GAME_DATA_INFO.propInfos_t.value;
    const auto record = std::find_if(stock.begin(), stock.end(),
                                     [&](const PropInfo& info) { return info.propType == propId; });
    if (record == stock.end()) {
        return;
    }
    // With freeNum 1, localGivNum 1 and propSum 3, three calls take the free use, then the given
    // prop, then leave propSum 2 and useCount 1. Free and given props leave useCount alone, so
    // they do not enter the server report.
    if (record->freeNum > 0) {
        --record->freeNum;
    } else if (record->localGivNum > 0) {
        --record->localGivNum;
    } else {
        --record->propSum;
        ++record->useCount;
    }
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setSavePropInfosTable(std::vector<PropInfo>{*record});
    }
    if (g_gi != nullptr && g_gi->eventCenter) {
        // The number sent leaves out freeNum, so spending a free use refreshes the display with an
        // unchanged count.
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", g_name_event_ui_refreshPropUi},
                                     {"id", record->propType},
                                     {"num", record->propSum + record->localGivNum}}));
    }
}

namespace {

void saveAndRefresh(const PropInfo& record) {
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setSavePropInfosTable(std::vector<PropInfo>{record});
    }
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", g_name_event_ui_refreshPropUi},
                                     {"id", record.propType},
                                     {"num", record.propSum + record.localGivNum}}));
    }
}

// The pointer leads into the stock vector itself, so edits through it change the player record.
// Use it at once: it dangles as soon as the vector reallocates or is replaced.
PropInfo* stockRecord(int propId) {
    std::vector<PropInfo>& stock = GAME_DATA_INFO.propInfos_t.value;
    const auto record = std::find_if(stock.begin(), stock.end(),
                                     [&](const PropInfo& info) { return info.propType == propId; });
    return record == stock.end() ? nullptr : &*record;
}

}  // namespace

bool PropController::creditGivenProp(int propId) {
    PropInfo* record = stockRecord(propId);
    if (record == nullptr) {
        return false;
    }
    ++record->localGivNum;
    saveAndRefresh(*record);
    return true;
}

void PropController::giveBackAprop(int propId) {
    PropInfo* record = stockRecord(propId);
    if (record == nullptr) {
        return;
    }
    // With useCount 3 and 2 reported, one use is still unreported and can be undone: useCount
    // drops to 2 and propSum rises by one. With both at 2 the server has been told of every use,
    // so lowering useCount would contradict the report and the prop returns as a given one.
    if (record->useCount > propLedger::reported(*record)) {
        --record->useCount;
        ++record->propSum;
    } else {
        ++record->localGivNum;
    }
    saveAndRefresh(*record);
}

void PropController::submitUsedProp() {
    // Tested before the ledger is asked, so a call while offline or without a sender leaves the
    // unreported uses untouched for a later call.
    if (!g_connetNetStatus || !sender_) {
        return;
    }
    // Only the uses no earlier report carried; they stay counted until the item list answers.
    const platform::Value items = propLedger::takeUnreported();
    if (items.size() == 0) {
        return;
    }
    sender_(platform::Value::record({{"roleid", std::to_string(GAME_DATA_INFO.roleid_t.value)},
                                     {"itemlist", platform::Value::record({{"items", items}})}}));
}

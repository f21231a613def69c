#pragma once
// The owned props used and not yet confirmed by the game server. A prop record's `useCount` counts them;
// the ledger keeps, per prop, how many of those a report (gsDeleteItem) has carried that no item list has
// answered yet. A use stays counted until the item list that answers its report arrives, so a use made
// after a report was sent is not lost when that report is answered, and a report names only the uses no
// earlier report carried, so a repeated report never takes a use twice. The carried counts are saved
// before the report is sent, so a kill at any moment leaves the save able to tell.
#include <cstdint>

#include "platform/base/Value.h"
#include "world/utils/GameDataRows.h"

class userDefaultData;

namespace propLedger {

// The save key of a prop's carried uses.
std::string reportedKey(std::int64_t propType);
// The uses of the prop carried by an unanswered report (0 without a save).
std::int64_t reported(const PropInfo& prop);
// The items of a report: {id = propType, num} of every prop with uses no report has carried yet, in record
// order; those uses are marked carried (saved) before the list is returned. Empty when there are none.
// `onlyType` limits the report to one prop (the energy bottle's report after the shop's bottle use).
platform::Value takeUnreported(std::int64_t onlyType = 0);
// Takes the server's count of a prop: a report whose uses the count shows taken (the count is the one the
// server held before, less them) is answered and its uses leave `useCount`; the owned count becomes the
// server's less the uses still pending (not below 0). `answersReport` false (the login reply, on a new
// link) also ends a report the count does not show taken: that report was lost with its link and its uses
// go out again with the login's upload. Saves the record's changed fields and the carried count.
void takeServerCount(PropInfo& prop, std::int64_t serverCount, bool answersReport);
// Props bought and used at once (the continue offer's prop applied as before play): `count` uses of the
// prop, pending like any other until an item list answers the report that carries them. The owned count
// stays: the purchase's credit, which its reply confirmed and the item list after it brings, and these
// uses cancel out. Saves the record. An unknown prop type changes nothing.
void countBoughtUse(std::int64_t propType, std::int64_t count);
// The login reply's item list names no count of the prop: it keeps its count, and a report carried before
// the link was lost is taken as answered only when the server's 0 shows all its uses taken.
void endReportWithoutCount(PropInfo& prop);

}  // namespace propLedger

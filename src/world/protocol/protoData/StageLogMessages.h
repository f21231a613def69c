#pragma once
// The stage log: one message to the log server for each end of a battle, sent at once with the link up
// or later from the local save. Nothing answers it.
#include <cstdint>

#include "world/protocol/protoData/MessageBasics.h"
#include "world/utils/GameDataRows.h"

namespace protoData {

// The item a log that counted nothing carries, with count 0.
inline constexpr std::uint32_t stageLogPlaceholderItem = 145;

// logsvrStageLogInfo (StageLogInfo) for `log`, sent under `roleid` (for a log kept offline, the role of
// the player data at the moment it is sent). The item list holds each id whose count is above 0 once,
// counts of an id given twice added up, in the order of first appearance; with none it holds the single
// item 145 with count 0. Every field travels, `lastball` and the item list included.
OutgoingMessage stageLogInfo(std::uint64_t roleid, const StageLog& log);

}  // namespace protoData

#pragma once
// The player's profile on the game server: a new display name, a new avatar, and the game-master
// console's instruction. Their replies carry no field: return code 0 is the success.
#include <cstdint>
#include <string_view>

#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// gsChangeName (ChangeNameReq): the new name as typed.
OutgoingMessage changeNameReq(std::uint64_t roleid, std::string_view newName);
// gsChangeIconidReq (ChangeIconidReq): the chosen avatar, 1 to 9.
OutgoingMessage changeIconidReq(std::uint64_t roleid, std::uint32_t iconid);
// gsGmInstruction (GmInstruction): one console line, sent as given.
OutgoingMessage gmInstruction(std::string_view line);

}  // namespace protoData

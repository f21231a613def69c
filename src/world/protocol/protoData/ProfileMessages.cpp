/*
 * Builds the rename, avatar and console requests, passing the name, icon number and command line
 * on unchanged; no range or length is checked here, so callers must supply valid values.
 */
#include "world/protocol/protoData/ProfileMessages.h"

namespace protoData {

using platform::Value;

OutgoingMessage changeNameReq(std::uint64_t roleid, std::string_view newName) {
    return {"gsChangeName", Value::record({{"roleid", roleIdText(roleid)}, {"newname", newName}})};
}

OutgoingMessage changeIconidReq(std::uint64_t roleid, std::uint32_t iconid) {
    return {"gsChangeIconidReq", Value::record({{"roleid", roleIdText(roleid)}, {"iconid", iconid}})};
}

OutgoingMessage gmInstruction(std::string_view line) {
    return {"gsGmInstruction", Value::record({{"cmd", line}})};
}

}  // namespace protoData

/*
 * Turns sign-in replies into plain structs and builds the two claims as a message name with a
 * record; the braced returns fill structs by position, so their values must follow the declared
 * field order.
 */
#include "world/protocol/protoData/SignInMessages.h"

namespace protoData {

using platform::Value;

SignInState readSignInRsp(const gsproto::SignInRsp& push) {
    return {readItems(push.items()), push.signin_num(), push.day(), push.is_sign_in()};
}

OutgoingMessage getSignAwardReq() {
    return {"gsErrGetSignAward", Value::record()};
}

SignAwardReply readGetSignAwardRsp(const gserrproto::GetSignAwardRsp& reply) {
    return {reply.sign_num(), reply.status()};
}

OutgoingMessage starAwardItemsReq(std::uint64_t roleid, std::uint32_t level) {
    return {"gsStarAwardItemsReq", Value::record({{"roleid", roleIdText(roleid)}, {"starawardid", level}})};
}

}  // namespace protoData

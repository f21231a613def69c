/*
 * Builds the award claim and copies advert messages into plain structs.
 */
#include "world/protocol/protoData/AdMessages.h"

namespace protoData {

using platform::Value;

OutgoingMessage getADAwardReq(std::uint32_t adid) {
    return {"gsErrGetAdAward", Value::record({{"adid", adid}})};
}

AdAward readGetADAwardRsp(const gserrproto::GetADAwardRsp& reply) {
    return {reply.adid(), reply.count(), reply.flag()};
}

std::optional<bool> AdSettings::showAds() const {
    if (adIsShow == 1) {
        return true;
    }
    // An absent field reads as 0, so it also turns adverts off.
    if (adIsShow == 0) {
        return false;
    }
    return std::nullopt;
}

AdSettings readNotifyAdFlag(const gserrproto::NotifyAdFlag& push) {
    // Values go by position in AdSettings' member order; a swap would still compile.
    return {push.chargeadcount(), push.minadcount(), push.maxadcount(), push.adisshow()};
}

}  // namespace protoData

/*
 * Pairs an entry name with a plain record for each achievement request and copies decoded replies
 * into plain values, keeping no state between calls.
 */
#include "world/protocol/protoData/AchievementMessages.h"

namespace protoData {

using platform::Value;

std::optional<OutgoingMessage> achieveValueUpdateReq(std::uint64_t roleid,
                                                     std::span<const AchieveValue> values) {
    platform::ValueList entries;
    for (const AchieveValue& v : values) {
        if (v.value != 0) {
            entries.push_back(Value::record({{"id", v.id}, {"value", v.value}}));
        }
    }
    if (entries.empty()) {
        return std::nullopt;
    }
    // Record keys must match the message's field names: the common parser ignores unknown keys, so
    // a misspelled one leaves its field without a value.
    return OutgoingMessage{
        "gsAchieveValueUpdateReq",
        Value::record({{"roleid", roleIdText(roleid)},
                       {"achievevaluelist", Value::record({{"achievevalues", Value(std::move(entries))}})}})};
}

OutgoingMessage achieveAwardItemsReq(std::uint64_t roleid, std::uint32_t id, std::uint32_t level) {
    return {"gsAchieveAwardItemsReq",
            Value::record({{"roleid", roleIdText(roleid)}, {"id", id}, {"achievelevel", level}})};
}

std::uint32_t readAchieveAwardItemsRsp(const gsproto::AchieveAwardItemsRsp& reply) {
    return reply.id();
}

std::vector<AchieveState> readAchieveSynRsp(const gsproto::AchieveSynRsp& push, std::size_t tableRows) {
    std::vector<AchieveState> out;
    // Unset submessages read as default instances, so a push without achievements yields an empty
    // list.
    const auto& list = push.achieves().achievementlist().achievements();
    for (const immortaldb::Achievement& a : list) {
        if (out.size() >= tableRows) {
            break;
        }
        // `out.size()` is read before the element is added, so ids start at 1.
        out.push_back({static_cast<std::uint32_t>(out.size() + 1), a.level(), a.value()});
    }
    return out;
}

}  // namespace protoData

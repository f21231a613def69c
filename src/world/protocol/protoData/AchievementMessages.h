#pragma once
// Achievements on the game server: reporting values, claiming a star's award, and the achievement state
// pushed during the login sync.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gs.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// One value to report: the amount added since the last report for a running total, the value reached
// for a best-value achievement.
struct AchieveValue {
    std::uint32_t id = 0;  // 1 to 24, a row of the achievement table
    std::uint64_t value = 0;
    bool operator==(const AchieveValue&) const = default;
};

// gsAchieveValueUpdateReq (AchieveValueUpdateReq): every entry whose value is not 0, in the given order;
// nothing when none is left, since the request is never sent empty. Its reply is not read.
std::optional<OutgoingMessage> achieveValueUpdateReq(std::uint64_t roleid,
                                                     std::span<const AchieveValue> values);

// gsAchieveAwardItemsReq (AchieveAwardItemsReq): claims star `level` (1 to 3) of achievement `id`.
OutgoingMessage achieveAwardItemsReq(std::uint64_t roleid, std::uint32_t id, std::uint32_t level);
// gsAchieveAwardItemsReq_R (AchieveAwardItemsRsp): the achievement that gained a claimed star.
std::uint32_t readAchieveAwardItemsRsp(const gsproto::AchieveAwardItemsRsp& reply);

// One achievement as the server keeps it: `level` is the next star to claim (claimed stars plus 1).
struct AchieveState {
    std::uint32_t id = 0;
    std::uint32_t level = 0;
    std::uint64_t value = 0;
    bool operator==(const AchieveState&) const = default;
};
// gsAchieveSynReq_R (AchieveSynRsp): read by position, element i giving achievement i, for at most
// `tableRows` achievements (the rows of the achievement table); a shorter list leaves the others out.
std::vector<AchieveState> readAchieveSynRsp(const gsproto::AchieveSynRsp& push, std::size_t tableRows);

}  // namespace protoData

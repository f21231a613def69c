#pragma once
// Rewarded videos and advert settings: the award claim after a video played to its end, its reply, and
// the server's advert settings push.
#include <cstdint>
#include <optional>

#include "gs_err.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// Advert entries with a rewarded video.
inline constexpr std::uint32_t adShopVideo = 501;
inline constexpr std::uint32_t adChapterVideo = 502;

// gsErrGetAdAward (GetADAwardReq).
OutgoingMessage getADAwardReq(std::uint32_t adid);

// gsErrGetAdAward_R (GetADAwardRsp): the entry's play count as the server counts it, stored whatever
// the flag.
struct AdAward {
    std::uint32_t adid = 0;
    std::uint32_t count = 0;
    std::uint32_t flag = 0;

    // 0: leaves were added; any other value: no more videos.
    bool awarded() const { return flag == 0; }
};
AdAward readGetADAwardRsp(const gserrproto::GetADAwardRsp& reply);

// gsErrNotifyAdFlag_R (NotifyAdFlag).
struct AdSettings {
    std::uint32_t shopVideoCount = 0;  // chargeadcount: the shop video's play count
    std::uint32_t minInterval = 0;     // stage-map entries between two interstitials, both bounds included
    std::uint32_t maxInterval = 0;
    std::uint32_t adIsShow = 0;  // as received (0 when absent)

    // A pair whose lower bound is above the upper one is ignored; the play count is stored anyway.
    bool intervalValid() const { return minInterval <= maxInterval; }
    // 1 turns adverts on, 0 off; any other value leaves the switch as it is.
    std::optional<bool> showAds() const;
};
AdSettings readNotifyAdFlag(const gserrproto::NotifyAdFlag& push);

}  // namespace protoData

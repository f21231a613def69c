#pragma once
// Invite information, the notice board and gift codes: the invite request of each login (whose reply no
// one reads), the notice text pushed by the server, and a typed gift code with the items it grants.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gs_err.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// gsGetInviteInfo (GetInviteInfoReq): no field; gsGetInviteInfo_R is listened to but not read.
OutgoingMessage getInviteInfoReq();

// gsNoticeBoardMsg_R (NoticeBoardMsg).
struct NoticeBoard {
    std::string text{};  // empty: no notice
    std::uint32_t id = 0;

    // The stage map opens the board for a notice whose id differs from the last one shown on the device,
    // or on the first login of the day; otherwise the text is dropped.
    bool opens(std::int64_t lastShownId, bool firstLoginOfDay) const {
        return !text.empty() && (firstLoginOfDay || static_cast<std::int64_t>(id) != lastShownId);
    }
};
NoticeBoard readNoticeBoardMsg(const gserrproto::NoticeBoardMsg& push);

// gsGetCDKeyAwardReq (GetCDKeyAwardReq): the code as typed, in upper case.
OutgoingMessage getCDKeyAwardReq(std::string_view typedCode);
// gsGetCDKeyAwardReq_R (GetCDKeyAwardRsq): the items granted, in the order shown.
std::vector<Item> readGetCDKeyAwardRsq(const gserrproto::GetCDKeyAwardRsq& reply);

}  // namespace protoData

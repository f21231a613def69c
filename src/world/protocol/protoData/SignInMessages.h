#pragma once
// The daily sign-in and the star rewards: the sign-in state pushed at login, the claim of the day's
// award and its reply, and the claim of a star-reward level.
#include <cstdint>
#include <vector>

#include "gs.pb.h"
#include "gs_err.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// gsSignIn_R (SignInRsp): the awards of the cycle in day order, today's place in it (from 1) and the day
// count shown on the board.
struct SignInState {
    std::vector<Item> awards{};
    std::uint32_t signinNum = 0;
    std::uint32_t day = 0;
    std::uint32_t isSignIn = 0;  // 1 while today's award can be claimed; absent reads 0 (claimed)

    bool claimable() const { return isSignIn == 1; }
};
SignInState readSignInRsp(const gsproto::SignInRsp& push);

// gsErrGetSignAward (GetSignAwardReq): claims today's award; no field.
OutgoingMessage getSignAwardReq();

// gsErrGetSignAward_R (GetSignAwardRsp): the day whose award was claimed and the sign-in state after it,
// in the values of the sign-in push's `is_sign_in` (1 claimable, 0 claimed).
struct SignAwardReply {
    std::uint32_t signNum = 0;
    std::uint32_t status = 0;

    // Only 0 marks the day claimed and closes the pop-up; other values leave it as it was.
    bool claimed() const { return status == 0; }
};
SignAwardReply readGetSignAwardRsp(const gserrproto::GetSignAwardRsp& reply);

// gsStarAwardItemsReq (StarAwardItemsReq): claims star-reward `level`, a row of the star-reward table.
OutgoingMessage starAwardItemsReq(std::uint64_t roleid, std::uint32_t level);

}  // namespace protoData

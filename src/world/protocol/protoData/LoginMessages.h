#pragma once
// The game-server login and the messages of the login sync around it: the three login requests, logout,
// the keep-alive ping, the first-login gift acknowledgement, and the login reply and player-data push
// that the login data manager reads.
#include <cstdint>
#include <string>
#include <vector>

#include "gs.pb.h"
#include "rank.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// Who logs in: the player record's account, display name, login token, role id, device uuid, and the
// installed script version.
struct LoginIdentity {
    std::string account{};
    std::string name{};
    std::string token{};
    std::uint64_t roleid = 0;
    std::string uuid{};
    std::string version{};
};

// The head icon a login from the title screen or the shop sends is drawn from these, both included; a
// reconnect during play sends the saved head icon instead.
inline constexpr std::int32_t loginIconMin = 1;
inline constexpr std::int32_t loginIconMax = 9;

// gsLogin (LoginReq).
OutgoingMessage loginReq(const LoginIdentity& who, std::int32_t iconid);
// gsLoginQv (LoginReqQv): `account` is the Qv account's user number; channel is always 0.
OutgoingMessage loginReqQv(const LoginIdentity& who, std::string_view qvAccount, std::int32_t iconid);
// gsBindLoginReq (BindLoginReq): binds the guest role (the device uuid) to the Qv account.
OutgoingMessage bindLoginReq(const LoginIdentity& who, std::string_view qvAccount, std::string_view qvGameKey,
                             std::int32_t iconid);
// gsLogout, gsPing and gsNtfDataDone carry no field.
OutgoingMessage logoutReq();
OutgoingMessage pingReq();
OutgoingMessage ntfDataDone();

// The player record of the login reply, as far as the client takes it.
struct LoginPlayer {
    std::string account{};
    std::string name{};
    std::uint64_t roleid = 0;
    std::uint32_t money = 0;
    std::uint32_t exp = 0;
    std::uint32_t level = 0;
    std::uint32_t isEnsureInviter = 0;
    std::uint32_t starAwardLevel = 0;
    std::vector<Item> items{};        // prop counts
    std::vector<Item> chargeList{};   // limited purchases: recharge row and count bought
    std::vector<Item> giftItems{};    // the daily gift boxes
    std::uint32_t giftTimestamp = 0;  // their time stamp
    std::vector<Item> dayFreeItems{};
};

// gsLogin_R (LoginRsp).
struct LoginReply {
    bool hasPlayer = false;  // false when the reply came without `info`
    LoginPlayer player{};
    bool firstLogin = false;  // first login of the day: the daily counters start again
    std::uint64_t serverTime = 0;
    std::uint32_t bdormg = 0;

    // A bind (1) or a merge (2) makes the stored stage-score version start again from 0.
    bool resetsStageVersion() const { return bdormg == 1 || bdormg == 2; }
    // The gift boxes were taken in, so the server is told with ntfDataDone().
    bool needsDataDone() const { return !player.giftItems.empty(); }
};
LoginReply readLoginRsp(const gsproto::LoginRsp& reply);

// gsLoginPO_R (PlayerOtherInfoRsp): the player's social record pushed after the login; its friend list
// and lock state are not read (they come by their own pushes).
struct PlayerOtherInfo {
    std::uint64_t roleid = 0;
    std::uint32_t iconid = 1;
    std::uint32_t mailCount = 0;
    std::uint32_t sysMailCount = 0;
};
PlayerOtherInfo readPlayerOtherInfoRsp(const rankproto::PlayerOtherInfoRsp& push);

}  // namespace protoData

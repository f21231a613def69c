/*
 * Builds the login, logout, ping and data-done requests as field records paired with their
 * registry keys, and copies the login reply and the later player push into plain structs. Nothing
 * here keeps state, so the order of messages rests with the caller. A login request goes out
 * first, readLoginRsp reads its answer, and the reply's needsDataDone() then decides whether
 * ntfDataDone follows.
 */
#include "world/protocol/protoData/LoginMessages.h"

namespace protoData {

using platform::Value;

// The role id is passed as a number here and in the other two login requests, while the mail and
// profile requests send it as text through roleIdText.
OutgoingMessage loginReq(const LoginIdentity& who, std::int32_t iconid) {
    return {"gsLogin", Value::record({
                           {"account", who.account},
                           {"name", who.name},
                           {"token", who.token},
                           {"roleid", who.roleid},
                           {"iconid", iconid},
                           {"log_uuid", who.uuid},
                           {"version", who.version},
                       })};
}

// who.account is not sent: the account field holds the Qv account, and the device uuid goes out as
// both uuid and log_uuid.
OutgoingMessage loginReqQv(const LoginIdentity& who, std::string_view qvAccount, std::int32_t iconid) {
    return {"gsLoginQv", Value::record({
                             {"account", qvAccount},
                             {"name", who.name},
                             {"token", who.token},
                             {"roleid", who.roleid},
                             {"channel", 0},
                             {"iconid", iconid},
                             {"uuid", who.uuid},
                             {"log_uuid", who.uuid},
                             {"version", who.version},
                         })};
}

// The guest side is named by the device uuid in localaccount, the Qv side by thirdaccount and
// thirdgamekey; who.account is not used.
OutgoingMessage bindLoginReq(const LoginIdentity& who, std::string_view qvAccount, std::string_view qvGameKey,
                             std::int32_t iconid) {
    return {"gsBindLoginReq", Value::record({
                                  {"localaccount", who.uuid},
                                  {"name", who.name},
                                  {"token", who.token},
                                  {"roleid", who.roleid},
                                  {"thirdaccount", qvAccount},
                                  {"thirdgamekey", qvGameKey},
                                  {"iconid", iconid},
                                  {"log_uuid", who.uuid},
                                  {"version", who.version},
                              })};
}

OutgoingMessage logoutReq() {
    return {"gsLogout", Value::record()};
}

OutgoingMessage pingReq() {
    return {"gsPing", Value::record()};
}

OutgoingMessage ntfDataDone() {
    return {"gsNtfDataDone", Value::record()};
}

LoginReply readLoginRsp(const gsproto::LoginRsp& reply) {
    LoginReply out;
    out.hasPlayer = reply.has_info();
    out.firstLogin = reply.first_login();
    out.serverTime = reply.server_time();
    out.bdormg = reply.bdormg();
    // Without info in the reply, protobuf hands back a default instance, so the reads below give
    // default values instead of failing. Check hasPlayer before using the player.
    const immortaldb::Player& info = reply.info();
    LoginPlayer& p = out.player;
    p.account = info.account();
    p.name = info.name();
    p.roleid = info.roleid();
    p.money = info.money();
    p.exp = info.exp();
    p.level = info.level();
    p.isEnsureInviter = info.is_ensure_inviter();
    p.starAwardLevel = info.starawardlevel();
    p.items = readItems(info.itemlist());
    for (const immortaldb::ChargeItem& charge : info.chargelist().chargeitems()) {
        p.chargeList.push_back({charge.id(), charge.num()});
    }
    // Absent nested messages read as defaults too: with no gift list, giftItems stays empty and
    // needsDataDone() answers false.
    const immortaldb::ExtAttri& ext = info.extattri();
    p.giftItems = readItems(ext.itemlist_gift().itemlist());
    p.giftTimestamp = ext.itemlist_gift().timestamp();
    p.dayFreeItems = readItems(ext.itemlist_dayfree().itemlist());
    return out;
}

// The role id arrives as text and becomes 0 when it is not a decimal number; an icon of 0 becomes
// 1.
PlayerOtherInfo readPlayerOtherInfoRsp(const rankproto::PlayerOtherInfoRsp& push) {
    return {roleIdOf(push.roleid()), headIconOf(push.iconid()), push.mail_count(), push.sysmail_count()};
}

}  // namespace protoData

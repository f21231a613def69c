/*
 * Answers the requests a client makes before it enters the game. handle() picks a handler by
 * command number; each one puts its reply into the Answer, which the caller delivers. A connection
 * has to pass verify() first, because create() and logon() look its account up in verified_ and
 * refuse without an entry. Log-on ends with a new token that is stored for the role and sent with
 * the game server's address.
 */
#include "tools/devserver/LoginService.h"

#include <cstdio>
#include <random>

#include "login.pb.h"
#include "online.pb.h"

namespace devserver {

namespace {

// Return codes of the login server.
constexpr std::uint16_t ERR_VERIFY_ERR = 10402;
// Covers a malformed request, a missing verification, a full account and a foreign role alike, so
// a client cannot tell these apart.
constexpr std::uint16_t ERR_INVALID_PARAM = 10403;

// Each reply number is its request plus 1, and all lie in the 401 to 500 range that
// serverOfCommand() gives to the login server.
constexpr std::uint32_t CMD_VERIFY_REQ = 401;
constexpr std::uint32_t CMD_VERIFY_RSP = 402;
constexpr std::uint32_t CMD_GET_ALL_AREA_REQ = 403;
constexpr std::uint32_t CMD_GET_ALL_AREA_RSP = 404;
constexpr std::uint32_t CMD_LOGON_REQ = 405;
constexpr std::uint32_t CMD_LOGON_RSP = 406;
constexpr std::uint32_t CMD_CREATE_REQ = 407;
constexpr std::uint32_t CMD_CREATE_RSP = 408;
constexpr std::uint32_t CMD_LOGIN_PING_REQ = 409;
constexpr std::uint32_t CMD_LOGIN_PING_RSP = 410;

constexpr std::size_t kMaxAccountLength = 128;
constexpr std::size_t kMaxNameLength = 64;

}  // namespace

// Clock and token source come in as functions, so a caller can pass fixed ones for repeatable
// replies. The store is held by reference and must outlive the service.
LoginService::LoginService(Store& store, Config config, std::function<std::int64_t()> now,
                           std::function<std::string()> newToken)
    : store_(store), config_(std::move(config)), now_(std::move(now)), newToken_(std::move(newToken)) {}

// Joins four 32-bit draws of eight digits each. The zero padding keeps the length fixed: a draw of
// 0x2a becomes "0000002a". The ninth byte of part holds the terminator.
std::string LoginService::randomToken() {
    std::random_device source;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
        token += part;
    }
    return token;
}

void LoginService::handle(ConnId conn, const ReceivedFrame& frame, Answer& out) {
    switch (frame.cmd) {
        case CMD_VERIFY_REQ:
            verify(conn, frame, out);
            return;
        case CMD_CREATE_REQ:
            create(conn, frame, out);
            return;
        case CMD_LOGON_REQ:
            logon(conn, frame, out);
            return;
        // Needs no verification, unlike create and logon.
        case CMD_GET_ALL_AREA_REQ: {
            PbLogin::GetAllAreaRsp rsp;
            auto* area = rsp.add_infos();
            area->set_aid(1);
            area->set_sid(1);
            area->set_name("devserver");
            area->set_state(0);
            out.send(conn, CMD_GET_ALL_AREA_RSP, rsp);
            return;
        }
        case CMD_LOGIN_PING_REQ:
            out.sendEmpty(conn, CMD_LOGIN_PING_RSP);
            return;
        default:
            // An unknown command gets a note but no reply, and the connection stays open.
            out.note("not a login-server request: " + std::to_string(frame.cmd));
            return;
    }
}

void LoginService::verify(ConnId conn, const ReceivedFrame& frame, Answer& out) {
    PbLogin::LoginVerifyReq req;
    if (!req.ParsePartialFromString(frame.data) || req.username().empty() ||
        req.username().size() > kMaxAccountLength) {
        out.sendEmpty(conn, CMD_VERIFY_RSP, ERR_INVALID_PARAM);
        return;
    }
    // A wrong key also drops what the connection verified earlier, so create and logon are refused
    // and loggedIn() turns false until a new verify succeeds.
    if (req.third_key() != config_.guestKey) {
        verified_.erase(conn);
        out.note("guest key refused for account " + req.username());
        out.sendEmpty(conn, CMD_VERIFY_RSP, ERR_VERIFY_ERR);
        return;
    }
    // Overwrites an earlier entry, so a second verify on one connection switches it to the new
    // account.
    verified_[conn] = req.username();
    PbLogin::LoginVerifyRsp rsp;
    for (const RoleRecord& role : store_.rolesOf(req.username())) {
        auto* info = rsp.add_roles();
        info->set_account(role.account);
        info->set_name(role.name);
        info->set_regtime(static_cast<std::uint64_t>(role.created));
        info->set_aid(static_cast<std::uint32_t>(role.aid));
        info->set_sid(static_cast<std::uint32_t>(role.sid));
        info->set_roleid(role.roleid);
    }
    auto* area = rsp.add_all_addrs();
    area->set_aid(1);
    area->set_sid(1);
    area->set_name("devserver");
    area->set_state(0);
    rsp.set_isbind(0);
    rsp.set_next_step(0);
    out.send(conn, CMD_VERIFY_RSP, rsp);
}

void LoginService::create(ConnId conn, const ReceivedFrame& frame, Answer& out) {
    PbLogin::CreateReq req;
    const auto account = verified_.find(conn);
    if (!req.ParsePartialFromString(frame.data) || account == verified_.end()) {
        out.note("create without a verified account");
        out.sendEmpty(conn, CMD_CREATE_RSP, ERR_INVALID_PARAM);
        return;
    }
    if (req.username() != account->second) {
        out.note("create names account " + req.username() + "; acting for the verified " + account->second);
    }
    // With the default cap of 4, an account with three roles gets a fourth and the next request is
    // refused.
    if (static_cast<int>(store_.rolesOf(account->second).size()) >= config_.maxRolesPerAccount) {
        out.sendEmpty(conn, CMD_CREATE_RSP, ERR_INVALID_PARAM);
        return;
    }
    std::string name = req.role().substr(0, kMaxNameLength);
    if (name.empty()) {
        name = "Player";
    }
    // An aid or sid that is not above 0 becomes 1, the one area that verify() lists.
    const RoleRecord role = store_.createRole(account->second, req.aid() > 0 ? req.aid() : 1,
                                              req.sid() > 0 ? req.sid() : 1, name, now_());
    out.note("created role " + std::to_string(role.roleid) + " for account " + role.account);
    PbLogin::CreateRsp rsp;
    rsp.set_roleid(role.roleid);
    out.send(conn, CMD_CREATE_RSP, rsp);
}

void LoginService::logon(ConnId conn, const ReceivedFrame& frame, Answer& out) {
    PbLogin::LogonReq req;
    const auto account = verified_.find(conn);
    if (!req.ParsePartialFromString(frame.data) || account == verified_.end()) {
        out.note("log-on without a verified account");
        out.sendEmpty(conn, CMD_LOGON_RSP, ERR_INVALID_PARAM);
        return;
    }
    const std::optional<RoleRecord> role = store_.role(req.roleid());
    // Without the owner check, a client could log on with another account's role just by sending
    // its id.
    if (!role || role->account != account->second) {
        out.note("role " + std::to_string(req.roleid()) + " is not a role of account " + account->second);
        out.sendEmpty(conn, CMD_LOGON_RSP, ERR_INVALID_PARAM);
        return;
    }
    // The token is stored before the reply is built, so if setToken() throws, no client holds a
    // token the store lacks. The note names the role and leaves the token out of the log.
    const std::string token = newToken_();
    store_.setToken(role->roleid, token, now_());
    out.note("issued a token for role " + std::to_string(role->roleid));
    PbLogin::LogonRsp rsp;
    rsp.set_gs_ip(config_.gameHost);
    // Read at each log-on, so a port given later through setGamePort() reaches the replies that
    // follow.
    rsp.set_gs_port(config_.gamePort);
    rsp.set_gs_id(1);
    rsp.set_key(token);
    rsp.set_resv(0);
    out.send(conn, CMD_LOGON_RSP, rsp);
}

}  // namespace devserver

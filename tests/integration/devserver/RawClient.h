/*
 * Drives one TCP connection at a time to a server on the loopback address: send encodes a message
 * and writes it, and waitFor reads bytes, decodes them into a queue and picks the wanted command.
 * loginAsGuest chains these calls and moves the same object from the login server to the game
 * server halfway. Socket, decoder and queue belong to one connection and are reset together. Since
 * waitFor drops the frames it passes over, callers must wait for replies in the order they arrive.
 */
#pragma once
// A second player for tests that need one: a plain blocking socket that writes request frames and reads
// reply frames with the game's frame codec, so it needs neither the director nor the game object that
// the network client under test holds.
#include <arpa/inet.h>
#include <google/protobuf/message.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "config/gameConfig.h"
#include "framwork/net/coder.h"
#include "gs.pb.h"
#include "login.pb.h"

class RawClient {
  public:
    RawClient() = default;
    ~RawClient() { close(); }
    // The object owns its descriptor; a copy would close the same one a second time.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // Ends an earlier connection first, so the object can be pointed at another port. After a
    // failure the descriptor is kept until the next close.
    bool connect(int port) {
        close();
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        return fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }

    int fd() const { return fd_; }

    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            // The -1 makes a repeated close, such as the destructor's, do nothing to the socket.
            fd_ = -1;
        }
        // Queued frames and a half-received one must not run into the bytes of the next
        // connection.
        frames_.clear();
        decoder_.clear();
    }

    // True only when the whole frame went out in one call; a short write counts as a failure and
    // is not continued.
    bool send(std::uint32_t cmd, const google::protobuf::Message& message) {
        const std::string bytes = coder().encode(cmd, 0, message.SerializePartialAsString());
        // With MSG_NOSIGNAL, writing to a connection the server has closed returns an error;
        // otherwise SIGPIPE could end the test process.
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // The next frame of command `cmd`, skipping others, within `seconds`.
    std::optional<ReceivedFrame> waitFor(std::uint32_t cmd, double seconds = 5.0) {
        // One deadline covers the whole wait: if skipped frames use up 2 of 5 seconds, the next
        // poll gets the remaining 3.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            // One read can bring several frames, so the queue is searched before the socket.
            // Frames behind the match stay queued for the next call.
            while (!frames_.empty()) {
                ReceivedFrame f = std::move(frames_.front());
                frames_.pop_front();
                if (f.cmd == cmd) {
                    return f;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char buffer[65536];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            // 0 means the peer closed, a negative value an error; the caller gets the same empty
            // result as after a timeout.
            if (n <= 0) {
                return std::nullopt;
            }
            // A read need not line up with frame borders, so it may yield no frame or several.
            for (ReceivedFrame& f : decoder_.decode(std::string_view(buffer, static_cast<std::size_t>(n)))) {
                frames_.push_back(std::move(f));
            }
        }
    }

    // A guest's whole road: verify, create, log on, then the game-server login. Returns the role id.
    std::uint64_t loginAsGuest(int loginPort, const std::string& device, const std::string& name) {
        // Each failing step returns 0, which no successful login returns, so callers need only
        // check for a nonzero role.
        if (!connect(loginPort)) {
            return 0;
        }
        PbLogin::LoginVerifyReq verify;
        verify.set_platform("kuaisu");
        verify.set_username(device);
        verify.set_third_key(std::string(gameConfigDefaults::guestKey));
        send(401, verify);
        PbLogin::LoginVerifyRsp roles;
        auto verified = waitFor(402);
        if (!verified || !roles.ParsePartialFromString(verified->data)) {
            return 0;
        }
        // A known device continues with its first listed role; an empty list gives 0 and leads to
        // the creation below.
        std::uint64_t roleid = roles.roles_size() > 0 ? roles.roles(0).roleid() : 0;
        if (roleid == 0) {
            PbLogin::CreateReq create;
            create.set_username(device);
            create.set_aid(1);
            create.set_sid(1);
            create.set_role(name);
            create.set_extend(" ");
            send(407, create);
            PbLogin::CreateRsp created;
            auto reply = waitFor(408);
            if (!reply || !created.ParsePartialFromString(reply->data)) {
                return 0;
            }
            roleid = created.roleid();
        }
        PbLogin::LogonReq logon;
        logon.set_username(device);
        logon.set_aid(1);
        logon.set_sid(1);
        logon.set_role(name);
        logon.set_roleid(roleid);
        send(405, logon);
        PbLogin::LogonRsp grant;
        auto logged = waitFor(406);
        if (!logged || logged->retcode != 0 || !grant.ParsePartialFromString(logged->data)) {
            return 0;
        }
        // Connecting again closes the login-server connection; from here on the object speaks to
        // the game server.
        if (!connect(grant.gs_port())) {
            return 0;
        }
        gsproto::LoginReq login;
        login.set_account(device);
        login.set_name(name);
        // The key of the log-on reply is the token that the game server expects.
        login.set_token(grant.key());
        login.set_roleid(roleid);
        login.set_iconid(2);
        send(501, login);
        auto in = waitFor(502);
        // On success the connection stays open, and pushes that follow the 502 can still be
        // collected with waitFor.
        return in && in->retcode == 0 ? roleid : 0;
    }

  private:
    int fd_ = -1;
    coder decoder_;
    std::deque<ReceivedFrame> frames_;
};

#pragma once
// The login server: verifies a guest account by the guest key, lists its roles, creates a role and logs
// a role on, handing out the game server's address and a new token. What a connection verified is its
// identity: creating and logging on act for that account, whatever name the request carries.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "tools/devserver/Service.h"
#include "tools/devserver/Store.h"

namespace devserver {

class LoginService : public Service {
  public:
    struct Config {
        std::string guestKey;
        std::string gameHost = "127.0.0.1";
        int gamePort = 0;
        int maxRolesPerAccount = 4;
    };

    LoginService(Store& store, Config config, std::function<std::int64_t()> now,
                 std::function<std::string()> newToken);

    ServerKind kind() const override { return ServerKind::Login; }
    void closed(ConnId conn) override { verified_.erase(conn); }
    void handle(ConnId conn, const ReceivedFrame& frame, Answer& out) override;
    bool loggedIn(ConnId conn) const override { return verified_.count(conn) != 0; }

    void setGamePort(int port) { config_.gamePort = port; }

    // A token of 32 hexadecimal digits from the system's random source.
    static std::string randomToken();

  private:
    void verify(ConnId conn, const ReceivedFrame& frame, Answer& out);
    void create(ConnId conn, const ReceivedFrame& frame, Answer& out);
    void logon(ConnId conn, const ReceivedFrame& frame, Answer& out);

    Store& store_;
    Config config_;
    std::function<std::int64_t()> now_;
    std::function<std::string()> newToken_;
    std::map<ConnId, std::string> verified_;
};

}  // namespace devserver

#pragma once
// The connection loop of the development server: one thread polls the listening sockets on 127.0.0.1,
// every connection and the control input; it splits what arrives into frames, hands each request to the
// login or game service and writes their answers, applying the fault rules on the way. Everything is
// bounded: connections, frame sizes, queued bytes, messages per connection and the time a connection
// may stay without logging in.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framwork/net/coder.h"
#include "tools/devserver/Scenario.h"
#include "tools/devserver/Service.h"

namespace devserver {

// Where the server's log lines go: standard error, each line once, never a token or key.
class Log {
  public:
    explicit Log(bool quiet = false) : quiet_(quiet) {}
    void info(const std::string& line) const;
    void error(const std::string& line) const;

  private:
    bool quiet_;
};

class Server {
  public:
    using Clock = std::chrono::steady_clock;

    struct Config {
        std::vector<int> loginPorts;  // 0 takes an ephemeral port
        int gamePort = 0;
        int maxConnections = 64;
        // A connection that has not logged in this long after it opened is closed, so that silent
        // connections cannot hold the places of real clients.
        Clock::duration loginTimeout = std::chrono::seconds(10);
        std::size_t maxQueuedBytes = 16u << 20;
        int maxMessagesPerConnection = 100000;
        bool controlInput = true;  // fault rules and commands from standard input
    };

    Server(Config config, Service& login, Service& game, Scenario& scenario, std::ostream& control,
           const Log& log);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and listens on 127.0.0.1; false with `error` set when a port cannot be had.
    bool open(std::string& error);
    const std::vector<int>& loginPorts() const { return boundLoginPorts_; }
    int gamePort() const { return boundGamePort_; }

    // Serves until `stop` says so or the deadline passes.
    void run(const std::function<bool()>& stop, std::optional<Clock::time_point> deadline);

  private:
    struct Connection;
    struct Listener {
        int fd = -1;
        Service* service = nullptr;
    };

    void accept(const Listener& listener);
    void readFrom(Connection& c);
    void handleFrame(Connection& c, const ReceivedFrame& frame);
    void route(const Answer& answer);
    void queue(Connection& c, const Outgoing& frame);
    void emit(Connection& c, const Outgoing& frame);
    void flushHeld(Connection& c);
    void writeTo(Connection& c);
    void closeConnection(Connection& c, const std::string& why);
    void checkLogin(Connection& c, Clock::time_point now);
    void readControl();
    void controlLine(const std::string& line);
    std::string describeRequest(const ReceivedFrame& frame) const;
    std::string tag(const Connection& c) const;

    Config config_;
    Service& login_;
    Service& game_;
    Scenario& scenario_;
    std::ostream& control_;
    const Log& log_;
    std::vector<Listener> listeners_;
    std::vector<int> boundLoginPorts_;
    int boundGamePort_ = 0;
    std::map<ConnId, std::unique_ptr<Connection>> connections_;
    ConnId nextId_ = 1;
    bool full_ = false;  // the connection cap was reached and not left since; logged once each time
    bool controlOpen_ = false;
    std::string controlBuffer_;
};

}  // namespace devserver

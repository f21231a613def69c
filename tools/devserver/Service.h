#pragma once
// What the login and game services hand the connection loop: the frames to write, to their own
// connection or to another player's, and the connections to end. A service turns one received request
// into an Answer and never touches a socket, so its rules run in tests without any.
#include <google/protobuf/message.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framwork/net/coder.h"
#include "tools/devserver/Scenario.h"

namespace devserver {

using ConnId = std::uint64_t;

// One frame to write: its command, return code and serialised message, and what the log says of it.
struct Outgoing {
    ConnId conn = 0;
    std::uint32_t cmd = 0;
    std::uint16_t retcode = 0;
    std::string payload;
    std::string text;
};

// Everything one request leads to, in the order it is to be written.
struct Answer {
    std::vector<Outgoing> frames;
    // Connections ended once the frames before are written.
    std::vector<ConnId> close;
    // Lines for the log about what the request did.
    std::vector<std::string> notes;

    void send(ConnId conn, std::uint32_t cmd, const google::protobuf::Message& message,
              std::uint16_t retcode = 0);
    // A frame without a body: a refusal, or a reply whose message has no fields.
    void sendEmpty(ConnId conn, std::uint32_t cmd, std::uint16_t retcode = 0);
    void note(std::string line) { notes.push_back(std::move(line)); }
    // A fixed line is made in the list's own storage: through a temporary string GCC 12 at -O3 warns
    // falsely of a copy past the temporary's bounds.
    void note(const char* line) { notes.emplace_back(line); }
};

// A server's rules behind one listening port: told of connections opening and closing, and handed
// each request frame of its connections.
class Service {
  public:
    virtual ~Service() = default;
    virtual ServerKind kind() const = 0;
    virtual void opened(ConnId) {}
    virtual void closed(ConnId) {}
    virtual void handle(ConnId conn, const ReceivedFrame& frame, Answer& out) = 0;
    // True once the connection has logged in (a verified account, a role's game-server login). The
    // connection loop asks when the connection's login time is over and ends it when this is false.
    virtual bool loggedIn(ConnId conn) const = 0;
    // A line of the control input that is a command of this service: false when it is not one; else
    // `reply` says what it did ("ok ..." or "error ...") and `out` holds the frames it sends.
    virtual bool command(const std::string&, Answer&, std::string&) { return false; }
};

// The reply command of a request command as the registry names it; 0 for a request without one.
std::uint32_t replyCommandOf(std::uint32_t request);
// The registry key of a command: the receiving key of a command the servers send, the sending key of a
// request; empty for a command the registry does not name.
std::string keyOfCommand(std::uint32_t command, bool request);

// The message's text for the log, with every secret (tokens, keys) replaced and cut to `limit` bytes.
std::string describe(const google::protobuf::Message& message, std::size_t limit = 400);
// True for the names of fields that carry a token or key.
bool isSecretField(std::string_view name);

}  // namespace devserver

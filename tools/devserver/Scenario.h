#pragma once
// The fault controls of the development server: rules, one a line, that make it refuse a step with a
// code, hold a reply back, never send a message, cut a link after its k-th message, write one byte at a
// time, write several frames at once, or send a header whose length is below 16 or far too large. Rules
// come from the command line, a scenario file or the control input, and each may fire a limited number
// of times. docs/devserver.md gives the format.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

enum class ServerKind { Login, Game };

std::string_view serverName(ServerKind kind);
// The server that serves a request or sends a message of that command: the login server's commands are
// 401 to 500.
ServerKind serverOfCommand(std::uint32_t command);

// One rule as parsed: what kind of fault, where it applies, and how often it may still fire.
struct FaultRule {
    enum class Kind { Refuse, Delay, Withhold, Cut, Split, Coalesce, BadLength };

    Kind kind = Kind::Refuse;
    std::optional<ServerKind> server;  // none: both servers
    std::uint32_t command = 0;         // Refuse: the request; Delay and Withhold: the message sent
    std::uint16_t code = 0;            // Refuse: the return code of the answer
    int milliseconds = 0;              // Delay
    int after = 0;                     // Cut and BadLength: the k-th message a connection received
    int frames = 0;                    // Coalesce: frames per write
    bool huge = false;                 // BadLength: a huge length instead of one below 16
    int times = -1;                    // firings left; -1 for no limit
    std::string text;                  // the rule as written
};

class Scenario {
  public:
    // One rule line; a blank line or a comment (#) gives none and no error. Messages and steps are named
    // by registry key or by command number, codes by number or by error name.
    static std::optional<FaultRule> parse(std::string_view line, std::string& error);

    // Adds the rule of `line`; false with `error` set when the line is not a rule.
    bool add(std::string_view line, std::string& error);
    // Adds every rule of a scenario file; stops at the first bad line, naming it.
    bool load(const std::string& path, std::string& error);
    void clear() { rules_.clear(); }
    const std::vector<FaultRule>& rules() const { return rules_; }

    // Each query fires the first matching rule that has firings left and uses one of them.
    std::optional<std::uint16_t> refusal(ServerKind server, std::uint32_t request);
    std::optional<int> delay(ServerKind server, std::uint32_t command);
    bool withheld(ServerKind server, std::uint32_t command);
    // True when a connection that has just received its `received`-th message is to be cut.
    bool cut(ServerKind server, int received);
    // A bad length to send in place of the answer to the `received`-th message: true for a huge one.
    std::optional<bool> badLength(ServerKind server, int received);
    // Whether writes go out one byte at a time, and how many frames one write holds (0: no grouping).
    bool split(ServerKind server) const;
    int coalesce(ServerKind server) const;

  private:
    FaultRule* fire(FaultRule::Kind kind, ServerKind server, std::uint32_t command, int received);
    const FaultRule* find(FaultRule::Kind kind, ServerKind server) const;

    std::vector<FaultRule> rules_;
};

}  // namespace devserver

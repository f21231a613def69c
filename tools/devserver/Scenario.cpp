/*
 * Turns fault-rule lines into FaultRule values and decides, event by event, whether one applies.
 * parse() splits a line into words, takes a trailing count off and checks what the verb needs,
 * looking names up in the protocol tables. add() and load() append the results to rules_, whose
 * order matters because the first match wins. The queries go through fire(), which uses up a
 * firing, or find(), which does not, so a query backed by fire() must be asked once per event.
 */
#include "tools/devserver/Scenario.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "framwork/net/SocketTCP.h"
#include "world/protocol/loginProtocol.h"
#include "world/protocol/protobuf/ProtoCatalogue.h"

namespace devserver {

namespace {

// Spent rules stay in the list and count towards this cap until clear() empties it.
constexpr int kMaxRules = 256;
constexpr int kMaxDelayMs = 600000;

// Runs of spaces and tabs separate words like a single space does, and a blank line gives an empty
// list.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string word;
    while (in >> word) {
        out.push_back(word);
    }
    return out;
}

// Checks the form but not the range: "12x", "+5" and empty text give none, while "-5" is returned
// and left to the caller's bounds.
std::optional<long long> number(std::string_view text) {
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A command named by number or by registry key: for a request, a sending key gives its request command;
// for a message the server sends, a sending key gives its reply command and a receiving key its own.
std::optional<std::uint32_t> commandOf(std::string_view name, bool request, std::string& error) {
    // A number is tried first, so all-digit text is not looked up as a key.
    if (auto n = number(name)) {
        if (*n <= 0 || *n > 0xFFFF) {
            error = "command out of range: " + std::string(name);
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(*n);
    }
    const auto& table = loginProtocol();
    const auto it = table.find(std::string(name));
    if (it == table.end()) {
        error = "no registry key " + std::string(name);
        return std::nullopt;
    }
    // The type holds either one number or a request and a reply joined by a dash. From "401-402" a
    // refuse rule takes 401, and a delay or withhold rule takes 402.
    const std::string& type = it->second->protocolType;
    const auto dash = type.find('-');
    if (dash == std::string::npos) {
        if (request) {
            error = std::string(name) + " is a receiving key; name the request";
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(number(type).value_or(0));
    }
    const auto first = number(std::string_view(type).substr(0, dash)).value_or(0);
    const auto second = number(std::string_view(type).substr(dash + 1)).value_or(0);
    // A reply of 0, or one that is not a number, means the server sends nothing for this key, so
    // there would be nothing to delay or withhold.
    if (!request && second == 0) {
        error = std::string(name) + " has no reply";
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(request ? first : second);
}

std::optional<std::uint16_t> codeOf(std::string_view name, std::string& error) {
    if (auto n = number(name)) {
        if (*n <= 0 || *n > 0xFFFF) {
            error = "return code out of range: " + std::string(name);
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(*n);
    }
    // Names are sought here before the modules, so a name found in both places takes the code from
    // this list.
    for (const auto& tolerated : SocketTCP::passRetcodes) {
        if (tolerated.name == name) {
            return static_cast<std::uint16_t>(tolerated.code);
        }
    }
    for (std::string_view module : {"gs_err_pb", "login_pb", "logsvr_pb"}) {
        // A constant that does not fit the 16-bit code field is passed over, and the search goes
        // on in the next module.
        if (auto value = findModuleConstant(module, name); value && *value > 0 && *value <= 0xFFFF) {
            return static_cast<std::uint16_t>(*value);
        }
    }
    error = "unknown return code " + std::string(name);
    return std::nullopt;
}

// "login", "game" or "any" (none: both servers).
bool serverOf(std::string_view name, std::optional<ServerKind>& out, std::string& error) {
    if (name == "login") {
        out = ServerKind::Login;
    } else if (name == "game") {
        out = ServerKind::Game;
    } else if (name == "any") {
        out.reset();
    } else {
        error = "expected login, game or any, not " + std::string(name);
        return false;
    }
    return true;
}

bool matches(const FaultRule& rule, ServerKind server) {
    return !rule.server || *rule.server == server;
}

}  // namespace

std::string_view serverName(ServerKind kind) {
    return kind == ServerKind::Login ? "login" : "game";
}

ServerKind serverOfCommand(std::uint32_t command) {
    return command >= 401 && command <= 500 ? ServerKind::Login : ServerKind::Game;
}

std::optional<FaultRule> Scenario::parse(std::string_view line, std::string& error) {
    // No rule together with an empty error is how add() tells a blank line from a bad one, so an
    // old message must not linger.
    error.clear();
    if (const auto hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    std::vector<std::string> w = words(line);
    if (w.empty()) {
        return std::nullopt;
    }
    // The text is rebuilt before the count is taken off, so the control listing shows the whole
    // rule, with single spaces and without its comment.
    FaultRule rule;
    for (std::size_t i = 0; i < w.size(); ++i) {
        rule.text += (i > 0 ? " " : "") + w[i];
    }
    // An optional "times N" ends every rule.
    if (w.size() >= 3 && w[w.size() - 2] == "times") {
        // The suffix comes off before any verb counts its words: "withhold 402 times 2" shrinks
        // from four words to two and passes the size test below. Without a suffix, times keeps its
        // -1 for no limit.
        const auto n = number(w.back());
        if (!n || *n < 1 || *n > 1000000) {
            error = "times needs a count from 1";
            return std::nullopt;
        }
        rule.times = static_cast<int>(*n);
        w.resize(w.size() - 2);
    }
    const std::string& verb = w[0];
    auto fail = [&](std::string message) -> std::optional<FaultRule> {
        error = std::move(message);
        return std::nullopt;
    };
    // Expects exactly "after K" from word `at` to the end; "cut game after 3" has four words and
    // at is 2. It returns false without a message, and the callers answer with their usage line.
    auto afterCount = [&](std::size_t at) -> bool {
        if (w.size() != at + 2 || w[at] != "after") {
            return false;
        }
        const auto k = number(w[at + 1]);
        if (!k || *k < 1 || *k > 1000000) {
            return false;
        }
        rule.after = static_cast<int>(*k);
        return true;
    };
    if (verb == "refuse") {
        rule.kind = FaultRule::Kind::Refuse;
        if (w.size() != 3) {
            return fail("usage: refuse STEP CODE [times N]");
        }
        const auto command = commandOf(w[1], true, error);
        // The code is looked up only once the command is known, so the message of the first
        // failure is the one reported.
        const auto code = command ? codeOf(w[2], error) : std::nullopt;
        if (!command || !code) {
            return std::nullopt;
        }
        rule.command = *command;
        rule.code = *code;
        // The rule line names no server for this verb; the command number settles it.
        rule.server = serverOfCommand(rule.command);
    } else if (verb == "delay") {
        rule.kind = FaultRule::Kind::Delay;
        if (w.size() != 3) {
            return fail("usage: delay MESSAGE MILLISECONDS [times N]");
        }
        const auto command = commandOf(w[1], false, error);
        if (!command) {
            return std::nullopt;
        }
        const auto ms = number(w[2]);
        // A delay of 0 is valid: the message then goes out without waiting, though the rule still
        // uses up a firing.
        if (!ms || *ms < 0 || *ms > kMaxDelayMs) {
            return fail("delay takes 0 to 600000 milliseconds");
        }
        rule.command = *command;
        rule.milliseconds = static_cast<int>(*ms);
        rule.server = serverOfCommand(rule.command);
    } else if (verb == "withhold") {
        rule.kind = FaultRule::Kind::Withhold;
        if (w.size() != 2) {
            return fail("usage: withhold MESSAGE [times N]");
        }
        const auto command = commandOf(w[1], false, error);
        if (!command) {
            return std::nullopt;
        }
        rule.command = *command;
        rule.server = serverOfCommand(rule.command);
    } else if (verb == "cut" || verb == "split" || verb == "coalesce" || verb == "badlength") {
        if (w.size() < 2) {
            return fail("usage: " + verb + " login|game|any ...");
        }
        if (!serverOf(w[1], rule.server, error)) {
            return std::nullopt;
        }
        if (verb == "cut") {
            rule.kind = FaultRule::Kind::Cut;
            if (!afterCount(2)) {
                return fail("usage: cut login|game|any after K [times N]");
            }
        } else if (verb == "split") {
            rule.kind = FaultRule::Kind::Split;
            if (w.size() != 2) {
                return fail("usage: split login|game|any");
            }
        } else if (verb == "coalesce") {
            rule.kind = FaultRule::Kind::Coalesce;
            const auto n = w.size() == 3 ? number(w[2]) : std::nullopt;
            // Groups start at 2, which leaves 0 free for coalesce() to report that no such rule
            // exists.
            if (!n || *n < 2 || *n > 1000) {
                return fail("usage: coalesce login|game|any FRAMES (2 to 1000)");
            }
            rule.frames = static_cast<int>(*n);
        } else {
            rule.kind = FaultRule::Kind::BadLength;
            // The size test comes first because w[2] is read next.
            if (w.size() < 3 || (w[2] != "short" && w[2] != "huge") || !afterCount(3)) {
                return fail("usage: badlength login|game|any short|huge after K [times N]");
            }
            rule.huge = w[2] == "huge";
        }
    } else {
        return fail("unknown rule " + verb);
    }
    return rule;
}

bool Scenario::add(std::string_view line, std::string& error) {
    std::optional<FaultRule> rule = parse(line, error);
    if (!rule) {
        // A blank or comment line counts as success although nothing was added.
        return error.empty();
    }
    if (rules_.size() >= kMaxRules) {
        error = "too many rules";
        return false;
    }
    rules_.push_back(std::move(*rule));
    return true;
}

// Line numbers count from 1 and include blank lines. Rules read before a bad line stay in force.
// Files with CRLF endings work, since words() treats the carriage return as white space.
bool Scenario::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!add(line, error)) {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

// A command or received of 0 switches that filter off; parsed rules use counts from 1, so 0 is
// free for this. The pointer leads into rules_ and holds until the list changes, so callers read
// it at once.
FaultRule* Scenario::fire(FaultRule::Kind kind, ServerKind server, std::uint32_t command, int received) {
    for (FaultRule& rule : rules_) {
        // A rule with no firings left is skipped, which lets a later rule for the same event take
        // over. After "withhold 402 times 2" has fired twice, a second rule for 402 gets its turn.
        if (rule.kind != kind || rule.times == 0 || !matches(rule, server)) {
            continue;
        }
        if (command != 0 && rule.command != command) {
            continue;
        }
        // The count must match exactly, so a rule with after 3 fires at a connection's third
        // message and not at its fourth.
        if (received != 0 && rule.after != received) {
            continue;
        }
        // An unlimited rule keeps its -1; counting it down would change nothing but the number
        // shown in listings.
        if (rule.times > 0) {
            --rule.times;
        }
        return &rule;
    }
    return nullptr;
}

// Uses up no firing, because Split and Coalesce describe how a link behaves and are asked again
// for each write or frame.
const FaultRule* Scenario::find(FaultRule::Kind kind, ServerKind server) const {
    for (const FaultRule& rule : rules_) {
        if (rule.kind == kind && rule.times != 0 && matches(rule, server)) {
            return &rule;
        }
    }
    return nullptr;
}

std::optional<std::uint16_t> Scenario::refusal(ServerKind server, std::uint32_t request) {
    if (const FaultRule* rule = fire(FaultRule::Kind::Refuse, server, request, 0)) {
        return rule->code;
    }
    return std::nullopt;
}

std::optional<int> Scenario::delay(ServerKind server, std::uint32_t command) {
    if (const FaultRule* rule = fire(FaultRule::Kind::Delay, server, command, 0)) {
        return rule->milliseconds;
    }
    return std::nullopt;
}

bool Scenario::withheld(ServerKind server, std::uint32_t command) {
    return fire(FaultRule::Kind::Withhold, server, command, 0) != nullptr;
}

bool Scenario::cut(ServerKind server, int received) {
    // The guard matters: a count of 0 would switch off the filter in fire() and match any cut rule
    // for the server.
    return received > 0 && fire(FaultRule::Kind::Cut, server, 0, received) != nullptr;
}

// There are three outcomes: none for no fault, false for a short length, true for a huge one. Test
// for presence first, since a short fault holds false.
std::optional<bool> Scenario::badLength(ServerKind server, int received) {
    if (received <= 0) {
        return std::nullopt;
    }
    if (const FaultRule* rule = fire(FaultRule::Kind::BadLength, server, 0, received)) {
        return rule->huge;
    }
    return std::nullopt;
}

bool Scenario::split(ServerKind server) const {
    return find(FaultRule::Kind::Split, server) != nullptr;
}

int Scenario::coalesce(ServerKind server) const {
    const FaultRule* rule = find(FaultRule::Kind::Coalesce, server);
    return rule != nullptr ? rule->frames : 0;
}

}  // namespace devserver

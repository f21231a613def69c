/*
 * Turns the argument list into an Options value in one pass from left to right, and holds the help
 * text. Options that take a value fetch it through a lambda that moves the loop's index on, check
 * it and store it. The first bad argument ends the pass with no result and a message in error. A
 * repeated option adds to a list where the field is one; otherwise the last value wins.
 */
#include "tools/devserver/Options.h"

#include <charconv>
#include <cstdlib>

namespace devserver {

namespace {

// Accepts text only if all of it is one number within the inclusive bounds. "12x" fails because
// parsing stops before the end, "+12" and " 12" because from_chars takes neither a plus sign nor
// leading space, and empty or overflowing text through ec.
std::optional<long long> integer(const std::string& text, long long low, long long high) {
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value, and the loop's own ++i then steps past it: for "--db x --ads", i
        // goes 0, 1, 2. Call it once per option, or a second argument is swallowed. The next
        // argument is taken whatever it looks like, so "--db --ads" names a file "--ads". arg was
        // bound before i moved and still names the option in messages.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        // A null v passes through without touching error, so the "needs a value" message from
        // value() survives.
        auto port = [&](const std::string* v) -> std::optional<int> {
            if (v == nullptr) {
                return std::nullopt;
            }
            const auto n = integer(*v, 0, 65535);
            if (!n) {
                error = arg + " takes a port from 0 to 65535";
                return std::nullopt;
            }
            return static_cast<int>(*n);
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after the help flag, so a bad option further along still makes the
            // whole call fail.
            o.help = true;
        } else if (arg == "--login-port") {
            const auto p = port(value());
            if (!p) {
                return std::nullopt;
            }
            o.loginPorts.push_back(*p);
        } else if (arg == "--game-port") {
            // Assigned before the check, which does no harm to the caller: on failure o is dropped
            // as a whole.
            o.gamePort = port(value());
            if (!o.gamePort) {
                return std::nullopt;
            }
        } else if (arg == "--db" || arg == "--data" || arg == "--settings" || arg == "--guest-key" ||
                   arg == "--fault" || arg == "--scenario" || arg == "--notice") {
            const std::string* v = value();
            if (v == nullptr) {
                return std::nullopt;
            }
            if (arg == "--db") {
                o.database = *v;
            } else if (arg == "--data") {
                o.dataDir = *v;
            } else if (arg == "--settings") {
                o.settings = *v;
            } else if (arg == "--guest-key") {
                o.guestKey = *v;
            } else if (arg == "--fault") {
                o.faults.push_back(*v);
            } else if (arg == "--scenario") {
                o.scenarioFiles.push_back(*v);
            } else {
                // Takes whatever the tests above did not name. An option added to the outer
                // condition needs its own branch here too, or its value lands in the notice.
                o.notice = *v;
            }
        } else if (arg == "--exit-after" || arg == "--login-timeout") {
            const std::string* v = value();
            if (v == nullptr) {
                return std::nullopt;
            }
            char* end = nullptr;
            const double seconds = std::strtod(v->c_str(), &end);
            // end equal to the start means that no number was read ("abc"), and a character left
            // at end means trailing text ("5s"). Writing !(seconds > 0) also turns away NaN, which
            // a test for seconds <= 0 would let through; infinity fails the upper bound. Fractions
            // such as 0.5 pass.
            if (end == v->c_str() || *end != '\0' || !(seconds > 0) || seconds > 31536000) {
                error = arg + " takes a number of seconds above 0";
                return std::nullopt;
            }
            if (arg == "--exit-after") {
                o.exitAfter = seconds;
            } else {
                o.loginTimeout = seconds;
            }
        } else if (arg == "--page-size" || arg == "--max-connections") {
            const std::string* v = value();
            // The null test keeps *v from being evaluated when the value is missing. That case
            // then shares the branch below, whose range message replaces the one value() wrote.
            const auto n = v != nullptr ? integer(*v, 1, 1000) : std::nullopt;
            if (!n) {
                error = arg + " takes a whole number from 1 to 1000";
                return std::nullopt;
            }
            (arg == "--page-size" ? o.pageSize : o.maxConnections) = static_cast<int>(*n);
        } else if (arg == "--friends") {
            const std::string* v = value();
            const auto n = v != nullptr ? integer(*v, 0, 60) : std::nullopt;
            if (!n) {
                error = arg + " takes a whole number from 0 to 60";
                return std::nullopt;
            }
            o.friends = static_cast<int>(*n);
        } else if (arg == "--reached") {
            const std::string* v = value();
            // The field's default of 0 is outside the range, so 0 in the result means that the
            // option was not given.
            const auto n = v != nullptr ? integer(*v, 1, 75) : std::nullopt;
            if (!n) {
                error = arg + " takes a stage from 1 to 75";
                return std::nullopt;
            }
            o.reached = static_cast<int>(*n);
        } else if (arg == "--start-money") {
            const std::string* v = value();
            // Here 0 is a real amount, which is why the field uses -1 for an absent option.
            const auto n = v != nullptr ? integer(*v, 0, 1000000) : std::nullopt;
            if (!n) {
                error = arg + " takes a whole number from 0 to 1000000";
                return std::nullopt;
            }
            o.startMoney = *n;
        } else if (arg == "--ads") {
            o.ads = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--no-gm") {
            o.noGm = true;
        } else if (arg == "--no-control") {
            o.noControl = true;
        } else {
            // Stray words end up here as well: in "--login-port 1 2" the 2 is no option's value
            // and is reported as unknown.
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return o;
}

std::string usage() {
    // The raw string is printed with its line breaks as they stand. It repeats defaults of Options
    // (20 entries, 64 connections, 10 seconds) and the option names above, so a change there needs
    // one here.
    return R"(usage: devserver [options]
The game's login and game servers for development and tests, on 127.0.0.1 only.
  --login-port N      listen for the login server on N (0: a free port); may be given again.
                      Default: every login port of the configured server groups.
  --game-port N       listen for the game server on N (0: a free port). Default: the first group's.
  --db PATH           keep the state in this SQLite file (default: in memory)
  --data DIR          read data/*.json from DIR (default: $HEXPOP_RESOURCE_DIR, else the source tree)
  --settings PATH     the game's settings file for the server groups and the guest key
                      (default: the game's own settings path)
  --guest-key KEY     the guest key the verify step accepts (default: the settings' guestKey)
  --fault RULE        a fault rule (see docs/devserver.md); may be given again
  --scenario FILE     fault rules, one a line
  --exit-after S      stop after S seconds
  --page-size N       entries per page of paged replies (default 20)
  --max-connections N connections served at once (default 64)
  --login-timeout S   close a connection that has not logged in after S seconds (default 10)
  --friends N         make N friends for every role, each with a best score on every stage and an
                      endless best of the week (friend 1 best)
  --reached N         a new role has reached stage N (one-star bests on the stages before it)
  --start-money N     the leaves of a new role (default 50)
  --notice TEXT       the notice-board text pushed at every game-server login
  --ads               push ads on (the ad flag's adisshow 1) at every game-server login
  --no-gm             refuse the GM console
  --no-control        do not read fault rules from standard input
  --quiet             log errors only
It prints "devserver: login port N" and "devserver: game port N" once listening, reads fault rules
and the commands "clear" and "rules" from standard input, and stops on SIGTERM or SIGINT.
)";
}

}  // namespace devserver

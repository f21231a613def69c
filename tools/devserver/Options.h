#pragma once
// The development server's command line.
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// What the command line asked for; defaults where it said nothing.
struct Options {
    std::vector<int> loginPorts;  // empty: every login port of the configured server groups
    std::optional<int> gamePort;  // none: the first group's game-server port
    std::string database = ":memory:";
    std::string dataDir;  // where data/*.json live; empty: $HEXPOP_RESOURCE_DIR or the source tree
    std::optional<std::string> settings;
    std::optional<std::string> guestKey;
    std::vector<std::string> faults;
    std::vector<std::string> scenarioFiles;
    std::optional<double> exitAfter;
    int pageSize = 20;
    int maxConnections = 64;
    int friends = 0;
    long long startMoney = -1;
    int reached = 0;  // the stage a new role has reached (one-star bests on the stages before it)  // leaves
                      // of a new role; below 0, the game server's default           // friends made for every
                      // role, each with a best score on every stage
    double loginTimeout = 10;  // seconds a connection may stay without a login
    std::string notice;
    bool ads = false;  // ads shown (the ad flag's adisshow 1) from the start
    bool quiet = false;
    bool noGm = false;
    bool noControl = false;
    bool help = false;
};

// The options of `args` (without the program name); none with `error` set for an unknown option or a
// missing or malformed value.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

std::string usage();

}  // namespace devserver

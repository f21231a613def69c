// devserver: the game's login and game servers on 127.0.0.1, for development and tests.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <set>

#include "config/GameSettings.h"
#include "config/config.h"
#include "config/gameConfig.h"
#include "platform/files/FileUtils.h"
#include "tools/devserver/GameService.h"
#include "tools/devserver/LoginService.h"
#include "tools/devserver/Options.h"
#include "tools/devserver/Scenario.h"
#include "tools/devserver/Server.h"
#include "tools/devserver/Store.h"
#include "tools/devserver/Tables.h"
#include "world/mdata/mdataManager.h"

#ifndef HEXPOP_SOURCE_DIR
// Used only when the build does not define the directory itself.
#define HEXPOP_SOURCE_DIR "."
#endif

namespace {

// Written by the signal handler and read by the server's run loop; volatile sig_atomic_t is the
// type the standard lets a handler write.
volatile std::sig_atomic_t g_stop = 0;

// Does nothing but set the flag, since very little else is allowed inside a signal handler.
void onSignal(int) {
    g_stop = 1;
}

// The command line wins, then a non-empty HEXPOP_RESOURCE_DIR, then the directory fixed at build
// time. A variable set to an empty string counts as not set.
std::string dataRoot(const devserver::Options& options) {
    if (!options.dataDir.empty()) {
        return options.dataDir;
    }
    const char* env = std::getenv("HEXPOP_RESOURCE_DIR");
    return (env != nullptr && *env != '\0') ? env : HEXPOP_SOURCE_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace devserver;
    std::string error;
    const std::optional<Options> options =
        parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    // Exit code 2 stands for bad options, scenario files or fault rules; 1 is for failures while
    // starting or running.
    if (!options) {
        std::cerr << "devserver: " << error << "\n" << usage();
        return 2;
    }
    if (options->help) {
        std::cout << usage();
        return 0;
    }
    const Log log(options->quiet);

    // Without this, writing to a connection the client has closed would end the whole process; now
    // the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    // The empty braces zero the flags, so SA_RESTART is off and a blocking wait can be interrupted
    // by the signal.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    try {
        auto& files = platform::FileUtils::instance();
        // The root and search paths come first, before the settings and the config tables are
        // loaded.
        files.setResourceRoot(dataRoot(*options));
        files.setSearchPaths({""});
        if (options->settings) {
            loadGameSettings(*options->settings);
        } else {
            loadGameSettings();
        }
        const mdataManager configTables;
        // Load problems are only logged; the server still starts with the tables it has.
        for (const std::string& problem : configTables.loadErrors()) {
            log.error(problem);
        }
        const ServerTables tables = ServerTables::fromGameTables();

        Scenario scenario;
        for (const std::string& file : options->scenarioFiles) {
            if (!scenario.load(file, error)) {
                log.error(error);
                return 2;
            }
        }
        // Rules from the command line are added after those from the files. The first rule that is
        // refused ends the program.
        for (const std::string& rule : options->faults) {
            if (!scenario.add(rule, error)) {
                log.error("--fault " + rule + ": " + error);
                return 2;
            }
        }

        Store store(options->database);
        auto now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
        LoginService login(store, {options->guestKey.value_or(g_guestKey), "127.0.0.1", 0, 4}, now,
                           &LoginService::randomToken);
        GameService::Config gameConfig;
        gameConfig.pageSize = options->pageSize;
        gameConfig.notice = options->notice;
        gameConfig.seededFriends = options->friends;
        gameConfig.startMoney = options->startMoney;
        gameConfig.reachedStage = options->reached;
        gameConfig.showAds = options->ads;
        gameConfig.everyoneIsGm = !options->noGm;
        GameService game(store, tables, gameConfig, now);

        Server::Config serverConfig;
        serverConfig.loginPorts = options->loginPorts;
        if (serverConfig.loginPorts.empty()) {
            // Several server groups may share a login port, and a port can be opened once. The set
            // keeps the first of each in order: 7000, 7001, 7000 becomes 7000, 7001.
            std::set<int> seen;
            for (const ServerGroup& group : g_SerPort) {
                if (seen.insert(group.g_lSPort).second) {
                    serverConfig.loginPorts.push_back(group.g_lSPort);
                }
            }
        }
        // The argument of value_or is evaluated even when gamePort is set, so g_SerPort must hold
        // at least one group in either case.
        serverConfig.gamePort = options->gamePort.value_or(g_SerPort.front().g_gsSPort);
        serverConfig.maxConnections = options->maxConnections;
        serverConfig.loginTimeout = std::chrono::duration_cast<Server::Clock::duration>(
            std::chrono::duration<double>(options->loginTimeout));
        serverConfig.controlInput = !options->noControl;
        // Declared after the services it is given, so it is destroyed before them.
        Server server(serverConfig, login, game, scenario, std::cout, log);
        if (!server.open(error)) {
            log.error(error);
            return 1;
        }
        // The port is asked from the opened server, so this has to follow open and come before run
        // starts serving logins.
        login.setGamePort(server.gamePort());
        for (int port : server.loginPorts()) {
            std::cout << "devserver: login port " << port << "\n";
        }
        // endl flushes the port lines, so a program reading them through a pipe gets them before
        // run blocks.
        std::cout << "devserver: game port " << server.gamePort() << std::endl;
        log.info("state in " + options->database + "; " + std::to_string(scenario.rules().size()) +
                 " fault rules");

        // Left empty, there is no time limit. The time is counted from here, so loading the tables
        // does not use it up.
        std::optional<Server::Clock::time_point> deadline;
        if (options->exitAfter) {
            deadline = Server::Clock::now() + std::chrono::duration_cast<Server::Clock::duration>(
                                                  std::chrono::duration<double>(*options->exitAfter));
        }
        server.run([] { return g_stop != 0; }, deadline);
    } catch (const std::exception& e) {
        log.error(e.what());
        return 1;
    }
    return 0;
}

#pragma once
// The general configuration: design sizes, the login endpoints, the link-state globals and the debug
// display. The server groups are deployment settings: the settings file (GameSettings.h) may replace them
// at start-up. The link-state globals are the game's shared view of its connection; the network client,
// the game clock, the login and the error parser write them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Geometry.h"

// Design size of the stage map and the screens placed on it.
inline constexpr platform::Size g_resolutionSize{1080, 1920};
// Design size of the battle and of the login screens.
inline constexpr platform::Size g_game_resolutionSize{1440, 1920};

// One login endpoint of the server list. The game-server port is never read: the game server's address and
// port come with the logon reply.
struct ServerGroup {
    std::string g_lSIp;
    int g_lSPort = 0;
    int g_gsSPort = 0;

    bool operator==(const ServerGroup&) const = default;
};

// The built-in deployment: five groups on one host, login ports paired in order with game-server ports.
inline constexpr std::string_view g_defaultServerHost = "127.0.0.1";
inline constexpr std::array<int, 5> g_defaultLoginPorts = {21411, 21412, 21413, 21414, 21415};
inline constexpr std::array<int, 5> g_defaultGameServerPorts = {21501, 21502, 21503, 21504, 21505};

// The five built-in groups, all on the given host.
inline std::vector<ServerGroup> defaultServerGroups(std::string_view host = g_defaultServerHost) {
    std::vector<ServerGroup> groups;
    for (std::size_t i = 0; i < g_defaultLoginPorts.size(); ++i) {
        groups.push_back({std::string(host), g_defaultLoginPorts[i], g_defaultGameServerPorts[i]});
    }
    return groups;
}

// The login endpoints; one is chosen at random before each login. Never empty.
inline std::vector<ServerGroup> g_SerPort = defaultServerGroups();

// Values of serverType.
inline constexpr int serverType_Login = 0;
inline constexpr int serverType_Gs = 1;

// Start values of the state below.
namespace configDefaults {
inline constexpr int g_loginServerPort = 0;
inline constexpr int serverType = serverType_Login;
inline constexpr bool g_show_debug_text = false;
inline constexpr bool g_show_start_demo = true;
}  // namespace configDefaults

// Address and port the network client connects to next: a random server group before a login, the game
// server of the logon reply afterwards, or what the debug console typed.
inline std::string g_loginServerIp;
inline int g_loginServerPort = configDefaults::g_loginServerPort;

// A test stage level the GM console set: the next stage-score commit of a login records stages 1 to it as
// cleared.
inline bool IsTestStageLevel = false;
inline int TestInputStageLevel = 0;

// Which server the link talks to.
inline int serverType = configDefaults::serverType;

// Link state.
inline int g_connetNet_timeout = 0;          // game-clock calls since the outstanding ping
inline bool g_connetNet_isPing = false;      // a ping is outstanding
inline bool g_connetNet_isTimeOut = false;   // the last ping timed out; pings suspended
inline bool g_connetNetStatus = false;       // the link is up; senders test it before sending
inline bool g_connetNet_sendStatus = false;  // a request waits behind the waiting overlay
inline bool g_connetNet_logining = false;    // a login is in progress

// Debug display: debug figures in the battle and on the stage map; the start-of-stage banner (false starts
// play at once unless the stage has a teaching panel). The game never changes them; tests do.
inline bool g_show_debug_text = configDefaults::g_show_debug_text;
inline bool g_show_start_demo = configDefaults::g_show_start_demo;

// Puts the link state, the login address, the server type and the debug display back to their start values.
void resetGeneralConfigState();

// Puts every configuration and name-constant global that the game or the settings file changes back to its
// start value: this unit, the game configuration, the name constants and the deployment settings. Tests call
// it between cases.
void resetConfigState();

// The connection cap and the login time-out: connections that never log in are closed once their time
// is over, so they cannot keep real clients out; a full cap is logged once each time it is reached.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "gs.pb.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/devserver/RawClient.h"

namespace {

constexpr std::uint32_t CMD_PING_REQ = 509;
constexpr std::uint32_t CMD_PING_RSP = 510;
constexpr int kCap = 4;

// True when the server closes the connection within `seconds` (whatever it sent before).
bool closedByTheServer(int fd, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return true;
        }
    }
}

// Lines of the log file that contain `text`.
int linesWith(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Opens `count` connections to `port` that send nothing; waits until the server has taken them.
std::vector<std::unique_ptr<RawClient>> silentConnections(int port, int count) {
    std::vector<std::unique_ptr<RawClient>> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(std::make_unique<RawClient>());
        EXPECT_TRUE(out.back()->connect(port));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return out;
}

}  // namespace

TEST(DevServerConnections, SilentConnectionsAreClosedAfterTheLoginTimeoutAndRealClientsGetIn) {
    const std::string logPath =
        (std::filesystem::temp_directory_path() / ("devserver-cap-" + std::to_string(::getpid()) + ".txt"))
            .string();
    DevServerProcess server({"--max-connections", std::to_string(kCap), "--login-timeout", "2"}, logPath);
    ASSERT_TRUE(server.started());
    const std::string capLine = "connection cap of " + std::to_string(kCap) + " reached";

    // The cap filled by connections that never log in: one that only pings, the rest silent.
    RawClient pinger;
    ASSERT_TRUE(pinger.connect(server.gamePort()));
    ASSERT_TRUE(pinger.send(CMD_PING_REQ, gsproto::PingReq()));
    const auto pong = pinger.waitFor(CMD_PING_RSP, 2.0);
    ASSERT_TRUE(pong) << "a ping before the game-server login is answered";
    EXPECT_EQ(pong->retcode, 0);
    auto silent = silentConnections(server.loginPort(), kCap - 1);

    // While they hold every place a real client is refused, and the cap is logged once for the flood.
    {
        RawClient refused;
        EXPECT_EQ(refused.loginAsGuest(server.loginPort(), "device-cap-refused", "Refused"), 0u);
    }
    auto flood = silentConnections(server.gamePort(), 5);
    flood.clear();
    EXPECT_EQ(linesWith(logPath, capLine), 1);

    // Once their time is over the server closes them, the pinging one too.
    EXPECT_TRUE(closedByTheServer(pinger.fd(), 4.0)) << "pings are not a login";
    for (const auto& c : silent) {
        EXPECT_TRUE(closedByTheServer(c->fd(), 4.0));
    }
    RawClient player;
    const std::uint64_t role = player.loginAsGuest(server.loginPort(), "device-cap", "Capped");
    ASSERT_NE(role, 0u) << "a real client is served once the silent connections are gone";

    // A logged-in connection outlives the time-out.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ASSERT_TRUE(player.send(CMD_PING_REQ, gsproto::PingReq()));
    EXPECT_TRUE(player.waitFor(CMD_PING_RSP, 2.0)) << "the logged-in player was disconnected";

    // Reaching the cap again is logged again.
    auto again = silentConnections(server.gamePort(), kCap - 1);
    RawClient late;
    EXPECT_TRUE(late.connect(server.gamePort()));
    EXPECT_TRUE(closedByTheServer(late.fd(), 1.0));
    EXPECT_EQ(linesWith(logPath, capLine), 2);
    server.stop();
    std::filesystem::remove(logPath);
}

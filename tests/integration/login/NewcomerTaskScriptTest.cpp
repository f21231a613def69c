// The newcomer task on the executable's own road, driven by a script against the development servers: a
// player who has reached stage 7 logs in, the task starts, the map's intro opens the task window, the
// first day is claimed once on a double click, and the map's flower button opens the window again.
// Headless on the paced frame clock, and in a window when a display exists (its pictures kept).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"

namespace {

// Runs the executable with its save and settings in `dir`; its pictures go to HEXPOP_WINDOW_SHOTS when
// set, else beside the save.
std::string runGame(const std::filesystem::path& dir, const std::string& arguments, int& status) {
    const char* shots = std::getenv("HEXPOP_WINDOW_SHOTS");
    const std::string shotDir = shots != nullptr && *shots != '\0' ? std::string(shots) : dir.string();
    const std::string command = "cd '" + shotDir + "' && HEXPOP_WRITABLE_DIR='" + dir.string() +
                                "' HEXPOP_SETTINGS='" + (dir / "settings.json").string() +
                                "' SDL_AUDIODRIVER=dummy '" + HEXPOP_PROGRAM + "' " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        output.append(chunk, n);
    }
    status = ::pclose(pipe);
    return output;
}

void expectInOrder(const std::string& output, const std::vector<std::string>& steps) {
    std::size_t at = 0;
    for (const std::string& step : steps) {
        const std::size_t found = output.find(step, at);
        ASSERT_NE(found, std::string::npos) << "no \"" << step << "\" after the steps before it in:\n"
                                            << output;
        at = found + step.size();
    }
}

// How many requests of `key` the server's log shows received.
int received(const std::filesystem::path& log, const std::string& key) {
    std::ifstream in(log);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        n += line.find("recv ") != std::string::npos && line.find(" " + key + " ") != std::string::npos;
    }
    return n;
}

void expectFirstDayClaimedOnce(const std::string& mode) {
    TempFolder dir;
    const std::filesystem::path log = dir.path() / "devserver.log";
    std::filesystem::create_directories(dir.path());
    DevServerProcess server({"--reached", "7"}, log.string());
    ASSERT_TRUE(server.started());
    std::ofstream(dir.path() / "settings.json")
        << "{\"g_SerPort\": [{\"g_lSIp\": \"127.0.0.1\", \"g_lSPort\": " << server.loginPort() << "}]}\n";
    const std::string script =
        std::string(HEXPOP_SOURCE_ROOT) + "/tests/integration/scripts/map-freshman.txt";
    int status = -1;
    const std::string output = runGame(dir.path(), mode + " --script '" + script + "'", status);
    EXPECT_EQ(status, 0) << output;
    expectInOrder(
        output, {"login: sync gate complete", "stage map: prompt freshmanTask", "newcomer task: intro",
                 "newcomer task: window open", "shop: buying newcomer task 101 claim",
                 "newcomer task: day 1 claimed", "newcomer task: window closed", "newcomer task: window open",
                 "newcomer task: window closed", "script finished"});
    EXPECT_EQ(output.find("shop: buying newcomer task 101 claim",
                          output.find("shop: buying newcomer task 101") + 1),
              std::string::npos)
        << output;
    EXPECT_EQ(received(log, "gsTaskAward"), 1);
}

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    return x != nullptr && *x != '\0';
}

}  // namespace

TEST(NewcomerTaskScriptTest, TheIntroOpensTheWindowAndTheFirstDayIsClaimedOnce) {
    expectFirstDayClaimedOnce("--headless --realtime");
}

TEST(NewcomerTaskScriptWindowTest, InAWindowTheFirstDayIsClaimedOnce) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "no display: skipped";
    }
    expectFirstDayClaimedOnce("");
}

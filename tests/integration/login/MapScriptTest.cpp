// The map's pop-ups through the game's own road, driven by scripts against the development servers:
// launched, logged in through the title as a new player, the pop-up reached the way a player reaches it.
// In a window when a display exists (the pictures are kept in the test's folder), else headless on the
// paced clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"

namespace {

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    return x != nullptr && *x != '\0';
}

struct GameRun {
    std::string output;
    int status = -1;
};

// Runs tests/window/scripts/`script` against a server on `loginPort` from a fresh save in `dir`, with the
// `extraSettings` (more keys of the settings file) when given.
GameRun runScript(const std::filesystem::path& dir, int loginPort, const std::string& script,
                  const std::string& extraSettings = {}) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json")
        << "{\"g_SerPort\": [{\"g_lSIp\": \"127.0.0.1\", \"g_lSPort\": " << loginPort << "}]"
        << (extraSettings.empty() ? "" : ", ") << extraSettings << "}\n";
    const std::string command = "cd '" + std::filesystem::current_path().string() +
                                "' && HEXPOP_WRITABLE_DIR='" + (dir / "data").string() +
                                "' HEXPOP_SETTINGS='" + (dir / "settings.json").string() +
                                "' SDL_AUDIODRIVER=dummy '" + HEXPOP_PROGRAM + "' " +
                                (haveDisplay() ? "" : "--headless --realtime ") + "--script '" +
                                HEXPOP_SOURCE_ROOT + "/tests/window/scripts/" + script + "' 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        run.output.append(chunk, n);
    }
    run.status = ::pclose(pipe);
    return run;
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

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

// The server refuses every rename with its illegal-name code: the refusal's toast ends the wait at once,
// with no connection-failed dialog, the pop-up stays, and the player info shows the old name.
TEST(MapScriptTest, ANameTheServerRefusesKeepsTheNameGiven) {
    TempFolder dir;
    const std::filesystem::path serverLog = dir.path() / "devserver.log";
    DevServerProcess server{{"--fault", "refuse gsChangeName ERR_ILLEGALNAME", "--exit-after", "170"},
                            serverLog.string()};
    ASSERT_TRUE(server.started());
    const GameRun run = runScript(dir.path(), server.loginPort(), "map-name-refused.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, {"stage map: prompt newName", "shot map-name-given.png",
                               "naming: new name sent", "shot map-name-refused.png",
                               "stage map: prompt signin", "shot map-name-kept.png", "script finished"});
    EXPECT_EQ(count(run.output, "naming: name changed"), 0) << run.output;
    EXPECT_EQ(count(readWhole(serverLog), " gsChangeName "), 1);
}

// Gift codes typed into the exchange pop-up: unknown and used codes are refused with their texts and the
// pop-up stays; a lower-case known code is sent in upper case, accepted, and closes the pop-up.
TEST(MapScriptTest, GiftCodesAreAcceptedOnceAndRefusedWithTheirReason) {
    TempFolder dir;
    const std::filesystem::path serverLog = dir.path() / "devserver.log";
    DevServerProcess server{{"--exit-after", "170"}, serverLog.string()};
    ASSERT_TRUE(server.started());
    const GameRun run =
        runScript(dir.path(), server.loginPort(), "map-gift-code.txt", "\"IsShowContactAndReCharge\": true");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, {"gift code: sent", "shot map-gift-unknown.png", "gift code: sent",
                               "gift code: 1 awards (2001 x100)", "shot map-gift-accepted.png",
                               "gift code: sent", "shot map-gift-used.png", "script finished"});
    EXPECT_EQ(count(run.output, "gift code: 1 awards"), 1) << run.output;
    EXPECT_EQ(count(readWhole(serverLog), " gsGetCDKeyAwardReq "), 3);
}

}  // namespace

// The shop's pop-ups through the game's own road, driven by scripts: launched, logged in through the
// title against the development servers, energy spent by starting stage 1 and giving it up, the pop-up
// opened the way a player opens it, bought from, and kept as pictures. Headless on the paced frame clock,
// or in a window when a display exists.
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

struct GameRun {
    std::string output;
    int status = -1;
};

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    return x != nullptr && *x != '\0';
}

// Runs the game on `script` from the folder of the pictures, with its save in `dir`.
GameRun runScript(const std::filesystem::path& dir, int loginPort, const std::string& script) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json")
        << "{\"g_SerPort\": [{\"g_lSIp\": \"127.0.0.1\", \"g_lSPort\": " << loginPort << "}]}\n";
    const std::string mode = haveDisplay() ? "" : "--headless --realtime ";
    const std::string command = "cd '" + std::string(HEXPOP_SHOTS_DIR) + "' && HEXPOP_WRITABLE_DIR='" +
                                dir.string() + "' HEXPOP_SETTINGS='" + (dir / "settings.json").string() +
                                "' SDL_AUDIODRIVER=dummy '" + HEXPOP_PROGRAM + "' " + mode + "--script '" +
                                std::string(HEXPOP_SOURCE_ROOT) + "/tests/integration/shop/scripts/" +
                                script + "' 2>&1";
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

int count(const std::string& output, const std::string& text) {
    int n = 0;
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
        ++n;
    }
    return n;
}

struct ScriptCase {
    const char* script;
    std::vector<std::string> serverArgs;
    std::vector<std::string> steps;
    std::vector<std::pair<std::string, int>> counts;
};

class ShopScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ShopScriptTest, ThePopUpSellsOnTheGamesOwnRoad) {
    const ScriptCase& c = GetParam();
    TempFolder dir;
    const std::filesystem::path log = dir.path() / "devserver.log";
    DevServerProcess server(c.serverArgs, log.string());
    ASSERT_TRUE(server.started());
    const GameRun run = runScript(dir.path() / "game", server.loginPort(), c.script);
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, c.steps);
    for (const auto& [text, n] : c.counts) {
        EXPECT_EQ(count(run.output, text), n) << text << " in:\n" << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ShopScriptTest,
    ::testing::Values(
        ScriptCase{"energy-zero.txt",
                   {},
                   {"scene stagemap", "energy pop-up: energy 0, offer row 105", "shot shop-energy-zero.png",
                    "shop: buying energy row 105", "shop: purchase succeeded (result text 101)",
                    "purchase result: success (leaves)", "shot shop-energy-zero-bought.png",
                    "shot shop-energy-zero-closed.png", "script finished"},
                   {{"shop: buying energy row", 1}}},
        ScriptCase{
            "energy-some.txt",
            {},
            {"scene stagemap", "energy pop-up: energy 4, offer row 101", "shot shop-energy-some.png",
             "shop: buying energy row 101", "shop: purchase succeeded (result text 101)",
             "purchase result: success (leaves)", "shot shop-energy-some-bought.png",
             "shot shop-energy-some-closed.png", "script finished"},
            {{"shop: buying energy row", 1}, {"analytics: purchase 体力－id:101 x1 for 10 leaves", 1}}}),
    [](const ::testing::TestParamInfo<ScriptCase>& param) {
        std::string name = param.param.script;
        name = name.substr(0, name.find('.'));
        for (char& ch : name) {
            ch = ch == '-' ? '_' : ch;
        }
        return name;
    });

}  // namespace

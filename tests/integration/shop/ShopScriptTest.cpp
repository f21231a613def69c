// The shop's pop-ups through the game's own road, driven by scripts: launched, logged in through the
// title against the development servers, energy spent by starting stage 1 and giving it up, the pop-up
// opened the way a player opens it, bought from, and kept as pictures. Headless on the paced frame clock,
// or in a window when a display exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/integration/GameScriptRun.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"

namespace {

// Runs the game on `script` from the folder of the pictures, with its save in `dir`.
GameRun runScript(const std::filesystem::path& dir, int loginPort, const std::string& script,
                  const std::string& settings = {}) {
    writeServerSettings(dir / "settings.json", loginPort, settings);
    return runGame(
        {HEXPOP_SHOTS_DIR, dir, dir / "settings.json"},
        scriptArguments(sourceScript("tests/integration/shop/scripts/" + script), displayOrHeadless()));
}

struct ScriptCase {
    const char* script;
    std::vector<std::string> serverArgs;
    std::vector<std::string> steps;
    std::vector<std::pair<std::string, int>> counts;
    std::string settings{};  // more fields of the game's settings file
};

class ShopScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ShopScriptTest, ThePopUpSellsOnTheGamesOwnRoad) {
    const ScriptCase& c = GetParam();
    TempFolder dir;
    const std::filesystem::path log = dir.path() / "devserver.log";
    DevServerProcess server(c.serverArgs, log.string());
    ASSERT_TRUE(server.started());
    const GameRun run = runScript(dir.path() / "game", server.loginPort(), c.script, c.settings);
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, c.steps);
    for (const auto& [text, n] : c.counts) {
        EXPECT_EQ(countOf(run.output, text), n) << text << " in:\n" << run.output;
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
            {{"shop: buying energy row", 1}, {"analytics: purchase 体力－id:101 x1 for 10 leaves", 1}}},
        // With the server's ads on, the pop-up offers the energy video: watched to the end, it adds the unit.
        ScriptCase{"energy-video.txt",
                   {"--ads"},
                   {"scene stagemap", "energy pop-up: energy 4, offer row 101", "shot shop-energy-video.png",
                    "shot shop-energy-video-playing.png", "ad reward: \"Energy\" (id 503)",
                    "shot shop-energy-video-watched.png", "script finished"},
                   {{"ad reward:", 1}, {"shop: buying energy row", 0}},
                   "\"phone\": {\"adSeconds\": 1.5}"}),
    [](const ::testing::TestParamInfo<ScriptCase>& param) {
        std::string name = param.param.script;
        name = name.substr(0, name.find('.'));
        for (char& ch : name) {
            ch = ch == '-' ? '_' : ch;
        }
        return name;
    });

}  // namespace

// The newcomer task on the executable's own road, driven by a script against the development servers: a
// player who has reached stage 7 logs in, the task starts, the map's intro opens the task window, the
// first day is claimed once on a double click, and the map's flower button opens the window again.
// Headless on the paced frame clock, and in a window when a display exists (its pictures kept).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/integration/GameScriptRun.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"

namespace {

// Runs the script with the save and settings in `dir`; its pictures go to HEXPOP_WINDOW_SHOTS when set,
// else beside the save.
GameRun runScript(const std::filesystem::path& dir, const std::string& mode, const std::string& script) {
    const char* shots = std::getenv("HEXPOP_WINDOW_SHOTS");
    const std::filesystem::path shotDir =
        shots != nullptr && *shots != '\0' ? std::filesystem::path(shots) : dir;
    return runGame({shotDir, dir, dir / "settings.json"},
                   scriptArguments(sourceScript("tests/integration/scripts/" + script), mode));
}

void expectFirstDayClaimedOnce(const std::string& mode) {
    TempFolder dir;
    const std::filesystem::path log = dir.path() / "devserver.log";
    std::filesystem::create_directories(dir.path());
    DevServerProcess server({"--reached", "7"}, log.string());
    ASSERT_TRUE(server.started());
    writeServerSettings(dir.path() / "settings.json", server.loginPort());
    const GameRun run = runScript(dir.path(), mode, "map-freshman.txt");
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0) << output;
    expectInOrder(
        output, {"login: sync gate complete", "stage map: prompt freshmanTask", "newcomer task: intro",
                 "newcomer task: window open", "shop: buying newcomer task 101 claim",
                 "newcomer task: day 1 claimed", "newcomer task: window closed", "newcomer task: window open",
                 "newcomer task: window closed", "script finished"});
    EXPECT_EQ(output.find("shop: buying newcomer task 101 claim",
                          output.find("shop: buying newcomer task 101") + 1),
              std::string::npos)
        << output;
    EXPECT_EQ(received(readWhole(log), "gsTaskAward"), 1);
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

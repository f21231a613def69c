// The executable's own road from launch through the title's start button, driven by a script, with the
// development servers on ephemeral ports and without any server: headless on the paced frame clock, and
// in a window when a display exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/integration/GameScriptRun.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"
#include "tests/support/ClosedPort.h"

namespace {

// Runs the executable with its save and settings in `dir` and the arguments given.
GameRun runInSave(const std::filesystem::path& dir, const std::string& arguments) {
    return runGame({{}, dir, dir / "settings.json"}, arguments);
}

void writeSettings(const std::filesystem::path& dir, int loginPort) {
    writeServerSettings(dir / "settings.json", loginPort);
}

std::string script() {
    return std::string(HEXPOP_SOURCE_ROOT) + "/tests/integration/scripts/title-start.txt";
}

void expectNoSecret(const std::string& output) {
    // Tokens are 32 hexadecimal digits; the guest key is the built-in one.
    EXPECT_FALSE(std::regex_search(output, std::regex("[0-9a-fA-F]{32}"))) << output;
    EXPECT_EQ(output.find(gameConfigDefaults::guestKey), std::string::npos) << output;
}

const std::vector<std::string> kOnlineRoad = {"scene loginSystem",
                                              "title: start pressed",
                                              "login: start channel",
                                              "link up",
                                              "login: verify sent",
                                              "login: verified, 0 role(s)",
                                              "login: creating a role",
                                              "login: log-on sent",
                                              "login: logged on; game server 127.0.0.1:",
                                              "login: game-server login",
                                              "login: player data arrived",
                                              "login: sync gate complete",
                                              "login: entering the stage map",
                                              "scene stagemap",
                                              "script finished: 6 steps"};

const std::vector<std::string> kOfflineRoad = {
    "scene loginSystem",       "title: start pressed",          "link down",
    "login: offline play",     "login: entering the stage map", "scene stagemap",
    "script finished: 6 steps"};

}  // namespace

TEST(TitleScriptTest, TheStartButtonLogsInAgainstTheServersOnThePacedClock) {
    TempFolder dir;
    DevServerProcess server;
    ASSERT_TRUE(server.started());
    writeSettings(dir.path(), server.loginPort());
    const auto began = std::chrono::steady_clock::now();
    const GameRun run = runInSave(dir.path(), "--headless --realtime --script '" + script() + "'");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, kOnlineRoad);
    expectNoSecret(run.output);
    EXPECT_EQ(run.output.find("no answer in time"), std::string::npos) << "the overlay went with the scene";
    // The script's 10 s of waits took as long on the wall clock.
    EXPECT_GE(wall, 9.5);
}

TEST(TitleScriptTest, WithoutAServerTheStartButtonPlaysOffline) {
    TempFolder dir;
    const testsupport::ClosedPort closed;
    ASSERT_NE(closed.port(), 0);
    const int closedPort = closed.port();
    writeSettings(dir.path(), closedPort);
    const GameRun run = runInSave(dir.path(), "--headless --realtime --script '" + script() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, kOfflineRoad);
}

TEST(TitleScriptWindowTest, InAWindowTheStartButtonLogsInOrPlaysOffline) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "no display: skipped";
    }
    TempFolder online;
    DevServerProcess server;
    ASSERT_TRUE(server.started());
    writeSettings(online.path(), server.loginPort());
    GameRun run = runInSave(online.path(), "--script '" + script() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, kOnlineRoad);
    expectNoSecret(run.output);

    TempFolder offline;
    const testsupport::ClosedPort closed;
    ASSERT_NE(closed.port(), 0);
    writeSettings(offline.path(), closed.port());
    run = runInSave(offline.path(), "--script '" + script() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, kOfflineRoad);
}

// Online, a new player's first map shows the day's sign-in board among its prompts; the claim pressed
// twice is sent once and credited once; the same day's next login shows no sign-in prompt and the board
// opened by its button has today claimed. `mode` is how the game runs (headless, or in the window).
namespace {

void expectSignInClaimedOnce(const std::string& mode) {
    TempFolder dir;
    DevServerProcess server;
    ASSERT_TRUE(server.started());
    writeSettings(dir.path(), server.loginPort());
    const std::string scripts = std::string(HEXPOP_SOURCE_ROOT) + "/tests/integration/scripts/";
    GameRun run = runInSave(dir.path(), mode + " --script '" + scripts + "map-signin.txt'");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, {"login: sync gate complete", "stage map: prompt signin", "sign-in: claim sent",
                               "sign-in: day 1 claimed", "script finished"});
    const std::size_t first = run.output.find("sign-in: claim sent");
    EXPECT_EQ(run.output.find("sign-in: claim sent", first + 1), std::string::npos) << run.output;

    run = runInSave(dir.path(), mode + " --script '" + scripts + "map-signin-again.txt'");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, {"login: sync gate complete", "scene stagemap", "script finished"});
    EXPECT_EQ(run.output.find("stage map: prompt signin"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("sign-in: claim sent"), std::string::npos) << run.output;
}

}  // namespace

TEST(TitleScriptTest, TheSignInBoardClaimsTheDayOnceAgainstTheServer) {
    expectSignInClaimedOnce("--headless --realtime");
}

TEST(TitleScriptWindowTest, InAWindowTheSignInBoardClaimsTheDayOnce) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "no display: skipped";
    }
    expectSignInClaimedOnce("");
}

// Online, the star-reward pop-up of a role with ten stars: level 1 claimed with a double click is sent
// once and paid once, and the pop-up moves on to level 2. The reply is held half a second, so the second
// press lands while the claim waits for it (a reply on the loopback can come between the two presses, and
// level 2 is claimable with ten stars).
TEST(TitleScriptTest, TheStarRewardIsClaimedOnceAgainstTheServer) {
    TempFolder dir;
    DevServerProcess server({"--reached", "11", "--fault", "delay gsStarAwardItemsReq_R 500"});
    ASSERT_TRUE(server.started());
    writeSettings(dir.path(), server.loginPort());
    const std::string scripts = std::string(HEXPOP_SOURCE_ROOT) + "/tests/integration/scripts/";
    GameRun run =
        runInSave(dir.path(), "--headless --realtime --script '" + scripts + "map-star-reward-online.txt'");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, {"login: sync gate complete", "star rewards: claim level 1 sent",
                               "star rewards: level 1 claimed", "script finished"});
    const std::size_t first = run.output.find("star rewards: claim level");
    EXPECT_EQ(run.output.find("star rewards: claim level", first + 1), std::string::npos) << run.output;
}

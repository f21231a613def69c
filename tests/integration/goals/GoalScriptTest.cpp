// The goal windows on the executable's own road, driven by scripts against the development servers: a
// role logs in once, the server's control lines prepare its progress while it is away, and its next login
// finds something to claim. In a window when a display exists, else headless on the paced clock; the
// pictures stay beside the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/integration/GameScriptRun.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"

namespace {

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

class GoalScriptTest : public ::testing::Test {
  protected:
    TempFolder dir;
    std::filesystem::path log = dir.path() / "devserver.log";

    GameRun run(const std::string& script) {
        return runGame(
            {dir.path(), dir.path() / "save", dir.path() / "settings.json"},
            scriptArguments(sourceScript("tests/integration/scripts/" + script), displayOrHeadless()));
    }
};

TEST_F(GoalScriptTest, AnAchievementStarReachedWhileAwayIsClaimedOnceFromTheWindow) {
    std::filesystem::create_directories(dir.path());
    DevServerProcess server({}, log.string());
    ASSERT_TRUE(server.started());
    writeServerSettings(dir.path() / "settings.json", server.loginPort());
    const GameRun first = run("title-start.txt");
    ASSERT_TRUE(first.finished()) << first.output;
    ASSERT_TRUE(server.control("achieve 10001 22 10"));
    const GameRun second = run("goal-achievement-claim.txt");
    EXPECT_TRUE(second.finished()) << second.output;
    expectInOrder(second.output, {"achievements: claim star 1 of achievement 22 sent",
                                  "achievements: star 1 of achievement 22 claimed", "script finished"});
    EXPECT_EQ(countOf(second.output, "claim star 1 of achievement 22 sent"), 1) << second.output;
    EXPECT_EQ(received(log, "gsAchieveAwardItemsReq"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "goal-achievement-claimed.png"));
}

}  // namespace

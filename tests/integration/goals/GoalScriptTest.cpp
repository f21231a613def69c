// The goal windows on the executable's own road, driven by scripts against the development servers: a
// role logs in once, the server's control lines prepare its progress while it is away, and its next login
// finds something to claim. In a window when a display exists, else headless on the paced clock; the
// pictures stay beside the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/integration/GameScriptRun.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"

namespace {

class GoalScriptTest : public ::testing::Test {
  protected:
    TempFolder dir;
    std::filesystem::path log = dir.path() / "devserver.log";
    std::unique_ptr<DevServerProcess> server;

    GameRun run(const std::string& script) {
        return runGame(
            {dir.path(), dir.path() / "save", dir.path() / "settings.json"},
            scriptArguments(sourceScript("tests/integration/scripts/" + script), displayOrHeadless()));
    }
    // The role logs in once (role 10001), the server takes `control` while it is away, then `script` runs
    // from its next login.
    GameRun preparedRun(const std::vector<std::string>& serverArguments, const std::string& control,
                        const std::string& script) {
        std::filesystem::create_directories(dir.path());
        server = std::make_unique<DevServerProcess>(serverArguments, log.string());
        EXPECT_TRUE(server->started());
        writeServerSettings(dir.path() / "settings.json", server->loginPort());
        const GameRun first = run("title-start.txt");
        EXPECT_TRUE(first.finished()) << first.output;
        EXPECT_TRUE(server->control(control)) << control;
        return run(script);
    }
};

TEST_F(GoalScriptTest, AnAchievementStarReachedWhileAwayIsClaimedOnceFromTheWindow) {
    const GameRun second = preparedRun({}, "achieve 10001 22 10", "goal-achievement-claim.txt");
    EXPECT_TRUE(second.finished()) << second.output;
    expectInOrder(second.output, {"achievements: claim star 1 of achievement 22 sent",
                                  "achievements: star 1 of achievement 22 claimed", "script finished"});
    EXPECT_EQ(countOf(second.output, "claim star 1 of achievement 22 sent"), 1) << second.output;
    EXPECT_EQ(received(readWhole(log), "gsAchieveAwardItemsReq"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "goal-achievement-claimed.png"));
}

// Last week's award waiting puts the endless gift on the map; the window's pages turn both ways and the
// weekly box, pressed twice, is claimed once (three times 20 leaves for level 3).
TEST_F(GoalScriptTest, LastWeeksEndlessAwardOpensTheRewardPagesAndIsClaimedOnce) {
    const GameRun second = preparedRun({"--reached", "17"}, "weekaward 10001 3 3", "goal-endless-reward.txt");
    EXPECT_TRUE(second.finished()) << second.output;
    expectInOrder(second.output, {"endless rewards: claim for box 0 sent", "endless rewards: box 0 claimed",
                                  "endless rewards: award 2001 x60", "script finished"});
    EXPECT_EQ(countOf(second.output, "claim for box 0 sent"), 1) << second.output;
    EXPECT_EQ(received(readWhole(log), "gsErrEndlessWeekAward"), 1) << readWhole(log);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "goal-endless-claimed.png"));
}

}  // namespace

// The player's whole road in a window on a fresh save, by the script tests/window/scripts/road.txt: title,
// start, the chapter map, stage 1 won, the win panel, the map again with stage 2 open and its start panel,
// whose start runs the battle; once logged in against the development servers and once offline. The
// pictures of each screen are kept under road-shots/ in the folder the test runs in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/integration/GameScriptRun.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"
#include "tests/support/ClosedPort.h"

namespace {

// The road script; online, where the naming pop-up and the sign-in board follow the story, with the steps
// that close them in place of its "# (online prompts)" line. Written to `dir`; its path.
std::filesystem::path roadScript(const std::filesystem::path& dir, bool online) {
    const std::string scripts = std::string(HEXPOP_SOURCE_ROOT) + "/tests/window/scripts/";
    std::string text = readWhole(scripts + "road.txt");
    const std::string mark = "# (online prompts)\n";
    const std::size_t at = text.find(mark);
    EXPECT_NE(at, std::string::npos) << "road.txt has no place for the online prompts";
    if (online && at != std::string::npos) {
        text.replace(at, mark.size(), readWhole(scripts + "road-online-prompts.txt"));
    }
    const std::filesystem::path path = dir / "road.txt";
    std::ofstream(path) << text;
    return path;
}

// Runs the road script in a window from a fresh save under `dir`, whose pictures land in `shots`.
GameRun runRoad(const std::filesystem::path& dir, int loginPort, const std::filesystem::path& shots,
                bool online) {
    std::filesystem::create_directories(shots);
    writeServerSettings(dir / "settings.json", loginPort);
    return runGame({shots, dir / "save", dir / "settings.json"},
                   scriptArguments(roadScript(dir, online), ""));
}

// What every run shows after its login and the map's first prompts, in order.
const std::vector<std::string> kAfterLogin = {"shot road-2-map.png",
                                              "battle: stage 1 type 1 opened",
                                              "scene battle",
                                              "battle: stage 1 won",
                                              "win panel: stage 1 cleared; highest stage 2",
                                              "shot road-3-win.png",
                                              "scene stagemap",
                                              "shot road-4-stars.png",
                                              "shot road-5-panel.png",
                                              "stage map: start stage 2 with 0 props",
                                              "battle: stage 2 type 1 opened",
                                              "shot road-6-battle.png"};

// `login` then the map's prompts, the rest of the road and the script's end, `steps` long.
std::vector<std::string> road(std::vector<std::string> login, const std::vector<std::string>& prompts,
                              int steps) {
    login.insert(login.end(),
                 {"login: entering the stage map", "stage map: prompt plotAnitme", "scene stagemap"});
    login.insert(login.end(), prompts.begin(), prompts.end());
    login.insert(login.end(), kAfterLogin.begin(), kAfterLogin.end());
    // Appended piece by piece: a literal + a temporary string trips GCC 12's -Warray-bounds at -O3.
    std::string finished = "script finished: ";
    finished += std::to_string(steps);
    finished += " steps";
    login.push_back(std::move(finished));
    return login;
}

std::filesystem::path shotsOf(const std::string& name) {
    return std::filesystem::current_path() / "road-shots" / name;
}

}  // namespace

TEST(RoadScriptWindowTest, ANewPlayerLogsInAndPlaysTheFirstStagesRoad) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "no display: skipped";
    }
    TempFolder dir;
    DevServerProcess server;
    ASSERT_TRUE(server.started());
    const GameRun run = runRoad(dir.path(), server.loginPort(), shotsOf("online"), true);
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, road({"shot road-1-title.png", "title: start pressed", "login: creating a role",
                                    "login: sync gate complete"},
                                   {"stage map: prompt newName", "stage map: prompt signin"}, 48));
}

TEST(RoadScriptWindowTest, WithoutAServerTheSameRoadPlaysOffline) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "no display: skipped";
    }
    TempFolder dir;
    const testsupport::ClosedPort closed;
    ASSERT_NE(closed.port(), 0);
    const int closedPort = closed.port();
    const GameRun run = runRoad(dir.path(), closedPort, shotsOf("offline"), false);
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(
        run.output,
        road({"shot road-1-title.png", "title: start pressed", "link down", "login: offline play"}, {}, 42));
    // Without a server there is no name to give and no day to claim.
    EXPECT_EQ(run.output.find("stage map: prompt newName"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("stage map: prompt signin"), std::string::npos) << run.output;
}

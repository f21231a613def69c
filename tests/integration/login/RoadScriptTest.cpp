// The player's whole road in a window on a fresh save, by the script tests/window/scripts/road.txt: title,
// start, the chapter map, stage 1 won, the win panel, the map again with stage 2 open and its start panel,
// whose start runs the battle; once logged in against the development servers and once offline. The
// pictures of each screen are kept under road-shots/ in the folder the test runs in.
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

struct RoadRun {
    std::string output;
    int status = -1;
};

// Runs the road script in a window from a fresh save under `dir`, whose pictures land in `shots`.
RoadRun runRoad(const std::filesystem::path& dir, int loginPort, const std::filesystem::path& shots) {
    std::filesystem::create_directories(shots);
    std::ofstream(dir / "settings.json")
        << "{\"g_SerPort\": [{\"g_lSIp\": \"127.0.0.1\", \"g_lSPort\": " << loginPort << "}]}\n";
    const std::string command =
        "cd '" + shots.string() + "' && HEXPOP_WRITABLE_DIR='" + (dir / "save").string() +
        "' HEXPOP_SETTINGS='" + (dir / "settings.json").string() + "' SDL_AUDIODRIVER=dummy '" +
        HEXPOP_PROGRAM + "' --script '" + HEXPOP_SOURCE_ROOT + "/tests/window/scripts/road.txt' 2>&1";
    RoadRun run;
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

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    return x != nullptr && *x != '\0';
}

// What every run shows after its login, in order.
const std::vector<std::string> kAfterLogin = {"login: entering the stage map",
                                              "scene stagemap",
                                              "shot road-2-map.png",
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
                                              "shot road-6-battle.png",
                                              "script finished: 40 steps"};

std::vector<std::string> road(std::vector<std::string> login) {
    login.insert(login.end(), kAfterLogin.begin(), kAfterLogin.end());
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
    const RoadRun run = runRoad(dir.path(), server.loginPort(), shotsOf("online"));
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, road({"shot road-1-title.png", "title: start pressed", "login: creating a role",
                                    "login: sync gate complete"}));
}

TEST(RoadScriptWindowTest, WithoutAServerTheSameRoadPlaysOffline) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "no display: skipped";
    }
    TempFolder dir;
    int closedPort = 0;
    {
        DevServerProcess gone;
        ASSERT_TRUE(gone.started());
        closedPort = gone.loginPort();
    }
    const RoadRun run = runRoad(dir.path(), closedPort, shotsOf("offline"));
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, road({"shot road-1-title.png", "title: start pressed", "link down",
                                    "login: offline play"}));
}

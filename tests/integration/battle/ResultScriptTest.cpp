// The result screens driven by script through the executable, online against the development servers: a
// win whose panel ranks the player among the friends' best scores. In a window when a display exists (the
// pictures are kept in the test's folder), else headless on the paced clock.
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

// Runs the script against a server on `loginPort` from a fresh save in `dir`; the whole output.
std::string runScript(const std::filesystem::path& dir, int loginPort, const std::string& script) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json")
        << "{\"g_SerPort\": [{\"g_lSIp\": \"127.0.0.1\", \"g_lSPort\": " << loginPort << "}]}\n";
    const std::string command = "cd '" + std::filesystem::current_path().string() +
                                "' && HEXPOP_WRITABLE_DIR='" + (dir / "data").string() +
                                "' HEXPOP_SETTINGS='" + (dir / "settings.json").string() +
                                "' SDL_AUDIODRIVER=dummy '" + HEXPOP_PROGRAM + "' " +
                                (haveDisplay() ? "" : "--headless --realtime ") + "--script '" +
                                HEXPOP_SOURCE_ROOT + "/tests/integration/scripts/" + script + "' 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        output.append(chunk, n);
    }
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << output;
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

TEST(ResultScriptTest, AWinOnlineRanksThePlayerAmongTheFriends) {
    TempFolder dir;
    DevServerProcess server{{"--friends", "3"}};
    ASSERT_TRUE(server.started());
    const std::string output = runScript(dir.path(), server.loginPort(), "result-win-ranking.txt");
    expectInOrder(output, {"login: sync gate complete", "battle: stage 1 won", "win panel: stage 1 cleared",
                           "win panel: stage 1 ranking of 4 row(s)", "shot result-win-ranking.png",
                           "scene stagemap", "script finished"});
}

}  // namespace

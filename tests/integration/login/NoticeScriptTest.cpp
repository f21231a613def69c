// The game server's notice, pushed at login by the development servers, in a window by script: the map's
// prompt queue shows it on the notice board after the story and the name, laid out by its markup, and the
// sign-in board after it; the same notice is not shown again on the same day's next login.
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

// Runs the game in the window on the script, its save and settings in `dir`, its pictures in the folder
// the test runs in.
GameRun runScript(const std::filesystem::path& dir, const std::string& script) {
    return runGame({{}, dir / "save", dir / "settings.json"},
                   scriptArguments(sourceScript("tests/integration/scripts/" + script), ""));
}

// A notice of 30 lines: a centred title in a larger size, coloured lines, an indented one, a broken tag.
std::string notice() {
    std::string text = "<S=56><H=2>Festival news<S=e><H=e>\n<V=0.5><C=2>Double stars on every stage";
    text += "<C=e><V=e>\n<R=1>Ends on Sunday.<R=e>\n<C=red>this tag is plain text\n";
    for (int i = 4; i < 30; ++i) {
        text +=
            "<C=" + std::to_string(1 + i % 5) + ">Line " + std::to_string(i + 1) + " of the notice<C=e>\n";
    }
    return text;
}

}  // namespace

TEST(NoticeScriptWindowTest, ThePushedNoticeShowsOnceAfterTheNameAndBeforeTheSignIn) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "no display: skipped";
    }
    TempFolder dir;
    DevServerProcess server({"--notice", notice()});
    ASSERT_TRUE(server.started());
    std::ofstream(dir.path() / "settings.json")
        << "{\"g_SerPort\": [{\"g_lSIp\": \"127.0.0.1\", \"g_lSPort\": " << server.loginPort() << "}]}\n";

    GameRun run = runScript(dir.path(), "map-notice.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output,
                  {"login: sync gate complete", "stage map: prompt newName", "stage map: prompt gongGao",
                   "notice board: 30 lines, markup", "shot map-notice.png", "shot map-notice-scrolled.png",
                   "stage map: prompt signin", "shot map-notice-closed.png", "script finished"});

    run = runScript(dir.path(), "map-notice-again.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, {"login: sync gate complete", "scene stagemap", "script finished"});
    EXPECT_EQ(run.output.find("stage map: prompt gongGao"), std::string::npos) << run.output;
}

// The bat in the game's own battle, driven by script through the executable (in a window when a display
// exists, else headless on the paced clock): stage 2 is played on a layout with a bat, installed as
// updated content in the writable folder (the content in use stands first on the search paths), so the
// shipped layouts stay as they are. A shot landing beside the bat makes it flinch; the shot that wins
// leaves it with nothing to hang from and it flies off empty. The pictures are kept in the test's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/integration/GameScriptRun.h"
#include "tests/integration/login/LoginRoadFixture.h"

namespace {

// Stage 2's layout with the bat: row 1 red at columns 8 and 9, a black stone at (2, 8), a red bat at
// (3, 9), an empty fourth row; five shots.
constexpr const char* kBatLayout = R"({
  "height": 4,
  "bulletNum": 5,
  "data": "AAAAAAAAAGVlAAAAAAAAAAAAcQAAAAAAAAAAAAAAdgAAAAAAAAAAAAAAAAA=",
  "width": 11,
  "colorNum": 2,
  "name": "Stage_002"
}
)";

// Installs the layout as the updater's content in use under the writable folder `writable` (its folder
// "update": the pointer file "active" and the version's folder).
void installBatLayout(const std::filesystem::path& writable) {
    const std::filesystem::path root = writable / "update";
    const std::filesystem::path stages = root / "v1.0.9.0" / "res" / "iphone5" / "Stage" / "Data";
    std::filesystem::create_directories(stages);
    std::ofstream(stages / "Stage_002.json") << kBatLayout;
    std::ofstream(root / "active") << "v1.0.9.0\n";
}

TEST(BatScriptTest, ABatFlinchesBesideALandingAndFliesOffEmptyWhenTheStageIsWon) {
    TempFolder dir;
    installBatLayout(dir.path() / "data");
    std::ofstream(dir.path() / "settings.json") << "{}\n";
    constexpr const char* kPictures[] = {"battle-bat-hit-1.png", "battle-bat-hit-2.png",
                                         "battle-bat-fly-1.png", "battle-bat-fly-2.png"};
    for (const char* picture : kPictures) {
        std::filesystem::remove(picture);
    }
    const GameRun run = runGame(
        {std::filesystem::current_path(), dir.path() / "data", dir.path() / "settings.json"},
        "--verbose --battle 2 " +
            scriptArguments(sourceScript("tests/integration/scripts/battle-bats.txt"), displayOrHeadless()));
    EXPECT_TRUE(run.finished()) << run.output;
    expectInOrder(run.output,
                  {"battle: stage 2 type 1 opened", "battle: the bat at (3, 9) flinches beside a landing",
                   "battle: an empty bat flies off from (825,-165) to (1825,-65)",
                   "battle: stage 2 outcome: win", "script finished"});
    for (const char* picture : kPictures) {
        EXPECT_TRUE(std::filesystem::exists(picture)) << picture;
    }
    EXPECT_EQ(countOf(run.output, "flinches beside a landing"), 1) << "only the first shot lands beside it";
    EXPECT_EQ(countOf(run.output, "an empty bat flies off"), 1);
}

}  // namespace

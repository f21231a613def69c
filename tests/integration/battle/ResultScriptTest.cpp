// The result screens driven by script through the executable, online against the development servers: a
// win whose panel ranks the player among the friends' best scores, and a lost stage above 15 whose continue
// offer is bought once and the battle goes on, or declined for the fail panel; the wand panel's Use and
// Cancel, the long aiming line under a held finger, and an endless run started from the map's endless panel,
// one revive bought and its result. In a window when a display exists (the pictures are kept in the test's
// folder), else headless on the paced clock.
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
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// Runs the script against a server on `loginPort` from a fresh save in `dir`, with `settings` (further
// members of the settings file) added; the whole output.
std::string runScript(const std::filesystem::path& dir, int loginPort, const std::string& script,
                      const std::string& settings = {}) {
    writeServerSettings(dir / "settings.json", loginPort, settings);
    const GameRun run =
        runGame({std::filesystem::current_path(), dir / "data", dir / "settings.json"},
                scriptArguments(sourceScript("tests/integration/scripts/" + script), displayOrHeadless()));
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

TEST(ResultScriptTest, AWinOnlineRanksThePlayerAmongTheFriends) {
    TempFolder dir;
    DevServerProcess server{{"--friends", "3", "--exit-after", "170"}};
    ASSERT_TRUE(server.started());
    const std::string output = runScript(dir.path(), server.loginPort(), "result-win-ranking.txt");
    expectInOrder(output, {"login: sync gate complete", "battle: stage 1 won", "win panel: stage 1 cleared",
                           "win panel: stage 1 ranking of 4 row(s)", "shot result-win-ranking.png",
                           "scene stagemap", "script finished"});
}

TEST(ResultScriptTest, AContinueBoughtOnceLetsTheBattleGoOn) {
    TempFolder dir;
    const std::filesystem::path serverLog = dir.path() / "devserver.log";
    DevServerProcess server{{"--reached", "17", "--start-money", "500", "--exit-after", "170"},
                            serverLog.string()};
    ASSERT_TRUE(server.started());
    const std::string output = runScript(dir.path(), server.loginPort(), "result-continue.txt");
    // The shots counted follow how the random colours group the landings and their falls, so the
    // loss and the going on are matched without them; a shot lands after the going on.
    expectInOrder(output,
                  {"battle: stage 17 lost after ", "shot result-continue-offer.png", "continue offer: row",
                   "continue offer: stage 17 goes on with 5 more shots", "battle: stage 17 goes on after ",
                   "battle: shot ", "shot result-continue-played.png", "script finished"});
    EXPECT_EQ(countOf(output, "asked for"), 1);
    EXPECT_EQ(countOf(readWhole(serverLog), " recv 540 gsBuyItem "), 1);
}

TEST(ResultScriptTest, AContinueDeclinedLeadsToTheFailPanelAndTheMap) {
    TempFolder dir;
    const std::filesystem::path serverLog = dir.path() / "devserver.log";
    DevServerProcess server{{"--reached", "17", "--start-money", "500", "--exit-after", "170"},
                            serverLog.string()};
    ASSERT_TRUE(server.started());
    const std::string output = runScript(dir.path(), server.loginPort(), "result-continue-declined.txt");
    expectInOrder(output, {"continue offer: stage 17 row", "battle: stage 17 lost after ",
                           "shot result-declined-offer.png", "analytics: mission Stage_17 failed",
                           "fail panel: offer of prop", "shot result-declined-prop-offer.png",
                           "shot result-declined-fail-panel.png", "scene stagemap",
                           "shot result-declined-map.png", "script finished"});
    EXPECT_EQ(countOf(output, "asked for"), 0) << "declining buys nothing";
    EXPECT_EQ(countOf(readWhole(serverLog), " gsBuyItem "), 0);
}

TEST(ResultScriptTest, TheWandPanelsUseSpendsOneWandAndItsCancelNone) {
    TempFolder dir;
    DevServerProcess server{{"--exit-after", "170"}};
    ASSERT_TRUE(server.started());
    const std::string output =
        runScript(dir.path(), server.loginPort(), "result-wand.txt", "\"IsOpenAllProp\": true");
    expectInOrder(output, {"login: sync gate complete", "scene battle", "shot result-wand-panel.png",
                           "wand panel: use; 99 wand(s) left", "shot result-wand-used.png",
                           "wand panel: cancel; 99 wand(s) left", "shot result-wand-cancelled.png",
                           "battle: shot 1 landed", "script finished"});
}

TEST(ResultScriptTest, TheLongAimingLineShowsWhileTheFingerIsHeld) {
    TempFolder dir;
    DevServerProcess server{{"--reached", "17", "--exit-after", "170"}};
    ASSERT_TRUE(server.started());
    const std::string output =
        runScript(dir.path(), server.loginPort(), "prop-long-line.txt", "\"IsOpenAllProp\": true");
    expectInOrder(output, {"login: sync gate complete", "shot prop-long-line-chosen.png", "scene battle",
                           "shot prop-long-line-held.png", "shot prop-long-line-moved.png", "release",
                           "battle: shot 1 landed", "script finished"});
}

// The endless run started from the map's endless panel with the role's one ticket: the ticket spent once,
// one revive bought with leaves, the run failing again and its result.
TEST(ResultScriptTest, AnEndlessRunFromThePanelBuysAReviveAndEndsOnTheResult) {
    TempFolder dir;
    const std::filesystem::path serverLog = dir.path() / "devserver.log";
    DevServerProcess server{{"--reached", "17", "--start-money", "500", "--exit-after", "280"},
                            serverLog.string()};
    ASSERT_TRUE(server.started());
    const std::string output = runScript(dir.path(), server.loginPort(), "endless-revive.txt");
    expectInOrder(output, {"shot endless-panel.png", "stage map: start stage 10001 with 0 props",
                           "scene battle", "shot endless-started.png", "battle: shot 1 landed",
                           "revive offer: row", "shot endless-revive-offer.png", "revive offer: row",
                           "bought, the run goes on", "shot endless-revived.png", "endless result: score",
                           "shot endless-result.png", "script finished"});
    EXPECT_EQ(countOf(output, "asked for"), 1);
    EXPECT_EQ(countOf(readWhole(serverLog), " recv 845 gsErrBuyRevive "), 1);
    // A new role holds one ticket and the day's free one: the run spent the free one, and only it.
    GameDataInfo records;
    userDefaultData save{records};
    ASSERT_TRUE(save.open((dir.path() / "data" / "userDefault.sqlite").string()));
    EXPECT_EQ(save.getInteger(records.curTicket_freeNum_t), 0);
    EXPECT_EQ(save.getInteger(records.curTicket_t), 1);
}

// The endless tutorial over two games of one role: the first game's start step and in-battle rebound step,
// then a restart, whose panel goes on from the saved record with the prop step and its Start. The save holds
// each step's record.
TEST(ResultScriptTest, TheEndlessTutorialGoesOnFromItsSavedRecordAfterARestart) {
    TempFolder dir;
    DevServerProcess server{{"--reached", "17", "--exit-after", "280"}};
    ASSERT_TRUE(server.started());
    const auto records = [&dir] {
        GameDataInfo info;
        userDefaultData save{info};
        EXPECT_TRUE(save.open((dir.path() / "data" / "userDefault.sqlite").string()));
        return std::pair{save.getInteger(info.endlessGuideS1), save.getInteger(info.endlessGuideS2)};
    };
    const std::string first = runScript(dir.path(), server.loginPort(), "endless-guide-first.txt");
    expectInOrder(first,
                  {"endless guide: panel step of endlessGuideS1 0", "shot endless-guide-start.png",
                   "endless guide: Start pressed, endlessGuideS1 1", "scene battle",
                   "endless guide: the rebound slot at the stop warning", "shot endless-guide-rebound.png",
                   "endless guide: rebound applied, endlessGuideS1 2", "shot endless-guide-rebounded.png",
                   "script finished"});
    EXPECT_EQ(records(), (std::pair<std::int64_t, std::int64_t>{2, 0}));
    const std::string second = runScript(dir.path(), server.loginPort(), "endless-guide-second.txt");
    expectInOrder(second, {"endless guide: panel step of endlessGuideS1 2", "shot endless-guide-prop.png",
                           "endless guide: impact prop given and chosen", "shot endless-guide-prop-start.png",
                           "endless guide: Start pressed, endlessGuideS1 3",
                           "stage map: start stage 10001 with 1 props", "scene battle", "script finished"});
    EXPECT_EQ(records(), (std::pair<std::int64_t, std::int64_t>{3, 0}));
}

}  // namespace

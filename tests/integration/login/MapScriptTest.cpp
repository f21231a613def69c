// The map's pop-ups through the game's own road, driven by scripts against the development servers:
// launched, logged in through the title as a new player, the pop-up reached the way a player reaches it.
// In a window when a display exists (the pictures are kept in the test's folder), else headless on the
// paced clock.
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

// Runs tests/window/scripts/`script` against a server on `loginPort` from a fresh save in `dir`, with the
// `extraSettings` (more keys of the settings file) when given.
GameRun runScript(const std::filesystem::path& dir, int loginPort, const std::string& script,
                  const std::string& extraSettings = {}) {
    writeServerSettings(dir / "settings.json", loginPort, extraSettings);
    return runGame({std::filesystem::current_path(), dir / "data", dir / "settings.json"},
                   scriptArguments(sourceScript("tests/window/scripts/" + script), displayOrHeadless()));
}

// The server refuses every rename with its illegal-name code: the refusal's toast ends the wait at once,
// with no connection-failed dialog, the pop-up stays, and the player info shows the old name.
TEST(MapScriptTest, ANameTheServerRefusesKeepsTheNameGiven) {
    TempFolder dir;
    const std::filesystem::path serverLog = dir.path() / "devserver.log";
    DevServerProcess server{{"--fault", "refuse gsChangeName ERR_ILLEGALNAME", "--exit-after", "170"},
                            serverLog.string()};
    ASSERT_TRUE(server.started());
    const GameRun run = runScript(dir.path(), server.loginPort(), "map-name-refused.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, {"stage map: prompt newName", "shot map-name-given.png",
                               "naming: new name sent", "shot map-name-refused.png",
                               "stage map: prompt signin", "shot map-name-kept.png", "script finished"});
    EXPECT_EQ(countOf(run.output, "naming: name changed"), 0) << run.output;
    EXPECT_EQ(countOf(readWhole(serverLog), " gsChangeName "), 1);
}

// The day's first start shows the new player's prompts; the day's second start, with no other prompt due,
// opens the gift offer of the role's stage range once: a third start shows none.
TEST(MapScriptTest, TheDaysGiftOfferOpensOnceWhenNoOtherPromptIsDue) {
    TempFolder dir;
    DevServerProcess server{{"--reached", "40", "--exit-after", "170"}};
    ASSERT_TRUE(server.started());
    writeServerSettings(dir.path() / "settings.json", server.loginPort());
    const GameRun first = runGame(
        {std::filesystem::current_path(), dir.path() / "data", dir.path() / "settings.json"},
        scriptArguments(sourceScript("tests/integration/scripts/title-start.txt"), displayOrHeadless()));
    ASSERT_TRUE(first.finished()) << first.output;
    const GameRun offer = runScript(dir.path(), server.loginPort(), "map-gift-offer.txt");
    EXPECT_EQ(offer.status, 0) << offer.output;
    expectInOrder(offer.output,
                  {"stage map: prompt showPropBuy", "shot map-gift-offer.png", "script finished"});
    const GameRun again = runGame(
        {std::filesystem::current_path(), dir.path() / "data", dir.path() / "settings.json"},
        scriptArguments(sourceScript("tests/integration/scripts/title-start.txt"), displayOrHeadless()));
    ASSERT_TRUE(again.finished()) << again.output;
    EXPECT_EQ(countOf(again.output, "stage map: prompt showPropBuy"), 0) << "shown once a day";
}

// Gift codes typed into the exchange pop-up: unknown and used codes are refused with their texts and the
// pop-up stays; a lower-case known code is sent in upper case, accepted, closes the pop-up and steps through
// its award in the award pop-up.
TEST(MapScriptTest, GiftCodesAreAcceptedOnceAndRefusedWithTheirReason) {
    TempFolder dir;
    const std::filesystem::path serverLog = dir.path() / "devserver.log";
    DevServerProcess server{{"--exit-after", "170"}, serverLog.string()};
    ASSERT_TRUE(server.started());
    const GameRun run =
        runScript(dir.path(), server.loginPort(), "map-gift-code.txt", "\"IsShowContactAndReCharge\": true");
    EXPECT_EQ(run.status, 0) << run.output;
    expectInOrder(run.output, {"gift code: sent", "shot map-gift-unknown.png", "gift code: sent",
                               "gift code: 1 awards (2001 x100)", "shot map-gift-accepted.png",
                               "step 48: tap 05RWJL_LingQubutton", "gift code: sent",
                               "shot map-gift-used.png", "script finished"});
    EXPECT_EQ(countOf(run.output, "gift code: 1 awards"), 1) << run.output;
    EXPECT_EQ(countOf(readWhole(serverLog), " gsGetCDKeyAwardReq "), 3);
}

}  // namespace

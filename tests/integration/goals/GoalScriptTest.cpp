// The goal windows on the executable's own road, driven by scripts against the development servers: a
// role logs in once, the server's control lines prepare its progress while it is away, and its next login
// finds something to claim. In a window when a display exists, else headless on the paced clock; the
// pictures stay beside the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/integration/GameScriptRun.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// The width and height a PNG file's header gives; {0, 0} for a file that is not a PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::filesystem::path& file) {
    const std::string bytes = readWhole(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    const auto word = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        }
        return v;
    };
    return {word(16), word(20)};
}

// The leaves of the server's last money notice in its log; -1 when it sent none.
long long lastMoneyNotice(const std::filesystem::path& log) {
    const std::string text = readWhole(log);
    const std::regex notice("gsNotifyMoney_R gsproto.NotifyMoney \\{money: ([0-9]+)\\}");
    long long money = -1;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), notice); it != std::sregex_iterator();
         ++it) {
        money = std::stoll((*it)[1].str());
    }
    return money;
}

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
    // The role logs in once (role 10001), the server takes `control` (none when empty) while it is away,
    // then `script` runs from its next login.
    GameRun preparedRun(const std::vector<std::string>& serverArguments, const std::string& control,
                        const std::string& script) {
        std::filesystem::create_directories(dir.path());
        server = std::make_unique<DevServerProcess>(serverArguments, log.string());
        EXPECT_TRUE(server->started());
        writeServerSettings(dir.path() / "settings.json", server->loginPort());
        const GameRun first = run("title-start.txt");
        EXPECT_TRUE(first.finished()) << first.output;
        EXPECT_TRUE(control.empty() || server->control(control)) << control;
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

// With nothing to claim the map shows the plain endless gift, and it opens the reward window.
TEST_F(GoalScriptTest, WithNoEndlessRewardDueThePlainGiftStillOpensTheRewardWindow) {
    const GameRun second = preparedRun({"--reached", "17"}, "", "goal-endless-plain.txt");
    EXPECT_TRUE(second.finished()) << second.output;
    expectInOrder(second.output, {"shot goal-endless-plain-map.png", "shot goal-endless-plain-window.png",
                                  "script finished"});
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "goal-endless-plain-window.png"));
}

// A squirrel task offered while away opens its window at the next login, which starts it; once the server
// has its progress at the target, the login after opens the window on the reward, and the continue button,
// pressed twice, claims it once: task 1 pays 30 leaves, and the game's leaves are the server's.
TEST_F(GoalScriptTest, ASquirrelTaskOfferedWhileAwayIsStartedThenClaimedOnce) {
    const GameRun started = preparedRun({}, "squirrel 10001 1 0", "goal-squirrel-start.txt");
    EXPECT_TRUE(started.finished()) << started.output;
    expectInOrder(started.output,
                  {"stage map: prompt stageTask", "squirrel task: task 1 started", "script finished"});
    EXPECT_GE(received(readWhole(log), "gsUpdataTask"), 1) << "the start is reported";

    ASSERT_TRUE(server->control("squirrel 10001 1 150"));
    const GameRun claimed = run("goal-squirrel-claim.txt");
    EXPECT_TRUE(claimed.finished()) << claimed.output;
    expectInOrder(claimed.output, {"stage map: prompt stageTask", "squirrel task: claim for task 1 sent",
                                   "squirrel task: task 1 claimed", "script finished"});
    EXPECT_EQ(countOf(claimed.output, "claim for task 1 sent"), 1) << claimed.output;
    EXPECT_EQ(received(readWhole(log), "gsTaskAward"), 1);
    GameDataInfo records;
    userDefaultData save{records};
    ASSERT_TRUE(save.open((dir.path() / "save" / "userDefault.sqlite").string()));
    EXPECT_EQ(save.getInteger(records.money_t), 50 + 30) << "a new role holds 50 leaves";
    EXPECT_EQ(lastMoneyNotice(log), save.getInteger(records.money_t)) << readWhole(log);
    for (const char* shot : {"goal-squirrel-started.png", "goal-squirrel-map.png",
                             "goal-squirrel-reached.png", "goal-squirrel-claimed.png"}) {
        EXPECT_TRUE(std::filesystem::exists(dir.path() / shot)) << shot;
    }
}

// A newcomer task that started a day before the role came back has its first day run out unclaimed: the
// task window offers the day's restart for 10 leaves, a double tap buys it once, the day runs again (its
// goal already met by the stages cleared), and the game's leaves are the server's.
TEST_F(GoalScriptTest, ANewcomerDayThatRanOutIsRestartedOnceForItsPrice) {
    const GameRun second = preparedRun({"--reached", "7"}, "newcomer 10001 1", "goal-newcomer-restart.txt");
    EXPECT_TRUE(second.finished()) << second.output;
    expectInOrder(second.output,
                  {"newcomer task: window open", "shop: buying newcomer task 101 restart",
                   "newcomer task: day 1 restarted", "newcomer task: window closed", "script finished"});
    EXPECT_EQ(countOf(second.output, "buying newcomer task 101 restart"), 1) << second.output;
    EXPECT_EQ(received(readWhole(log), "gsBuyTaskRestart"), 1);
    GameDataInfo records;
    userDefaultData save{records};
    ASSERT_TRUE(save.open((dir.path() / "save" / "userDefault.sqlite").string()));
    EXPECT_EQ(save.getInteger(records.money_t), 50 - 10) << "a new role holds 50 leaves";
    EXPECT_EQ(lastMoneyNotice(log), save.getInteger(records.money_t)) << readWhole(log);
    for (const char* shot :
         {"goal-newcomer-restart-offer.png", "goal-newcomer-restarted.png", "goal-newcomer-balance.png"}) {
        EXPECT_TRUE(std::filesystem::exists(dir.path() / shot)) << shot;
    }
}

// Stage 2 started from its panel with the two friends' lower bests listed, then won: the climb to first
// place offers the share card over the win panel, and its share button writes the composed picture, which
// the phone's share takes.
TEST_F(GoalScriptTest, AWinThatClimbsToFirstPlaceWritesTheShareCard) {
    const GameRun second = preparedRun({"--reached", "2", "--friends", "2"}, "", "goal-share-climb.txt");
    EXPECT_TRUE(second.finished()) << second.output;
    expectInOrder(
        second.output,
        {"shot goal-share-panel.png", "battle: stage 2 won", "win panel: stage 2 ranking of 3 row(s)",
         "share: offered for stage 2 (reason 1)", "shot goal-share-card.png", "share: picture written",
         "analytics: event share_success", "script finished"});
    const std::filesystem::path picture = dir.path() / "save" / "screenshot.png";
    const auto [width, height] = pngSize(picture);
    EXPECT_GT(width, 0u) << picture << " is not a PNG";
    EXPECT_GT(height, width) << "the card is composed on the upright share background";
    EXPECT_EQ(readWhole(dir.path() / "save" / "share" / "moments-1.png"), readWhole(picture))
        << "the phone's share took that picture";
}

}  // namespace

// Two players' mail by script against one development server: role A's energy request (planted by the
// server's control line, as A's ask-friends screen would send it) agreed in role B's mail box, A taking
// the gift in its own box and holding one more energy; a long list of requests agreed up to the day's
// limit; and B's system mails claimed from the map with their awards stepped through. Headless on the
// paced clock, and in a window when a display exists; the screenshots stay in the test's folder. The
// whole road runs through the players' own screens as well, from a friend request to the energy taken.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>

#include "tests/integration/GameScriptRun.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

class MailScript {
  public:
    MailScript(std::filesystem::path dir, int loginPort, std::string mode)
        : dir_(std::move(dir)), loginPort_(loginPort), mode_(std::move(mode)) {
        std::filesystem::remove_all(dir_);
    }

    // Runs one script as `player` (each player has its own save, so its own guest role); returns the
    // program's output with its exit.
    std::string run(const std::string& player, const std::string& script) const {
        const std::filesystem::path home = dir_ / player;
        writeServerSettings(home / "settings.json", loginPort_,
                            "\"phone\": {\"platform\": \"android\", \"adReady\": false}");
        const GameRun game =
            runGame({home, home / "data", home / "settings.json"},
                    scriptArguments(sourceScript("tests/integration/scripts/" + script), mode_));
        return game.output + (game.status == 0 ? "\nexit 0\n" : "\nexit failed\n");
    }
    void setLoginPort(int port) const { loginPort_ = port; }
    bool shot(const std::string& player, const std::string& file) const {
        return std::filesystem::exists(dir_ / player / file);
    }

  private:
    std::filesystem::path dir_;
    mutable int loginPort_;
    std::string mode_;
};

long matchesOf(const std::string& output, const std::string& pattern) {
    const std::regex re(pattern);
    return std::distance(std::sregex_iterator(output.begin(), output.end(), re), std::sregex_iterator());
}

bool finished(const std::string& output) {
    return output.find("script failed") == std::string::npos &&
           output.find("\nexit 0\n") != std::string::npos;
}

// Roles are numbered from 10001 in the order their players first log in.
void twoPlayersTradeEnergy(const std::string& name, const std::string& mode) {
    const std::filesystem::path dir = std::filesystem::current_path() / name;
    const MailScript script(dir, 0, mode);
    std::filesystem::create_directories(dir);
    DevServerProcess server({"--exit-after", "600"}, (dir / "devserver.log").string());
    ASSERT_TRUE(server.started());
    script.setLoginPort(server.loginPort());
    for (const char* player : {"A", "B"}) {
        const std::string first = script.run(player, "mail-first-login.txt");
        ASSERT_TRUE(finished(first)) << first;
    }
    ASSERT_TRUE(server.control("mail 10001 10002 3"));

    const std::string giver = script.run("B", "mail-agree-first.txt");
    EXPECT_TRUE(finished(giver)) << giver;
    EXPECT_TRUE(std::regex_search(
        giver, std::regex("mail box: 0 friend, 1 energy, 0 help mails[^]*"
                          "mail box: mail [0-9]+ agreed[^]*mail box: energy sent to 10001")))
        << giver;

    const std::string asker = script.run("A", "mail-agree-first.txt");
    EXPECT_TRUE(finished(asker)) << asker;
    EXPECT_TRUE(std::regex_search(asker, std::regex("mail box: 0 friend, 1 energy, 0 help mails[^]*"
                                                    "mail box: mail [0-9]+ agreed")))
        << asker;
    // The server credited the gift once: role A's energy push went from 5 to 6, never to 7.
    std::ifstream logFile(dir / "devserver.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("gsNotifySpirit_R gsproto.NotifySpirit {spirit: 6}"), std::string::npos);
    EXPECT_EQ(log.find("gsNotifySpirit_R gsproto.NotifySpirit {spirit: 7}"), std::string::npos);
    for (const char* shot : {"mail-box.png", "mail-agreed.png"}) {
        EXPECT_TRUE(script.shot("B", shot)) << shot;
    }

    // Thirty requests more: agreeing to all gives the day's other nine and shows the limit once.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(server.control("mail 10001 10002 3"));
    }
    const std::string many = script.run("B", "mail-long-list.txt");
    EXPECT_TRUE(finished(many)) << many;
    EXPECT_TRUE(std::regex_search(many, std::regex("mail box: 0 friend, 30 energy, 0 help mails")));
    EXPECT_EQ(matchesOf(many, "mail box: mail [0-9]+ agreed"), 9) << many;
    EXPECT_EQ(matchesOf(many, "mail box: limit -20"), 1) << many;

    ASSERT_TRUE(server.control("mail 0 10002 5"));
    ASSERT_TRUE(server.control("mail 0 10002 5"));
    const std::string system = script.run("B", "mail-system.txt");
    EXPECT_TRUE(finished(system)) << system;
    EXPECT_TRUE(
        std::regex_search(system, std::regex("system mail: 2 mails, 2 awards[^]*award pop-up: award 1 of 2: "
                                             "item 2001 \\*10[^]*award 2 of 2[^]*award pop-up: closed")))
        << system;
    for (const char* shot : {"mail-scrolled.png", "mail-limit.png", "mail-award-1.png", "mail-award-2.png"}) {
        EXPECT_TRUE(script.shot("B", shot)) << shot;
    }
}

// The whole road through the players' own screens: B sends A a friend request from the recommended
// players, A agrees in its mail box and asks its friends for energy, B agrees to the request, and A takes
// the gift and holds one more energy.
void askedEnergyTravelsTheWholeRoad(const std::string& name, const std::string& mode) {
    const std::filesystem::path dir = std::filesystem::current_path() / name;
    const MailScript script(dir, 0, mode);
    std::filesystem::create_directories(dir);
    DevServerProcess server({"--exit-after", "600"}, (dir / "devserver.log").string());
    ASSERT_TRUE(server.started());
    script.setLoginPort(server.loginPort());
    const struct {
        const char* player;
        const char* script;
        const char* expected;
    } steps[] = {
        {"A", "mail-first-login.txt", "script finished"},
        {"B", "mail-road-second-role.txt", "send energy: 1 friend requests sent"},
        {"A", "mail-road-befriend-and-ask.txt",
         "mail box: 1 friend, 0 energy, 0 help mails[^]*mail box: mail [0-9]+ agreed[^]*ask friends: tag 1 "
         "asked 1 "
         "friend"},
        {"B", "mail-agree-first.txt",
         "mail box: 0 friend, 1 energy, 0 help mails[^]*mail box: energy sent to 10001"},
        {"A", "mail-agree-first.txt",
         "mail box: 0 friend, 1 energy, 0 help mails[^]*mail box: mail [0-9]+ agreed"},
    };
    for (const auto& step : steps) {
        const std::string output = script.run(step.player, step.script);
        ASSERT_TRUE(finished(output)) << step.script << "\n" << output;
        ASSERT_TRUE(std::regex_search(output, std::regex(step.expected))) << step.script << "\n" << output;
    }
    std::ifstream logFile(dir / "devserver.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("gsNotifySpirit_R gsproto.NotifySpirit {spirit: 6}"), std::string::npos);
    for (const char* shot : {"road-befriended.png", "road-asked.png", "mail-agreed.png"}) {
        EXPECT_TRUE(script.shot("A", shot)) << shot;
    }
}

// A player's save waiting `seconds` more for chapter 2 (of its 12 hours) and holding no endless ticket, its
// refill countdown just started (as spending the last ticket starts it), so that its next login reports the
// same as the server's records.
void waitForChapterTwoWithoutTickets(const std::filesystem::path& save, std::int64_t seconds) {
    GameDataInfo records;
    userDefaultData data{records};
    ASSERT_TRUE(data.open(save.string()));
    const std::int64_t wait = 12 * 3600;
    data.setInteger_Value(records.unLockChapter, 2);
    data.setInteger_Value(records.lockStatus, 1);
    data.setInteger_Value(records.unLockSaveTime, wait);
    data.setInteger_Value(records.unLockTime, seconds);
    data.setInteger_Value(records.unLockSaveServerTime, std::time(nullptr) - (wait - seconds));
    data.setInteger_Value(records.curTicket_t, 0);
    data.setInteger_Value(records.curTicket_freeNum_t, 0);
    data.setInteger_Value(records.replyTicketTime_t, 3 * 3600);
    data.setInteger_Value(records.replyTicketSaveServerTime, std::time(nullptr));
}

// A asks its friends for chapter help and for a ticket through its own screens, B agrees to both in its
// mail box, and A's next login receives B as a helper of its chapter and of its ticket. B is made A's
// friend and A waits an hour for chapter 2, without an endless ticket, by the server's control lines and
// A's save.
void friendsHelpWithAChapterAndATicket(const std::string& name, const std::string& mode) {
    const std::filesystem::path dir = std::filesystem::current_path() / name;
    const MailScript script(dir, 0, mode);
    std::filesystem::create_directories(dir);
    DevServerProcess server({"--reached", "16", "--exit-after", "600"}, (dir / "devserver.log").string());
    ASSERT_TRUE(server.started());
    script.setLoginPort(server.loginPort());
    for (const char* player : {"A", "B"}) {
        const std::string first = script.run(player, "mail-first-login.txt");
        ASSERT_TRUE(finished(first)) << first;
    }
    for (const char* line : {"friend 10001 10002", "lock 10001 2 3600"}) {
        ASSERT_TRUE(server.control(line)) << line;
    }
    waitForChapterTwoWithoutTickets(dir / "A" / "data" / "userDefault.sqlite", 3600);
    const struct {
        const char* player;
        const char* script;
        const char* expected;
    } steps[] = {
        {"A", "help-ask.txt",
         "chapter unlock: chapter 2[^]*ask friends: tag 0 asked 1 friend[^]*ticket offer: 0 ticket[^]*"
         "ask friends: tag 2 asked 1 friend"},
        {"B", "help-agree.txt", "mail box: 0 friend, 0 energy, 2 help mails[^]*mail box: mail [0-9]+ agreed"},
        {"A", "help-received.txt", "chapter unlock: chapter 2[^]*ticket offer: 0 ticket"},
    };
    for (const auto& step : steps) {
        const std::string output = script.run(step.player, step.script);
        ASSERT_TRUE(finished(output)) << step.script << "\n" << output;
        ASSERT_TRUE(std::regex_search(output, std::regex(step.expected))) << step.script << "\n" << output;
    }
    // A's last login: the chapter's lock state and the ticket state list B among the helpers.
    std::ifstream logFile(dir / "devserver.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(std::regex_search(
        log, std::regex("SChapterLockState \\{roleid: \"10001\"[^\n]*rolelist \\{ roleid: \"10002\"")))
        << log;
    EXPECT_TRUE(std::regex_search(
        log, std::regex("SEndlessTicketState \\{roleid: \"10001\"[^\n]*rolelist \\{ roleid: \"10002\"")))
        << log;
    for (const char* shot : {"help-unlock.png", "help-asked.png", "help-ticket-asked.png",
                             "help-unlock-helped.png", "help-ticket-helped.png"}) {
        EXPECT_TRUE(script.shot("A", shot)) << shot;
    }
    EXPECT_TRUE(script.shot("B", "help-mail-agreed.png"));
}

// Each road runs both ways: headless on the paced clock, and in a window when a display exists. Each run has
// its own folder, named after the road and the way.
struct Road {
    const char* name;
    const char* folder;
    void (*play)(const std::string& folder, const std::string& mode);
};
const Road kRoads[] = {
    {"FriendsHelpWithAChapterAndATicket", "help-script", friendsHelpWithAChapterAndATicket},
    {"AskedEnergyTravelsTheWholeRoadBetweenTwoPlayers", "mail-road", askedEnergyTravelsTheWholeRoad},
    {"TwoPlayersTradeEnergyByMailAndClaimSystemMail", "mail-script", twoPlayersTradeEnergy},
};

struct Way {
    const char* name;
    const char* mode;
    bool needsDisplay;
};
const Way kWays[] = {
    {"headless", "--headless --realtime", false},
    {"window", "", true},
};

// A run's name in the test's output.
void PrintTo(const Road& road, std::ostream* out) {
    *out << road.name;
}
void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

class MailScriptTest : public ::testing::TestWithParam<std::tuple<Road, Way>> {};

TEST_P(MailScriptTest, RoadPlaysThrough) {
    const auto& [road, way] = GetParam();
    if (way.needsDisplay && !haveDisplay()) {
        GTEST_SKIP() << "no display: skipped";
    }
    road.play(std::string(road.folder) + "-" + way.name, way.mode);
}

std::string roadAndWay(const ::testing::TestParamInfo<MailScriptTest::ParamType>& run) {
    return std::string(std::get<0>(run.param).name) + "_" + std::get<1>(run.param).name;
}

INSTANTIATE_TEST_SUITE_P(Roads, MailScriptTest,
                         ::testing::Combine(::testing::ValuesIn(kRoads), ::testing::ValuesIn(kWays)),
                         roadAndWay);

}  // namespace

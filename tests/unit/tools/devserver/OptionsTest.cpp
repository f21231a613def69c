/*
 * Checks how the server's command line becomes an options value: one full set of flags, the
 * defaults of an empty line, and arguments that must be refused. A refusal is an empty result
 * together with a message in `error`.
 */
#include "tools/devserver/Options.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

TEST(DevServerOptions, ReadsPortsStateFaultsAndTheGuard) {
    std::string error;
    const auto o = parseOptions(
        {"--login-port",  "0",        "--login-port",    "21412",      "--game-port", "0",
         "--db",          "s.sqlite", "--fault",         "split game", "--fault",     "cut login after 1",
         "--exit-after",  "2.5",      "--login-timeout", "0.5",        "--friends",   "3",
         "--start-money", "500",      "--reached",       "17",         "--ads"},
        error);
    ASSERT_TRUE(o) << error;
    // A repeated flag adds to the list in the order given instead of replacing the earlier value,
    // and port 0 is accepted.
    EXPECT_EQ(o->loginPorts, (std::vector<int>{0, 21412}));
    EXPECT_EQ(o->gamePort, std::optional<int>(0));
    EXPECT_EQ(o->database, "s.sqlite");
    EXPECT_EQ(o->faults.size(), 2u);
    EXPECT_EQ(o->exitAfter, std::optional<double>(2.5));
    EXPECT_EQ(o->loginTimeout, 0.5);
    EXPECT_EQ(o->friends, 3);
    EXPECT_EQ(o->startMoney, 500);
    EXPECT_EQ(o->reached, 17);
    EXPECT_TRUE(o->ads);
    // An empty line is valid, so each setting checked below has a default.
    const auto defaults = parseOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_TRUE(defaults->loginPorts.empty()) << "the configured server groups decide";
    EXPECT_EQ(defaults->database, ":memory:");
    EXPECT_EQ(defaults->loginTimeout, 10.0);
    EXPECT_EQ(defaults->friends, 0);
    EXPECT_EQ(defaults->startMoney, -1) << "the game server's own default";
    EXPECT_EQ(defaults->reached, 0);
    EXPECT_FALSE(defaults->ads) << "ads are off unless asked for";
}

TEST(DevServerOptions, RejectsWhatItCannotUse) {
    // Rows with a lone flag lack its value. The others are out of range or not a number: 61
    // friends is refused while the 3 above is accepted.
    const std::vector<std::vector<std::string>> bad = {
        {"--login-port", "70000"}, {"--game-port", "x"},  {"--exit-after", "0"},    {"--exit-after"},
        {"--page-size", "0"},      {"--listen-anywhere"}, {"--login-timeout", "0"}, {"--login-timeout", "-1"},
        {"--login-timeout"},       {"--friends", "-1"},   {"--friends", "61"},      {"--friends"},
    };
    for (const auto& args : bad) {
        // Declared anew for each row, so a message left by an earlier row cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(parseOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
}  // namespace devserver

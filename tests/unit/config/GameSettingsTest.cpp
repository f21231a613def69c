/*
 * Checks how a JSON settings file changes the game's global settings and what is reported when
 * part of it cannot be used. A case typically writes a text to a file, passes its path to
 * loadGameSettings and compares the globals, the returned report and the lines that reached the
 * log sink. The globals outlive a case, so the fixture resets them at both ends. Within a case
 * they add up from one load to the next unless it resets them itself.
 */
#include "config/GameSettings.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include "support/DeepJson.h"
#include "support/ScopedEnv.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/gameConfig.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

namespace {
namespace fs = std::filesystem;

// Writes settings files into a fresh directory, captures every log line and puts the settings back to
// their built-in values around each case.
class GameSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGameSettings();
        // The process id and the test's name keep cases that run in parallel out of each other's
        // folder. A parameterised test's name ends in "/0", "/1" and so on, which adds a folder
        // level that create_directories makes as well.
        dir_ = fs::temp_directory_path() / ("hexpop_settings_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The sink captures this, so TearDown has to put the previous one back before the fixture
        // is destroyed. Every level goes to lines_, but only warnings go to warnings_.
        previousSink_ = platform::setLogSink([this](platform::LogLevel level, std::string_view text) {
            lines_.emplace_back(text);
            if (level == platform::LogLevel::Warning) {
                warnings_.emplace_back(text);
            }
        });
    }

    void TearDown() override {
        platform::setLogSink(std::move(previousSink_));
        fs::remove_all(dir_);
        resetGameSettings();
    }

    // Every call uses the same file name, so a second text in one case replaces the first. The
    // temporary stream closes at the end of its statement, so the text is written out before the
    // path is returned.
    std::string write(const std::string& text) {
        std::string path = (dir_ / "settings.json").string();
        std::ofstream(path) << text;
        return path;
    }

    bool loggedSomewhere(const std::string& text) const {
        for (const std::string& line : lines_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path dir_;
    platform::LogSink previousSink_;
    std::vector<std::string> lines_;
    std::vector<std::string> warnings_;
};

// Also called after rejected files, to show that nothing of them was applied.
void expectBuiltInValues() {
    EXPECT_EQ(g_SerPort, defaultServerGroups());
    EXPECT_EQ(g_guestKey, gameConfigDefaults::guestKey);
    EXPECT_EQ(g_contect_website, "");
    EXPECT_FALSE(IsGameMaster);
    EXPECT_FALSE(IsOpenAllProp);
    EXPECT_FALSE(IsShowContactAndReCharge);
    EXPECT_FALSE(IsTestQvAdSdk);
}

// Having no settings file is a normal state, so neither the report nor the log may carry a
// warning.
TEST_F(GameSettingsTest, MissingFileKeepsBuiltInValuesWithoutWarning) {
    GameSettingsReport report = loadGameSettings((dir_ / "absent.json").string());

    EXPECT_FALSE(report.fileFound);
    EXPECT_TRUE(report.warnings.empty());
    EXPECT_TRUE(warnings_.empty());
    expectBuiltInValues();
}

TEST_F(GameSettingsTest, BuiltInDeploymentIsFiveGroupsOnOneHostWithPairedPorts) {
    ASSERT_EQ(g_SerPort.size(), 5u);
    // The two ports of a group rise together: the first has 21411 and 21501, the fifth 21415 and
    // 21505.
    for (std::size_t i = 0; i < g_SerPort.size(); ++i) {
        EXPECT_EQ(g_SerPort[i].g_lSIp, g_defaultServerHost);
        EXPECT_EQ(g_SerPort[i].g_lSPort, 21411 + static_cast<int>(i));
        EXPECT_EQ(g_SerPort[i].g_gsSPort, 21501 + static_cast<int>(i));
    }
    EXPECT_EQ(g_guestKey.size(), 7u);
}

TEST_F(GameSettingsTest, AppliesEveryKnownKey) {
    std::string path = write(R"({
        "serverHost": "10.0.0.7",
        "g_SerPort": [{"g_lSPort": 4000, "g_gsSPort": 4100}, {"g_lSIp": "10.0.0.8", "g_lSPort": 4001}],
        "guestKey": "abcdefg",
        "g_contect_website": "https://forum.example.org",
        "IsGameMaster": true,
        "IsOpenAllProp": true,
        "IsShowContactAndReCharge": true,
        "IsTestQvAdSdk": true
    })");

    GameSettingsReport report = loadGameSettings(path);

    EXPECT_TRUE(report.fileValid);
    EXPECT_TRUE(report.warnings.empty());
    // A vector comparison, so the order of the keys counts too, not just which ones were applied.
    EXPECT_EQ(
        report.appliedKeys,
        (std::vector<std::string>{"serverHost", "g_SerPort", "guestKey", "g_contect_website", "IsGameMaster",
                                  "IsOpenAllProp", "IsShowContactAndReCharge", "IsTestQvAdSdk"}));
    // A group without its own host takes the file's serverHost; a missing game-server port reads 0.
    EXPECT_EQ(g_SerPort, (std::vector<ServerGroup>{{"10.0.0.7", 4000, 4100}, {"10.0.0.8", 4001, 0}}));
    EXPECT_EQ(g_guestKey, "abcdefg");
    EXPECT_EQ(g_contect_website, "https://forum.example.org");
    EXPECT_TRUE(IsGameMaster);
    EXPECT_TRUE(IsOpenAllProp);
    EXPECT_TRUE(IsShowContactAndReCharge);
    EXPECT_TRUE(IsTestQvAdSdk);
}

TEST_F(GameSettingsTest, ServerHostAloneMovesEveryBuiltInGroup) {
    loadGameSettings(write(R"({"serverHost": "game.example.org"})"));

    // Without a "g_SerPort" list the built-in groups keep their ports and only their host changes.
    EXPECT_EQ(g_SerPort, defaultServerGroups("game.example.org"));
}

TEST_F(GameSettingsTest, GroupsWithoutAnyHostTakeTheBuiltInHost) {
    loadGameSettings(write(R"({"g_SerPort": [{"g_lSPort": 5000}]})"));

    // The last step of the host's fallback: the group's own, then the file's serverHost, then the
    // built-in one.
    EXPECT_EQ(g_SerPort, (std::vector<ServerGroup>{{std::string(g_defaultServerHost), 5000, 0}}));
}

// json is one member without the braces, which the test adds; key is the name its warning must
// quote. For a fault inside a group that is still "g_SerPort", not the field.
struct BadValueCase {
    const char* json;
    const char* key;
};

// Test names show the JSON of the case rather than its bytes.
void PrintTo(const BadValueCase& c, std::ostream* os) {
    *os << c.json;
}

class GameSettingsBadValueTest : public GameSettingsTest,
                                 public ::testing::WithParamInterface<BadValueCase> {};

// A value of the wrong form is ignored with one warning naming its key; the rest of the file still applies.
TEST_P(GameSettingsBadValueTest, IsIgnoredWithAWarningNamingTheKey) {
    const BadValueCase& badCase = GetParam();
    // A good key follows the bad one, as in {"IsGameMaster": "yes", "IsOpenAllProp": true}, to
    // show that reading goes on after the warning.
    std::string path = write(std::string("{") + badCase.json + R"(, "IsOpenAllProp": true})");

    GameSettingsReport report = loadGameSettings(path);

    // Stops here if there is no warning, since the next check reads the first one.
    ASSERT_EQ(report.warnings.size(), 1u) << badCase.json;
    EXPECT_NE(report.warnings[0].find(std::string("'") + badCase.key + "'"), std::string::npos)
        << report.warnings[0];
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(report.appliedKeys, std::vector<std::string>{"IsOpenAllProp"});
    EXPECT_TRUE(IsOpenAllProp);
    // One bad group rejects the whole list: [{"g_lSPort": 4000}, 7] leaves the built-in groups and
    // not a list of one.
    EXPECT_EQ(g_SerPort, defaultServerGroups());
    EXPECT_EQ(g_guestKey, gameConfigDefaults::guestKey);
    EXPECT_FALSE(IsGameMaster);
}

// Types are not converted: 1 is no boolean and "4000" no port. Ports have to be whole numbers in
// range, so 0, 70000 and 4000.5 fail. A game-server port may be left out, but a given one of -1 is
// refused, and so is a host that is present but empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameSettingsBadValueTest,
    ::testing::Values(BadValueCase{R"("IsGameMaster": "yes")", "IsGameMaster"},
                      BadValueCase{R"("IsGameMaster": 1)", "IsGameMaster"},
                      BadValueCase{R"("IsTestQvAdSdk": null)", "IsTestQvAdSdk"},
                      BadValueCase{R"("serverHost": "")", "serverHost"},
                      BadValueCase{R"("serverHost": 127)", "serverHost"},
                      BadValueCase{R"("guestKey": ["a"])", "guestKey"},
                      BadValueCase{R"("g_contect_website": false)", "g_contect_website"},
                      BadValueCase{R"("g_SerPort": [])", "g_SerPort"},
                      BadValueCase{R"("g_SerPort": {"g_lSPort": 1})", "g_SerPort"},
                      BadValueCase{R"("g_SerPort": [{"g_lSPort": 4000}, 7])", "g_SerPort"},
                      BadValueCase{R"("g_SerPort": [{"g_lSIp": "h"}])", "g_SerPort"},
                      BadValueCase{R"("g_SerPort": [{"g_lSPort": "4000"}])", "g_SerPort"},
                      BadValueCase{R"("g_SerPort": [{"g_lSPort": 70000}])", "g_SerPort"},
                      BadValueCase{R"("g_SerPort": [{"g_lSPort": 0}])", "g_SerPort"},
                      BadValueCase{R"("g_SerPort": [{"g_lSPort": 4000.5}])", "g_SerPort"},
                      BadValueCase{R"("g_SerPort": [{"g_lSPort": 4000, "g_gsSPort": -1}])", "g_SerPort"},
                      BadValueCase{R"("g_SerPort": [{"g_lSIp": "", "g_lSPort": 4000}])", "g_SerPort"}));

TEST_F(GameSettingsTest, UnknownKeysAndGroupFieldsAreWarnedAndIgnored) {
    GameSettingsReport report =
        loadGameSettings(write(R"({"IsSuperUser": true, "g_SerPort": [{"g_lSPort": 4000, "weight": 2}]})"));

    // Unknown names are milder than bad values: the group with the extra "weight" is still
    // applied. The warnings are expected in the order in which the names stand in the file.
    ASSERT_EQ(report.warnings.size(), 2u);
    EXPECT_NE(report.warnings[0].find("'IsSuperUser'"), std::string::npos);
    EXPECT_NE(report.warnings[1].find("'weight'"), std::string::npos);
    EXPECT_EQ(report.appliedKeys, std::vector<std::string>{"g_SerPort"});
    EXPECT_EQ(g_SerPort.size(), 1u);
}

TEST_F(GameSettingsTest, MalformedOrNonObjectFileKeepsBuiltInValues) {
    // The 256 lists lie inside the outer object, which makes 257 levels, one more than the limit
    // of 256.
    const std::string tooDeep = R"({"IsGameMaster": true, "notes": )" + testsupport::nestedLists(256) + "}";
    // Several texts set IsGameMaster before the fault, so a reader that applied keys as it went
    // would be caught. In the one with 1e999 the fault is a number too large for a double.
    for (const std::string& text : {std::string(R"({"IsGameMaster": true,)"), std::string(),
                                    std::string("[true]"), std::string(R"("IsGameMaster")"),
                                    std::string(R"({"IsGameMaster": true, "rate": 1e999})"), tooDeep}) {
        // The fixture gathers warnings for the whole case, so they are cleared to count those of
        // one text.
        warnings_.clear();
        GameSettingsReport report = loadGameSettings(write(text));

        EXPECT_TRUE(report.fileFound) << text;
        EXPECT_FALSE(report.fileValid) << text;
        EXPECT_EQ(warnings_.size(), 1u) << text;
        expectBuiltInValues();
    }
}

TEST_F(GameSettingsTest, TooDeepFileIsNamedWithTheReason) {
    // Far beyond the limit, so the reader must stop at it; recursing through every level could
    // exhaust the stack.
    const std::string path = write(testsupport::nestedRecords(100000));
    loadGameSettings(path);
    EXPECT_EQ(warnings_,
              std::vector<std::string>{"settings: " + path +
                                       " is not valid JSON (nested deeper than 256 levels); the file "
                                       "is ignored"});
    expectBuiltInValues();
}

TEST_F(GameSettingsTest, UnreadablePathIsWarnedAndIgnored) {
    // The path is a folder: it exists, so it counts as found, but it cannot be read as a settings
    // file.
    GameSettingsReport report = loadGameSettings(dir_.string());

    EXPECT_TRUE(report.fileFound);
    EXPECT_EQ(report.warnings.size(), 1u);
    expectBuiltInValues();
}

TEST_F(GameSettingsTest, GuestKeyNeverReachesTheLog) {
    // The bad "IsGameMaster" forces a warning while a valid key is in the same file.
    loadGameSettings(write(R"({"guestKey": "qzsecretkey", "IsGameMaster": "on"})"));
    EXPECT_EQ(g_guestKey, "qzsecretkey");
    // A malformed file right behind the key: the parser's message would quote it.
    loadGameSettings(write(R"({"guestKey": "qzsecretkey" "x"})"));

    // Without any logged line the next check would pass for nothing. It searches lines of every
    // level, not only warnings.
    EXPECT_FALSE(lines_.empty());
    EXPECT_FALSE(loggedSomewhere("qzsecretkey"));
}

TEST_F(GameSettingsTest, LaterFileAppliesOnTopAndResetRestoresBuiltIns) {
    loadGameSettings(write(R"({"IsGameMaster": true, "guestKey": "first"})"));
    // Loading does not reset first, so keys that this file leaves out keep the values of the
    // earlier one.
    loadGameSettings(write(R"({"IsOpenAllProp": true})"));

    EXPECT_TRUE(IsGameMaster);
    EXPECT_TRUE(IsOpenAllProp);
    EXPECT_EQ(g_guestKey, "first");

    resetGameSettings();
    expectBuiltInValues();
}

TEST_F(GameSettingsTest, PathComesFromTheEnvironmentElseTheWritableDirectory) {
    std::string fromEnv = (dir_ / "deploy.json").string();
    {
        // The inner block ends the override before the loop below sets its own.
        ScopedEnv env("HEXPOP_SETTINGS", fromEnv);
        EXPECT_EQ(gameSettingsPath(), fromEnv);

        std::ofstream(fromEnv) << R"({"IsGameMaster": true})";
        // Called without a path, it has to take the one from the environment, which report.path
        // confirms.
        GameSettingsReport report = loadGameSettings();
        EXPECT_EQ(report.path, fromEnv);
        EXPECT_TRUE(IsGameMaster);
    }
    // A variable that is set but empty has to behave like an unset one.
    for (std::optional<std::string> unset : {std::optional<std::string>(), std::optional<std::string>("")}) {
        ScopedEnv env("HEXPOP_SETTINGS", unset);
        std::string writable = platform::FileUtils::instance().writablePath();
        // With no writable directory the path is relative to the working directory, not
        // "/settings.json" at the root.
        EXPECT_EQ(gameSettingsPath(), writable.empty() ? "settings.json" : writable + "/settings.json");
    }
}

}  // namespace

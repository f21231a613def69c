// The player record table: initial values, key formatting, the save layout and the login sync gate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "config/config.h"
#include "config/gameConfig.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// Checked at compile time: changing totalTask without the store's size stops the build. With six
// daily tasks, for instance, the store would need seven places.
static_assert(freshManTaskDays == freshManTaskLogic::totalTask + 1,
              "the store keeps the daily tasks and the final gift");

// Energy, money, tickets and the energy time are compared with the configuration variables and not
// with literals, so retuning those start values does not break this test.
TEST(GameDataInfoTest, NewTableHoldsTheInitialValues) {
    const GameDataInfo data;
    EXPECT_EQ(data.otherName_t.value, "Orvantis玩家");
    EXPECT_EQ(data.curEnergy_t.value, max_spirit);
    EXPECT_EQ(data.money_t.value, new_char_money);
    EXPECT_EQ(data.curTicket_t.value, new_char_ticket);
    EXPECT_EQ(data.energy_Time_t.value, r_spirite_time);
    EXPECT_EQ(data.third_key_yk_t.value, g_guestKey);
    EXPECT_FALSE(data.endlessFriendRank_t.value.has_value());
    EXPECT_EQ(data.enterGameContinue_t.value, std::vector<bool>(10, false));
    EXPECT_EQ(data.guideInBattle_level.value.size(), 6u);
    EXPECT_EQ(data.endlessDayMaxStageS.value, (std::map<std::int64_t, std::int64_t>{{1, 0}, {2, 0}}));
    EXPECT_EQ(data.taskCurStatus_t.value, -1);
}

TEST(GameDataInfoTest, PropSlotsHoldTheirItemsInSlotOrder) {
    const std::vector<std::int64_t> expected = {148, 149, 145, 146, 147, 2002, 150,  164,
                                                165, 166, 167, 168, 169, 9999, 2006, 161};
    const GameDataInfo data;
    // Stops here on a size mismatch, since the loop below indexes both lists by the same position.
    ASSERT_EQ(data.propInfos_t.value.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Slot ids count from 1 while the index counts from 0: index 0 is id 1 with type 148, and
        // index 5 is id 6 with type 2002. Reordering the list would therefore give a slot another
        // item.
        EXPECT_EQ(data.propInfos_t.value[i].id, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(data.propInfos_t.value[i].propType, expected[i]);
        EXPECT_EQ(data.propInfos_t.value[i].propSum, 0);
    }
    for (const char* field : {"propSum", "useCount", "freeNum", "localGivNum"}) {
        EXPECT_TRUE(data.propInfos_t.storeKeys.contains(std::string_view(field))) << field;
    }
    // SelStatus must stay out of the stored fields, unlike the four counters above.
    EXPECT_FALSE(data.propInfos_t.storeKeys.contains(std::string_view("SelStatus")));
}

// The table has to read max_spirit each time it is initialised, not once at program start.
TEST(GameDataInfoTest, InitialValuesFollowTheConfigurationWhenTheTableIsMade) {
    max_spirit = 8;
    initGameDataInfo();
    EXPECT_EQ(GAME_DATA_INFO.curEnergy_t.value, 8);
    // The configuration is reset before the table is made again; in the other order the shared
    // table would keep 8 for the tests that follow.
    resetGameConfigState();
    initGameDataInfo();
    EXPECT_EQ(GAME_DATA_INFO.curEnergy_t.value, gameConfigDefaults::max_spirit);
}

// Initialising must overwrite the values inside the existing records, so that a pointer or
// reference taken earlier still reaches the live record afterwards.
TEST(GameDataInfoTest, InitKeepsRecordsInPlace) {
    const IntRecord* money = &GAME_DATA_INFO.money_t;
    GAME_DATA_INFO.money_t.value = 999;
    initGameDataInfo();
    EXPECT_EQ(money, &GAME_DATA_INFO.money_t);
    EXPECT_EQ(money->value, new_char_money);
}

TEST(GameDataInfoTest, FormatKeyFillsPlaceholdersInOrder) {
    struct Case {
        std::string_view pattern;
        std::initializer_list<KeyPart> parts;
        std::string key;
    };
    const Case cases[] = {
        {"PropInfos_%d_%s", {std::int64_t{3}, "propSum"}, "PropInfos_3_propSum"},
        {"stageScoresInfo_t_Change%d_%s", {std::int64_t{2}, "star"}, "stageScoresInfo_t_Change2_star"},
        {"FRS_%d_%d", {std::int64_t{1}, std::int64_t{0}}, "FRS_1_0"},
        {"AdTimes_%d", {std::int64_t{501}}, "AdTimes_501"},
        {"endlessRewardS_%d", {std::int64_t{0}}, "endlessRewardS_0"},
        {"RoleId", {}, "RoleId"},
    };
    // Parts fill the placeholders from left to right, and a zero is written out: FRS_%d_%d with 1
    // and 0 gives FRS_1_0. A pattern without placeholders comes back unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(formatKey(c.pattern, c.parts), c.key) << c.pattern;
    }
}

// Covers a text part for %d, too few parts and too many. Each call must end the process with the
// given message; the death test runs it in a child process, so the test program itself goes on.
TEST(GameDataInfoTest, FormatKeyStopsOnAPartOfTheWrongKind) {
    EXPECT_DEATH(formatKey("PropInfos_%d_%s", {"propSum", "propSum"}), "%d takes a number");
    EXPECT_DEATH(formatKey("PropInfos_%d_%s", {std::int64_t{1}}), "takes more parts");
    EXPECT_DEATH(formatKey("RoleId", {std::int64_t{1}}), "takes fewer parts");
}

// A sample key of a pattern, and a regular expression matching every key the pattern can make.
std::string sampleKey(const std::string& pattern) {
    // Turns PropInfos_%d_%s into PropInfos_7_field.
    return std::regex_replace(std::regex_replace(pattern, std::regex("%d"), "7"), std::regex("%s"), "field");
}
std::regex keyPattern(const std::string& pattern) {
    // Escaping comes first, while the pattern is still plain text; done later, it would also
    // escape the brackets and plus signs inserted below. The percent sign is not in the list, so
    // the placeholders survive this step.
    std::string escaped = std::regex_replace(pattern, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    escaped = std::regex_replace(escaped, std::regex("%d"), "-?[0-9]+");
    // A text part may not begin with a digit, so a number in a sample key cannot pass for one.
    escaped = std::regex_replace(escaped, std::regex("%s"), "[A-Za-z_][A-Za-z0-9_]*");
    return std::regex(escaped);
}

TEST(GameDataInfoTest, NoTwoRecordsCanShareAStorageKey) {
    const std::vector<SaveKeyRow> rows = saveKeyTable();
    for (const SaveKeyRow& a : rows) {
        const std::string sample = sampleKey(a.key);
        for (const SaveKeyRow& b : rows) {
            // Compares addresses and not contents, so two different rows with the same key are
            // still caught. Each pair is tried in both directions, because a sample of one pattern
            // may fit the other but not the reverse.
            if (&a != &b) {
                EXPECT_FALSE(std::regex_match(sample, keyPattern(b.key)))
                    << a.record << " (" << a.key << ") and " << b.record << " (" << b.key << ")";
            }
        }
    }
}

// Renaming a key would leave the value of an existing save under the old name, where it is no
// longer looked up. Only the records listed here are pinned; new ones may be added freely.
TEST(GameDataInfoTest, SaveKeysStayTheSameForSavesAlreadyWritten) {
    const std::map<std::string, std::string> written = {
        {"recode_LoginType_t", "loginType"},
        {"roleid_t", "RoleId"},
        {"otherName_t", "OtherName"},
        {"curEnergy_t", "CurEnergy"},
        {"money_t", "Money"},
        {"starLevel_t", "star_level"},
        {"stageScoresInfo_t", "stageScoresInfo_%d_%s"},
        {"stageScoresInfo_t_Change", "stageScoresInfo_t_Change%d_%s"},
        {"propInfos_t", "PropInfos_%d_%s"},
        {"friendList_rS_t", "FRS_%d_%d"},
        {"friendList_rCS_t", "CULS_%d_%d"},
        {"friendList_rT_t", "FRT_%d_%d"},
        {"friendList_rTicketSize_t", "rTicketSize"},
    };
    std::map<std::string, std::string> actual;
    for (const SaveKeyRow& row : saveKeyTable()) {
        actual.emplace(row.record, row.key);
    }
    for (const auto& [record, key] : written) {
        // For a record missing from the table, the index operator yields an empty key, so it shows
        // up as a mismatch under its name.
        EXPECT_EQ(actual[record], key) << record;
    }
}

// The source tree: $HEXPOP_RESOURCE_DIR when set, else the tree this file sits in.
std::filesystem::path sourceRoot() {
    // A variable that is set but empty counts as unset; an empty path would make the lookup depend
    // on the working directory.
    if (const char* env = std::getenv("HEXPOP_RESOURCE_DIR"); env && *env) {
        return env;
    }
    return std::filesystem::path(HEXPOP_SOURCE_DIR);
}

TEST(GameDataInfoTest, SaveKeysDocumentListsEveryRecord) {
    std::ifstream file(sourceRoot() / "docs" / "save-keys.md");
    ASSERT_TRUE(file) << "docs/save-keys.md";
    std::stringstream doc;
    doc << file.rdbuf();
    std::ostringstream table;
    writeSaveKeyTable(table);
    // The document may have other text around the table, but the table itself must match character
    // for character, so a new or renamed record needs the document updated.
    EXPECT_NE(doc.str().find(table.str()), std::string::npos)
        << "docs/save-keys.md is out of date; its table must read:\n"
        << table.str();
}

// Steps count from 1, so a gate of three flags takes 1 to 3 and refuses 0 and 4. Repeating step 2
// is accepted but adds nothing: after 2, 2 and 1 the gate is still open, which a plain count of
// calls would get wrong.
TEST(GameDataInfoTest, SyncGateClosesOnlyWhenEveryStepArrived) {
    EnterGameContinueRecord gate{"gate", std::vector<bool>(3, false)};
    EXPECT_TRUE(gate.setStep(2));
    EXPECT_TRUE(gate.setStep(2));
    EXPECT_TRUE(gate.setStep(1));
    EXPECT_FALSE(gate.isComplete());
    EXPECT_FALSE(gate.setStep(4));
    EXPECT_FALSE(gate.setStep(0));
    EXPECT_FALSE(gate.isComplete());
    EXPECT_TRUE(gate.setStep(3));
    EXPECT_TRUE(gate.isComplete());
}

TEST(GameDataInfoTest, StageListKeepsEachStageAtItsOwnPlace) {
    StageScoreList stages;
    EXPECT_TRUE(stages.put({3, 500, 2}));
    EXPECT_TRUE(stages.put({1, 100, 1}));
    EXPECT_FALSE(stages.put({0, 100, 1}));
    // Two stages are held while the highest is 3, so size and highest differ and stage 2 is the
    // gap. The refused stage 0 is not counted.
    EXPECT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages.highest(), 3);
    EXPECT_TRUE(stages.hasGap());
    EXPECT_EQ(stages.find(2), nullptr);
    ASSERT_NE(stages.find(3), nullptr);
    EXPECT_EQ(stages.find(3)->score, 500);
    EXPECT_EQ(stages.starSum(), 3);
    // Stage 2 closes the gap although it has no stars: being present is what counts.
    EXPECT_TRUE(stages.put({2, 50, 0}));
    EXPECT_FALSE(stages.hasGap());
}

}  // namespace

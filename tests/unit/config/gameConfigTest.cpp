/*
 * Checks chapter arithmetic, lookup tables and default settings against the limits that tie them
 * together, such as max_level with max_chapter. Lookups are tried inside and outside their range;
 * outside it, file and product lookups give an empty text. The settings are globals shared by the
 * cases, so the case that overwrites them ends by checking that resetConfigState has put them
 * back.
 */
#include "config/gameConfig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/GameSettings.h"
#include "config/config.h"
#include "config/constName.h"

namespace {

TEST(GameConfigChapters, StagesFallIntoChaptersOfFifteen) {
    struct Case {
        int stage;
        int chapter;
    };
    // Rows sit on both sides of chapter edges. The rule matches (stage - 1) / 15 + 1 in whole
    // numbers: stage 75 gives 74 / 15 + 1 = 5, stage 76 gives 75 / 15 + 1 = 6.
    const Case cases[] = {{1, 1}, {15, 1}, {16, 2}, {30, 2}, {31, 3}, {61, 5}, {75, 5}, {76, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(chapterOfStage(c.stage), c.chapter) << c.stage;
    }
    EXPECT_EQ(firstStageOfChapter(2), 16);
    EXPECT_EQ(chapterOfStage(max_level), max_chapter - 1);
    // The last chapter on the map has no stage within max_level.
    EXPECT_GT(firstStageOfChapter(max_chapter), max_level);
}

// The map stops building at the first chapter without a layout or a decoration file.
TEST(GameConfigChapters, BothChapterTablesCoverEveryChapter) {
    for (int chapter = 1; chapter <= max_chapter; ++chapter) {
        EXPECT_FALSE(chapterFileOf(stage_map_item_config, chapter).empty()) << chapter;
        EXPECT_FALSE(chapterFileOf(stage_animation_config, chapter).empty()) << chapter;
    }
    // Chapters count from 1, so 0 and max_chapter + 1 are the nearest numbers outside the tables.
    EXPECT_TRUE(chapterFileOf(stage_map_item_config, 0).empty());
    EXPECT_TRUE(chapterFileOf(stage_animation_config, max_chapter + 1).empty());
}

TEST(GameConfigProps, UnlockListNamesDistinctPropSlots) {
    std::set<int> slots;
    for (int slot : unLockPropID) {
        EXPECT_GE(slot, 1);
        EXPECT_LE(slot, 16);
        EXPECT_TRUE(slots.insert(slot).second) << slot;
    }
    // The energy bottle and the endless ticket are never locked.
    EXPECT_FALSE(slots.contains(6));
    EXPECT_FALSE(slots.contains(15));
    for (int stage : unLockPropStage) {
        EXPECT_GE(stage, 1);
    }
}

TEST(GameConfigStore, ProductCodesAreDistinctAndUnknownIdsHaveNone) {
    std::set<std::string_view> codes;
    for (const RechargeProductCode& entry : PayE_ItemS) {
        // Looking up each entry's own id also exposes a repeated id: the lookup can return just
        // one code, so the other entry would fail.
        EXPECT_EQ(payProductCode(entry.id), entry.productCode);
        EXPECT_TRUE(codes.insert(entry.productCode).second) << entry.id;
    }
    EXPECT_TRUE(payProductCode(0).empty());
    EXPECT_TRUE(payProductCode(999).empty());
}

TEST(GameConfigValues, MeetTheRulesThatReadThem) {
    // The newcomer task claims its final gift as day 8 + 100 and recognises the reply by this id.
    EXPECT_EQ(beginner_present_ID, 8 + 100);
    EXPECT_GT(r_spirite_time, 0);
    EXPECT_GT(g_LoadingOutTime, 0);
    EXPECT_GT(count_limit_itemlist_gift_on_stage, 0);
    EXPECT_GE(unLockEndlessMode, 1);
    EXPECT_LE(unLockEndlessMode, max_level);
    EXPECT_FALSE(IsGameMaster);
    EXPECT_FALSE(IsOpenAllProp);
    EXPECT_FALSE(IsTestQvAdSdk);
    EXPECT_FALSE(IsShowAdSDK);
}

TEST(GameConfigValues, ResetPutsRunTimeStateBack) {
    max_spirit = 9;
    // Inverted from its own default, so the reset has a real change to undo whichever way that
    // default is set.
    IsShareEnabled = !gameConfigDefaults::IsShareEnabled;
    IsShowAdSDK = true;
    conf_chargeadcount.reset();
    unLockPropStage.fill(1);
    IsGameMaster = true;
    g_SerPort.clear();
    g_connetNetStatus = true;
    serverType = serverType_Gs;
    g_loginServerIp = "10.1.1.1";
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Game;

    resetConfigState();

    EXPECT_EQ(max_spirit, gameConfigDefaults::max_spirit);
    EXPECT_EQ(IsShareEnabled, gameConfigDefaults::IsShareEnabled);
    EXPECT_FALSE(IsShowAdSDK);
    EXPECT_EQ(conf_chargeadcount, gameConfigDefaults::conf_chargeadcount);
    EXPECT_EQ(unLockPropStage, gameConfigDefaults::unLockPropStage);
    EXPECT_FALSE(IsGameMaster);
    EXPECT_EQ(g_SerPort, defaultServerGroups());
    EXPECT_FALSE(g_connetNetStatus);
    EXPECT_EQ(serverType, serverType_Login);
    EXPECT_EQ(g_loginServerIp, "");
    EXPECT_EQ(g_GCStatusSystem, constNameDefaults::g_GCStatusSystem);
}

}  // namespace

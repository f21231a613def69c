// The local save: write-through records, arrays, props, lists, the batches of a game, a failing store and
// the dump of a new save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "config/gameConfig.h"
#include "platform/files/FileUtils.h"
#include "tests/support/TempDir.h"
#include "tests/unit/framwork/LogCapture.h"
#include "tests/unit/world/utils/SaveFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/utils/UIUtil.h"

using ::testing::HasSubstr;

namespace {

using userDefaultDataTest = SaveFixture;

// Counts lines, not occurrences: a line that holds the text twice adds one, and an empty text
// would match each line. The view is captured by value, which copies no characters, so the text
// has to outlive the call, as the literals passed below do.
int countLinesWith(const std::vector<std::string>& lines, std::string_view text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [text](const std::string& line) {
        return line.find(text) != line.npos;
    }));
}

TEST_F(userDefaultDataTest, WriteThroughSurvivesAReopen) {
    save_->setInteger_Value(data_.money_t, 123);
    save_->setString_Value(data_.otherName_t, "Ann");
    reopen();
    // Reopening alone loads nothing: the record shows its starting value until getInteger_Value
    // both returns the stored 123 and puts it in the record. Checking this first proves that the
    // 123 below comes from the store and not from memory left over.
    EXPECT_EQ(data_.money_t.value, new_char_money);
    EXPECT_EQ(save_->getInteger_Value(data_.money_t), 123);
    EXPECT_EQ(data_.money_t.value, 123);
    EXPECT_EQ(save_->getString_Value(data_.otherName_t), "Ann");
    EXPECT_EQ(data_.otherName_t.value, "Ann");
}

TEST_F(userDefaultDataTest, AssigningAValueAloneChangesMemoryOnly) {
    data_.money_t.value = 7;
    EXPECT_FALSE(stored("Money"));
    // getInteger asks the store and leaves the record alone: the absent key gives 0 while memory
    // keeps 7. getInteger_Value would have overwritten the 7.
    EXPECT_EQ(save_->getInteger(data_.money_t), 0);
    EXPECT_EQ(data_.money_t.value, 7);
}

TEST_F(userDefaultDataTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(save_->getInteger_Value(data_.curEnergy_t), 0);
    EXPECT_EQ(data_.curEnergy_t.value, 0);
    EXPECT_EQ(save_->getString_Value(data_.otherName_t), "");
    EXPECT_EQ(data_.otherName_t.value, "");
    // These two keys read as 1 when absent, unlike the other integers, which read as 0. A stored 0
    // must still win over that default, so the read has to tell "absent" from "stored as zero";
    // the last two lines check it.
    EXPECT_EQ(save_->getMusicInteger_Value(data_.music_t.name), 1);
    EXPECT_EQ(save_->getMusicInteger_Value(data_.effect_t.name), 1);
    save_->setInteger_Value(data_.music_t, 0);
    EXPECT_EQ(save_->getMusicInteger_Value(data_.music_t.name), 0);
}

TEST_F(userDefaultDataTest, TemporaryRecordWritesItsKeyOnly) {
    // The name of localGivProp_t is a key pattern, and formatKey fills in the index: 3 gives
    // "localGivProp_3". The temporary record carries that finished key, so the write reaches one
    // store entry and the shared record's own map stays empty.
    IntRecord gift{formatKey(data_.localGivProp_t.name, {std::int64_t{3}})};
    save_->setInteger_Value(gift, 1);
    EXPECT_EQ(gift.value, 1);
    EXPECT_EQ(storedInt("localGivProp_3"), 1);
    EXPECT_TRUE(data_.localGivProp_t.value.empty());
}

TEST_F(userDefaultDataTest, ArrayRecordWritesOnlyChangedIndexes) {
    ArrayRecord& ads = data_.AdTimes_t;
    ads.value = {{401, 2}, {501, 0}};
    // The new list is compared with the record in memory, not with the store. Both indexes already
    // match, so nothing is written, even though the store holds neither key.
    save_->setInteger_Array_ud(ads, {{401, 2}, {501, 0}});
    EXPECT_TRUE(store().keys().empty());

    // Index 401 goes from 2 to 3 and is written; 501 is unchanged and skipped; 502 is new to the
    // record and is written although its value is 0. A new index therefore counts as a change
    // whatever its value.
    save_->setInteger_Array_ud(ads, {{401, 3}, {501, 0}, {502, 0}});
    EXPECT_EQ(store().keys(), (std::vector<std::string>{"AdTimes_401", "AdTimes_502"}));
    EXPECT_EQ(ads.value, (std::map<std::int64_t, std::int64_t>{{401, 3}, {501, 0}, {502, 0}}));
}

TEST_F(userDefaultDataTest, ArrayRangesLoadOneAfterTheOther) {
    save_->setInteger_Array("AdTimes_%d", {{401, 4}, {503, 2}});
    reopen();
    ArrayRecord& ads = data_.AdTimes_t;
    // Index 9 lies in none of the ranges loaded below. It must survive, which shows that a load
    // merges its range into the map instead of replacing the map.
    ads.value = {{9, 9}};
    save_->getInteger_Array_ud(ads, 401, 401);
    save_->getInteger_Array_ud(ads, 501, 504);
    // A range whose first index is above its last loads nothing: 9 keeps its value and no entry
    // for 10 appears.
    save_->getInteger_Array_ud(ads, 10, 9);
    EXPECT_EQ(ads.value, (std::map<std::int64_t, std::int64_t>{
                             {9, 9}, {401, 4}, {501, 0}, {502, 0}, {503, 2}, {504, 0}}));
    // Both ends of a range are included, and an index without a key comes back as 0 instead of
    // being left out. Here 503 is stored as 2 and 504 is absent.
    EXPECT_EQ(save_->getInteger_Array("AdTimes_%d", 503, 504),
              (std::map<std::int64_t, std::int64_t>{{503, 2}, {504, 0}}));
    EXPECT_TRUE(save_->getInteger_Array("AdTimes_%d", 2, 1).empty());
}

TEST_F(userDefaultDataTest, PropStoreWritesOnlyGivenSavedFieldsOfTheNamedSlot) {
    // Only id and propSum are given. The id picks the slot and becomes part of the key, and the
    // fields left unset in the update produce no key at all.
    save_->setSavePropInfosTable(std::vector<PropInfoUpdate>{{.id = 6, .propSum = 3}});
    EXPECT_EQ(store().keys(), std::vector<std::string>{"PropInfos_6_propSum"});
    EXPECT_EQ(storedInt("PropInfos_6_propSum"), 3);

    // A whole slot placed first in the list still goes to its own slot, and unsaved fields stay out.
    PropInfo slot = data_.propInfos_t.value[2];
    // Index 2 of the list holds the slot with id 3, one above its index, hence the PropInfos_3
    // keys. A write that went by the position in the one-element list would have made
    // PropInfos_1_propSum instead.
    slot.propSum = 5;
    slot.SelStatus = 1;
    save_->setSavePropInfosTable(std::vector<PropInfo>{slot});
    EXPECT_EQ(storedInt("PropInfos_3_propSum"), 5);
    EXPECT_FALSE(stored("PropInfos_3_SelStatus"));
    // The type is not written by this call even when a whole slot is given; the new save made by
    // initUserDefault does store it.
    EXPECT_FALSE(stored("PropInfos_3_propType"));
    EXPECT_FALSE(stored("PropInfos_1_propSum"));
}

TEST_F(userDefaultDataTest, ListsRoundTripWithTheirCount) {
    data_.friendList_rS_t.value = {{11, 1000}, {12, 2000}, {13, 3000}};
    // The save takes the count from the list itself, so callers need not keep friendList_rSSize_t
    // in step. Entries are numbered from 1 and their fields from 0: the second friend, {12, 2000},
    // goes to FRS_2_0 and FRS_2_1.
    save_->setSaveFriendList_rS_tTable();
    EXPECT_EQ(data_.friendList_rSSize_t.value, 3);
    EXPECT_EQ(storedInt("FRS_2_0"), 12);
    EXPECT_EQ(storedInt("FRS_2_1"), 2000);

    data_.friendList_rS_t.value.pop_back();
    save_->setSaveFriendList_rS_tTable();
    EXPECT_EQ(storedInt("rSSize"), 2);
    EXPECT_EQ(storedInt("FRS_3_0"), 13) << "keys above the count stay in the store";

    reopen();
    save_->readUserDefault();
    // The stored count bounds the read. FRS_3_0 still holds 13, but with rSSize at 2 the third
    // friend does not come back, so an entry is removed by lowering the count.
    EXPECT_EQ(data_.friendList_rS_t.value, (std::vector<FriendEnergyTimer>{{11, 1000}, {12, 2000}}));
}

TEST_F(userDefaultDataTest, FriendTimerListsKeepTheirOwnKeys) {
    data_.friendList_rCS_t.value = {{21, 5}};
    // The lists differ in length on purpose: had the two saves shared a count key, one of the
    // counts 1 and 2 would come out wrong.
    data_.friendList_rT_t.value = {{31, 6}, {32, 7}};
    save_->setSaveFriendList_rCS_tTable();
    save_->setSaveFriendList_rT_tTable();
    EXPECT_EQ(storedInt("rChapterSize"), 1);
    EXPECT_EQ(storedInt("CULS_1_1"), 5);
    EXPECT_EQ(storedInt("rTicketSize"), 2);
    EXPECT_EQ(storedInt("FRT_2_0"), 32);
    reopen();
    save_->readUserDefault();
    EXPECT_EQ(data_.friendList_rCS_t.value, (std::vector<FriendUnlockTimer>{{21, 5}}));
    EXPECT_EQ(data_.friendList_rT_t.value, (std::vector<FriendTicketTimer>{{31, 6}, {32, 7}}));
}

TEST_F(userDefaultDataTest, ReadOfAnEmptySaveGivesNewPlayerValues) {
    // Each record is first given a value other than its default, so the checks below pass only if
    // the read really overwrites it. The prop field is the exception and is expected to keep its
    // 4.
    data_.propInfos_t.value[0].propSum = 4;
    data_.curTicket_t.value = 9;
    data_.replyTicketTime_t.value = 1;
    data_.unLockChapter.value = 4;
    data_.eneryTimeAlertTag_t.value = 0;
    data_.stageScoresInfo_t_Change.value = {{1, 2, 3}};
    save_->readUserDefault();
    EXPECT_EQ(data_.curEnergy_t.value, max_spirit);
    EXPECT_EQ(data_.curTicket_t.value, new_char_ticket);
    EXPECT_EQ(data_.replyTicketTime_t.value, 10800);
    EXPECT_EQ(data_.unLockChapter.value, 1);
    EXPECT_EQ(data_.starLevel_t.value, 1);
    EXPECT_EQ(data_.eneryTimeAlertTag_t.value, 1);
    EXPECT_TRUE(data_.stageScoresInfo_t_Change.value.empty());
    EXPECT_EQ(data_.propInfos_t.value[0].propSum, 4) << "an absent prop field keeps its value";
    // These two are filled to their full size even when the store has none of their keys, so later
    // code finds an entry for each index instead of an empty container.
    EXPECT_EQ(data_.endlessRewardS_t.value.size(), 6u);
    EXPECT_EQ(data_.AdTimes_t.value.size(), 5u);
}

TEST_F(userDefaultDataTest, NewSaveIsReadBackAsANewPlayer) {
    // The name source has to be set before initUserDefault, which asks it for the name it stores
    // under OtherName.
    save_->setNameSource([] { return std::string("Random Name"); });
    save_->initUserDefault();
    EXPECT_EQ(storedInt("CurEnergy"), max_spirit);
    EXPECT_EQ(storedInt("Money"), 50);
    EXPECT_EQ(storedInt("curTicket"), 1);
    EXPECT_EQ(storedInt("unLockChapter"), 1);
    EXPECT_EQ(storedInt("CurMaxStage"), 1);
    EXPECT_EQ(storedInt("star_level"), 1);
    EXPECT_EQ(store().getString("OtherName"), "Random Name");
    // The icon may be any number from 1 to 9, so the test checks the range and not one value.
    EXPECT_GE(storedInt("headIcon"), 1);
    EXPECT_LE(storedInt("headIcon"), 9);
    EXPECT_EQ(storedInt("PropInfos_15_propType"), ticket_item_id);
    EXPECT_TRUE(stored("PropInfos_5_localGivNum"));
    EXPECT_FALSE(stored("PropInfos_6_localGivNum")) << "the energy bottle has no stage-gift count";
    EXPECT_EQ(storedInt("guideInBattle_level_6"), 0);
    EXPECT_EQ(storedInt("freshManTask_8_isawarded"), 0);

    reopen();
    // A leftover 7 must become 0. An absent prop field would keep its value in memory, so this
    // works only because the new save writes the zero counts out explicitly.
    data_.propInfos_t.value[3].propSum = 7;
    save_->readUserDefault();
    EXPECT_EQ(data_.curEnergy_t.value, max_spirit);
    EXPECT_EQ(data_.curTicket_t.value, 1);
    EXPECT_EQ(data_.propInfos_t.value[3].propSum, 0);
    EXPECT_EQ(data_.propInfos_t.value[3].propType, 146);
}

// Handed the UI utilities' random names, the reset takes a row of the random-name table; handed none, it
// takes the player's default name.
TEST_F(userDefaultDataTest, AccountResetTakesTheNameOfItsNameSource) {
    // FileUtils is a single instance for the whole process, so its root and search paths are
    // remembered here and put back by the last lines of the test.
    auto& files = platform::FileUtils::instance();
    const std::string savedRoot = files.resourceRoot();
    const std::vector<std::string> savedPaths = files.searchPaths();
    // This file sits in tests/unit/world/utils/.
    files.setResourceRoot(std::filesystem::path(HEXPOP_SOURCE_DIR).string());
    files.setSearchPaths({"res/", ""});
    // The manager has to stay alive while the name table is in use, both in the loop below and
    // later through the name source. It is released only after the last reset.
    auto tables = std::make_unique<mdataManager>();
    ASSERT_NE(g_mdata_c_randomname, nullptr);
    std::set<std::string> names;
    // Each block covers 499 ids, 10001 to 10499 and 20001 to 20499, and ids without a row are
    // skipped. The names of both go into one set because the random pick cannot be predicted, only
    // recognised as a member.
    for (const std::int64_t first : {10001, 20001}) {
        for (std::int64_t id = first; id < first + 499; ++id) {
            if (const auto row = g_mdata_c_randomname->getById(id)) {
                names.insert(row->getText());
            }
        }
    }
    UIUtil ui;
    save_->setNameSource([&ui] { return ui.randNewName(); });
    save_->changeAccountInitUserDefault();
    const std::string name = store().getString("OtherName");
    EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(data_.otherName_t.value, name);

    // An empty function selects the default name. It also drops the lambda that refers to the
    // local ui, which ends with this test while the save belongs to the fixture.
    save_->setNameSource({});
    save_->changeAccountInitUserDefault();
    EXPECT_EQ(store().getString("OtherName"), defaultOtherName);
    EXPECT_EQ(data_.otherName_t.value, defaultOtherName);

    tables.reset();
    files.setResourceRoot(savedRoot);
    files.setSearchPaths(savedPaths);
}

TEST_F(userDefaultDataTest, AccountResetEmptiesListsInMemoryAndTheirStoredCounts) {
    data_.friendList_rCS_t.value = {{21, 5}, {22, 6}};
    save_->setSaveFriendList_rCS_tTable();
    data_.achieveInfos_t.value = {{1, 1, 1, 1}};
    data_.stageScoresInfo_t.value.put({1, 100, 1});
    save_->changeAccountInitUserDefault();
    EXPECT_TRUE(data_.friendList_rCS_t.value.empty());
    EXPECT_TRUE(data_.achieveInfos_t.value.empty());
    EXPECT_TRUE(data_.stageScoresInfo_t.value.empty());
    EXPECT_EQ(storedInt("rChapterSize"), 0);
    // The reset removes the entries' keys as well as zeroing the count. An ordinary list save
    // leaves keys above the count in place.
    EXPECT_FALSE(stored("CULS_1_0"));
    EXPECT_EQ(storedInt("RoleId"), 0);
    EXPECT_EQ(storedInt("switchLock"), 0);
    EXPECT_EQ(storedInt("endlessRewardS_5"), 0);
    EXPECT_EQ(storedInt("endlessDayMaxStageS_2"), 0);
    EXPECT_FALSE(stored("loginType")) << "the login type is not reset";
}

// Another account logs in on this phone after the old one played offline: nothing of the old account may
// be read back, shown or uploaded under the new role.
TEST_F(userDefaultDataTest, AccountResetLeavesNothingOfTheOldAccount) {
    // The old account's progress, stored as its runs left it and loaded as the login loads it.
    data_.roleid_t.value = 77;
    data_.stageScoresInfo_t_Change.value = {{3, 900, 2}, {4, 500, 1}};
    save_->saveChangeStageDataInfo();
    save_->setStageLogInfo({.roleid = "77", .stageid = 3, .scores = 900, .succ = 1, .itemlist = {{145, 2}}});
    // These keys are put in the store by name. Those expected to change hold something other than
    // their reset value, so a key the reset misses shows up; giftInfos_2_2 can be 0 because the
    // check for it is that the key is gone.
    for (const auto& [key, value] :
         std::initializer_list<std::pair<std::string, std::int64_t>>{{"achieveInfos_5_4", 12},
                                                                     {"achieveUpdate_5_2", 3},
                                                                     {"giftInfos_2_2", 0},
                                                                     {"Stars", 9},
                                                                     {"CurEnergy", 1},
                                                                     {"RestoreEnergy_Time", 1'700'000'000},
                                                                     {"AdTimes_501", 3},
                                                                     {"AdTimestamp_401", 1'700'000'000},
                                                                     {"FRT_1_0", 31},
                                                                     {"rTicketSize", 1},
                                                                     {"curTicket_freeNum", 2},
                                                                     {"infiniteSpriteEndTime", 1'700'003'600},
                                                                     {"endlessMaxScroe", 4000},
                                                                     {"localGivProp_3", 1},
                                                                     {"taskStatusList_1_taskid", 8},
                                                                     {"music_t", 0},
                                                                     {"eneryTimeAlertTag", 0},
                                                                     {"loginType", 2}}) {
        seed(key, value);
    }
    save_->readUserDefault();
    save_->readStageScoresInfo();
    // Guards the checks below: if the old account's two changes had not been loaded, finding the
    // list empty after the reset would prove nothing.
    ASSERT_EQ(data_.stageScoresInfo_t_Change.value.size(), 2u);

    save_->changeAccountInitUserDefault();
    EXPECT_TRUE(data_.stageScoresInfo_t_Change.value.empty());
    EXPECT_EQ(data_.curEnergy_t.value, max_spirit);
    // at() throws when the index is missing, so the entry must still be there with its 3 turned to
    // 0; an emptied map would not pass.
    EXPECT_EQ(data_.AdTimes_t.value.at(501), 0);
    for (const char* key :
         {"stageScoresInfo_t_Change1_stageid", "stageLogInfo_1_stageid", "stageLogInfo_item_1_145",
          "achieveInfos_5_4", "achieveUpdate_5_2", "giftInfos_2_2", "FRT_1_0", "localGivProp_3",
          "taskStatusList_1_taskid", "stageScoresInfo_3_score"}) {
        EXPECT_FALSE(stored(key)) << key;
    }
    // Counts and single values stay in the store with their new-player values, while the numbered
    // entries above must be gone. music_t, eneryTimeAlertTag and loginType end with the values
    // they were seeded with: 0, 0 and 2.
    for (const auto& [key, value] :
         std::initializer_list<std::pair<std::string, std::int64_t>>{{"stageScoresInfo_t_Change_S", 0},
                                                                     {"stageLogInfo_N", 0},
                                                                     {"Stars", 0},
                                                                     {"CurEnergy", max_spirit},
                                                                     {"RestoreEnergy_Time", 0},
                                                                     {"AdTimes_501", 0},
                                                                     {"AdTimestamp_401", 0},
                                                                     {"rTicketSize", 0},
                                                                     {"curTicket_freeNum", 0},
                                                                     {"infiniteSpriteEndTime", 0},
                                                                     {"endlessMaxScroe", 0},
                                                                     {"achieveInfos_t_S", 0},
                                                                     {"music_t", 0},
                                                                     {"eneryTimeAlertTag", 0},
                                                                     {"loginType", 2}}) {
        EXPECT_EQ(storedInt(key), value) << key;
    }

    // The new account's login reads the save back and uploads what was kept offline: nothing.
    reopen();
    save_->readUserDefault();
    save_->readStageScoresInfo();
    EXPECT_TRUE(data_.stageScoresInfo_t_Change.value.empty());
    EXPECT_TRUE(data_.stageScoresInfo_t.value.empty());
    EXPECT_TRUE(data_.friendList_rT_t.value.empty());
    EXPECT_TRUE(save_->storedStageLogs().empty());
    // The role now differs from the "77" in the log stored earlier. Both the returned number and
    // the callback's own count must be 0, so an upload cannot pass unnoticed under the new role.
    data_.roleid_t.value = 88;
    int uploads = 0;
    EXPECT_EQ(save_->getAndSendStageLogInfo([&](const platform::Value&) { ++uploads; }, [] { return true; }),
              0u);
    EXPECT_EQ(uploads, 0);
}

TEST_F(userDefaultDataTest, BattleBatchesStoreTheirRecords) {
    data_.curEnergy_t.value = 3;
    data_.unLockSaveTime.value = 7200;
    save_->writeBeforeBattle();
    EXPECT_EQ(storedInt("CurEnergy"), 3);
    EXPECT_EQ(storedInt("unLockSaveTime"), 7200);
    // The batch before a battle is a partial one: lockStatus is stored only by writeUserDefault
    // further down.
    EXPECT_FALSE(stored("lockStatus"));

    // A stage list whose highest stage is 12 is counted 12, even with an empty place below.
    data_.stageScoresInfo_t.value.put({1, 100, 1});
    data_.stageScoresInfo_t.value.put({12, 900, 3});
    // The count is set wrong on purpose. writeUserDefault works it out from the list and stores
    // 12, the highest stage, not 2, the number of stages put in.
    data_.stageScoresInfo_t_S.value = 0;
    data_.friendList_rT_t.value = {{31, 6}};
    data_.propInfos_t.value[1].useCount = 2;
    save_->writeUserDefault();
    EXPECT_EQ(storedInt("stageScoresInfo_t_S"), 12);
    EXPECT_EQ(storedInt("lockStatus"), 0);
    EXPECT_EQ(storedInt("rTicketSize"), 1);
    EXPECT_EQ(storedInt("PropInfos_2_useCount"), 2);
    // An empty change list still has its count written, as 0, so a reader finds a definite count
    // and not a missing key.
    EXPECT_EQ(storedInt("stageScoresInfo_t_Change_S"), 0);
}

TEST_F(userDefaultDataTest, GameStartPutsMemoryRecordsBackAndStoresNothing) {
    data_.money_t.value = 999;
    data_.otherName_t.value = "Someone";
    data_.curMaxStage_t.value = 40;
    data_.fristCreatPlayer_t.value = true;
    data_.getStranger_t.value = {{.roleid = 3}};
    data_.roleid_t.value = 77;
    save_->firstInitDate();
    EXPECT_EQ(data_.money_t.value, new_char_money);
    EXPECT_EQ(data_.otherName_t.value, "Orvantis玩家");
    EXPECT_EQ(data_.curMaxStage_t.value, 1);
    EXPECT_FALSE(data_.fristCreatPlayer_t.value);
    EXPECT_TRUE(data_.getStranger_t.value.empty());
    EXPECT_EQ(data_.roleid_t.value, 77);
    // Because the defaults go to memory alone, calling this before the save is read cannot
    // overwrite what a player has stored. The role id is left as it was, at 77.
    EXPECT_TRUE(store().keys().empty());
}

TEST_F(userDefaultDataTest, SyncGateClearsEveryFlag) {
    data_.enterGameContinue_t.setStep(1);
    data_.enterGameContinue_t.setStep(10);
    save_->initEnterGameConti();
    EXPECT_EQ(data_.enterGameContinue_t.value, std::vector<bool>(10, false));
    // The call clears the flags that exist and does not bring the vector back to ten: an emptied
    // one stays empty.
    data_.enterGameContinue_t.value.clear();
    save_->initEnterGameConti();
    EXPECT_TRUE(data_.enterGameContinue_t.value.empty());
}

TEST_F(userDefaultDataTest, SaveThatCannotBeOpenedKeepsValuesInMemoryAndSaysSo) {
    const std::string blocked = (dir_ / "blocked").string();
    // A directory standing at the save's path makes SQLite fail to open it, which needs no change
    // of permissions. The test uses its own data and save objects, so the fixture's open save
    // plays no part.
    std::filesystem::create_directory(blocked);
    GameDataInfo data;
    userDefaultData save(data);
    // The capture has to start before open, since the report of the failed open is one of the
    // lines counted below.
    LogCapture log;
    EXPECT_FALSE(save.open(blocked));
    EXPECT_FALSE(save.isOpen());

    save.setInteger_Value(data.money_t, 70);
    save.setString_Value(data.otherName_t, "Ann");
    EXPECT_EQ(data.money_t.value, 70);
    EXPECT_EQ(data.otherName_t.value, "Ann");
    // Each refused write is counted, but only the first is reported, so a session without a store
    // does not flood the log.
    EXPECT_EQ(save.failedWrites(), 2);
    EXPECT_EQ(countLinesWith(log.lines, "cannot open the save"), 1);
    EXPECT_EQ(countLinesWith(log.lines, "in memory only"), 1) << "one report, not one per write";
    EXPECT_EQ(save.getInteger(data.money_t), 0);
}

TEST_F(userDefaultDataTest, WriteRefusedByABusyStoreIsLoggedAndTheValueStays) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(savePath().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock for this second connection at once, without
    // writing anything. The save's own write then finds the database busy until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    save_->setInteger_Value(data_.money_t, 77);
    EXPECT_EQ(data_.money_t.value, 77);
    EXPECT_EQ(save_->failedWrites(), 1);
    EXPECT_EQ(countLinesWith(log.lines, "refused 'Money'"), 1);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    save_->setInteger_Value(data_.roleid_t, 5);
    // The count is a running total: a later write that succeeds neither resets it nor raises it.
    EXPECT_EQ(save_->failedWrites(), 1);
    reopen();
    // The refused write is not tried again once the lock is gone. The 77 lived only in memory and
    // is lost on reopening, while the later RoleId is kept.
    EXPECT_FALSE(stored("Money"));
    EXPECT_EQ(storedInt("RoleId"), 5);
}

TEST(userDefaultDataDumpTest, DumpMakesANewSaveAndNeverReplacesOne) {
    const testsupport::TempDir dir("hexpop-dump");

    std::ostringstream out;
    EXPECT_TRUE(dumpNewSave(out, dir.string()));
    // The line breaks on both sides make the match a whole line, so "Money = 500" or a longer key
    // ending in Money would not pass.
    EXPECT_THAT(out.str(), HasSubstr("\nMoney = 50\n"));
    EXPECT_THAT(out.str(), HasSubstr("\nCurEnergy = " + std::to_string(max_spirit) + "\n"));
    EXPECT_THAT(out.str(), HasSubstr("\nPropInfos_1_propType = 148\n"));
    EXPECT_THAT(out.str(), HasSubstr("\nfreshManTaskCleared = 0\n"));

    std::ostringstream again;
    // The second call finds the save left by the first in the same folder. It returns false and
    // writes the reason to the stream that would have held the dump.
    EXPECT_FALSE(dumpNewSave(again, dir.string()));
    EXPECT_THAT(again.str(), HasSubstr("already exists"));
}

}  // namespace

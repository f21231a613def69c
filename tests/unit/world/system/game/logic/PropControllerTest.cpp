// The prop stock: the spending order, the saved record and the refresh event of each use, and the report
// of used owned props at a battle's exit.
#include "world/system/game/logic/PropController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/TempDir.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The fixture owns a whole game with its event centre and save store. Tests edit the stock records
// in the shared GAME_DATA_INFO, call props, then compare three traces of the call: the record in
// memory, the value in the store, and what the refresh listener or the send callback collected.
class PropControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        initGameDataInfo();
        g.eventCenter = EventProtocol::create();
        g._ud = std::make_unique<userDefaultData>();
        // The store has to be open before a prop is used, because each use is saved through it and
        // stored() reads it back.
        ASSERT_TRUE(g._ud->open((dir_ / "userDefault.sqlite").string()));
        g_gi = &g;
        // Each event appends to both vectors, so the same index in refreshedIds and refreshed
        // belongs to the same event.
        g.eventCenter->addEventListener(g_name_event_ui_refreshPropUi, [this](const Value& e) {
            refreshedIds.push_back(e.get("id").asInt());
            refreshed.push_back(e.get("num").asInt());
        });
        GAME_DATA_INFO.roleid_t.value = 4321;
        // The link flag is a global that tests switch, so its old value is put back in TearDown.
        savedLink_ = g_connetNetStatus;
    }
    void TearDown() override {
        g_connetNetStatus = savedLink_;
        g_gi = nullptr;
        // Members are destroyed in reverse order, so dir_ goes before g. Releasing the store here
        // ends its use of the database file while the directory still exists.
        g._ud.reset();
        initGameDataInfo();
    }

    // Gives a reference into the shared list, so edits through it change the stock that props
    // works on. With no match the test is marked failed, and the first record serves only to have
    // something to return.
    PropInfo& record(int propType) {
        for (PropInfo& info : GAME_DATA_INFO.propInfos_t.value) {
            if (info.propType == propType) {
                return info;
            }
        }
        ADD_FAILURE() << "no stock record for " << propType;
        return GAME_DATA_INFO.propInfos_t.value.front();
    }
    // Reads the saved value, not the one in memory. The key is built from the list's name, the
    // record's id (not its propType) and the field name.
    std::int64_t stored(const PropInfo& info, const char* field) const {
        return g._ud->store()->getInteger(formatKey(GAME_DATA_INFO.propInfos_t.name, {info.id, field}));
    }

    game g;
    std::vector<Value> sent;
    // The callback takes the place of sending: each report lands in sent, so its size tells how
    // many reports went out.
    PropController props{[this](const Value& fields) { sent.push_back(fields); }};
    std::vector<std::int64_t> refreshedIds;
    std::vector<std::int64_t> refreshed;

  private:
    testsupport::TempDir dir_{"hexpop-props"};
    bool savedLink_ = false;
};

}  // namespace

TEST_F(PropControllerTest, AFreeUseGoesFirstThenGivenPropsThenOwnedOnes) {
    PropInfo& rainbow = record(145);
    rainbow.freeNum = 1;
    rainbow.localGivNum = 2;
    rainbow.propSum = 3;
    rainbow.useCount = 0;
    struct Step {
        std::int64_t freeNum, localGivNum, propSum, useCount;
    };
    std::vector<Step> steps;
    // Four uses drain one free and two given props, then reach the owned ones: {1,2,3,0} becomes
    // {0,2,3,0}, {0,1,3,0}, {0,0,3,0} and at last {0,0,2,1}. Only an owned use raises useCount.
    for (int k = 0; k < 4; ++k) {
        props.useAprop(145);
        steps.push_back({rainbow.freeNum, rainbow.localGivNum, rainbow.propSum, rainbow.useCount});
        EXPECT_EQ(stored(rainbow, "freeNum"), rainbow.freeNum) << "the record is saved at once";
        EXPECT_EQ(stored(rainbow, "localGivNum"), rainbow.localGivNum);
        EXPECT_EQ(stored(rainbow, "propSum"), rainbow.propSum);
        EXPECT_EQ(stored(rainbow, "useCount"), rainbow.useCount);
    }
    // Step has no equality operator, so each one is turned into a vector that can be compared and
    // printed.
    const auto as = [](const Step& s) {
        return std::vector<std::int64_t>{s.freeNum, s.localGivNum, s.propSum, s.useCount};
    };
    EXPECT_EQ(as(steps[0]), (std::vector<std::int64_t>{0, 2, 3, 0}));
    EXPECT_EQ(as(steps[1]), (std::vector<std::int64_t>{0, 1, 3, 0}));
    EXPECT_EQ(as(steps[2]), (std::vector<std::int64_t>{0, 0, 3, 0}));
    EXPECT_EQ(as(steps[3]), (std::vector<std::int64_t>{0, 0, 2, 1}));
    // The event's num is the sum of all three stocks after the use: 0+2+3 = 5, 0+1+3 = 4, then 3
    // and 2.
    EXPECT_THAT(refreshed, ElementsAre(5, 4, 3, 2));
    EXPECT_THAT(refreshedIds, ElementsAre(145, 145, 145, 145));
}

TEST_F(PropControllerTest, APropWithoutAStockRecordChangesNothing) {
    const std::vector<PropInfo> before = GAME_DATA_INFO.propInfos_t.value;
    props.useAprop(2000);
    EXPECT_EQ(GAME_DATA_INFO.propInfos_t.value, before);
    EXPECT_THAT(refreshed, IsEmpty());
}

TEST_F(PropControllerTest, AnOnlineExitReportsTheUsedOwnedPropsInRecordOrder) {
    // Set in the opposite order to the expected list, so that the order of the report can only
    // come from the records.
    record(146).useCount = 1;
    record(145).useCount = 2;
    g_connetNetStatus = true;
    props.submitUsedProp();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(
        sent[0],
        Value::record({{"roleid", "4321"},
                       {"itemlist", Value::record({{"items", Value::list({
                                                                 Value::record({{"id", 145}, {"num", 2}}),
                                                                 Value::record({{"id", 146}, {"num", 1}}),
                                                             })}})}}));
    EXPECT_EQ(record(145).useCount, 2) << "reported uses stay pending until the item list answers";
    props.submitUsedProp();
    EXPECT_EQ(sent.size(), 1u) << "reported uses are not reported again";
}

TEST_F(PropControllerTest, ASecondReportBeforeTheItemListNamesOnlyTheUsesMadeSince) {
    g_connetNetStatus = true;
    record(145).propSum = 3;
    props.useAprop(145);
    props.submitUsedProp();  // the shot that fired the rainbow
    props.submitUsedProp();  // the battle's exit, before the server's item list came back
    ASSERT_EQ(sent.size(), 1u) << "the same use is never reported twice";
    props.useAprop(145);
    props.submitUsedProp();
    ASSERT_EQ(sent.size(), 2u);
    // useCount has reached 2 by now, but one of these uses is already reported, so the second
    // report carries 2 − 1 = 1.
    EXPECT_EQ(sent[1].get("itemlist").get("items"), Value::list({Value::record({{"id", 145}, {"num", 1}})}));
    EXPECT_EQ(record(145).propSum, 1);
}

TEST_F(PropControllerTest, APropGivenBackOrWonReturnsToTheStock) {
    struct Case {
        const char* name;
        std::int64_t propSum, useCount, localGivNum;
        std::int64_t afterSum, afterUse, afterGiven;
    };
    // In the first case the owned use is taken back: propSum 2 to 3, useCount 1 to 0. In the
    // second useCount is 0, so there is no use to undo and localGivNum goes from 0 to 1.
    const std::vector<Case> cases{
        {"an owned use not yet reported is undone", 2, 1, 0, 3, 0, 0},
        {"a reported or given use comes back as a given prop", 2, 0, 0, 2, 0, 1},
    };
    for (const Case& c : cases) {
        PropInfo& fairy = record(150);
        // The same record serves each case, so these fields are set again to drop what the case
        // before left in them.
        fairy.propSum = c.propSum;
        fairy.useCount = c.useCount;
        fairy.localGivNum = c.localGivNum;
        props.giveBackAprop(150);
        EXPECT_EQ(fairy.propSum, c.afterSum) << c.name;
        EXPECT_EQ(fairy.useCount, c.afterUse) << c.name;
        EXPECT_EQ(fairy.localGivNum, c.afterGiven) << c.name;
        EXPECT_EQ(stored(fairy, "localGivNum"), c.afterGiven) << c.name << ": saved at once";
    }
    EXPECT_THAT(refreshedIds, ElementsAre(150, 150));

    const std::int64_t given = record(146).localGivNum;
    EXPECT_TRUE(props.creditGivenProp(146));
    EXPECT_EQ(record(146).localGivNum, given + 1);
    EXPECT_FALSE(props.creditGivenProp(2000)) << "no stock record";
}

TEST_F(PropControllerTest, NothingIsReportedOfflineOrWithoutOwnedPropsUsed) {
    record(145).freeNum = 1;
    record(146).localGivNum = 1;
    props.useAprop(145);
    props.useAprop(146);
    // Online, with one free and one given use made. Neither raised useCount, so there is nothing
    // to report.
    g_connetNetStatus = true;
    props.submitUsedProp();
    EXPECT_THAT(sent, IsEmpty());

    // The reverse situation: owned uses are pending, but the link is down.
    record(145).useCount = 3;
    g_connetNetStatus = false;
    props.submitUsedProp();
    EXPECT_THAT(sent, IsEmpty());
}

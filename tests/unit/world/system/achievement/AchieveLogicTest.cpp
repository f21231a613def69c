// Achievement progress over the shipped achievement table: reports, star levels, the stage-end flush,
// what is saved and what goes to the game server, and the display record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/world/system/login/LoginFixture.h"
#include "world/system/achievement/AchieveLogic.h"

namespace {

// The key is copied into an owned string because the sink is handed only a string_view, which need
// not outlive the call.
struct Sent {
    std::string key;
    platform::Value fields;
};

// Runs achievement reports against the loaded table and records what leaves the logic: requests go
// to `sent` through the sink, and the values of the achievement UI event go to `achieveEvents`. A
// test starts offline with an empty stage collection and turns the connection flag on itself when
// it wants requests.
class AchieveLogicTest : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        g_connetNetStatus = false;
        g.requestSink = [this](std::string_view key, const platform::Value& fields) {
            sent.push_back({std::string(key), fields});
        };
        g.eventCenter->addEventListener(g_name_event_ui_achieve, [this](const platform::Value& e) {
            achieveEvents.push_back(e.get("value").asInt());
        });
        // Rebuilds the in-memory rows, including the unsent amounts held in the save, so calling
        // it again later in a test acts as a restart.
        road().initTwoAchieveTable();
        OneStageAchieveData::init();
    }
    void TearDown() override {
        g_connetNetStatus = false;
        // The sink holds `this`, so it is taken away before the fixture goes; a later request
        // would otherwise call into a destroyed object.
        g.requestSink = nullptr;
        LoginFixture::TearDown();
    }

    // Ids start at 1 and the rows stand in id order, so id 6 is at index 5. at() throws for an id
    // beyond the table, and for 0 too, since -1 becomes a huge index.
    AchieveInfo& info(int id) {
        return GAME_DATA_INFO.achieveInfos_t.value.at(static_cast<std::size_t>(id - 1));
    }
    std::int64_t unsent(int id) {
        return GAME_DATA_INFO.achieveUpdate_t.value.at(static_cast<std::size_t>(id - 1)).num;
    }
    // Column 2 of the saved row is the amount still to be sent. The default of -1 tells a row that
    // was never written from one saved as 0.
    std::int64_t savedUnsent(int id) {
        return save().getRowField(GAME_DATA_INFO.achieveUpdate_t.name, id, 2, -1);
    }
    // Progress is in column 4 here, unlike the unsent amount; -1 again means that nothing was
    // saved.
    std::int64_t savedNum(int id) {
        return save().getRowField(GAME_DATA_INFO.achieveInfos_t.name, id, 4, -1);
    }

    // The {id, value} pairs of one sent achievement message.
    static std::vector<std::pair<std::int64_t, std::int64_t>> valuesOf(const Sent& s) {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        // The pairs sit two levels down in the message, and their order is kept, so a comparison
        // also checks the order of sending.
        const auto list = s.fields.get("achievevaluelist").get("achievevalues");
        for (std::size_t i = 0; i < list.size(); ++i) {
            out.emplace_back(list.at(i).get("id").asInt(), list.at(i).get("value").asInt());
        }
        return out;
    }

    std::vector<Sent> sent;
    std::vector<std::int64_t> achieveEvents;
};

TEST_F(AchieveLogicTest, ChaptersAreLeftToTheServerPush) {
    // Online on purpose: the empty `sent` below then shows that the report was ignored, not that
    // it is waiting for a connection.
    g_connetNetStatus = true;
    AchieveLogic::updateAchieveById(kAchieveChapters, 4);
    EXPECT_EQ(info(kAchieveChapters).num, 0);
    EXPECT_EQ(savedNum(kAchieveChapters), -1);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(achieveEvents.empty());
}

TEST_F(AchieveLogicTest, OfflineIncrementsWaitAndGoWithTheNextOnlineReport) {
    for (int i = 0; i < 3; ++i) {
        AchieveLogic::updateAchieveById(kAchieveStagesFailed, 1);
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(unsent(kAchieveStagesFailed), 3);
    EXPECT_EQ(savedUnsent(kAchieveStagesFailed), 3);

    // A restart reloads the unsent part from the save.
    road().initTwoAchieveTable();
    // The progress is back as well, not just the unsent amount.
    EXPECT_EQ(unsent(kAchieveStagesFailed), 3);
    EXPECT_EQ(info(kAchieveStagesFailed).num, 3);

    g_connetNetStatus = true;
    AchieveLogic::updateAchieveById(kAchieveStagesFailed, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key, "gsAchieveValueUpdateReq");
    // The one message carries the 3 that waited plus the new 1. After sending, the unsent amount
    // is 0 in memory and in the save, while the saved progress stays at the full 4.
    EXPECT_EQ(valuesOf(sent[0]), (std::vector<std::pair<std::int64_t, std::int64_t>>{{22, 4}}));
    EXPECT_EQ(unsent(kAchieveStagesFailed), 0);
    EXPECT_EQ(savedUnsent(kAchieveStagesFailed), 0);
    EXPECT_EQ(savedNum(kAchieveStagesFailed), 4);
}

TEST_F(AchieveLogicTest, HighestValuesReplaceTotalsAddUp) {
    // For this achievement a report replaces the number, even with a lower one: 12 and then 7
    // leave 7, not 19 or 12, and the amount waiting to be sent is replaced in the same way. The
    // stage score below adds up instead, 1200 + 800 = 2000.
    AchieveLogic::updateAchieveById(kAchieveThreeStarStages, 12);
    AchieveLogic::updateAchieveById(kAchieveThreeStarStages, 7);
    EXPECT_EQ(info(kAchieveThreeStarStages).num, 7);
    EXPECT_EQ(unsent(kAchieveThreeStarStages), 7);
    AchieveLogic::updateAchieveById(kAchieveStageScore, 1200);
    AchieveLogic::updateAchieveById(kAchieveStageScore, 800);
    EXPECT_EQ(info(kAchieveStageScore).num, 2000);
}

TEST_F(AchieveLogicTest, StarLevelFollowsTheThresholds) {
    // Achievement 6 has the thresholds 10, 50 and 200.
    const struct {
        std::int64_t num;
        std::int64_t level;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {49, 1}, {50, 2}, {199, 2}, {200, 3}, {5000, 3}};
    // The values lie just below and exactly on the thresholds, because reaching a threshold is
    // enough: 49 is still level 1 and 50 is level 2. With 5000 the level stays at 3, as there are
    // no more stars.
    for (const auto& c : cases) {
        AchieveLogic::setLevelByNum(kAchieveScreamBubble, c.num);
        EXPECT_EQ(info(kAchieveScreamBubble).level, c.level) << "progress " << c.num;
    }
}

TEST_F(AchieveLogicTest, ClaimableStarIsAnnouncedAlsoWhenHidden) {
    AchieveLogic::updateAchieveById(kAchieveEndlessGuide, 1);
    // The event goes out for the reached star, although isAvailable() leaves the hidden
    // achievement out.
    EXPECT_EQ(achieveEvents, std::vector<std::int64_t>{1});
    EXPECT_EQ(AchieveLogic::isAvailable(), 0) << "a hidden achievement is not offered";

    AchieveLogic::updateAchieveById(kAchievePurchases, 1);
    EXPECT_EQ(AchieveLogic::isAvailable(), 1);
    // One report reached level 1, so with one star claimed nothing is left to claim and the answer
    // returns to 0.
    info(kAchievePurchases).starCount = 1;
    EXPECT_EQ(AchieveLogic::isAvailable(), 0);
}

TEST_F(AchieveLogicTest, StageFlushAddsEachEventOnceAcrossAContinue) {
    OneStageAchieveData::setStageAchieveUpdateData(kAchieveBat, 2);
    OneStageAchieveData::setStageAchieveUpdateData(kAchieveFogBubble, 5);
    // The offline flush moves the stage's counts into the unsent amounts and saves them, so they
    // survive until a connection exists.
    OneStageAchieveData::synStageAchieveData();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(savedUnsent(kAchieveBat), 2);
    EXPECT_EQ(savedUnsent(kAchieveFogBubble), 5);

    // Paid continue, then the stage is won online: only what came after the first flush is added.
    g_connetNetStatus = true;
    OneStageAchieveData::setStageAchieveUpdateData(kAchieveBat, 1);
    OneStageAchieveData::synStageAchieveData();
    // The bat count is 2 from the first flush plus 1 from the second. The fog count stays at 5;
    // had the first flush not emptied the stage's collection, it would now be 10.
    EXPECT_EQ(info(kAchieveBat).num, 3);
    EXPECT_EQ(info(kAchieveFogBubble).num, 5);
    ASSERT_EQ(sent.size(), 1u);
    // The message holds the 2 that waited and the new 1 as a single value of 3. The fog amount is
    // not in it, since this flush had nothing new for that achievement.
    EXPECT_EQ(valuesOf(sent[0]), (std::vector<std::pair<std::int64_t, std::int64_t>>{{15, 3}}));
    EXPECT_EQ(unsent(kAchieveBat), 0);
    EXPECT_EQ(savedUnsent(kAchieveBat), 0);
    EXPECT_EQ(savedNum(kAchieveBat), 3);
    EXPECT_EQ(unsent(kAchieveFogBubble), 5) << "untouched by the second flush";
}

TEST_F(AchieveLogicTest, EmptyFlushSendsNoList) {
    g_connetNetStatus = true;
    OneStageAchieveData::synStageAchieveData();
    EXPECT_TRUE(sent.empty());
}

TEST_F(AchieveLogicTest, ThresholdsAreShortenedForCaptions) {
    // Rounding goes to the nearest unit with halves to the even number, so 1500 and 2500 both show
    // 2K. The unit is chosen before rounding, which is why 999999 gives 1000K and not 1M.
    const struct {
        std::int64_t req;
        const char* shown;
    } cases[] = {{5, "5"},     {999, "999"},      {1000, "1K"},    {1500, "2K"},
                 {2500, "2K"}, {999999, "1000K"}, {1000000, "1M"}, {5000000, "5M"}};
    for (const auto& c : cases) {
        EXPECT_EQ(AchieveData::formatThreshold(c.req), c.shown) << c.req;
    }
}

TEST_F(AchieveLogicTest, DisplayRecordShowsTheNextStar) {
    // Achievement 2: thresholds 100000, 1000000 and 5000000; rewards 2001, a prop, 2001.
    auto record = AchieveData::getAchieveData(kAchieveStageScore);
    ASSERT_TRUE(record);
    // With no star claimed the record describes the first one: its threshold of 100000 takes the
    // place of the '@' in the caption, in the short form 100K.
    EXPECT_EQ(record->getValue("req").asInt(), 100000);
    EXPECT_EQ(record->getValue("rewardPicpath").asText(), "Achievement/Image/Achievement_pic_jinbi_01.png");
    EXPECT_EQ(record->getValue("caption").asText().find('@'), std::string::npos);
    EXPECT_NE(record->getValue("caption").asText().find("100K"), std::string::npos);

    // The fields are id, stars claimed, level and progress. With all three stars claimed there is
    // no next one, so the record stays on the third threshold and reward but swaps the picture for
    // the completed one.
    info(kAchieveStageScore) = {kAchieveStageScore, 3, 3, 6000000};
    record = AchieveData::getAchieveData(kAchieveStageScore);
    EXPECT_EQ(record->getValue("req").asInt(), 5000000);
    EXPECT_EQ(record->getValue("rewardId").asInt(), 2001);
    EXPECT_EQ(record->getValue("rewardPicpath").asText(),
              "Achievement/Image/Achievement_pic_yiwancheng_00.png");
    EXPECT_EQ(record->getValue("available").asInt(), 0);
}

}  // namespace

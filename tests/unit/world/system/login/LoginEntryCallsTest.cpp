// What the login road hands the phone bridge on the way into the map: the energy-full reminder and the
// first-ad mark at the first entry, the role for the iOS store with the game-server login, and the
// interstitial's interval range from the ad-flag push; and a tester's pending stage level with the next
// stage-score upload.
#include <gtest/gtest.h>

#include <memory>

#include "gs_err.pb.h"
#include "platform/native/Phone.h"
#include "tests/unit/world/system/login/LoginFixture.h"
#include "world/native/native.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

class LoginEntryCallsTest : public LoginFixture {
  protected:
    void usePhone(platform::PhoneOs os) {
        auto recording = std::make_unique<platform::RecordingPhone>(os);
        phone = recording.get();
        native.load(std::move(recording));
    }
    void SetUp() override {
        LoginFixture::SetUp();
        // The ad flag pushes write the day's shop video count into the player's data; the next case of
        // another suite starts from the data as it was.
        saved_ = GAME_DATA_INFO;
        usePhone(platform::PhoneOs::Android);
        g.system.emplace(std::string(g_name_system_stageSystem), std::make_unique<systemBase>());
    }
    void TearDown() override {
        native.load();
        GAME_DATA_INFO = saved_;
        LoginFixture::TearDown();
    }

    platform::RecordingPhone* phone = nullptr;
    GameDataInfo saved_;
};

}  // namespace

TEST_F(LoginEntryCallsTest, TheFirstEntryPassesTheReminderAndMarksTheMapsFirstAdCheck) {
    for (const int reminder : {0, 1}) {
        phone->clear();
        native.ad.stageFromLogin = false;
        GAME_DATA_INFO.eneryTimeAlertTag_t.value = reminder;
        g_LoginChannel.LOGINC_STATUS = g_LoginChannel.LOGINC_START;
        road().g_LoginChannel();
        const auto calls = phone->callsOf("eneryTimeAlertTag");
        ASSERT_EQ(calls.size(), 1u) << reminder;
        EXPECT_EQ(calls[0].arguments.at(0).asInt(), reminder);
        EXPECT_TRUE(native.ad.stageFromLogin);
        EXPECT_EQ(g._last_run_system, g_name_system_stageSystem);
    }
}

TEST_F(LoginEntryCallsTest, AReconnectEntryNeitherMarksTheAdCheckNorOpensTheMap) {
    native.ad.stageFromLogin = false;
    g_LoginChannel.LOGINC_STATUS = g_LoginChannel.LOGINC_GAMING;
    road().g_LoginChannel();
    EXPECT_FALSE(native.ad.stageFromLogin);
    EXPECT_TRUE(g._last_run_system.empty());
}

TEST_F(LoginEntryCallsTest, TheGameServerLoginHandsTheRoleToTheIosStoreOnly) {
    for (const auto os : {platform::PhoneOs::Ios, platform::PhoneOs::Android}) {
        usePhone(os);
        road().initLoginData();
        EXPECT_EQ(phone->callsOf("initRole").size(), os == platform::PhoneOs::Ios ? 1u : 0u);
    }
}

TEST_F(LoginEntryCallsTest, TheAdFlagPushSetsTheInterstitialRangeOnlyWhenItIsARange) {
    struct Case {
        unsigned min;
        unsigned max;
        int minAfter;
        int maxAfter;
    };
    const Case cases[] = {{2, 5, 2, 5}, {4, 4, 4, 4}, {6, 3, 4, 4}};
    for (const Case& c : cases) {
        gserrproto::NotifyAdFlag push;
        push.set_adisshow(1);
        push.set_minadcount(c.min);
        push.set_maxadcount(c.max);
        push.set_chargeadcount(1);
        road().eventLisNet_NotifyAdFlag_R(frame(push));
        EXPECT_EQ(native.ad.interval_N.at(401).min, c.minAfter) << c.min << ".." << c.max;
        EXPECT_EQ(native.ad.interval_N.at(401).max, c.maxAfter) << c.min << ".." << c.max;
    }
}

// Ads off at the game's start left the phone's video alone: the push that switches them on initialises it,
// once, whatever pushes follow.
TEST_F(LoginEntryCallsTest, TheAdFlagPushThatSwitchesAdsOnInitialisesThePhonesVideoOnce) {
    const bool saved = IsShowAdSDK;
    IsShowAdSDK = false;
    struct Case {
        unsigned show;
        bool on;
        std::size_t inits;
    };
    for (const Case& c :
         {Case{0, false, 0}, Case{1, true, 1}, Case{1, true, 1}, Case{0, false, 1}, Case{1, true, 1}}) {
        gserrproto::NotifyAdFlag push;
        push.set_adisshow(c.show);
        road().eventLisNet_NotifyAdFlag_R(frame(push));
        EXPECT_EQ(IsShowAdSDK, c.on);
        EXPECT_EQ(phone->callsOf("AdVungleVideo_Init").size(), c.inits) << "after adisshow " << c.show;
    }
    EXPECT_EQ(phone->callsOf("isAdPlayableVungle").size(), 2u) << "the readiness is read at each switch on";
    IsShowAdSDK = saved;
}

TEST_F(LoginEntryCallsTest, APendingTestLevelGoesUpWithTheNextStageScoresAndIsTaken) {
    std::vector<platform::Value> sent;
    g.requestSink = [&](std::string_view key, const platform::Value& fields) {
        if (key == "gsErrNTFStageScore") {
            sent.push_back(fields.clone());
        }
    };
    IsTestStageLevel = true;
    TestInputStageLevel = 3;
    road().sendServerStageScore();
    EXPECT_FALSE(IsTestStageLevel);
    ASSERT_EQ(sent.size(), 1u);
    const platform::Value& scores = sent[0].get("stagescorelist").get("scores");
    ASSERT_EQ(scores.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(scores.at(i).get("stageid").asInt(), static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(scores.at(i).get("score").asInt(), 500000);
    }
    const StageScoreEntry* third = GAME_DATA_INFO.stageScoresInfo_t.value.find(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->score, 500000);
}

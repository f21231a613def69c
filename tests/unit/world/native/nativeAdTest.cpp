// The ad entries: when each may be offered, how a play ends and what it grants.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "NativeFixture.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

using platform::PhoneAnswer;
using platform::PhoneOs;
using platform::Value;

// Replaces the bridge's services with recorders and with values the test controls. The hooks
// capture this and read online and now at the moment of the call, so a test can change either
// between two steps.
class NativeAdTest : public NativeFixture {
  protected:
    void SetUp() override {
        // The base goes first because it loads the bridge whose services are replaced below.
        NativeFixture::SetUp();
        saved_ = GAME_DATA_INFO;
        IsShowAdSDK = true;
        IsTestQvAdSdk = false;
        auto& s = bridge.services;
        s.linkUp = [this] { return online; };
        s.serverTime = [this] { return now; };
        s.alert = [this](int code) { alerts.push_back(code); };
        s.send = [this](const std::string& key, const Value& fields) { sent.push_back({key, fields}); };
        s.dispatch = [this](const std::string& name, const Value&) { events.push_back(name); };
        // Keeps the step and ignores its delay; it runs when a test calls playEnds, so no test has
        // to wait.
        s.delayed = [this](float, std::function<void()> what) { delayed.push_back(std::move(what)); };
        s.addWinSpirit = [this] { ++energyGiven; };
        s.restartWithProp = [this](int mode, std::optional<int> prop, int stage) {
            // A missing prop is recorded as 0, which the test of the failure reward reads as "no
            // prop".
            restarts.push_back({mode, prop.value_or(0), stage});
        };
        bridge.ad.available[NativeAd::AdType::GameVideoAd] = true;
        // Stage 30 lies above the first stage that offers the Failure entry, 28, and energy 2
        // leaves room for the Energy entry, so both start with these gates open.
        GAME_DATA_INFO.curMaxStage_t.value = 30;
        GAME_DATA_INFO.curEnergy_t.value = 2;
    }
    void TearDown() override {
        GAME_DATA_INFO = saved_;
        resetGameConfigState();
        IsTestQvAdSdk = false;
        NativeFixture::TearDown();
    }
    // Drops the second half of the answer, which is true while the entry is held back by its
    // waiting time. Asking is not a pure query: for "Stage" it moves the entry count on.
    bool shows(const std::string& key) { return bridge.ad.isShowAdEntry(key).first; }
    // The phone reports the end of the play, and the 0.6 s wait passes.
    void playEnds(const std::string& result) {
        bridge.callGlobal("notifyisAdPlayableVungleResult", result);
        // The list is taken out before it runs, so a step that queues another one adds to a fresh
        // vector instead of the one being walked, and no step runs twice.
        for (auto& what : std::exchange(delayed, {})) {
            what();
        }
    }

    struct Sent {
        std::string key;
        Value fields;
    };
    struct Restart {
        int mode, prop, stage;
    };
    GameDataInfo saved_;
    bool online = true;
    std::int64_t now = 10000;
    std::vector<int> alerts;
    std::vector<Sent> sent;
    std::vector<std::string> events;
    std::vector<std::function<void()>> delayed;
    std::vector<Restart> restarts;
    int energyGiven = 0;
};

// Equal bounds leave one possible interval. With 3, the entries 4 and 7 are offered: three are
// passed over before the first offer, then two between offers. With 0, just the first entry is
// refused.
TEST_F(NativeAdTest, TheInterstitialIsOfferedEveryNthEntryOnceTheRangeArrives) {
    struct Case {
        int min, max;
        std::vector<bool> answers;
    };
    for (const Case& c : {Case{3, 3, {false, false, false, true, false, false, true}},
                          Case{0, 0, {false, true, true, true}}}) {
        SCOPED_TRACE(c.min);
        loadOn(PhoneOs::Android);
        // Set after loadOn, so the test does not depend on the hooks from SetUp outliving a load.
        bridge.services.linkUp = [] { return true; };
        bridge.ad.setInterval_N(401, c.min, c.max);
        std::vector<bool> answers;
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            answers.push_back(shows("Stage"));
        }
        EXPECT_EQ(answers, c.answers);
    }
}

TEST_F(NativeAdTest, TheFirstEntryFromLoginIsOfferedWhateverTheCountButOnlyWhenReadyAndOnline) {
    bridge.ad.stageFromLogin = true;
    // An entry refused for lack of a connection uses nothing up: the login flag stays set and the
    // count stays at 0, so the offer is still there once online.
    online = false;
    EXPECT_FALSE(shows("Stage"));
    EXPECT_TRUE(bridge.ad.stageFromLogin);
    EXPECT_EQ(bridge.ad.skip_n[401], 0);
    online = true;
    EXPECT_TRUE(shows("Stage"));
    EXPECT_FALSE(bridge.ad.stageFromLogin);
    // No range has arrived, so the offer came from the login flag alone, and with the flag spent
    // the next entry is refused.
    EXPECT_EQ(bridge.ad.interval_N[401].interval, -1);
    EXPECT_FALSE(shows("Stage"));
}

TEST_F(NativeAdTest, VideoEntriesFollowTheirDailyLimitWaitAndGates) {
    auto& d = GAME_DATA_INFO;
    // The last play was at 9900 and the wait is 3600 s. At 10000 the entry is held back with the
    // waiting mark set; at exactly 13500 it is offered, so the end of the wait is included.
    d.AdTimestamp_t.value[503] = now - 100;
    EXPECT_EQ(bridge.ad.isShowAdEntry("Energy"), std::make_pair(false, true));
    now = d.AdTimestamp_t.value[503] + 3600;
    EXPECT_EQ(bridge.ad.isShowAdEntry("Energy"), std::make_pair(true, false));
    d.curEnergy_t.value = max_spirit;
    EXPECT_FALSE(shows("Energy"));

    d.AdTimes_t.value[501] = 3;  // the configured plays per day
    EXPECT_EQ(bridge.ad.isShowAdEntry("Charge"), std::make_pair(false, false));

    for (const auto& [stage, offered] : {std::pair{27, false}, std::pair{28, true}}) {
        d.curMaxStage_t.value = stage;
        EXPECT_EQ(shows("Failure"), offered) << stage;
    }
    bridge.services.isFreeBattle = [] { return true; };
    EXPECT_FALSE(shows("Failure"));

    EXPECT_FALSE(shows("Nowhere"));
    IsShowAdSDK = false;
    // Energy goes below the maximum again, so that a full store cannot be what refuses the entry
    // and the ad switch is tested.
    d.curEnergy_t.value = 1;
    EXPECT_FALSE(shows("Energy"));
    loadOn(PhoneOs::Ios);
    IsShowAdSDK = true;
    EXPECT_FALSE(bridge.ad.isShowAdEntry("Failure").first);
}

TEST_F(NativeAdTest, APlayEndsFinishedSkippedOrFailedAsThePhoneReports) {
    bridge.ad.getQvAdUI("Energy");
    EXPECT_EQ(phone->callsOf("playAdType").front().arguments, (platform::ValueList{1}));
    playEnds("false");  // skipped or failed: nothing granted, the play stays pending
    EXPECT_EQ(alerts, std::vector<int>{ERROE_SERVER_CODE.ERR_AD_VIDEO_NOT_COMPLETED});
    EXPECT_EQ(energyGiven, 0);
    // The play has to stay pending, because the "true" below grants its reward without a new
    // request.
    EXPECT_EQ(bridge.ad.curAdId, 503);

    playEnds("true");
    EXPECT_EQ(energyGiven, 1);
    EXPECT_EQ(GAME_DATA_INFO.AdTimes_t.value[503], 1);
    EXPECT_EQ(GAME_DATA_INFO.AdTimestamp_t.value[503], now);
    playEnds("true");  // a second result for the same play
    EXPECT_EQ(energyGiven, 1);
    EXPECT_EQ(GAME_DATA_INFO.AdTimes_t.value[503], 1);
}

TEST_F(NativeAdTest, TheFailureRewardRestartsWithAFreePropOfItsKind) {
    GAME_DATA_INFO.curSelStage_t.value = 31;
    // Each round asks for a new play first, since a result without a pending play grants nothing.
    // Kinds 0 and 1 draw from one set of props, 2 restarts in mode 1 with another set, and 7 gives
    // no prop.
    for (int sub : {0, 1, 2, 7}) {
        bridge.ad.getQvAdUI("Failure", sub);
        playEnds("true");
    }
    ASSERT_EQ(restarts.size(), 4u);
    auto among = [](int prop, std::initializer_list<int> set) {
        return std::find(set.begin(), set.end(), prop) != set.end();
    };
    EXPECT_TRUE(among(restarts[0].prop, {145, 146, 148, 149, 150}));
    EXPECT_TRUE(among(restarts[1].prop, {145, 146, 148, 149, 150}));
    EXPECT_EQ(restarts[2].mode, 1);
    EXPECT_TRUE(among(restarts[2].prop, {164, 165, 166}));
    EXPECT_EQ(restarts[3].prop, 0);
    EXPECT_EQ(restarts[0].stage, 31);
    // All four plays count towards the daily limit, including the one that gave no prop.
    EXPECT_EQ(GAME_DATA_INFO.AdTimes_t.value[504], 4);
}

TEST_F(NativeAdTest, ServerAwardsAreAskedForOnlyOnline) {
    bridge.ad.getQvAdUI("Charge");
    playEnds("true");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key, "gsErrGetAdAward");
    EXPECT_EQ(sent[0].fields, Value::record({{"adid", 501}}));
    online = false;
    bridge.ad.getQvAdUI("Chapter");
    playEnds("true");
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(alerts.back(), ERROE_SERVER_CODE.ERR_NOT_NET);
    // This award is left to the server: the play is not counted here, unlike an Energy play, whose
    // count rises when it is granted.
    EXPECT_EQ(GAME_DATA_INFO.AdTimes_t.value[501], 0);
}

TEST_F(NativeAdTest, ReadinessFollowsThePhoneWhileAdsAreOn) {
    bridge.callGlobal("notifyisAdPlayableVungle", "false");
    EXPECT_FALSE(bridge.ad.videoReady());
    EXPECT_EQ(events, std::vector<std::string>{std::string(g_name_event_ui_Qvadgv_showstatus)});
    phone->answer("nativeutils/PersonalData", "isAdPlayableVungle", PhoneAnswer::success(1));
    bridge.ad.triAdPlayStatus();
    EXPECT_TRUE(bridge.ad.videoReady());
    IsShowAdSDK = false;
    // Reports are ignored while ads are off, so the readiness read before stays true.
    bridge.callGlobal("notifyisAdPlayableVungle", "false");
    EXPECT_TRUE(bridge.ad.videoReady());
}

// Ads off at the start skip the phone's video network; the server's flag switching them on initialises it
// then, once, and reads the video's readiness again.
TEST_F(NativeAdTest, AdsSwitchedOnAfterTheStartInitialiseTheVideoOnce) {
    IsShowAdSDK = false;
    // SetUp marks the video as ready; cleared here, a later true can only come from asking the
    // phone.
    bridge.ad.available[NativeAd::AdType::GameVideoAd] = false;
    bridge.ad.initAdSDK();
    bridge.ad.triAdPlayStatus();
    EXPECT_TRUE(phone->callsOf("AdVungleVideo_Init").empty());
    // The phone would now answer "ready", so readiness staying false after the next call proves
    // that the phone was not asked.
    phone->answer("nativeutils/PersonalData", "isAdPlayableVungle", PhoneAnswer::success(1));
    bridge.ad.adsSwitchedOn();
    EXPECT_FALSE(bridge.ad.videoReady()) << "still off: nothing is asked";
    EXPECT_TRUE(phone->callsOf("AdVungleVideo_Init").empty());

    IsShowAdSDK = true;
    bridge.ad.adsSwitchedOn();
    EXPECT_EQ(phone->callsOf("AdVungleVideo_Init").size(), 1u);
    EXPECT_TRUE(bridge.ad.videoReady());
    EXPECT_TRUE(shows("Energy"));

    IsShowAdSDK = false;
    bridge.callGlobal("notifyisAdPlayableVungle", "false");  // ignored while off
    phone->answer("nativeutils/PersonalData", "isAdPlayableVungle", PhoneAnswer::success(0));
    IsShowAdSDK = true;
    bridge.ad.adsSwitchedOn();
    // The phone's record covers the whole test, so a size of still 1 means that the second
    // switch-on made no further call.
    EXPECT_EQ(phone->callsOf("AdVungleVideo_Init").size(), 1u) << "initialised once";
    EXPECT_FALSE(bridge.ad.videoReady()) << "the readiness is read again";
}

TEST_F(NativeAdTest, TheTestSwitchGrantsAtOnceWithoutThePhone) {
    loadOn(PhoneOs::None);
    bridge.services.addWinSpirit = [this] { ++energyGiven; };
    IsTestQvAdSdk = true;
    now = 0;
    bridge.services.serverTime = [] { return std::int64_t{999999}; };
    EXPECT_TRUE(shows("Energy"));
    bridge.ad.getQvAdUI("Energy");
    // The reward is there without playEnds, so it is granted inside getQvAdUI itself.
    EXPECT_EQ(energyGiven, 1);
    EXPECT_TRUE(phone->calls().empty());
}

}  // namespace

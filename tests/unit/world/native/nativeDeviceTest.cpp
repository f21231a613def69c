// Device facts, background time, the energy-full notice, the exit time and the location.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NativeFixture.h"
#include "config/gameConfig.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

using platform::PhoneAnswer;
using platform::PhoneOs;
using platform::Value;

// The bridge reads and writes the global GAME_DATA_INFO, so the fixture copies it before each test
// and puts it back afterwards. Without that, an energy or time set here would leak into the next
// test. NativeFixture is set up first and torn down last, around this copy.
class NativeDeviceTest : public NativeFixture {
  protected:
    void SetUp() override {
        NativeFixture::SetUp();
        saved_ = GAME_DATA_INFO;
        // The text table is replaced by a function that names the row it was asked for, so a test
        // can see which row a notice used: row 122 reads "row 122".
        bridge.services.errorText = [](int row) { return "row " + std::to_string(row); };
    }
    void TearDown() override {
        GAME_DATA_INFO = saved_;
        NativeFixture::TearDown();
    }
    GameDataInfo saved_;
};

TEST_F(NativeDeviceTest, DeviceFactsAnswerByPlatformAndFailure) {
    auto& pd = bridge.personalData;
    phone->answer("nativeutils/PersonalData", "getDeviceBrand", PhoneAnswer::success("Acme"));
    phone->answer("nativeutils/PersonalData", "getDeviceModel", PhoneAnswer::failure("broken"));
    phone->answer("nativeutils/PersonalData", "isNetworkConnected", PhoneAnswer::failure("broken"));
    phone->answer("nativeutils/PersonalData", "isGPSLocationEnabled", PhoneAnswer::success(true));
    EXPECT_EQ(pd.getDeviceBrand(), "Acme");
    // A call that failed on Android still has a value: empty text for the model, false for the
    // network.
    EXPECT_EQ(pd.getDeviceModel(), "");
    EXPECT_EQ(pd.isNetworkConnected(), false);
    EXPECT_EQ(pd.isGPSLocationEnabled(), true);
    EXPECT_EQ(phone->callsOf("getDeviceBrand").front().signature, "()Ljava/lang/String;");
    // No answer was scripted for this question, and the result is then 0.
    EXPECT_EQ(pd.getIsHasQvSoft("com.example"), 0);

    loadOn(PhoneOs::Ios);
    auto& ios = bridge.personalData;
    // On iOS an absent value differs from a false one: brand and GPS state come back absent, while
    // the two network questions come back as plain false.
    EXPECT_EQ(ios.getDeviceBrand(), std::nullopt);
    EXPECT_EQ(ios.isGPSLocationEnabled(), std::nullopt);
    EXPECT_EQ(ios.isNetworkLocationEnabled(), false);
    EXPECT_EQ(ios.isNetworkConnected(), false);
    phone->answer("OSAppHelper", "is64bit", PhoneAnswer::success(1));
    EXPECT_EQ(ios.is64Bit(), true);
    EXPECT_EQ(ios.getUuid(), "");
}

TEST_F(NativeDeviceTest, GoingToTheBackgroundOnIosArmsTheNoticeOnlyWhenEnergyIsComing) {
    struct Case {
        const char* what;
        std::int64_t tag, energy, toFull;
        bool notice;
    };
    // The notice needs all three conditions: the reminder tag set, energy below the maximum, and a
    // wait above zero. The first case meets them with 3 energy and 1500 to go, so one notice with
    // a delay of 1500 is expected. Each later case breaks a single condition and expects none.
    for (const Case& c :
         {Case{"reminder on, 3 of 5", 1, 3, 1500, true}, Case{"energy full", 1, 5, 1500, false},
          Case{"reminder off", 0, 3, 1500, false}, Case{"nothing to wait", 1, 3, 0, false}}) {
        SCOPED_TRACE(c.what);
        loadOn(PhoneOs::Ios);
        phone->answer("OSAppHelper", "getDeviceTime", PhoneAnswer::success(1000));
        GAME_DATA_INFO.eneryTimeAlertTag_t.value = c.tag;
        GAME_DATA_INFO.curEnergy_t.value = c.energy;
        GAME_DATA_INFO.curEnergyTime_t.value = c.toFull;
        bridge.personalData.initGameTime();
        const auto notices = phone->callsOf("addLocalNotification");
        ASSERT_EQ(notices.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(notices.front().arguments.front(),
                      Value::record({{"bodyText", "row 122"}, {"delay", std::int64_t{1500}}}));
        }
        // The moment of leaving is noted in every case, also when no notice was armed, because the
        // time away is counted from it.
        EXPECT_EQ(bridge.personalData.backgroundSince, 1000.0);
    }
}

// On iOS the time away is the phone's clock now minus the clock noted by initGameTime: 1125 - 1000
// = 125. A clock set back to 900 would give -100, and the result is held at 0.
TEST_F(NativeDeviceTest, TheTimeAwayComesFromThePhoneAndNeverGoesBack) {
    loadOn(PhoneOs::Ios);
    EXPECT_EQ(bridge.personalData.getServiceBackGroundTime(), 0);  // no entry noted yet
    phone->answer("OSAppHelper", "getDeviceTime", PhoneAnswer::success(1000));
    bridge.personalData.initGameTime();
    phone->answer("OSAppHelper", "getDeviceTime", PhoneAnswer::success(1125));
    EXPECT_EQ(bridge.personalData.getServiceBackGroundTime(), 125);
    phone->answer("OSAppHelper", "getDeviceTime", PhoneAnswer::success(900));
    EXPECT_EQ(bridge.personalData.getServiceBackGroundTime(), 0);

    // On Android the phone counts the time itself, so its 77 is passed on without any entry noted
    // here, and a failed call counts as 0.
    loadOn(PhoneOs::Android);
    phone->answer("nativeutils/PersonalData", "getServiceBackGroundTime", PhoneAnswer::success(77));
    EXPECT_EQ(bridge.personalData.getServiceBackGroundTime(), 77);
    phone->answer("nativeutils/PersonalData", "getServiceBackGroundTime", PhoneAnswer::failure("broken"));
    EXPECT_EQ(bridge.personalData.getServiceBackGroundTime(), 0);
}

TEST_F(NativeDeviceTest, ClosingTellsAndroidTheSecondsToFullEnergy) {
    // With energy at max_spirit the leftover 300 must not reach the phone: closing first clears
    // the stored time to 0 and then sends that. With energy at 2 the stored 420 goes out
    // unchanged.
    GAME_DATA_INFO.curEnergy_t.value = max_spirit;
    GAME_DATA_INFO.curEnergyTime_t.value = 300;
    bridge.callGlobal("gameExitDistory", "");
    EXPECT_EQ(GAME_DATA_INFO.curEnergyTime_t.value, 0);
    GAME_DATA_INFO.curEnergy_t.value = 2;
    GAME_DATA_INFO.curEnergyTime_t.value = 420;
    bridge.callGlobal("gameExitDistory", "");
    const auto calls = phone->callsOf("setExitGameTime");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arguments.front(), 0);
    EXPECT_EQ(calls[1].arguments.front(), 420);
}

TEST_F(NativeDeviceTest, ALocationRequestThatFailsAnswersFalseAtOnce) {
    for (PhoneOs os : {PhoneOs::Android, PhoneOs::Ios}) {
        loadOn(os);
        // Both platforms' method names are scripted, so one loop body serves both passes.
        phone->answer("nativeutils/PersonalData", "startLocationService", PhoneAnswer::failure("off"));
        phone->answer("LocationUtil", "StartLocationWithLuaCallback", PhoneAnswer::failure("off"));
        std::vector<std::string> heard;
        bridge.personalData.startLocationService(
            [&](const platform::ValueList& v) { heard.push_back(v.at(0).asText()); });
        // The callback has already run when startLocationService returns; no frame is stepped and
        // no handle is called in between.
        EXPECT_EQ(heard, std::vector<std::string>{"false"});
    }
    loadOn(PhoneOs::Android);
    std::vector<std::string> heard;
    bridge.personalData.startLocationService(
        [&](const platform::ValueList& v) { heard.push_back(v.at(0).asText()); });
    // A request that did not fail stays silent until the phone calls back through the handle it
    // was given as its first argument.
    EXPECT_TRUE(heard.empty());
    const int handle = phone->callsOf("startLocationService").front().callbackHandle(0);
    bridge.runCallback(handle, {"31.2:121.5"});
    EXPECT_EQ(heard, std::vector<std::string>{"31.2:121.5"});
}

}  // namespace

// Share, app update, analytics, HTTP and carrier billing through the bridge, and the desktop phone's
// stand-ins behind them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NativeFixture.h"
#include "config/GameSettings.h"
#include "platform/files/FileUtils.h"
#include "platform/native/DesktopPhone.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "tests/support/TempDir.h"

namespace {

using platform::PhoneAnswer;
using platform::PhoneOs;
using platform::Value;

using NativeServicesTest = NativeFixture;

// The returned number is the phone's own status, and absent stands for both a broken call and a
// platform without sharing. A caller must therefore test for a value before comparing it with 0.
TEST_F(NativeServicesTest, ShareAnswersTheStatusOrAbsent) {
    phone->answer("share/Share", "shareImage", PhoneAnswer::success(2));
    EXPECT_EQ(bridge.share.shareImage(NativeShare::Platform::WECHAT_MOMENTS, "/tmp/card.png"), 2);
    // The platform enum travels as its plain number, so WECHAT_MOMENTS reaches the phone as 1.
    EXPECT_EQ(phone->callsOf("shareImage").front().arguments, (platform::ValueList{1, "/tmp/card.png"}));
    phone->answer("share/Share", "shareImage", PhoneAnswer::failure("broken"));
    EXPECT_EQ(bridge.share.shareImage(1, "/tmp/card.png"), std::nullopt);
    loadOn(PhoneOs::Ios);
    phone->answer("OSAppHelper", "shareApp", PhoneAnswer::success(0));
    EXPECT_EQ(bridge.share.shareApp(0, "i", "t", "d", "e"), 0);
    // On iOS the texts travel inside one record instead of as separate arguments; the fourth
    // argument, "d", is found under "description".
    EXPECT_EQ(phone->calls().front().arguments.front().get("description"), "d");
    loadOn(PhoneOs::None);
    EXPECT_EQ(bridge.share.shareText(0, "hi"), std::nullopt);
}

TEST_F(NativeServicesTest, AppUpdateCallsReachAndroidOnly) {
    bridge.update.updateAPK("https://example.invalid/app.apk");
    bridge.update.stopUpdateTimer();
    bridge.update.updateArrange();
    bridge.update.checkUpdate();
    std::vector<std::string> methods;
    for (const auto& call : phone->calls()) {
        methods.push_back(call.method);
        EXPECT_EQ(call.className, "update/UpdateUtil");
    }
    // The list is compared in call order, so it proves both the method each call maps to and that
    // none of them sends anything extra.
    EXPECT_EQ(methods, (std::vector<std::string>{"downloadAPK", "stopTimer", "arrage", "checkUpdate"}));
    loadOn(PhoneOs::Ios);
    bridge.update.updateArrange();
    EXPECT_TRUE(phone->calls().empty());
}

TEST_F(NativeServicesTest, AnalyticsParametersBecomeTextPairs) {
    struct Case {
        std::optional<NativeAnalytics::Parameters> parameters;
        std::size_t texts;
        const char* signature;
    };
    // The parameters are flattened behind category and key, two texts per pair: 2 + 2 * 2 = 6
    // texts for a and b, and only 2 when there are none. The signature has to grow with them,
    // because Java finds a method by its exact signature.
    for (const Case& c :
         {Case{NativeAnalytics::Parameters{{"a", "1"}, {"b", "2"}}, 6,
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
               "String;Ljava/lang/String;)V"},
          Case{std::nullopt, 2, "(Ljava/lang/String;Ljava/lang/String;)V"}}) {
        // Earlier calls are cleared so that front() below is the call of this case.
        phone->clear();
        EXPECT_EQ(bridge.analytics.logCount("cat", "key", c.parameters), true);
        const auto call = phone->callsOf("recordCountEvent").front();
        EXPECT_EQ(call.arguments.size(), c.texts);
        EXPECT_EQ(call.signature, c.signature);
    }
    bridge.analytics.logCalculate("cat", "key", 5, NativeAnalytics::Parameters{{"k", "v"}});
    // The value 5 is sent as an int (I) between the two names and the pair texts.
    EXPECT_EQ(phone->callsOf("recordCalculateEvent").front().signature,
              "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V");
    bridge.analytics.setUploadPolicy(3);
    // The caller passes one number, yet the Java method takes an int and a long (IJ), so the
    // bridge supplies the second one.
    EXPECT_EQ(phone->callsOf("setUploadPolicy").front().signature, "(IJ)V");
    loadOn(PhoneOs::Ios);
    EXPECT_EQ(bridge.analytics.logStringProperty("c", "k", "v"), std::nullopt);
}

TEST_F(NativeServicesTest, CarrierBillingAnswersAndTheirJudgement) {
    EXPECT_EQ(bridge.charge.getMobileNetworkType(), 0);  // the recording phone answers nothing
    phone->answer("payment/Payment", "getMobileNetworkType", PhoneAnswer::success(2));
    EXPECT_EQ(bridge.charge.getMobileNetworkType(), 2);
    std::vector<std::string> answers;
    bridge.charge.requestIGamePay("code", "order-1", 6,
                                  [&](const std::string& json) { answers.push_back(json); });
    bridge.charge.requestAndPay("code", "order-1");
    // requestAndPay uses the same phone method as requestIGamePay but takes no callback, and sends
    // -1 as its last argument.
    EXPECT_EQ(phone->callsOf("request")[1].arguments.back(), -1);
    // The callback handle is the fourth argument of the first request, hence index 3.
    bridge.runCallback(phone->callsOf("request")[0].callbackHandle(3),
                       {"{\"result\": \"success\", \"price\": \"6\"}"});
    EXPECT_EQ(answers.size(), 1u);

    struct Case {
        int carrier;
        const char* json;
        bool paid;
    };
    // Each carrier is judged by its own fields, here against order "o" and price 6. Carrier 1
    // needs success, the matching productCode and a detail of exactly "0", so "10" fails. Carrier
    // 2 needs success and the matching productCode. Carrier 3 is judged by success and price, so
    // "6" pays and "7" does not. Text that cannot be parsed counts as unpaid instead of raising an
    // error.
    for (const Case& c :
         {Case{1, R"({"result": "success", "productCode": "o", "detail": "0"})", true},
          Case{1, R"({"result": "success", "productCode": "o", "detail": "10"})", false},
          Case{1, R"({"result": "success", "productCode": "other", "detail": "0"})", false},
          Case{2, R"({"result": "success", "productCode": "o"})", true},
          Case{2, R"({"result": "fail", "productCode": "o"})", false},
          Case{3, R"({"result": "success", "price": "6"})", true},
          Case{3, R"({"result": "success", "price": "7"})", false}, Case{3, "not json", false}}) {
        EXPECT_EQ(carrierPaymentSucceeded(c.carrier, c.json, "o", 6), c.paid) << c.json;
    }
    loadOn(PhoneOs::Ios);
    EXPECT_EQ(bridge.charge.getMobileNetworkType(), 0);
    EXPECT_TRUE(bridge.charge.getMusicEnabled());
    bridge.charge.requestUniPay("code", "o", [](const std::string&) {});
    // On iOS the billing calls answer from fixed values and never reach the phone.
    EXPECT_TRUE(phone->calls().empty());
}

// The desktop phone as the settings make it: the answers arrive on a later frame.
class DesktopPhoneTest : public NativeFixture {
  protected:
    // Shared cards and the device id are written below the writable path, so it points to this
    // test's own directory. A scene has to be running and stepped before the first request, since
    // the answers arrive with the director's frames.
    void SetUp() override {
        NativeFixture::SetUp();
        platform::FileUtils::instance().setWritablePath(dir_.string());
        platform::Director::instance().runWithScene(platform::Scene::create());
        platform::Director::instance().stepFrame(1.0f / 60);
    }
    // The delays are fixed here, whatever the test put in its settings: 0.1 seconds is about 6
    // frames of 1/60, and an ad of 1 second about 60. That is why 30 frames are enough for a plain
    // answer and 120 for the end of an ad.
    void useDesktop(platform::DesktopPhoneSettings settings) {
        settings.answerDelay = 0.1f;
        settings.adSeconds = 1;
        bridge.load(std::make_unique<platform::DesktopPhone>(std::move(settings)));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(1.0f / 60);
        }
    }
    testsupport::TempDir dir_{"hexpop-phone"};
};

TEST_F(DesktopPhoneTest, TheAdScreenReportsFinishedSkippedOrFailed) {
    using Outcome = platform::DesktopPhoneSettings::AdOutcome;
    struct Case {
        Outcome outcome;
        const char* result;
    };
    // Only a finished ad answers "true"; skipped and failed cannot be told apart by the listener.
    for (const Case& c :
         {Case{Outcome::Finished, "true"}, Case{Outcome::Skipped, "false"}, Case{Outcome::Failed, "false"}}) {
        platform::DesktopPhoneSettings settings;
        settings.adOutcome = c.outcome;
        useDesktop(settings);
        std::vector<std::string> results;
        // The handler holds this pass's vector by reference, so each pass defines it anew before
        // any frame runs.
        bridge.defineGlobal("notifyisAdPlayableVungleResult",
                            [&](const std::optional<std::string>& r) { results.push_back(r.value_or("")); });
        bridge.ad.playAdType(NativeAd::AdType::GameVideoAd);
        frames(120);
        EXPECT_EQ(results, std::vector<std::string>{c.result}) << c.result;
    }
}

// A phone replaced while an answer of its waits for its frame (the ad screen's end) answers nothing: it is
// gone, and reaching it would read freed memory.
TEST_F(DesktopPhoneTest, AnAnswerOfAPhoneReplacedMeanwhileIsDropped) {
    useDesktop({});
    std::vector<std::string> results;
    bridge.defineGlobal("notifyisAdPlayableVungleResult",
                        [&](const std::optional<std::string>& r) { results.push_back(r.value_or("")); });
    bridge.ad.playAdType(NativeAd::AdType::GameVideoAd);
    // Two frames are about 0.03 seconds, well short of both the answer delay and the ad's length,
    // so the answer is still pending when the phone is replaced.
    frames(2);
    useDesktop({});
    // Two seconds of frames go far past the time at which the first phone would have answered.
    frames(120);
    EXPECT_TRUE(results.empty()) << "the replaced phone answered";
}

TEST_F(DesktopPhoneTest, PurchasesAreAnsweredAsTheSettingsSay) {
    using Outcome = platform::DesktopPhoneSettings::PurchaseOutcome;
    struct Case {
        Outcome outcome;
        bool repeat;
        std::vector<std::string> heard;
    };
    // purchaseRepeat delivers the paid result twice for one purchase, which is how the tests
    // imitate a store that reports an order again.
    for (const Case& c : {Case{Outcome::Paid, false, {"paid"}}, Case{Outcome::Paid, true, {"paid", "paid"}},
                          Case{Outcome::Cancelled, false, {"failed cancelled"}},
                          Case{Outcome::Refused, false, {"failed refused"}}}) {
        platform::DesktopPhoneSettings settings;
        settings.purchase = c.outcome;
        settings.purchaseRepeat = c.repeat;
        useDesktop(settings);
        std::vector<std::string> heard;
        std::vector<std::string> orders;
        bridge.defineGlobal("notifyGooglePlayPayResult", [&](const std::optional<std::string>& json) {
            heard.push_back("paid");
            // The order id is taken from the result's JSON so that repeated results can be
            // compared below.
            orders.push_back(Value::parseJson(json.value_or(""))->get("orderId").asText());
        });
        bridge.defineGlobal("notifyGooglePlayPayResultFaild", [&](const std::optional<std::string>& why) {
            heard.push_back("failed " + why.value_or(""));
        });
        bridge.personalData.gotoGooglePlayPay("leaves_60");
        EXPECT_TRUE(heard.empty());  // never within the call
        frames(30);
        EXPECT_EQ(heard, c.heard);
        // Only the repeated case collects two orders. Both must carry the same id, because
        // crediting once depends on recognising it.
        if (orders.size() == 2) {
            EXPECT_EQ(orders[0], orders[1]);
        }
    }
}

TEST_F(DesktopPhoneTest, ShareWritesTheCardAsPngOrReportsTheFailure) {
    const std::string card = (dir_ / "card.png").string();
    // The first eight bytes are the PNG signature; what follows is filler, so the file is no real
    // picture.
    std::ofstream(card, std::ios::binary) << "\x89PNG\r\n\x1a\nrest";
    useDesktop({});
    EXPECT_EQ(bridge.share.shareImage(1, card), 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "share/moments-1.png"));
    // A source file that does not exist gives status 4, not an absent value: the phone did answer.
    EXPECT_EQ(bridge.share.shareImage(1, (dir_ / "missing.png").string()), 4);
    platform::DesktopPhoneSettings failing;
    failing.shareStatus = 2;
    useDesktop(failing);
    EXPECT_EQ(bridge.share.shareImage(1, card), 2);
    // A phone set to fail with status 2 reports it and writes no card.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "share/moments-2.png"));
}

TEST_F(DesktopPhoneTest, CarrierDeviceAndLocationAnswers) {
    platform::DesktopPhoneSettings settings;
    settings.carrierType = 3;
    settings.carrierPays = true;
    settings.location = "31.2:121.5";
    useDesktop(settings);
    // The carrier is answered within the call, while payment and location need the frames stepped
    // below.
    EXPECT_EQ(bridge.charge.getMobileNetworkType(), 3);
    std::string answer;
    bridge.charge.requestIGamePay("code", "o", 6, [&](const std::string& json) { answer = json; });
    std::string place;
    bridge.personalData.startLocationService([&](const platform::ValueList& v) { place = v.at(0).asText(); });
    frames(30);
    // The phone's answer is run through the same judgement the game uses, so the JSON it builds
    // must keep the fields carrier 3 is judged by.
    EXPECT_TRUE(carrierPaymentSucceeded(3, answer, "o", 6)) << answer;
    EXPECT_EQ(place, "31.2:121.5");
    const std::string id = bridge.personalData.getUuid();
    EXPECT_FALSE(id.empty());
    useDesktop({});
    EXPECT_EQ(bridge.personalData.getUuid(), id);  // kept in the writable directory
    EXPECT_FALSE(bridge.personalData.getOSVersion().value_or("").empty());
}

}  // namespace

namespace {

TEST(PhoneSettingsTest, ThePhoneSectionAppliesWholeOrNotAtAll) {
    resetGameSettings();
    loadGameSettingsFromText(
        R"({"phone": {"platform": "ios", "adResult": "skipped", "purchaseResult": "refused", "carrierType": 2,
                      "shareStatus": 3, "location": "1:2", "purchaseRepeat": true}})",
        "settings.json");
    EXPECT_EQ(g_phoneSettings.os, platform::PhoneOs::Ios);
    EXPECT_EQ(g_phoneSettings.adOutcome, platform::DesktopPhoneSettings::AdOutcome::Skipped);
    EXPECT_EQ(g_phoneSettings.purchase, platform::DesktopPhoneSettings::PurchaseOutcome::Refused);
    EXPECT_EQ(g_phoneSettings.carrierType, 2);
    EXPECT_EQ(g_phoneSettings.shareStatus, 3);
    EXPECT_TRUE(g_phoneSettings.purchaseRepeat);
    // The four texts fail in different ways: a carrier out of range, an unknown word, text where a
    // number belongs, and a list in place of the section. The third also holds a valid platform,
    // so os staying at Ios shows that one bad key holds back the good ones beside it.
    for (const char* bad :
         {R"({"phone": {"carrierType": 4}})", R"({"phone": {"adResult": "maybe"}})",
          R"({"phone": {"platform": "android", "shareStatus": "0"}})", R"({"phone": []})"}) {
        const GameSettingsReport report = loadGameSettingsFromText(bad, "settings.json");
        EXPECT_TRUE(report.appliedKeys.empty()) << bad;
        EXPECT_EQ(g_phoneSettings.os, platform::PhoneOs::Ios) << bad;
    }
    // The settings are global, so they are reset for the tests that follow; the default platform
    // is Android.
    resetGameSettings();
    EXPECT_EQ(g_phoneSettings.os, platform::PhoneOs::Android);
}

}  // namespace

// The bridge core: platform flags, the call conventions, failure values, callbacks and entry points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NativeFixture.h"
#include "platform/scene/Director.h"

namespace {

using platform::PhoneAnswer;
using platform::PhoneOs;
using platform::Value;

using NativeBridgeTest = NativeFixture;

// All cases load the same bridge in turn, so each load must also clear the flag that the one
// before it set.
TEST_F(NativeBridgeTest, LoadingSetsTheFlagsOfThePhonesPlatform) {
    struct Case {
        PhoneOs os;
        bool ios;
        bool android;
        const char* name;
    };
    for (const Case& c :
         {Case{PhoneOs::Android, false, true, "android"}, Case{PhoneOs::Ios, true, false, "ios"},
          Case{PhoneOs::None, false, false, "unknown"}}) {
        SCOPED_TRACE(c.name);
        loadOn(c.os);
        EXPECT_EQ(PLATFORM_IOS, c.ios);
        EXPECT_EQ(PLATFORM_ANDROID, c.android);
        EXPECT_EQ(OS_NAME, c.name);
    }
}

TEST_F(NativeBridgeTest, ADesktopTargetCallsNothingAndAnswersAbsent) {
    loadOn(PhoneOs::None);
    // Absent means that there is no phone to ask. It differs from the 0 that getVersionCode
    // answers when a phone was asked and failed.
    EXPECT_EQ(bridge.getVersionCode(), std::nullopt);
    EXPECT_EQ(bridge.getVersionName(), std::nullopt);
    bridge.logException("title", "trace");
    bridge.openWebURL("https://example.invalid");
    bridge.exitGame();
    EXPECT_TRUE(phone->calls().empty());
}

TEST_F(NativeBridgeTest, VersionQueriesAnswerTheFailureValueWhenThePhoneFails) {
    phone->answer("nativeutils/NativeUtil", "getVersionCode", PhoneAnswer::failure("broken"));
    phone->answer("nativeutils/NativeUtil", "getVersionName", PhoneAnswer::failure("broken"));
    EXPECT_EQ(bridge.getVersionCode(), 0);
    EXPECT_EQ(bridge.getVersionName(), "");

    phone->answer("nativeutils/NativeUtil", "getVersionCode", PhoneAnswer::success(37));
    phone->answer("nativeutils/NativeUtil", "getVersionName", PhoneAnswer::success("2.1"));
    EXPECT_EQ(bridge.getVersionCode(), 37);
    EXPECT_EQ(bridge.getVersionName(), "2.1");
    // The JNI signature of a method without parameters that returns an int. It has to match the
    // Java method, or the lookup on the phone fails.
    EXPECT_EQ(phone->callsOf("getVersionCode").front().signature, "()I");
}

TEST_F(NativeBridgeTest, ExitGameEndsTheLoopFirstAndRunsItsCallbackOnce) {
    int runs = 0;
    bool endedBefore = false;
    bridge.exitGame([&] {
        ++runs;
        // Read while the callback runs, because checking after exitGame returned could not show
        // which of the two came first.
        endedBefore = platform::Director::instance().isEnded();
    });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(endedBefore);
    ASSERT_EQ(phone->callsOf("exitGame").size(), 1u);
    EXPECT_EQ(phone->callsOf("exitGame").front().className, "nativeutils/NativeUtil");

    // The ended state belongs to the Director singleton; without the reset the last check would
    // pass on what the first exit left behind.
    platform::Director::instance().reset();
    bridge.exitGame();
    EXPECT_TRUE(platform::Director::instance().isEnded());
}

TEST_F(NativeBridgeTest, ScriptErrorsReachTheCrashServiceInEachConvention) {
    bridge.logException("boom", "at line 3");
    ASSERT_EQ(phone->callsOf("sendScriptException").size(), 1u);
    const auto android = phone->callsOf("sendScriptException").front();
    // Android gets title and trace as two arguments in this order, while iOS gets one record with
    // named fields.
    EXPECT_EQ(android.arguments, (platform::ValueList{"boom", "at line 3"}));

    loadOn(PhoneOs::Ios);
    bridge.logException("boom", "at line 3");
    // loadOn pointed phone at a new recorder, so front() is the iOS call and not the earlier
    // Android one.
    const auto ios = phone->callsOf("sendScriptException").front();
    EXPECT_EQ(ios.className, "OSAppHelper");
    EXPECT_EQ(ios.arguments.front(), Value::record({{"title", "boom"}, {"exception", "at line 3"}}));
}

TEST_F(NativeBridgeTest, CallbacksRunOnceUnlessKeptForRepeatedAnswers) {
    std::vector<std::string> heard;
    // The returned handle is the only link to the callback. This one is forgotten after its first
    // answer, so "b" goes unheard; the one kept with true hears both "c" and "d".
    const int once =
        bridge.keepCallback([&](const platform::ValueList& v) { heard.push_back(v.at(0).asText()); });
    const int kept = bridge.keepCallback(
        [&](const platform::ValueList& v) { heard.push_back("kept " + v.at(0).asText()); }, true);
    bridge.runCallback(once, {"a"});
    bridge.runCallback(once, {"b"});
    bridge.runCallback(kept, {"c"});
    bridge.runCallback(kept, {"d"});
    // A handle that was not given out is ignored and does not raise an error.
    bridge.runCallback(999, {"nobody"});
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "kept c", "kept d"}));
}

TEST_F(NativeBridgeTest, LoadingAgainGivesNewPartsAndForgetsTheOldPhonesCallbacks) {
    int callbacks = 0;
    int globals = 0;
    // Kept for repeated answers, so it is the load that silences it and not an earlier run.
    const int handle = bridge.keepCallback([&](const platform::ValueList&) { ++callbacks; }, true);
    bridge.defineGlobal("showUpdateDialog", [&](const std::optional<std::string>&) { ++globals; });
    phone->answer("nativeutils/HTTPUtil", "post", PhoneAnswer::success(true));
    bridge.http.post("u", "b");
    // Makes sure that there is a post to forget; otherwise the empty list after loading would
    // prove nothing.
    ASSERT_EQ(bridge.http.posts().size(), 1u);
    bridge.ad.curAdId = 503;
    loadOn(PhoneOs::Android);
    bridge.runCallback(handle, {});
    // Entry points set with defineGlobal survive the load, unlike callbacks, so this one still
    // runs once.
    bridge.callGlobal("showUpdateDialog", std::nullopt);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(globals, 1);
    EXPECT_TRUE(bridge.http.posts().empty());
    EXPECT_EQ(bridge.ad.curAdId, std::nullopt);
    // The bridge's own entry points are in place again after the load, next to those a caller
    // defined.
    EXPECT_TRUE(bridge.hasGlobal("notifyisAdPlayableVungleResult"));
    EXPECT_TRUE(PLATFORM_ANDROID);
}

}  // namespace

/*
 * Connects the game to the phone it runs on: calls go out through the Phone object, and answers
 * come back through numbered callbacks or named global functions. Loading a phone sets the
 * platform flags that the parts test before each call, then replaces the parts with fresh ones.
 * The bridge also owns the one-second game clock and must stop it before it goes away.
 */
#include "world/native/native.h"

#include <utility>

#include "config/GameSettings.h"
#include "config/config.h"
#include "platform/base/Log.h"
#include "platform/native/DesktopPhone.h"
#include "platform/scene/Director.h"

// Has to stay above nativeLoaded: globals of one source file are built from top to bottom, and
// load() needs a finished bridge.
NativeBridge native;

namespace {

// The bridge is in place from the start, before the entry or the hot updater loads it again.
[[maybe_unused]] const bool nativeLoaded = (native.load(), true);

}  // namespace

// Without a linkUp service the game's global connection flag decides.
bool NativeGameServices::isLinkUp() const {
    return linkUp ? linkUp() : g_connetNetStatus;
}

// PersonalData defines its globals while the bridge is still being built, so globals_ must be
// declared ahead of personalData in the class. The platform flags are not set here but in load().
NativeBridge::NativeBridge()
    : phone_(std::make_unique<platform::DesktopPhone>(&g_phoneSettings)),
      personalData(this),
      share(this),
      analytics(this),
      http(this),
      update(this),
      charge(this),
      ad(this) {
    phone_->setHost(this);
}

// Takes the tick off the scheduler, which would otherwise go on calling it after the bridge is
// gone.
NativeBridge::~NativeBridge() {
    stopGameClock();
}

void NativeBridge::load(std::unique_ptr<platform::Phone> phone) {
    phone_ = phone ? std::move(phone) : std::make_unique<platform::DesktopPhone>(&g_phoneSettings);
    phone_->setHost(this);
    switch (phone_->os()) {
        case platform::PhoneOs::Ios:
            PLATFORM_IOS = true;
            PLATFORM_ANDROID = false;
            OS_NAME = "ios";
            break;
        case platform::PhoneOs::Android:
            PLATFORM_IOS = false;
            PLATFORM_ANDROID = true;
            OS_NAME = "android";
            break;
        case platform::PhoneOs::None:
            PLATFORM_IOS = false;
            PLATFORM_ANDROID = false;
            OS_NAME = "unknown";
            break;
    }
    // Callbacks handed to the old phone go with it. Globals stay: the parts define theirs again, and
    // one defined by the game (the updater's showUpdateDialog) outlives a new bridge.
    callbacks_.clear();
    // A new part starts with payHandle_ at -1. Keeping the old part would leave it with a handle
    // whose callback was just cleared, and the iOS store's answers would go nowhere.
    personalData = PersonalData(this);
    share = NativeShare(this);
    analytics = NativeAnalytics(this);
    http = NativeHttpUtil(this);
    update = NativeUpdate(this);
    charge = NativeCharge(this);
    ad = NativeAd(this);
}

// On failure the result holds the reason as text, so a caller must test ok before it reads the
// result as a value.
platform::PhoneAnswer NativeBridge::callAndroid(const std::string& classPath, const std::string& method,
                                                const platform::ValueList& arguments,
                                                const std::string& signature) {
    platform::PhoneAnswer answer = phone_->callAndroid(classPath, method, arguments, signature);
    if (!answer.ok) {
        platform::logf(platform::LogLevel::Warning, "phone call {} {} failed: {}", classPath, method,
                       answer.result.asText());
    }
    return answer;
}

platform::PhoneAnswer NativeBridge::callIos(const std::string& className, const std::string& method,
                                            const platform::Value& arguments) {
    platform::PhoneAnswer answer = phone_->callIos(className, method, arguments);
    if (!answer.ok) {
        platform::logf(platform::LogLevel::Warning, "phone call {} {} failed: {}", className, method,
                       answer.result.asText());
    }
    return answer;
}

// The callback runs on each platform, after the director was told to end and, on Android, after
// the phone call.
void NativeBridge::exitGame(const std::function<void()>& callback) {
    platform::Director::instance().end();
    if (PLATFORM_ANDROID) {
        callAndroid("nativeutils/NativeUtil", "exitGame", {}, "()V");
    }
    if (callback) {
        callback();
    }
}

void NativeBridge::logException(const std::string& title, const std::string& exception) {
    if (PLATFORM_ANDROID) {
        callAndroid("crashreport/CrashReport", "sendScriptException", {title, exception},
                    "(Ljava/lang/String;Ljava/lang/String;)V");
    } else if (PLATFORM_IOS) {
        callIos("OSAppHelper", "sendScriptException",
                platform::Value::record({{"title", title}, {"exception", exception}}));
    }
}

void NativeBridge::openWebURL(const std::string& url) {
    if (PLATFORM_ANDROID) {
        callAndroid("nativeutils/NativeUtil", "openWebURL", {url}, "(Ljava/lang/String;)V");
    } else if (PLATFORM_IOS) {
        callIos("OSAppHelper", "openURL", platform::Value::record({{"arg", url}}));
    }
}

// Off Android the code is absent; 0 stands for a failed call.
std::optional<int> NativeBridge::getVersionCode() {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    const platform::PhoneAnswer answer = callAndroid("nativeutils/NativeUtil", "getVersionCode", {}, "()I");
    return answer.ok ? static_cast<int>(answer.result.asInt()) : 0;
}

std::optional<std::string> NativeBridge::getVersionName() {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    const platform::PhoneAnswer answer =
        callAndroid("nativeutils/NativeUtil", "getVersionName", {}, "()Ljava/lang/String;");
    return answer.ok ? answer.result.asText() : std::string();
}

// Stops the earlier clock first, so a second start does not leave two ticks running.
void NativeBridge::startGameClock(std::function<void(float)> tick) {
    stopGameClock();
    gameClock_ = platform::Director::instance().scheduler().schedule(std::move(tick), nullptr, 1.0f);
}

// A handle of 0 means no clock, which makes a repeated stop do nothing.
void NativeBridge::stopGameClock() {
    if (gameClock_ != 0) {
        platform::Director::instance().scheduler().unschedule(gameClock_);
        gameClock_ = 0;
    }
}

// Numbers go up and load() does not reset them, so a late answer for an old phone's handle can't
// reach a newer callback.
int NativeBridge::keepCallback(Callback callback, bool repeated) {
    const int handle = nextHandle_++;
    callbacks_[handle] = {std::move(callback), repeated};
    return handle;
}

void NativeBridge::dropCallback(int handle) {
    callbacks_.erase(handle);
}

void NativeBridge::defineGlobal(const std::string& name, GlobalFunction function) {
    globals_[name] = std::move(function);
}

void NativeBridge::callGlobal(const std::string& name, const std::optional<std::string>& argument) {
    auto it = globals_.find(name);
    if (it == globals_.end()) {
        platform::logf(platform::LogLevel::Warning, "phone called {}, which the game does not define", name);
        return;
    }
    GlobalFunction function = it->second;  // the function may define globals again
    function(argument);
}

// An unknown handle is ignored without a log, as it may have been dropped or used already: a
// one-time handle 7 runs once, and a second answer for 7 returns here.
void NativeBridge::runCallback(int handle, const platform::ValueList& values) {
    auto it = callbacks_.find(handle);
    if (it == callbacks_.end()) {
        return;
    }
    // Copied, and erased if it is for one use, before the call, because the callback may itself
    // change the table and invalidate the iterator.
    Callback callback = it->second.callback;
    if (!it->second.repeated) {
        callbacks_.erase(it);
    }
    callback(values);
}

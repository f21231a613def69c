/*
 * Each native call is matched by class path and method name and gets its PhoneAnswer at once; news
 * a phone would bring later goes through callback or global to later, which queues it on the
 * Director's scheduler. callAndroid hands on to the personal data, share or payment handler, and
 * ads and store purchases branch off the personal data one. Queued work holds the object's raw
 * address, so the alive token has to be tested before that address is used. The device id, the
 * order counter and the list of shared files are kept in the object between calls.
 */
#include "platform/native/DesktopPhone.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/native/AdScreen.h"
#include "platform/native/HttpClient.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// The ad type that playAd answers with a single notice: no screen goes up and no watched result
// follows.
constexpr int kInterstitial = 4;
constexpr int kAdZOrder = 100000;  // above every screen of the game, the update dialog included

// A missing argument reads as empty text, so a short list is never indexed past its end.
std::string text(const ValueList& arguments, std::size_t index) {
    return index < arguments.size() ? arguments[index].asText() : std::string();
}

// The default of -1 suits callback handles: callback() drops a negative one, so a call that brings
// no handle simply gets no later answer.
int integer(const ValueList& arguments, std::size_t index, int fallback = -1) {
    return index < arguments.size() ? static_cast<int>(arguments[index].asInt(fallback)) : fallback;
}

// The search for the value starts at index 9, just past "MemTotal:", so "MemTotal:   16314212 kB"
// gives "16314212 kB", unit included. The result is empty when the file cannot be opened or has no
// such line.
std::string memTotal() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("MemTotal:")) {
            const auto first = line.find_first_not_of(' ', 9);
            return first == std::string::npos ? std::string() : line.substr(first);
        }
    }
    return {};
}

// This is the kernel's release text, which getAndroidVersion answers; empty when uname fails.
std::string osRelease() {
    struct utsname names {};
    return ::uname(&names) == 0 ? std::string(names.release) : std::string();
}

// Appends a crash report to crash.log in the writable directory; a new log is 0600, as a report may
// quote the player's data.
void writeCrashReport(const std::string& title, const std::string& trace) {
    const std::string dir = FileUtils::instance().writablePath();
    // An empty directory would turn the path below into "/crash.log" at the root of the file
    // system, so the report is dropped and only its title logged.
    if (dir.empty()) {
        logf(LogLevel::Error, "crash report not written (no writable directory): {}", title);
        return;
    }
    const WallTime t = Clocks::wall().now();
    const std::string report = fmt::format("=== {:04}-{:02}-{:02} {:02}:{:02}:{:02} ===\n{}\n{}\n", t.year,
                                           t.month, t.day, t.hour, t.minute, t.second, title, trace);
    const std::string path = dir + "/crash.log";
    // The mode counts only when open creates the file; a log that is already there keeps its own.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kPrivateFileMode);
    // A short write counts as a failure too, though the part that got out stays in the log.
    const bool written =
        fd >= 0 && ::write(fd, report.data(), report.size()) == static_cast<ssize_t>(report.size());
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        logf(LogLevel::Error, "crash report not written to {}", path);
    }
}

}  // namespace

// settings_ keeps its in-class default, the address of own_. A member-wise copy would carry that
// address along and read the source object's settings, hence the deleted copy operations.
DesktopPhone::DesktopPhone(DesktopPhoneSettings settings) : own_(std::move(settings)) {}

// `live` is borrowed and must outlive the phone. Null falls back to own_, which then holds the
// defaults.
DesktopPhone::DesktopPhone(const DesktopPhoneSettings* live) : settings_(live ? live : &own_) {}

void DesktopPhone::later(std::function<void()> what, float delay) {
    // The closure may hold the token only weakly; a shared pointer in it would keep the token
    // alive and the test below would pass for a phone that is gone.
    std::weak_ptr<bool> alive = alive_;
    Director::instance().scheduler().scheduleOnce(
        [alive = std::move(alive), what = std::move(what)](float) {
            if (!alive.expired()) {
                what();
            }
        },
        nullptr, delay < 0 ? settings().answerDelay : delay);
}

// The host is looked up on the later frame, so what counts is the host present then; without one
// the notice is dropped. Name and argument are copied, as the caller's strings may be gone by that
// time.
void DesktopPhone::global(const std::string& name, std::optional<std::string> argument) {
    later([this, name, argument = std::move(argument)] {
        if (host()) {
            host()->callGlobal(name, argument);
        }
    });
}

// Zero is a valid handle; below zero means there is nobody to answer, and nothing is queued.
void DesktopPhone::callback(int handle, ValueList values) {
    if (handle < 0) {
        return;
    }
    later([this, handle, values = std::move(values)] {
        if (host()) {
            host()->runCallback(handle, values);
        }
    });
}

// Known classes are matched first and the rest ends in a plain success, so a call nobody handles
// does not look like an error to the game. A failure comes back only for another OS or from
// payment() for a method it does not know. The signature is ignored.
PhoneAnswer DesktopPhone::callAndroid(const std::string& classPath, const std::string& method,
                                      const ValueList& arguments, const std::string&) {
    if (settings().os != PhoneOs::Android) {
        return PhoneAnswer::failure("not an Android phone");
    }
    if (classPath == "nativeutils/PersonalData") {
        return personalData(method, arguments);
    }
    if (classPath == "share/Share") {
        return share(method, arguments);
    }
    // Both billing families share one handler, which looks at the class path again because their
    // argument lists differ.
    if (classPath.starts_with("payment/") || classPath == "cn/cmgame/billing/api/GameInterface") {
        return payment(classPath, method, arguments);
    }
    if (classPath == "nativeutils/HTTPUtil" && method == "post") {
        // Off by default: a desktop run sends nothing anywhere unless the settings ask for it.
        if (settings().httpPosts) {
            // No done callback is set, so the game hears true whether the post is sent, switched
            // off or fails later.
            HttpClient::Request request;
            request.url = text(arguments, 0);
            request.post = true;
            request.postBody = text(arguments, 1);
            request.totalTimeoutSeconds = 15;
            HttpClient::instance().start(std::move(request));
        }
        return PhoneAnswer::success(true);
    }
    if (classPath == "crashreport/CrashReport" && method == "sendScriptException") {
        writeCrashReport(text(arguments, 0), text(arguments, 1));
        return PhoneAnswer::success();
    }
    if (classPath == "nativeutils/NativeUtil") {
        if (method == "getVersionCode") {
            return PhoneAnswer::success(1);
        }
        if (method == "getVersionName") {
            return PhoneAnswer::success("1.0.0");
        }
        // exitGame and openWebURL: the desktop opens no browser and the engine ends its own loop.
        return PhoneAnswer::success();
    }
    // The app-update, analytics and statistics layers and the crash SDK's other calls take note only.
    logf(LogLevel::Debug, "phone: {} {} ({} arguments)", classPath, method, arguments.size());
    return PhoneAnswer::success();
}

// The method name alone decides; the class name is merely logged.
PhoneAnswer DesktopPhone::callIos(const std::string& className, const std::string& method, const Value&) {
    if (settings().os != PhoneOs::Ios) {
        return PhoneAnswer::failure("not an iOS phone");
    }
    if (method == "getDeviceTime") {
        return PhoneAnswer::success(Clocks::wall().now().epochSeconds);
    }
    if (method == "is64bit") {
        return PhoneAnswer::success(1);
    }
    logf(LogLevel::Debug, "phone: {} {}", className, method);
    return PhoneAnswer::success();
}

PhoneAnswer DesktopPhone::personalData(const std::string& method, const ValueList& arguments) {
    if (method == "getAndroidVersion") {
        return PhoneAnswer::success(osRelease());
    }
    if (method == "getMemTotal") {
        return PhoneAnswer::success(memTotal());
    }
    if (method == "getSDCardRootPath") {
        return PhoneAnswer::success(FileUtils::instance().writablePath());
    }
    if (method == "getUUID") {
        return PhoneAnswer::success(deviceId());
    }
    // Empty text rather than a failure: the call itself works, the desktop just has no such fact
    // to give.
    if (method == "getSDKVersion" || method == "getDeviceBrand" || method == "getDeviceModel" ||
        method == "getDeviceIp" || method == "getDeviceMacAddr" || method == "getNetworkState" ||
        method == "getDorvikSDKAppId" || method == "getPriceInfo") {
        return PhoneAnswer::success(std::string());
    }
    if (method == "getIsHasQvSoft") {
        return PhoneAnswer::success(0);
    }
    // A location in the settings stands for both sources being switched on, which agrees with what
    // startLocationService then reports.
    if (method == "isGPSLocationEnabled" || method == "isNetworkLocationEnabled") {
        return PhoneAnswer::success(!settings().location.empty());
    }
    if (method == "isNetworkConnected") {
        return PhoneAnswer::success(true);
    }
    // Sets the mark getServiceBackGroundTime counts from; calling it again moves the mark. The
    // monotonic clock is used because a change of the wall clock would falsify the span.
    if (method == "initGameTime") {
        backgroundSince_ = Clocks::monotonic().seconds();
        return PhoneAnswer::success();
    }
    if (method == "getServiceBackGroundTime") {
        if (!backgroundSince_) {
            return PhoneAnswer::success(0);
        }
        const double away = Clocks::monotonic().seconds() - *backgroundSince_;
        // A mark is good for one question: after the reset the answer is 0 until initGameTime sets
        // a new one. Fractions are cut, so 12.9 seconds away answers 12.
        backgroundSince_.reset();
        return PhoneAnswer::success(away > 0 ? static_cast<std::int64_t>(away) : 0);
    }
    if (method == "startLocationService") {
        // The callback runs even without a fix, with empty text, so a caller waiting for it is not
        // left hanging.
        callback(integer(arguments, 0), {Value(settings().location)});
        return PhoneAnswer::success();
    }
    if (method == "AdVungleVideo_Init") {
        // Readiness travels as the text "true" or "false" here, but as 1 or 0 from
        // isAdPlayableVungle.
        global("notifyisAdPlayableVungle", settings().adReady ? "true" : "false");
        return PhoneAnswer::success();
    }
    if (method == "isAdPlayableVungle") {
        return PhoneAnswer::success(settings().adReady ? 1 : 0);
    }
    if (method == "playAdType") {
        playAd(integer(arguments, 0, 0));
        return PhoneAnswer::success();
    }
    if (method == "gotoGooglePlayPay") {
        // The empty text returned below is not the outcome; purchase() reports that through a
        // global notice.
        purchase(text(arguments, 0));
        return PhoneAnswer::success(std::string());
    }
    if (method == "consumeOrderAll") {
        return PhoneAnswer::success(std::string());
    }
    if (method == "getCountry") {
        return PhoneAnswer::success(settings().country);
    }
    // eneryTimeAlertTag, setGameExitCallBack, setExitGameTime, onInitChannelId: the desktop keeps no
    // reminder and no channel of its own.
    return PhoneAnswer::success();
}

// Where an ad ends, the end notice is queued before the result notice. Keep that order when adding
// an outcome.
void DesktopPhone::playAd(int type) {
    if (type == kInterstitial) {
        global("notifyisAdPlayableVungleRemoveUILoading", "");
        return;
    }
    if (settings().adOutcome == DesktopPhoneSettings::AdOutcome::Failed) {
        global("notifyisAdPlayableVungleAdEnd", "failed");
        global("notifyisAdPlayableVungleResult", "false");
        return;
    }
    // Without a running scene there is nothing to attach the screen to, so the result is false and
    // no end notice goes out.
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) {
        global("notifyisAdPlayableVungleResult", "false");
        return;
    }
    const bool halfway = settings().adOutcome == DesktopPhoneSettings::AdOutcome::Skipped;
    // The screen can outlast the phone, so its callback carries a weak token of its own. The test
    // inside later() would come too late, since reaching global() already goes through `this`.
    scene->addChild(AdScreen::create(settings().adSeconds, halfway,
                                     [this, alive = std::weak_ptr<bool>(alive_)](bool watched) {
                                         if (alive.expired()) {
                                             return;
                                         }
                                         global("notifyisAdPlayableVungleAdEnd", "");
                                         global("notifyisAdPlayableVungleResult", watched ? "true" : "false");
                                     }),
                    kAdZOrder);
}

void DesktopPhone::purchase(const std::string& productCode) {
    using Outcome = DesktopPhoneSettings::PurchaseOutcome;
    if (settings().purchase != Outcome::Paid) {
        global("notifyGooglePlayPayResultFaild",
               settings().purchase == Outcome::Cancelled ? "cancelled" : "refused");
        return;
    }
    // The clock gives whole seconds, so the last three digits come out as 000: 1700000000 becomes
    // 1700000000000.
    const std::int64_t millis = Clocks::wall().now().epochSeconds * 1000;
    // The device id tells machines apart and the counter tells this object's orders apart. With
    // the id 00c0ffee12345678 the first order is "GPA.DESKTOP-00c0ffee12345678-1".
    const Value record = Value::record({{"orderId", fmt::format("GPA.DESKTOP-{}-{}", deviceId(), ++orders_)},
                                        {"productId", productCode},
                                        {"purchaseTime", millis},
                                        {"purchaseState", 0}});
    global("notifyGooglePlayPayResult", record.dump());
    // The repeat carries the same record, orderId included, so the game can recognise it. A record
    // built anew here would raise the counter and look like a second purchase.
    if (settings().purchaseRepeat) {
        global("notifyGooglePlayPayResult", record.dump());
    }
}

// A status other than 0 in the settings wins and writes no file. Otherwise only shareImage does
// any work: 4 answers a source that cannot be opened or is not a PNG, 1 a copy that cannot be
// written.
PhoneAnswer DesktopPhone::share(const std::string& method, const ValueList& arguments) {
    if (settings().shareStatus != 0) {
        return PhoneAnswer::success(settings().shareStatus);
    }
    if (method != "shareImage") {
        return PhoneAnswer::success(0);
    }
    const std::string source = text(arguments, 1);
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        return PhoneAnswer::success(4);
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    // The size is tested first because std::equal reads four bytes from `bytes` without a bound of
    // its own.
    if (bytes.size() < 4 || !std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) {
        return PhoneAnswer::success(4);
    }
    // One sequence numbers both kinds: a first picture for friends is "share/friends-1.png", the
    // next for moments "share/moments-2.png". A missing first argument reads as -1 and so counts
    // as moments.
    const std::string target = fmt::format(
        "share/{}-{}.png", integer(arguments, 0) == 0 ? "friends" : "moments", sharedFiles_.size() + 1);
    if (!FileUtils::instance().writeDataToFile(bytes, target)) {
        return PhoneAnswer::success(1);
    }
    // Recorded only after a successful write, so a failed one leaves its number free for the next
    // try. The write took a relative path; this list holds full ones.
    sharedFiles_.push_back(FileUtils::instance().writablePath() + "/" + target);
    return PhoneAnswer::success(0);
}

// For "request" the returned success means only that the call was taken; whether it was paid
// arrives through the callback.
PhoneAnswer DesktopPhone::payment(const std::string& classPath, const std::string& method,
                                  const ValueList& arguments) {
    if (method == "getMobileNetworkType") {
        return PhoneAnswer::success(settings().carrierType);
    }
    if (method == "isMusicEnabled") {
        return PhoneAnswer::success(true);
    }
    if (method == "exitGame") {
        callback(integer(arguments, 0), {Value("exit")});
        return PhoneAnswer::success();
    }
    if (method != "request") {
        return PhoneAnswer::failure("unknown payment call");
    }
    const std::string result = settings().carrierPays ? "success" : "fail";
    Value answer;
    int handle = -1;
    // The layouts differ: here the price is argument 2 and the handle argument 3, while the other
    // classes pass the product code as 1 and the handle as 2.
    if (classPath == "payment/IGamePay") {
        answer = Value::record({{"result", result}, {"price", std::to_string(integer(arguments, 2, 0))}});
        handle = integer(arguments, 3);
    } else {
        answer = Value::record({{"result", result},
                                {"productCode", text(arguments, 1)},
                                {"detail", settings().carrierPays ? "0" : "1"}});
        handle = integer(arguments, 2);
    }
    // The record goes out as one string of dumped text, not as a record value.
    callback(handle, {Value(answer.dump())});
    return PhoneAnswer::success();
}

// Looks in memory, then in the device-id file, and only then makes a new id, so the id outlasts a
// run as long as the file can be written. Without a writable directory it lasts as long as this
// object.
std::string DesktopPhone::deviceId() {
    if (!deviceId_.empty()) {
        return deviceId_;
    }
    FileUtils& files = FileUtils::instance();
    const std::string dir = files.writablePath();
    if (!dir.empty()) {
        // An empty file counts as no id; taking it would make getUUID answer empty text.
        if (std::optional<std::string> kept = files.getStringFromFile(dir + "/device-id");
            kept && !kept->empty()) {
            deviceId_ = *kept;
            return deviceId_;
        }
    }
    std::random_device random;
    // Each draw is padded to eight hex digits, so the id has 16 characters: a draw of 0x2a prints
    // as 0000002a.
    deviceId_ = fmt::format("{:08x}{:08x}", random(), random());
    if (!dir.empty()) {
        files.writeStringToFile(deviceId_, "device-id");
    }
    return deviceId_;
}

}  // namespace platform

#include "world/native/native.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"

NativeBridge native;

void NativeBridge::load() {
    PLATFORM_IOS = false;
    PLATFORM_ANDROID = true;
    OS_NAME = "android";
}

void NativeBridge::logException(const std::string& title, const std::string& trace) {
    const std::string dir = platform::FileUtils::instance().writablePath();
    if (dir.empty()) {
        platform::logf(platform::LogLevel::Error, "crash report not written (no writable directory): {}",
                       title);
        return;
    }
    const platform::WallTime t = platform::Clocks::wall().now();
    const std::string text = fmt::format("=== {:04}-{:02}-{:02} {:02}:{:02}:{:02} ===\n{}\n{}\n", t.year,
                                         t.month, t.day, t.hour, t.minute, t.second, title, trace);
    // The report may quote the player's data: a new crash log is 0600.
    const std::string path = dir + "/crash.log";
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, platform::kPrivateFileMode);
    const bool written =
        fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        platform::logf(platform::LogLevel::Error, "crash report not written to {}", path);
    }
}

void NativeBridge::startGameClock(std::function<void(float)> tick) {
    stopGameClock();
    gameClock_ = platform::Director::instance().scheduler().schedule(std::move(tick), nullptr, 1.0f);
}

void NativeBridge::stopGameClock() {
    if (gameClock_ != 0) {
        platform::Director::instance().scheduler().unschedule(gameClock_);
        gameClock_ = 0;
    }
}

namespace {

// A device text of the Android stand-in; nothing on other platforms.
std::optional<std::string> androidText(std::string text) {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::optional<std::string> NativeBridge::PersonalData::getDorvikSDKAppId() const {
    return androidText({});
}

std::optional<std::string> NativeBridge::PersonalData::getOSVersion() const {
    struct utsname names {};
    return androidText(::uname(&names) == 0 ? std::string(names.release) : std::string());
}

std::optional<std::string> NativeBridge::PersonalData::getMemTotal() const {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("MemTotal:")) {
            const auto first = line.find_first_not_of(' ', 9);
            return androidText(first == std::string::npos ? std::string() : line.substr(first));
        }
    }
    return androidText({});
}

std::optional<std::string> NativeBridge::PersonalData::getSDKVersion() const {
    return androidText({});
}

std::optional<std::string> NativeBridge::PersonalData::getDeviceBrand() const {
    return androidText({});
}

std::optional<std::string> NativeBridge::PersonalData::getDeviceModel() const {
    return androidText({});
}

std::optional<std::string> NativeBridge::PersonalData::getDeviceIp() const {
    return androidText({});
}

std::optional<std::string> NativeBridge::PersonalData::getNetworkState() const {
    return androidText({});
}

std::optional<bool> NativeBridge::Http::post(const std::string& url, const std::string& body) {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    if (!accepting_) {
        return false;
    }
    posts_.push_back({url, body});
    while (posts_.size() > kMaxKept) {
        posts_.pop_front();
    }
    return true;
}

std::deque<NativeBridge::Http::Post> NativeBridge::Http::takePosts() {
    std::deque<Post> taken;
    taken.swap(posts_);
    return taken;
}

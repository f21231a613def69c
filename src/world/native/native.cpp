#include "world/native/native.h"

#include <fmt/format.h>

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
    std::ofstream out(dir + "/crash.log", std::ios::app);
    out << fmt::format("=== {:04}-{:02}-{:02} {:02}:{:02}:{:02} ===\n{}\n{}\n", t.year, t.month, t.day,
                       t.hour, t.minute, t.second, title, trace);
    if (!out) {
        platform::logf(platform::LogLevel::Error, "crash report not written to {}/crash.log", dir);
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

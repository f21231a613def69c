#pragma once
// The game's assertion: a programming fault stops the program with a formatted message, written to the
// error log first so the reason is on record.
#include <fmt/format.h>

#include <cstdlib>
#include <utility>

#include "platform/base/Log.h"

template <typename... Args>
void fwAssert(bool condition, fmt::format_string<Args...> format, Args&&... args) {
    if (!condition) {
        platform::logLine(platform::LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
        std::abort();
    }
}

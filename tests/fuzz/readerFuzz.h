#pragma once
// What the fuzz targets of the file readers share: the check that stops the run on a broken invariant,
// a quiet log that keeps what the reader wrote, and the source tree holding the shipped data.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"

namespace readerFuzz {

inline void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The log lines of the current input; nothing reaches the terminal, so only faults show in the output.
inline std::vector<std::string>& logLines() {
    static std::vector<std::string> lines;
    [[maybe_unused]] static const bool installed = [] {
        platform::setLogThreshold(platform::LogLevel::Debug);
        platform::setLogSink([](platform::LogLevel, std::string_view line) {
            if (lines.size() < 1000) {
                lines.emplace_back(line);
            }
        });
        return true;
    }();
    return lines;
}

// The source tree, for the shipped tables; compiled in by the build.
inline std::string sourceRoot() {
    return HEXPOP_SOURCE_DIR;
}

}  // namespace readerFuzz

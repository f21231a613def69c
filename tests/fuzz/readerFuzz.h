#pragma once
// What the fuzz targets of the file readers share: the check that stops the run on a broken invariant,
// a quiet log that keeps what the reader wrote, and the source tree holding the shipped data.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"

namespace readerFuzz {

// The target's own scratch folder, in memory where /dev/shm exists, named by `kind` and the process; it is
// removed when the run ends. The first call names it.
inline const std::filesystem::path& scratchFolder(std::string_view kind = {}) {
    namespace fs = std::filesystem;
    static const fs::path dir = [kind] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("hexpop-" + std::string(kind) + "-fuzz-" + std::to_string(::getpid()));
    }();
    // Registered once the path stands, so it runs before the path is destroyed.
    [[maybe_unused]] static const bool removedAtExit = std::atexit([] {
                                                           std::error_code ec;
                                                           fs::remove_all(dir, ec);
                                                       }) == 0;
    return dir;
}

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

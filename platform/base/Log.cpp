/*
 * Sends each line to the installed sink or, without one, to stderr when its level reaches the
 * threshold. One mutex guards the sink, the threshold and the texts already logged once. It is
 * held while the sink runs and is not recursive, so a sink must not log or change the sink itself.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace platform {
namespace {

// Worker threads (texture loading, downloads) may log too, so the sink is guarded.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogLevel g_threshold = LogLevel::Info;

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void logLine(LogLevel level, std::string_view text) {
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(level, text);
        return;
    }
    // Relies on the enumerators standing in rising order of severity.
    if (level < g_threshold) {
        return;
    }
    // A view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
}

void setLogThreshold(LogLevel level) {
    std::lock_guard lock(sinkMutex());
    g_threshold = level;
}

LogLevel logThreshold() {
    std::lock_guard lock(sinkMutex());
    return g_threshold;
}

void logOnce(LogLevel level, std::string_view text) {
    // Looked up as a view first: a line logged before costs no copy.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static std::unordered_set<std::string, Hash, std::equal_to<>> seen;
    {
        // The lock ends with this block because logLine takes the same mutex.
        std::lock_guard lock(sinkMutex());
        if (seen.find(text) != seen.end()) {
            return;
        }
        // The level is not part of the key: the same text at another level is dropped too.
        seen.emplace(text);
    }
    logLine(level, text);
}

}  // namespace platform

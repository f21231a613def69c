#include "platform/base/Log.h"

#include <cstdio>
#include <mutex>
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
    if (level < g_threshold) {
        return;
    }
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
    static std::unordered_set<std::string> seen;
    {
        std::lock_guard lock(sinkMutex());
        if (!seen.emplace(text).second) {
            return;
        }
    }
    logLine(level, text);
}

}  // namespace platform

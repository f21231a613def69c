#pragma once
// The platform's logging sink. Every diagnostic line of the engine and of the game's logger ends here;
// tests replace the sink to read what was written.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; an empty function restores the default (stderr). Returns the previous sink.
LogSink setLogSink(LogSink sink);

void logLine(LogLevel level, std::string_view text);

// The lowest level the default sink (stderr) writes; Info unless changed. Installed sinks get every line.
void setLogThreshold(LogLevel level);
LogLevel logThreshold();

template <typename... Args>
void logf(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    logLine(level, fmt::format(format, std::forward<Args>(args)...));
}

// Logs the text only the first time this exact text is seen (missing assets and the like).
void logOnce(LogLevel level, std::string_view text);

}  // namespace platform

#pragma once
// Collects every line written to the platform's log sink while it lives.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Log.h"

class LogCapture {
  public:
    LogCapture() {
        previous_ = platform::setLogSink(
            [this](platform::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogCapture() { platform::setLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

  private:
    platform::LogSink previous_;
};

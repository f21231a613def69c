#pragma once
// The warning and error lines written to the platform's log sink while the object lives.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Log.h"

namespace testsupport {

class ProblemLog {
  public:
    ProblemLog() {
        previous_ = platform::setLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Warning || level == platform::LogLevel::Error) {
                problems_.emplace_back(text);
            }
        });
    }
    ~ProblemLog() { platform::setLogSink(std::move(previous_)); }
    ProblemLog(const ProblemLog&) = delete;
    ProblemLog& operator=(const ProblemLog&) = delete;

    const std::vector<std::string>& problems() const { return problems_; }

  private:
    platform::LogSink previous_;
    std::vector<std::string> problems_;
};

}  // namespace testsupport

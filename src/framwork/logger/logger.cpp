/*
 * Writes the logger's finished texts to the platform log sink. The header's templates apply the
 * switches and the threshold before calling in, and nothing here tests them again. Levelled lines
 * get their sink level from sinkLevel, while a warning block has a fixed level and carries a
 * demangled stack trace.
 */
#include "framwork/logger/logger.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "framwork/utils/assert.h"
#include "platform/base/Log.h"

namespace {

// Levels 1 and 2 become Error and 3 to 5 Debug; the rest, including info (6) and the no-level mark
// (-1), become Info.
platform::LogLevel sinkLevel(int level) {
    if (level == logger::enumLevel::release || level == logger::enumLevel::error) {
        return platform::LogLevel::Error;
    }
    if (level >= logger::enumLevel::debug_1 && level <= logger::enumLevel::debug_3) {
        return platform::LogLevel::Debug;
    }
    return platform::LogLevel::Info;
}

// One frame of backtrace_symbols ("binary(mangled+0x12) [0x...]") with the function name demangled.
std::string readableFrame(const char* frame) {
    std::string text(frame);
    const auto open = text.find('(');
    const auto plus = text.find('+', open);
    // The last test catches a frame without a symbol, such as "app(+0x12)". Without a '(' the
    // search for '+' starts at npos and finds nothing either.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) {
        return text;
    }
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free. It fails for a plain C name such
    // as main, and the raw frame text is then kept.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !name) {
        return text;
    }
    // "app(_Z3foov+0x12) [0x1]" becomes "app(foo()+0x12) [0x1]".
    return text.substr(0, open + 1) + name.get() + text.substr(plus);
}

}  // namespace

std::string logger::stackTrace(int skipFrames) {
    constexpr int kMaxFrames = 32;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    std::string trace = "stack traceback:";
    // backtrace_symbols returns one block holding the pointers and the strings, so a single free
    // releases both. It is null on failure, and each frame then prints as "?".
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    // Frame 0 is stackTrace itself, hence the extra 1; writeWarning passes 1 to leave itself out
    // as well. Frames beyond the 32 captured are not shown.
    for (int i = skipFrames + 1; i < count; ++i) {
        trace += "\n\t";
        trace += symbols ? readableFrame(symbols.get()[i]) : "?";
    }
    return trace;
}

void logger::requireSystemName(std::string_view sys) {
    fwAssert(!sys.empty(), "logger:systemLog() - the subsystem name is missing");
}

void logger::writeLog(int level, std::string_view text) {
    platform::logLine(sinkLevel(level), std::string("log: ").append(text));
}

void logger::writeWarning(std::string_view text) {
    const std::string rule(40, '-');
    platform::logLine(platform::LogLevel::Warning, rule);
    platform::logLine(platform::LogLevel::Warning,
                      std::string(kWarningWord).append(" WARNING: ").append(text).append("\n"));
    platform::logLine(platform::LogLevel::Warning, stackTrace(1));
    platform::logLine(platform::LogLevel::Warning, rule);
}

void logger::writeSystemLog(int level, std::string_view sys, std::string_view text) {
    platform::logLine(sinkLevel(level), std::string(sys).append(": ").append(text));
}

#pragma once
// The game's diagnostic logger: plain log lines, levelled lines gated by a threshold, warning blocks
// with a call-stack trace, checks and lines of a named subsystem, each kind with its own switch. It
// writes through the platform's log sink, so it goes on writing after plain printing is switched off.
#include <fmt/printf.h>

#include <string>
#include <string_view>

#include "platform/base/Value.h"

class logger {
  public:
    // The levels; a message is written when the threshold is at least its level, so a higher
    // threshold writes more. not_level_condition marks a message without a level.
    struct enumLevel {
        static constexpr int not_level_condition = -1;
        static constexpr int release = 1;
        static constexpr int error = 2;
        static constexpr int debug_1 = 3;
        static constexpr int debug_2 = 4;
        static constexpr int debug_3 = 5;
        static constexpr int info = 6;
    };
    // The word that opens a warning's header line.
    static constexpr std::string_view kWarningWord = "GAME";

    explicit logger(int level = enumLevel::debug_3) : _level(level) {}

    void openLog(bool b) { _log_open = b; }
    void openWarning(bool b) { _warning_open = b; }
    void openSystemLog(bool b) { _systemLog_open = b; }
    void openCheck(bool b) { _check_open = b; }

    int getLevel() const { return _level; }
    void setLevel(int l) { _level = l; }

    // Formats are printf-style; arguments beyond the placeholders are ignored.

    // "log: " and the text, while the log switch is on.
    template <typename... Args>
    void log(std::string_view fmt, const Args&... args) {
        logl(enumLevel::not_level_condition, fmt, args...);
    }
    template <typename... Args>
    void logl(int level, std::string_view fmt, const Args&... args) {
        if (pass(_log_open, level)) {
            writeLog(level, fmt::sprintf(fmt, args...));
        }
    }
    template <typename... Args>
    void info(std::string_view fmt, const Args&... args) {
        logl(enumLevel::info, fmt, args...);
    }
    template <typename... Args>
    void debug(std::string_view fmt, const Args&... args) {
        logl(enumLevel::debug_3, fmt, args...);
    }
    template <typename... Args>
    void error(std::string_view fmt, const Args&... args) {
        logl(enumLevel::error, fmt, args...);
    }

    // The warning block (a rule, the header line, the call-stack trace, the rule), while the warning
    // switch is on.
    template <typename... Args>
    void warning(std::string_view fmt, const Args&... args) {
        warningl(enumLevel::not_level_condition, fmt, args...);
    }
    template <typename... Args>
    void warningl(int level, std::string_view fmt, const Args&... args) {
        if (pass(_warning_open, level)) {
            writeWarning(fmt::sprintf(fmt, args...));
        }
    }

    // A false condition is reported as a warning while the check switch is on; the condition comes
    // back unchanged either way. The Value form takes script truth (nil and false fail).
    template <typename... Args>
    bool check(bool condition, std::string_view fmt, const Args&... args) {
        return checkl(enumLevel::not_level_condition, condition, fmt, args...);
    }
    template <typename... Args>
    bool checkl(int level, bool condition, std::string_view fmt, const Args&... args) {
        if (!condition && pass(_check_open, level)) {
            warning(fmt, args...);
        }
        return condition;
    }
    template <typename... Args>
    platform::Value check(const platform::Value& condition, std::string_view fmt, const Args&... args) {
        return checkl(enumLevel::not_level_condition, condition, fmt, args...);
    }
    template <typename... Args>
    platform::Value checkl(int level, const platform::Value& condition, std::string_view fmt,
                           const Args&... args) {
        checkl(level, condition.truthy(), fmt, args...);
        return condition;
    }

    // `sys`, ": " and the text, while the subsystem switch is on; an empty `sys` then stops on an
    // assertion.
    template <typename... Args>
    void systemLog(std::string_view sys, std::string_view fmt, const Args&... args) {
        systemLogl(enumLevel::not_level_condition, sys, fmt, args...);
    }
    template <typename... Args>
    void systemLogl(int level, std::string_view sys, std::string_view fmt, const Args&... args) {
        if (pass(_systemLog_open, level)) {
            requireSystemName(sys);
            writeSystemLog(level, sys, fmt::sprintf(fmt, args...));
        }
    }

    // The current call stack ("stack traceback:" and one line a frame), without the caller's innermost
    // `skipFrames` frames.
    static std::string stackTrace(int skipFrames = 0);

  private:
    bool pass(bool open, int level) const { return open && _level >= level; }
    static void requireSystemName(std::string_view sys);
    static void writeLog(int level, std::string_view text);
    static void writeWarning(std::string_view text);
    static void writeSystemLog(int level, std::string_view sys, std::string_view text);

    int _level;
    bool _log_open = true;
    bool _warning_open = true;
    bool _systemLog_open = true;
    bool _check_open = true;
};

#pragma once
// Every callback the platform runs (schedules, actions, input listeners, frame hooks) runs under a
// guard: an exception escaping it is handed to the installed handler and the callback is abandoned, so
// the game goes on. Without a handler the message is logged as an error.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Receives the message of an uncaught error (empty when the error carried none).
using UncaughtErrorHandler = std::function<void(const std::string& message)>;

// Installs the handler; returns the previous one.
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);
void reportUncaughtError(const std::string& message);
// Reports the exception being handled (call inside a catch block).
void reportCurrentException();

// Runs fn; an exception it throws is reported and swallowed. Returns false when it threw.
template <typename Fn>
bool guardedCall(Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

}  // namespace platform

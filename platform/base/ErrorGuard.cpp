/*
 * Passes the message of an escaped exception to one process-wide handler, or to the error log when
 * there is none or it throws.
 */
#include "platform/base/ErrorGuard.h"

#include <exception>

#include "platform/base/Log.h"

namespace platform {
namespace {

UncaughtErrorHandler& handlerSlot() {
    static UncaughtErrorHandler handler;
    return handler;
}

}  // namespace

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler) {
    UncaughtErrorHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

void reportUncaughtError(const std::string& message) {
    if (handlerSlot()) {
        // The handler itself must not bring the frame down.
        try {
            handlerSlot()(message);
            return;
        } catch (...) {
            // No return here: the original message is still logged below.
            logLine(LogLevel::Error, "the uncaught-error handler failed");
        }
    }
    logf(LogLevel::Error, "uncaught error: {}", message);
}

void reportCurrentException() {
    try {
        // Rethrows the exception in flight to learn its type; with none being handled this calls
        // std::terminate.
        throw;
    } catch (const std::exception& e) {
        reportUncaughtError(e.what());
    } catch (...) {
        reportUncaughtError(std::string());
    }
}

}  // namespace platform

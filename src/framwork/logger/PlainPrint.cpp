/*
 * Forwards finished text to the platform log at debug level while printing is on.
 */
#include "framwork/logger/PlainPrint.h"

#include "platform/base/Log.h"

void PlainPrint::print(std::string_view text) {
    if (on_) {
        platform::logLine(platform::LogLevel::Debug, text);
    }
}

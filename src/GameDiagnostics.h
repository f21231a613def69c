#pragma once
// The diagnostic helpers every part of the game calls: warning and check forward to the framework's
// logger; table::toString renders a value for a log line.
#include <string>
#include <string_view>

#include "framwork/fw.h"
#include "platform/base/Value.h"

template <typename... Args>
void warning(std::string_view format, const Args&... args) {
    fw.logger.warning(format, args...);
}

template <typename... Args>
bool check(bool condition, std::string_view format, const Args&... args) {
    return fw.logger.check(condition, format, args...);
}

namespace table {

// The pairs in braces, each "key:value, " (lists keyed from 1), nested tables alike; nil gives "nil". A
// table met again inside itself is cut short rather than rendered for ever.
std::string toString(const platform::Value& value);

}  // namespace table

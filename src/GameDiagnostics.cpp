#include "GameDiagnostics.h"

#include <fmt/format.h>

namespace table {
namespace {

std::string scalar(const platform::Value& v) {
    using T = platform::Value::Type;
    switch (v.type()) {
        case T::Nil:
            return "nil";
        case T::Boolean:
            return v.asBool() ? "true" : "false";
        case T::Integer:
            return std::to_string(v.asInt());
        case T::Number:
            return fmt::format("{:.14g}", v.asNumber());
        case T::Text:
            return v.textRef();
        case T::Handle:
            return fmt::format("userdata: {}", fmt::ptr(v.asHandle().get()));
        default:
            return toString(v);
    }
}

}  // namespace

std::string toString(const platform::Value& value) {
    if (value.isNil()) {
        return "nil";
    }
    if (!value.isList() && !value.isRecord()) {
        return scalar(value);
    }
    std::string out = "{";
    if (value.isList()) {
        std::size_t i = 1;
        for (const auto& item : value.items()) {
            out += fmt::format("{}:{}, ", i++, scalar(item));
        }
    } else {
        for (const auto& [key, item] : value.fields()) {
            out += fmt::format("{}:{}, ", key, scalar(item));
        }
    }
    return out + "}";
}

}  // namespace table

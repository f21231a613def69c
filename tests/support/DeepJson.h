#pragma once
// JSON texts nested as deep as a case needs, for the readers' depth limit.
#include <string>
#include <string_view>

namespace testsupport {

// `levels` lists one inside the other around `inner`: nestedLists(3) is "[[[1]]]".
inline std::string nestedLists(int levels, std::string_view inner = "1") {
    std::string text(static_cast<std::size_t>(levels), '[');
    text += inner;
    text.append(static_cast<std::size_t>(levels), ']');
    return text;
}

// `levels` records one inside the other: nestedRecords(2) is {"a":{"a":1}}.
inline std::string nestedRecords(int levels, std::string_view inner = "1") {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += R"({"a":)";
    }
    text += inner;
    text.append(static_cast<std::size_t>(levels), '}');
    return text;
}

}  // namespace testsupport
